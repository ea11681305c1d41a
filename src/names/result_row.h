#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "text/name_source.h"

namespace bn {

// One row of a result list, the scoring list or the saved names: eight GBK texts.
struct ResultRow {
    enum Column {
        Number = 0,          // 编号, 1-based
        Name = 1,            // 姓名
        SimplifiedStrokes,   // 简体笔划
        TraditionalStrokes,  // 繁体笔划
        Elements,            // 五行
        Grids,               // 五格, the five grid numbers joined by ","
        ThreeTalents,        // 三才
        Score,               // 评分
        ColumnCount
    };

    std::array<std::string, ColumnCount> cells;
    // The name screen's warnings about the name ("谐音：会阴", "生僻字：劒"), shown beside the
    // list as 提示 and never written to exports or saved names. GBK.
    std::vector<std::string> warnings;
    // Names from the books: the line the name comes from; null for every other row. Held
    // apart so that a list of a hundred thousand rows does not carry it in every row.
    std::shared_ptr<const NameSource> source;

    std::string& operator[](int column) { return cells.at(static_cast<size_t>(column)); }
    const std::string& operator[](int column) const {
        return cells.at(static_cast<size_t>(column));
    }
    const NameSource& sourceOrEmpty() const {
        static const NameSource none;
        return source ? *source : none;
    }
    bool operator==(const ResultRow& other) const {
        return cells == other.cells && warnings == other.warnings &&
               sourceOrEmpty() == other.sourceOrEmpty();
    }
};

}  // namespace bn
