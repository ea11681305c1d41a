#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "generation/generation_name_setting.h"
#include "generation/result_row.h"

namespace bn {

class CandidateList;
class CandidatePairs;
class CharCache;
class LuckTables;
class RunControl;

// The surname box as the worker sees it: the interface thread sets it as the user types, the
// worker reads it for every candidate. Reading costs one atomic load while it is unchanged.
class SharedSurname {
public:
    explicit SharedSurname(std::string surname = {});
    void set(std::string surname);  // GBK
    std::string get() const;
    uint64_t version() const { return version_.load(std::memory_order_acquire); }

private:
    mutable std::mutex mutex_;
    std::string surname_;
    std::atomic<uint64_t> version_{0};
};

// The surname of the current candidate: fixed, or re-read from a SharedSurname when it changed.
class SurnameReader {
public:
    explicit SurnameReader(std::string fixed);
    explicit SurnameReader(std::shared_ptr<SharedSurname> live);
    const std::string& current();
    // The current surname split into its characters, kept with it.
    const std::vector<std::string>& characters() const { return characters_; }
    // Counts the surnames read so far: it changes exactly when current() has read a new one.
    uint64_t readCount() const { return readCount_; }

private:
    std::shared_ptr<SharedSurname> live_;
    uint64_t readCount_ = 0;
    uint64_t seenVersion_ = 0;
    std::string surname_;
    std::vector<std::string> characters_;
};

// Told of every row as it is written, and before the worker stops to pause, so rows waiting
// in a batch reach the list first.
class RowListener {
public:
    virtual ~RowListener() = default;
    virtual void rowWritten(const ResultRow& row) = 0;
    virtual void beforeWait() {}
    // Called every few thousand candidates, so rows found slowly still show in good time.
    virtual void tick() {}
};

inline constexpr size_t kHighScoreCap = 10000;
inline constexpr size_t kSuperAuspiciousCap = 100000;
// The combination list holds what the high-score list holds at most.
inline constexpr size_t kCombinationCap = kHighScoreCap;
inline constexpr int32_t kHighScoreTwoCharacterMinimum = 90;

// 90 for two-character names, 0 for one-character names and when a generation character is
// set for two-character names.
int32_t HighScoreMinimumScore(int nameLength, const GenerationNameSetting& setting);

// Looks at a name whose score is kept: false drops it; `warnings` receives what it says of it.
class RowScreen {
public:
    virtual ~RowScreen() = default;
    virtual bool keep(const std::string& surname, std::string_view given,
                      std::vector<std::string>& warnings) = 0;
};

// Scores the candidates in order and keeps those that reach `minimumScore`, numbered 1, 2, …
// in the order found, until `cap` rows are kept. A candidate that contains the surname (read
// anew for each candidate) is skipped unscored; candidates after the cap are not scored.
// Between candidates `control` (when given) may pause the run or end it early.
std::vector<ResultRow> FillResultList(const CandidateList& candidates, SurnameReader& surname,
                                      const CharCache& cache, const LuckTables& tables,
                                      int32_t minimumScore, size_t cap,
                                      RowListener* listener = nullptr,
                                      RunControl* control = nullptr, RowScreen* screen = nullptr);

// The names the list step kept from candidates as numbers: a row each, in the order found,
// and the scores again as numbers for the sort.
struct KeptNames {
    std::vector<ResultRow> rows;  // numbered 1, 2, … as found
    std::vector<uint8_t> scores;
};

// FillResultList over candidates as numbers: the same names in the same order, scored by one
// look-up in a StrokeScoreTable of the surname instead of an evaluation. Texts and rows are
// built only for the names kept.
KeptNames FillKeptNames(const CandidatePairs& candidates, SurnameReader& surname,
                        const CharCache& cache, const LuckTables& tables, int32_t minimumScore,
                        size_t cap, RowListener* listener = nullptr, RunControl* control = nullptr,
                        RowScreen* screen = nullptr);

// The rows of kept names as FinishResultList finishes them (sorted by score, `varied`,
// renumbered), the sort done on the numbers and the rows moved in place.
std::vector<ResultRow> FinishKeptNames(KeptNames kept, bool varied);

// Orders rows by the integer value of a column, descending; equal keys keep their order.
void SortListByScore(std::vector<ResultRow>& rows, int column = ResultRow::Score);

// Sorts by score and renumbers 1..n: the list as a finished run shows it. With `varied`, rows
// of equal score take turns by their first given character (the second-to-last character of
// the name), so the top of a list is not one character paired with many.
void FinishResultList(std::vector<ResultRow>& rows, bool varied = false);

// The reordering of `varied` alone: within each run of equal score, one row of each first
// character in order of appearance, then another of each, and so on; of a character's next
// rows the one whose last character has come up least so far goes first.
void VaryFirstCharacters(std::vector<ResultRow>& rows);

}  // namespace bn
