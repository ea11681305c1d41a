#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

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
    s.pronunciationHost = "https://dict.example";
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
    EXPECT_EQ(back.pronunciationHost, "https://dict.example");
    EXPECT_EQ(back.records, s.records);
}

TEST(SettingsFile, EmptySettingsStillWriteEveryKey) {
    const std::string path = test::makeTempDir() + "/config.dat";
    ASSERT_TRUE(SettingsFile(path).write(Settings{}));
    const IniFile ini = IniFile::load(path);
    EXPECT_EQ(ini.value(g("设置"), g("名字记录"), "<missing>"), "");
    EXPECT_EQ(ini.value(g("设置"), g("性别"), "<missing>"), "0");
    // No pronunciation service unless the user names one.
    EXPECT_EQ(SettingsFile(path).read().pronunciationHost, "");
}

TEST(SettingsFile, BirthMomentPlaceAndDayRuleRoundTrip) {
    const std::string path = test::makeTempDir() + "/config.dat";
    Settings s;
    s.birthMoment = {2024, 2, 29, 23, 59};
    s.trueSolarTime = true;
    s.birthplace = g("新疆维吾尔自治区/乌鲁木齐市天山区");
    s.birthLongitude = 87.631676;
    s.dayChangeHour = 0;
    ASSERT_TRUE(SettingsFile(path).write(s));
    const IniFile ini = IniFile::load(path);
    EXPECT_EQ(ini.value(g("设置"), g("出生时间")), "2024-2-29 23:59");
    EXPECT_EQ(ini.value(g("设置"), g("出生地经度")), "87.631676");
    const Settings back = SettingsFile(path).read();
    EXPECT_EQ(back.birthMoment, s.birthMoment);
    EXPECT_TRUE(back.trueSolarTime);
    EXPECT_EQ(back.birthplace, s.birthplace);
    EXPECT_DOUBLE_EQ(back.birthLongitude, 87.631676);
    EXPECT_EQ(back.dayChangeHour, 0);
}

// A value the pickers could not show leaves the default moment, 2013-1-1 0:00.
TEST(SettingsFile, BirthMomentOutsideThePickersReadsAsTheDefault) {
    const char* values[] = {"2031-1-1 0:0", "2013-13-1 0:0", "2013-1-1 24:0", "2013-1-1 0:60",
                            "2013-1-1",     "2013/1/1 0:0",  "2013-1-1 0:0x", ""};
    for (const char* value : values) {
        const Settings s = SettingsFile(configWith(g("出生时间=") + value + "\r\n")).read();
        EXPECT_EQ(s.birthMoment, (std::array<int, 5>{2013, 1, 1, 0, 0})) << value;
        EXPECT_FALSE(s.trueSolarTime);
        EXPECT_EQ(s.dayChangeHour, 23);
    }
    const Settings kept = SettingsFile(configWith(g("出生时间=1970-12-31 0:5\r\n"))).read();
    EXPECT_EQ(kept.birthMoment, (std::array<int, 5>{1970, 12, 31, 0, 5}));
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

// Whatever a cell holds comes back from the file as it was: the bytes the value uses to
// separate fields, records and lines, an escape-like text, and a lead byte without partner.
TEST(NameRecords, AnyTextRoundTripsThroughTheFile) {
    struct Case {
        const char* label;
        std::string name;
        std::string other;  // put into the score column
    };
    const Case cases[] = {
        {"plain", g("张\r\n博涛"), "95"},
        {"separators in the surname", g("张;|\r\n三"), "9;5|"},
        {"blank and tab", g("欧 阳\r\n\t三 "), " 1\t"},
        {"line breaks alone", g("张\r\r\n\n三"), "\r"},
        {"empty surname", g("\r\n三"), ""},
        {"empty name", "", ""},
        {"escape-like text", "\\s\\p\\b\\x41\\\\", "\\"},
        {"lead byte at the end", "\xD5", "\xB2"},
        {"lead byte before a line break", "\xD5\r\n\xB2", "a\xD5\n"},
        // 纡 is BC 7C: its second byte is '|'.
        {"separator as a second byte", "\xBC\x7C\r\n\xBC\x7C", "\xBC;"},
        {"quotes around", "\"\r\n'", "'"},
    };
    for (const Case& c : cases) {
        ResultRow row = record("张\r\n三", "1,2,3,4,5");
        row[ResultRow::Number] = "1";
        row[ResultRow::Name] = c.name;
        row[ResultRow::Score] = c.other;
        ResultRow second = record("李\r\n四", "5,4,3,2,1");
        second[ResultRow::Number] = "2";
        const std::string path = test::makeTempDir() + "/config.dat";
        Settings s;
        s.records = {row, second};
        ASSERT_TRUE(SettingsFile(path).write(s)) << c.label;
        const std::vector<ResultRow> back = SettingsFile(path).read().records;
        ASSERT_EQ(back.size(), 2u) << c.label;
        EXPECT_EQ(back[0], row) << c.label;
        EXPECT_EQ(back[1], second) << c.label;
    }
}

TEST(NameRecords, ValuesOfEarlierVersionsReadAsBefore) {
    struct Case {
        std::string value;
        std::vector<std::string> names;  // column 1 of each row
    };
    const Case cases[] = {
        {g("张 三;1|李 四;2|"), {g("张\r\n三"), g("李\r\n四")}},
        {g("张 三;1"), {g("张\r\n三")}},  // cut before its closing '|'
        {"|", {""}},
        {";", {""}},
        {"a\\qb|", {"a\\qb"}},  // a backslash that escapes nothing stays
        {"a\\", {"a\\"}},
        {"a\\x4|", {"a\\x4"}},
    };
    for (const Case& c : cases) {
        const std::vector<ResultRow> rows = decodeNameRecords(c.value);
        ASSERT_EQ(rows.size(), c.names.size()) << c.value;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i][ResultRow::Name], c.names[i]) << c.value;
            EXPECT_EQ(rows[i][ResultRow::Number], std::to_string(i + 1)) << c.value;
        }
    }
}

// A config.dat an editor saved as UTF-8 reads as the GBK one does, and is written back as
// GBK with the one section it had.
TEST(SettingsFile, ReadsUtf8FilesWithOrWithoutTheMark) {
    const std::string body = "[设置]\r\n姓氏=欧阳\r\n评分名字=博涛\r\n名字记录=张 三;1|\r\n";
    struct Case {
        const char* label;
        std::string bytes;
    };
    const Case cases[] = {
        {"GBK", g(body.c_str())},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + body},
        {"UTF-8 without mark", body},
        {"UTF-8, LF only", "\xEF\xBB\xBF[设置]\n姓氏=欧阳\n评分名字=博涛\n名字记录=张 三;1|\n"},
    };
    for (const Case& c : cases) {
        const std::string path = test::makeTempDir() + "/config.dat";
        std::ofstream(path, std::ios::binary) << c.bytes;
        const Settings s = SettingsFile(path).read();
        EXPECT_EQ(s.surname, g("欧阳")) << c.label;
        EXPECT_EQ(s.scoringName, g("博涛")) << c.label;
        ASSERT_EQ(s.records.size(), 1u) << c.label;
        EXPECT_EQ(s.records[0][ResultRow::Name], g("张\r\n三")) << c.label;

        ASSERT_TRUE(SettingsFile(path).write(s)) << c.label;
        std::ifstream in(path, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        EXPECT_TRUE(written.starts_with(g("[设置]\r\n"))) << c.label;
        size_t sections = 0;
        for (size_t at = written.find('['); at != std::string::npos;
             at = written.find('[', at + 1)) {
            ++sections;
        }
        EXPECT_EQ(sections, 1u) << c.label;
        EXPECT_NE(written.find(g("姓氏=欧阳")), std::string::npos) << c.label;
    }
}

TEST(SettingsFile, CreatesItsFolderAndReadsAShippedCopyFirst) {
    const std::string programDir = test::makeTempDir();
    const std::string shipped = programDir + "/config.dat";
    std::ofstream(shipped, std::ios::binary)
        << g("[设置]\r\n姓氏=欧阳\r\n组合的字=博涛\r\n[其他]\r\n键=值\r\n");
    const std::string user = test::makeTempDir() + "/share/babyname/config.dat";

    // Before the user's copy exists, the shipped one is read.
    const SettingsFile file(user, shipped);
    Settings s = file.read();
    EXPECT_EQ(s.surname, g("欧阳"));
    EXPECT_EQ(s.combinationChars, g("博涛"));

    // The first save creates the folder and keeps what the shipped copy had beyond our keys.
    s.surname = g("李");
    ASSERT_TRUE(file.write(s));
    std::ifstream in(user, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_NE(written.find(g("键=值")), std::string::npos);

    // From then on the user's copy wins; the shipped one is left alone.
    EXPECT_EQ(file.read().surname, g("李"));
    EXPECT_EQ(SettingsFile(shipped).read().surname, g("欧阳"));
}

TEST(SettingsFile, KeepsTheBytesOfAValueThatIsNotValidGbk) {
    const std::string path = configWith(g("评分名字=博涛") + "\xFF\xFF\r\n");
    const Settings s = SettingsFile(path).read();
    EXPECT_EQ(s.scoringName, g("博涛") + "\xFF\xFF");
    ASSERT_TRUE(SettingsFile(path).write(s));
    EXPECT_EQ(SettingsFile(path).read().scoringName, g("博涛") + "\xFF\xFF");
}

}  // namespace
}  // namespace bn
