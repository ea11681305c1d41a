// Whole runs: the pool, the notices and their answers, the reports to the sink, pause, resume
// and stop, and the one worker of GenerationRunner.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "generation/builtin_lists.h"
#include "generation/generation_store.h"
#include "generation/run_generation.h"
#include "support/gbk_literals.h"
#include "text/name_text.h"

namespace bn {
namespace {

using test::g;
using namespace std::chrono_literals;

// Long enough for any run of the fixture store; only a broken run waits this long.
constexpr auto kPatience = 30s;
// How long a worker that should be waiting is given to show that it is not.
constexpr auto kSettle = 50ms;

// Records what a run reports, in order, and lets the test wait for a state.
class RecordingSink : public GenerationSink {
public:
    // With `autoAnswer`, notices are answered at once, as the terminal does.
    explicit RecordingSink(RunControl* autoAnswer = nullptr) : autoAnswer_(autoAnswer) {}

    // Stores the notice and wakes any waiter before answering, so a test that waits for "notice"
    // sees it in the list. With an auto-answer control the acknowledgement is given from inside
    // this callback on the run's own thread, and the run needs no other thread to go on. Without
    // one, some other thread must call acknowledgeNotice or stop.
    void notice(const Notice& n) override {
        {
            std::lock_guard lock(mutex_);
            notices.push_back(n);
            events.push_back("notice");
        }
        changed_.notify_all();
        if (autoAnswer_ != nullptr) {
            autoAnswer_->acknowledgeNotice();
        }
    }
    // The count is stored under the lock before record adds "formed", so a waiter that sees
    // "formed" also sees the matching formedCount.
    void candidatesFormed(size_t count) override {
        {
            std::lock_guard lock(mutex_);
            formedCount = count;
        }
        record("formed");
    }
    // Keeps each batch's size as well as its rows. expectWellFormed uses the sizes to check that
    // the first batch holds one row, and RowsReachTheSinkInBatches compares the whole sequence of
    // sizes.
    void rowsFound(std::vector<ResultRow> rows) override {
        {
            std::lock_guard lock(mutex_);
            batches.push_back(rows.size());
            found.insert(found.end(), rows.begin(), rows.end());
            events.push_back("rows");
        }
        changed_.notify_all();
    }
    // The hook runs first, so a test that sees "first" sees what the hook did.
    void firstRowWritten() override {
        // Runs on the thread that reports rows. The pause tests set it so the pause lands at a
        // known point: after exactly one found row and before the next candidate.
        if (onFirstRow) {
            onFirstRow();
        }
        record("first");
    }
    // The outcome is moved in before "finished" is recorded, so any thread woken by "finished" can
    // read the full outcome.
    void finished(RunOutcome o) override {
        {
            std::lock_guard lock(mutex_);
            outcome = std::move(o);
            events.push_back("finished");
        }
        changed_.notify_all();
    }

    // The predicate is checked with the lock held, so it may read the public vectors directly. It
    // returns false after kPatience, so an ASSERT_TRUE around it fails the test instead of hanging
    // it.
    bool waitUntil(const std::function<bool()>& done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, done);
    }
    // Counts every earlier occurrence too, so waiting for an event that has already been reported
    // returns at once.
    bool waitForEvent(const std::string& event) {
        return waitUntil([&] { return std::count(events.begin(), events.end(), event) > 0; });
    }
    // Returns a copy taken under the lock, so the test thread can inspect the events while a
    // worker is still adding to them.
    std::vector<std::string> eventsNow() {
        std::lock_guard lock(mutex_);
        return events;
    }
    // Read under the lock, so it can be called while the run is still going.
    size_t foundNow() {
        std::lock_guard lock(mutex_);
        return found.size();
    }

    // Must be set before the run starts, because it is read on the reporting thread without the
    // lock.
    std::function<void()> onFirstRow;
    // Read only after the run has finished, or under the lock.
    std::vector<Notice> notices;
    std::vector<std::string> events;
    std::vector<ResultRow> found;
    std::vector<size_t> batches;
    size_t formedCount = 0;
    RunOutcome outcome;

private:
    // Shared by the callbacks that add only an event name: it appends under the lock and notifies
    // after releasing it.
    void record(const char* event) {
        {
            std::lock_guard lock(mutex_);
            events.push_back(event);
        }
        changed_.notify_all();
    }
    // Not owned, and may be null. When set, it must outlive every call to notice.
    RunControl* autoAnswer_;
    std::mutex mutex_;
    std::condition_variable changed_;
};

// The exact notice texts the runs are expected to send, compared after conversion with g. The
// one-character and generation-set notices say the scoring standard is lowered or that every name
// is shown, and the matching cases below expect a minimum score of 0.
const char* const kNoSurname = "请输入姓氏";
const char* const kOneCharacter = "一字名数理得分较低,所以软件自动降低评分标准!";
const char* const kGenerationSet = "设定辈份后,产生的名字较少,所以系统将显示全部名字";

class RunGenerationTest : public ::testing::Test {
protected:
    // Every test depends on the shared store, so each one stops at once if the store did not load.
    void SetUp() override { ASSERT_TRUE(store.ready); }

    // How often the store's usable characters occur in a list text.
    static size_t usableIn(const std::string& list) {
        // Counts occurrences, not distinct characters: a usable character listed twice in the text
        // adds 2.
        const std::vector<std::string> chars = SplitNameText(list);
        size_t n = 0;
        for (const std::string& c : test::usableCharacters()) {
            n += static_cast<size_t>(std::count(chars.begin(), chars.end(), g(c.c_str())));
        }
        return n;
    }

    // Sex and seed are fixed, so two calls with the same arguments give the same run.
    RunInputs combination(const char* text, const char* surname, int length) {
        RunInputs in;
        in.mode = GenerationMode::Combination;
        in.combinationText = g(text);
        in.surname = g(surname);
        in.nameLength = length;
        in.sex = g("男");
        in.seed = 1;
        return in;
    }

    // The store's characters among the high-score characters of a seed.
    static size_t usableInHighScorePool(const char* sex, int length, uint64_t seed) {
        // Builds the high-score pool the way the test expects the run to draw it for this seed, so
        // the count matches what the run can form.
        ShuffleEngine engine(seed);
        std::string pool;
        for (const std::string& c : HighScorePool(g(sex), length, engine)) {
            pool += c;
        }
        return usableIn(pool);
    }

    // A reference to one store shared by all tests; no test here changes it.
    test::GenerationStore& store = test::sharedGenerationStore();
};

// The order every run reports in, and a finished list's shape.
void expectWellFormed(const RecordingSink& sink, const std::string& label) {
    // Reads the sink's public vectors without the lock, so it may only be called after the run has
    // reported "finished".
    const std::vector<std::string>& ev = sink.events;
    ASSERT_FALSE(ev.empty()) << label;
    EXPECT_EQ(ev.back(), "finished") << label;
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "finished"), 1) << label;
    // If "formed" never came, formed is end(): the notice count then covers an empty range, and
    // the rows count covers every event, so a run that never formed candidates must not have
    // reported any rows.
    const auto formed = std::find(ev.begin(), ev.end(), "formed");
    EXPECT_EQ(std::count(formed, ev.end(), std::string("notice")), 0) << label;
    EXPECT_EQ(std::count(ev.begin(), formed, std::string("rows")), 0) << label;
    const RunOutcome& o = sink.outcome;
    // Only a run that listed rows must have reported "formed" and "first"; an empty list may end
    // with no row events at all.
    if (!o.rows.empty()) {
        ASSERT_NE(formed, ev.end()) << label;
        // The first row comes alone, right before firstRowWritten.
        const auto first = std::find(ev.begin(), ev.end(), "first");
        ASSERT_NE(first, ev.end()) << label;
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "first"), 1) << label;
        ASSERT_NE(first, ev.begin()) << label;
        EXPECT_EQ(*(first - 1), "rows") << label;
        // The first batch holds a single row, whatever batch size the inputs ask for.
        EXPECT_EQ(sink.batches.front(), 1u) << label;
    }
    // The rows reached the sink as found, numbered 1..n.
    ASSERT_EQ(sink.found.size(), o.rows.size()) << label;
    // Row numbers come in the order rows were found. That holds for stopped runs too, whose lists
    // are only the rows found so far.
    for (size_t i = 0; i < sink.found.size(); ++i) {
        EXPECT_EQ(sink.found[i][ResultRow::Number], std::to_string(i + 1)) << label;
    }
    // A stopped run keeps its rows in found order, so the sorting, renumbering and minimum-score
    // checks below apply only to finished runs.
    if (o.stopped) {
        return;
    }
    // Finished: highest first, renumbered, all found rows, each at least the minimum.
    std::multiset<std::string> foundNames, listNames;
    for (size_t i = 0; i < o.rows.size(); ++i) {
        EXPECT_EQ(o.rows[i][ResultRow::Number], std::to_string(i + 1)) << label;
        // Every listed row's score reaches the run's minimum, and each score is no higher than the
        // one before it.
        EXPECT_GE(std::stoi(o.rows[i][ResultRow::Score]), o.minimumScore) << label;
        if (i > 0) {
            EXPECT_GE(std::stoi(o.rows[i - 1][ResultRow::Score]),
                      std::stoi(o.rows[i][ResultRow::Score]))
                << label;
        }
        foundNames.insert(sink.found[i][ResultRow::Name]);
        listNames.insert(o.rows[i][ResultRow::Name]);
    }
    // The finished list is the found rows reordered, with nothing added and nothing dropped.
    EXPECT_EQ(foundNames, listNames) << label;
}

// Each case runs on the test thread with auto-answered notices. The checks cover the notice texts,
// the candidate count as the outcome gives it and as candidatesFormed reported it, the minimum
// score, and the rows. The rows must start with the surname and must not contain it again after
// it.
TEST_F(RunGenerationTest, ListModesFormScoreAndNotify) {
    using Kind = GenerationNameSetting::Kind;
    // A seed whose 400 high-score characters hold at least three of the store's characters.
    uint64_t seed = 1;
    // Tries seeds 1, 2, 3 and so on until the two-character pool has at least three usable
    // characters. This keeps the high-score cases from expecting an empty list.
    while (usableInHighScorePool("男", 2, seed) < 3) {
        ++seed;
    }
    // The high-score expectations are multiples of these counts. With the second character fixed
    // there is one candidate per usable pool character; the plain high-score case expects 400
    // times as many.
    const size_t usableInPool = usableInHighScorePool("男", 2, seed);
    const size_t usableInOnePool = usableInHighScorePool("男", 1, seed);

    struct Case {
        const char* label;
        RunInputs inputs;
        std::vector<const char*> notices;
        size_t candidates;
        int32_t minimum;
        // Empty when the list depends on the scores and can only be checked for being non-empty.
        std::optional<size_t> rows;  // when every candidate without the surname is kept
    };
    RunInputs highScore;
    highScore.mode = GenerationMode::HighScore;
    highScore.surname = g("张");
    highScore.sex = g("男");
    highScore.seed = seed;
    RunInputs secondSet = highScore;
    secondSet.generationName = {Kind::Second, g("明"), g("强")};
    RunInputs thirdSetOne = highScore;
    thirdSetOne.nameLength = 1;
    thirdSetOne.generationName = {Kind::Third, g("明"), g("强")};
    RunInputs femaleOne = highScore;
    femaleOne.sex = g("女");
    femaleOne.nameLength = 1;
    RunInputs noSex = highScore;
    noSex.sex = "";
    RunInputs poetry = highScore;
    poetry.mode = GenerationMode::Poetry;
    poetry.surname = g("李");
    poetry.poetryCharacters = g({"明", "华", "明"});
    RunInputs nickname = highScore;
    nickname.mode = GenerationMode::Nickname;
    nickname.surname = g("王");
    nickname.nicknameStyle = NicknameStyle::XiaoA;
    RunInputs super = highScore;
    super.mode = GenerationMode::SuperAuspicious;
    RunInputs superTwo = super;
    superTwo.surname = g("欧阳");
    const size_t maleUsable = usableIn(MaleCharacterList());
    const size_t femaleUsable = usableIn(FemaleCharacterList());

    // The combination counts fit squares of the distinct characters: five text characters plus 张
    // give 6 × 6 = 36 candidates, and the 5 × 5 = 25 without 张 are kept. In 明张华 the surname is
    // already in the text, so there are 3 × 3 = 9 candidates and 2 × 2 = 4 rows. Without a
    // surname, 25 candidates still form but no rows are kept.
    const Case cases[] = {
        {"combination", combination("明华国伟杰", "张", 2), {}, 36, 0, 25},
        {"combination, one character",
         combination("明华国伟杰", "张", 1),
         {kOneCharacter},
         6,
         0,
         5},
        {"combination, surname in the text", combination("明张华", "张", 2), {}, 9, 0, 4},
        // 欧 and 阳 once each, though the surname adds them again: one 欧阳 among 9 pairs.
        {"combination, two-character surname", combination("欧明阳", "欧阳", 2), {}, 9, 0, 8},
        // 龘 is outside GB2312; 空 and 零 form no candidates but follow usable characters.
        {"combination, unusable characters", combination("明空零龘", "张", 2), {}, 8, 0, 3},
        {"combination, no surname", combination("明华国伟杰", "", 2), {kNoSurname}, 25, 0, 0},
        {"poetry", poetry, {}, 9, 0, 4},
        {"high score", highScore, {}, usableInPool * 400, 90, std::nullopt},
        {"high score, second character",
         secondSet,
         {kGenerationSet},
         usableInPool,
         0,
         usableInPool},
        {"high score, one character",
         thirdSetOne,
         {kOneCharacter},
         usableInOnePool,
         0,
         usableInOnePool},
        {"high score, female, one character",
         femaleOne,
         {kOneCharacter},
         femaleUsable,
         0,
         femaleUsable},
        {"high score, no sex", noSex, {}, 0, 90, 0},
        {"nickname",
         nickname,
         {},
         usableIn(MaleCharacterList() + FemaleCharacterList()),
         0,
         usableIn(MaleCharacterList() + FemaleCharacterList()) - 2},
        // 张 has 11 strokes: heaven grid 12, 凶 in the store.
        {"super-auspicious", super, {}, maleUsable * maleUsable, 98, std::nullopt},
        // 欧阳 15 + 17 = 32: 凶 (32 % 4).
        {"super-auspicious, two-character surname",
         superTwo,
         {},
         maleUsable * maleUsable,
         98,
         std::nullopt},
    };
    // Each case gets a fresh control and sink, so no pause, stop or answer carries over to the
    // next case.
    for (const Case& c : cases) {
        RunControl control;
        RecordingSink sink(&control);
        // Runs on the test thread; the checks that follow read the sink directly, so the run has
        // ended by the time this call returns.
        RunGeneration(c.inputs, store.db, sink, control);
        expectWellFormed(sink, c.label);
        ASSERT_EQ(sink.notices.size(), c.notices.size()) << c.label;
        for (size_t i = 0; i < c.notices.size(); ++i) {
            EXPECT_EQ(sink.notices[i].text, g(c.notices[i])) << c.label;
        }
        const RunOutcome& o = sink.outcome;
        EXPECT_FALSE(o.stopped) << c.label;
        EXPECT_EQ(o.mode, c.inputs.mode) << c.label;
        EXPECT_EQ(o.candidateCount, c.candidates) << c.label;
        EXPECT_EQ(sink.formedCount, c.candidates) << c.label;
        EXPECT_EQ(o.minimumScore, c.minimum) << c.label;
        if (c.rows) {
            EXPECT_EQ(o.rows.size(), *c.rows) << c.label;
        } else {
            // The store's luck words let some names reach the minimum.
            EXPECT_FALSE(o.rows.empty()) << c.label;
        }
        for (const ResultRow& r : o.rows) {
            const std::string& name = r[ResultRow::Name];
            // Only the part after the surname is searched for it, so the surname's own characters
            // never count against the name.
            EXPECT_EQ(name.substr(0, c.inputs.surname.size()), c.inputs.surname) << c.label;
            EXPECT_FALSE(ContainsSurname(name.substr(c.inputs.surname.size()), c.inputs.surname))
                << c.label << " " << test::u(name);
        }
    }
}

// Each notice carries its own icon: a warning for a fixed generation character, information for
// one-character names, and none for the missing surname. The fixed third character must also end
// every three-character name.
TEST_F(RunGenerationTest, NoticeIconsAndTheGenerationCharacterInEveryName) {
    RunInputs in;
    in.mode = GenerationMode::HighScore;
    in.surname = g("张");
    in.sex = g("女");
    in.seed = 2;
    in.generationName = {GenerationNameSetting::Kind::Third, g("志"), g("明")};
    RunControl control;
    RecordingSink sink(&control);
    RunGeneration(in, store.db, sink, control);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].icon, Notice::Icon::Warning);
    ASSERT_FALSE(sink.outcome.rows.empty());
    for (const ResultRow& r : sink.outcome.rows) {
        const std::vector<std::string> chars = SplitNameText(r[ResultRow::Name]);
        // The surname 张 plus a two-character given name makes three characters, the last of which
        // is the fixed 明.
        ASSERT_EQ(chars.size(), 3u);
        EXPECT_EQ(chars[2], g("明"));
    }

    RunControl oneControl;
    RecordingSink one(&oneControl);
    RunGeneration(combination("明华", "张", 1), store.db, one, oneControl);
    ASSERT_EQ(one.notices.size(), 1u);
    EXPECT_EQ(one.notices[0].icon, Notice::Icon::Information);

    RunControl noSurnameControl;
    RecordingSink none(&noSurnameControl);
    RunGeneration(combination("明华", "", 2), store.db, none, noSurnameControl);
    ASSERT_EQ(none.notices.size(), 1u);
    EXPECT_EQ(none.notices[0].icon, Notice::Icon::None);
}

// High-score lists must repeat exactly for a repeated seed and differ for another one. Classic
// mode lists no rows and returns its text in classicText, reporting nothing but "finished".
TEST_F(RunGenerationTest, SameSeedSameListOtherSeedOtherList) {
    RunInputs in;
    in.mode = GenerationMode::HighScore;
    in.surname = g("张");
    in.sex = g("男");
    in.nameLength = 1;
    std::vector<std::vector<ResultRow>> lists;
    for (const uint64_t seed : {11u, 11u, 12u}) {
        in.seed = seed;
        RunControl control;
        RecordingSink sink(&control);
        RunGeneration(in, store.db, sink, control);
        lists.push_back(sink.outcome.rows);
    }
    // The non-empty check keeps the equal and unequal comparisons from passing trivially on empty
    // lists.
    EXPECT_FALSE(lists[0].empty());
    EXPECT_EQ(lists[0], lists[1]);
    EXPECT_NE(lists[0], lists[2]);

    // The classic text: the same entries for every seed, in the seed's order.
    in.mode = GenerationMode::Classic;
    in.nameLength = 2;
    in.surname = g("李");
    std::vector<std::string> texts;
    for (const uint64_t seed : {5u, 5u, 6u}) {
        in.seed = seed;
        RunControl control;
        RecordingSink sink(&control);
        RunGeneration(in, store.db, sink, control);
        EXPECT_EQ(sink.eventsNow(), std::vector<std::string>{"finished"});
        EXPECT_TRUE(sink.outcome.rows.empty());
        texts.push_back(sink.outcome.classicText);
    }
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_NE(texts[0], texts[2]);
    // Equal sizes with unequal texts show that another seed only reorders the entries; the
    // expected size does not depend on the seed.
    EXPECT_EQ(texts[0].size(), texts[2].size());
    EXPECT_EQ(texts[0].size(), 2910 * 8 + 207 * 4u);
    // Under GBK each of these characters takes two bytes, so the first two bytes are exactly one
    // character, the surname.
    EXPECT_EQ(texts[0].substr(0, 2), g("李"));
}

// English mode reports only "finished". Super-auspicious mode without a surname reports the notice
// and then finishes without forming candidates.
TEST_F(RunGenerationTest, ModesWithoutAListEndAtOnce) {
    RunInputs english;
    english.mode = GenerationMode::English;
    english.surname = g("张");
    RunControl control;
    RecordingSink sink(&control);
    RunGeneration(english, store.db, sink, control);
    EXPECT_EQ(sink.events, std::vector<std::string>{"finished"});
    EXPECT_EQ(sink.outcome.mode, GenerationMode::English);

    // Super-auspicious without a surname: the notice, then an empty list.
    RunInputs super;
    super.mode = GenerationMode::SuperAuspicious;
    super.sex = g("男");
    RunControl superControl;
    RecordingSink superSink(&superControl);
    RunGeneration(super, store.db, superSink, superControl);
    EXPECT_EQ(superSink.events, (std::vector<std::string>{"notice", "finished"}));
    // The notice's text is the no-surname text, and it is the only notice in the event list above.
    EXPECT_EQ(superSink.notices[0].text, g(kNoSurname));
    EXPECT_FALSE(superSink.outcome.stopped);
    EXPECT_TRUE(superSink.outcome.rows.empty());
    EXPECT_EQ(superSink.outcome.candidateCount, 0u);
}

// Sinks here have no auto-answer, so the run waits inside each notice until the test acknowledges
// it. After each notice the test gives the worker kSettle to go wrong, then checks that only
// notices have been reported so far. The third case gets two notices, no-surname first and then
// one-character, each waiting for its own answer.
TEST_F(RunGenerationTest, TheWorkerWaitsForEachNoticeToBeAnswered) {
    RunInputs highScoreGeneration;
    highScoreGeneration.mode = GenerationMode::HighScore;
    highScoreGeneration.surname = g("张");
    highScoreGeneration.sex = g("女");
    highScoreGeneration.seed = 1;
    highScoreGeneration.generationName = {GenerationNameSetting::Kind::Second, g("明"), g("强")};
    RunInputs noSurnameOneCharacter = combination("明华国", "", 1);
    const std::pair<RunInputs, std::vector<const char*>> cases[] = {
        {combination("明华国", "张", 1), {kOneCharacter}},
        {highScoreGeneration, {kGenerationSet}},
        {noSurnameOneCharacter, {kNoSurname, kOneCharacter}},
    };
    for (const auto& c : cases) {
        const RunInputs& inputs = c.first;
        const std::vector<const char*>& notices = c.second;
        RunControl control;
        RecordingSink sink;
        // Captures by reference; the join below keeps the control and sink alive until the worker
        // is done.
        std::thread worker([&] { RunGeneration(inputs, store.db, sink, control); });
        for (size_t i = 0; i < notices.size(); ++i) {
            ASSERT_TRUE(sink.waitUntil([&] { return sink.notices.size() == i + 1; }));
            std::this_thread::sleep_for(kSettle);
            EXPECT_EQ(sink.eventsNow(), std::vector<std::string>(i + 1, "notice")) << notices[i];
            EXPECT_EQ(sink.notices[i].text, g(notices[i]));
            // Answers only the current notice, so the worker then reaches the next notice or goes
            // on to forming.
            control.acknowledgeNotice();
        }
        ASSERT_TRUE(sink.waitForEvent("finished"));
        worker.join();
        EXPECT_FALSE(sink.outcome.stopped);
        EXPECT_EQ(sink.notices.size(), notices.size());
        // Answering every notice lets the run form candidates exactly once.
        EXPECT_EQ(std::count(sink.events.begin(), sink.events.end(), "formed"), 1);
    }

    // A stop while a notice waits ends the run before any forming.
    RunControl control;
    RecordingSink sink;
    std::thread worker(
        [&] { RunGeneration(combination("明华", "张", 1), store.db, sink, control); });
    // The stop arrives while the run still waits at its only notice.
    ASSERT_TRUE(sink.waitForEvent("notice"));
    control.stop();
    ASSERT_TRUE(sink.waitForEvent("finished"));
    worker.join();
    // Stopping at a notice ends the run before forming, so no "formed" is reported.
    EXPECT_EQ(sink.events, (std::vector<std::string>{"notice", "finished"}));
    EXPECT_TRUE(sink.outcome.stopped);
}

// An uninterrupted run of the same inputs gives the reference list of 25 rows. Each pass pauses
// either before the run or from the first-row hook, checks after kSettle that nothing more was
// found and nothing finished, then resumes or stops. A resumed run must match the reference; a
// stopped one keeps only the rows found before the pause.
TEST_F(RunGenerationTest, PauseResumeAndStopBetweenCandidates) {
    const RunInputs inputs = combination("明华国伟杰", "张", 2);
    RunControl plainControl;
    RecordingSink plain(&plainControl);
    RunGeneration(inputs, store.db, plain, plainControl);
    ASSERT_EQ(plain.outcome.rows.size(), 25u);

    enum class When { BeforeTheRun, AfterTheFirstRow };
    for (const When when : {When::BeforeTheRun, When::AfterTheFirstRow}) {
        for (const bool stopInstead : {false, true}) {
            const std::string label = std::string(when == When::BeforeTheRun ? "before" : "after") +
                                      (stopInstead ? ", stop" : ", resume");
            RunControl control;
            RecordingSink sink(&control);
            if (when == When::BeforeTheRun) {
                // Paused before the run starts, the worker still forms candidates and reports
                // "formed", but finds no row, which is why the test waits for "formed".
                control.pause();
            } else {
                // Pausing from the hook on the worker's thread stops the run right after row 1,
                // before any other candidate is scored.
                sink.onFirstRow = [&] { control.pause(); };
            }
            std::thread worker([&] { RunGeneration(inputs, store.db, sink, control); });
            const size_t rowsBefore = when == When::BeforeTheRun ? 0 : 1;
            ASSERT_TRUE(sink.waitForEvent(when == When::BeforeTheRun ? "formed" : "first"));
            std::this_thread::sleep_for(kSettle);
            EXPECT_TRUE(control.paused()) << label;
            EXPECT_EQ(sink.foundNow(), rowsBefore) << label;
            const std::vector<std::string> events = sink.eventsNow();
            EXPECT_EQ(std::count(events.begin(), events.end(), "finished"), 0) << label;
            if (stopInstead) {
                control.stop();
            } else {
                control.resume();
            }
            ASSERT_TRUE(sink.waitForEvent("finished")) << label;
            worker.join();
            expectWellFormed(sink, label);
            EXPECT_EQ(sink.outcome.stopped, stopInstead) << label;
            if (stopInstead) {
                // The stopped list holds exactly the rows found before the pause: 0 or 1.
                EXPECT_EQ(sink.outcome.rows.size(), rowsBefore) << label;
            } else {
                EXPECT_FALSE(control.paused()) << label;
                // Resuming leaves nothing lost or repeated: the list equals the one from the
                // uninterrupted run.
                EXPECT_EQ(sink.outcome.rows, plain.outcome.rows) << label;
            }
        }
    }
}

// The batch size is 4, and the interval is an hour so that no timer can cut a batch short; only
// the row count decides. The 24 rows after the first divide evenly into batches of 4, so no short
// final batch remains.
TEST_F(RunGenerationTest, RowsReachTheSinkInBatches) {
    RunInputs inputs = combination("明华国伟杰", "张", 2);
    inputs.batchRows = 4;
    inputs.batchInterval = std::chrono::hours(1);
    RunControl control;
    RecordingSink sink(&control);
    RunGeneration(inputs, store.db, sink, control);
    expectWellFormed(sink, "batches");
    // Row 1 alone, then full batches of 4, then the rest: 1 + 6 * 4.
    EXPECT_EQ(sink.batches, (std::vector<size_t>{1, 4, 4, 4, 4, 4, 4}));
}

// A sink that reads only the finished list, as the terminal does.
class FinishedListSink : public RecordingSink {
public:
    using RecordingSink::RecordingSink;
    // Declining batches means rowsFound is never called, though firstRowWritten and the finished
    // list still arrive.
    bool wantsRowBatches() const override { return false; }
};

TEST_F(RunGenerationTest, ASinkWithoutBatchesGetsTheSameFinishedList) {
    const RunInputs inputs = combination("明华国伟杰", "张", 2);
    RunControl batchedControl;
    RecordingSink batched(&batchedControl);
    RunGeneration(inputs, store.db, batched, batchedControl);
    RunControl control;
    FinishedListSink sink(&control);
    RunGeneration(inputs, store.db, sink, control);
    ASSERT_FALSE(batched.outcome.rows.empty());
    // No rowsFound calls, so expectWellFormed cannot be used on this sink: its found list stays
    // empty while the outcome has rows.
    EXPECT_TRUE(sink.batches.empty());
    EXPECT_EQ(sink.events, (std::vector<std::string>{"formed", "first", "finished"}));
    EXPECT_EQ(sink.outcome.rows, batched.outcome.rows);
}

// Counts the runs that have reported something and not yet finished, over all sinks sharing it.
struct ActiveRuns {
    // active counts runs between their first callback and their finished call; most is the highest
    // value active ever reached.
    std::atomic<int> active{0};
    std::atomic<int> most{0};
    std::mutex mutex;
    // Guarded by mutex, since entries come from the runs' worker threads.
    std::vector<std::string> log;  // "start N" and "end N" in the order they happened
};

class CountingSink : public RecordingSink {
public:
    // No auto-answer, so each run that sends a notice waits until the runner answers it or stops
    // it.
    CountingSink(ActiveRuns& runs, int id) : runs_(runs), id_(id) {}
    // A run is counted from its first callback of any kind; enter ignores every call after the
    // first.
    void notice(const Notice& n) override {
        enter();
        RecordingSink::notice(n);
    }
    void candidatesFormed(size_t count) override {
        enter();
        RecordingSink::candidatesFormed(count);
    }
    void finished(RunOutcome o) override {
        // Entering here also counts a run whose first report is "finished".
        enter();
        // Lingers, so that a run the runner does not wait for overlaps the next one.
        std::this_thread::sleep_for(kSettle);
        {
            std::lock_guard lock(runs_.mutex);
            runs_.log.push_back("end " + std::to_string(id_));
        }
        // Decrements only after the pause, so a runner that started the next run without waiting
        // for this one would push most above 1.
        runs_.active.fetch_sub(1);
        RecordingSink::finished(std::move(o));
    }

private:
    // Runs on the reporting thread. entered_ is read and written without a lock, which relies on a
    // single run calling this sink.
    void enter() {
        if (entered_) {
            return;
        }
        entered_ = true;
        {
            std::lock_guard lock(runs_.mutex);
            runs_.log.push_back("start " + std::to_string(id_));
        }
        // fetch_add returns the value before the increment, so now is the count that includes this
        // run.
        const int now = runs_.active.fetch_add(1) + 1;
        int most = runs_.most.load();
        // compare_exchange_weak reloads most on failure, so the loop ends once most is at least
        // now, even if another thread raised it first.
        while (now > most && !runs_.most.compare_exchange_weak(most, now)) {
        }
    }
    ActiveRuns& runs_;
    int id_;
    bool entered_ = false;
};

// Every run lacks a surname, so each one waits at its notice. Starting the next run must stop that
// waiting run and let it finish before the new one reports anything. Leaving the block destroys
// the runner, which must stop and finish the last waiting run.
TEST_F(RunGenerationTest, RunnerStopsTheRunningRunBeforeStartingAnother) {
    ActiveRuns runs;
    std::vector<std::shared_ptr<CountingSink>> sinks;
    {
        GenerationRunner runner(store.db);
        EXPECT_FALSE(runner.running());
        // Stopping with no run is allowed and leaves the runner idle.
        runner.stop();  // nothing to stop
        // Each run waits at its notice (no surname) until the next start stops it.
        constexpr int kRuns = 5;
        for (int i = 0; i < kRuns; ++i) {
            sinks.push_back(std::make_shared<CountingSink>(runs, i));
            runner.start(combination("明华国", "", 2), sinks.back());
            // Each start is confirmed by its notice before the next one, so every earlier run is
            // stopped while it waits.
            ASSERT_TRUE(sinks.back()->waitForEvent("notice")) << i;
            EXPECT_TRUE(runner.running()) << i;
        }
        // The last one is answered and runs to its end.
        runner.acknowledgeNotice();
        ASSERT_TRUE(sinks.back()->waitForEvent("finished"));
        runner.stop();
        EXPECT_FALSE(runner.running());

        // A run left waiting is stopped when the runner goes.
        sinks.push_back(std::make_shared<CountingSink>(runs, kRuns));
        runner.start(combination("明华国", "", 2), sinks.back());
        ASSERT_TRUE(sinks.back()->waitForEvent("notice"));
    }
    // most of 1 shows no two runs overlapped, even with finished lingering for kSettle. The log
    // shows each run ended before the next one started.
    EXPECT_EQ(runs.most.load(), 1);
    EXPECT_EQ(runs.active.load(), 0);
    std::vector<std::string> expectedLog;
    for (size_t i = 0; i < sinks.size(); ++i) {
        expectedLog.push_back("start " + std::to_string(i));
        expectedLog.push_back("end " + std::to_string(i));
        // Only the fifth run, index 4, was answered and so ran to its end; every other run was
        // stopped at its notice.
        EXPECT_EQ(sinks[i]->outcome.stopped, i != sinks.size() - 2) << i;
    }
    EXPECT_EQ(runs.log, expectedLog);
    // The answered run formed its candidates from the three text characters alone, with no
    // surname: 3 × 3 = 9.
    EXPECT_EQ(sinks[sinks.size() - 2]->formedCount, 9u);
}

// Same as the direct pause test, but through the runner: the pause comes from the first-row hook,
// and the run stays running while paused.
TEST_F(RunGenerationTest, RunnerPausesAndResumesItsRun) {
    GenerationRunner runner(store.db);
    EXPECT_FALSE(runner.paused());
    auto sink = std::make_shared<RecordingSink>();
    // The hook runs on the runner's worker thread and captures the runner by reference; the runner
    // outlives the run because of stop below.
    sink->onFirstRow = [&] { runner.pause(); };
    runner.start(combination("明华国伟杰", "张", 2), sink);
    ASSERT_TRUE(sink->waitForEvent("first"));
    std::this_thread::sleep_for(kSettle);
    EXPECT_TRUE(runner.paused());
    EXPECT_TRUE(runner.running());
    EXPECT_EQ(sink->foundNow(), 1u);
    runner.resume();
    ASSERT_TRUE(sink->waitForEvent("finished"));
    // The run has already finished; stop here only clears the runner before it goes out of scope.
    runner.stop();
    EXPECT_FALSE(sink->outcome.stopped);
    EXPECT_EQ(sink->outcome.rows.size(), 25u);
}

}  // namespace
}  // namespace bn

namespace bn {
namespace {

// What a run reports on one evaluation path.
struct PathRun {
    // Only the notice texts are kept, so the two evaluation paths can be compared as plain
    // strings.
    RunOutcome outcome;
    std::vector<ResultRow> found;
    std::vector<std::string> notices;
};

// Takes the inputs by value, so each call has its own shared surname and the two paths never share
// one.
PathRun runOnPath(RunInputs inputs, SqliteDatabase& db, EvaluationPath path,
                  const std::string& surnameAtFirstRow = {}) {
    if (!surnameAtFirstRow.empty()) {
        // The surname is shared so the hook can change it mid-run. A batch size of 1 makes every
        // found row its own batch on both paths.
        inputs.liveSurname = std::make_shared<SharedSurname>(inputs.surname);
        inputs.batchRows = 1;
    }
    RunControl control;
    RecordingSink sink(&control);
    if (!surnameAtFirstRow.empty()) {
        // The worker reads the new surname from the next candidate on.
        sink.onFirstRow = [&] { inputs.liveSurname->set(surnameAtFirstRow); };
    }
    // The explicit path chooses how candidates are evaluated; everything else about the run is the
    // same on both paths.
    RunGeneration(inputs, db, sink, control, path);
    PathRun out;
    out.outcome = std::move(sink.outcome);
    out.found = std::move(sink.found);
    for (const Notice& n : sink.notices) {
        out.notices.push_back(n.text);
    }
    return out;
}

// Runs every case on both evaluation paths and requires identical rows, found rows, notices,
// candidate counts and minimum scores. Some cases change the surname once the first row is
// written. The text path must list something for every case, and all cases together must compare
// more than 1000 rows.
TEST_F(RunGenerationTest, TheStrokeTableGivesTheRowsOfTheTextPath) {
    using Kind = GenerationNameSetting::Kind;
    struct Case {
        const char* label;
        GenerationMode mode;
        const char* surname;
        const char* sex;
        int length;
        bool screen;
        const char* surnameAtFirstRow = "";
        Kind kind = Kind::None;
        NicknameStyle style = NicknameStyle::DoubleA;
        ElementFilter filter = ElementFilter::defaults();
    };
    ElementFilter byPosition;
    // Sets a different pattern of five flags for the second and third characters, so a
    // position-based filter that swapped the two rows would change the results.
    byPosition.rows[ElementFilter::SecondCharacter] = {true, {true, true, false, false, true}};
    byPosition.rows[ElementFilter::ThirdCharacter] = {true, {false, true, true, true, false}};
    const std::vector<Case> cases = {
        {"high-score", GenerationMode::HighScore, "张", "男", 2, false},
        {"high-score screened", GenerationMode::HighScore, "李", "女", 2, true},
        {"high-score one character", GenerationMode::HighScore, "欧阳", "男", 1, true},
        {"high-score second fixed", GenerationMode::HighScore, "王", "男", 2, true, "",
         Kind::Second},
        {"high-score third fixed", GenerationMode::HighScore, "于", "女", 2, false, "",
         Kind::Third},
        {"super", GenerationMode::SuperAuspicious, "张", "男", 2, false},
        {"super two-character surname", GenerationMode::SuperAuspicious, "欧阳", "女", 1, true},
        {"super by position", GenerationMode::SuperAuspicious, "李", "男", 2, false, "", Kind::None,
         NicknameStyle::DoubleA, byPosition},
        {"super, surname changed", GenerationMode::SuperAuspicious, "张", "男", 2, false, "华"},
        {"combination, surname changed", GenerationMode::Combination, "张", "男", 2, true, "欧阳"},
        {"combination one character", GenerationMode::Combination, "李", "女", 1, false},
        {"poetry", GenerationMode::Poetry, "王", "男", 2, false},
        {"nickname AA", GenerationMode::Nickname, "张", "女", 2, true},
        {"nickname 小A", GenerationMode::Nickname, "李", "男", 2, false, "", Kind::None,
         NicknameStyle::XiaoA},
        {"nickname A儿", GenerationMode::Nickname, "于", "女", 2, false, "", Kind::None,
         NicknameStyle::AEr},
    };
    size_t rowsCompared = 0;
    for (const Case& c : cases) {
        RunInputs in;
        in.mode = c.mode;
        in.surname = g(c.surname);
        in.sex = g(c.sex);
        in.nameLength = c.length;
        in.screen = c.screen;
        // A fixed seed makes the two paths form the same candidates in the same order, so their
        // rows can be compared one for one.
        in.seed = 7;
        in.generationName.kind = c.kind;
        in.generationName.secondCharacter = g("明");
        in.generationName.thirdCharacter = g("华");
        in.nicknameStyle = c.style;
        in.elementFilter = c.filter;
        // The text mixes usable characters, surname characters and characters that form no
        // candidates, so both paths are compared on each kind.
        in.combinationText = g("明华国伟杰文军李王小欧阳零空张博涛");
        in.poetryCharacters = g({"明", "华", "空", "文", "军", "杰"});
        // An empty surnameAtFirstRow starts with '\0', which leaves changed empty, and runOnPath
        // then sets no shared surname.
        const std::string changed = c.surnameAtFirstRow[0] != '\0' ? g(c.surnameAtFirstRow) : "";
        const PathRun fast = runOnPath(in, store.db, EvaluationPath::StrokeTable, changed);
        const PathRun texts = runOnPath(in, store.db, EvaluationPath::Texts, changed);
        EXPECT_FALSE(texts.outcome.rows.empty()) << c.label;
        EXPECT_EQ(fast.outcome.rows, texts.outcome.rows) << c.label;
        EXPECT_EQ(fast.found, texts.found) << c.label;
        EXPECT_EQ(fast.notices, texts.notices) << c.label;
        EXPECT_EQ(fast.outcome.candidateCount, texts.outcome.candidateCount) << c.label;
        EXPECT_EQ(fast.outcome.minimumScore, texts.outcome.minimumScore) << c.label;
        if (!changed.empty()) {
            // The change took effect: later rows carry the new surname.
            ASSERT_FALSE(texts.found.empty()) << c.label;
            // The last found row begins with the new surname, which shows the worker read the
            // change for candidates after the first row.
            EXPECT_EQ(texts.found.back()[ResultRow::Name].substr(0, changed.size()), changed)
                << c.label;
        }
        rowsCompared += texts.outcome.rows.size();
    }
    // The cases together must list more than 1000 rows, so agreement between the paths is not
    // reached on near-empty lists.
    EXPECT_GT(rowsCompared, 1000u);
}

}  // namespace
}  // namespace bn
