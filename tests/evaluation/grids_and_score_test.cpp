#include <gtest/gtest.h>

#include "evaluation/five_grids.h"
#include "evaluation/luck.h"
#include "evaluation/name_evaluation.h"
#include "support/gbk_literals.h"

namespace bn {
namespace {

using test::g;

TEST(FiveGrids, WorkedExamplesAndOuterGridTable) {
    struct Case {
        NameStrokes strokes;
        FiveGrids expected;
    };
    const Case cases[] = {
        {{7, 0, 10, 5, 1, 2}, {8, 17, 15, 22, 6}},
        {{9, 12, 8, 0, 2, 1}, {21, 20, 9, 29, 10}},
        {{7, 0, 10, 0, 1, 1}, {8, 17, 11, 17, 2}},
        {{3, 0, 30, 0, 1, 1}, {4, 33, 31, 33, 2}},    // 1+1: outer is always 2
        {{9, 12, 8, 6, 2, 2}, {21, 20, 14, 35, 15}},  // 2+2: outer = s1 + g2
        {{0, 0, 10, 5, 1, 2}, {1, 10, 15, 15, 6}},    // missing surname character
        {{7, 0, 10, 5, 1, 3}, {8, 17, 15, 22, 6}},    // a third character takes no part
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeFiveGrids(c.strokes), c.expected)
            << c.strokes.s1 << "," << c.strokes.s2 << "," << c.strokes.g1 << "," << c.strokes.g2;
    }
}

TEST(FiveGrids, NumberElementByLastDigit) {
    const std::pair<int, const char*> cases[] = {{10, "水"}, {20, "水"}, {0, "水"}, {21, "木"},
                                                 {36, "土"}, {48, "金"}, {3, "火"}, {14, "火"},
                                                 {1, "木"},  {97, "金"}};
    for (const auto& [n, element] : cases) {
        EXPECT_EQ(NumberElement(n), g(element)) << n;
    }
    EXPECT_EQ(ThreeTalentKey({8, 17, 15, 22, 6}), g("金金土"));
    EXPECT_EQ(GridsText({8, 17, 15, 22, 6}), "8,17,15,22,6");
}

std::array<std::string, 6> words(std::initializer_list<const char*> six) {
    std::array<std::string, 6> out;
    size_t i = 0;
    for (const char* w : six) {
        out[i++] = g(w);
    }
    return out;
}

TEST(Score, WeightedLuckTruncatedAndItsVerdict) {
    struct Case {
        std::array<std::string, 6> luck;
        int score;
        int verdict;  // index of the sentence: 0 is the best band
    };
    const Case cases[] = {
        {words({"大吉", "大吉", "大吉", "大吉", "大吉", "大吉"}), 100, 0},
        {words({"吉", "吉", "吉", "吉", "吉", "吉"}), 100, 0},
        {words({"凶", "大吉", "大吉", "大吉", "大吉", "大吉"}), 98, 0},
        {words({"中", "中", "中", "中", "中", "中"}), 85, 1},
        {words({"吉", "中", "大吉", "凶", "大凶", "吉"}), 80, 1},  // 80.5
        {words({"", "大吉", "", "", "", "半吉"}), 30, 4},
        // Exactly 90: the first sentence, not the second.
        {words({"凶", "大吉", "大吉", "凶", "大吉", "大吉"}), 90, 0},
        {words({"大凶", "大凶", "大凶", "大凶", "大凶", "大凶"}), 30, 4},
        {words({"大吉", "凶", "大吉", "大吉", "大吉", "大吉"}), 88, 1},
        {words({"中", "凶", "中", "中", "中", "大吉"}), 79, 2},    // 79.75
        {words({"大吉", "凶", "凶", "大吉", "中", "凶"}), 72, 2},  // 72.5
        {words({"大吉", "大凶", "凶", "凶", "吉", "中"}), 60, 3},  // 60.75
    };
    const std::string sentences[] = {VerdictText(95), VerdictText(85), VerdictText(75),
                                     VerdictText(65), VerdictText(10)};
    for (const Case& c : cases) {
        const float sum = WeightedSum(c.luck);
        EXPECT_EQ(ScoreOf(sum), c.score) << test::u(c.luck[0]) << " sum " << sum;
        EXPECT_EQ(VerdictText(sum), sentences[c.verdict]) << c.score;
    }
    EXPECT_EQ(VerdictText(90),
              g("你的名字取得非常棒，如果与命理搭配得当，成功与惊喜将会伴随你的一生。"
                "但千万注意不要失去上进心。"));
    EXPECT_EQ(VerdictText(89.9999f), sentences[1]);
    EXPECT_EQ(VerdictText(59.99999999f), sentences[3]);  // within the tolerance of 60
}

}  // namespace
}  // namespace bn
