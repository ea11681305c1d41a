#pragma once

#include <string>
#include <vector>

#include "reference/poetry.h"

namespace bn {

class SqliteDatabase;

// The collections beside the Tang poems (诗经, 楚辞, 唐诗三百首, 宋词, 元曲, 论语 in BN_诗文) and
// the popularity figures of the poems, for the poem browser and the command line. GBK texts.

// A poem a search found.
struct PoemHit {
    int id = 0;  // Id in LM_全唐诗 (collection 全唐诗) or BN_诗文 (the others)
    std::string collection;
    std::string title;
    std::string author;
    std::string line;  // the first line holding the searched text, else the poem's first line
    long long popularity = 0;
};

// Poems whose title, author or text holds `text`, the best known first (the store's figures;
// equal figures in collection order), at most `limit`. `collection` narrows the search to one
// collection; empty searches all. A 全唐诗 poem that 唐诗三百首 holds is found once, as the
// school book has it (also when the search is narrowed to 全唐诗).
std::vector<PoemHit> SearchPoems(SqliteDatabase& db, const std::string& text,
                                 const std::string& collection, size_t limit);

// The poem a search found, whole.
Poem PoemOfHit(SqliteDatabase& db, const PoemHit& hit);

// The poets of LM_Poet, the best known first (the sum of their poems' figures), then in the
// store's order.
std::vector<std::string> PoetNamesByPopularity(SqliteDatabase& db);
// A poet's titles, the best known first, then in the store's order.
std::vector<std::string> PoemTitlesByPopularity(SqliteDatabase& db, const std::string& poet);

// The first line of a text (up to and with its 。！？；), or of the text from `from` on.
std::string FirstLineOf(const std::string& text, size_t from = 0);

}  // namespace bn
