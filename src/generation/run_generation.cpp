/*
 * Runs one naming generation on a worker thread and reports it to a GenerationSink. RunControl is
 * the meeting point of the two threads: atomic pause and stop flags, plus a mutex and condition
 * variable that the worker blocks on at checkpoints and while a notice awaits the user's OK.
 * RunGeneration takes one of three paths by the mode's forming: the English list, the classic
 * text, or candidates formed from a pool. Candidates are scored by FillKeptNames or
 * FillResultList, with rows passing through ScreenedRows and BatchingListener (and SourcedRows for
 * books), then finished unless the run was stopped. GenerationRunner owns the thread and a fresh
 * RunControl per run.
 */
#include "generation/run_generation.h"

#include <algorithm>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "evaluation/char_record.h"
#include "evaluation/luck.h"
#include "generation/books_names.h"
#include "generation/builtin_lists.h"
#include "generation/naming_session.h"
#include "screen/name_screen.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn {

// Changes the shared state under the lock, then wakes whoever waits on it.
template <typename Change>
void RunControl::update(Change change) {
    {
        // The wait predicates read the shared state under this mutex, so changing it under the
        // same lock keeps a waiter from missing a change made between its check and its sleep,
        // even though flags_ is atomic.
        std::lock_guard lock(mutex_);
        change();
    }
    // Notifying after the lock is released spares the woken thread from blocking on the mutex at
    // once.
    changed_.notify_all();
}

void RunControl::pause() {
    update([this] { flags_.fetch_or(kPause, std::memory_order_acq_rel); });
}

void RunControl::resume() {
    // Clearing only kPause through the complement mask leaves a pending kStop in place.
    update([this] { flags_.fetch_and(~kPause, std::memory_order_acq_rel); });
}

void RunControl::stop() {
    update([this] { flags_.fetch_or(kStop, std::memory_order_acq_rel); });
}

void RunControl::acknowledgeNotice() {
    update([this] { noticePending_ = false; });
}

bool RunControl::paused() const {
    return (flags_.load(std::memory_order_acquire) & kPause) != 0;
}

// Marks the worker as held and wakes waitUntilHeld before sleeping. Stop ends the wait even while
// paused, and the false return is what makes the fill loops break out.
bool RunControl::checkpoint() {
    std::unique_lock lock(mutex_);
    held_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] {
        const int flags = flags_.load(std::memory_order_acquire);
        return (flags & kPause) == 0 || (flags & kStop) != 0;
    });
    held_ = false;
    return !stopRequested();
}

// True once the worker is held at a checkpoint or its run has ended; ended_ lets a run that
// finishes without pausing release the caller before the timeout.
bool RunControl::waitUntilHeld(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return held_ || ended_; });
}

void RunControl::markEnded() {
    update([this] { ended_ = true; });
}

// Called before the notice is sent, so an acknowledgement arriving at once clears the flag rather
// than being overwritten. No notify is needed: nobody waits for the flag to become true.
void RunControl::beginNotice() {
    std::lock_guard lock(mutex_);
    noticePending_ = true;
}

// False when the run was stopped while the notice was open, so the caller ends the run.
bool RunControl::waitForAcknowledgement() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !noticePending_ || stopRequested(); });
    return !stopRequested();
}

namespace {

// Hands rows to the sink in batches: the first row at once (it closes the waiting window),
// then a batch when it is full or old enough.
class BatchingListener : public RowListener {
public:
    // A batch size of 0 is raised to 1, which hands on each row as it comes.
    BatchingListener(GenerationSink& sink, size_t maxRows, std::chrono::milliseconds interval)
        : sink_(sink), maxRows_(std::max<size_t>(maxRows, 1)), interval_(interval) {}

    void rowWritten(const ResultRow& row) override {
        // Sinks that take no batches learn only of the first row, and only once; the rows
        // themselves are not forwarded.
        if (!sink_.wantsRowBatches()) {
            if (!firstWritten_) {
                firstWritten_ = true;
                sink_.firstRowWritten();
            }
            return;
        }
        // since_ is the age of the oldest row waiting in the batch.
        if (pending_.empty()) {
            since_ = Clock::now();
        }
        pending_.push_back(row);
        // The first row is flushed before firstRowWritten, so the list already holds it when the
        // waiting window closes.
        if (!firstWritten_) {
            firstWritten_ = true;
            flush();
            sink_.firstRowWritten();
            return;
        }
        // With maxRows 50 and an interval of 200 ms, a batch goes out at its 50th row, or at the
        // first row that arrives 200 ms after the batch began.
        if (pending_.size() >= maxRows_ || Clock::now() - since_ >= interval_) {
            flush();
        }
    }
    void beforeWait() override { flush(); }
    // Reached every 4096 candidates, so a batch that has gone stale goes out even when no further
    // row arrives.
    void tick() override {
        if (!pending_.empty() && Clock::now() - since_ >= interval_) {
            flush();
        }
    }
    void flush() {
        if (!pending_.empty()) {
            sink_.rowsFound(std::exchange(pending_, {}));
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    GenerationSink& sink_;
    size_t maxRows_;
    std::chrono::milliseconds interval_;
    std::vector<ResultRow> pending_;
    Clock::time_point since_;
    bool firstWritten_ = false;
};

// Applies the name screen to every name whose score is kept.
class ScreenedRows : public RowScreen {
public:
    ScreenedRows(const NameScreen& screen, const RunInputs& inputs)
        : screen_(screen), inputs_(inputs) {}

    // Rejected names are never passed to the listener; kept names carry their warnings into the
    // row.
    bool keep(const std::string& surname, std::string_view given,
              std::vector<std::string>& warnings) override {
        return judge(surname, given, &warnings);
    }
    // Any Avoided warning rejects the name. Other warnings reject it only when screening is on and
    // the kind is not a picked-character kind; otherwise the name is kept and the reasons are
    // appended. Null reasons discards them.
    bool judge(const std::string& surname, std::string_view given,
               std::vector<std::string>* reasons) const {
        if (screen_.IsClean(surname, given, inputs_.sex, inputs_.avoidedCharacters)) {
            return true;
        }
        const std::vector<ScreenWarning> warnings =
            screen_.Warnings(surname, given, inputs_.sex, inputs_.avoidedCharacters);
        for (const ScreenWarning& w : warnings) {
            // Characters the user asked to avoid never appear; the rest only when screening.
            if (w.kind == ScreenWarning::Kind::Avoided ||
                (inputs_.screen && !IsPickedCharacterKind(w.kind))) {
                return false;
            }
        }
        if (reasons != nullptr) {
            for (const ScreenWarning& w : warnings) {
                reasons->push_back(w.reason);
            }
        }
        return true;
    }

private:
    const NameScreen& screen_;
    const RunInputs& inputs_;
};

// Books mode: gives every row the line its name was found in, on its way to the list.
class SourcedRows : public RowListener {
public:
    SourcedRows(RowListener& next, const std::vector<BookText>& texts,
                const std::vector<BookName>& names, int nameLength)
        : next_(next), texts_(texts), nameLength_(static_cast<size_t>(nameLength)) {
        for (const BookName& n : names) {
            // emplace keeps the first BookName of a repeated given name. The stored pointers
            // require `names` to stay unchanged while this object lives.
            byGiven_.emplace(n.given, &n);
        }
    }
    // With nameLength 2, the last 4 bytes of the full name are looked up. A name shorter than
    // that, or one with no match, gets no source.
    void annotate(ResultRow& row) const {
        // Book names are Chinese characters, two bytes each, at the end of the full name.
        const std::string& name = row[ResultRow::Name];
        const size_t bytes = 2 * nameLength_;
        if (name.size() >= bytes) {
            const auto found = byGiven_.find(name.substr(name.size() - bytes));
            if (found != byGiven_.end()) {
                row.source = std::make_shared<const NameSource>(SourceOf(texts_, *found->second));
            }
        }
    }
    void rowWritten(const ResultRow& row) override {
        // The listener receives a const row, so the source is set on a copy.
        ResultRow sourced = row;
        annotate(sourced);
        next_.rowWritten(sourced);
    }
    void beforeWait() override { next_.beforeWait(); }
    void tick() override { next_.tick(); }

private:
    RowListener& next_;
    const std::vector<BookText>& texts_;
    size_t nameLength_;
    std::unordered_map<std::string, const BookName*> byGiven_;
};

}  // namespace

// Every return path goes through finish, so the sink hears that the run ended however it ends.
void RunGeneration(const RunInputs& inputs, SqliteDatabase& db, GenerationSink& sink,
                   RunControl& control, EvaluationPath path) {
    SurnameReader surname =
        inputs.liveSurname ? SurnameReader(inputs.liveSurname) : SurnameReader(inputs.surname);
    // The surname at the start drives the pool, the cache, the classic text and the heaven-grid
    // minimum; scoring later reads surname.current(), which may change while a live surname is
    // being typed.
    const std::string startSurname = surname.current();
    const ModeTraits& mode = TraitsOf(inputs.mode);
    RunOutcome outcome;
    outcome.mode = inputs.mode;
    const auto finish = [&] {
        outcome.stopped = control.stopRequested();
        sink.finished(std::move(outcome));
    };
    // A notice waits for the user's OK; false when the run was stopped meanwhile.
    const auto tell = [&](const char* utf8, Notice::Icon icon) {
        control.beginNotice();
        sink.notice(Notice{utf8ToGbkOrEmpty(utf8), icon});
        return control.waitForAcknowledgement();
    };
    // A given seed makes the shuffles repeatable.
    ShuffleEngine engine(inputs.seed ? *inputs.seed : std::random_device{}());
    if (control.stopRequested()) {
        finish();  // stopped before it began (while it waited for the store, say)
        return;
    }
    if (mode.forming == ModeForming::EnglishList) {
        // Its own table, its own list: no scores, no screen; its page checked its surname.
        outcome.englishRows = ListEnglishNames(db, inputs.englishGivenName, inputs.englishStyle);
        finish();
        return;
    }

    // An empty surname only warns; the run then goes on without it, except in the super-auspicious
    // mode or when stopped during the notice.
    if (startSurname.empty()) {
        if (!tell("请输入姓氏", Notice::Icon::None) ||
            mode.minimumScore == MinimumScoreRule::SuperAuspicious) {
            // The super-auspicious minimum needs the surname's heaven grid.
            finish();
            return;
        }
    }
    const std::shared_ptr<const NameScreen> nameScreen =
        inputs.nameScreen ? inputs.nameScreen : NameScreen::load(db);
    ScreenedRows screened(*nameScreen, inputs);
    const auto isAvoided = [&](const std::string& c) {
        return std::find(inputs.avoidedCharacters.begin(), inputs.avoidedCharacters.end(), c) !=
               inputs.avoidedCharacters.end();
    };
    // The built-in lists lose what the screen keeps out; the user's own characters only those
    // the user avoids.
    PoolFilter builtInFilter;
    // The filter is left empty (keep every character) unless screening is on or characters are
    // avoided. It captures locals by reference, which stay alive for the whole run.
    if (inputs.screen || !inputs.avoidedCharacters.empty()) {
        builtInFilter = [&](const std::string& c) {
            return !isAvoided(c) && (!inputs.screen || nameScreen->PoolAllows(c, inputs.sex));
        };
    }

    if (mode.forming == ModeForming::ClassicText) {
        std::vector<std::string> entries = ClassicEntries(inputs.sex, inputs.nameLength);
        ShuffleList(entries, engine);
        // Ready names are judged as the screen judges rows, their warnings dropped.
        std::erase_if(entries, [&](const std::string& entry) {
            return !screened.judge(startSurname, entry, nullptr);
        });
        outcome.classicText = ClassicText(entries, startSurname, inputs.nameLength);
        finish();
        return;
    }
    // A mode with neither a pool nor books has nothing to form and ends with an empty outcome.
    if (mode.pool == nullptr && mode.forming != ModeForming::Books) {
        finish();
        return;
    }

    std::vector<std::string> pool;
    // Books: the names come whole from the lines; the pool is their characters.
    std::vector<BookText> bookTexts;
    std::vector<BookName> bookNames;
    if (mode.forming == ModeForming::Books) {
        const std::vector<std::string> collections =
            inputs.bookCollections.empty() ? DefaultBookCollections() : inputs.bookCollections;
        // The lines are full of characters no parent would name a child with (菜, 否, 腹): a
        // name takes only characters of the sex's built-in list, as the high-score mode does,
        // that the screen also lets into a pool.
        const std::vector<std::string> listed = SplitNameText(CharacterListForSex(inputs.sex));
        const std::unordered_set<std::string> nameCharacters(listed.begin(), listed.end());
        // Names whose given part ends with a leading word are dropped before the pool is built
        // from them.
        bookTexts = LoadBookTexts(db, collections);
        bookNames = BookNamesOf(bookTexts, inputs.nameLength, [&](std::string_view c) {
            const std::string character(c);
            return nameCharacters.contains(character) && !IsParticle(character) &&
                   !isAvoided(character) && nameScreen->PoolAllows(character, inputs.sex);
        });
        std::erase_if(bookNames, [](const BookName& n) { return EndsWithLeadingWord(n.given); });
        pool = BookPool(bookNames);
    } else {
        pool = mode.pool(PoolRequest{inputs, startSurname, engine, builtInFilter});
    }
    const bool pairs = mode.forming == ModeForming::Pairs;
    CharCache cache;
    // A fixed generation character is cached only for the pair forming, the only one that uses it.
    BuildCharCache(db, pool, startSurname, pairs ? inputs.generationName.fixedCharacter() : "",
                   cache);
    const LuckTables tables = LuckTables::load(db);
    if (control.stopRequested()) {
        finish();
        return;
    }

    // Numbers stand for texts only when every character splits back out of a name.
    const std::string fixedCharacter = pairs ? inputs.generationName.fixedCharacter() : "";
    // A book name keeps the line it came from, which only its text can look up.
    const bool numbered = path == EvaluationPath::StrokeTable &&
                          mode.forming != ModeForming::Books &&
                          std::all_of(pool.begin(), pool.end(), CandidatePairs::Plain) &&
                          (fixedCharacter.empty() || CandidatePairs::Plain(fixedCharacter));
    CandidateList candidates;
    std::optional<CandidatePairs> numbers;
    int32_t minimumScore = 0;
    if (pairs) {
        // Pair forming for one-character names tells the user the score standard is lowered first.
        if (inputs.nameLength != 2 &&
            !tell("一字名数理得分较低,所以软件自动降低评分标准!", Notice::Icon::Information)) {
            finish();
            return;
        }
        // Only two-character names without a generation setting are formed straight into numbers.
        if (numbered && inputs.nameLength == 2 &&
            inputs.generationName.kind == GenerationNameSetting::Kind::None) {
            numbers = FormPairCandidatePairs(pool, cache);
        } else {
            candidates = FormPairCandidates(pool, cache, inputs.nameLength, inputs.generationName);
        }
        if (mode.minimumScore == MinimumScoreRule::HighScore) {
            minimumScore = HighScoreMinimumScore(inputs.nameLength, inputs.generationName);
            // With a generation setting, HighScoreMinimumScore has given 0 and the notice explains
            // why every name is shown.
            if (inputs.nameLength == 2 &&
                inputs.generationName.kind != GenerationNameSetting::Kind::None &&
                !tell("设定辈份后,产生的名字较少,所以系统将显示全部名字", Notice::Icon::Warning)) {
                finish();
                return;
            }
        }
    } else if (mode.forming == ModeForming::Books) {
        std::erase_if(bookNames, [&](const BookName& n) {
            return !ElementFilterAllows(inputs.elementFilter, cache, SplitNameText(n.given));
        });
        candidates = BookCandidates(bookNames);
        minimumScore = BooksMinimumScore(inputs.nameLength);
    } else if (mode.forming == ModeForming::SuperAuspicious) {
        if (numbered) {
            numbers = FormSuperAuspiciousPairs(pool, cache, inputs.elementFilter);
        } else {
            candidates = FormSuperAuspiciousCandidates(pool, cache, inputs.elementFilter);
        }
        // Reads the start surname's heaven grid, which is why an empty surname ended this mode
        // earlier.
        minimumScore = SuperAuspiciousMinimumScore(HeavenGridLuck(startSurname, cache, tables));
    } else {
        candidates = FormNicknameCandidates(pool, cache, inputs.nicknameStyle);
    }
    if (numbered && !numbers) {
        // The smaller formings, numbered after the fact.
        numbers = CandidatePairs::FromTexts(candidates);
        if (numbers) {
            candidates = CandidateList();
        }
    }
    outcome.candidateCount = numbers ? numbers->size() : candidates.size();
    // A cap of 10000 over 3000 candidates gives 3000; a cap of 0 gives every candidate.
    const size_t cap = mode.capFor(outcome.candidateCount);
    outcome.minimumScore = minimumScore;
    sink.candidatesFormed(outcome.candidateCount);

    BatchingListener batches(sink, inputs.batchRows, inputs.batchInterval);
    // Interleaving is limited to screened two-character runs that are not nicknames.
    const bool varied =
        inputs.screen && inputs.nameLength == 2 && mode.forming != ModeForming::Nickname;
    // Built in every mode but used only for books; in other modes its book vectors are empty.
    SourcedRows sourced(batches, bookTexts, bookNames, inputs.nameLength);
    RowListener* listener = &batches;
    if (mode.forming == ModeForming::Books) {
        listener = &sourced;
    }
    if (numbers) {
        KeptNames kept = FillKeptNames(*numbers, surname, cache, tables, minimumScore, cap,
                                       listener, &control, &screened);
        // Rows still waiting in a batch reach the sink before the outcome does.
        batches.flush();
        // A stopped run keeps its rows in the order found, unsorted.
        outcome.rows = control.stopRequested() ? std::move(kept.rows)
                                               : FinishKeptNames(std::move(kept), varied);
    } else {
        std::vector<ResultRow> rows = FillResultList(
            candidates, surname, cache, tables, minimumScore, cap, listener, &control, &screened);
        batches.flush();
        // SourcedRows set the source only on the copies it passed on, so the returned rows need it
        // set again.
        if (mode.forming == ModeForming::Books) {
            for (ResultRow& row : rows) {
                sourced.annotate(row);
            }
        }
        if (!control.stopRequested()) {
            FinishResultList(rows, varied);
        }
        outcome.rows = std::move(rows);
    }
    finish();
}

// beforeRun is called on the worker thread before each run.
GenerationRunner::GenerationRunner(SqliteDatabase& db, std::function<void()> beforeRun)
    : db_(db), beforeRun_(std::move(beforeRun)) {}

GenerationRunner::~GenerationRunner() {
    stop();
}

void GenerationRunner::start(RunInputs inputs, std::shared_ptr<GenerationSink> sink) {
    std::lock_guard lock(startMutex_);
    // The old worker is stopped and joined before control_ is replaced, because that thread holds
    // a raw pointer to the old RunControl.
    if (worker_.joinable()) {
        control_->stop();
        worker_.join();
    }
    control_ = std::make_unique<RunControl>();
    // Set before the thread starts, so a check made right after start() already sees a run.
    running_.store(true, std::memory_order_release);
    worker_ = std::thread(
        [this, inputs = std::move(inputs), sink = std::move(sink), control = control_.get()] {
            if (beforeRun_) {
                beforeRun_();
            }
            RunGeneration(inputs, db_, *sink, *control);
            // Releases any pauseAndWait still waiting on a run that ended without a checkpoint.
            control->markEnded();
            running_.store(false, std::memory_order_release);
        });
}

void GenerationRunner::stop() {
    std::lock_guard lock(startMutex_);
    if (worker_.joinable()) {
        control_->stop();
        worker_.join();
    }
}

void GenerationRunner::pause() {
    std::lock_guard lock(startMutex_);
    if (control_) {
        control_->pause();
    }
}

void GenerationRunner::resume() {
    std::lock_guard lock(startMutex_);
    if (control_) {
        control_->resume();
    }
}

// Waits while holding startMutex_, so start, stop and the other calls wait up to `timeout` too.
// True when the worker is held or its run has ended.
bool GenerationRunner::pauseAndWait(std::chrono::milliseconds timeout) {
    std::lock_guard lock(startMutex_);
    if (!control_) {
        return false;
    }
    control_->pause();
    return control_->waitUntilHeld(timeout);
}

bool GenerationRunner::paused() const {
    std::lock_guard lock(startMutex_);
    return control_ && control_->paused();
}

void GenerationRunner::acknowledgeNotice() {
    std::lock_guard lock(startMutex_);
    if (control_) {
        control_->acknowledgeNotice();
    }
}

}  // namespace bn
