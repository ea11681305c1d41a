#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace bn {

// A list of texts shown with their running numbers: column 0 "编号" (1, 2, 3 … in list
// order), column 1 the text under a title of the owner's choice.
class TextListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TextListModel(const QString& textTitle, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Replaces the whole list at once, so thousands of rows cost one reset.
    void setTexts(QStringList texts);
    const QStringList& texts() const { return texts_; }
    QString text(int row) const { return texts_.value(row); }

private:
    QString textTitle_;
    QStringList texts_;
};

}  // namespace bn
