#include "reference/poetry.h"

#include <algorithm>

#include "app/program_paths.h"
#include "app/whole_file.h"
#include "report/page_file.h"
#include "store/sqlite_database.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn {
namespace {

// Walks a GBK text character by character, as the poems are stored: a byte of 0x81 or more
// leads a two-byte character, so a mark is never matched across two characters.
template <typename Emit>
void walkGbk(std::string_view text, Emit emit) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t len =
            static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
        emit(text.substr(i, len));
        i += len;
    }
}

const std::string& fullStop() {
    static const std::string mark = utf8ToGbkOrEmpty("。");
    return mark;
}

const std::string& comma() {
    static const std::string mark = utf8ToGbkOrEmpty("，");
    return mark;
}

}  // namespace

std::vector<std::string> FirstColumnOf(SqliteDatabase& db, const std::string& sql,
                                       const std::vector<std::string>& params) {
    std::vector<std::string> out;
    QueryHandle h = db.query(sql, params);
    while (db.hasRow(h)) {
        out.push_back(db.columnText(h, 0));
        db.nextRow(h);
    }
    db.closeQuery(h);
    return out;
}

std::vector<std::string> PoetNames(SqliteDatabase& db) {
    // rowid breaks ties, so poets sharing an OrderId keep one order.
    return FirstColumnOf(db, "select Poet from LM_Poet order by OrderId ASC, rowid", {});
}

std::vector<std::string> PoemTitlesOf(SqliteDatabase& db, const std::string& poet) {
    static const std::string sql =
        utf8ToGbkOrEmpty("select 标题 from LM_全唐诗 where 作者=? order by rowid");
    return FirstColumnOf(db, sql, {poet});
}

Poem ReadPoem(SqliteDatabase& db, const std::string& sql, const std::vector<std::string>& params) {
    Poem poem;
    QueryHandle h = db.query(sql, params);
    if (db.hasRow(h)) {
        poem.found = true;
        poem.title = db.columnText(h, 0);
        poem.author = db.columnText(h, 1);
        poem.text = db.columnText(h, 2);
        poem.firstCharacters = db.columnText(h, 3);
        poem.collection = db.columnText(h, 4);
    }
    db.closeQuery(h);
    return poem;
}

Poem PoemByTitle(SqliteDatabase& db, const std::string& title, const std::string& poet) {
    static const std::string tang = utf8ToGbkOrEmpty("全唐诗");
    static const std::string school = utf8ToGbkOrEmpty("唐诗三百首");
    static const std::string schoolBook = utf8ToGbkOrEmpty(
        "select 标题, 作者, 内容, 首字母, 典籍 from BN_诗文 where 典籍=? and 标题=? and "
        "(?='' or 作者=?) order by Id limit 1");
    static const std::string anyBook = utf8ToGbkOrEmpty(
        "select 标题, 作者, 内容, 首字母, 典籍 from BN_诗文 where 标题=? and (?='' or 作者=?) "
        "order by 热度 desc, Id limit 1");
    static const std::string byTitle = utf8ToGbkOrEmpty(
        "select 标题, 作者, 内容, 首字母, ? from LM_全唐诗 where 标题=? order by rowid limit 1");
    static const std::string byTitleAndPoet = utf8ToGbkOrEmpty(
        "select 标题, 作者, 内容, 首字母, ? from LM_全唐诗 where 标题=? and 作者=? "
        "order by rowid limit 1");
    Poem poem;
    const auto read = [&](const std::string& sql, const std::vector<std::string>& params) {
        poem = ReadPoem(db, sql, params);
        return poem.found;
    };
    // The version parents learnt at school first (床前明月光, not 床前看月光); then the poet's
    // own poem, as many titles are shared (相和歌辞, 春望 …); then any poem of the title.
    if (read(schoolBook, {school, title, poet, poet}) ||
        (!poet.empty() && read(byTitleAndPoet, {tang, title, poet})) ||
        read(byTitle, {tang, title})) {
        return poem;
    }
    read(anyBook, {title, poet, poet});
    return poem;
}

std::string PoemPageHtml(const std::string& poet, const std::string& title,
                         const std::string& text) {
    const std::string heading = EscapeHtmlText(poet) + ":" + EscapeHtmlText(title);
    // A break after every full stop, matched at character starts only.
    std::string body = EscapeHtmlText(text);
    ReplacePlaceholder(body, fullStop(), fullStop() + "<br>");
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
           "charset=gb2312\"><title>" +
           heading + "</title></head><body><b>" + heading + "</b><br><br>" + body +
           "</body></html>";
}

bool WritePoemPage(const ProgramPaths& paths, const std::string& poet, const std::string& title,
                   const std::string& text) {
    return WriteWholeFile(paths.generatedFile("temp.html"), PoemPageHtml(poet, title, text));
}

std::vector<PickerBox> PickerBoxes(const std::string& text, const std::string& firstCharacters) {
    std::string kept;
    kept.reserve(text.size());
    // A line break ends a line of the other collections where the source had no mark.
    // The collection writes a character the code page lacks as its parts in braces, such as
    // {日怱}: no name can use it, and its ASCII braces would throw the split off by a byte.
    bool inBraces = false;
    walkGbk(text, [&](std::string_view c) {
        if (c == "{") {
            inBraces = true;
        } else if (inBraces) {
            inBraces = c != "}";
        } else if (c != fullStop() && c != comma() && c != "\n") {
            kept.append(c);
        }
    });
    const std::vector<std::string> ticked = SplitNameText(firstCharacters);
    std::vector<PickerBox> boxes;
    for (std::string& c : SplitNameText(kept)) {
        const bool tickable = c != "\xA1\xF5";  // □, the mark of a lost character
        const bool tick = tickable && std::find(ticked.begin(), ticked.end(), c) != ticked.end();
        boxes.push_back(PickerBox{std::move(c), tick, tickable});
    }
    return boxes;
}

PickerPlace PickerBoxPlace(int i) {
    const int row = (i - 1) / kPickerBoxesPerRow;
    const int column = i - kPickerBoxesPerRow * row;
    return PickerPlace{(column - 1) * 40, row * 20};
}

std::vector<std::string> TickedCharacters(const std::vector<PickerBox>& boxes) {
    std::vector<std::string> out;
    for (const PickerBox& box : boxes) {
        if (box.ticked && box.tickable) {
            out.push_back(box.character);
        }
    }
    return out;
}

}  // namespace bn
