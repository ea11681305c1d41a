#pragma once

#include <QWidget>

namespace bn {

// AboutUs: what the program is, its version and where its data comes from.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
};

}  // namespace bn
