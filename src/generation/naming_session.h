#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generation/candidates.h"
#include "generation/generation_mode.h"

namespace bn {

struct RunInputs;

// What a mode's pool step reads: the run's inputs, the surname at the start, the shuffles'
// engine and the filter of the built-in lists (empty: keep every character).
struct PoolRequest {
    const RunInputs& inputs;
    const std::string& surname;
    ShuffleEngine& engine;
    const PoolFilter& builtInFilter;
};
// The characters a mode forms its candidates from.
using PoolStep = std::vector<std::string> (*)(const PoolRequest& request);

// How a mode forms its candidates from its pool.
enum class ModeForming {
    Pairs,            // the given name from the pool, character by character
    SuperAuspicious,  // two characters under the element filters
    Nickname,         // the nickname patterns on one character
    Books,            // whole names from the lines of the classics (the pool is unused)
    ClassicText,      // no candidates: a text of ready names
    EnglishList,      // no candidates: the English names of the given name's initial
};

// The lowest score a row of a mode needs.
enum class MinimumScoreRule {
    None,             // every scored candidate is listed
    HighScore,        // HighScoreMinimumScore: 90 for two characters, else 0
    SuperAuspicious,  // from the surname's heaven grid luck
    Books,            // BooksMinimumScore
};

// What a naming mode is, read by the worker, the window and the command line alike. Adding a
// mode is one row of the table in naming_session.cpp (and its pool and forming, where new).
struct ModeTraits {
    GenerationMode mode;
    const char* key;      // the command line's --mode value
    const char* caption;  // UTF-8, the radio button's caption
    PoolStep pool;        // nullptr for the modes without candidates
    ModeForming forming;
    // At most this many rows are kept; 0: every candidate that passes.
    size_t cap;
    MinimumScoreRule minimumScore;
    // Its run can be paused and resumed (a long run of a big list).
    bool pauses;
    // The file its list or text is exported to; nullptr: no export.
    const char* exportFile;
    // Its list belongs to the surname it was made for: the start button starts a run only
    // for a surname the mode has not listed yet, and keeps the list otherwise.
    bool keepsListPerSurname;
    // The start button of the mode page runs it at once (a mode that keeps its list per
    // surname: for a new surname only); otherwise it opens the mode's page, whose own button
    // starts the run once the page's inputs are filled.
    bool startButtonRuns;
    // The waiting window closes when the candidates are formed (the list grows visibly);
    // otherwise at the first row.
    bool listShownWhenFormed;

    bool readsNameData() const { return forming != ModeForming::ClassicText; }
    bool hasResultList() const {
        return forming != ModeForming::ClassicText && forming != ModeForming::EnglishList;
    }
    bool exports() const { return exportFile != nullptr; }
    // The rows a list of `candidates` candidates can hold at most.
    size_t capFor(size_t candidates) const {
        return cap == 0 ? candidates : std::min(cap, candidates);
    }
};

// Every mode, in the order of the mode page.
std::span<const ModeTraits> NamingModes();
const ModeTraits& TraitsOf(GenerationMode mode);
// The mode of a command-line --mode value; nullptr for an unknown one.
const ModeTraits* ModeByKey(std::string_view key);

// The state of the one run of the window.
enum class RunState {
    Idle,      // no run yet
    Running,   // the worker is at it
    Paused,    // the worker holds between candidates; its rows so far are shown
    Finished,  // the list or text is final
    Stopped,   // ended early by another start; the list keeps the rows found
};

// What the user can ask of the run.
enum class RunAction {
    Start,       // a new run from the mode page (a running one is stopped first)
    Restart,     // a new run from the mode's own page ("再生成一次")
    Pause,       // hold the worker
    Resume,      // let it go on
    Export,      // write the list to its file
    ChangeMode,  // pick another mode on the mode page
};

// Whether `action` is open in `state` for a run of `mode`.
bool RunActionAllowed(RunState state, RunAction action, const ModeTraits& mode);

// The check of the start button: the text of the "提示" message (UTF-8) when the surname
// (GBK) holds no character.
std::optional<std::string> SurnameProblem(const std::string& surname);
// A check of a mode's own inputs before its run: the text of the "提示" message (UTF-8) when
// the run must not start (the English page's names missing, too many combination characters).
std::optional<std::string> StartProblem(const RunInputs& inputs);

// The naming session of the window: the run's state and mode, and the surname each list was
// made for. Qt-free; the window shows what it says.
class NamingSession {
public:
    RunState state() const { return state_; }
    // The mode of the current run (running or paused), if any.
    std::optional<GenerationMode> activeMode() const;
    // The id of the current run; events of an older one are dropped.
    uint64_t runId() const { return runId_; }
    bool allowed(RunAction action, GenerationMode mode) const {
        return RunActionAllowed(state_, action, TraitsOf(mode));
    }

    // Transitions. begin() starts a new run (the caller has stopped the old one) and returns
    // its id; the others return false when the action is not open, and change nothing then.
    uint64_t begin(GenerationMode mode);
    bool pause();
    bool resume();
    // The run `run` ended on its own: its list is final.
    bool finish(uint64_t run);
    // The current run ended early (another start, shutdown).
    bool stop();

    // For a mode that keeps its list per surname: true, and remembers `surname`, when the
    // mode's list was made for another surname (or none yet).
    bool takeNewSurname(GenerationMode mode, const std::string& surname);
    // The surname the mode's list was made for ("" before its first run).
    std::string lastSurname(GenerationMode mode) const;

private:
    RunState state_ = RunState::Idle;
    GenerationMode mode_ = GenerationMode::Classic;
    uint64_t runId_ = 0;
    std::map<GenerationMode, std::string> lastSurnames_;
};

}  // namespace bn
