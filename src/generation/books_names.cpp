#include "generation/books_names.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "evaluation/char_record.h"
#include "generation/candidates.h"
#include "store/sqlite_database.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn {
namespace {

const std::string& tangCollection() {
    static const std::string name = utf8ToGbkOrEmpty("全唐诗");
    return name;
}

const std::string& schoolCollection() {
    static const std::string name = utf8ToGbkOrEmpty("唐诗三百首");
    return name;
}

void readTexts(SqliteDatabase& db, const std::string& sql, const std::vector<std::string>& params,
               const std::string& collection, std::vector<BookText>& out) {
    QueryHandle h = db.query(sql, params);
    while (db.hasRow(h)) {
        out.push_back(
            BookText{collection, db.columnText(h, 0), db.columnText(h, 1), db.columnText(h, 2)});
        db.nextRow(h);
    }
    db.closeQuery(h);
}

// One character of a clause: where it starts in the line and its text.
struct ClauseChar {
    size_t offset;
    std::string_view text;
};

}  // namespace

const std::vector<std::string>& BookCollections() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const char* n : {"诗经", "楚辞", "唐诗三百首", "全唐诗", "宋词", "元曲", "论语"}) {
            out.push_back(utf8ToGbkOrEmpty(n));
        }
        return out;
    }();
    return names;
}

std::vector<std::string> DefaultBookCollections() {
    return {BookCollections()[0], BookCollections()[1]};
}

bool IsParticle(std::string_view character) {
    // Particles and pronouns of the classics that modern names do not use; 以, 亦, 斯, 予 and
    // 尔 stay out of the list because names do take them (以沫, 亦菲, 斯年, 予安, 尔雅).
    static const std::unordered_set<std::string> particles = [] {
        std::unordered_set<std::string> set;
        for (const std::string& c : SplitNameText(utf8ToGbkOrEmpty(
                 "之乎者也矣焉哉兮其而于於所不弗勿毋莫彼此乃且夫则与诸或汝吾我曰兹"))) {
            set.insert(c);
        }
        return set;
    }();
    return particles.contains(std::string(character));
}

bool EndsWithLeadingWord(std::string_view given) {
    static const std::string leading[] = {utf8ToGbkOrEmpty("以"), utf8ToGbkOrEmpty("亦")};
    return std::any_of(std::begin(leading), std::end(leading),
                       [&](const std::string& c) { return given.ends_with(c); });
}

bool IsBookCollection(std::string_view name) {
    const auto& all = BookCollections();
    return std::find(all.begin(), all.end(), name) != all.end();
}

std::vector<BookText> LoadBookTexts(SqliteDatabase& db,
                                    const std::vector<std::string>& collections) {
    static const std::string byCollection = utf8ToGbkOrEmpty(
        "select 标题, 作者, 内容 from BN_诗文 where 典籍=? order by 热度 desc, Id");
    static const std::string tang = utf8ToGbkOrEmpty(
        "select t.标题, t.作者, t.内容 from LM_全唐诗 t left join BN_唐诗热度 h on h.Id = t.Id "
        "order by coalesce(h.热度, 0) desc, t.rowid");
    std::vector<BookText> out;
    for (const std::string& collection : collections) {
        if (!IsBookCollection(collection)) {
            continue;
        }
        if (collection != tangCollection()) {
            readTexts(db, byCollection, {collection}, collection, out);
            continue;
        }
        // The poems parents learnt at school read as they learnt them (床前明月光), not as the
        // scholarly edition has them.
        std::vector<BookText> school;
        readTexts(db, byCollection, {schoolCollection()}, schoolCollection(), school);
        std::map<std::pair<std::string, std::string>, std::string> familiar;
        for (BookText& t : school) {
            familiar.emplace(std::pair(t.title, t.author), std::move(t.text));
        }
        const size_t first = out.size();
        readTexts(db, tang, {}, collection, out);
        for (size_t i = first; i < out.size(); ++i) {
            const auto found = familiar.find({out[i].title, out[i].author});
            if (found != familiar.end()) {
                out[i].text = found->second;
            }
        }
    }
    return out;
}

std::vector<BookName> BookNamesOf(const std::vector<BookText>& texts, int nameLength,
                                  const BookCharFilter& allowed) {
    std::vector<BookName> names;
    // Names by their GBK codes, and the filter's verdict by code: millions of pairs pass by.
    std::unordered_set<uint32_t> seen;
    std::vector<int8_t> verdicts(0x10000, -1);
    const auto codeOf = [](std::string_view c) {
        return static_cast<uint32_t>(static_cast<unsigned char>(c[0]) << 8 |
                                     static_cast<unsigned char>(c[1]));
    };
    std::vector<ClauseChar> clause;
    for (uint32_t t = 0; t < texts.size(); ++t) {
        const std::string_view text = texts[t].text;
        size_t lineStart = 0;
        while (lineStart < text.size()) {
            // The line runs to its final mark, included.
            size_t lineEnd = lineStart;
            while (lineEnd < text.size()) {
                const size_t len = GbkCharLength(text, lineEnd);
                lineEnd += len;
                if (EndsLine(text.substr(lineEnd - len, len))) {
                    break;
                }
            }
            const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
            const auto addName = [&](const ClauseChar& first, const ClauseChar* second) {
                const uint32_t key = second == nullptr
                                         ? codeOf(first.text)
                                         : codeOf(first.text) << 16 | codeOf(second->text);
                if (!seen.insert(key).second) {
                    return;
                }
                BookName name;
                name.given = std::string(first.text);
                name.text = t;
                name.lineStart = static_cast<uint32_t>(lineStart);
                name.lineLength = static_cast<uint32_t>(line.size());
                name.marked[0] = static_cast<uint32_t>(first.offset);
                if (second != nullptr) {
                    name.given.append(second->text);
                    name.marked[1] = static_cast<uint32_t>(second->offset);
                }
                names.push_back(std::move(name));
            };
            // Clauses: stretches of Chinese characters between two marks.
            size_t at = 0;
            while (at < line.size()) {
                clause.clear();
                while (at < line.size()) {
                    const size_t len = GbkCharLength(line, at);
                    const std::string_view c = line.substr(at, len);
                    if (len != 2 || !IsGbHanzi(c)) {
                        at += len;
                        break;
                    }
                    // A character a name may not use is passed over; the clause goes on.
                    int8_t& verdict = verdicts[codeOf(c)];
                    if (verdict < 0) {
                        verdict = !allowed || allowed(c) ? 1 : 0;
                    }
                    if (verdict == 1) {
                        clause.push_back(ClauseChar{at, c});
                    }
                    at += len;
                }
                for (size_t i = 0; i < clause.size(); ++i) {
                    if (nameLength == 1) {
                        addName(clause[i], nullptr);
                        continue;
                    }
                    for (size_t j = i + 1; j < clause.size(); ++j) {
                        addName(clause[i], &clause[j]);
                    }
                }
            }
            lineStart = lineEnd;
        }
    }
    return names;
}

NameSource SourceOf(const std::vector<BookText>& texts, const BookName& name) {
    const BookText& book = texts.at(name.text);
    NameSource source{book.collection,
                      book.title,
                      book.author,
                      book.text.substr(name.lineStart, name.lineLength),
                      {}};
    if (!source.line.empty() && source.line.back() == '\n') {
        source.line.pop_back();
    }
    source.marked.push_back(name.marked[0]);
    if (name.given.size() > 2) {
        source.marked.push_back(name.marked[1]);
    }
    return source;
}

bool ElementFilterAllows(const ElementFilter& filter, const CharCache& cache,
                         const std::vector<std::string>& characters) {
    const ElementSets sets = ElementSetsOf(filter);
    const auto elementOf = [&](const std::string& c) -> std::string {
        const CharRecord* record = cache.find(c);
        return record != nullptr ? record->element : std::string();
    };
    const auto in = [](const std::string& set, const std::string& element) {
        return !element.empty() && set.find(element) != std::string::npos;
    };
    const auto& rows = filter.rows;
    if (rows[ElementFilter::SecondCharacter].header || rows[ElementFilter::ThirdCharacter].header) {
        if (!characters.empty() && !in(sets.second, elementOf(characters[0]))) {
            return false;
        }
        if (characters.size() > 1 && !in(sets.third, elementOf(characters[1]))) {
            return false;
        }
    }
    if (rows[ElementFilter::MustHave].header || rows[ElementFilter::MustNotHave].header) {
        for (const std::string& c : characters) {
            const std::string element = elementOf(c);
            if (!in(sets.must, element) || in(sets.mustNot, element)) {
                return false;
            }
        }
    }
    return true;
}

std::string SourceText(const NameSource& source) {
    if (source.empty()) {
        return {};
    }
    static const std::string dot = utf8ToGbkOrEmpty(" · ");
    static const std::string open = utf8ToGbkOrEmpty("【");
    static const std::string close = utf8ToGbkOrEmpty("】");
    return source.collection + dot + source.title + dot + MarkedLine(source, open, close);
}

CandidateList BookCandidates(const std::vector<BookName>& names) {
    CandidateList out;
    for (const BookName& n : names) {
        out.append(n.given);
    }
    return out;
}

std::vector<std::string> BookPool(const std::vector<BookName>& names) {
    std::vector<std::string> pool;
    std::unordered_set<std::string> seen;
    for (const BookName& n : names) {
        for (std::string& c : SplitNameText(n.given)) {
            if (seen.insert(c).second) {
                pool.push_back(std::move(c));
            }
        }
    }
    return pool;
}

int BooksMinimumScore(int nameLength) {
    return nameLength == 2 ? 80 : 0;
}

}  // namespace bn
