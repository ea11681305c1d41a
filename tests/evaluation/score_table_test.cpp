// The stroke table a run scores its candidates by, against the generator's own evaluation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation/char_record.h"
#include "evaluation/name_evaluation.h"
#include "evaluation/score_table.h"
#include "generation/generation_store.h"
#include "support/gbk_literals.h"

namespace bn {
namespace {

using test::g;
using test::u;

// Forty characters of 1..40 Kangxi strokes, and the surnames' characters.
struct StrokeCache {
    CharCache cache;
    std::vector<std::string> given;  // given[k - 1] has k strokes
    std::vector<int32_t> strokes;    // 1..40

    StrokeCache() {
        for (int32_t k = 1; k <= 40; ++k) {
            // Consecutive GB2312 characters from 啊 (B0 A1) on; only their strokes matter.
            const std::string c = {static_cast<char>(0xB0), static_cast<char>(0xA1 + k - 1)};
            add(c, k + 1, k);  // the simplified count differs, so mixing them up shows
            given.push_back(c);
            strokes.push_back(k);
        }
        add(g("李"), 7, 7);
        add(g("欧"), 8, 15);
        add(g("阳"), 6, 17);
        // The surname 于 with a Kangxi count apart from its simplified one: the generator
        // takes the Kangxi count as for any surname, the report alone makes an exception.
        add(g("于"), 3, 8);
    }

    void add(const std::string& character, int32_t simplified, int32_t kangxi) {
        CharRecord r;
        r.character = character;
        r.simplifiedStrokes = simplified;
        r.kangxiStrokes = kangxi;
        r.element = g("木");
        cache.add(r);
    }
};

TEST(StrokeScoreTable, EveryStrokePairScoresAsScoreCandidate) {
    const test::GenerationStore& store = test::sharedGenerationStore();
    ASSERT_TRUE(store.ready);
    const StrokeCache chars;
    // One and two characters, 于, and a surname the cache lacks (0 strokes).
    for (const char* surnameUtf8 : {"李", "欧阳", "于", "张"}) {
        const std::string surname = g(surnameUtf8);
        const StrokeScoreTable table(surname, chars.cache, store.tables, chars.strokes);
        NameEvaluation e;
        int mismatches = 0;
        for (size_t a = 0; a < chars.given.size(); ++a) {
            const std::string& first = chars.given[a];
            EXPECT_EQ(table.single(a), ScoreCandidate(surname, first, chars.cache, store.tables, e))
                << surnameUtf8 << " " << a + 1;
            for (size_t b = 0; b < chars.given.size(); ++b) {
                const int32_t expected =
                    ScoreCandidate(surname, first + chars.given[b], chars.cache, store.tables, e);
                if (table.pair(a, b) != expected && ++mismatches <= 5) {
                    ADD_FAILURE() << surnameUtf8 << " " << a + 1 << "+" << b + 1 << ": "
                                  << table.pair(a, b) << " != " << expected;
                }
                EXPECT_EQ(table.pairsAfter(a)[b], table.pair(a, b));
            }
        }
        EXPECT_EQ(mismatches, 0) << u(surname);
    }
}

TEST(StrokeScoreTable, ScoresSpreadOverTheBands) {
    // The check above means little if every pair scored alike.
    const test::GenerationStore& store = test::sharedGenerationStore();
    ASSERT_TRUE(store.ready);
    const StrokeCache chars;
    const StrokeScoreTable table(g("李"), chars.cache, store.tables, chars.strokes);
    int32_t low = 100, high = 0;
    for (size_t a = 0; a < chars.strokes.size(); ++a) {
        for (size_t b = 0; b < chars.strokes.size(); ++b) {
            low = std::min(low, table.pair(a, b));
            high = std::max(high, table.pair(a, b));
        }
    }
    EXPECT_LT(low, 70);
    EXPECT_GE(high, 90);
}

}  // namespace
}  // namespace bn
