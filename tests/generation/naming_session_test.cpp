#include "generation/naming_session.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "generation/run_generation.h"
#include "text/gbk.h"

namespace bn {
namespace {

std::string gbk(const char* utf8) {
    return utf8ToGbkOrEmpty(utf8);
}

TEST(NamingModesTest, EveryModeHasOneRowAndAKeyOfItsOwn) {
    std::set<GenerationMode> modes;
    std::set<std::string> keys;
    for (const ModeTraits& m : NamingModes()) {
        EXPECT_TRUE(modes.insert(m.mode).second) << m.key;
        EXPECT_TRUE(keys.insert(m.key).second) << m.key;
        EXPECT_EQ(&TraitsOf(m.mode), &m);
        EXPECT_EQ(ModeByKey(m.key), &m);
        // A mode with candidates has a pool to form them from, and only such a mode; the books
        // mode takes its names whole from the lines.
        EXPECT_EQ(m.pool != nullptr || m.forming == ModeForming::Books, m.hasResultList())
            << m.key;
    }
    EXPECT_EQ(modes.size(), 8u);
    EXPECT_EQ(ModeByKey("high"), nullptr);
    EXPECT_EQ(ModeByKey(""), nullptr);
}

TEST(NamingModesTest, CapsKeepTheListsTheirSizes) {
    struct Case {
        GenerationMode mode;
        size_t candidates;
        size_t rows;
    };
    const Case cases[] = {
        {GenerationMode::HighScore, 160000, 10000},
        {GenerationMode::HighScore, 300, 300},
        {GenerationMode::SuperAuspicious, 3400000, 100000},
        {GenerationMode::Combination, 400, 400},
        {GenerationMode::Combination, 20000, 10000},
        {GenerationMode::Poetry, 90000, 90000},
        {GenerationMode::Nickname, 1234, 1234},
        {GenerationMode::Books, 25000, 10000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TraitsOf(c.mode).capFor(c.candidates), c.rows) << TraitsOf(c.mode).key;
    }
}

// Which action each state allows, for a mode that pauses and exports (high-score), one that
// only lists (poetry) and one that exports without pausing (classic).
TEST(RunStateTest, EachStateAllowsItsActions) {
    struct Case {
        RunState state;
        RunAction action;
        bool highScore;
        bool poetry;
        bool classic;
    };
    using S = RunState;
    using A = RunAction;
    const Case cases[] = {
        {S::Idle, A::Start, true, true, true},
        {S::Idle, A::Restart, true, true, true},
        {S::Idle, A::Pause, false, false, false},
        {S::Idle, A::Resume, false, false, false},
        {S::Idle, A::Export, true, false, true},
        {S::Idle, A::ChangeMode, true, true, true},
        {S::Running, A::Start, true, true, true},
        {S::Running, A::Restart, false, true, true},
        {S::Running, A::Pause, true, false, false},
        {S::Running, A::Resume, false, false, false},
        {S::Running, A::Export, false, false, false},
        {S::Running, A::ChangeMode, false, false, false},
        {S::Paused, A::Start, true, true, true},
        {S::Paused, A::Restart, false, true, true},
        {S::Paused, A::Pause, false, false, false},
        {S::Paused, A::Resume, true, false, false},
        {S::Paused, A::Export, true, false, true},
        {S::Paused, A::ChangeMode, true, true, true},
        {S::Finished, A::Restart, true, true, true},
        {S::Finished, A::Pause, false, false, false},
        {S::Finished, A::Resume, false, false, false},
        {S::Finished, A::Export, true, false, true},
        {S::Finished, A::ChangeMode, true, true, true},
        {S::Stopped, A::Restart, true, true, true},
        {S::Stopped, A::Pause, false, false, false},
        {S::Stopped, A::Resume, false, false, false},
        {S::Stopped, A::Export, true, false, true},
    };
    for (const Case& c : cases) {
        const int line = static_cast<int>(&c - cases);
        EXPECT_EQ(RunActionAllowed(c.state, c.action, TraitsOf(GenerationMode::HighScore)),
                  c.highScore)
            << "case " << line;
        EXPECT_EQ(RunActionAllowed(c.state, c.action, TraitsOf(GenerationMode::Poetry)), c.poetry)
            << "case " << line;
        EXPECT_EQ(RunActionAllowed(c.state, c.action, TraitsOf(GenerationMode::Classic)), c.classic)
            << "case " << line;
    }
}

// A sequence of actions on one session and the state after each; a refused action changes
// nothing.
TEST(NamingSessionTest, TransitionsFollowTheStateRules) {
    enum class Step { Begin, Pause, Resume, FinishCurrent, FinishOlder, Stop };
    struct Case {
        Step step;
        bool accepted;
        RunState after;
    };
    struct Sequence {
        const char* label;
        GenerationMode mode;
        std::vector<Case> steps;
    };
    using S = RunState;
    const Sequence sequences[] = {
        {"a run that ends on its own",
         GenerationMode::HighScore,
         {{Step::Begin, true, S::Running},
          {Step::FinishCurrent, true, S::Finished},
          {Step::Pause, false, S::Finished},
          {Step::Stop, false, S::Finished}}},
        {"paused, resumed, paused, then stopped by another start",
         GenerationMode::SuperAuspicious,
         {{Step::Begin, true, S::Running},
          {Step::Pause, true, S::Paused},
          {Step::Pause, false, S::Paused},
          {Step::Resume, true, S::Running},
          {Step::Pause, true, S::Paused},
          {Step::Stop, true, S::Stopped},
          {Step::Resume, false, S::Stopped}}},
        {"a mode without pause",
         GenerationMode::Poetry,
         {{Step::Begin, true, S::Running},
          {Step::Pause, false, S::Running},
          {Step::Resume, false, S::Running},
          {Step::FinishCurrent, true, S::Finished}}},
        {"the end of an older run changes nothing",
         GenerationMode::HighScore,
         {{Step::Begin, true, S::Running},
          {Step::Begin, true, S::Running},
          {Step::FinishOlder, false, S::Running},
          {Step::FinishCurrent, true, S::Finished},
          {Step::FinishCurrent, false, S::Finished}}},
        {"nothing to pause or stop before the first run",
         GenerationMode::HighScore,
         {{Step::Pause, false, S::Idle},
          {Step::Resume, false, S::Idle},
          {Step::Stop, false, S::Idle},
          {Step::FinishCurrent, false, S::Idle}}},
    };
    for (const Sequence& sequence : sequences) {
        NamingSession session;
        for (const Case& c : sequence.steps) {
            bool accepted = false;
            switch (c.step) {
                case Step::Begin:
                    accepted = session.begin(sequence.mode) == session.runId();
                    break;
                case Step::Pause:
                    accepted = session.pause();
                    break;
                case Step::Resume:
                    accepted = session.resume();
                    break;
                case Step::FinishCurrent:
                    accepted = session.finish(session.runId());
                    break;
                case Step::FinishOlder:
                    accepted = session.finish(session.runId() - 1);
                    break;
                case Step::Stop:
                    accepted = session.stop();
                    break;
            }
            const int index = static_cast<int>(&c - sequence.steps.data());
            EXPECT_EQ(accepted, c.accepted) << sequence.label << ", step " << index;
            EXPECT_EQ(session.state(), c.after) << sequence.label << ", step " << index;
            const bool active = c.after == S::Running || c.after == S::Paused;
            EXPECT_EQ(session.activeMode().has_value(), active)
                << sequence.label << ", step " << index;
        }
    }
}

// high-score with 李, super-auspicious with 胡, high-score with 胡 again: each mode remembers
// the surname of its own list.
TEST(NamingSessionTest, EachModeKeepsTheSurnameOfItsList) {
    NamingSession session;
    EXPECT_EQ(session.lastSurname(GenerationMode::HighScore), "");
    EXPECT_TRUE(session.takeNewSurname(GenerationMode::HighScore, gbk("李")));
    EXPECT_FALSE(session.takeNewSurname(GenerationMode::HighScore, gbk("李")));
    EXPECT_TRUE(session.takeNewSurname(GenerationMode::SuperAuspicious, gbk("胡")));
    EXPECT_TRUE(session.takeNewSurname(GenerationMode::HighScore, gbk("胡")));
    EXPECT_EQ(session.lastSurname(GenerationMode::HighScore), gbk("胡"));
    EXPECT_EQ(session.lastSurname(GenerationMode::SuperAuspicious), gbk("胡"));
    EXPECT_FALSE(session.takeNewSurname(GenerationMode::SuperAuspicious, gbk("胡")));
}

TEST(NamingSessionTest, StartChecksRefuseWhatARunCannotTake) {
    EXPECT_EQ(SurnameProblem(""), "请输入姓氏!");
    EXPECT_EQ(SurnameProblem(gbk(" 　")), "请输入姓氏!");
    EXPECT_EQ(SurnameProblem(gbk("欧阳")), std::nullopt);

    struct Case {
        const char* label;
        GenerationMode mode;
        const char* englishSurname;
        const char* englishGiven;
        std::string combination;
        const char* problem;  // nullptr: the run may start
    };
    const Case cases[] = {
        {"English without surname", GenerationMode::English, "", "明", "", "请输入姓氏"},
        {"English with a blank surname", GenerationMode::English, "　", "明", "", "请输入姓氏"},
        {"English without given name", GenerationMode::English, "张", "", "", "请输入名字"},
        {"English with both", GenerationMode::English, "张", "明", "", nullptr},
        {"combination within the limit", GenerationMode::Combination, "", "", "圣诚杰泽", nullptr},
        {"high-score reads no page input", GenerationMode::HighScore, "", "", "", nullptr},
    };
    for (const Case& c : cases) {
        RunInputs inputs;
        inputs.mode = c.mode;
        inputs.englishSurname = gbk(c.englishSurname);
        inputs.englishGivenName = gbk(c.englishGiven);
        inputs.combinationText = gbk(c.combination.c_str());
        const std::optional<std::string> problem = StartProblem(inputs);
        if (c.problem == nullptr) {
            EXPECT_EQ(problem, std::nullopt) << c.label;
        } else {
            EXPECT_EQ(problem, std::string(c.problem)) << c.label;
        }
    }
    // More distinct characters than the combination page takes: its message.
    RunInputs tooMany;
    tooMany.mode = GenerationMode::Combination;
    for (int lead = 0xB0; lead <= 0xB2; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            tooMany.combinationText += static_cast<char>(lead);
            tooMany.combinationText += static_cast<char>(trail);
        }
    }
    const std::optional<std::string> problem = StartProblem(tooMany);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("组合的字最多"), std::string::npos);
}

}  // namespace
}  // namespace bn
