#include "evaluation/name_evaluation.h"

#include <gtest/gtest.h>

#include "evaluation/char_record.h"
#include "evaluation/luck.h"
#include "store/name_data_store.h"
#include "support/fixture_database.h"
#include "support/gbk_literals.h"

namespace bn {
namespace {

using test::g;

// A store with a handful of characters, the luck of a few numbers (some missing, one
// duplicated, one above 81) and of a few three-talent keys.
class EvaluationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string file = test::makeTempDir() + "/namedata.db";
        ASSERT_TRUE(test::createFixtureDatabase(file));
        ASSERT_TRUE(test::runSql(
            file,
            {"delete from LM_八一灵动数", "delete from LM_三才配置",
             "insert into LM_CNWord(Id,汉字,繁体,简体笔画数,繁体笔画数,拼音2,部首,五行属性) values"
             "(10,'于','於',3,8,'yú','二','土'),(11,'欧','歐',8,15,'ōu','欠','土'),"
             "(12,'阳','陽',6,17,'yáng','阝','土'),(13,'宇','宇',6,6,'yǔ','宀','土'),"
             "(14,'轩','軒',7,10,'xuān','车','土')",
             "insert into LM_八一灵动数 values"
             "(1,'大吉','一','二','三','基','家','健','含','甲|乙|丙'),"
             "(4,'凶','','','','','','','',''),(8,'吉','','','','','','','',''),"
             "(11,'大吉','','','','','','','',''),(13,'大吉','','','','','','','',''),"
             "(15,'大吉','','','','','','','',''),(16,'大吉','','','','','','','',''),"
             "(17,'吉','','','','','','','',''),(18,'吉','','','','','','','',''),"
             "(18,'凶','dup','','','','','','',''),(21,'大吉','','','','','','','',''),"
             "(22,'中','','','','','','','',''),(23,'大吉','','','','','','','',''),"
             "(25,'吉','','','','','','','',''),(29,'吉','','','','','','','',''),"
             "(32,'大吉','','','','','','','',''),(41,'大吉','','','','','','','',''),"
             "(90,'大凶','','','','','','','',''),(12,'半吉','','','','','','','','')",
             "insert into LM_三才配置(Id,三才,吉凶) values(1,'金金土','大吉'),(2,'木火土','中'),"
             "(3,'金木土','凶'),(4,'金木土','吉'),(5,'火土金','半吉')"}));
        ASSERT_TRUE(buildNameDataStore(db, file, nullptr));
        tables = LuckTables::load(db);
        for (const char* ch : {"张", "博", "涛", "空", "于", "欧", "阳", "宇", "轩"}) {
            cache.add(LookupCharRecord(db, g(ch)));
        }
    }
    SqliteDatabase db;
    LuckTables tables;
    CharCache cache;
};

TEST_F(EvaluationTest, LuckTablesGiveWhatTheQueriesGive) {
    for (int n = -3; n <= 120; ++n) {
        EXPECT_EQ(tables.numberLuck(n), LookupNumberLuck(db, n)) << n;
    }
    EXPECT_EQ(tables.numberLuck(18), g("吉"));  // the first of two rows
    EXPECT_EQ(tables.numberLuck(90), g("大凶"));
    EXPECT_EQ(tables.numberLuck(12), g("半吉"));
    EXPECT_EQ(tables.numberLuck(82), "");
    const char* const elements[] = {"木", "火", "土", "金", "水"};
    for (const char* a : elements) {
        for (const char* b : elements) {
            for (const char* c : elements) {
                const std::string key = g(a) + g(b) + g(c);
                EXPECT_EQ(tables.threeTalentLuck(key), LookupThreeTalentLuck(db, key))
                    << test::u(key);
            }
        }
    }
    EXPECT_EQ(tables.threeTalentLuck(g("金木土")), g("凶"));
}

TEST_F(EvaluationTest, CacheFindsTheFirstRecordOfAText) {
    CharRecord second = LookupCharRecord(db, g("博"));
    second.kangxiStrokes = 99;
    cache.add(second);
    ASSERT_NE(cache.find(g("博")), nullptr);
    EXPECT_EQ(cache.find(g("博"))->kangxiStrokes, 12);
    EXPECT_EQ(cache.find(g("龘")), nullptr);
    EXPECT_EQ(cache.find(""), nullptr);
    const CharRecord missing = LookupCharRecord(db, g("龘"));
    EXPECT_EQ(missing.character, "");
    EXPECT_EQ(missing.kangxiStrokes, 0);
    EXPECT_FALSE(missing.usable());
    EXPECT_FALSE(LookupCharRecord(db, g("空")).usable());  // no element
}

TEST_F(EvaluationTest, BothEvaluationsAgreeOnUsableNames) {
    const std::pair<const char*, const char*> names[] = {
        {"张", "博涛"}, {"张", "博"}, {"欧阳", "宇轩"}, {"欧阳", "涛"}, {"张", "宇轩博"}};
    NameEvaluation fast;
    for (const auto& [surname, given] : names) {
        const int score = ScoreCandidate(g(surname), g(given), cache, tables, fast);
        const NameEvaluation slow = EvaluateName(db, g(surname), g(given));
        EXPECT_EQ(score, slow.score) << surname << given;
        EXPECT_EQ(fast.grids, slow.grids) << surname << given;
        EXPECT_EQ(fast.threeTalentKey, slow.threeTalentKey) << surname << given;
        EXPECT_EQ(fast.luck, slow.luck) << surname << given;
        EXPECT_EQ(fast.simplifiedTotal, slow.simplifiedTotal) << surname << given;
        EXPECT_EQ(fast.elementString, slow.elementString) << surname << given;
    }
    // 张博涛: strokes 11, 12, 18 → 12, 23, 30, 41, 19.
    ScoreCandidate(g("张"), g("博涛"), cache, tables, fast);
    EXPECT_EQ(fast.grids, (FiveGrids{12, 23, 30, 41, 19}));
    EXPECT_EQ(fast.simplifiedTotal, 29);
    EXPECT_EQ(fast.elementString, g("火水水"));
}

TEST_F(EvaluationTest, TheSurnameYuCountsSimplifiedStrokesOnlyInTheReport) {
    NameEvaluation fast;
    ScoreCandidate(g("于"), g("博"), cache, tables, fast);
    const NameEvaluation slow = EvaluateName(db, g("于"), g("博"));
    EXPECT_EQ(fast.grids.heaven, 9);  // Kangxi 8 + 1
    EXPECT_EQ(slow.grids.heaven, 4);  // simplified 3 + 1
    EXPECT_EQ(slow.chars[NameEvaluation::S1].kangxiStrokes, 3);
    EXPECT_EQ(slow.chars[NameEvaluation::S1].traditional, g("於"));
    // Not for a two-character surname that starts with 于.
    const NameEvaluation two = EvaluateName(db, g("于阳"), g("博"));
    EXPECT_EQ(two.grids.heaven, 8 + 17);
}

TEST_F(EvaluationTest, MissingAndUnusableCharactersCountZero) {
    const NameEvaluation e = EvaluateName(db, g("张"), g("龘"));
    EXPECT_EQ(e.grids.earth, 1);
    EXPECT_EQ(e.grids.person, 11);
    EXPECT_EQ(e.chars[NameEvaluation::G1].character, g("龘"));
    const NameEvaluation unusable = EvaluateName(db, g("张"), g("空"));
    EXPECT_EQ(unusable.chars[NameEvaluation::G1].kangxiStrokes, 0);  // has 8 but no element
    EXPECT_EQ(unusable.chars[NameEvaluation::G1].pinyin, "");
    NameEvaluation fast;
    ScoreCandidate(g("龘"), g("博"), cache, tables, fast);
    EXPECT_EQ(fast.grids.heaven, 1);
    EXPECT_EQ(fast.gridElements[0], g("木"));
}

TEST_F(EvaluationTest, ReportTextsComeFromTheSameRows) {
    ReportTexts texts;
    // 张博: 12, 23, 13, 23, 2. Number 1 is not among them; 12 holds an unknown word.
    const NameEvaluation e = EvaluateName(db, g("张"), g("博"), &texts);
    EXPECT_EQ(e.grids, (FiveGrids{12, 23, 13, 23, 2}));
    EXPECT_EQ(texts.grids[0].luck, g("半吉"));
    EXPECT_EQ(texts.grids[4].summary, "()");  // number 2 has no row
    EXPECT_EQ(texts.grids[4].explanation, g("<BR>基业:<BR>家庭:<BR>健康:<BR>含义:"));
    EXPECT_EQ(e.luck[4], "");
    // 天格 半吉 0, 人格 大吉 30, 地格 大吉 20, 总格 大吉 20, 外格 none 0, 三才 木火火 none.
    EXPECT_EQ(e.score, 70);
    EXPECT_EQ(e.verdict, VerdictText(70));

    ReportTexts one;
    // 于 as 3 strokes, 空 unusable: 4, 3, 1, 3, 2 → number 1 has every text.
    const NameEvaluation yu = EvaluateName(db, g("于"), g("空"), &one);
    EXPECT_EQ(yu.grids, (FiveGrids{4, 3, 1, 3, 2}));
    EXPECT_EQ(one.grids[2].summary, g("一(三)"));
    EXPECT_EQ(one.grids[2].explanation, g("二<BR>基业:基<BR>家庭:家<BR>健康:含<BR>含义:健"));
    EXPECT_EQ(one.grids[2].hints, g("甲<BR>乙<BR>丙"));
    EXPECT_TRUE(one.talentExplanation.find(g("12、老运:")) != std::string::npos);
}

}  // namespace
}  // namespace bn
