#include "evaluation/name_evaluation.h"

#include <cmath>

#include "evaluation/char_record.h"
#include "evaluation/luck.h"
#include "store/sqlite_database.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn {
namespace {

void clearRecord(NameEvaluation& e) {
    // Assigning keeps each string's own buffer: clearing allocates nothing.
    e.surnameLength = 0;
    e.givenLength = 0;
    for (CharFigures& c : e.chars) {
        c.character.clear();
        c.simplifiedStrokes = 0;
        c.kangxiStrokes = 0;
        c.element.clear();
        c.traditional.clear();
        c.pinyin.clear();
    }
    e.grids = {};
    for (std::string& s : e.gridElements) {
        s.clear();
    }
    e.threeTalentKey.clear();
    for (std::string& s : e.luck) {
        s.clear();
    }
    e.simplifiedTotal = 0;
    e.elementString.clear();
    e.weightedSum = 0.0f;
    e.score = 0;
    e.verdict.clear();
}

NameStrokes strokesOf(const NameEvaluation& e) {
    NameStrokes n;
    n.s1 = e.chars[NameEvaluation::S1].kangxiStrokes;
    n.s2 = e.chars[NameEvaluation::S2].kangxiStrokes;
    n.g1 = e.chars[NameEvaluation::G1].kangxiStrokes;
    n.g2 = e.chars[NameEvaluation::G2].kangxiStrokes;
    n.surnameLength = static_cast<int>(e.surnameLength);
    n.givenLength = static_cast<int>(e.givenLength);
    return n;
}

// Grids, key, totals and element string from the characters already in the record.
void computeFigures(NameEvaluation& e) {
    e.grids = ComputeFiveGrids(strokesOf(e));
    e.gridElements[0] = NumberElement(e.grids.heaven);
    e.gridElements[1] = NumberElement(e.grids.person);
    e.gridElements[2] = NumberElement(e.grids.earth);
    e.threeTalentKey = e.gridElements[0];
    e.threeTalentKey += e.gridElements[1];
    e.threeTalentKey += e.gridElements[2];
    for (const CharFigures& c : e.chars) {
        e.simplifiedTotal += c.simplifiedStrokes;
        e.elementString += c.element;
    }
}

int32_t gridNumber(const FiveGrids& g, size_t i) {
    const int32_t numbers[5] = {g.heaven, g.person, g.earth, g.total, g.outer};
    return numbers[i];
}

}  // namespace

float WeightedSum(const std::array<std::string, 6>& luck) {
    float sum = 0.0f;
    for (size_t k = 0; k < luck.size(); ++k) {
        sum = static_cast<float>(static_cast<double>(sum) +
                                 static_cast<double>(LuckValue(luck[k])) * kGridWeights[k]);
    }
    return sum;
}

int32_t ScoreOf(float weightedSum) {
    return static_cast<int32_t>(std::trunc(weightedSum));
}

const std::string& VerdictText(float weightedSum) {
    static const std::string sentences[5] = {
        utf8ToGbkOrEmpty("你的名字取得非常棒，如果与命理搭配得当，成功与惊喜将会伴随你的一生。"
                         "但千万注意不要失去上进心。"),
        utf8ToGbkOrEmpty(
            "你的名字取得不错，如果与命理搭配得当，相信它会助你一生顺利的，祝你好运！"),
        utf8ToGbkOrEmpty("你的名字可能不太理想，要想赢得成功，必须比别人付出更多的艰辛和汗水。"
                         "如果有条件，改个名字也未尝不可。"),
        utf8ToGbkOrEmpty("你的名字不太好，如果可能的话，不妨尝试改变一下，也许会有事半功倍之效。"),
        utf8ToGbkOrEmpty("你的名字很不好！强烈建议你换个名字试试，也许人生会因此而改变的。"),
    };
    constexpr double kTolerance = 1e-7;
    const double s = weightedSum;
    const double bounds[4] = {90, 80, 70, 60};
    for (size_t i = 0; i < 4; ++i) {
        if (s - bounds[i] >= -kTolerance) {
            return sentences[i];
        }
    }
    return sentences[4];
}

int32_t ScoreCandidate(std::string_view surname, std::string_view given, const CharCache& cache,
                       const LuckTables& tables, NameEvaluation& e) {
    clearRecord(e);
    const FirstTwoCharacters s = SplitFirstTwo(surname);
    const FirstTwoCharacters g = SplitFirstTwo(given);
    e.surnameLength = s.count;
    e.givenLength = g.count;
    const auto take = [&](NameEvaluation::Place place, std::string_view ch) {
        CharFigures& c = e.chars[place];
        c.character.assign(ch);
        if (const CharRecord* r = cache.find(ch)) {
            c.kangxiStrokes = r->kangxiStrokes;
            c.simplifiedStrokes = r->simplifiedStrokes;
            c.element = r->element;
        }
    };
    if (s.count >= 1) {
        take(NameEvaluation::S1, s.first);
    }
    if (s.count >= 2) {
        take(NameEvaluation::S2, s.second);
    }
    if (g.count >= 1) {
        take(NameEvaluation::G1, g.first);
    }
    if (g.count >= 2) {
        take(NameEvaluation::G2, g.second);
    }
    computeFigures(e);
    for (size_t i = 0; i < 5; ++i) {
        e.luck[i] = tables.numberLuck(gridNumber(e.grids, i));
    }
    e.luck[5] = tables.threeTalentLuck(e.threeTalentKey);
    e.weightedSum = WeightedSum(e.luck);
    e.score = ScoreOf(e.weightedSum);
    return e.score;
}

NameEvaluation EvaluateName(SqliteDatabase& db, const std::string& surname,
                            const std::string& given, ReportTexts* texts) {
    NameEvaluation e;
    const std::vector<std::string> s = SplitNameText(surname);
    const std::vector<std::string> g = SplitNameText(given);
    e.surnameLength = s.size();
    e.givenLength = g.size();
    static const std::string yu = utf8ToGbkOrEmpty("于");
    const auto take = [&](NameEvaluation::Place place, const std::string& ch) {
        CharFigures& c = e.chars[place];
        c.character = ch;
        const CharRecord r = LookupCharRecord(db, ch);
        if (!r.usable()) {
            return;
        }
        c.simplifiedStrokes = r.simplifiedStrokes;
        c.kangxiStrokes = r.kangxiStrokes;
        c.element = r.element;
        c.traditional = r.traditional;
        c.pinyin = r.pinyin;
    };
    for (size_t i = 0; i < 2 && i < s.size(); ++i) {
        take(static_cast<NameEvaluation::Place>(NameEvaluation::S1 + i), s[i]);
    }
    for (size_t i = 0; i < 2 && i < g.size(); ++i) {
        take(static_cast<NameEvaluation::Place>(NameEvaluation::G1 + i), g[i]);
    }
    // The one-character surname 于 is counted by its simplified strokes in the report.
    if (s.size() == 1 && s[0] == yu) {
        e.chars[NameEvaluation::S1].kangxiStrokes = e.chars[NameEvaluation::S1].simplifiedStrokes;
    }
    computeFigures(e);
    e.gridElements[3] = NumberElement(e.grids.total);
    e.gridElements[4] = NumberElement(e.grids.outer);

    static const std::string numberSql = utf8ToGbkOrEmpty("select * from LM_八一灵动数 where Id=?");
    static const std::string talentSql = utf8ToGbkOrEmpty("select * from LM_三才配置 where 三才=?");
    for (size_t i = 0; i < 5; ++i) {
        QueryHandle h = db.query(numberSql, {std::to_string(gridNumber(e.grids, i))});
        e.luck[i] = db.columnText(h, 1);
        if (texts != nullptr) {
            NumberTexts& t = texts->grids[i];
            t.luck = e.luck[i];
            t.summary = db.columnText(h, 2) + "(" + db.columnText(h, 4) + ")";
            t.explanation = db.columnText(h, 3) + utf8ToGbkOrEmpty("<BR>基业:") +
                            db.columnText(h, 5) + utf8ToGbkOrEmpty("<BR>家庭:") +
                            db.columnText(h, 6) + utf8ToGbkOrEmpty("<BR>健康:") +
                            db.columnText(h, 8) + utf8ToGbkOrEmpty("<BR>含义:") +
                            db.columnText(h, 7);
            t.hints = ReplaceGbkByte(db.columnText(h, 9), '|', "<BR>");
        }
        db.closeQuery(h);
    }
    QueryHandle h = db.query(talentSql, {e.threeTalentKey});
    e.luck[5] = db.columnText(h, 2);
    if (texts != nullptr) {
        texts->talentLuck = e.luck[5];
        texts->talentSummary = db.columnText(h, 3);
        static const char* const labels[12] = {
            "1、总论:",     "<BR>2、性格:",  "<BR>3、意志:",  "<BR>4、事业:",
            "<BR>5、家庭:", "<BR>6、婚姻:",  "<BR>7、子女:",  "<BR>8、社交:",
            "<BR>9、精神:", "<BR>10、财运:", "<BR>11、健康:", "<BR>12、老运:"};
        texts->talentExplanation.clear();
        for (int k = 0; k < 12; ++k) {
            texts->talentExplanation += utf8ToGbkOrEmpty(labels[k]) + db.columnText(h, 5 + k);
        }
        for (int k = 0; k < 4; ++k) {
            texts->influences[static_cast<size_t>(k)] = db.columnText(h, 17 + k);
        }
    }
    db.closeQuery(h);

    e.weightedSum = WeightedSum(e.luck);
    e.score = ScoreOf(e.weightedSum);
    e.verdict = VerdictText(e.weightedSum);
    return e;
}

}  // namespace bn
