#include "generation/naming_session.h"

#include <algorithm>

#include "generation/books_names.h"
#include "generation/builtin_lists.h"
#include "generation/export.h"
#include "generation/result_list.h"
#include "generation/run_generation.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn {
namespace {

// The user's own characters lose only those the user avoids.
std::vector<std::string> withoutAvoided(std::vector<std::string> pool, const RunInputs& inputs) {
    std::erase_if(pool, [&](const std::string& c) {
        return std::find(inputs.avoidedCharacters.begin(), inputs.avoidedCharacters.end(), c) !=
               inputs.avoidedCharacters.end();
    });
    return pool;
}

std::vector<std::string> highScorePool(const PoolRequest& r) {
    return HighScorePool(r.inputs.sex, r.inputs.nameLength, r.engine, r.builtInFilter);
}

std::vector<std::string> superAuspiciousPool(const PoolRequest& r) {
    return SuperAuspiciousPool(r.inputs.sex, r.engine, r.builtInFilter);
}

std::vector<std::string> combinationPool(const PoolRequest& r) {
    return withoutAvoided(CombinationPool(r.inputs.combinationText, r.surname), r.inputs);
}

std::vector<std::string> poetryPool(const PoolRequest& r) {
    return withoutAvoided(PoetryPool(r.inputs.poetryCharacters, r.surname), r.inputs);
}

std::vector<std::string> nicknamePool(const PoolRequest& r) {
    std::vector<std::string> pool = NicknamePool(r.surname);
    if (r.builtInFilter) {
        // The surname the pool step appended is no candidate's character.
        const std::vector<std::string> surnameChars = SplitNameText(r.surname);
        std::erase_if(pool, [&](const std::string& c) {
            return std::find(surnameChars.begin(), surnameChars.end(), c) == surnameChars.end() &&
                   !r.builtInFilter(c);
        });
    }
    return pool;
}

// In the order of the mode page.
// clang-format off
const ModeTraits kModes[] = {
    // mode, key, caption, pool, forming, cap, minimum score, pauses, export file,
    // list per surname, start button runs, list shown when formed
    {GenerationMode::Classic, "classic", "经典起名", nullptr, ModeForming::ClassicText, 0,
     MinimumScoreRule::None, false, kClassicExportFile, false, true, false},
    {GenerationMode::HighScore, "high-score", "高分起名", highScorePool, ModeForming::Pairs,
     kHighScoreCap, MinimumScoreRule::HighScore, true, kHighScoreExportFile, true, true, false},
    {GenerationMode::SuperAuspicious, "super", "超吉起名", superAuspiciousPool,
     ModeForming::SuperAuspicious, kSuperAuspiciousCap, MinimumScoreRule::SuperAuspicious, true,
     kSuperAuspiciousExportFile, true, false, false},
    {GenerationMode::Poetry, "poetry", "诗词起名", poetryPool, ModeForming::Pairs, 0,
     MinimumScoreRule::None, false, nullptr, false, false, true},
    {GenerationMode::Combination, "combination", "组合起名", combinationPool, ModeForming::Pairs,
     kCombinationCap, MinimumScoreRule::None, false, nullptr, false, false, true},
    {GenerationMode::Nickname, "nickname", "起小名", nicknamePool, ModeForming::Nickname, 0,
     MinimumScoreRule::None, false, nullptr, false, false, true},
    {GenerationMode::English, "english", "起英文名", nullptr, ModeForming::EnglishList, 0,
     MinimumScoreRule::None, false, nullptr, false, false, false},
    {GenerationMode::Books, "books", "典籍起名", nullptr, ModeForming::Books, kBooksCap,
     MinimumScoreRule::Books, false, nullptr, false, true, true},
};
// clang-format on

}  // namespace

std::span<const ModeTraits> NamingModes() {
    return kModes;
}

const ModeTraits& TraitsOf(GenerationMode mode) {
    for (const ModeTraits& m : kModes) {
        if (m.mode == mode) {
            return m;
        }
    }
    return kModes[0];  // every mode has its row; the enum has no other value
}

const ModeTraits* ModeByKey(std::string_view key) {
    for (const ModeTraits& m : kModes) {
        if (key == m.key) {
            return &m;
        }
    }
    return nullptr;
}

bool RunActionAllowed(RunState state, RunAction action, const ModeTraits& mode) {
    switch (action) {
        case RunAction::Start:
            return true;  // a running run is stopped first
        case RunAction::Restart:
            // A list kept per surname is made again only once its run is over.
            return !mode.keepsListPerSurname ||
                   (state != RunState::Running && state != RunState::Paused);
        case RunAction::Pause:
            return mode.pauses && state == RunState::Running;
        case RunAction::Resume:
            return mode.pauses && state == RunState::Paused;
        case RunAction::Export:
            // A paused list is exported with every row found so far.
            return mode.exports() && state != RunState::Running;
        case RunAction::ChangeMode:
            return state != RunState::Running;
    }
    return false;
}

std::optional<std::string> SurnameProblem(const std::string& surname) {
    if (TrimNameBlanks(surname).empty()) {
        return "请输入姓氏!";
    }
    return std::nullopt;
}

std::optional<std::string> StartProblem(const RunInputs& inputs) {
    const ModeTraits& mode = TraitsOf(inputs.mode);
    if (mode.forming == ModeForming::EnglishList) {
        if (TrimNameBlanks(inputs.englishSurname).empty()) {
            return "请输入姓氏";
        }
        if (TrimNameBlanks(inputs.englishGivenName).empty()) {
            return "请输入名字";
        }
        return std::nullopt;
    }
    if (mode.forming == ModeForming::Books && inputs.bookCollections.empty()) {
        return "请至少选择一部典籍";
    }
    if (inputs.mode == GenerationMode::Combination) {
        if (std::optional<std::string> problem = CombinationTextProblem(inputs.combinationText)) {
            return gbkToUtf8OrEmpty(*problem);
        }
    }
    return std::nullopt;
}

std::optional<GenerationMode> NamingSession::activeMode() const {
    if (state_ == RunState::Running || state_ == RunState::Paused) {
        return mode_;
    }
    return std::nullopt;
}

uint64_t NamingSession::begin(GenerationMode mode) {
    mode_ = mode;
    state_ = RunState::Running;
    return ++runId_;
}

bool NamingSession::pause() {
    if (!allowed(RunAction::Pause, mode_)) {
        return false;
    }
    state_ = RunState::Paused;
    return true;
}

bool NamingSession::resume() {
    if (!allowed(RunAction::Resume, mode_)) {
        return false;
    }
    state_ = RunState::Running;
    return true;
}

bool NamingSession::finish(uint64_t run) {
    if (run != runId_ || !activeMode()) {
        return false;  // an older run, or one already ended
    }
    state_ = RunState::Finished;
    return true;
}

bool NamingSession::stop() {
    if (!activeMode()) {
        return false;
    }
    state_ = RunState::Stopped;
    return true;
}

bool NamingSession::takeNewSurname(GenerationMode mode, const std::string& surname) {
    std::string& last = lastSurnames_[mode];
    if (last == surname) {
        return false;
    }
    last = surname;
    return true;
}

std::string NamingSession::lastSurname(GenerationMode mode) const {
    const auto found = lastSurnames_.find(mode);
    return found == lastSurnames_.end() ? std::string() : found->second;
}

}  // namespace bn
