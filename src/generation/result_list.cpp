#include "generation/result_list.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_map>
#include <utility>

#include "evaluation/char_record.h"
#include "evaluation/luck.h"
#include "evaluation/name_evaluation.h"
#include "evaluation/score_table.h"
#include "generation/candidate_pairs.h"
#include "generation/candidates.h"
#include "generation/run_generation.h"
#include "text/name_text.h"

namespace bn {

SharedSurname::SharedSurname(std::string surname) : surname_(std::move(surname)) {}

void SharedSurname::set(std::string surname) {
    std::lock_guard lock(mutex_);
    surname_ = std::move(surname);
    version_.fetch_add(1, std::memory_order_acq_rel);
}

std::string SharedSurname::get() const {
    std::lock_guard lock(mutex_);
    return surname_;
}

SurnameReader::SurnameReader(std::string fixed)
    : readCount_(1), surname_(std::move(fixed)), characters_(SplitNameText(surname_)) {}

SurnameReader::SurnameReader(std::shared_ptr<SharedSurname> live) : live_(std::move(live)) {
    seenVersion_ = live_->version();
    surname_ = live_->get();
    characters_ = SplitNameText(surname_);
    readCount_ = 1;
}

const std::string& SurnameReader::current() {
    if (live_ && live_->version() != seenVersion_) {
        seenVersion_ = live_->version();
        surname_ = live_->get();
        characters_ = SplitNameText(surname_);
        ++readCount_;
    }
    return surname_;
}

int32_t HighScoreMinimumScore(int nameLength, const GenerationNameSetting& setting) {
    if (nameLength != 2 || setting.kind != GenerationNameSetting::Kind::None) {
        return 0;
    }
    return kHighScoreTwoCharacterMinimum;
}

std::vector<ResultRow> FillResultList(const CandidateList& candidates, SurnameReader& surname,
                                      const CharCache& cache, const LuckTables& tables,
                                      int32_t minimumScore, size_t cap, RowListener* listener,
                                      RunControl* control, RowScreen* screen) {
    std::vector<ResultRow> rows;
    rows.reserve(std::min(cap, candidates.size()));
    NameEvaluation evaluation;
    std::string fullName;
    std::vector<std::string> warnings;
    for (size_t i = 0; i < candidates.size() && rows.size() < cap; ++i) {
        if (control != nullptr && control->interrupted()) {
            if (listener != nullptr) {
                listener->beforeWait();
            }
            if (!control->checkpoint()) {
                break;
            }
        }
        if ((i & 4095) == 0 && listener != nullptr) {
            listener->tick();
        }
        const std::string_view given = candidates[i];
        const std::string& s = surname.current();
        if (ContainsCharacters(given, surname.characters())) {
            continue;
        }
        if (ScoreCandidate(s, given, cache, tables, evaluation) < minimumScore) {
            continue;
        }
        warnings.clear();
        if (screen != nullptr && !screen->keep(s, given, warnings)) {
            continue;
        }
        fullName.assign(s).append(given);
        ResultRow& row = rows.emplace_back(ResultRowOf(evaluation, fullName));
        row.warnings = warnings;
        row[ResultRow::Number] = std::to_string(rows.size());
        if (listener != nullptr) {
            listener->rowWritten(row);
        }
    }
    return rows;
}

namespace {

// The integer value of a cell's text, as the list sorts it; 0 when it holds no number.
int64_t sortKey(const std::string& text) {
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

void SortListByScore(std::vector<ResultRow>& rows, int column) {
    std::vector<std::pair<int64_t, size_t>> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        keys.emplace_back(sortKey(rows[i][column]), i);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<ResultRow> sorted;
    sorted.reserve(rows.size());
    for (const auto& [key, index] : keys) {
        sorted.push_back(std::move(rows[index]));
    }
    rows = std::move(sorted);
}

namespace {

// The last two characters of a name as GBK codes (one byte or two), without building texts;
// -1 where the name has fewer characters.
struct LastTwo {
    int32_t secondToLast = -1;
    int32_t last = -1;
    size_t count = 0;
};

LastTwo lastTwoCharacters(std::string_view name) {
    LastTwo out;
    for (size_t at = 0; at < name.size();) {
        const auto b = static_cast<unsigned char>(name[at]);
        int32_t code = b;
        if (b >= 0x81 && b != 0xFF && at + 1 < name.size()) {
            code = b * 256 + static_cast<unsigned char>(name[at + 1]);
            at += 2;
        } else {
            ++at;
        }
        out.secondToLast = out.last;
        out.last = code;
        ++out.count;
    }
    return out;
}

}  // namespace

namespace {

constexpr size_t kCodes = 65536;

// What the reordering needs of a row: its run of equal score, its first given character (the
// name's second-to-last one, kCodes when the name has fewer than three) and its last one.
struct VaryEntry {
    size_t group = 0;
    size_t key = kCodes;
    int32_t last = 0;
};

VaryEntry varyEntryOf(std::string_view name, size_t group) {
    const LastTwo t = lastTwoCharacters(name);
    return VaryEntry{
        group, t.count >= 3 && t.secondToLast >= 0 ? static_cast<size_t>(t.secondToLast) : kCodes,
        t.last >= 0 ? t.last : 0};
}

// The positions of the entries in their varied order.
std::vector<size_t> variedOrder(const std::vector<VaryEntry>& entries) {
    // How far ahead in a group the next row is looked for: enough to avoid repeating a last
    // character, small enough to keep the order close to the one found.
    constexpr size_t kLookAhead = 16;
    std::vector<int32_t> groupOf(kCodes + 1, -1);  // by first given character; kCodes: none
    std::vector<uint32_t> lastUsed(kCodes, 0);
    std::vector<size_t> order;
    order.reserve(entries.size());
    size_t begin = 0;
    while (begin < entries.size()) {
        size_t end = begin + 1;
        while (end < entries.size() && entries[end].group == entries[begin].group) {
            ++end;
        }
        // Groups by first given character, in order of first appearance.
        struct Entry {
            size_t row;
            int32_t last;
        };
        std::vector<std::vector<Entry>> groups;
        std::vector<size_t> touched;
        for (size_t i = begin; i < end; ++i) {
            const size_t key = entries[i].key;
            if (groupOf[key] < 0) {
                groupOf[key] = static_cast<int32_t>(groups.size());
                groups.emplace_back();
                touched.push_back(key);
            }
            groups[static_cast<size_t>(groupOf[key])].push_back(Entry{i, entries[i].last});
        }
        // Each turn takes one row of every group: of its next few rows, the one whose last
        // character has been used least, the earliest on a tie.
        std::vector<size_t> cursor(groups.size(), 0);
        for (size_t taken = 0; taken < end - begin;) {
            for (size_t g = 0; g < groups.size(); ++g) {
                std::vector<Entry>& group = groups[g];
                size_t& at = cursor[g];
                if (at == group.size()) {
                    continue;
                }
                size_t best = at;
                for (size_t j = at + 1; j < group.size() && j < at + kLookAhead; ++j) {
                    if (lastUsed[static_cast<size_t>(group[j].last)] <
                        lastUsed[static_cast<size_t>(group[best].last)]) {
                        best = j;
                    }
                }
                std::rotate(group.begin() + static_cast<std::ptrdiff_t>(at),
                            group.begin() + static_cast<std::ptrdiff_t>(best),
                            group.begin() + static_cast<std::ptrdiff_t>(best) + 1);
                ++lastUsed[static_cast<size_t>(group[at].last)];
                order.push_back(group[at].row);
                ++at;
                ++taken;
            }
        }
        for (size_t key : touched) {
            groupOf[key] = -1;
        }
        for (const std::vector<Entry>& group : groups) {
            for (const Entry& e : group) {
                lastUsed[static_cast<size_t>(e.last)] = 0;
            }
        }
        begin = end;
    }
    return order;
}

}  // namespace

void VaryFirstCharacters(std::vector<ResultRow>& rows) {
    std::vector<VaryEntry> entries;
    entries.reserve(rows.size());
    size_t group = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i][ResultRow::Score] != rows[i - 1][ResultRow::Score]) {
            ++group;
        }
        entries.push_back(varyEntryOf(rows[i][ResultRow::Name], group));
    }
    std::vector<ResultRow> out;
    out.reserve(rows.size());
    for (const size_t i : variedOrder(entries)) {
        out.push_back(std::move(rows[i]));
    }
    rows = std::move(out);
}

void FinishResultList(std::vector<ResultRow>& rows, bool varied) {
    SortListByScore(rows, ResultRow::Score);
    if (varied) {
        VaryFirstCharacters(rows);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i][ResultRow::Number] = std::to_string(i + 1);
    }
}

namespace {

// The scoring of candidates as numbers under one surname: the score table over the strokes of
// the run's characters and which characters are the surname's first and second.
class PairScoring {
public:
    PairScoring(const CandidatePairs& candidates, const CharCache& cache) : cache_(cache) {
        // Each character's strokes as ScoreCandidate finds them, numbered by distinct count.
        std::unordered_map<int32_t, uint32_t> classes;
        classOf_.reserve(candidates.characterCount());
        for (size_t n = 0; n < candidates.characterCount(); ++n) {
            const CharRecord* r = cache.find(candidates.character(static_cast<uint32_t>(n)));
            const int32_t k = r == nullptr ? 0 : r->kangxiStrokes;
            const auto [it, added] = classes.try_emplace(k, static_cast<uint32_t>(strokes_.size()));
            if (added) {
                strokes_.push_back(k);
            }
            classOf_.push_back(it->second);
            simplified_.push_back(r == nullptr ? 0 : r->simplifiedStrokes);
            element_.push_back(r == nullptr ? std::string() : r->element);
        }
    }

    void setSurname(const std::string& surname, const std::vector<std::string>& characters,
                    const CandidatePairs& candidates, const LuckTables& tables) {
        table_.emplace(surname, cache_, tables, strokes_);
        surnameCount_ = characters.size();
        // What a row takes from the surname: the counts and elements of its first two
        // characters, as the evaluation reads them.
        surnameSimplified_ = 0;
        surnameElements_.clear();
        const FirstTwoCharacters first = SplitFirstTwo(surname);
        for (const std::string_view c : {first.first, first.second}) {
            if (const CharRecord* r = c.empty() ? nullptr : cache_.find(c)) {
                surnameSimplified_ += r->simplifiedStrokes;
                surnameElements_ += r->element;
            }
        }
        templates_.assign((strokes_.size() + 1) * strokes_.size(), ResultRow{});
        filled_.assign(templates_.size(), false);
        matches_.assign(candidates.characterCount(), 0);
        for (size_t n = 0; n < matches_.size(); ++n) {
            const std::string& c = candidates.character(static_cast<uint32_t>(n));
            matches_[n] = static_cast<uint8_t>((surnameCount_ >= 1 && c == characters[0] ? 1 : 0) |
                                               (surnameCount_ >= 2 && c == characters[1] ? 2 : 0));
        }
    }

    // Whether the given name holds the surname, as ContainsCharacters finds it.
    bool containsSurname(uint32_t a, uint32_t b) const {
        switch (surnameCount_) {
            case 0:
                return true;
            case 1:
                return (matches_[a] & 1) != 0 || (b != CandidatePairs::kNone && (matches_[b] & 1));
            case 2:
                return b != CandidatePairs::kNone && (matches_[a] & 1) != 0 && (matches_[b] & 2);
            default:
                return false;  // a longer surname never fits in two characters
        }
    }

    int32_t score(uint32_t a, uint32_t b) const {
        return b == CandidatePairs::kNone ? table_->single(classOf_[a])
                                          : table_->pair(classOf_[a], classOf_[b]);
    }

    // The row of a kept name. The columns that follow from the strokes alone (total, grids,
    // three talents, score) are evaluated once per pair of stroke counts and copied after;
    // the name, the simplified total and the elements come from the characters.
    ResultRow row(const std::string& surname, const std::string& given, uint32_t a, uint32_t b,
                  const LuckTables& tables) {
        const size_t slot =
            (b == CandidatePairs::kNone ? strokes_.size() : classOf_[b]) * strokes_.size() +
            classOf_[a];
        if (!filled_[slot]) {
            ScoreCandidate(surname, given, cache_, tables, evaluation_);
            templates_[slot] = ResultRowOf(evaluation_, std::string());
            filled_[slot] = true;
        }
        ResultRow row = templates_[slot];
        std::string& name = row[ResultRow::Name];
        name.assign(surname).append(given);
        int32_t simplified = surnameSimplified_ + simplified_[a];
        std::string& elements = row[ResultRow::Elements];
        elements.assign(surnameElements_).append(element_[a]);
        if (b != CandidatePairs::kNone) {
            simplified += simplified_[b];
            elements.append(element_[b]);
        }
        row[ResultRow::SimplifiedStrokes] = std::to_string(simplified);
        return row;
    }

private:
    const CharCache& cache_;
    std::vector<int32_t> strokes_;
    std::vector<uint32_t> classOf_;
    std::vector<int32_t> simplified_;   // by character number
    std::vector<std::string> element_;  // by character number
    std::optional<StrokeScoreTable> table_;
    int32_t surnameSimplified_ = 0;
    std::string surnameElements_;
    std::vector<ResultRow> templates_;  // by stroke class of the second character, then the first
    std::vector<bool> filled_;
    NameEvaluation evaluation_;
    size_t surnameCount_ = 0;
    std::vector<uint8_t> matches_;
};

}  // namespace

KeptNames FillKeptNames(const CandidatePairs& candidates, SurnameReader& surname,
                        const CharCache& cache, const LuckTables& tables, int32_t minimumScore,
                        size_t cap, RowListener* listener, RunControl* control, RowScreen* screen) {
    KeptNames kept;
    // Room for every row the cap allows: the pages of the unused part are never touched, and
    // the rows are never moved as the list grows.
    kept.rows.reserve(std::min(cap, candidates.size()));
    PairScoring scoring(candidates, cache);
    uint64_t surnameRead = 0;
    size_t index = 0;
    std::vector<std::string> warnings;
    candidates.forEach([&](uint32_t a, uint32_t b) {
        if (kept.rows.size() >= cap) {
            return false;
        }
        if (control != nullptr && control->interrupted()) {
            if (listener != nullptr) {
                listener->beforeWait();
            }
            if (!control->checkpoint()) {
                return false;
            }
        }
        if ((index++ & 4095) == 0 && listener != nullptr) {
            listener->tick();
        }
        const std::string& s = surname.current();
        if (surname.readCount() != surnameRead) {
            surnameRead = surname.readCount();
            scoring.setSurname(s, surname.characters(), candidates, tables);
        }
        if (scoring.containsSurname(a, b)) {
            return true;
        }
        const int32_t score = scoring.score(a, b);
        if (score < minimumScore) {
            return true;
        }
        const std::string given = candidates.text(a, b);
        warnings.clear();
        if (screen != nullptr && !screen->keep(s, given, warnings)) {
            return true;
        }
        ResultRow& row = kept.rows.emplace_back(scoring.row(s, given, a, b, tables));
        row.warnings = warnings;
        row[ResultRow::Number] = std::to_string(kept.rows.size());
        kept.scores.push_back(static_cast<uint8_t>(score));
        if (listener != nullptr) {
            listener->rowWritten(row);
        }
        return true;
    });
    return kept;
}

std::vector<ResultRow> FinishKeptNames(KeptNames kept, bool varied) {
    std::vector<ResultRow>& rows = kept.rows;
    const std::vector<uint8_t>& scores = kept.scores;
    // Highest score first, equal scores in the order found: a counting sort on the score.
    constexpr size_t kLevels = 256;
    std::vector<size_t> start(kLevels + 1, 0);
    for (const uint8_t score : scores) {
        ++start[kLevels - score];
    }
    for (size_t i = 1; i < start.size(); ++i) {
        start[i] += start[i - 1];
    }
    std::vector<size_t> order(rows.size());
    for (size_t i = rows.size(); i-- > 0;) {
        order[--start[kLevels - scores[i]]] = i;
    }
    if (varied) {
        std::vector<VaryEntry> entries;
        entries.reserve(order.size());
        for (const size_t i : order) {
            entries.push_back(varyEntryOf(rows[i][ResultRow::Name], scores[i]));
        }
        std::vector<size_t> variedRows = variedOrder(entries);
        for (size_t& i : variedRows) {
            i = order[i];
        }
        order = std::move(variedRows);
    }
    // Position p takes the row at order[p]: followed cycle by cycle, each row moves once.
    std::vector<bool> placed(rows.size(), false);
    for (size_t p = 0; p < rows.size(); ++p) {
        if (placed[p]) {
            continue;
        }
        ResultRow held = std::move(rows[p]);
        size_t at = p;
        while (order[at] != p) {
            rows[at] = std::move(rows[order[at]]);
            placed[at] = true;
            at = order[at];
        }
        rows[at] = std::move(held);
        placed[at] = true;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i][ResultRow::Number] = std::to_string(i + 1);
    }
    return std::move(rows);
}

}  // namespace bn
