#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/result_row.h"

namespace bn {

class CandidateList;
class CharCache;
class SqliteDatabase;
struct ElementFilter;

// Names from the books (典籍起名): given names whose characters stand in order in one line of
// 诗经, 楚辞, the Tang poems and the other collections of the store, each with its line.

// The collections in listing order (GBK): 诗经 楚辞 唐诗三百首 全唐诗 宋词 元曲 论语.
const std::vector<std::string>& BookCollections();
// What a run takes when the user chose none: 诗经 and 楚辞, whose names are the best known.
std::vector<std::string> DefaultBookCollections();
bool IsBookCollection(std::string_view name);

// One poem (or chapter) of a collection, GBK.
struct BookText {
    std::string collection;
    std::string title;
    std::string author;
    std::string text;  // lines with their marks; a line break may stand for a final mark
};

// The poems of the collections, collection by collection in the order given; within one, the
// best-known poems first (the store's popularity figures), then in the collection's order.
// 全唐诗 is read from LM_全唐诗, the others from BN_诗文; an unknown name reads nothing.
std::vector<BookText> LoadBookTexts(SqliteDatabase& db,
                                    const std::vector<std::string>& collections);

// A given name the books hold and where it was first found: the text (its place in the texts
// it was found in), the line (bytes of that text) and the name's characters in the line.
// Kept this small because all the collections together hold millions of names.
struct BookName {
    std::string given;  // GBK
    uint32_t text = 0;
    uint32_t lineStart = 0;
    uint32_t lineLength = 0;
    std::array<uint32_t, 2> marked{};  // offsets in the line; one for a one-character name
};

// Whether a GBK character is a particle of the classical texts (之 其 兮 而 乎 者 也 …): it
// holds a line together but means nothing alone, so a name of it (其流, 钟之) says nothing.
bool IsParticle(std::string_view character);

// Whether a given name (GBK) ends in a word that names take only first: 以沫 and 亦菲 are names,
// 敖以 and 飞亦 are not.
bool EndsWithLeadingWord(std::string_view given);

// The source of a name found in `texts` (the same texts BookNamesOf read).
NameSource SourceOf(const std::vector<BookText>& texts, const BookName& name);

using BookCharFilter = std::function<bool(std::string_view character)>;

// Every given name of `nameLength` (1 or 2) characters in the texts, each once, in the order
// first met. Two characters make a name when both are Chinese, both pass `allowed` and the
// first stands before the second in one stretch of text between two marks, so a pair never
// spans a comma, a full stop or a line break. A line (the quoted source) runs to the next
// 。！？； or line break.
std::vector<BookName> BookNamesOf(const std::vector<BookText>& texts, int nameLength,
                                  const BookCharFilter& allowed);

// Whether the elements of a given name (one or two characters) pass the element filters of
// the super-auspicious page: rows 0 and 1 test the first and the second character, rows 2
// and 3 every character. With no header checked every name passes; a character without an
// element passes no checked row.
bool ElementFilterAllows(const ElementFilter& filter, const CharCache& cache,
                         const std::vector<std::string>& characters);

// "诗经 · 关雎 · 窈窕【淑】女，君子好逑。" (GBK); empty for an empty source.
std::string SourceText(const NameSource& source);

// The given names of a run, as candidates in the order found.
CandidateList BookCandidates(const std::vector<BookName>& names);
// The distinct characters of the names, in the order first met: the run's pool.
std::vector<std::string> BookPool(const std::vector<BookName>& names);

// The lowest score a books run lists: the lines hold far fewer names than the built-in lists
// pair up, so the bar is lower than the high-score mode's 90; one-character names score low
// by their nature and are all listed.
int BooksMinimumScore(int nameLength);
inline constexpr size_t kBooksCap = 10000;

}  // namespace bn
