#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "ui/result_table_model.h"

class QCheckBox;
class QPushButton;
class QTableView;

namespace bn {

// The result list of the books mode: the eight columns, then 出处 (the line the name comes
// from, its characters in 【】), then the screen's 提示.
class BooksResultModel : public ResultTableModel {
    Q_OBJECT
public:
    using ResultTableModel::ResultTableModel;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static constexpr int kSourceColumn = ResultRow::ColumnCount;
};

// Page "典籍起名": the collections to take names from, the start button and the result list.
class BooksPage : public QWidget {
    Q_OBJECT
public:
    // `results` is the list the books mode fills (a view over a BooksResultModel).
    explicit BooksPage(QTableView* results, QWidget* parent = nullptr);

    // The ticked collections in listing order (GBK names).
    std::vector<std::string> collections() const;
    QCheckBox* collectionBox(const std::string& gbkName) const;
    QPushButton* startButton() const { return start_; }

private:
    std::vector<QCheckBox*> boxes_;
    QPushButton* start_ = nullptr;
};

}  // namespace bn
