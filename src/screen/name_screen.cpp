#include "screen/name_screen.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "store/sqlite_database.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn {
namespace {

struct ToneLetter {
    std::string_view utf8;
    char letter;
    int tone;
};

constexpr ToneLetter kToneLetters[] = {
    {"ā", 'a', 1}, {"á", 'a', 2}, {"ǎ", 'a', 3}, {"à", 'a', 4}, {"ē", 'e', 1}, {"é", 'e', 2},
    {"ě", 'e', 3}, {"è", 'e', 4}, {"ī", 'i', 1}, {"í", 'i', 2}, {"ǐ", 'i', 3}, {"ì", 'i', 4},
    {"ō", 'o', 1}, {"ó", 'o', 2}, {"ǒ", 'o', 3}, {"ò", 'o', 4}, {"ū", 'u', 1}, {"ú", 'u', 2},
    {"ǔ", 'u', 3}, {"ù", 'u', 4}, {"ǖ", 'v', 1}, {"ǘ", 'v', 2}, {"ǚ", 'v', 3}, {"ǜ", 'v', 4},
    {"ü", 'v', 0}, {"ń", 'n', 2}, {"ň", 'n', 3}, {"ǹ", 'n', 4}, {"ḿ", 'm', 2}, {"ê", 'e', 0},
};

Syllable parseUtf8(std::string_view utf8) {
    Syllable s;
    size_t i = 0;
    while (i < utf8.size()) {
        const char c = utf8[i];
        if (c >= 'a' && c <= 'z') {
            s.letters += c;
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') {
            s.letters += static_cast<char>(c - 'A' + 'a');
            ++i;
            continue;
        }
        bool known = false;
        for (const ToneLetter& t : kToneLetters) {
            if (utf8.substr(i, t.utf8.size()) == t.utf8) {
                s.letters += t.letter;
                if (t.tone != 0) {
                    s.tone = t.tone;
                }
                i += t.utf8.size();
                known = true;
                break;
            }
        }
        if (!known) {
            return {};
        }
    }
    return s;
}

const std::string& gbk(const char* utf8) {
    // The few fixed texts of this file, converted once each.
    static std::unordered_map<const char*, std::string> cache;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    auto [it, added] = cache.try_emplace(utf8);
    if (added) {
        it->second = utf8ToGbkOrEmpty(utf8);
    }
    return it->second;
}

std::vector<Syllable> parseReading(std::string_view gbkText) {
    std::vector<Syllable> out;
    const std::string utf8 = gbkToUtf8OrEmpty(gbkText);
    size_t begin = 0;
    while (begin < utf8.size()) {
        size_t end = utf8.find(' ', begin);
        if (end == std::string::npos) {
            end = utf8.size();
        }
        if (end > begin) {
            out.push_back(parseUtf8(std::string_view(utf8).substr(begin, end - begin)));
        }
        begin = end + 1;
    }
    return out;
}

}  // namespace

Syllable ParseSyllable(std::string_view marked) {
    const std::vector<Syllable> s = parseReading(marked);
    return s.size() == 1 ? s[0] : Syllable{};
}

bool IsPickedCharacterKind(ScreenWarning::Kind kind) {
    using Kind = ScreenWarning::Kind;
    return kind == Kind::Rare || kind == Kind::Technical || kind == Kind::Sex;
}

std::shared_ptr<const NameScreen> NameScreen::load(SqliteDatabase& db) {
    auto screen = std::make_shared<NameScreen>();
    // The lean and the avoidance come back as ASCII letters, which need no conversion.
    QueryHandle q = db.query(
        gbk("select 汉字, 名字读音, 通用级, "
            "case 倾向 when '男' then 'm' when '女' then 'f' when '中' then 'n' else '' end, "
            "case 不宜 when '专业用字' then 't' when '字义不佳' then 'b' else '' end, "
            "说明, 标准字 from BN_字表"));
    // Thousands of characters share a reading: each is parsed once.
    std::unordered_map<std::string, Syllable> parsed;
    screen->chars_.reserve(32768);
    for (bool row = q != 0 && db.hasRow(q); row; row = db.nextRow(q)) {
        ScreenChar c;
        c.reading = db.columnText(q, 1);
        const auto [known, added] = parsed.try_emplace(c.reading);
        if (added) {
            known->second = ParseSyllable(c.reading);
        }
        c.syllable = known->second;
        c.level = db.columnInt(q, 2);
        const std::string lean = db.columnText(q, 3);
        c.lean = lean.size() == 1 ? lean[0] : 0;
        const std::string avoid = db.columnText(q, 4);
        c.avoid = avoid == "t"   ? ScreenChar::Avoid::Technical
                  : avoid == "b" ? ScreenChar::Avoid::BadMeaning
                                 : ScreenChar::Avoid::None;
        c.note = db.columnText(q, 5);
        c.standard = db.columnText(q, 6);
        screen->addSyllable(c.syllable.letters);
        screen->chars_.emplace(db.columnText(q, 0), std::move(c));
    }
    db.closeQuery(q);

    q = db.query(gbk("select 姓, 读音 from BN_姓氏读音"));
    for (bool row = q != 0 && db.hasRow(q); row; row = db.nextRow(q)) {
        SurnameReadingRow r{db.columnText(q, 1), {}};
        r.syllables = parseReading(r.marked);
        for (const Syllable& s : r.syllables) {
            screen->addSyllable(s.letters);
        }
        screen->surnames_.emplace(db.columnText(q, 0), std::move(r));
    }
    db.closeQuery(q);

    q = db.query(gbk("select 词, 类别, 匹配, 读音 from BN_屏蔽词"));
    for (bool row = q != 0 && db.hasRow(q); row; row = db.nextRow(q)) {
        Word w{db.columnText(q, 0), db.columnText(q, 1), db.columnText(q, 2) == gbk("同音")};
        const std::vector<Syllable> reading = parseReading(db.columnText(q, 3));
        for (const Syllable& s : reading) {
            screen->addSyllable(s.letters);
        }
        const size_t index = screen->words_.size();
        screen->wordsByText_.emplace(w.text, index);
        if (reading.size() >= 2) {
            screen->wordsByTones_.emplace(screen->keyOf(reading, 0, reading.size(), true), index);
            if (w.toneless) {
                screen->wordsByToneless_.emplace(screen->keyOf(reading, 0, reading.size(), false),
                                                 index);
            }
        }
        screen->words_.push_back(std::move(w));
    }
    db.closeQuery(q);

    // The quick test's tables: characters and words by their GBK codes.
    screen->byCode_.assign(65536, nullptr);
    for (auto& [text, c] : screen->chars_) {
        size_t at = 0;
        const int code = codeOf(text, at);
        if (code >= 0 && at == text.size()) {
            screen->byCode_[static_cast<size_t>(code)] = &c;
        }
        const auto id = screen->syllableIds_.find(c.syllable.letters);
        c.syllableId = id == screen->syllableIds_.end() ? -1 : id->second;
    }
    for (size_t i = 0; i < screen->words_.size(); ++i) {
        const std::string& text = screen->words_[i].text;
        uint64_t packed = 0;
        size_t at = 0;
        bool ok = true;
        while (at < text.size() && ok) {
            const int code = codeOf(text, at);
            ok = code >= 0;
            packed = (packed << 16) | static_cast<uint64_t>(code);
        }
        if (ok) {
            screen->wordsByCodes_.emplace(packed, i);
        }
    }
    screen->wordFilter_.assign((size_t{1} << kFilterBits) / 64, 0);
    for (const auto* keys :
         {&screen->wordsByCodes_, &screen->wordsByTones_, &screen->wordsByToneless_}) {
        for (const auto& [key, index] : *keys) {
            const size_t bit = filterBit(key);
            screen->wordFilter_[bit / 64] |= uint64_t{1} << (bit % 64);
        }
    }
    screen->male_ = gbk("男");
    screen->female_ = gbk("女");
    screen->famous_ = gbk("人物");
    return screen;
}

int NameScreen::codeOf(std::string_view text, size_t& at) {
    if (at >= text.size()) {
        return -1;
    }
    const auto b = static_cast<unsigned char>(text[at]);
    if (b < 0x81 || b == 0xFF) {
        ++at;
        return b;
    }
    if (at + 1 >= text.size()) {
        ++at;
        return -1;
    }
    const int code = b * 256 + static_cast<unsigned char>(text[at + 1]);
    at += 2;
    return code;
}

uint64_t NameScreen::keyOfIds(const int* ids, const int* tones, size_t count,
                              bool withTones) const {
    // The same packing as keyOf, from syllable numbers.
    uint64_t key = count;
    for (size_t i = 0; i < count; ++i) {
        if (ids[i] < 0) {
            return 0;
        }
        key = (key << 13) |
              (static_cast<uint64_t>(ids[i]) * 5 + static_cast<uint64_t>(withTones ? tones[i] : 0));
    }
    return key;
}

bool NameScreen::IsClean(std::string_view surname, std::string_view given, std::string_view sex,
                         const std::vector<std::string>& avoided) const {
    if (empty()) {
        return avoided.empty() || Warnings(surname, given, sex, avoided).empty();
    }
    constexpr size_t kMax = 8;
    int codes[kMax];
    int ids[kMax];
    int tones[kMax];
    size_t count = 0;
    size_t surnameCount = 0;
    bool aligned = true;
    // The surname: its own reading where it has one.
    const auto own = surnames_.find(std::string(surname));
    for (size_t at = 0; at < surname.size();) {
        const int code = codeOf(surname, at);
        if (code < 0 || count == kMax) {
            return Warnings(surname, given, sex, avoided).empty();
        }
        codes[count] = code;
        const ScreenChar* c = byCode_[static_cast<size_t>(code)];
        ids[count] = c != nullptr ? c->syllableId : -1;
        tones[count] = c != nullptr ? c->syllable.tone : 0;
        ++count;
    }
    surnameCount = count;
    if (own != surnames_.end()) {
        if (own->second.syllables.size() != surnameCount) {
            aligned = false;
        } else {
            for (size_t i = 0; i < surnameCount; ++i) {
                const auto id = syllableIds_.find(own->second.syllables[i].letters);
                ids[i] = id == syllableIds_.end() ? -1 : id->second;
                tones[i] = own->second.syllables[i].tone;
            }
        }
    }
    const bool male = sex == male_;
    const bool female = sex == female_;
    for (size_t at = 0; at < given.size();) {
        const size_t start = at;
        const int code = codeOf(given, at);
        if (code < 0 || count == kMax) {
            return Warnings(surname, given, sex, avoided).empty();
        }
        const ScreenChar* c = byCode_[static_cast<size_t>(code)];
        if (c == nullptr || c->avoid != ScreenChar::Avoid::None || !c->common() ||
            (male && c->lean == 'f') || (female && c->lean == 'm')) {
            return false;
        }
        for (size_t i = 0; i < surnameCount; ++i) {
            if (codes[i] == code) {
                return false;
            }
        }
        const std::string_view text = given.substr(start, at - start);
        for (const std::string& a : avoided) {
            if (a == text) {
                return false;
            }
        }
        codes[count] = code;
        ids[count] = c->syllableId;
        tones[count] = c->syllable.tone;
        ++count;
    }
    // Every run of two or more: by its characters, then by its sound.
    for (size_t length = 2; length <= count && length <= 4; ++length) {
        for (size_t begin = 0; begin + length <= count; ++begin) {
            uint64_t packed = 0;
            for (size_t i = begin; i < begin + length; ++i) {
                packed = (packed << 16) | static_cast<uint64_t>(codes[i]);
            }
            const bool whole = length == count;
            const auto isFamous = [&](size_t word) { return words_[word].category == famous_; };
            if (const auto it =
                    mayHoldWord(packed) ? wordsByCodes_.find(packed) : wordsByCodes_.end();
                it != wordsByCodes_.end() && (whole || !isFamous(it->second))) {
                return false;
            }
            if (!aligned) {
                continue;
            }
            const uint64_t toned = keyOfIds(ids + begin, tones + begin, length, true);
            if (toned == 0) {
                continue;
            }
            if (const auto it =
                    mayHoldWord(toned) ? wordsByTones_.find(toned) : wordsByTones_.end();
                it != wordsByTones_.end() && (whole || !isFamous(it->second))) {
                return false;
            }
            const uint64_t toneless = keyOfIds(ids + begin, tones + begin, length, false);
            if (const auto it = mayHoldWord(toneless) ? wordsByToneless_.find(toneless)
                                                      : wordsByToneless_.end();
                it != wordsByToneless_.end() && (whole || !isFamous(it->second))) {
                return false;
            }
        }
    }
    return true;
}

void NameScreen::addSyllable(const std::string& letters) {
    if (!letters.empty()) {
        syllableIds_.emplace(letters, static_cast<int>(syllableIds_.size()));
    }
}

uint64_t NameScreen::keyOf(const std::vector<Syllable>& syllables, size_t begin, size_t end,
                           bool tones) const {
    // 13 bits a syllable (its id times 5 tones plus the tone), the length in the top bits;
    // 0 when a syllable is unknown, which no word has.
    uint64_t key = end - begin;
    for (size_t i = begin; i < end; ++i) {
        const auto it = syllableIds_.find(syllables[i].letters);
        if (it == syllableIds_.end()) {
            return 0;
        }
        const uint64_t part = static_cast<uint64_t>(it->second) * 5 +
                              static_cast<uint64_t>(tones ? syllables[i].tone : 0);
        key = (key << 13) | part;
    }
    return key;
}

const NameScreen::Word* NameScreen::wordOf(const std::vector<Syllable>& syllables, size_t begin,
                                           size_t end) const {
    const uint64_t toned = keyOf(syllables, begin, end, true);
    if (toned == 0) {
        return nullptr;
    }
    if (const auto it = wordsByTones_.find(toned); it != wordsByTones_.end()) {
        return &words_[it->second];
    }
    if (const auto it = wordsByToneless_.find(keyOf(syllables, begin, end, false));
        it != wordsByToneless_.end()) {
        return &words_[it->second];
    }
    return nullptr;
}

const ScreenChar* NameScreen::find(std::string_view character) const {
    const auto it = chars_.find(std::string(character));
    return it == chars_.end() ? nullptr : &it->second;
}

std::vector<Syllable> NameScreen::Syllables(std::string_view surname,
                                            std::string_view given) const {
    std::vector<Syllable> out;
    if (const auto own = surnames_.find(std::string(surname)); own != surnames_.end()) {
        out = own->second.syllables;
    } else {
        for (const std::string& c : SplitNameText(surname)) {
            const ScreenChar* sc = find(c);
            out.push_back(sc != nullptr ? sc->syllable : Syllable{});
        }
    }
    for (const std::string& c : SplitNameText(given)) {
        const ScreenChar* sc = find(c);
        out.push_back(sc != nullptr ? sc->syllable : Syllable{});
    }
    return out;
}

std::string NameScreen::SurnameReading(std::string_view surname) const {
    if (const auto own = surnames_.find(std::string(surname)); own != surnames_.end()) {
        return own->second.marked;
    }
    std::string out;
    for (const std::string& c : SplitNameText(surname)) {
        const ScreenChar* sc = find(c);
        if (sc == nullptr || sc->reading.empty()) {
            return {};
        }
        out += out.empty() ? "" : " ";
        out += sc->reading;
    }
    return out;
}

std::string NameScreen::Pinyin(std::string_view surname, std::string_view given) const {
    std::string out = SurnameReading(surname);
    for (const std::string& c : SplitNameText(given)) {
        const ScreenChar* sc = find(c);
        out += out.empty() ? "" : " ";
        out += sc != nullptr && !sc->reading.empty() ? sc->reading : "?";
    }
    return out;
}

std::string NameScreen::StandardForm(std::string_view character) const {
    const ScreenChar* c = find(character);
    return c != nullptr && !c->standard.empty() ? c->standard : std::string(character);
}

bool NameScreen::PoolAllows(std::string_view character, std::string_view sex) const {
    const ScreenChar* c = find(character);
    if (c == nullptr) {
        return empty();
    }
    if (!c->common() || c->avoid != ScreenChar::Avoid::None) {
        return false;
    }
    if (sex == gbk("男")) {
        return c->lean != 'f';
    }
    if (sex == gbk("女")) {
        return c->lean != 'm';
    }
    return true;
}

std::vector<ScreenWarning> NameScreen::Warnings(std::string_view surname, std::string_view given,
                                                std::string_view sex,
                                                const std::vector<std::string>& avoided) const {
    using Kind = ScreenWarning::Kind;
    std::vector<ScreenWarning> out;
    const auto add = [&](Kind kind, std::string reason) {
        for (const ScreenWarning& w : out) {
            if (w.reason == reason) {
                return;
            }
        }
        out.push_back(ScreenWarning{kind, std::move(reason)});
    };
    const std::vector<std::string> surnameChars = SplitNameText(surname);
    const std::vector<std::string> givenChars = SplitNameText(given);
    std::vector<std::string> chars = surnameChars;
    chars.insert(chars.end(), givenChars.begin(), givenChars.end());

    // Words: the characters themselves, then the reading, over every run of two or more.
    const std::vector<Syllable> syllables = Syllables(surname, given);
    const bool aligned = syllables.size() == chars.size();
    for (size_t length = chars.size(); length >= 2; --length) {
        for (size_t begin = 0; begin + length <= chars.size(); ++begin) {
            std::string text;
            for (size_t i = begin; i < begin + length; ++i) {
                text += chars[i];
            }
            // The sound first: 王会阴 reads as 会阴 whatever its characters are.
            const Word* word = aligned ? wordOf(syllables, begin, begin + length) : nullptr;
            // A well-known person's name counts only as the whole name: 马云 is no reason to
            // drop 马云飞.
            if (word != nullptr && word->category == gbk("人物") && length != chars.size()) {
                word = nullptr;
            }
            const bool sounds = word != nullptr;
            const auto literal = wordsByText_.find(text);
            if (word == nullptr && literal != wordsByText_.end() &&
                (words_[literal->second].category != gbk("人物") || length == chars.size())) {
                word = &words_[literal->second];
            }
            if (word == nullptr) {
                continue;
            }
            if (word->category == gbk("人物")) {
                const bool same = literal != wordsByText_.end() && length == chars.size();
                add(Kind::Famous, gbk(same ? "与名人同名：" : "谐音名人：") + word->text);
            } else {
                add(Kind::Reading, gbk(sounds ? "谐音：" : "字面：") + word->text);
            }
        }
    }

    for (const std::string& c : givenChars) {
        if (std::find(surnameChars.begin(), surnameChars.end(), c) != surnameChars.end()) {
            add(Kind::RepeatsSurname, gbk("重复姓氏用字：") + c);
        }
        if (std::find(avoided.begin(), avoided.end(), c) != avoided.end()) {
            add(Kind::Avoided, gbk("避用字：") + c);
        }
        const ScreenChar* sc = find(c);
        if (sc == nullptr) {
            if (!empty()) {
                add(Kind::Rare, gbk("生僻字：") + c);
            }
            continue;
        }
        if (sc->avoid == ScreenChar::Avoid::BadMeaning) {
            add(Kind::Meaning,
                gbk("字义不佳：") + c + (sc->note.empty() ? "" : gbk("（") + sc->note + gbk("）")));
        } else if (sc->avoid == ScreenChar::Avoid::Technical) {
            add(Kind::Technical, gbk("专业用字：") + c);
        }
        if (!sc->common()) {
            add(Kind::Rare, sc->standard.empty()
                                ? gbk("生僻字：") + c
                                : gbk("异体字：") + c + gbk("（通行作") + sc->standard + gbk("）"));
        }
        if (sex == gbk("男") && sc->lean == 'f') {
            add(Kind::Sex, gbk("女孩用字：") + c);
        } else if (sex == gbk("女") && sc->lean == 'm') {
            add(Kind::Sex, gbk("男孩用字：") + c);
        }
    }
    return out;
}

TonePattern TonePatternOf(const std::vector<Syllable>& syllables) {
    TonePattern result;
    if (syllables.empty()) {
        return result;
    }
    std::string levels;
    std::string numbers;
    bool allLevel = true;
    bool allOblique = true;
    bool sameTone = true;
    bool doubleThird = false;
    for (size_t i = 0; i < syllables.size(); ++i) {
        const int tone = syllables[i].tone;
        if (tone < 1 || tone > 4) {
            return result;  // an unknown or neutral syllable: no judgement
        }
        const bool level = tone <= 2;
        levels += gbk(level ? "平" : "仄");
        numbers += (i == 0 ? "" : "-") + std::to_string(tone);
        allLevel = allLevel && level;
        allOblique = allOblique && !level;
        sameTone = sameTone && tone == syllables[0].tone;
        doubleThird = doubleThird || (i > 0 && tone == 3 && syllables[i - 1].tone == 3);
    }
    result.pattern = levels + gbk("（") + numbers + gbk("声）");
    if (sameTone) {
        result.judgement =
            gbk("各字同为第") + std::to_string(syllables[0].tone) + gbk("声，读来平直，少些起伏。");
    } else if (allLevel) {
        result.judgement = gbk("全是平声，读来轻柔舒缓，但少些顿挫。");
    } else if (allOblique) {
        result.judgement = gbk("全是仄声，读来短促拗口，少些舒展。");
    } else if (syllables.back().tone <= 2) {
        result.judgement = gbk("平仄相间，末字平声，读来响亮上扬。");
    } else {
        result.judgement = gbk("平仄相间，末字仄声，收音干脆有力。");
    }
    if (doubleThird) {
        result.judgement += gbk("相邻两字都是第三声，连读时前一字要变读第二声。");
    }
    return result;
}

}  // namespace bn
