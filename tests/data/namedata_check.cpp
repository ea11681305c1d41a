// Checks the built name database itself: the tables the program copies by position, the
// values name numerology depends on, the poems, and that every text survives the
// conversion to GBK that the program applies when it reads the store.
//
// The database is the one named by the environment variable BABYNAME_NAMEDATA_DB, else the
// one the build was configured with. Without a database every check fails.

#include <gtest/gtest.h>
#include <iconv.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef BABYNAME_NAMEDATA_DB
// With no path configured at build time this stays empty, so databasePath falls back to nothing
// unless the environment variable is set, and every test then fails in SetUp.
#define BABYNAME_NAMEDATA_DB ""
#endif
#ifndef BABYNAME_NAME_LISTS
// An empty path makes the std::ifstream in the name-list test fail to open, so that test stops at
// its first assertion.
#define BABYNAME_NAME_LISTS ""
#endif
#ifndef BABYNAME_KANGXI_CORRECTIONS
// An empty path makes the corrections test fail at its first assertion, just as an empty name-list
// path does.
#define BABYNAME_KANGXI_CORRECTIONS ""
#endif

namespace {

// The environment variable wins only when it is set and non-empty; an empty value still falls back
// to the build-time path.
std::string databasePath() {
    const char* env = std::getenv("BABYNAME_NAMEDATA_DB");
    return env != nullptr && *env != '\0' ? std::string(env) : std::string(BABYNAME_NAMEDATA_DB);
}

// Splits UTF-8 text into its characters (one string per code point).
std::vector<std::string> utf8Chars(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte alone: below 0x80 is one byte, below 0xE0 two, below
        // 0xF0 three, else four. For example, 张 starts with 0xE5 and so takes three bytes.
        const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

// The words of a text separated by blanks.
std::vector<std::string> splitOnBlanks(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

// Converts between encodings with glibc iconv; false when any character cannot be converted.
bool convert(const char* to, const char* from, const std::string& in, std::string* out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv cannot convert " << from << " to " << to;
        return false;
    }
    std::string input = in;
    // The code makes a single iconv call, so the output needs room for the whole result: four
    // bytes per input byte plus slack. Output that still overflowed would leave srcLeft non-zero
    // and return false.
    std::string buffer(in.size() * 4 + 16, '\0');
    char* src = input.data();
    std::size_t srcLeft = input.size();
    char* dst = buffer.data();
    std::size_t dstLeft = buffer.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // rc of -1 covers an unconvertible or truncated sequence and a full buffer. Any input left
    // over also counts as failure, so partial output is never reported.
    if (rc == static_cast<std::size_t>(-1) || srcLeft != 0) {
        return false;
    }
    if (out != nullptr) {
        // The bytes written are the buffer size less the room left in dstLeft.
        out->assign(buffer.data(), buffer.size() - dstLeft);
    }
    return true;
}

// Only the yes or no matters here, so no output string is kept.
bool holdsInGbk(const std::string& utf8) {
    return convert("GBK", "UTF-8", utf8, nullptr);
}

using Row = std::vector<std::string>;

// Each test suite below is an alias of this fixture. The handle opens once per suite in
// SetUpTestSuite and closes in TearDownTestSuite, and every query runs through rows or scalar on
// that one shared handle.
class NameData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string path = databasePath();
        if (path.empty()) {
            return;
        }
        sqlite3* handle = nullptr;
        // The file opens read-only, so no check can change the database. sqlite3_open_v2 can hand
        // back a handle even when it fails, so that handle is closed before returning.
        if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(handle);
            return;
        }
        // db_ must be set before calling scalar, because scalar queries through db_.
        db_ = handle;
        // An empty file opens fine; only a file with the character table counts.
        if (scalar("select count(*) from sqlite_master where name='LM_CNWord'") != 1) {
            // scalar returns -1 when the query yields nothing, and that also fails the != 1 test,
            // so any unusable file leaves db_ null.
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        // sqlite3_close accepts a null handle, so this is harmless when SetUpTestSuite never
        // opened one.
        sqlite3_close(db_);
        db_ = nullptr;
    }
    void SetUp() override {
        // ASSERT_NE in SetUp ends the test before its body, so no query ever runs on a null
        // handle.
        ASSERT_NE(db_, nullptr) << "no name database at \"" << databasePath()
                                << "\" (set BABYNAME_NAMEDATA_DB or build it with "
                                   "tools/namedata/build.sh)";
    }

    // Every column is read as text. A NULL becomes "", so later checks treat NULL and empty alike.
    // Parameters bind as text to placeholders 1 to n in the order given.
    static std::vector<Row> rows(const std::string& sql,
                                 const std::vector<std::string>& params = {}) {
        std::vector<Row> result;
        sqlite3_stmt* stmt = nullptr;
        // When a statement does not prepare, the failure is recorded and an empty result comes
        // back. Callers see no rows rather than a crash.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return result;
        }
        for (std::size_t i = 0; i < params.size(); ++i) {
            sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].c_str(), -1,
                              SQLITE_TRANSIENT);
        }
        // The loop stops at the first step result other than SQLITE_ROW, whether that is the
        // normal end or an error.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* text = sqlite3_column_text(stmt, c);
                row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
            }
            result.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        return result;
    }
    // This returns the first column of the first row as an integer, or -1 when there is no row or
    // no column. Since count(*) always yields a row, -1 from a count means the query itself
    // failed.
    static long long scalar(const std::string& sql, const std::vector<std::string>& params = {}) {
        const auto r = rows(sql, params);
        return r.empty() || r[0].empty() ? -1 : std::atoll(r[0][0].c_str());
    }

    // This is the one connection shared by every test of the current suite; it is null whenever no
    // usable database was found.
    static sqlite3* db_;
};

sqlite3* NameData::db_ = nullptr;

// ------------------------------------------------------------------ schema

using NameDataSchema = NameData;

TEST_F(NameDataSchema, EveryTableHasTheColumnsTheProgramCopiesByPosition) {
    using Columns = std::vector<std::pair<std::string, std::string>>;
    // Two article tables share this one column layout.
    const Columns articles = {{"ID", "Integer(10)"},
                              {"分类ID", "VarChar(50)"},
                              {"分类标题", "VarChar(20)"},
                              {"标题", "VarChar(100)"},
                              {"内容", "VarChar(2000)"}};
    const std::vector<std::pair<std::string, Columns>> tables = {
        {"LM_CNWord",
         {{"Id", "Integer(10)"},
          {"code", "Integer(10)"},
          {"汉字", "VarChar(2)"},
          {"简体", "VarChar(2)"},
          {"繁体", "VarChar(2)"},
          {"简体笔画数", "Integer(10)"},
          {"繁体笔画数", "Integer(10)"},
          {"拼音1", "VarChar(20)"},
          {"拼音2", "VarChar(20)"},
          {"声母", "VarChar(1)"},
          {"韵母", "VarChar(3)"},
          {"部首", "VarChar(1)"},
          {"五行属性", "VarChar(2)"},
          {"五笔", "VarChar(4)"},
          {"基本解释", "VarChar(700)"},
          {"详细解释", "VarChar(700)"}}},
        {"LM_三才配置",
         {{"Id", "Integer(10)"},
          {"三才", "VarChar(6)"},
          {"吉凶", "VarChar(4)"},
          {"解释一", "VarChar(140)"},
          {"解释二", "VarChar(80)"},
          {"总论", "VarChar(92)"},
          {"性格", "VarChar(200)"},
          {"意志", "VarChar(100)"},
          {"事业", "VarChar(100)"},
          {"家庭", "VarChar(100)"},
          {"婚姻", "VarChar(100)"},
          {"子女", "VarChar(100)"},
          {"社交", "VarChar(100)"},
          {"精神", "VarChar(100)"},
          {"财运", "VarChar(100)"},
          {"健康", "VarChar(100)"},
          {"老运", "VarChar(100)"},
          {"对基础运的影响", "VarChar(100)"},
          {"对成功运的影响", "VarChar(100)"},
          {"对人际关系的影响", "VarChar(100)"},
          {"对性格的影响", "VarChar(150)"}}},
        {"LM_八一灵动数",
         {{"Id", "Integer(10)"},
          {"吉凶", "VarChar(4)"},
          {"解释一", "VarChar(100)"},
          {"解释二", "VarChar(100)"},
          {"解释三", "VarChar(1000)"},
          {"基业", "VarChar(1000)"},
          {"家庭", "VarChar(1000)"},
          {"健康", "VarChar(1000)"},
          {"含义", "VarChar(1000)"},
          {"数理暗示", "VarChar(1000)"}}},
        {"LM_EName",
         {{"Id", "Integer(10)"},
          {"EIndex", "VarChar(1)"},
          {"EIndex2", "VarChar(2)"},
          {"Name", "VarChar(20)"},
          {"NameLength", "VarChar(10)"},
          {"Sex", "Integer(10)"},
          {"Cnword", "VarChar(50)"},
          {"Morphology", "VarChar(20)"},
          {"Languag", "VarChar(20)"},
          {"Mean", "VarChar(20)"}}},
        {"LM_Poet",
         {{"Id", "Integer(10)"},
          {"Poet", "VarChar(10)"},
          {"PoemCount", "VarChar(10)"},
          {"OrderId", "Integer(10)"}}},
        {"LM_全唐诗",
         {{"Id", "Integer(10)"},
          {"标题", "VarChar(30)"},
          {"作者", "VarChar(10)"},
          {"内容", "VarChar(1000)"},
          {"首字母", "VarChar(400)"},
          {"内容长度", "Integer(10)"}}},
        {"LM_育儿百科", articles},
        {"LM_算命风水", articles},
        {"LM_百家姓",
         {{"Id", "Integer(10)"},
          {"姓", "VarChar(8)"},
          {"姓氏起源", "VarChar(1000)"},
          {"聚集地", "VarChar(1000)"},
          {"历史名人", "VarChar(1000)"}}},
    };
    // Both names and declared types must match in order, and the types must match exactly as
    // written. An absent table gives an empty column list and fails the comparison.
    for (const auto& [table, expected] : tables) {
        SCOPED_TRACE(table);
        Columns actual;
        for (const Row& r : rows("select name, type from pragma_table_info(?)", {table})) {
            actual.emplace_back(r[0], r[1]);
        }
        EXPECT_EQ(actual, expected);
    }
}

// ------------------------------------------------------------------ characters

using CharacterTable = NameData;

TEST_F(CharacterTable, HoldsEveryGb2312CharacterAndMostOfGbk) {
    // The table must hold at least 20000 rows; the GB2312 part alone accounts for 6763 of them.
    EXPECT_GE(scalar("select count(*) from LM_CNWord"), 20000);
    std::set<std::string> present;
    for (const Row& r : rows("select 汉字 from LM_CNWord")) {
        present.insert(r[0]);
    }
    // GB2312 hanzi: rows 0xB0 to 0xF7, cells 0xA1 to 0xFE, less the five empty cells of 0xD7.
    int checked = 0;
    std::vector<std::string> missing;
    // That is 72 lead bytes times 94 trail bytes, or 6768 cells. Skipping the five cells 0xD7FA to
    // 0xD7FE leaves the 6763 counted below.
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            // Only the last row of level 2 has the empty cells 0xFA to 0xFE.
            if (lead == 0xD7 && trail > 0xF9) {
                continue;
            }
            const std::string gb = {static_cast<char>(lead), static_cast<char>(trail)};
            std::string utf8;
            // Every cell in this range must convert; a failure means iconv's GB2312 table differs,
            // and the test stops there.
            ASSERT_TRUE(convert("UTF-8", "GB2312", gb, &utf8));
            ++checked;
            if (present.count(utf8) == 0) {
                missing.push_back(utf8);
            }
        }
    }
    EXPECT_EQ(checked, 6763);
    // A count of 0 is expected. Otherwise the message gives how many are absent and the first of
    // them in GB2312 order.
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

TEST_F(CharacterTable, StrokeCountsAndTraditionalFormsOfKnownCharacters) {
    struct Known {
        const char* hanzi;
        const char* traditional;
        int simplified;
        int kangxi;
    };
    // Kangxi counts take the radical in full form (氵 4, 扌 4, 艹 6, 阝 8 or 7, 月 as 肉 6,
    // 王 as 玉 5) and the numerals one to ten by value.
    const Known known[] = {
        {"张", "張", 7, 11},
        {"李", "李", 7, 7},
        {"王", "王", 4, 4},
        {"刘", "劉", 6, 15},
        {"陈", "陳", 7, 16},
        {"杨", "楊", 7, 13},
        {"黄", "黃", 11, 12},
        {"赵", "趙", 9, 14},
        {"吴", "吳", 7, 7},
        {"周", "周", 8, 8},
        {"徐", "徐", 10, 10},
        {"孙", "孫", 6, 10},
        {"马", "馬", 3, 10},
        {"朱", "朱", 6, 6},
        {"胡", "胡", 9, 11},
        {"郭", "郭", 10, 15},
        {"何", "何", 7, 7},
        {"林", "林", 8, 8},
        {"罗", "羅", 8, 20},
        {"高", "高", 10, 10},
        {"江", "江", 6, 7},
        {"海", "海", 10, 11},
        {"浩", "浩", 10, 11},
        {"涛", "濤", 10, 18},
        {"明", "明", 8, 8},
        {"伟", "偉", 6, 11},
        {"强", "強", 12, 11},
        {"华", "華", 6, 14},
        {"国", "國", 8, 11},
        {"芳", "芳", 7, 10},
        {"思", "思", 9, 9},
        {"宇", "宇", 6, 6},
        {"轩", "軒", 7, 10},
        {"于", "於", 3, 8},
        {"四", "四", 5, 4},
        {"五", "五", 4, 5},
        {"六", "六", 4, 6},
        {"七", "七", 2, 7},
        {"八", "八", 2, 8},
        {"九", "九", 2, 9},
        {"十", "十", 2, 10},
        {"打", "打", 5, 6},
        {"情", "情", 11, 12},
        {"福", "福", 13, 14},
        {"玲", "玲", 9, 10},
        {"陆", "陸", 7, 16},
        {"邓", "鄧", 4, 19},
        // The radical in full form: the glyph's own count wins over a residual that
        // undercounts it.
        {"政", "政", 9, 9},
        {"泰", "泰", 10, 10},
        {"致", "致", 10, 10},
        {"求", "求", 7, 7},
        {"紫", "紫", 12, 12},
        {"柴", "柴", 10, 10},
        {"滕", "滕", 15, 15},
        {"斌", "斌", 12, 12},
        {"兴", "興", 6, 16},
        {"露", "露", 21, 21},
        {"毓", "毓", 14, 14},
        {"建", "建", 8, 9},
        // Reviewed corrections: surnames that are characters of their own, and 肅 counted
        // as in 蕭.
        // The form shown is the one counted: 范 itself, not 範.
        {"余", "余", 7, 7},
        {"范", "范", 8, 11},
        {"郁", "郁", 8, 13},
        {"栗", "栗", 10, 10},
        {"党", "党", 10, 10},
        {"后", "后", 6, 6},
        {"采", "采", 8, 8},
        {"斗", "斗", 4, 4},
        {"朴", "朴", 6, 6},
        {"姹", "姹", 9, 9},
        {"涂", "涂", 10, 11},
        {"璐", "璐", 17, 18},
        {"萧", "蕭", 11, 18},
        {"啸", "嘯", 11, 15},
        {"钟", "鍾", 9, 17},
    };
    // Each known character must match exactly one row. For example, 江 has 6 simplified strokes but
    // 7 Kangxi strokes, because 氵 counts as 水.
    for (const Known& k : known) {
        SCOPED_TRACE(k.hanzi);
        const auto r =
            rows("select 繁体, 简体笔画数, 繁体笔画数 from LM_CNWord where 汉字=?", {k.hanzi});
        // A duplicate row for the same character fails here, just as an absent one does.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][0], k.traditional);
        EXPECT_EQ(std::atoi(r[0][1].c_str()), k.simplified);
        EXPECT_EQ(std::atoi(r[0][2].c_str()), k.kangxi);
    }
}

// A character whose Kangxi count was reviewed as a character of its own shows itself as its
// traditional form, so the page never puts 範 beside the 11 strokes of 范.
TEST_F(CharacterTable, ReviewedCountsShowTheFormThatWasCounted) {
    std::ifstream in(BABYNAME_KANGXI_CORRECTIONS);
    ASSERT_TRUE(in) << "cannot read \"" << BABYNAME_KANGXI_CORRECTIONS << "\"";
    std::string line;
    // The first line is skipped unread. Each following line is hanzi, a tab, then a stroke count
    // that atoi reads up to its first non-digit.
    std::getline(in, line);  // the header
    int checked = 0;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string hanzi = line.substr(0, tab);
        const int strokes = std::atoi(line.c_str() + tab + 1);
        SCOPED_TRACE(hanzi);
        const auto r = rows("select 繁体, 繁体笔画数 from LM_CNWord where 汉字=?", {hanzi});
        ASSERT_EQ(r.size(), 1u);
        // The traditional form must be the character itself, not a separate traditional glyph.
        EXPECT_EQ(r[0][0], hanzi);
        EXPECT_EQ(std::atoi(r[0][1].c_str()), strokes);
        ++checked;
    }
    // The file must have at least 16 data lines, so an empty or cut-off file cannot pass.
    EXPECT_GE(checked, 16);
}

TEST_F(CharacterTable, ReadingsRadicalsAndElementsOfKnownCharacters) {
    struct Known {
        const char* hanzi;
        const char* plain;
        const char* marked;
        const char* initial;
        const char* final;
        const char* radical;
        const char* element;
    };
    // Each row is checked whole in column order: plain pinyin, marked pinyin, initial, final,
    // radical and element. For example, 吕 is stored as lv, with v for ü in both pinyin and final.
    const Known known[] = {
        // radical meaning decides
        {"海", "hai", "hǎi", "h", "ai", "氵", "水"},
        {"林", "lin", "lín", "l", "in", "木", "木"},
        {"芳", "fang", "fāng", "f", "ang", "艹", "木"},
        {"明", "ming", "míng", "m", "ing", "日", "火"},
        {"热", "re", "rè", "r", "e", "灬", "火"},
        {"峰", "feng", "fēng", "f", "eng", "山", "土"},
        {"钧", "jun", "jūn", "j", "un", "钅", "金"},
        {"玲", "ling", "líng", "l", "ing", "王", "金"},
        // the initial decides: g k 木, d t n l 火, h and none 土, teeth 金, lips 水
        {"张", "zhang", "zhāng", "zh", "ang", "弓", "金"},
        {"高", "gao", "gāo", "g", "ao", "高", "木"},
        {"吕", "lv", "lǚ", "l", "v", "口", "火"},
        {"安", "an", "ān", "", "an", "宀", "土"},
        {"博", "bo", "bó", "b", "o", "十", "水"},
        {"情", "qing", "qíng", "q", "ing", "忄", "金"},
        {"陈", "chen", "chén", "ch", "en", "阝", "土"},
        {"胡", "hu", "hú", "h", "u", "月", "土"},
        // our overrides by meaning
        {"春", "chun", "chūn", "ch", "un", "日", "木"},
        {"秋", "qiu", "qiū", "q", "iu", "禾", "金"},
        {"子", "zi", "zǐ", "z", "i", "子", "水"},
    };
    for (const Known& k : known) {
        SCOPED_TRACE(k.hanzi);
        const auto r =
            rows("select 拼音1, 拼音2, 声母, 韵母, 部首, 五行属性 from LM_CNWord where 汉字=?",
                 {k.hanzi});
        ASSERT_EQ(r.size(), 1u);
        // The Row built here must equal the query row column for column, including an empty
        // initial such as 安's.
        EXPECT_EQ(r[0], (Row{k.plain, k.marked, k.initial, k.final, k.radical, k.element}));
    }
}

TEST_F(CharacterTable, EveryRowIsUsableAndConsistent) {
    const std::set<std::string> elements = {"木", "火", "土", "金", "水"};
    std::set<std::string> seen;
    long long expectedId = 1;
    int bad = 0;
    // Rows come in Id order, so the Id check below proves the Ids run 1, 2, 3 with no gaps.
    for (const Row& r : rows("select Id, 汉字, 简体, 繁体, 简体笔画数, 繁体笔画数, 拼音1, "
                             "声母, 韵母, 五行属性 from LM_CNWord order by Id")) {
        // The row is valid when its Id is the next in sequence, it has one character, the
        // simplified form equals it, and the traditional form is one character. Both stroke counts
        // must be positive, the plain pinyin must be the initial plus the final (zhang = zh + ang,
        // an = "" + an), the element must be one of the five, and the character must be new.
        // expectedId++ is the first operand, so it advances on every row.
        const bool ok = std::atoll(r[0].c_str()) == expectedId++ && utf8Chars(r[1]).size() == 1 &&
                        r[2] == r[1] && utf8Chars(r[3]).size() == 1 &&
                        std::atoi(r[4].c_str()) > 0 && std::atoi(r[5].c_str()) > 0 &&
                        r[6] == r[7] + r[8] && elements.count(r[9]) == 1 &&
                        seen.insert(r[1]).second;
        // Messages stop after ten, but bad keeps counting so the final check sees the true total.
        if (!ok && bad++ < 10) {
            ADD_FAILURE() << "inconsistent row Id " << r[0] << " " << r[1];
        }
    }
    EXPECT_EQ(bad, 0);
}

TEST_F(CharacterTable, WubiCodesWhenPresentAreFullCodes) {
    const long long withCode = scalar("select count(*) from LM_CNWord where 五笔<>''");
    // A database built without Wubi codes leaves the column empty everywhere, and the test is
    // skipped rather than failed.
    if (withCode == 0) {
        GTEST_SKIP() << "the database was built without a Wubi table";
    }
    // A code counts as bad when it is longer than four or holds any character outside the letters
    // a to y.
    EXPECT_EQ(scalar("select count(*) from LM_CNWord where 五笔<>'' and "
                     "(length(五笔)>4 or 五笔 glob '*[^a-y]*')"),
              0);
    const std::pair<const char*, const char*> known[] = {
        {"张", "xtay"}, {"王", "gggg"}, {"海", "itxu"}, {"李", "sbf"}};
    for (const auto& [hanzi, code] : known) {
        // at() throws when the character has no row, and gtest reports that as a failure of this
        // test.
        EXPECT_EQ(rows("select 五笔 from LM_CNWord where 汉字=?", {hanzi}).at(0).at(0), code)
            << hanzi;
    }
}

// ------------------------------------------------------------------ built-in lists

using NameLists = NameData;

TEST_F(NameLists, EveryCharacterOfTheBuiltInListsIsUsable) {
    // Each data line of the file is a list key, a tab, then the list's characters run together.
    // Lines that are empty or start with # are skipped.
    std::ifstream in(BABYNAME_NAME_LISTS);
    ASSERT_TRUE(in) << "cannot read the name lists \"" << BABYNAME_NAME_LISTS << "\"";
    const std::map<std::string, std::size_t> sizes = {
        {"male", 1854}, {"female", 973}, {"male_single", 841}, {"female_single", 294}};
    std::set<std::string> usable;
    // A character counts as usable only when it has an element and two non-zero stroke counts.
    // These are the values that name numerology reads.
    for (const Row& r : rows("select 汉字 from LM_CNWord where 五行属性<>'' and 简体笔画数<>0 and "
                             "繁体笔画数<>0")) {
        usable.insert(r[0]);
    }
    std::set<std::string> listsRead;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string key = line.substr(0, tab);
        const auto chars = utf8Chars(line.substr(tab + 1));
        SCOPED_TRACE(key);
        // Only the four known keys are accepted, and each must have exactly its listed number of
        // characters.
        ASSERT_EQ(sizes.count(key), 1u);
        EXPECT_EQ(chars.size(), sizes.at(key));
        listsRead.insert(key);
        std::string unusable;
        for (const std::string& c : chars) {
            if (usable.count(c) == 0) {
                unusable += c;
            }
        }
        // The unusable characters are gathered into one string, so a failure shows them all at
        // once.
        EXPECT_EQ(unusable, "");
    }
    // Every one of the four lists must appear; a repeated key does not count twice.
    EXPECT_EQ(listsRead.size(), sizes.size());
}

// ------------------------------------------------------------------ GBK

using GbkText = NameData;

TEST_F(GbkText, EveryTextOfEveryTableConvertsToGbk) {
    // This covers every table in the file, including ones the schema test does not list.
    for (const Row& table : rows("select name from sqlite_master where type='table'")) {
        SCOPED_TRACE(table[0]);
        int failures = 0;
        // The name is double-quoted so that Chinese table names work as identifiers. Numbers come
        // back as ASCII text, which always converts.
        for (const Row& r : rows("select * from \"" + table[0] + "\"")) {
            for (const std::string& value : r) {
                // failures counts every bad value, but only the first five are printed for each
                // table.
                if (!holdsInGbk(value) && failures++ < 5) {
                    ADD_FAILURE() << "not GBK: " << value.substr(0, 120);
                }
            }
        }
        EXPECT_EQ(failures, 0);
    }
}

// ------------------------------------------------------------------ numerology tables

using NumerologyTables = NameData;

// These are the only values allowed in a 吉凶 column.
const std::set<std::string> kLuckWords = {"大吉", "吉", "中", "凶", "大凶"};

TEST_F(NumerologyTables, EightyOneNumbersEachWithALuckWord) {
    // An empty table means the texts were not imported, and the test is skipped; a partly filled
    // table is caught by the size assertion.
    if (scalar("select count(*) from LM_八一灵动数") == 0) {
        GTEST_SKIP() << "the 81-number texts are not in this database yet";
    }
    const auto r = rows("select Id, 吉凶, 解释一 from LM_八一灵动数 order by Id");
    // There must be exactly 81 rows, with Ids 1 to 81 in order, so none can be absent or repeated.
    ASSERT_EQ(r.size(), 81u);
    for (int i = 0; i < 81; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(std::atoi(r[i][0].c_str()), i + 1);
        EXPECT_EQ(kLuckWords.count(r[i][1]), 1u) << r[i][1];
        EXPECT_FALSE(r[i][2].empty());
    }
}

TEST_F(NumerologyTables, AllHundredTwentyFiveThreeTalentKeysEachWithALuckWord) {
    if (scalar("select count(*) from LM_三才配置") == 0) {
        GTEST_SKIP() << "the three-talent texts are not in this database yet";
    }
    // Five elements in three positions give 5 × 5 × 5 = 125 keys, such as 木火土.
    const char* elements[] = {"木", "火", "土", "金", "水"};
    std::set<std::string> expected;
    for (const char* a : elements) {
        for (const char* b : elements) {
            for (const char* c : elements) {
                expected.insert(std::string(a) + b + c);
            }
        }
    }
    std::set<std::string> keys;
    const auto r = rows("select 三才, 吉凶 from LM_三才配置");
    // The row count must be 125 and the key set must equal the expected set, so no key can be
    // repeated, absent or unknown.
    EXPECT_EQ(r.size(), 125u);
    for (const Row& row : r) {
        keys.insert(row[0]);
        EXPECT_EQ(kLuckWords.count(row[1]), 1u) << row[0] << " " << row[1];
    }
    EXPECT_EQ(keys, expected);
}

// The verdicts are the traditional table's, which naming books and other naming programs
// share, not a rule of the generating and overcoming cycles: some keys go against any rule.
TEST_F(NumerologyTables, ThreeTalentVerdictsFollowTheTraditionalTable) {
    const std::pair<const char*, const char*> known[] = {
        {"木木木", "大吉"}, {"木木土", "大吉"}, {"木火水", "大凶"}, {"木木金", "凶"},
        {"木火火", "吉"},   {"火金土", "中"},   {"土水金", "中"},   {"金金木", "大凶"},
        {"水土火", "吉"},   {"水水水", "吉"},   {"金木木", "凶"},   {"水水金", "大吉"},
    };
    // Each key must have exactly one row, and that row must carry the listed verdict.
    for (const auto& [key, luck] : known) {
        const auto r = rows("select 吉凶 from LM_三才配置 where 三才=?", {key});
        ASSERT_EQ(r.size(), 1u) << key;
        EXPECT_EQ(r[0][0], luck) << key;
    }
}

// ------------------------------------------------------------------ poems

using Poems = NameData;

TEST_F(Poems, TangPoemsInSimplifiedScriptFromThousandsOfPoets) {
    EXPECT_GE(scalar("select count(*) from LM_全唐诗"), 50000);
    EXPECT_GE(scalar("select count(*) from LM_Poet"), 2500);
    // This one poem is checked in full. Its 首字母 holds the first character of each of its four
    // lines, and its length of 24 is the 20 characters plus 4 punctuation marks, counted in
    // characters, not bytes.
    const auto r = rows(
        "select 内容, 首字母, 内容长度 from LM_全唐诗 where 作者='李白' and "
        "标题='静夜思'");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], "床前看月光，疑是地上霜。举头望山月，低头思故乡。");
    EXPECT_EQ(r[0][1], "床疑举低");
    EXPECT_EQ(r[0][2], "24");
}

TEST_F(Poems, EveryPoemHasTitleAuthorAndLineInitialsTakenFromItsText) {
    int bad = 0;
    for (const Row& r : rows("select Id, 标题, 作者, 内容, 首字母, 内容长度 from LM_全唐诗")) {
        const auto text = utf8Chars(r[3]);
        const std::set<std::string> inText(text.begin(), text.end());
        // The stored length must equal the number of UTF-8 code points in the text, punctuation
        // included.
        bool ok = !r[1].empty() && !r[2].empty() && !r[4].empty() &&
                  std::atoll(r[5].c_str()) == static_cast<long long>(text.size());
        // Each initial must occur somewhere in the text; where it occurs is not checked.
        for (const std::string& c : utf8Chars(r[4])) {
            ok = ok && inText.count(c) == 1;
        }
        if (!ok && bad++ < 5) {
            ADD_FAILURE() << "poem Id " << r[0] << " " << r[1];
        }
    }
    EXPECT_EQ(bad, 0);
}

// The editors' forewords, afterwords and studies that the collection carries are prose.
TEST_F(Poems, NoEditorialProseAmongThePoems) {
    // Both exact titles and suffix or substring patterns are counted, and the count must be zero.
    EXPECT_EQ(scalar("select count(*) from LM_全唐诗 where 标题 in ('前言', '后记', '自序', "
                     "'序言', '凡例') or 标题 like '%考释' or 作者 like '%辑录%' or "
                     "作者 like '%整理%'"),
              0);
    EXPECT_EQ(scalar("select count(*) from LM_Poet where Poet like '%辑录%' or "
                     "Poet like '%整理%'"),
              0);
}

TEST_F(Poems, PoetsAreOrderedByTheirNumberOfPoems) {
    const auto poets = rows("select Poet, PoemCount, OrderId from LM_Poet order by OrderId");
    ASSERT_FALSE(poets.empty());
    std::map<std::string, long long> counted;
    // This gives the true number of poems for each author, used to check the stored PoemCount.
    for (const Row& r : rows("select 作者, count(*) from LM_全唐诗 group by 作者")) {
        counted[r[0]] = std::atoll(r[1].c_str());
    }
    // There must be as many poet rows as distinct authors among the poems.
    EXPECT_EQ(counted.size(), poets.size());
    long long previous = -1;
    for (std::size_t i = 0; i < poets.size(); ++i) {
        SCOPED_TRACE(poets[i][0]);
        const long long count = std::atoll(poets[i][1].c_str());
        // OrderId must run 1, 2, 3 in sorted order. Each count must equal the true count and must
        // not exceed the count before it.
        EXPECT_EQ(std::atoll(poets[i][2].c_str()), static_cast<long long>(i + 1));
        EXPECT_EQ(counted[poets[i][0]], count);
        if (previous >= 0) {
            EXPECT_LE(count, previous);
        }
        previous = count;
    }
    // The first poet in order must be 白居易.
    EXPECT_EQ(poets.front()[0], "白居易");
}

// ------------------------------------------------------------------ surnames

using Surnames = NameData;

// Rows the surname table must hold at least; raised as the table grows.
constexpr long long kMinSurnameRows = 800;
// Fewer characters say too little about where a surname comes from.
constexpr std::size_t kMinOriginChars = 40;

// The traditional hundred-surnames text, in groups of four characters as it is recited.
const char* const kHundredSurnames =
    "赵钱孙李 周吴郑王 冯陈褚卫 蒋沈韩杨 朱秦尤许 何吕施张 孔曹严华 金魏陶姜 "
    "戚谢邹喻 柏水窦章 云苏潘葛 奚范彭郎 鲁韦昌马 苗凤花方 俞任袁柳 酆鲍史唐 "
    "费廉岑薛 雷贺倪汤 滕殷罗毕 郝邬安常 乐于时傅 皮卞齐康 伍余元卜 顾孟平黄 "
    "和穆萧尹 姚邵湛汪 祁毛禹狄 米贝明臧 计伏成戴 谈宋茅庞 熊纪舒屈 项祝董梁 "
    "杜阮蓝闵 席季麻强 贾路娄危 江童颜郭 梅盛林刁 钟徐邱骆 高夏蔡田 樊胡凌霍 "
    "虞万支柯 昝管卢莫 经房裘缪 干解应宗 丁宣贲邓 郁单杭洪 包诸左石 崔吉钮龚 "
    "程嵇邢滑 裴陆荣翁 荀羊於惠 甄曲家封 芮羿储靳 汲邴糜松 井段富巫 乌焦巴弓 "
    "牧隗山谷 车侯宓蓬 全郗班仰 秋仲伊宫 宁仇栾暴 甘钭厉戎 祖武符刘 景詹束龙 "
    "叶幸司韶 郜黎蓟薄 印宿白怀 蒲邰从鄂 索咸籍赖 卓蔺屠蒙 池乔阴鬱 胥能苍双 "
    "闻莘党翟 谭贡劳逄 姬申扶堵 冉宰郦雍 郤璩桑桂 濮牛寿通 边扈燕冀 郏浦尚农 "
    "温别庄晏 柴瞿阎充 慕连茹习 宦艾鱼容 向古易慎 戈廖庾终 暨居衡步 都耿满弘 "
    "匡国文寇 广禄阙东 欧殳沃利 蔚越夔隆 师巩厍聂 晁勾敖融 冷訾辛阚 那简饶空 "
    "曾毋沙乜 养鞠须丰 巢关蒯相 查后荆红 游竺权逯 盖益桓公 万俟司马 上官欧阳 "
    "夏侯诸葛 闻人东方 赫连皇甫 尉迟公羊 澹台公冶 宗政濮阳 淳于单于 太叔申屠 "
    "公孙仲孙 轩辕令狐 钟离宇文 长孙慕容 鲜于闾丘 司徒司空 亓官司寇 仉督子车 "
    "颛孙端木 巫马公西 漆雕乐正 壤驷公良 拓跋夹谷 宰父谷梁 晋楚闫法 汝鄢涂钦 "
    "段干百里 东郭南门 呼延归海 羊舌微生 岳帅缑亢 况郈有琴 梁丘左丘 东门西门 "
    "商牟佘佴 伯赏南宫 墨哈谯笪 年爱阳佟 第五言福";
// Its two-character surnames; every other character of the text is a surname of its own.
const char* const kCompoundSurnames =
    "万俟 司马 上官 欧阳 夏侯 诸葛 闻人 东方 赫连 皇甫 尉迟 公羊 "
    "澹台 公冶 宗政 濮阳 淳于 单于 太叔 申屠 公孙 仲孙 轩辕 令狐 "
    "钟离 宇文 长孙 慕容 鲜于 闾丘 司徒 司空 亓官 司寇 仉督 子车 "
    "颛孙 端木 巫马 公西 漆雕 乐正 壤驷 公良 拓跋 夹谷 宰父 谷梁 "
    "段干 百里 东郭 南门 呼延 羊舌 微生 梁丘 左丘 东门 西门 伯赏 "
    "南宫 第五";

// The surnames of the text in order: two-character ones where the text has them, and 鬱,
// which the table holds in its simplified form 郁 (already in the text once), as 郁.
std::vector<std::string> hundredSurnames() {
    std::set<std::string> compound;
    for (const std::string& pair : splitOnBlanks(kCompoundSurnames)) {
        compound.insert(pair);
    }
    std::vector<std::string> out;
    for (const std::string& group : splitOnBlanks(kHundredSurnames)) {
        const auto chars = utf8Chars(group);
        for (std::size_t i = 0; i < chars.size(); ++i) {
            // A two-character surname is taken only when the pair is in the compound list; ++i
            // then skips its second character.
            if (i + 1 < chars.size() && compound.count(chars[i] + chars[i + 1]) == 1) {
                out.push_back(chars[i] + chars[i + 1]);
                ++i;
            } else {
                out.push_back(chars[i] == "鬱" ? "郁" : chars[i]);
            }
        }
    }
    return out;
}

TEST_F(Surnames, EveryRowHasAnOriginRegionsAndPeople) {
    const auto r = rows("select Id, 姓, 姓氏起源, 聚集地, 历史名人 from LM_百家姓 order by Id");
    EXPECT_GE(static_cast<long long>(r.size()), kMinSurnameRows);
    std::set<std::string> seen;
    int bad = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const Row& row = r[i];
        const std::size_t length = utf8Chars(row[1]).size();
        // The row is valid when its Id follows the row position, the surname is one or two
        // characters long and not yet seen, the origin has at least kMinOriginChars characters,
        // and the regions and people are both non-empty.
        const bool ok = std::atoll(row[0].c_str()) == static_cast<long long>(i + 1) &&
                        (length == 1 || length == 2) && seen.insert(row[1]).second &&
                        utf8Chars(row[2]).size() >= kMinOriginChars && !row[3].empty() &&
                        !row[4].empty();
        if (!ok && bad++ < 5) {
            ADD_FAILURE() << "surname row " << row[0] << " " << row[1];
        }
    }
    EXPECT_EQ(bad, 0);
}

TEST_F(Surnames, EverySurnameOfTheHundredSurnamesHasARow) {
    const std::vector<std::string> listed = hundredSurnames();
    // The text itself: 502 surnames, 62 of them two characters long, 郁 twice.
    EXPECT_EQ(listed.size(), 502u);
    // The 62 pairs of kCompoundSurnames must all be found inside the groups. A pair that was not
    // matched would lower this count.
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [](const std::string& s) { return utf8Chars(s).size() == 2; }),
              62);
    const std::set<std::string> unique(listed.begin(), listed.end());
    // The 502 entries hold 501 distinct surnames, since 郁 appears twice, once itself and once
    // mapped from 鬱.
    EXPECT_EQ(unique.size(), 501u);
    std::set<std::string> inTable;
    for (const Row& r : rows("select 姓 from LM_百家姓")) {
        inTable.insert(r[0]);
    }
    // Each distinct surname must be present in the table as written.
    for (const std::string& surname : unique) {
        EXPECT_EQ(inTable.count(surname), 1u) << surname;
    }
}

}  // namespace

namespace {

// ------------------------------------------------------------------ dictionary

using Dictionary = NameData;

// Every character of levels 1 and 2 of the general standard table has a Chinese explanation;
// an English gloss is left only for rarer characters, and says what it is.
TEST_F(Dictionary, CommonCharactersHaveChineseExplanations) {
    // Only characters present in both LM_CNWord and BN_字表 are checked; levels 1 and 2 are the
    // common ones.
    const auto r = rows(
        "select c.汉字, c.基本解释, b.通用级 from LM_CNWord c join BN_字表 b on b.汉字 = c.汉字");
    long long common = 0;
    int bad = 0;
    for (const Row& row : r) {
        const std::string& basic = row[1];
        // rfind with position 0 is a prefix test: it returns 0 only when the text starts with the
        // string.
        const bool english = basic.rfind("英文释义", 0) == 0;
        if (row[2] == "1" || row[2] == "2") {
            ++common;
            // A Chinese entry names its character and reading first: "湛 (zhàn)：…".
            const bool ok = !english && basic.rfind(row[0] + " (", 0) == 0;
            if (!ok && bad++ < 5) {
                ADD_FAILURE() << row[0] << ": " << basic;
            }
        }
    }
    // Exactly 6489 common characters must join. A smaller count means some common characters lack
    // a row in one of the two tables.
    EXPECT_EQ(common, 6489);
    EXPECT_EQ(bad, 0);
}

}  // namespace

namespace {

// ------------------------------------------------------------------ English names

using EnglishNames = NameData;

// 3,000 names, each once, with a gender code, its first letter, an initial sound of the
// documented forms and a transcription GBK can show.
TEST_F(EnglishNames, EveryRowHasItsIndexesSexAndTranscription) {
    // Rows come in Id order, so the Id check proves the Ids run 1 to 3000 with no gaps.
    const auto r = rows("select Id, EIndex, EIndex2, Name, Sex, Cnword from LM_EName order by Id");
    EXPECT_EQ(r.size(), 3000u);
    const std::set<std::string> sounds = {"ch", "sh", "th", "zh"};
    std::set<std::string> seen;
    int bad = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const Row& row = r[i];
        const std::string& name = row[3];
        // EIndex must be the lowercase first letter of the name. An empty name maps to a space,
        // which no EIndex matches.
        const std::string first(1, static_cast<char>(std::tolower(name.empty() ? ' ' : name[0])));
        // EIndex2 must be either one lowercase letter or one of the four two-letter sounds.
        const bool soundOk = (row[2].size() == 1 && row[2][0] >= 'a' && row[2][0] <= 'z') ||
                             sounds.count(row[2]) == 1;
        // The row is valid when the name is non-empty, capitalised and unique, and Sex is 1, 2 or
        // 3. The transcription must be non-empty and must convert to GBK.
        const bool ok = std::atoll(row[0].c_str()) == static_cast<long long>(i + 1) &&
                        !name.empty() && std::isupper(static_cast<unsigned char>(name[0])) &&
                        seen.insert(name).second && row[1] == first && soundOk &&
                        (row[4] == "1" || row[4] == "2" || row[4] == "3") && !row[5].empty() &&
                        convert("GBK", "UTF-8", row[5], nullptr);
        if (!ok && bad++ < 5) {
            ADD_FAILURE() << "English name row " << row[0] << " " << name;
        }
    }
    EXPECT_EQ(bad, 0);
}

// The English mode looks a pinyin initial up under these indexes (a → i, c → s, j → g,
// k and q → ch, o → a, x → sh, y → e, z → th). Every one finds names of every style.
TEST_F(EnglishNames, EveryPinyinInitialFindsNamesOfEveryStyle) {
    std::map<std::pair<std::string, std::string>, int> count;
    // The lookup key is EIndex2 when it is set, else EIndex; it is counted for each Sex value.
    for (const Row& r : rows("select case when EIndex2<>'' then EIndex2 else EIndex end, Sex "
                             "from LM_EName")) {
        ++count[{r[0], r[1]}];
    }
    // These 20 indexes times the 3 Sex values give 60 pairs, and each must occur at least once. An
    // absent pair reads as 0 through operator[].
    for (const char* index : {"b", "p",  "m", "f", "d", "t", "n",  "l", "g", "ch",
                              "h", "sh", "r", "s", "e", "w", "zh", "i", "a", "th"}) {
        for (const char* sex : {"1", "2", "3"}) {
            EXPECT_GT((count[{index, sex}]), 0) << index << " sex " << sex;
        }
    }
}

// Common names are sorted to the sex nearly all their bearers have.
TEST_F(EnglishNames, WellKnownNamesHaveTheirSexAndSound) {
    const std::pair<const char*, const char*> cases[] = {
        {"Michael", "1m"},    {"Jennifer", "2zh"},    {"George", "1zh"}, {"Cynthia", "2s"},
        {"Phillip", "1f"},    {"Christopher", "1ch"}, {"Thomas", "1th"}, {"Kevin", "1ch"},
        {"Catherine", "2ch"}, {"Zachary", "1th"},     {"Victoria", "2w"}};
    for (const auto& [name, expected] : cases) {
        // Sex and EIndex2 are joined into one string, so 1m means Sex 1 with sound m.
        const auto r = rows("select Sex || EIndex2 from LM_EName where Name=?", {name});
        ASSERT_EQ(r.size(), 1u) << name;
        EXPECT_EQ(r[0][0], expected) << name;
    }
}

}  // namespace

namespace {

// ------------------------------------------------------------------ birthplaces

using Birthplaces = NameData;

// Every province-level division of the mainland, Hong Kong and Macau has rows; every seat
// lies within China's span of longitude and latitude; each prefecture stands before its
// counties.
TEST_F(Birthplaces, EveryProvinceWithItsPrefecturesAndCounties) {
    // The coordinates are integers in millionths of a degree, so 73000000 means 73.0°. Rows are
    // read in rowid order so that each county can be checked against the prefectures seen before
    // it.
    const auto r = rows("select 省, 市, 区县, 经度, 纬度 from BN_出生地 order by rowid");
    std::set<std::string> provinces;
    std::set<std::string> prefectures;
    int counties = 0;
    for (const Row& row : r) {
        provinces.insert(row[0]);
        const long long longitude = std::atoll(row[3].c_str());
        const long long latitude = std::atoll(row[4].c_str());
        EXPECT_TRUE(longitude > 73000000 && longitude < 135500000) << row[1] << row[2];
        EXPECT_TRUE(latitude > 3000000 && latitude < 54000000) << row[1] << row[2];
        // A prefecture row has an empty 区县. Its key is province plus city, so cities with the same
        // name in different provinces stay distinct, and each key may appear only once.
        if (row[2].empty()) {
            EXPECT_TRUE(prefectures.insert(row[0] + row[1]).second) << row[1];
        } else {
            ++counties;
            // A county's prefecture must already have appeared, in an earlier row.
            EXPECT_EQ(prefectures.count(row[0] + row[1]), 1u) << row[1] << row[2];
        }
    }
    EXPECT_EQ(provinces.size(), 33u);  // 31 of the mainland, Hong Kong and Macau
    EXPECT_GE(prefectures.size(), 360u);
    EXPECT_GE(counties, 2800);
}

// Seats whose longitude everyone knows, to a tenth of a degree.
TEST_F(Birthplaces, WellKnownSeats) {
    const std::pair<const char*, double> cases[] = {
        {"乌鲁木齐市", 87.6}, {"北京市", 116.4}, {"上海市", 121.5},  {"拉萨市", 91.1},
        {"哈尔滨市", 126.6},  {"广州市", 113.3}, {"东莞市", 113.75}, {"昆明市", 102.7}};
    for (const auto& [city, longitude] : cases) {
        // Only the prefecture row, where 区县 is empty, is read; there must be exactly one.
        const auto r = rows("select 经度 from BN_出生地 where 市=? and 区县=''", {city});
        ASSERT_EQ(r.size(), 1u) << city;
        // The stored value is divided by 1e6 to give degrees and must fall within 0.1 of the
        // listed value. For example, 东莞市 must lie between 113.65 and 113.85.
        EXPECT_NEAR(std::atoll(r[0][0].c_str()) / 1e6, longitude, 0.1) << city;
    }
}

}  // namespace
