#include "ui/result_table_model.h"

#include <iterator>

#include <QHeaderView>
#include <QTableView>

#include "ui/qt_text.h"

namespace bn {
namespace {

const char* const kHeaders[ResultRow::ColumnCount] = {"编号", "姓名", "简体笔划", "繁体笔划",
                                                      "五行", "五格", "三才",     "评分"};
const int kWidths[ResultRow::ColumnCount] = {60, 70, 80, 80, 70, 120, 50, 70};

}  // namespace

ResultTableModel::ResultTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// The name screen's warnings follow the eight columns of the row.
constexpr int kWarningColumn = ResultRow::ColumnCount;

int ResultTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ResultRow::ColumnCount + 1;
}

namespace {

QString warningsText(const ResultRow& r) {
    QStringList parts;
    for (const std::string& w : r.warnings) {
        parts << fromGbk(w);
    }
    return parts.join(QStringLiteral("；"));
}

}  // namespace

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const ResultRow& r = row(index.row());
    switch (role) {
        case Qt::DisplayRole: {
            if (index.column() == kWarningColumn) {
                return warningsText(r);
            }
            // The saved names keep surname and given name on two lines.
            QString text = fromGbk(r[index.column()]);
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            return text;
        }
        case Qt::DecorationRole:
            return index.column() == 0 && !icon_.isNull() ? QVariant(icon_) : QVariant();
        case Qt::ToolTipRole:
            return r.warnings.empty() ? QVariant() : QVariant(warningsText(r));
        case Qt::TextAlignmentRole:
            return QVariant(index.column() == kWarningColumn ? Qt::AlignLeft | Qt::AlignVCenter
                                                             : Qt::AlignCenter);
        default:
            return {};
    }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ResultRow::ColumnCount) {
        return QString::fromUtf8(kHeaders[section]);
    }
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == kWarningColumn) {
        return QStringLiteral("提示");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ResultTableModel::setRows(std::vector<ResultRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ResultTableModel::appendRows(std::vector<ResultRow> rows) {
    if (rows.empty()) {
        return;
    }
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    endInsertRows();
}

void ResultTableModel::removeRowAt(int i) {
    if (i < 0 || i >= rowCount()) {
        return;
    }
    beginRemoveRows({}, i, i);
    rows_.erase(rows_.begin() + i);
    endRemoveRows();
}

void ResultTableModel::clear() {
    setRows({});
}

void ResultTableModel::renumber() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        rows_[i][ResultRow::Number] = std::to_string(i + 1);
    }
    if (!rows_.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
    }
}

void ResultTableModel::applyColumnWidths(QTableView* view) {
    for (int c = 0; c < ResultRow::ColumnCount; ++c) {
        view->setColumnWidth(c, kWidths[c]);
    }
    view->setColumnWidth(kWarningColumn, 240);
}

}  // namespace bn
