#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "generation/candidate_pairs.h"
#include "generation/generation_mode.h"
#include "generation/generation_name_setting.h"

namespace bn {

class CharCache;
class SqliteDatabase;

// The engine every shuffle of a run draws from; seeded once per run.
using ShuffleEngine = std::mt19937_64;

// Candidate given names in forming order, duplicates kept. Stored as one byte buffer, so
// the millions of candidates of a super-auspicious run cost a few bytes each.
class CandidateList {
public:
    void append(std::string_view a, std::string_view b = {});
    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](size_t i) const;
    void reserve(size_t count, size_t bytes);
    std::vector<std::string> toVector() const;

private:
    std::string bytes_;
    std::vector<uint32_t> ends_;
};

// A uniform random permutation in place (every order equally likely).
void ShuffleList(std::vector<std::string>& list, ShuffleEngine& engine);

// The pool steps: the characters candidates are formed from, in forming order.
// High-score: the sex's list shuffled, its first 400 (two-character names) or 1000
// (one-character names) characters.
// `allowed`, when given, drops characters after the shuffle and before the cut, so the pool
// still holds 400 (or 1000) characters.
using PoolFilter = std::function<bool(const std::string& character)>;
std::vector<std::string> HighScorePool(const std::string& sex, int nameLength,
                                       ShuffleEngine& engine, const PoolFilter& allowed = {});
// Super-auspicious: the whole shuffled list of the sex.
std::vector<std::string> SuperAuspiciousPool(const std::string& sex, ShuffleEngine& engine,
                                             const PoolFilter& allowed = {});
// The most distinct characters the combination mode takes from the user's text: every pair
// of the pool is a candidate, so the work grows with the square of this number.
inline constexpr size_t kCombinationMaxCharacters = 200;
// Why the user's text cannot start a combination run (GBK message), nullopt when it can: more
// than kCombinationMaxCharacters distinct Chinese characters. The window and the command line
// refuse the same texts.
std::optional<std::string> CombinationTextProblem(const std::string& userText);
// Combination: the Chinese characters of the user's text, each once, in text order (at most
// kCombinationMaxCharacters of them), then the surname's when the text lacks the surname.
std::vector<std::string> CombinationPool(const std::string& userText, const std::string& surname);
// Poetry: the ticked captions in grid order, each once, then the surname when the text
// lacks it.
std::vector<std::string> PoetryPool(const std::vector<std::string>& tickedCaptions,
                                    const std::string& surname);
// Nickname: the male list followed by the female list, the surname appended when absent.
std::vector<std::string> NicknamePool(const std::string& surname);

// One record per pool character, per surname character and for the generation character
// (when not empty), in that order; a character without a row gets zero counts and no
// element. A character already in the cache is not queried again (the first record wins).
// Only the fields a run reads are filled: the text, the two stroke counts and the element.
void BuildCharCache(SqliteDatabase& db, const std::vector<std::string>& pool,
                    const std::string& surname, const std::string& generationCharacter,
                    CharCache& cache);

// Whether a pool character may lead a candidate: it has an element and a stroke count.
bool IsUsable(const CharCache& cache, std::string_view character);

// The standard forming. Two-character names: every usable c followed by every pool
// character, or X+c / c+X for a fixed second / third character X. One-character names:
// every usable c (the setting plays no part).
CandidateList FormPairCandidates(const std::vector<std::string>& pool, const CharCache& cache,
                                 int nameLength, const GenerationNameSetting& setting);

// The element filters of the super-auspicious mode: four rows, each a header and the five
// elements 金木水火土 in that order.
struct ElementFilter {
    enum Row { SecondCharacter = 0, ThirdCharacter = 1, MustHave = 2, MustNotHave = 3 };
    struct RowState {
        bool header = false;
        std::array<bool, 5> elements{};
    };
    std::array<RowState, 4> rows;

    // The page's initial state: row 2 with all five elements.
    static ElementFilter defaults();
};

// The four element sets a run reads (GBK texts of element characters).
struct ElementSets {
    std::string second;   // S2
    std::string third;    // S3
    std::string must;     // SM
    std::string mustNot;  // SN
};
ElementSets ElementSetsOf(const ElementFilter& filter);

// The element characters 金木水火土 (GBK), index 0..4.
const std::array<std::string, 5>& ElementCharacters();

// The super-auspicious filtering: the pool positions of L2 and L3 (when a position row is
// checked) and of LA (when an all-characters row is), each in pool order.
struct SuperAuspiciousLists {
    bool byPosition = false;
    bool byAll = false;
    std::vector<size_t> second, third, all;
};
SuperAuspiciousLists SuperAuspiciousListsOf(const std::vector<std::string>& pool,
                                            const CharCache& cache, const ElementFilter& filter);

// Super-auspicious filtering and forming over the whole pool.
CandidateList FormSuperAuspiciousCandidates(const std::vector<std::string>& pool,
                                            const CharCache& cache, const ElementFilter& filter);

// The same formings with characters as numbers, texts left for the names a list keeps: the
// super-auspicious one, and the standard one of two-character names without a generation
// character (every usable pool character followed by every pool character).
CandidatePairs FormSuperAuspiciousPairs(const std::vector<std::string>& pool,
                                        const CharCache& cache, const ElementFilter& filter);
CandidatePairs FormPairCandidatePairs(const std::vector<std::string>& pool, const CharCache& cache);

// The minimum score from the luck word of the surname's heaven grid: the best a name can
// reach with that heaven grid.
int32_t SuperAuspiciousMinimumScore(const std::string& heavenLuckWord);

// The nickname of one character in a style (GBK).
std::string NicknameOf(std::string_view character, NicknameStyle style);
// One nickname per usable pool character, in pool order.
CandidateList FormNicknameCandidates(const std::vector<std::string>& pool, const CharCache& cache,
                                     NicknameStyle style);

// The classic entries of a sex and name length (two-character list split at ",", the
// one-character list split into characters); empty for a sex other than 男 or 女.
std::vector<std::string> ClassicEntries(const std::string& sex, int nameLength);
// The classic text: surname + entry + separator per entry, an empty line after every 14th
// (two-character) or 16th (one-character) entry.
std::string ClassicText(const std::vector<std::string>& entries, const std::string& surname,
                        int nameLength);

}  // namespace bn
