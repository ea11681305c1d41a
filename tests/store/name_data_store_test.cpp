#include "store/name_data_store.h"

#include <gtest/gtest.h>

#include <mutex>

#include "support/fixture_database.h"
#include "support/gbk_literals.h"

namespace bn {
namespace {

using test::g;

struct Messages {
    std::mutex mutex;
    std::vector<std::string> shown;
    StoreMessageSink sink() {
        return [this](const std::string& m) {
            std::lock_guard lock(mutex);
            shown.push_back(m);
        };
    }
};

int count(SqliteDatabase& db, const std::string& table) {
    QueryHandle h = db.query(g(("select count(*) from " + table).c_str()));
    const int n = db.columnInt(h, 0);
    db.closeQuery(h);
    return n;
}

TEST(NameDataStore, CopiesAllNineTablesIntoMemoryAndIndexesThem) {
    const std::string file = test::makeTempDir() + "/namedata.db";
    ASSERT_TRUE(test::createFixtureDatabase(file));
    SqliteDatabase db;
    Messages messages;
    ASSERT_TRUE(buildNameDataStore(db, file, messages.sink()));
    EXPECT_TRUE(messages.shown.empty());

    EXPECT_EQ(count(db, "LM_CNWord"), 4);
    EXPECT_EQ(count(db, "LM_八一灵动数"), 2);
    EXPECT_EQ(count(db, "LM_三才配置"), 1);
    for (const char* empty :
         {"LM_EName", "LM_Poet", "LM_全唐诗", "LM_育儿百科", "LM_算命风水", "LM_百家姓"}) {
        EXPECT_EQ(count(db, empty), 0) << empty;
    }
    // The program's own declarations, in column order.
    QueryHandle h = db.query(g("select * from LM_CNWord where 汉字=?"), {g("涛")});
    EXPECT_EQ(db.columnText(h, 4), g("濤"));
    EXPECT_EQ(db.columnInt(h, 6), 18);
    EXPECT_EQ(db.columnText(h, 12), g("水"));
    db.closeQuery(h);
    h = db.query("select name from sqlite_master where type='index' order by name");
    std::vector<std::string> indexes;
    do {
        indexes.push_back(db.columnText(h, 0));
    } while (db.nextRow(h));
    db.closeQuery(h);
    EXPECT_EQ(indexes, (std::vector<std::string>{"NewIndex1", "NewIndex2", "NewIndex3"}));
    // The file is detached once copied.
    EXPECT_EQ(db.query("select * from new_db.LM_CNWord"), nullptr);
    // A character that is missing finds a handle that reads nothing.
    h = db.query(g("select * from LM_CNWord where 汉字=?"), {g("龘")});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(db.columnText(h, 2), "");
    db.closeQuery(h);
}

TEST(NameDataStore, CopiesOnlyTheNamedTablesWhenAsked) {
    const std::string file = test::makeTempDir() + "/namedata.db";
    ASSERT_TRUE(test::createFixtureDatabase(file));
    SqliteDatabase db;
    Messages messages;
    const std::vector<std::string> only = {g("LM_CNWord"), g("LM_三才配置")};
    ASSERT_TRUE(buildNameDataStore(db, file, messages.sink(), nullptr, &only));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(count(db, "LM_CNWord"), 4);
    EXPECT_EQ(count(db, "LM_三才配置"), 1);
    // Left out, yet there: a lookup finds nothing rather than failing.
    EXPECT_EQ(count(db, "LM_八一灵动数"), 0);
    EXPECT_EQ(db.lookupError(), "");
}

TEST(NameDataStore, ReportsEachFailureAndLeavesTheStoreClosed) {
    const std::string dir = test::makeTempDir();
    struct Case {
        const char* what;
        test::FixtureOptions options;
        bool createFile;
        std::string expectedMessage;  // empty: SQLite's own text, checked to be non-empty
    };
    const Case cases[] = {
        {"missing file", {}, false, g("将磁盘数据库附加到内存数据库失败！")},
        {"extra column", {"LM_Poet", ""}, true, ""},
        {"missing table", {"", "LM_百家姓"}, true, g("no such table: new_db.LM_百家姓")},
    };
    for (const Case& c : cases) {
        const std::string file = dir + "/" + c.what + ".db";
        if (c.createFile) {
            ASSERT_TRUE(test::createFixtureDatabase(file, c.options));
        }
        SqliteDatabase db;
        Messages messages;
        EXPECT_FALSE(buildNameDataStore(db, file, messages.sink())) << c.what;
        ASSERT_EQ(messages.shown.size(), 1u) << c.what;
        if (c.expectedMessage.empty()) {
            EXPECT_FALSE(messages.shown[0].empty()) << c.what;
        } else {
            EXPECT_EQ(messages.shown[0], c.expectedMessage) << c.what;
        }
        EXPECT_FALSE(db.isOpen()) << c.what;
        EXPECT_EQ(db.query("select count(*) from LM_CNWord"), nullptr) << c.what;
    }
}

// One flipped byte in a row of the file: the copy takes it as it is, so only a check of the
// copy finds it. The build fails with a message that says how to rebuild the data.
TEST(NameDataStore, ADamagedRowFailsTheBuildWithTheWayToRebuild) {
    for (const char* table : {"LM_CNWord", "LM_八一灵动数", "LM_三才配置"}) {
        const std::string file = test::makeTempDir() + "/namedata.db";
        ASSERT_TRUE(test::createFixtureDatabase(file));
        ASSERT_TRUE(test::flipByteOfFirstRow(file, table)) << table;
        SqliteDatabase db;
        Messages messages;
        EXPECT_FALSE(buildNameDataStore(db, file, messages.sink())) << table;
        EXPECT_FALSE(db.isOpen()) << table;
        ASSERT_EQ(messages.shown.size(), 1u) << table;
        const std::string message = test::u(messages.shown[0]);
        EXPECT_NE(message.find("已损坏"), std::string::npos) << message;
        EXPECT_NE(message.find("bash scripts/setup.sh"), std::string::npos) << message;
    }
}

TEST(NameDataStore, AnUndamagedCopyPassesTheCheck) {
    const std::string file = test::makeTempDir() + "/namedata.db";
    ASSERT_TRUE(test::createFixtureDatabase(file));
    SqliteDatabase db;
    ASSERT_TRUE(buildNameDataStore(db, file, {}));
    EXPECT_EQ(QuickCheckProblem(db), "");
    EXPECT_EQ(db.lookupError(), "");
}

TEST(NameDataStore, BackgroundBuildCanBeStoppedAtShutdown) {
    const std::string file = test::makeTempDir() + "/big.db";
    ASSERT_TRUE(test::createFixtureDatabase(file));
    // Enough rows that the copy is still running when close() arrives.
    ASSERT_TRUE(test::runSql(
        file, {"with recursive c(x) as (select 1 union all select x+1 from c where x<400000) "
               "insert into LM_全唐诗 select x,'t','a',hex(randomblob(64)),'',64 from c"}));
    SqliteDatabase db;
    Messages messages;
    NameDataStore store(db);
    store.startBuild(file, messages.sink());
    store.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(messages.shown.empty());  // stopping is not a failure to report
}

TEST(NameDataStore, BackgroundBuildFinishes) {
    const std::string file = test::makeTempDir() + "/namedata.db";
    ASSERT_TRUE(test::createFixtureDatabase(file));
    SqliteDatabase db;
    Messages messages;
    NameDataStore store(db);
    store.startBuild(file, messages.sink());
    EXPECT_TRUE(store.waitForBuild());
    EXPECT_EQ(count(db, "LM_CNWord"), 4);
    store.close();
    EXPECT_FALSE(db.isOpen());
}

}  // namespace
}  // namespace bn
