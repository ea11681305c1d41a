#include "ui/text_list_model.h"

namespace bn {

TextListModel::TextListModel(const QString& textTitle, QObject* parent)
    : QAbstractTableModel(parent), textTitle_(textTitle) {}

int TextListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

int TextListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant TextListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    return index.column() == 0 ? QVariant(QString::number(index.row() + 1))
                               : QVariant(texts_.value(index.row()));
}

QVariant TextListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return section == 0 ? QStringLiteral("编号") : textTitle_;
}

void TextListModel::setTexts(QStringList texts) {
    beginResetModel();
    texts_ = std::move(texts);
    endResetModel();
}

}  // namespace bn
