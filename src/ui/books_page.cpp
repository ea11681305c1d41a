#include "ui/books_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "generation/books_names.h"
#include "ui/qt_text.h"

namespace bn {
namespace {

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

int BooksResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ResultTableModel::columnCount(parent) + 1;
}

QVariant BooksResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() < kSourceColumn) {
        return ResultTableModel::data(index, role);
    }
    if (index.column() > kSourceColumn) {
        // The screen's warnings, one column further right than in the other lists.
        return ResultTableModel::data(this->index(index.row(), index.column() - 1), role);
    }
    if (index.row() >= rowCount()) {
        return {};
    }
    const NameSource& source = row(index.row()).sourceOrEmpty();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return fromGbk(SourceText(source));
        case Qt::TextAlignmentRole:
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant BooksResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == kSourceColumn) {
        return q("出处");
    }
    if (orientation == Qt::Horizontal && section > kSourceColumn) {
        return ResultTableModel::headerData(section - 1, orientation, role);
    }
    return ResultTableModel::headerData(section, orientation, role);
}

BooksPage::BooksPage(QTableView* results, QWidget* parent) : QWidget(parent) {
    setObjectName(q("典籍起名页"));
    auto* layout = new QVBoxLayout(this);
    auto* books = new QGroupBox(q("请选择典籍"));
    books->setObjectName(q("分组框_典籍"));
    auto* booksLayout = new QHBoxLayout(books);
    const std::vector<std::string> defaults = DefaultBookCollections();
    for (const std::string& name : BookCollections()) {
        auto* box = new QCheckBox(fromGbk(name));
        box->setObjectName(q("复选框_") + fromGbk(name));
        box->setChecked(std::find(defaults.begin(), defaults.end(), name) != defaults.end());
        booksLayout->addWidget(box);
        boxes_.push_back(box);
    }
    booksLayout->addStretch(1);
    start_ = new QPushButton(q("生成"));
    start_->setObjectName(q("按钮_典籍起名"));
    booksLayout->addWidget(start_);
    layout->addWidget(books);

    auto* how = new QLabel(
        q("名字的两个字取自所选典籍的同一句诗文，按原句先后排列，不跨句、不跨标点；只用常用字，"
          "按宝宝性别选字，评分方法与其他模式相同，80分以上的名字列出。五行筛选沿用“超吉模式”"
          "页的设置。双击名字查看详细解释和出处。"));
    how->setObjectName(q("标签_典籍起名说明"));
    how->setWordWrap(true);
    layout->addWidget(how);

    results->setColumnWidth(BooksResultModel::kSourceColumn, 420);
    layout->addWidget(results, 1);
}

std::vector<std::string> BooksPage::collections() const {
    std::vector<std::string> out;
    for (const QCheckBox* box : boxes_) {
        if (box->isChecked()) {
            out.push_back(toGbkOrEmpty(box->text()));
        }
    }
    return out;
}

QCheckBox* BooksPage::collectionBox(const std::string& gbkName) const {
    for (QCheckBox* box : boxes_) {
        if (toGbkOrEmpty(box->text()) == gbkName) {
            return box;
        }
    }
    return nullptr;
}

}  // namespace bn
