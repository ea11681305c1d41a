#pragma once

#include <string>
#include <vector>

namespace bn {

class ProgramPaths;
class SqliteDatabase;

// The Tang poems of the store, for naming from a poem: the poets, a poet's poems, one poem,
// its page, and the characters a name may be picked from. All texts are GBK.

// Every row's first column of a query, in row order (GBK statement and values).
std::vector<std::string> FirstColumnOf(SqliteDatabase& db, const std::string& sql,
                                       const std::vector<std::string>& params = {});

// The poets' names in the store's order (OrderId ascending); empty when the query fails.
std::vector<std::string> PoetNames(SqliteDatabase& db);

// The titles of a poet's poems, in the store's row order.
std::vector<std::string> PoemTitlesOf(SqliteDatabase& db, const std::string& poet);

struct Poem {
    bool found = false;
    std::string collection;  // 全唐诗, or the collection of BN_诗文 the text comes from
    std::string title;
    std::string author;
    std::string text;             // 内容
    std::string firstCharacters;  // 首字母: the characters ticked when the poem is used
};

// The first row of a query selecting 标题, 作者, 内容, 首字母 and the collection, as a Poem.
Poem ReadPoem(SqliteDatabase& db, const std::string& sql, const std::vector<std::string>& params);

// The first poem with this title in the store's row order, the poet's own first when a poet is
// given (titles are often shared); found is false when none has the title. A poem of 唐诗三百首
// comes as that book has it (the version taught at school), and a title the Tang poems lack
// is looked for in the other collections (关雎, 离骚 …).
Poem PoemByTitle(SqliteDatabase& db, const std::string& title, const std::string& poet = {});

// The poem page: heading and window title "poet:title", the text with a line break after
// every "。".
std::string PoemPageHtml(const std::string& poet, const std::string& title,
                         const std::string& text);

// Writes the poem page to data/temp.html (replacing it); false when it cannot be written.
bool WritePoemPage(const ProgramPaths& paths, const std::string& poet, const std::string& title,
                   const std::string& text);

// One character box of the picker.
struct PickerBox {
    std::string character;
    bool ticked = false;
    // False for the collection's mark of an unreadable character (□): it keeps its place in
    // the grid but can never be ticked, so no name is made of it.
    bool tickable = true;
};

// The picker's boxes for a poem: every character of the text but "，", "。", line breaks and the
// brace spellings of characters the code page lacks ({日怱}), in text order (repeats and
// other marks kept), ticked when the character occurs in firstCharacters.
std::vector<PickerBox> PickerBoxes(const std::string& text, const std::string& firstCharacters);

// Where box i (1-based, grid order) sits, relative to the group box's corner: 15 boxes a row,
// 40 pixels apart, rows 20 pixels apart.
struct PickerPlace {
    int left = 0;
    int top = 0;
};
PickerPlace PickerBoxPlace(int i);
inline constexpr int kPickerBoxesPerRow = 15;
inline constexpr int kPickerBoxWidth = 70;
inline constexpr int kPickerBoxHeight = 20;

// The captions of the ticked boxes, in grid order (what the poetry mode forms names from);
// a box that is not tickable never counts.
std::vector<std::string> TickedCharacters(const std::vector<PickerBox>& boxes);

}  // namespace bn
