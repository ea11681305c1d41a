// Name generation on the built name database: the built-in lists against its characters, and
// whole runs whose counts follow from the lists alone.
//
// The database is the one named by the environment variable BABYNAME_NAMEDATA_DB, else the
// one the build was configured with. Without a database every check fails.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "evaluation/char_record.h"
#include "evaluation/luck.h"
#include "evaluation/name_evaluation.h"
#include "generation/builtin_lists.h"
#include "generation/candidates.h"
#include "generation/run_generation.h"
#include "screen/name_screen.h"
#include "store/name_data_store.h"
#include "text/gbk.h"
#include "text/name_text.h"

#ifndef BABYNAME_NAMEDATA_DB
#define BABYNAME_NAMEDATA_DB ""
#endif

namespace bn {
namespace {

std::string g(const char* utf8) {
    return utf8ToGbkOrEmpty(utf8);
}

std::string databasePath() {
    const char* env = std::getenv("BABYNAME_NAMEDATA_DB");
    return env != nullptr && *env != '\0' ? std::string(env) : std::string(BABYNAME_NAMEDATA_DB);
}

// Answers every notice at once and keeps them and the outcome.
class AnsweringSink : public GenerationSink {
public:
    explicit AnsweringSink(RunControl& control) : control_(control) {}
    void notice(const Notice& n) override {
        notices.push_back(n.text);
        control_.acknowledgeNotice();
    }
    void rowsFound(std::vector<ResultRow>) override {}
    void firstRowWritten() override {}
    void finished(RunOutcome o) override { outcome = std::move(o); }

    std::vector<std::string> notices;
    RunOutcome outcome;

private:
    RunControl& control_;
};

class GenerationOnRealData : public ::testing::Test {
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

    RunOutcome run(const RunInputs& inputs, std::vector<std::string>* notices = nullptr,
                   EvaluationPath path = EvaluationPath::StrokeTable) {
        RunControl control;
        AnsweringSink sink(control);
        RunGeneration(inputs, *db_, sink, control, path);
        if (notices != nullptr) {
            *notices = sink.notices;
        }
        return sink.outcome;
    }

    // The list as a finished run shows it: numbered 1..n, highest first.
    static void expectFinished(const std::vector<ResultRow>& rows, int32_t minimum) {
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i][ResultRow::Number], std::to_string(i + 1));
            const int score = std::stoi(rows[i][ResultRow::Score]);
            ASSERT_GE(score, minimum) << gbkToUtf8OrEmpty(rows[i][ResultRow::Name]);
            if (i > 0) {
                ASSERT_GE(std::stoi(rows[i - 1][ResultRow::Score]), score) << i;
            }
        }
    }

    // Every `step`th row again by the report's evaluation, which queries every value.
    static void expectSameAsReport(const std::vector<ResultRow>& rows, const std::string& surname,
                                   size_t step) {
        for (size_t i = 0; i < rows.size(); i += step) {
            const std::string& name = rows[i][ResultRow::Name];
            ResultRow expected =
                ResultRowOf(EvaluateName(*db_, surname, name.substr(surname.size())), name);
            expected[ResultRow::Number] = rows[i][ResultRow::Number];
            EXPECT_EQ(rows[i].cells, expected.cells) << gbkToUtf8OrEmpty(name);
        }
    }

    static SqliteDatabase* db_;
    static bool ready_;
};

SqliteDatabase* GenerationOnRealData::db_ = nullptr;
bool GenerationOnRealData::ready_ = false;

TEST_F(GenerationOnRealData, EveryListCharacterIsUsable) {
    struct Case {
        const char* label;
        const std::string& list;
    };
    const Case cases[] = {{"male", MaleCharacterList()},
                          {"female", FemaleCharacterList()},
                          {"male single", MaleSingleNameList()},
                          {"female single", FemaleSingleNameList()}};
    for (const Case& c : cases) {
        const std::vector<std::string> chars = SplitNameText(c.list);
        ASSERT_FALSE(chars.empty()) << c.label;
        for (const std::string& ch : chars) {
            EXPECT_TRUE(LookupCharRecord(*db_, ch).usable())
                << c.label << " " << gbkToUtf8OrEmpty(ch);
        }
    }
}

TEST_F(GenerationOnRealData, CombinationOfTwentyCharactersAndTheSurname) {
    RunInputs in;
    in.mode = GenerationMode::Combination;
    in.combinationText = g("圣诚杰泽鹤航轩辉皓君豪博楷国益佑天南泰宇");
    in.surname = g("张");
    in.sex = g("男");
    in.seed = 1;
    std::vector<std::string> notices;
    // 21 characters with 张: 441 pairs, of which 41 hold 张.
    const RunOutcome two = run(in, &notices);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(two.candidateCount, 441u);
    EXPECT_EQ(two.minimumScore, 0);
    ASSERT_EQ(two.rows.size(), 400u);
    expectFinished(two.rows, 0);
    expectSameAsReport(two.rows, in.surname, 7);

    in.nameLength = 1;
    const RunOutcome one = run(in, &notices);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], g("一字名数理得分较低,所以软件自动降低评分标准!"));
    EXPECT_EQ(one.candidateCount, 21u);
    ASSERT_EQ(one.rows.size(), 20u);
    expectFinished(one.rows, 0);
    expectSameAsReport(one.rows, in.surname, 1);
}

TEST_F(GenerationOnRealData, HighScoreNamesReachNinety) {
    RunInputs in;
    in.mode = GenerationMode::HighScore;
    in.surname = g("张");
    in.sex = g("男");
    in.seed = 20240601;
    const RunOutcome o = run(in);
    EXPECT_EQ(o.candidateCount, 400u * 400u);
    EXPECT_EQ(o.minimumScore, 90);
    ASSERT_FALSE(o.rows.empty());
    EXPECT_LE(o.rows.size(), kHighScoreCap);
    expectFinished(o.rows, 90);
    expectSameAsReport(o.rows, in.surname, 97);
}

TEST_F(GenerationOnRealData, SuperAuspiciousNamesReachTheSurnamesBest) {
    RunInputs in;
    in.mode = GenerationMode::SuperAuspicious;
    in.surname = g("张");
    in.sex = g("男");
    in.seed = 7;
    const RunOutcome o = run(in);
    // Every list character is usable, so the default filters pair every one with every one.
    EXPECT_EQ(o.candidateCount, 1854u * 1854u);
    // 张 has 11 strokes: the heaven grid is 12.
    const int32_t minimum = SuperAuspiciousMinimumScore(LookupNumberLuck(*db_, 12));
    EXPECT_EQ(o.minimumScore, minimum);
    EXPECT_GT(minimum, 0);
    ASSERT_FALSE(o.rows.empty());
    EXPECT_LE(o.rows.size(), kSuperAuspiciousCap);
    expectFinished(o.rows, minimum);
    expectSameAsReport(o.rows, in.surname, o.rows.size() / 200 + 1);
}

}  // namespace
}  // namespace bn

namespace bn {
namespace {

// The name screen on the real data: the lexicon and tables are there, polyphonic surnames read
// as surnames, and screened lists start with clean, varied names.
TEST_F(GenerationOnRealData, ScreenDataIsComplete) {
    const std::shared_ptr<const NameScreen> screen = NameScreen::load(*db_);
    EXPECT_GE(screen->wordCount(), 1500u);
    const std::pair<const char*, const char*> surnames[] = {
        {"曾", "zēng"},       {"单", "shàn"},     {"解", "xiè"},     {"仇", "qiú"},
        {"区", "ōu"},         {"朴", "piáo"},     {"查", "zhā"},     {"盖", "gě"},
        {"缪", "miào"},       {"尉迟", "yù chí"}, {"万俟", "mò qí"}, {"单于", "chán yú"},
        {"长孙", "zhǎng sūn"}};
    for (const auto& [surname, reading] : surnames) {
        EXPECT_EQ(gbkToUtf8OrEmpty(screen->SurnameReading(g(surname))), reading) << surname;
    }
    // Name readings, not the first reading of the dictionary.
    const std::pair<const char*, const char*> chars[] = {
        {"罗", "luó"}, {"都", "dū"}, {"地", "dì"}, {"长", "cháng"}};
    for (const auto& [c, reading] : chars) {
        ASSERT_NE(screen->find(g(c)), nullptr) << c;
        EXPECT_EQ(gbkToUtf8OrEmpty(screen->find(g(c))->reading), reading) << c;
    }
    for (const char* name : {"会阴", "至掌"}) {
        EXPECT_FALSE(screen->Warnings(g("王"), g(name), {}).empty()) << name;
    }
    for (const char* name : {"浩然", "子涵", "欣怡", "思远", "雨桐", "一鸣", "子轩", "诗涵"}) {
        EXPECT_TRUE(screen->Warnings(g("王"), g(name), {}).empty()) << name;
    }
    // The quick test of a run agrees with the full one on every pair of the first 150
    // characters of the boys' list, for a one- and a two-character surname and either sex.
    const std::vector<std::string> list = SplitNameText(MaleCharacterList());
    size_t disagreements = 0;
    for (const char* surname : {"王", "曾", "司马"}) {
        for (const char* sex : {"男", "女"}) {
            for (size_t a = 0; a < 150; ++a) {
                for (size_t b = 0; b < 150; ++b) {
                    const std::string given = list[a] + list[b];
                    const bool quick = screen->IsClean(g(surname), given, g(sex));
                    const bool full = screen->Warnings(g(surname), given, g(sex)).empty();
                    if (quick != full && disagreements++ < 5) {
                        ADD_FAILURE() << surname << gbkToUtf8OrEmpty(given) << " quick " << quick;
                    }
                }
            }
        }
    }
    EXPECT_EQ(disagreements, 0u);
}

TEST_F(GenerationOnRealData, ScreenedListsStartCleanAndVaried) {
    // High-score lists of both sexes for a one- and a two-character surname, and one
    // super-auspicious list (the longest run of the data checks).
    struct Case {
        GenerationMode mode;
        const char* surname;
        const char* sex;
    };
    const Case cases[] = {{GenerationMode::HighScore, "曾", "男"},
                          {GenerationMode::HighScore, "曾", "女"},
                          {GenerationMode::HighScore, "欧阳", "男"},
                          {GenerationMode::HighScore, "欧阳", "女"},
                          {GenerationMode::SuperAuspicious, "单", "女"}};
    for (const auto& [mode, surname, sex] : cases) {
        RunInputs inputs;
        inputs.mode = mode;
        inputs.surname = g(surname);
        inputs.sex = g(sex);
        inputs.seed = 1;
        inputs.screen = true;
        const RunOutcome o = run(inputs);
        ASSERT_GE(o.rows.size(), 200u);
        std::set<std::string> firsts;
        const size_t surnameLength = SplitNameText(g(surname)).size();
        for (size_t i = 0; i < 200; ++i) {
            EXPECT_TRUE(o.rows[i].warnings.empty()) << gbkToUtf8OrEmpty(o.rows[i][1]);
            if (i < 50) {
                firsts.insert(SplitNameText(o.rows[i][ResultRow::Name])[surnameLength]);
            }
        }
        EXPECT_GE(firsts.size(), 10u) << surname << sex;
    }
}

TEST_F(GenerationOnRealData, TheStrokeTableGivesTheRowsOfTheTextPath) {
    // The whole built-in lists, the screen's real data, and surnames of one character, two
    // characters and 于 (whose Kangxi and simplified counts the report treats apart).
    struct Case {
        GenerationMode mode;
        const char* surname;
        const char* sex;
        int length;
        bool screen;
        uint64_t seed;
    };
    const Case cases[] = {
        {GenerationMode::SuperAuspicious, "李", "男", 2, true, 1},
        {GenerationMode::SuperAuspicious, "欧阳", "女", 2, false, 2},
        {GenerationMode::HighScore, "张", "女", 2, true, 3},
        {GenerationMode::HighScore, "于", "男", 2, false, 4},
        {GenerationMode::HighScore, "司马", "男", 1, true, 5},
        {GenerationMode::Nickname, "王", "女", 2, true, 6},
    };
    for (const Case& c : cases) {
        RunInputs in;
        in.mode = c.mode;
        in.surname = g(c.surname);
        in.sex = g(c.sex);
        in.nameLength = c.length;
        in.screen = c.screen;
        in.seed = c.seed;
        const RunOutcome fast = run(in, nullptr, EvaluationPath::StrokeTable);
        const RunOutcome texts = run(in, nullptr, EvaluationPath::Texts);
        ASSERT_FALSE(texts.rows.empty()) << c.surname;
        EXPECT_EQ(fast.candidateCount, texts.candidateCount) << c.surname;
        ASSERT_EQ(fast.rows.size(), texts.rows.size()) << c.surname;
        for (size_t i = 0; i < texts.rows.size(); ++i) {
            ASSERT_EQ(fast.rows[i], texts.rows[i])
                << c.surname << " row " << i + 1 << ": "
                << gbkToUtf8OrEmpty(fast.rows[i][ResultRow::Name]) << " against "
                << gbkToUtf8OrEmpty(texts.rows[i][ResultRow::Name]);
        }
    }
}

}  // namespace
}  // namespace bn
