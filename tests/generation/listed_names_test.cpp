#include "generation/listed_names.h"

#include <gtest/gtest.h>

#include "text/gbk.h"

namespace bn {
namespace {

std::string gbk(const char* utf8) {
    return utf8ToGbkOrEmpty(utf8);
}

TEST(ListedNamesTest, GeneratedNamesLoseTheSurnameTheyStartWith) {
    struct Case {
        const char* name;
        const char* surnameBox;
        const char* given;
    };
    const Case cases[] = {
        {"李博涛", "李", "博涛"},
        {"欧阳宇轩", "欧阳", "宇轩"},
        {"李涛", "李", "涛"},
        // The box holds another surname by now: its length in characters still counts.
        {"李博涛", "张", "博涛"},
        {"欧阳宇轩", "司马", "宇轩"},
        {"李博", "", "博"},
    };
    for (const Case& c : cases) {
        const NameParts parts = SplitGeneratedName(gbk(c.name), gbk(c.surnameBox));
        EXPECT_EQ(parts.surname, gbk(c.surnameBox)) << c.name;
        EXPECT_EQ(parts.given, gbk(c.given)) << c.name;
    }
    ASSERT_TRUE(SplitTwoLineName(gbk("欧阳\r\n宇轩")).has_value());
    EXPECT_EQ(SplitTwoLineName(gbk("欧阳\r\n宇轩"))->given, gbk("宇轩"));
    EXPECT_EQ(SplitTwoLineName(gbk("欧阳\r\n宇轩"))->surname, gbk("欧阳"));
    EXPECT_FALSE(SplitTwoLineName(gbk("欧阳宇轩")).has_value());
}

TEST(ListedNamesTest, AReportOpensAPagePerCharacterUpToFour) {
    const ReportPages three = ReportPagesOf({gbk("李"), gbk("博涛")});
    EXPECT_EQ(three.report, "temp.html");
    EXPECT_EQ(three.surname, "temp5.html");
    ASSERT_EQ(three.characters.size(), 3u);
    EXPECT_EQ(three.characters[0], std::make_pair(gbk("李"), std::string("temp1.html")));
    EXPECT_EQ(three.characters[2], std::make_pair(gbk("涛"), std::string("temp3.html")));
    // Page 5 is the surname's: a fifth character has none.
    const ReportPages five = ReportPagesOf({gbk("欧阳"), gbk("宇轩博")});
    ASSERT_EQ(five.characters.size(), 4u);
    EXPECT_EQ(five.characters[3], std::make_pair(gbk("轩"), std::string("temp4.html")));
}

TEST(ListedNamesTest, ANameIsSavedOnceAndNumberedAfterTheLast) {
    ResultRow row;
    row[ResultRow::Number] = "17";
    row[ResultRow::Name] = gbk("李博涛");
    row[ResultRow::Score] = "96";
    std::vector<ResultRow> records;
    const std::optional<ResultRow> first = NewNameRecord(records, row, {gbk("李"), gbk("博涛")});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ((*first)[ResultRow::Number], "1");
    EXPECT_EQ((*first)[ResultRow::Name], gbk("李\r\n博涛"));
    EXPECT_EQ((*first)[ResultRow::Score], "96");
    records.push_back(*first);
    EXPECT_FALSE(NewNameRecord(records, row, {gbk("李"), gbk("博涛")}).has_value());
    const std::optional<ResultRow> second = NewNameRecord(records, row, {gbk("张"), gbk("博涛")});
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ((*second)[ResultRow::Number], "2");
}

}  // namespace
}  // namespace bn
