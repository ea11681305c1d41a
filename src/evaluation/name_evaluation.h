#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "evaluation/five_grids.h"

namespace bn {

class CharCache;
class LuckTables;
class SqliteDatabase;

// What an evaluation found for one character of the name (GBK texts).
struct CharFigures {
    std::string character;
    int32_t simplifiedStrokes = 0;
    int32_t kangxiStrokes = 0;  // as the grids count it
    std::string element;
    std::string traditional;  // EvaluateName only
    std::string pinyin;       // EvaluateName only
};

// Everything one evaluation of a full name finds. Every text is short enough to live
// inside its string, so filling a record allocates nothing.
struct NameEvaluation {
    enum Place { S1 = 0, S2 = 1, G1 = 2, G2 = 3 };

    size_t surnameLength = 0;  // characters, as split
    size_t givenLength = 0;
    std::array<CharFigures, 4> chars;  // s1, s2, g1, g2; empty where absent
    FiveGrids grids;
    std::array<std::string, 5> gridElements;  // 天格 … 外格 (the generator fills the first 3)
    std::string threeTalentKey;
    std::array<std::string, 6> luck;  // 天格, 人格, 地格, 总格, 外格, 三才
    int32_t simplifiedTotal = 0;
    std::string elementString;  // elements of s1, s2, g1, g2 joined
    float weightedSum = 0.0f;
    int32_t score = 0;
    std::string verdict;  // EvaluateName only
};

// The texts of the two reference tables that the report page shows, gathered from the
// rows the evaluation reads (GBK, "<BR>" between lines).
struct NumberTexts {
    std::string luck;         // 吉凶
    std::string summary;      // 解释一(解释三)
    std::string explanation;  // 解释二 and the labelled 基业 家庭 健康 含义
    std::string hints;        // 数理暗示, one per line
};
struct ReportTexts {
    std::array<NumberTexts, 5> grids;  // 天格 … 外格
    std::string talentLuck;
    std::string talentSummary;
    std::string talentExplanation;          // the twelve numbered points
    std::array<std::string, 4> influences;  // 基础运, 成功运, 人际关系, 性格
};

// The weighted luck of the six words, summed in single precision as the score defines it.
float WeightedSum(const std::array<std::string, 6>& luck);
// The weighted sum truncated: the score 0..100.
int32_t ScoreOf(float weightedSum);
// The advice sentence of the band the weighted sum reaches (GBK).
const std::string& VerdictText(float weightedSum);

// The generator's evaluation: characters from the run's cache, luck words from the run's
// tables. Fills `out` (cleared first) and returns the score. No query, no allocation.
int32_t ScoreCandidate(std::string_view surname, std::string_view given, const CharCache& cache,
                       const LuckTables& tables, NameEvaluation& out);

// The report's evaluation: every character looked up in LM_CNWord (usable records only;
// a one-character surname 于 counts its simplified strokes), luck words by query, all five
// grid elements and the verdict. Fills `texts` from the same rows when given.
NameEvaluation EvaluateName(SqliteDatabase& db, const std::string& surname,
                            const std::string& given, ReportTexts* texts = nullptr);

}  // namespace bn
