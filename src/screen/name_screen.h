#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bn {

class SqliteDatabase;

// One syllable of a reading: the toneless letters (ASCII, ü as v) and the tone, 0 for the
// neutral tone.
struct Syllable {
    std::string letters;
    int tone = 0;
    bool operator==(const Syllable&) const = default;
};

// "hào" (GBK or UTF-8 tone marks) → {"hao", 4}; an empty syllable for text that is no pinyin.
Syllable ParseSyllable(std::string_view marked);

// What the screen knows of one character.
struct ScreenChar {
    std::string reading;  // the reading a name uses, tone-marked (GBK)
    Syllable syllable;    // the same, parsed
    int level = 0;        // Table of General Standard Chinese Characters: 1, 2, 3; 0 none
    char lean = 0;        // 'm' masculine, 'f' feminine, 'n' neutral, 0 unknown
    enum class Avoid : uint8_t { None, Technical, BadMeaning } avoid = Avoid::None;
    std::string note;      // why it is avoided (GBK)
    std::string standard;  // the standard form of a variant character, else empty (GBK)
    int syllableId = -1;   // the screen's number for syllable.letters; -1 none

    bool common() const { return level == 1 || level == 2; }
};

// A warning about a name: a short reason in Chinese (GBK), and whether the screen drops
// such a name from a list or only tells of it.
struct ScreenWarning {
    enum class Kind {
        Reading,         // reads as (or contains) a word of the lexicon
        Famous,          // the full name of a well-known person
        Meaning,         // a character with a bad meaning of its own
        RepeatsSurname,  // a given character repeats a surname character
        Avoided,         // a character the user does not want
        Rare,            // outside the common characters
        Technical,       // a character used only in technical terms
        Sex,             // a character of the other sex's lean
    };
    Kind kind;
    std::string reason;  // GBK, e.g. "谐音：会阴"
};

// The characters a parent picked themselves are only warned of for these kinds.
bool IsPickedCharacterKind(ScreenWarning::Kind kind);

// The readings, character levels and lexicon of the name screen, loaded once from the store.
// Immutable after load, so one instance serves every thread.
class NameScreen {
public:
    // An empty screen (no data): every name is clean, readings are unknown.
    NameScreen() = default;
    // Reads the three screen tables of the store; missing tables give an empty screen.
    static std::shared_ptr<const NameScreen> load(SqliteDatabase& db);

    bool empty() const { return chars_.empty(); }
    const ScreenChar* find(std::string_view character) const;

    // The syllables of a full name: the surname's own reading where it has one (曾 zēng,
    // 尉迟 yù chí), else each character's name reading.
    std::vector<Syllable> Syllables(std::string_view surname, std::string_view given) const;
    // The full name's pinyin with tone marks, syllables separated by blanks (GBK).
    std::string Pinyin(std::string_view surname, std::string_view given) const;
    // The surname's reading (GBK, tone marks), empty when unknown.
    std::string SurnameReading(std::string_view surname) const;

    // Every warning of a name. `sex` ("男"/"女" in GBK, or empty) enables the lean check;
    // `avoided` holds characters the user never wants (GBK characters).
    std::vector<ScreenWarning> Warnings(std::string_view surname, std::string_view given,
                                        std::string_view sex,
                                        const std::vector<std::string>& avoided = {}) const;

    // Whether Warnings would find nothing, without building any text: the quick test a run
    // makes for every name it keeps (most are clean).
    bool IsClean(std::string_view surname, std::string_view given, std::string_view sex,
                 const std::vector<std::string>& avoided = {}) const;

    // Whether a character may enter a pool drawn from the built-in lists: common, not
    // technical or of bad meaning, not of the other sex's lean.
    bool PoolAllows(std::string_view character, std::string_view sex) const;

    // The standard form of a variant character (疎 → 疏), else the character itself.
    std::string StandardForm(std::string_view character) const;

    size_t wordCount() const { return words_.size(); }

private:
    struct Word {
        std::string text;      // GBK
        std::string category;  // GBK
        bool toneless = false;
    };
    struct SurnameReadingRow {
        std::string marked;  // GBK, syllables separated by blanks
        std::vector<Syllable> syllables;
    };
    uint64_t keyOf(const std::vector<Syllable>& syllables, size_t begin, size_t end,
                   bool tones) const;
    void addSyllable(const std::string& letters);
    const Word* wordOf(const std::vector<Syllable>& syllables, size_t begin, size_t end) const;

    // The GBK code of a one- or two-byte character (what CharCache uses too); -1 for others.
    static int codeOf(std::string_view text, size_t& at);
    uint64_t keyOfIds(const int* ids, const int* tones, size_t count, bool withTones) const;

    // A bit per hashed key of the three word tables: nearly every run of characters a name
    // holds is no word, and one bit in a small array answers that sooner than the tables.
    static constexpr unsigned kFilterBits = 16;
    static size_t filterBit(uint64_t key) {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - kFilterBits));
    }
    bool mayHoldWord(uint64_t key) const {
        const size_t bit = filterBit(key);
        return ((wordFilter_[bit / 64] >> (bit % 64)) & 1) != 0;
    }

    std::unordered_map<std::string, ScreenChar> chars_;
    std::vector<const ScreenChar*> byCode_;              // by GBK code, filled at load
    std::unordered_map<uint64_t, size_t> wordsByCodes_;  // packed GBK codes of a word's text
    std::string male_;                                   // "男", GBK
    std::string female_;                                 // "女"
    std::string famous_;  // the category of well-known people, "人物"
    std::unordered_map<std::string, SurnameReadingRow> surnames_;
    std::vector<Word> words_;
    std::unordered_map<std::string, size_t> wordsByText_;
    std::unordered_map<uint64_t, size_t> wordsByToneless_;
    std::unordered_map<uint64_t, size_t> wordsByTones_;
    std::unordered_map<std::string, int> syllableIds_;
    std::vector<uint64_t> wordFilter_;  // filled at load, with the tables above
};

// The tone pattern of a name and a short judgement of how it reads (GBK), e.g.
// "平仄平（2-4-1声）" and "平仄相间，末字平声，读来响亮。". Advice only.
struct TonePattern {
    std::string pattern;
    std::string judgement;
};
TonePattern TonePatternOf(const std::vector<Syllable>& syllables);

}  // namespace bn
