// The collections beside the Tang poems: the school version of a poem of 唐诗三百首, search by
// title, poet or line, and popularity order.
#include "reference/classics.h"

#include <gtest/gtest.h>

#include <memory>

#include "generation/books_names.h"
#include "reference/poetry.h"
#include "store/name_data_store.h"
#include "store/sqlite_database.h"
#include "support/fixture_database.h"
#include "support/gbk_literals.h"

namespace bn {
namespace {

using test::g;
using test::u;

// The scholarly edition's 静夜思 in LM_全唐诗, the school book's in BN_诗文.
const char* const kPoets = "insert into LM_Poet values(1,'李白','3',1),(2,'杜甫','1',2)";
const char* const kTangPoems =
    "insert into LM_全唐诗 values"
    "(1,'静夜思','李白','床前看月光，疑是地上霜。举头望山月，低头思故乡。','床疑举低',24),"
    "(2,'关山月','李白','明月出天山，苍茫云海间。','明苍',10),"
    "(3,'望岳','杜甫','岱宗夫如何，齐鲁青未了。','岱齐',10),"
    "(4,'月夜','杜甫','今夜鄜州月，闺中只独看。','今闺',10)";
const char* const kBooks =
    "insert into BN_诗文 values"
    "(1,'诗经','国风·周南','关雎','','关关雎鸠，在河之洲。窈窕淑女，君子好逑。','关在窈君',0),"
    "(2,'唐诗三百首','五言绝句','静夜思','李白',"
    "'床前明月光，疑是地上霜。举头望明月，低头思故乡。','床疑举低',418000),"
    "(3,'宋词','','水调歌头','苏轼','明月几时有？把酒问青天。','明把',900000)";
const char* const kFigures = "insert into BN_唐诗热度 values(1,418000),(3,5000),(4,90000)";

class ClassicsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string file = test::makeTempDir() + "/namedata.db";
        db_ = std::make_unique<SqliteDatabase>();
        ready_ = test::createFixtureDatabase(file) &&
                 test::runSql(file, {kPoets, kTangPoems, kBooks, kFigures}) &&
                 buildNameDataStore(*db_, file, nullptr);
    }
    static void TearDownTestSuite() { db_.reset(); }
    void SetUp() override { ASSERT_TRUE(ready_); }

    static std::unique_ptr<SqliteDatabase> db_;
    static bool ready_;
};

std::unique_ptr<SqliteDatabase> ClassicsTest::db_;
bool ClassicsTest::ready_ = false;

TEST_F(ClassicsTest, APoemOfTheSchoolBookComesAsTheSchoolBookHasIt) {
    for (const char* poet : {"李白", ""}) {
        const Poem poem = PoemByTitle(*db_, g("静夜思"), g(poet));
        ASSERT_TRUE(poem.found) << poet;
        EXPECT_EQ(u(poem.collection), "唐诗三百首");
        EXPECT_EQ(u(poem.text), "床前明月光，疑是地上霜。举头望明月，低头思故乡。");
    }
    // Poems the school book lacks keep the edition's text; titles of other collections are found.
    EXPECT_EQ(u(PoemByTitle(*db_, g("关山月"), g("李白")).collection), "全唐诗");
    const Poem guanju = PoemByTitle(*db_, g("关雎"));
    EXPECT_EQ(u(guanju.collection), "诗经");
    EXPECT_EQ(u(guanju.firstCharacters), "关在窈君");
    EXPECT_FALSE(PoemByTitle(*db_, g("无此诗")).found);
}

TEST_F(ClassicsTest, ANamingRunOverTheTangPoemsReadsTheSchoolVersion) {
    const std::vector<BookText> texts = LoadBookTexts(*db_, {g("全唐诗")});
    ASSERT_EQ(texts.size(), 4u);
    // The best known first: 静夜思 (418000), 月夜 (90000), 望岳 (5000), 关山月 (none).
    EXPECT_EQ(u(texts[0].title), "静夜思");
    EXPECT_EQ(u(texts[0].text), "床前明月光，疑是地上霜。举头望明月，低头思故乡。");
    EXPECT_EQ(u(texts[1].title), "月夜");
    EXPECT_EQ(u(texts[3].title), "关山月");
    EXPECT_TRUE(LoadBookTexts(*db_, {g("不是典籍")}).empty());
}

TEST_F(ClassicsTest, SearchFindsTitlesPoetsAndLinesTheBestKnownFirst) {
    const std::vector<PoemHit> moon = SearchPoems(*db_, g("明月"), "", 10);
    ASSERT_EQ(moon.size(), 3u);
    EXPECT_EQ(u(moon[0].title), "水调歌头");  // 900000
    EXPECT_EQ(u(moon[0].line), "明月几时有？");
    // 静夜思 once, as the school book has it: the edition's copy reads 看月光 and 山月.
    EXPECT_EQ(u(moon[1].collection), "唐诗三百首");
    EXPECT_EQ(u(moon[1].line), "床前明月光，疑是地上霜。");
    EXPECT_EQ(u(moon[2].title), "关山月");
    // By poet, by title, narrowed to one collection.
    EXPECT_EQ(SearchPoems(*db_, g("杜甫"), "", 10).size(), 2u);
    EXPECT_EQ(SearchPoems(*db_, g("关雎"), "", 10).size(), 1u);
    EXPECT_EQ(SearchPoems(*db_, g("明月"), g("宋词"), 10).size(), 1u);
    const std::vector<PoemHit> tang = SearchPoems(*db_, g("明月"), g("全唐诗"), 10);
    ASSERT_EQ(tang.size(), 2u);
    EXPECT_EQ(u(tang[0].collection), "唐诗三百首");
    EXPECT_EQ(SearchPoems(*db_, g("明月"), "", 1).size(), 1u);
    EXPECT_TRUE(SearchPoems(*db_, g("没有这句"), "", 10).empty());
}

TEST_F(ClassicsTest, PoetsAndPoemsByPopularity) {
    const std::vector<std::string> poets = PoetNamesByPopularity(*db_);
    ASSERT_EQ(poets.size(), 2u);
    EXPECT_EQ(u(poets[0]), "李白");  // 418000 against 95000
    const std::vector<std::string> du = PoemTitlesByPopularity(*db_, g("杜甫"));
    ASSERT_EQ(du.size(), 2u);
    EXPECT_EQ(u(du[0]), "月夜");
}

}  // namespace
}  // namespace bn
