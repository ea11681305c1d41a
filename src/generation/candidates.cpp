/*
 * Builds the character pool of each naming mode, fills the character cache from LM_CNWord and
 * forms the candidate names that scoring reads, as texts in a CandidateList or as numbered
 * CandidatePairs. A run first takes a pool, which is shuffled, filtered, capped or deduplicated
 * depending on the mode. It then calls BuildCharCache over that pool, the surname and the
 * generation character, and only then a Form… function, because each of those keeps a character
 * only when the cache holds it as usable. The element filter becomes element sets and, from them,
 * lists of pool positions.
 */
#include "generation/candidates.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "evaluation/char_record.h"
#include "generation/builtin_lists.h"
#include "store/sqlite_database.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn {

// Names are stored back to back in one byte string and ends_ holds where each one ends:
// append("ab", "c") then append("d") leaves the bytes "abcd" and ends {3, 4}.
void CandidateList::append(std::string_view a, std::string_view b) {
    bytes_.append(a);
    bytes_.append(b);
    ends_.push_back(static_cast<uint32_t>(bytes_.size()));
}

std::string_view CandidateList::operator[](size_t i) const {
    // Entry i starts where entry i-1 ends; in the example above, entry 1 begins at 3 and runs 4 -
    // 3 = 1 byte.
    const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
}

void CandidateList::reserve(size_t count, size_t bytes) {
    ends_.reserve(count);
    bytes_.reserve(bytes);
}

std::vector<std::string> CandidateList::toVector() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (size_t i = 0; i < size(); ++i) {
        out.emplace_back((*this)[i]);
    }
    return out;
}

void ShuffleList(std::vector<std::string>& list, ShuffleEngine& engine) {
    // Fisher–Yates from the front: position p swaps with a uniform pick from p to the end, and is
    // final after its step. A list of 0 or 1 entries is left as it is.
    for (size_t p = 0; p + 1 < list.size(); ++p) {
        std::uniform_int_distribution<size_t> pick(p, list.size() - 1);
        std::swap(list[p], list[pick(engine)]);
    }
}

std::vector<std::string> HighScorePool(const std::string& sex, int nameLength,
                                       ShuffleEngine& engine, const PoolFilter& allowed) {
    std::vector<std::string> pool = SplitNameText(CharacterListForSex(sex));
    // Shuffling before the filter makes the engine draw the same numbers whatever the filter
    // removes.
    ShuffleList(pool, engine);
    if (allowed) {
        std::erase_if(pool, [&](const std::string& c) { return !allowed(c); });
    }
    // Two-character names pair each usable character with every pool character, so a pool of 400
    // caps them at 160000; one-character names may take up to 1000.
    const size_t size = nameLength == 2 ? 400 : 1000;
    if (pool.size() > size) {
        pool.resize(size);
    }
    return pool;
}

std::vector<std::string> SuperAuspiciousPool(const std::string& sex, ShuffleEngine& engine,
                                             const PoolFilter& allowed) {
    // Same shuffle and filter as HighScorePool but without a cap: every allowed character stays.
    std::vector<std::string> pool = SplitNameText(CharacterListForSex(sex));
    ShuffleList(pool, engine);
    if (allowed) {
        std::erase_if(pool, [&](const std::string& c) { return !allowed(c); });
    }
    return pool;
}

namespace {

// The distinct Chinese characters of a text in text order, at most `limit` of them; `count`
// gets how many distinct ones the whole text holds.
std::vector<std::string> distinctCharacters(const std::string& text, size_t limit, size_t& count) {
    std::vector<std::string> out;
    // A flat table over all 65536 two-byte keys stands in for a hash set; a one-byte character is
    // keyed as its byte times 256.
    std::vector<bool> seen(65536, false);  // indexed by the character's two bytes
    count = 0;
    for (std::string& c : SplitNameText(KeepChineseCharacters(text))) {
        const size_t key = static_cast<unsigned char>(c[0]) * 256u +
                           (c.size() > 1 ? static_cast<unsigned char>(c[1]) : 0u);
        if (seen[key]) {
            continue;
        }
        seen[key] = true;
        // count keeps going past limit so the caller learns the full distinct size; with limit 0
        // nothing is kept and only counting happens.
        if (++count <= limit) {
            out.push_back(std::move(c));
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> CombinationTextProblem(const std::string& userText) {
    size_t count = 0;
    distinctCharacters(userText, 0, count);
    // Repeats count once, because distinctCharacters counts only distinct characters.
    if (count <= kCombinationMaxCharacters) {
        return std::nullopt;
    }
    return utf8ToGbkOrEmpty("组合的字最多 " + std::to_string(kCombinationMaxCharacters) +
                            " 个(重复的字只算一个), 现在有 " + std::to_string(count) +
                            " 个。请删去一些字再生成。");
}

std::vector<std::string> CombinationPool(const std::string& userText, const std::string& surname) {
    size_t count = 0;
    std::string text;
    // The user's text is cut to its first kCombinationMaxCharacters distinct characters before the
    // surname is added, so the surname is never the one cut.
    for (const std::string& c : distinctCharacters(userText, kCombinationMaxCharacters, count)) {
        text += c;
    }
    // The surname joins only when the text lacks it. The final pass again keeps Chinese characters
    // only and allows four above the user's cap, which leaves room for the surname's characters.
    if (!ContainsSurname(text, surname)) {
        text += surname;
    }
    // A repeated character would only repeat candidates and rows.
    return distinctCharacters(text, kCombinationMaxCharacters + 4, count);
}

std::vector<std::string> PoetryPool(const std::vector<std::string>& tickedCaptions,
                                    const std::string& surname) {
    std::string text;
    for (const std::string& caption : tickedCaptions) {
        // An empty caption, or one the text built so far already contains as ContainsSurname
        // judges it, adds nothing.
        if (!caption.empty() && !ContainsSurname(text, caption)) {
            text += caption;
        }
    }
    if (!ContainsSurname(text, surname)) {
        text += surname;
    }
    return SplitNameText(text);
}

std::vector<std::string> NicknamePool(const std::string& surname) {
    // The two built-in lists are joined without deduplication, so a character on both lists stays
    // twice in the pool.
    std::string text = MaleCharacterList() + FemaleCharacterList();
    if (!ContainsSurname(text, surname)) {
        text += surname;
    }
    return SplitNameText(text);
}

namespace {

// How many characters one look-up asks for: far below SQLite's limit on parameters, and few
// enough statements that preparing them costs nothing next to the rows.
constexpr size_t kLookupBatch = 500;

// The rows of characters as far as a run reads them: text, two counts and element, without
// the long explanations that only the report shows. Where the table holds a character twice
// the first row counts, as a look-up of the one character finds it.
void lookupScoredFields(SqliteDatabase& db, const std::vector<std::string>& characters,
                        std::unordered_map<std::string, CharRecord>& found) {
    // Example: 1854 characters run as four statements of 500, 500, 500 and 354 placeholders, and
    // each handle is closed before the next.
    for (size_t begin = 0; begin < characters.size(); begin += kLookupBatch) {
        const size_t end = std::min(characters.size(), begin + kLookupBatch);
        std::string sql = utf8ToGbkOrEmpty(
            "select 汉字, 简体笔画数, 繁体笔画数, 五行属性 from LM_CNWord where 汉字 in (");
        for (size_t i = begin; i < end; ++i) {
            sql += i == begin ? "?" : ",?";
        }
        // Rows come in table order, so try_emplace below keeps the first row of a character and
        // ignores any later duplicate.
        sql += ") order by rowid";
        const std::vector<std::string> params(
            characters.begin() + static_cast<std::ptrdiff_t>(begin),
            characters.begin() + static_cast<std::ptrdiff_t>(end));
        QueryHandle h = db.query(sql, params);
        for (bool row = db.hasRow(h); row; row = db.nextRow(h)) {
            CharRecord r;
            r.character = db.columnText(h, 0);
            r.simplifiedStrokes = db.columnInt(h, 1);
            r.kangxiStrokes = db.columnInt(h, 2);
            r.element = db.columnText(h, 3);
            found.try_emplace(r.character, std::move(r));
        }
        db.closeQuery(h);
    }
}

}  // namespace

void BuildCharCache(SqliteDatabase& db, const std::vector<std::string>& pool,
                    const std::string& surname, const std::string& generationCharacter,
                    CharCache& cache) {
    // A generation character is a text the user typed; each of its characters is scored.
    std::vector<std::string> wanted;
    std::unordered_set<std::string> seen;
    const auto want = [&](const std::string& c) {
        // Skips empty texts, characters the cache already holds and repeats among pool, surname
        // and generation character, so each character is looked up at most once.
        if (!c.empty() && cache.find(c) == nullptr && seen.insert(c).second) {
            wanted.push_back(c);
        }
    };
    for (const std::string& c : pool) {
        want(c);
    }
    for (const std::string& c : SplitNameText(surname)) {
        want(c);
    }
    for (const std::string& c : SplitNameText(generationCharacter)) {
        want(c);
    }
    std::unordered_map<std::string, CharRecord> found;
    found.reserve(wanted.size());
    lookupScoredFields(db, wanted, found);
    for (const std::string& c : wanted) {
        const auto it = found.find(c);
        // A character the table lacks still gets a record, so cache.find finds it afterwards and a
        // later call does not look it up again; CharRecord::usable decides whether it is usable.
        if (it != found.end()) {
            cache.add(std::move(it->second));
        } else {
            // No row: the text as given, zero counts, no element.
            CharRecord record;
            record.character = c;
            cache.add(std::move(record));
        }
    }
}

bool IsUsable(const CharCache& cache, std::string_view character) {
    const CharRecord* r = cache.find(character);
    // A character never put in the cache counts as unusable, so BuildCharCache must run over the
    // pool first.
    return r != nullptr && r->usable();
}

CandidateList FormPairCandidates(const std::vector<std::string>& pool, const CharCache& cache,
                                 int nameLength, const GenerationNameSetting& setting) {
    CandidateList out;
    std::vector<const std::string*> usable;
    for (const std::string& c : pool) {
        if (IsUsable(cache, c)) {
            usable.push_back(&c);
        }
    }
    // Any length but 2 means one-character names: each usable pool character alone.
    if (nameLength != 2) {
        for (const std::string* c : usable) {
            out.append(*c);
        }
        return out;
    }
    using Kind = GenerationNameSetting::Kind;
    // With a fixed character only the other position varies: Second puts setting.secondCharacter
    // before each usable character, and Third puts setting.thirdCharacter after it.
    if (setting.kind == Kind::Second) {
        for (const std::string* c : usable) {
            out.append(setting.secondCharacter, *c);
        }
    } else if (setting.kind == Kind::Third) {
        for (const std::string* c : usable) {
            out.append(*c, setting.thirdCharacter);
        }
    } else {
        // Free pairs take usable firsts times the whole pool, and seconds are not checked. The
        // reserve assumes two two-byte characters, 4 bytes, per name. Example: a pool of 400 with
        // 380 usable gives 152000 names.
        out.reserve(usable.size() * pool.size(), usable.size() * pool.size() * 4);
        for (const std::string* c : usable) {
            for (const std::string& d : pool) {
                out.append(*c, d);
            }
        }
    }
    return out;
}

const std::array<std::string, 5>& ElementCharacters() {
    // This index order is the order of RowState::elements in checkedElements.
    static const std::array<std::string, 5> elements = {
        utf8ToGbkOrEmpty("金"), utf8ToGbkOrEmpty("木"), utf8ToGbkOrEmpty("水"),
        utf8ToGbkOrEmpty("火"), utf8ToGbkOrEmpty("土")};
    return elements;
}

ElementFilter ElementFilter::defaults() {
    ElementFilter filter;
    // Defaults check only the must-have row, with all five elements ticked, and leave the must-not
    // row empty.
    filter.rows[MustHave].header = true;
    filter.rows[MustHave].elements.fill(true);
    return filter;
}

namespace {

std::string checkedElements(const ElementFilter::RowState& row) {
    std::string text;
    for (size_t i = 0; i < 5; ++i) {
        if (row.elements[i]) {
            text += ElementCharacters()[i];
        }
    }
    return text;
}

std::string allElements() {
    std::string text;
    for (const std::string& e : ElementCharacters()) {
        text += e;
    }
    return text;
}

// A row's set when checked: its checked elements, or all five when none is checked.
std::string inclusiveSet(const ElementFilter::RowState& row) {
    // An unchecked row and a checked row with nothing ticked both mean no restriction: all five
    // elements.
    if (!row.header) {
        return allElements();
    }
    const std::string checked = checkedElements(row);
    return checked.empty() ? allElements() : checked;
}

// Whether an element text belongs to a set: the set holds it, compared character by character.
bool belongs(const std::string& element, const std::string& set) {
    return !set.empty() && ContainsSurname(set, element);
}

}  // namespace

ElementSets ElementSetsOf(const ElementFilter& filter) {
    ElementSets sets;
    sets.second = inclusiveSet(filter.rows[ElementFilter::SecondCharacter]);
    sets.third = inclusiveSet(filter.rows[ElementFilter::ThirdCharacter]);
    sets.must = inclusiveSet(filter.rows[ElementFilter::MustHave]);
    const ElementFilter::RowState& mustNot = filter.rows[ElementFilter::MustNotHave];
    // Must-not is the only row that excludes; unchecked, or checked with nothing ticked, it is
    // empty, and belongs never matches an empty set.
    sets.mustNot = mustNot.header ? checkedElements(mustNot) : std::string();
    return sets;
}

SuperAuspiciousLists SuperAuspiciousListsOf(const std::vector<std::string>& pool,
                                            const CharCache& cache, const ElementFilter& filter) {
    const ElementSets sets = ElementSetsOf(filter);
    SuperAuspiciousLists lists;
    // Each pair of rows opens its own list. With no header checked both flags are false, the lists
    // stay empty and no candidate is formed.
    lists.byPosition = filter.rows[ElementFilter::SecondCharacter].header ||
                       filter.rows[ElementFilter::ThirdCharacter].header;
    lists.byAll = filter.rows[ElementFilter::MustHave].header ||
                  filter.rows[ElementFilter::MustNotHave].header;
    for (size_t i = 0; i < pool.size(); ++i) {
        const CharRecord* r = cache.find(pool[i]);
        if (r == nullptr || !r->usable()) {
            continue;
        }
        // Once either position row is checked, both position lists fill, the unchecked one from
        // all five elements. Example: only the second row checked with 金 keeps 金 characters first
        // and any usable character second.
        if (lists.byPosition) {
            if (belongs(r->element, sets.second)) {
                lists.second.push_back(i);
            }
            if (belongs(r->element, sets.third)) {
                lists.third.push_back(i);
            }
        }
        if (lists.byAll && belongs(r->element, sets.must) && !belongs(r->element, sets.mustNot)) {
            lists.all.push_back(i);
        }
    }
    return lists;
}

CandidateList FormSuperAuspiciousCandidates(const std::vector<std::string>& pool,
                                            const CharCache& cache, const ElementFilter& filter) {
    const SuperAuspiciousLists lists = SuperAuspiciousListsOf(pool, cache, filter);
    // Example: 30 second, 20 third and 50 whole-name characters give 30×20 + 50×50 = 3100 names; a
    // pair that passes both tests is formed once in each block.
    const size_t count =
        lists.second.size() * lists.third.size() + lists.all.size() * lists.all.size();
    CandidateList out;
    out.reserve(count, count * 4);
    for (const size_t a : lists.second) {
        for (const size_t b : lists.third) {
            out.append(pool[a], pool[b]);
        }
    }
    for (const size_t a : lists.all) {
        for (const size_t b : lists.all) {
            out.append(pool[a], pool[b]);
        }
    }
    return out;
}

namespace {

// The numbers of some pool characters, by their positions in the pool.
std::vector<uint32_t> numbersOf(const std::vector<std::string>& pool,
                                const std::vector<size_t>& positions, CandidatePairs& pairs) {
    std::vector<uint32_t> out;
    out.reserve(positions.size());
    for (const size_t i : positions) {
        out.push_back(pairs.number(pool[i]));
    }
    return out;
}

}  // namespace

CandidatePairs FormSuperAuspiciousPairs(const std::vector<std::string>& pool,
                                        const CharCache& cache, const ElementFilter& filter) {
    const SuperAuspiciousLists lists = SuperAuspiciousListsOf(pool, cache, filter);
    CandidatePairs pairs;
    // Same blocks in the same order as FormSuperAuspiciousCandidates, kept as two products.
    // Argument evaluation order may change which character gets which number, but never the texts.
    pairs.appendProduct(numbersOf(pool, lists.second, pairs), numbersOf(pool, lists.third, pairs));
    const std::vector<uint32_t> all = numbersOf(pool, lists.all, pairs);
    pairs.appendProduct(all, all);
    return pairs;
}

CandidatePairs FormPairCandidatePairs(const std::vector<std::string>& pool,
                                      const CharCache& cache) {
    CandidatePairs pairs;
    std::vector<size_t> usable, every;
    for (size_t i = 0; i < pool.size(); ++i) {
        // Every pool position is a possible second, as in the free branch of FormPairCandidates;
        // only firsts must be usable.
        every.push_back(i);
        if (IsUsable(cache, pool[i])) {
            usable.push_back(i);
        }
    }
    pairs.appendProduct(numbersOf(pool, usable, pairs), numbersOf(pool, every, pairs));
    return pairs;
}

int32_t SuperAuspiciousMinimumScore(const std::string& heavenLuckWord) {
    // Words are compared whole, so 大凶 never matches 凶, and a word not in the table gives 0.
    static const std::pair<std::string, int32_t> table[] = {{utf8ToGbkOrEmpty("大凶"), 96},
                                                            {utf8ToGbkOrEmpty("凶"), 98},
                                                            {utf8ToGbkOrEmpty("中"), 99},
                                                            {utf8ToGbkOrEmpty("吉"), 100},
                                                            {utf8ToGbkOrEmpty("大吉"), 100}};
    for (const auto& [word, minimum] : table) {
        if (word == heavenLuckWord) {
            return minimum;
        }
    }
    return 0;
}

std::string NicknameOf(std::string_view character, NicknameStyle style) {
    static const std::string xiao = utf8ToGbkOrEmpty("小");
    static const std::string er = utf8ToGbkOrEmpty("儿");
    static const std::string ah = utf8ToGbkOrEmpty("阿");
    const std::string a(character);
    // Example for 明: DoubleA 明明, XiaoA 小明, AEr 明儿, AhA 阿明.
    switch (style) {
        case NicknameStyle::DoubleA:
            return a + a;
        case NicknameStyle::XiaoA:
            return xiao + a;
        case NicknameStyle::AEr:
            return a + er;
        case NicknameStyle::AhA:
            return ah + a;
    }
    // Reached only for a value outside the four named styles, which falls back to the doubled
    // form.
    return a + a;
}

CandidateList FormNicknameCandidates(const std::vector<std::string>& pool, const CharCache& cache,
                                     NicknameStyle style) {
    CandidateList out;
    for (const std::string& c : pool) {
        // Usability is judged on the bare character, not on the nickname formed from it.
        if (IsUsable(cache, c)) {
            out.append(NicknameOf(c, style));
        }
    }
    return out;
}

std::vector<std::string> ClassicEntries(const std::string& sex, int nameLength) {
    static const std::string male = utf8ToGbkOrEmpty("男");
    static const std::string female = utf8ToGbkOrEmpty("女");
    // Any sex text but 男 or 女 gives no entries.
    if (sex != male && sex != female) {
        return {};
    }
    const bool isMale = sex == male;
    if (nameLength == 2) {
        // Each name in the two-character list ends with a comma, so splitting leaves an empty last
        // piece, which is removed below.
        std::vector<std::string> entries =
            SplitGbkText(isMale ? MaleTwoNameList() : FemaleTwoNameList(), ',');
        // An empty piece is not an entry.
        std::erase_if(entries, [](const std::string& e) { return e.empty(); });
        return entries;
    }
    return SplitNameText(isMale ? MaleSingleNameList() : FemaleSingleNameList());
}

std::string ClassicText(const std::vector<std::string>& entries, const std::string& surname,
                        int nameLength) {
    const bool two = nameLength == 2;
    // Two-character entries take a two-space gap and 14 per line, one-character entries three
    // spaces and 16. For example, 30 two-character entries break after the 14th and 28th, and the
    // last entry keeps its trailing gap.
    const std::string_view separator = two ? "  " : "   ";
    const size_t perLine = two ? 14 : 16;
    std::string text;
    text.reserve(entries.size() * (surname.size() + 8));
    for (size_t j = 1; j <= entries.size(); ++j) {
        text += surname;
        text += entries[j - 1];
        text += separator;
        if (j % perLine == 0) {
            text += "\r\n\r\n";
        }
    }
    return text;
}

}  // namespace bn
