// Names from the books: which pairs of characters a line gives, and the line each name
// carries as its source.
#include "generation/books_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "evaluation/char_record.h"
#include "generation/candidates.h"
#include "support/gbk_literals.h"
#include "text/name_text.h"

namespace bn {
namespace {

using test::g;
using test::u;

BookText book(const char* title, const char* text) {
    return BookText{g("诗经"), g(title), "", g(text)};
}

std::set<std::string> givenNames(const std::vector<BookName>& names) {
    std::set<std::string> out;
    for (const BookName& n : names) {
        out.insert(u(n.given));
    }
    return out;
}

TEST(BookNames, PairsStandInOrderWithinOneStretchBetweenMarks) {
    struct Case {
        const char* text;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        // Every ordered pair of a clause, adjacent or not, and nothing across the comma.
        {"关关雎鸠，在河之洲。",
         {"关关", "关雎", "关鸠", "雎鸠", "在河", "在之", "在洲", "河之", "河洲", "之洲"}},
        // A full stop, a question mark and a line break end a line; no pair spans them.
        {"甲乙。丙丁？戊己\n庚辛", {"甲乙", "丙丁", "戊己", "庚辛"}},
        // Marks inside a line (、：“”) end a stretch too.
        {"子曰：“学而。”温、良", {"子曰", "学而"}},
        // A lost character (□) stands for a gap: no pair reaches over it.
        {"春□秋", {}},
        // The order of the line is kept: 而学 is not a name of 学而.
        {"学而", {"学而"}},
    };
    for (const Case& c : cases) {
        const std::vector<BookName> names = BookNamesOf({book("t", c.text)}, 2, {});
        EXPECT_EQ(givenNames(names), c.expected) << c.text;
    }
}

TEST(BookNames, ACharacterANameMayNotUseIsPassedOverWithinItsClause) {
    const auto notJu = [](std::string_view c) { return c != g("雎"); };
    const std::set<std::string> names =
        givenNames(BookNamesOf({book("关雎", "关关雎鸠，在河")}, 2, notJu));
    EXPECT_TRUE(names.contains("关鸠"));
    EXPECT_FALSE(names.contains("关雎"));
    EXPECT_FALSE(names.contains("鸠在"));
}

TEST(BookNames, EachNameOnceWithTheFirstLineItStandsIn) {
    const std::vector<BookText> texts = {book("关雎", "关关雎鸠，在河之洲。窈窕淑女，君子好逑。"),
                                         book("其二", "淑女其姝。")};
    const std::vector<BookName> names = BookNamesOf(texts, 2, {});
    const auto it = std::find_if(names.begin(), names.end(),
                                 [](const BookName& n) { return n.given == g("淑女"); });
    ASSERT_NE(it, names.end());
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const BookName& n) { return n.given == g("淑女"); }),
              1);
    const NameSource s = SourceOf(texts, *it);
    EXPECT_EQ(u(s.collection), "诗经");
    EXPECT_EQ(u(s.title), "关雎");
    EXPECT_EQ(u(s.line), "窈窕淑女，君子好逑。");
    EXPECT_EQ(u(MarkedLine(s, "[", "]")), "窈窕[淑][女]，君子好逑。");
    EXPECT_EQ(u(SourceText(s)), "诗经 · 关雎 · 窈窕【淑】【女】，君子好逑。");
    // The marked characters are the name's, in its order.
    std::string atMarks;
    for (size_t offset : s.marked) {
        atMarks += s.line.substr(offset, 2);
    }
    EXPECT_EQ(atMarks, it->given);
}

TEST(BookNames, OneCharacterNamesTakeEachCharacterOnce) {
    const std::vector<BookName> names = BookNamesOf({book("t", "明月，明星。")}, 1, {});
    EXPECT_EQ(givenNames(names), (std::set<std::string>{"明", "月", "星"}));
    EXPECT_EQ(u(BookPool(names)[0]), "明");
    EXPECT_EQ(BookCandidates(names).size(), 3u);
    const NameSource star = SourceOf({book("t", "明月，明星。")}, names[2]);
    EXPECT_EQ(u(MarkedLine(star, "[", "]")), "明月，明[星]。");
}

TEST(BookNames, ElementFiltersOfTheSuperAuspiciousPage) {
    CharCache cache;
    cache.add(CharRecord{g("明"), g("明"), 8, 8, "", "", g("火"), "", ""});
    cache.add(CharRecord{g("清"), g("清"), 11, 12, "", "", g("水"), "", ""});
    const std::vector<std::string> mingQing = {g("明"), g("清")};
    struct Case {
        const char* what;
        ElementFilter filter;
        bool allowed;
    };
    ElementFilter none;
    ElementFilter secondFire;
    secondFire.rows[ElementFilter::SecondCharacter] = {true, {false, false, false, true, false}};
    ElementFilter secondWater = secondFire;
    secondWater.rows[ElementFilter::SecondCharacter].elements = {false, false, true, false, false};
    ElementFilter noWater;
    noWater.rows[ElementFilter::MustNotHave] = {true, {false, false, true, false, false}};
    const Case cases[] = {
        {"no header: every name", none, true},
        {"defaults: all five elements", ElementFilter::defaults(), true},
        {"first character 火", secondFire, true},
        {"first character 水", secondWater, false},
        {"no 水 anywhere", noWater, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ElementFilterAllows(c.filter, cache, mingQing), c.allowed) << c.what;
    }
}

}  // namespace
}  // namespace bn
