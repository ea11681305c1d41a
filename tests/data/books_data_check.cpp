// The collections of the classics on the built name database, and names from the books over
// them: the counts per collection, the school text of the Tang poems, and the line each name
// is said to come from.
//
// The database is the one named by the environment variable BABYNAME_NAMEDATA_DB, else the
// one the build was configured with. Without a database every check fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "generation/books_names.h"
#include "generation/run_generation.h"
#include "reference/classics.h"
#include "reference/poetry.h"
#include "store/name_data_store.h"
#include "support/gbk_literals.h"
#include "text/name_text.h"

#ifndef BABYNAME_NAMEDATA_DB
#define BABYNAME_NAMEDATA_DB ""
#endif

namespace bn {
namespace {

using test::g;
using test::u;

std::string databasePath() {
    const char* env = std::getenv("BABYNAME_NAMEDATA_DB");
    return env != nullptr && *env != '\0' ? std::string(env) : std::string(BABYNAME_NAMEDATA_DB);
}

class FinishedSink : public GenerationSink {
public:
    explicit FinishedSink(RunControl& control) : control_(control) {}
    void notice(const Notice&) override { control_.acknowledgeNotice(); }
    void rowsFound(std::vector<ResultRow>) override {}
    void firstRowWritten() override {}
    void finished(RunOutcome o) override { outcome = std::move(o); }
    RunOutcome outcome;

private:
    RunControl& control_;
};

class BooksOnRealData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db_ = new SqliteDatabase;
        ready_ = buildNameDataStore(*db_, databasePath(), nullptr);
    }
    static void TearDownTestSuite() {
        delete db_;
        db_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(ready_) << "no name database at \"" << databasePath() << "\"";
    }
    int count(const std::string& utf8Sql, const std::vector<std::string>& params = {}) {
        QueryHandle h = db_->query(g(utf8Sql.c_str()), params);
        const int n = db_->hasRow(h) ? db_->columnInt(h, 0) : -1;
        db_->closeQuery(h);
        return n;
    }

    static SqliteDatabase* db_;
    static bool ready_;
};

SqliteDatabase* BooksOnRealData::db_ = nullptr;
bool BooksOnRealData::ready_ = false;

TEST_F(BooksOnRealData, EveryCollectionIsThereWholeOrNearlySo) {
    // The package's counts: 305 odes, 65 pieces of 楚辞, 320 poems of the school book, 20
    // chapters of 论语; of 21053 ci and 11057 qu a few hundred damaged or unencodable ones are
    // left out by the builder.
    struct Expected {
        const char* collection;
        int least;
        int most;
    };
    const Expected expected[] = {{"诗经", 305, 305},       {"楚辞", 65, 65},
                                 {"唐诗三百首", 320, 320}, {"宋词", 20000, 21053},
                                 {"元曲", 10000, 11057},   {"论语", 20, 20}};
    for (const Expected& e : expected) {
        const int n = count("select count(*) from BN_诗文 where 典籍=?", {g(e.collection)});
        EXPECT_GE(n, e.least) << e.collection;
        EXPECT_LE(n, e.most) << e.collection;
    }
    EXPECT_GE(count("select count(*) from LM_全唐诗"), 56000);
    // Editors' notes and stage directions are out of the texts.
    EXPECT_EQ(count("select count(*) from BN_诗文 where 内容 like '%一作%' or 内容 like '%（%' "
                    "or 内容 like '%(%' or 内容 like '%[%' or 内容 like '%{%'"),
              0);
    // Simplified script with standard forms.
    EXPECT_EQ(count("select count(*) from BN_诗文 where 内容 like '%詩%' or 内容 like '%風%'"), 0);
}

TEST_F(BooksOnRealData, TheTangPoemsOfTheSchoolBookReadAsTaught) {
    const Poem poem = PoemByTitle(*db_, g("静夜思"), g("李白"));
    ASSERT_TRUE(poem.found);
    EXPECT_EQ(u(poem.collection), "唐诗三百首");
    EXPECT_EQ(u(poem.text), "床前明月光，疑是地上霜，举头望明月，低头思故乡。");
    const std::vector<PoemHit> hits = SearchPoems(*db_, g("床前明月光"), "", 5);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(u(hits[0].author), "李白");
}

TEST_F(BooksOnRealData, EveryRowComesFromTheLineItQuotes) {
    for (const auto& [surname, sex] : {std::pair("李", "男"), std::pair("王", "女")}) {
        RunInputs in;
        in.mode = GenerationMode::Books;
        in.surname = g(surname);
        in.sex = g(sex);
        in.screen = true;
        in.seed = 1;
        RunControl control;
        FinishedSink sink(control);
        RunGeneration(in, *db_, sink, control);
        const std::vector<ResultRow>& rows = sink.outcome.rows;
        ASSERT_GT(rows.size(), 100u) << surname;
        // Titles repeat within a collection (扬之水, 无衣): the line is in one of them.
        std::multimap<std::pair<std::string, std::string>, std::string> texts;
        for (const BookText& t : LoadBookTexts(*db_, DefaultBookCollections())) {
            texts.emplace(std::pair(t.title, t.collection), t.text);
        }
        for (const ResultRow& row : rows) {
            const NameSource& s = row.sourceOrEmpty();
            const std::string given = row[ResultRow::Name].substr(in.surname.size());
            ASSERT_FALSE(s.empty()) << u(row[ResultRow::Name]);
            EXPECT_TRUE(s.collection == g("诗经") || s.collection == g("楚辞"));
            const auto [first, last] = texts.equal_range({s.title, s.collection});
            ASSERT_NE(first, last) << u(s.title);
            EXPECT_TRUE(std::any_of(first, last, [&](const auto& t) {
                return t.second.find(s.line) != std::string::npos;
            })) << u(s.line);
            ASSERT_EQ(s.marked.size(), 2u);
            // The two characters stand in the line in the name's order, with only Chinese
            // characters between them.
            EXPECT_EQ(s.line.substr(s.marked[0], 2) + s.line.substr(s.marked[1], 2), given);
            ASSERT_LT(s.marked[0], s.marked[1]);
            const std::string between = s.line.substr(s.marked[0], s.marked[1] - s.marked[0]);
            for (const std::string& c : SplitNameText(between)) {
                EXPECT_TRUE(IsGbHanzi(c)) << u(s.line) << " " << u(given);
            }
            EXPECT_GE(std::stoi(row[ResultRow::Score]), BooksMinimumScore(2));
            for (const std::string& c : SplitNameText(given)) {
                EXPECT_FALSE(IsParticle(c)) << u(given);
            }
            EXPECT_FALSE(EndsWithLeadingWord(given)) << u(given);
        }
    }
}

}  // namespace
}  // namespace bn
