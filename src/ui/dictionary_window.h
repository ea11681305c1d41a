#pragma once

#include <QDialog>

namespace bn {

// LumoBaoBaoWord, "汉字查询": takes the character to look up. The entry page itself is the
// character page of the name report; until that page exists the query button stays off.
class DictionaryWindow : public QDialog {
    Q_OBJECT
public:
    explicit DictionaryWindow(QWidget* parent = nullptr);

signals:
    void lookUpRequested(const QString& text);
};

}  // namespace bn
