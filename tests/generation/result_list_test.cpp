// Scoring candidates into a result list: the minimum, the surname, the cap, the numbering and
// the order of a finished list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "evaluation/name_evaluation.h"
#include "generation/candidates.h"
#include "generation/generation_store.h"
#include "generation/result_list.h"
#include "generation/run_generation.h"
#include "support/gbk_literals.h"
#include "text/name_text.h"

namespace bn {
namespace {

using test::g;

class RecordingListener : public RowListener {
public:
    std::function<void(const ResultRow&)> onRow;
    std::vector<ResultRow> rows;
    int ticks = 0;

    void rowWritten(const ResultRow& row) override {
        rows.push_back(row);
        if (onRow) {
            onRow(row);
        }
    }
    void tick() override { ++ticks; }
};

class ResultListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.ready);
        for (const std::string& c : test::usableCharacters()) {
            pool.push_back(g(c.c_str()));
        }
        BuildCharCache(store.db, pool, g("欧阳"), "", cache);
        candidates = FormPairCandidates(pool, cache, 2, {});
    }

    std::vector<ResultRow> fill(const CandidateList& list, const std::string& surname,
                                int32_t minimum, size_t cap, RowListener* listener = nullptr) {
        SurnameReader reader(surname);
        return FillResultList(list, reader, cache, store.tables, minimum, cap, listener);
    }

    static std::vector<std::string> namesOf(const std::vector<ResultRow>& rows) {
        std::vector<std::string> out;
        for (const ResultRow& r : rows) {
            out.push_back(r[ResultRow::Name]);
        }
        return out;
    }

    test::GenerationStore& store = test::sharedGenerationStore();
    std::vector<std::string> pool;
    CharCache cache;
    CandidateList candidates;
};

TEST_F(ResultListTest, KeepsTheRowsThatReachTheMinimumInFoundOrder) {
    const std::string surname = g("张");
    // What each candidate scores, by the generator's evaluation of the same cache and tables.
    std::vector<std::pair<std::string, int32_t>> scored;
    std::set<int32_t> distinct;
    NameEvaluation e;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const std::string given(candidates[i]);
        const std::vector<std::string> chars = SplitNameText(given);
        if (std::find(chars.begin(), chars.end(), surname) != chars.end()) {
            continue;
        }
        const int32_t score = ScoreCandidate(surname, given, cache, store.tables, e);
        scored.emplace_back(given, score);
        distinct.insert(score);
    }
    ASSERT_EQ(candidates.size(), 15u * 15u);
    ASSERT_EQ(scored.size(), 14u * 14u);
    // The store's luck words give scores from low to high; each becomes a minimum in turn, so
    // a row scoring exactly the minimum is always among the cases.
    ASSERT_GE(distinct.size(), 5u);
    ASSERT_GE(*distinct.rbegin(), 90);
    distinct.insert(0);
    distinct.insert(101);
    for (const int32_t minimum : distinct) {
        RecordingListener listener;
        const std::vector<ResultRow> rows = fill(candidates, surname, minimum, 100000, &listener);
        std::vector<std::string> expected;
        for (const auto& [given, score] : scored) {
            if (score >= minimum) {
                expected.push_back(surname + given);
            }
        }
        EXPECT_EQ(namesOf(rows), expected) << "minimum " << minimum;
        EXPECT_EQ(listener.rows, rows) << "minimum " << minimum;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i][ResultRow::Number], std::to_string(i + 1));
            EXPECT_GE(std::stoi(rows[i][ResultRow::Score]), minimum);
        }
    }
}

TEST_F(ResultListTest, RowsCarryTheEvaluationOfTheFullName) {
    CandidateList one;
    one.append(g("博"), g("涛"));
    const std::vector<ResultRow> rows = fill(one, g("张"), 0, 10);
    ASSERT_EQ(rows.size(), 1u);
    NameEvaluation e;
    const int32_t score = ScoreCandidate(g("张"), g("博涛"), cache, store.tables, e);
    ResultRow expected = ResultRowOf(e, g("张博涛"));
    expected[ResultRow::Number] = "1";
    EXPECT_EQ(rows[0], expected);
    // 张 11, 博 12, 涛 18 Kangxi strokes; simplified 7 + 12 + 10.
    EXPECT_EQ(rows[0][ResultRow::Name], g("张博涛"));
    EXPECT_EQ(rows[0][ResultRow::SimplifiedStrokes], "29");
    EXPECT_EQ(rows[0][ResultRow::TraditionalStrokes], "41");
    EXPECT_EQ(rows[0][ResultRow::Grids], "12,23,30,41,19");
    EXPECT_EQ(rows[0][ResultRow::Elements], g("火水水"));
    EXPECT_EQ(rows[0][ResultRow::Score], std::to_string(score));
}

TEST_F(ResultListTest, CandidatesHoldingTheSurnameAreSkipped) {
    // 挪 is the trail byte of 张 followed by the lead byte of 博: inside 张博, but not one of
    // its characters.
    const std::string across = g("张博").substr(1, 2);
    ASSERT_TRUE(IsGbHanzi(across));
    ASSERT_EQ(test::u(across), "挪");

    struct Case {
        const char* label;
        std::string surname;
        std::vector<std::string> candidates;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"one character", g("张"), g({"张博", "博张", "博涛", "张张", "涛博", "张"}),
         g({"博涛", "涛博"})},
        {"two characters together, in order", g("欧阳"),
         g({"欧阳", "阳欧", "欧博", "博阳", "欧欧", "阳阳"}),
         g({"阳欧", "欧博", "博阳", "欧欧", "阳阳"})},
        {"empty surname", "", g({"博涛", "张博", "明"}), {}},
        {"never across a character's middle",
         across,
         {g("张博"), g("博张"), g("博") + across, across + g("涛")},
         {g("张博"), g("博张")}},
    };
    for (const Case& c : cases) {
        CandidateList list;
        for (const std::string& name : c.candidates) {
            list.append(name);
        }
        std::vector<std::string> expected;
        for (const std::string& given : c.kept) {
            expected.push_back(c.surname + given);
        }
        EXPECT_EQ(namesOf(fill(list, c.surname, 0, 1000)), expected) << c.label;
    }
}

TEST_F(ResultListTest, StopsAtTheCapAndFinishesHighestFirst) {
    // Many candidates, the surname's ones first so the numbering counts kept rows only.
    CandidateList many;
    many.append(g("欧"), g("阳"));
    for (int round = 0; round < 60; ++round) {
        for (size_t i = 0; i < candidates.size(); ++i) {
            many.append(candidates[i]);
        }
    }
    ASSERT_GT(many.size(), 3 * 4096u);
    for (const size_t cap : {size_t{1}, size_t{7}, size_t{60}, size_t{500}}) {
        RecordingListener listener;
        std::vector<ResultRow> rows = fill(many, g("欧阳"), 0, cap, &listener);
        ASSERT_EQ(rows.size(), cap);
        // The rows come from the first candidates; nothing after the cap is looked at.
        EXPECT_EQ(listener.ticks, 1) << cap;
        size_t next = 1;
        for (size_t i = 0; i < cap; ++i) {
            while (ContainsSurname(many[next], g("欧阳"))) {
                ++next;
            }
            EXPECT_EQ(rows[i][ResultRow::Name], g("欧阳") + std::string(many[next++])) << i;
            EXPECT_EQ(rows[i][ResultRow::Number], std::to_string(i + 1));
        }

        const std::vector<ResultRow> found = rows;
        FinishResultList(rows);
        ASSERT_EQ(rows.size(), cap);
        std::multiset<std::string> before, after;
        for (size_t i = 0; i < cap; ++i) {
            EXPECT_EQ(rows[i][ResultRow::Number], std::to_string(i + 1)) << cap;
            before.insert(found[i][ResultRow::Name] + found[i][ResultRow::Score]);
            after.insert(rows[i][ResultRow::Name] + rows[i][ResultRow::Score]);
        }
        EXPECT_EQ(before, after) << cap;
        // Highest first; equal scores keep the order they were found in.
        std::vector<size_t> foundAt;
        for (const ResultRow& r : rows) {
            size_t at = 0;
            while (found[at][ResultRow::Name] != r[ResultRow::Name] ||
                   std::count(foundAt.begin(), foundAt.end(), at) != 0) {
                ++at;
            }
            foundAt.push_back(at);
        }
        for (size_t i = 1; i < cap; ++i) {
            const int prev = std::stoi(rows[i - 1][ResultRow::Score]);
            const int cur = std::stoi(rows[i][ResultRow::Score]);
            EXPECT_GE(prev, cur) << cap << " at " << i;
            if (prev == cur) {
                EXPECT_LT(foundAt[i - 1], foundAt[i]) << cap << " at " << i;
            }
        }
    }
    EXPECT_TRUE(fill(many, g("欧阳"), 0, 0).empty());
}

TEST_F(ResultListTest, ASurnameTypedDuringTheRunCountsFromTheNextCandidate) {
    auto live = std::make_shared<SharedSurname>(g("张"));
    SurnameReader reader(live);
    CandidateList list;
    for (const std::string& name : g({"博涛", "李博", "涛博", "张博", "张涛"})) {
        list.append(name);
    }
    RecordingListener listener;
    listener.onRow = [&](const ResultRow&) { live->set(g("李")); };
    const std::vector<ResultRow> rows =
        FillResultList(list, reader, cache, store.tables, 0, 100, &listener);
    EXPECT_EQ(namesOf(rows), g({"张博涛", "李涛博", "李张博", "李张涛"}));
}

TEST_F(ResultListTest, AStopEndsTheListAtTheNextCandidate) {
    RunControl control;
    RecordingListener listener;
    listener.onRow = [&](const ResultRow&) {
        if (listener.rows.size() == 3) {
            control.stop();
        }
    };
    SurnameReader reader(g("欧阳"));
    const std::vector<ResultRow> rows =
        FillResultList(candidates, reader, cache, store.tables, 0, 1000, &listener, &control);
    EXPECT_EQ(rows.size(), 3u);
}

TEST_F(ResultListTest, NicknameHoldingTheSurnameIsSkipped) {
    const CandidateList nicknames =
        FormNicknameCandidates(g({"王", "明", "空", "王", "华"}), cache, NicknameStyle::XiaoA);
    EXPECT_EQ(nicknames.toVector(), g({"小王", "小明", "小王", "小华"}));
    EXPECT_EQ(namesOf(fill(nicknames, g("王"), 0, 100)), g({"王小明", "王小华"}));
}

ResultRow row(const char* name, const char* score, const char* strokes = "") {
    ResultRow r;
    r[ResultRow::Name] = name;
    r[ResultRow::Score] = score;
    r[ResultRow::SimplifiedStrokes] = strokes;
    return r;
}

TEST(SortListByScore, StableDescendingByIntegerValue) {
    std::vector<ResultRow> rows = {row("a", "90", "5"),  row("b", "100", "12"), row("c", "95", "7"),
                                   row("d", "100", "3"), row("e", "x", "12"),   row("f", "9", ""),
                                   row("g", "", "30"),   row("h", "-3", "7")};
    std::vector<ResultRow> byScore = rows;
    SortListByScore(byScore);
    std::string order;
    for (const ResultRow& r : byScore) {
        order += r[ResultRow::Name];
    }
    // Compared as numbers, not as text ("100" above "95"); no number counts as 0.
    EXPECT_EQ(order, "bdcafegh");

    SortListByScore(rows, ResultRow::SimplifiedStrokes);
    order.clear();
    for (const ResultRow& r : rows) {
        order += r[ResultRow::Name];
    }
    EXPECT_EQ(order, "gbechadf");

    FinishResultList(rows);
    order.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        order += rows[i][ResultRow::Name];
        EXPECT_EQ(rows[i][ResultRow::Number], std::to_string(i + 1));
    }
    EXPECT_EQ(order, "bdcafgeh");
}

TEST(HighScoreMinimumScore, NinetyOnlyForTwoCharactersWithoutAGenerationCharacter) {
    using Kind = GenerationNameSetting::Kind;
    struct Case {
        int length;
        Kind kind;
        int32_t minimum;
    };
    const Case cases[] = {{2, Kind::None, 90}, {2, Kind::Second, 0}, {2, Kind::Third, 0},
                          {1, Kind::None, 0},  {1, Kind::Second, 0}, {1, Kind::Third, 0}};
    for (const Case& c : cases) {
        GenerationNameSetting setting;
        setting.kind = c.kind;
        setting.secondCharacter = g("明");
        setting.thirdCharacter = g("华");
        EXPECT_EQ(HighScoreMinimumScore(c.length, setting), c.minimum) << c.length;
    }
}

}  // namespace
}  // namespace bn
