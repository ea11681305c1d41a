#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

#include "names/result_row.h"

class QTableView;

namespace bn {

// The rows of one result list (generation results, scoring, saved names). Holds the rows and
// nothing else; the list views show them with the row icon in column 0.
class ResultTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const std::vector<ResultRow>& rows() const { return rows_; }
    const ResultRow& row(int i) const { return rows_.at(static_cast<size_t>(i)); }
    void setRows(std::vector<ResultRow> rows);
    // The rows are moved in: a caller that passes a temporary copies nothing.
    void appendRows(std::vector<ResultRow> rows);
    // Room for this many rows, so a list that grows row by row never moves them all.
    void reserve(size_t rows) { rows_.reserve(rows); }
    void removeRowAt(int i);
    void clear();
    // Column 0 of row i becomes i (1-based), in list order.
    void renumber();

    void setRowIcon(const QIcon& icon) { icon_ = icon; }

    // The column widths every result list starts with.
    static void applyColumnWidths(QTableView* view);

private:
    std::vector<ResultRow> rows_;
    QIcon icon_;
};

}  // namespace bn
