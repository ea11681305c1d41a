#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "generation/candidates.h"
#include "generation/english_names.h"
#include "generation/generation_mode.h"
#include "generation/generation_name_setting.h"
#include "generation/result_list.h"
#include "generation/result_row.h"

namespace bn {

class NameScreen;
class SqliteDatabase;

// Everything a run reads, taken from the window when the run starts (GBK texts).
struct RunInputs {
    GenerationMode mode = GenerationMode::HighScore;
    // The surname at the start. When `liveSurname` is set, it supplies the start surname and
    // is read again for every candidate, so a surname typed during a run takes effect from
    // the next candidate on.
    std::string surname;
    std::shared_ptr<SharedSurname> liveSurname;
    int nameLength = 2;  // 1 or 2
    std::string sex;     // "男" or "女"
    GenerationNameSetting generationName;

    std::string combinationText;                // Combination: the user's characters
    std::vector<std::string> poetryCharacters;  // Poetry: ticked captions in grid order
    NicknameStyle nicknameStyle = NicknameStyle::DoubleA;
    std::string englishSurname;    // English: the surname of its page, which must be filled
    std::string englishGivenName;  // English: the Chinese given name; its first character counts
    EnglishNameStyle englishStyle = EnglishNameStyle::Masculine;
    ElementFilter elementFilter = ElementFilter::defaults();
    // Books: the collections names are taken from (GBK names); the element filter applies.
    std::vector<std::string> bookCollections;

    // The name screen: rare, technical and other-sex characters stay out of the built-in
    // pools, names with an unfortunate reading or meaning stay off the lists, and rows of
    // equal score vary their first character. Off gives the plain list (rows then carry
    // their warnings); the window and the command line turn it on by default.
    bool screen = false;
    // Characters no name may use (an elder's name, say), in every mode. GBK characters.
    std::vector<std::string> avoidedCharacters;
    // The screen's data, shared between runs; read from the store when absent.
    std::shared_ptr<const NameScreen> nameScreen;

    // The shuffles' seed; a fresh random seed when absent. Same seed, same lists.
    std::optional<uint64_t> seed;
    // Rows reach the sink in batches of at most this many, or older than the interval.
    size_t batchRows = 256;
    std::chrono::milliseconds batchInterval{30};
};

// A message the user must answer with OK, captioned "提示".
struct Notice {
    enum class Icon { None, Information, Warning };
    std::string text;  // GBK
    Icon icon = Icon::None;
};

// What a run ends with.
struct RunOutcome {
    GenerationMode mode = GenerationMode::HighScore;
    bool stopped = false;                     // ended early by RunControl::stop; drop its rows
    std::vector<ResultRow> rows;              // list modes: sorted by score, numbered 1..n
    std::string classicText;                  // Classic: the whole text of the edit box
    std::vector<EnglishNameRow> englishRows;  // English: the names in table order
    size_t candidateCount = 0;                // list modes: candidates formed
    int32_t minimumScore = 0;
};

// How the worker reports. Called on the worker thread, in this order: notices, candidates
// formed, row batches (with firstRowWritten right after the batch holding row 1), finished
// (always last, also after a stop). No call may wait for the interface thread: post and
// return. After `notice` the worker waits for RunControl::acknowledgeNotice (or a stop).
class GenerationSink {
public:
    virtual ~GenerationSink() = default;
    virtual void notice(const Notice& notice) = 0;
    // List modes, after forming: the poetry, combination and nickname modes close the
    // waiting window here; the others wait for the first row.
    virtual void candidatesFormed(size_t /*count*/) {}
    // Rows in the order found, numbered 1, 2, … as they are written.
    virtual void rowsFound(std::vector<ResultRow> rows) = 0;
    // False for a sink that only reads the finished list: the worker then hands it no batches
    // (rowsFound is not called) and copies no row.
    virtual bool wantsRowBatches() const { return true; }
    virtual void firstRowWritten() = 0;
    virtual void finished(RunOutcome outcome) = 0;
};

// Pause, continue and stop of the one run, checked by the worker between candidates.
class RunControl {
public:
    // Interface thread.
    void pause();
    void resume();
    void stop();
    void acknowledgeNotice();
    bool paused() const;
    // Waits until the worker holds at a pause (or the run ended); false on timeout. After it,
    // every row the worker found has been handed to the sink.
    bool waitUntilHeld(std::chrono::milliseconds timeout);

    // Worker thread.
    // Cheap test: anything to act on (a pause or a stop)?
    bool interrupted() const { return flags_.load(std::memory_order_acquire) != 0; }
    bool stopRequested() const { return (flags_.load(std::memory_order_acquire) & kStop) != 0; }
    // Waits while paused; false when the run must end.
    bool checkpoint();
    // Announces a notice before the sink shows it, so an answer given at once counts.
    void beginNotice();
    // Waits for the answer to the notice; false when the run must end.
    bool waitForAcknowledgement();
    // The run is over; nobody will hold at a pause any more.
    void markEnded();

private:
    template <typename Change>
    void update(Change change);

    static constexpr int kPause = 1;
    static constexpr int kStop = 2;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<int> flags_{0};
    bool noticePending_ = false;
    bool held_ = false;
    bool ended_ = false;
};

// How a run scores its candidates. Both give the same rows in the same order.
enum class EvaluationPath {
    // Candidates as character numbers, scored by a look-up in the surname's stroke table;
    // texts and rows only for the names kept. Runs fall back to texts where a character
    // cannot be numbered.
    StrokeTable,
    // Candidates as texts, each evaluated by ScoreCandidate: the plain algorithm, kept to
    // check the other against.
    Texts,
};

// Performs one run on the calling thread (the worker): pool step, cache, forming, listing.
// Uses the database only for the character records and the luck tables, both read once.
void RunGeneration(const RunInputs& inputs, SqliteDatabase& db, GenerationSink& sink,
                   RunControl& control, EvaluationPath path = EvaluationPath::StrokeTable);

// Owns the one worker thread: at most one run at a time. start() stops the running run and
// waits for its end before the new one begins.
class GenerationRunner {
public:
    // `beforeRun`, when given, runs on the worker before each run (waiting for the store to be
    // built, say), so the interface thread never waits for it.
    explicit GenerationRunner(SqliteDatabase& db, std::function<void()> beforeRun = {});
    ~GenerationRunner();
    GenerationRunner(const GenerationRunner&) = delete;
    GenerationRunner& operator=(const GenerationRunner&) = delete;

    void start(RunInputs inputs, std::shared_ptr<GenerationSink> sink);
    // Stops the run, if any, and waits for its worker to end.
    void stop();
    void pause();
    void resume();
    bool paused() const;
    // Pauses and waits (up to the timeout) until the worker actually holds.
    bool pauseAndWait(std::chrono::milliseconds timeout);
    void acknowledgeNotice();
    // True from start() until the run's finished() has been delivered.
    bool running() const { return running_.load(std::memory_order_acquire); }

private:
    SqliteDatabase& db_;
    std::function<void()> beforeRun_;
    mutable std::mutex startMutex_;
    std::thread worker_;
    std::unique_ptr<RunControl> control_;
    std::atomic<bool> running_{false};
};

}  // namespace bn
