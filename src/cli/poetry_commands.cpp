#include <charconv>
#include <iostream>
#include <limits>

#include "cli/commands.h"
#include "reference/classics.h"
#include "reference/poetry.h"
#include "store/sqlite_database.h"
#include "text/gbk.h"

namespace bn::cli {
namespace {

void printNumbered(const std::vector<std::string>& gbkLines, size_t limit) {
    for (size_t i = 0; i < gbkLines.size() && i < limit; ++i) {
        std::cout << i + 1 << '\t' << gbkToUtf8OrEmpty(gbkLines[i]) << '\n';
    }
}

// The poem's text with a line break after every "。", walking whole GBK characters.
std::string linesOf(const std::string& text) {
    const std::string fullStop = utf8ToGbkOrEmpty("。");
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t len =
            static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
        out.append(text, i, len);
        if (text.compare(i, len, fullStop) == 0 && i + len < text.size()) {
            out += '\n';
        }
        i += len;
    }
    return out;
}

}  // namespace

int poetsCommand(CommandContext& context) {
    bool missing = false;
    const std::optional<std::string> limitText = takeOption(context.args, "--limit", missing);
    if (missing || !context.args.empty()) {
        return kUsageError;
    }
    size_t limit = std::numeric_limits<size_t>::max();
    if (limitText) {
        const char* end = limitText->data() + limitText->size();
        const auto [stop, error] = std::from_chars(limitText->data(), end, limit);
        if (error != std::errc() || stop != end || limit == 0) {
            std::cerr << "错误: --limit 需要一个正整数。\n";
            return kUsageError;
        }
    }
    SqliteDatabase db;
    if (!openNameData(context, db)) {
        return kFailure;
    }
    const std::vector<std::string> poets = PoetNames(db);
    if (!dataIntact(db)) {
        return kFailure;
    }
    printNumbered(poets, limit);
    return 0;
}

// poems --search TEXT [--book B]: poems whose title, poet or a line holds the text.
int searchPoemsCommand(CommandContext& context, const std::string& searchText) {
    bool missing = false;
    const std::optional<std::string> bookText = takeOption(context.args, "--book", missing);
    if (missing || !context.args.empty()) {
        return kUsageError;
    }
    const std::optional<std::string> text = gbkArgument(searchText);
    std::optional<std::string> book = std::string();
    if (bookText) {
        book = gbkArgument(*bookText);
    }
    if (!text || text->empty() || !book) {
        return kUsageError;
    }
    SqliteDatabase db;
    if (!openNameData(context, db)) {
        return kFailure;
    }
    constexpr size_t kShown = 200;
    const std::vector<PoemHit> hits = SearchPoems(db, *text, *book, kShown);
    if (!dataIntact(db)) {
        return kFailure;
    }
    if (hits.empty()) {
        std::cerr << "没有找到含 \"" << searchText << "\" 的诗文。\n";
        return kFailure;
    }
    for (size_t i = 0; i < hits.size(); ++i) {
        const PoemHit& h = hits[i];
        std::cout << i + 1 << '\t' << gbkToUtf8OrEmpty(h.collection) << '\t'
                  << gbkToUtf8OrEmpty(h.author) << '\t' << gbkToUtf8OrEmpty(h.title) << '\t'
                  << gbkToUtf8OrEmpty(h.line) << '\n';
    }
    return 0;
}

int poemsCommand(CommandContext& context) {
    bool missing = false;
    const std::optional<std::string> search = takeOption(context.args, "--search", missing);
    if (missing) {
        return kUsageError;
    }
    if (search) {
        return searchPoemsCommand(context, *search);
    }
    if (context.args.size() != 1) {
        return kUsageError;
    }
    const std::optional<std::string> poet = gbkArgument(context.args[0]);
    if (!poet) {
        return kUsageError;
    }
    SqliteDatabase db;
    if (!openNameData(context, db)) {
        return kFailure;
    }
    const std::vector<std::string> titles = PoemTitlesOf(db, *poet);
    if (!dataIntact(db)) {
        return kFailure;
    }
    if (titles.empty()) {
        std::cerr << "没有 \"" << context.args[0] << "\" 的诗。\n";
        return kFailure;
    }
    printNumbered(titles, titles.size());
    return 0;
}

int poemCommand(CommandContext& context) {
    bool missing = false;
    const std::optional<std::string> poetText = takeOption(context.args, "--poet", missing);
    std::optional<std::string> poet = std::string();
    if (poetText) {
        poet = gbkArgument(*poetText);
    }
    if (missing || !poet || context.args.size() != 1) {
        return kUsageError;
    }
    const std::optional<std::string> title = gbkArgument(context.args[0]);
    if (!title) {
        return kUsageError;
    }
    SqliteDatabase db;
    if (!openNameData(context, db)) {
        return kFailure;
    }
    const Poem poem = PoemByTitle(db, *title, *poet);
    if (!dataIntact(db)) {
        return kFailure;
    }
    if (!poem.found) {
        std::cerr << "没有标题为 \"" << context.args[0] << "\" 的诗。\n";
        return kFailure;
    }
    // The collection's poems have no author (诗经): their heading names the collection.
    std::cout << gbkToUtf8OrEmpty(poem.author.empty() ? poem.collection : poem.author) << ':'
              << gbkToUtf8OrEmpty(poem.title) << '\n'
              << gbkToUtf8OrEmpty(linesOf(poem.text)) << '\n'
              << "首字母: " << gbkToUtf8OrEmpty(poem.firstCharacters) << '\n'
              << "出自: " << gbkToUtf8OrEmpty(poem.collection) << '\n';
    return 0;
}

}  // namespace bn::cli
