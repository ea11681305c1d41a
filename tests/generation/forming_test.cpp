// Forming candidates from a pool: the character cache, the standard pairs, the element filters
// of the super-auspicious mode and the nicknames.
#include <gtest/gtest.h>

#include "evaluation/char_record.h"
#include "generation/candidates.h"
#include "generation/generation_store.h"
#include "support/gbk_literals.h"

namespace bn {
namespace {

using test::g;

CharRecord record(const char* character, int simplified, const char* element) {
    CharRecord r;
    r.character = g(character);
    r.simplifiedStrokes = simplified;
    r.kangxiStrokes = simplified + 1;
    r.element = g(element);
    return r;
}

std::vector<std::string> names(std::initializer_list<const char*> utf8) {
    return g(utf8);
}

// 明 and 华 usable; 空 has no element, 零 no simplified strokes, 无 no record at all.
CharCache pairCache() {
    CharCache cache;
    cache.add(record("明", 8, "火"));
    cache.add(record("华", 6, "土"));
    cache.add(record("空", 8, ""));
    cache.add(record("零", 0, "水"));
    return cache;
}

TEST(FormPairCandidates, EachUsableCharacterWithEachPoolCharacter) {
    const CharCache cache = pairCache();
    const std::vector<std::string> pool = names({"空", "明", "零", "华", "无"});
    using Kind = GenerationNameSetting::Kind;
    struct Case {
        const char* label;
        int length;
        GenerationNameSetting setting;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"pairs",
         2,
         {},
         names({"明空", "明明", "明零", "明华", "明无", "华空", "华明", "华零", "华华", "华无"})},
        {"second", 2, {Kind::Second, g("志"), g("强")}, names({"志明", "志华"})},
        {"third", 2, {Kind::Third, g("志"), g("强")}, names({"明强", "华强"})},
        {"one", 1, {}, names({"明", "华"})},
        {"one, second set", 1, {Kind::Second, g("志"), g("强")}, names({"明", "华"})},
        {"one, third set", 1, {Kind::Third, g("志"), g("强")}, names({"明", "华"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormPairCandidates(pool, cache, c.length, c.setting).toVector(), c.expected)
            << c.label;
    }
    EXPECT_TRUE(FormPairCandidates(names({"空", "零"}), cache, 2, {}).empty());
    EXPECT_TRUE(FormPairCandidates({}, cache, 2, {}).empty());
}

TEST(FormPairCandidates, CandidateListKeepsDuplicatesAndEmptyParts) {
    CandidateList list;
    list.append(g("明"), g("华"));
    list.append(g("明"));
    list.append(g("明"), g("华"));
    list.append("");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], g("明华"));
    EXPECT_EQ(list[1], g("明"));
    EXPECT_EQ(list[2], g("明华"));
    EXPECT_EQ(list[3], "");
}

TEST(BuildCharCache, OneRecordPerCharacterFromTheStore) {
    test::GenerationStore& store = test::sharedGenerationStore();
    ASSERT_TRUE(store.ready);
    CharCache cache;
    // 博 twice in the pool and again in the surname: queried once.
    BuildCharCache(store.db, names({"博", "龘", "博", "空"}), g("欧阳"), g("明"), cache);
    ASSERT_EQ(cache.size(), 6u);
    const std::vector<std::string> order = names({"博", "龘", "空", "欧", "阳", "明"});
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(cache.records()[i].character, order[i]) << i;
    }
    EXPECT_EQ(cache.find(g("博"))->kangxiStrokes, 12);
    EXPECT_TRUE(IsUsable(cache, g("博")));
    EXPECT_TRUE(IsUsable(cache, g("明")));
    // No row: the text itself, zero counts, no element.
    const CharRecord* missing = cache.find(g("龘"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->kangxiStrokes, 0);
    EXPECT_EQ(missing->element, "");
    EXPECT_FALSE(IsUsable(cache, g("龘")));
    EXPECT_FALSE(IsUsable(cache, g("空")));
    EXPECT_FALSE(IsUsable(cache, g("张")));  // not added

    CharCache none;
    BuildCharCache(store.db, {}, g("张"), "", none);
    EXPECT_EQ(none.size(), 1u);
}

ElementFilter::RowState row(bool header, std::initializer_list<int> checked) {
    ElementFilter::RowState r;
    r.header = header;
    for (int i : checked) {
        r.elements[static_cast<size_t>(i)] = true;
    }
    return r;
}

enum { Jin = 0, Mu = 1, Shui = 2, Huo = 3, Tu = 4 };

const ElementFilter::RowState off{};

// The four rows: second character, third character, must have, must not have.
std::array<ElementFilter::RowState, 4> rows(ElementFilter::RowState second,
                                            ElementFilter::RowState third,
                                            ElementFilter::RowState must,
                                            ElementFilter::RowState mustNot) {
    return {second, third, must, mustNot};
}

TEST(ElementFilter, SetsOfEachRow) {
    ElementFilter defaults = ElementFilter::defaults();
    EXPECT_TRUE(defaults.rows[ElementFilter::MustHave].header);
    for (bool e : defaults.rows[ElementFilter::MustHave].elements) {
        EXPECT_TRUE(e);
    }
    for (int r : {ElementFilter::SecondCharacter, ElementFilter::ThirdCharacter,
                  ElementFilter::MustNotHave}) {
        EXPECT_FALSE(defaults.rows[static_cast<size_t>(r)].header) << r;
    }

    struct Case {
        const char* label;
        std::array<ElementFilter::RowState, 4> rows;
        const char* second;
        const char* third;
        const char* must;
        const char* mustNot;
    };
    const Case cases[] = {
        {"defaults", defaults.rows, "金木水火土", "金木水火土", "金木水火土", ""},
        {"nothing", rows(off, off, off, off), "金木水火土", "金木水火土", "金木水火土", ""},
        {"in element order",
         rows(row(true, {Tu, Jin}), row(true, {Huo, Shui, Mu}), row(true, {Tu}),
              row(true, {Tu, Mu})),
         "金土", "木水火", "土", "木土"},
        {"header without elements",
         rows(row(true, {}), row(true, {}), row(true, {}), row(true, {})), "金木水火土",
         "金木水火土", "金木水火土", ""},
        {"elements without header",
         rows(row(false, {Jin}), row(false, {Mu}), row(false, {Shui}), row(false, {Huo})),
         "金木水火土", "金木水火土", "金木水火土", ""},
    };
    for (const Case& c : cases) {
        ElementFilter filter;
        filter.rows = c.rows;
        const ElementSets sets = ElementSetsOf(filter);
        EXPECT_EQ(sets.second, g(c.second)) << c.label;
        EXPECT_EQ(sets.third, g(c.third)) << c.label;
        EXPECT_EQ(sets.must, g(c.must)) << c.label;
        EXPECT_EQ(sets.mustNot, g(c.mustNot)) << c.label;
    }
}

// Two characters of each element but 火, plus unusable ones.
CharCache elementCache() {
    CharCache cache;
    cache.add(record("钧", 9, "金"));
    cache.add(record("钢", 9, "金"));
    cache.add(record("林", 8, "木"));
    cache.add(record("江", 6, "水"));
    cache.add(record("海", 10, "水"));
    cache.add(record("坤", 8, "土"));
    cache.add(record("炎", 8, "火"));
    cache.add(record("空", 8, ""));
    cache.add(record("零", 0, "金"));
    return cache;
}

TEST(SuperAuspicious, FilteringAndForming) {
    const CharCache cache = elementCache();
    const std::vector<std::string> pool =
        names({"钧", "江", "空", "林", "零", "炎", "钢", "坤", "海", "无"});
    const std::vector<std::string> usable = names({"钧", "江", "林", "炎", "钢", "坤", "海"});
    std::vector<std::string> everyPair;
    for (const std::string& a : usable) {
        for (const std::string& b : usable) {
            everyPair.push_back(a + b);
        }
    }

    struct Case {
        const char* label;
        std::array<ElementFilter::RowState, 4> rows;
        std::vector<std::string> expected;
    };
    std::vector<std::string> positionsThenAll = names({"钧江", "钧海", "钢江", "钢海"});
    for (const std::string& a : names({"林", "炎"})) {
        for (const std::string& b : names({"林", "炎"})) {
            positionsThenAll.push_back(a + b);
        }
    }
    std::vector<std::string> secondOnly;
    for (const std::string& a : names({"钧", "钢"})) {
        for (const std::string& b : usable) {
            secondOnly.push_back(a + b);
        }
    }
    const Case cases[] = {
        {"defaults", ElementFilter::defaults().rows, everyPair},
        {"no header", rows(off, off, off, off), {}},
        {"no header, elements ticked", rows(row(false, {Jin}), row(false, {Shui}), off, off), {}},
        {"second 金, third 水", rows(row(true, {Jin}), row(true, {Shui}), off, off),
         names({"钧江", "钧海", "钢江", "钢海"})},
        {"second 金 only", rows(row(true, {Jin}), off, off, off), secondOnly},
        {"must 木, must not 木", rows(off, off, row(true, {Mu}), row(true, {Mu})), {}},
        {"must not, nothing ticked", rows(off, off, off, row(true, {})), everyPair},
        {"must not 金水土", rows(off, off, off, row(true, {Jin, Shui, Tu})),
         names({"林林", "林炎", "炎林", "炎炎"})},
        {"positions, then must 木火",
         rows(row(true, {Jin}), row(true, {Shui}), row(true, {Mu, Huo}), off), positionsThenAll},
    };
    for (const Case& c : cases) {
        ElementFilter filter;
        filter.rows = c.rows;
        EXPECT_EQ(FormSuperAuspiciousCandidates(pool, cache, filter).toVector(), c.expected)
            << c.label;
    }
}

TEST(SuperAuspicious, MinimumScoreFromTheHeavenGridLuck) {
    const std::pair<const char*, int> cases[] = {{"大凶", 96}, {"凶", 98},    {"中", 99},
                                                 {"吉", 100},  {"大吉", 100}, {"半吉", 0},
                                                 {"", 0},      {"吉吉", 0}};
    for (const auto& [word, minimum] : cases) {
        EXPECT_EQ(SuperAuspiciousMinimumScore(g(word)), minimum) << word;
    }
}

TEST(Nickname, StylesAndOnePerUsableCharacter) {
    const std::pair<NicknameStyle, const char*> styles[] = {{NicknameStyle::DoubleA, "明明"},
                                                            {NicknameStyle::XiaoA, "小明"},
                                                            {NicknameStyle::AEr, "明儿"},
                                                            {NicknameStyle::AhA, "阿明"}};
    for (const auto& [style, expected] : styles) {
        EXPECT_EQ(NicknameOf(g("明"), style), g(expected)) << expected;
    }
    const CharCache cache = pairCache();
    EXPECT_EQ(FormNicknameCandidates(names({"华", "空", "明", "零", "无", "华"}), cache,
                                     NicknameStyle::XiaoA)
                  .toVector(),
              names({"小华", "小明", "小华"}));
}

}  // namespace
}  // namespace bn
