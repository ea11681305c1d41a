#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bn {

class SqliteDatabase;

// One row of LM_CNWord as the program reads it (GBK texts).
struct CharRecord {
    std::string character;            // 汉字
    std::string traditional;          // 繁体
    int32_t simplifiedStrokes = 0;    // 简体笔画数
    int32_t kangxiStrokes = 0;        // 繁体笔画数: the count the grids use
    std::string pinyin;               // 拼音2
    std::string radical;              // 部首
    std::string element;              // 五行属性
    std::string basicExplanation;     // 基本解释
    std::string detailedExplanation;  // 详细解释

    // Only a record with an element and a stroke count supplies values to an evaluation.
    bool usable() const { return !element.empty() && simplifiedStrokes != 0; }
};

// The row of one character; a character without a row gives empty texts and zero counts.
CharRecord LookupCharRecord(SqliteDatabase& db, const std::string& character);

// The records of one generation run, searched by exact text. The first record added for a
// text is the one found. Search is O(1) for the one- and two-byte characters of GBK.
class CharCache {
public:
    CharCache();
    void add(CharRecord record);
    // nullptr when no record has this text.
    const CharRecord* find(std::string_view character) const;
    const std::vector<CharRecord>& records() const { return records_; }
    size_t size() const { return records_.size(); }

private:
    std::vector<CharRecord> records_;
    std::vector<int32_t> firstByCode_;  // index into records_, by one- or two-byte code; -1 none
};

}  // namespace bn
