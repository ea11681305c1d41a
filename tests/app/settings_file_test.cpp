#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/ini_file.h"
#include "support/fixture_database.h"
#include "support/gbk_literals.h"

namespace bn {
namespace {

using test::g;

std::string configWith(const std::string& body) {
    const std::string path = test::makeTempDir() + "/config.dat";
    std::ofstream(path, std::ios::binary) << g("[设置]\r\n") << body;
    return path;
}

ResultRow record(const char* name, const char* grids) {
    ResultRow r;
    r[ResultRow::Name] = g(name);
    r[ResultRow::SimplifiedStrokes] = "29";
    r[ResultRow::TraditionalStrokes] = "41";
    r[ResultRow::Elements] = g("火水水");
    r[ResultRow::Grids] = grids;
    r[ResultRow::ThreeTalents] = g("火土金");
    r[ResultRow::Score] = "95";
    return r;
}

TEST(SettingsFile, MissingFileGivesDefaults) {
    const Settings s = SettingsFile(test::makeTempDir() + "/config.dat").read();
    EXPECT_EQ(s.surname, "");
    EXPECT_EQ(s.genderIndex, 0);
    EXPECT_EQ(s.nameLengthIndex, 0);
    EXPECT_EQ(s.combinationChars, "");
    EXPECT_TRUE(s.records.empty());
}

TEST(SettingsFile, NumberRulesOfGenderAndNameLength) {
    struct Case {
        const char* text;
        int gender;
        int length;
    };
    const Case cases[] = {
        {"0", 0, 0},          {"1", 1, 1},   {"2", 1, 0},  {"", 0, 0},   {"abc", 0, 0},
        {"1.00000001", 1, 1}, {"0.5", 1, 0}, {" 1", 1, 1}, {"-1", 1, 0}, {"1abc", 1, 1},
    };
    for (const Case& c : cases) {
        const std::string path = configWith(g("性别=") + c.text + g("\r\n名字个数=") + c.text);
        const Settings s = SettingsFile(path).read();
        EXPECT_EQ(s.genderIndex, c.gender) << c.text;
        EXPECT_EQ(s.nameLengthIndex, c.length) << c.text;
    }
}

TEST(SettingsFile, RoundTripsAllKeysAndRecordsWithTheirLineBreak) {
    const std::string path = test::makeTempDir() + "/config.dat";
    Settings s;
    s.surname = g("欧阳");
    s.genderIndex = 1;
    s.nameLengthIndex = 1;
    s.combinationChars = g("圣诚杰");
    s.englishName = g("博涛");
    s.scoringName = g("宇轩");
    s.records = {record("张\r\n博涛", "12,23,30,41,19"), record("李\r\n宇轩", "8,17,19,26,10")};
    s.records[0][ResultRow::Number] = "1";
    s.records[1][ResultRow::Number] = "2";
    ASSERT_TRUE(SettingsFile(path).write(s));

    const IniFile ini = IniFile::load(path);
    for (const char* key :
         {"姓氏", "性别", "名字个数", "组合的字", "英文名字", "评分名字", "名字记录"}) {
        EXPECT_NE(ini.value(g("设置"), g(key), "<missing>"), "<missing>") << key;
    }
    EXPECT_EQ(ini.value(g("设置"), g("名字记录")),
              g("张 博涛;29;41;火水水;12,23,30,41,19;火土金;95|"
                "李 宇轩;29;41;火水水;8,17,19,26,10;火土金;95|"));

    const Settings back = SettingsFile(path).read();
    EXPECT_EQ(back.surname, s.surname);
    EXPECT_EQ(back.genderIndex, 1);
    EXPECT_EQ(back.nameLengthIndex, 1);
    EXPECT_EQ(back.combinationChars, s.combinationChars);
    EXPECT_EQ(back.englishName, s.englishName);
    EXPECT_EQ(back.scoringName, s.scoringName);
    EXPECT_EQ(back.records, s.records);
}

TEST(SettingsFile, EmptySettingsStillWriteEveryKey) {
    const std::string path = test::makeTempDir() + "/config.dat";
    ASSERT_TRUE(SettingsFile(path).write(Settings{}));
    const IniFile ini = IniFile::load(path);
    EXPECT_EQ(ini.value(g("设置"), g("名字记录"), "<missing>"), "");
    EXPECT_EQ(ini.value(g("设置"), g("性别"), "<missing>"), "0");
}

TEST(NameRecords, DecodingKeepsSevenFieldsAndNumbersRows) {
    const std::vector<ResultRow> rows = decodeNameRecords(g("张 三;1;2|李 四;1;2;3;4;5;6;7;8;9|"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][ResultRow::Number], "1");
    EXPECT_EQ(rows[0][ResultRow::Name], g("张\r\n三"));
    EXPECT_EQ(rows[0][ResultRow::TraditionalStrokes], "2");
    EXPECT_EQ(rows[0][ResultRow::Elements], "");
    EXPECT_EQ(rows[0][ResultRow::Score], "");
    EXPECT_EQ(rows[1][ResultRow::Number], "2");
    EXPECT_EQ(rows[1][ResultRow::Score], "6");  // fields past the seventh are dropped
    EXPECT_TRUE(decodeNameRecords("").empty());
    // An empty piece between separators is a record of its own; the rest after the last
    // separator is not.
    EXPECT_EQ(decodeNameRecords("a||b").size(), 3u);
}

TEST(NameRecords, SeparatorsNeverMatchInsideADoubleByteCharacter) {
    // 纡 is BC 7C in GBK: its second byte is '|'.
    const std::string tricky = "\xBC\x7C";
    const std::vector<ResultRow> rows = decodeNameRecords(g("张 ") + tricky + ";1|");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][ResultRow::Name], g("张\r\n") + tricky);
}

TEST(SettingsFile, LongRecordsValueIsReadWhole) {
    std::vector<ResultRow> many;
    while (encodeNameRecords(many).size() < 50000) {
        many.push_back(record("张\r\n博涛", "12,23,30,41,19"));
        many.back()[ResultRow::Number] = std::to_string(many.size());
    }
    const std::string path = test::makeTempDir() + "/config.dat";
    Settings s;
    s.records = many;
    ASSERT_TRUE(SettingsFile(path).write(s));
    const Settings back = SettingsFile(path).read();
    ASSERT_EQ(back.records.size(), many.size());
    EXPECT_EQ(back.records.back(), many.back());
}

}  // namespace
}  // namespace bn
