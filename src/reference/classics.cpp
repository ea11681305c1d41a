#include "reference/classics.h"

#include <algorithm>
#include <set>
#include <utility>

#include "store/sqlite_database.h"
#include "text/gbk.h"
#include "text/name_source.h"

namespace bn {
namespace {

// Where `needle` starts in `text` at a character boundary, npos when nowhere.
size_t findAtCharacter(const std::string& text, const std::string& needle) {
    for (size_t at = 0; at < text.size(); at += GbkCharLength(text, at)) {
        if (text.compare(at, needle.size(), needle) == 0) {
            return at;
        }
    }
    return std::string::npos;
}

}  // namespace

std::string FirstLineOf(const std::string& text, size_t from) {
    // Back to the start of the line that holds `from`.
    size_t start = 0;
    for (size_t at = 0; at < text.size() && at < from;) {
        const size_t len = GbkCharLength(text, at);
        at += len;
        if (EndsLine(std::string_view(text).substr(at - len, len))) {
            start = at;
        }
    }
    size_t end = start;
    while (end < text.size()) {
        const size_t len = GbkCharLength(text, end);
        end += len;
        if (EndsLine(std::string_view(text).substr(end - len, len))) {
            break;
        }
    }
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    return line;
}

std::vector<PoemHit> SearchPoems(SqliteDatabase& db, const std::string& text,
                                 const std::string& collection, size_t limit) {
    static const std::string tang = utf8ToGbkOrEmpty("全唐诗");
    static const std::string school = utf8ToGbkOrEmpty("唐诗三百首");
    std::vector<PoemHit> hits;
    if (text.empty() || limit == 0) {
        return hits;
    }
    const std::string like = "%" + text + "%";
    const std::string cut = " limit " + std::to_string(limit);
    const auto read = [&](const std::string& sql, const std::vector<std::string>& params) {
        QueryHandle h = db.query(sql, params);
        while (db.hasRow(h)) {
            PoemHit hit;
            hit.id = db.columnInt(h, 5);
            hit.collection = db.columnText(h, 0);
            hit.title = db.columnText(h, 1);
            hit.author = db.columnText(h, 2);
            hit.popularity = db.columnInt(h, 4);
            const std::string body = db.columnText(h, 3);
            const size_t at = findAtCharacter(body, text);
            hit.line = FirstLineOf(body, at == std::string::npos ? 0 : at);
            hits.push_back(std::move(hit));
            db.nextRow(h);
        }
        db.closeQuery(h);
    };
    // 全唐诗 alone means its poems, those of the school book as the school book has them.
    const std::string books = collection == tang ? school : collection;
    read(utf8ToGbkOrEmpty("select 典籍, 标题, 作者, 内容, 热度, Id from BN_诗文 where "
                          "(?1 = '' or 典籍 = ?1) and (标题 like ?2 or 作者 like ?2 or "
                          "内容 like ?2) order by 热度 desc, Id") +
             cut,
         {books, like});
    if (collection.empty() || collection == tang) {
        const size_t before = hits.size();
        read(utf8ToGbkOrEmpty(
                 "select ?1, t.标题, t.作者, t.内容, coalesce(h.热度, 0), t.Id from LM_全唐诗 t "
                 "left join BN_唐诗热度 h on h.Id = t.Id where t.标题 like ?2 or t.作者 like ?2 "
                 "or t.内容 like ?2 order by coalesce(h.热度, 0) desc, t.rowid") +
                 cut,
             {tang, like});
        // The school book's poems are found in it, as parents know them.
        std::set<std::pair<std::string, std::string>> schoolPoems;
        for (const std::string& key : FirstColumnOf(
                 db, utf8ToGbkOrEmpty("select 标题 || '|' || 作者 from BN_诗文 where 典籍 = ?"),
                 {school})) {
            const size_t bar = key.find('|');
            schoolPoems.emplace(key.substr(0, bar), key.substr(bar + 1));
        }
        hits.erase(std::remove_if(hits.begin() + static_cast<std::ptrdiff_t>(before), hits.end(),
                                  [&](const PoemHit& h) {
                                      return schoolPoems.contains({h.title, h.author});
                                  }),
                   hits.end());
    }
    std::stable_sort(hits.begin(), hits.end(), [](const PoemHit& a, const PoemHit& b) {
        return a.popularity > b.popularity;
    });
    if (hits.size() > limit) {
        hits.resize(limit);
    }
    return hits;
}

Poem PoemOfHit(SqliteDatabase& db, const PoemHit& hit) {
    static const std::string tang = utf8ToGbkOrEmpty("全唐诗");
    const std::string sql =
        hit.collection == tang
            ? utf8ToGbkOrEmpty("select 标题, 作者, 内容, 首字母, ? from LM_全唐诗 where Id=?")
            : utf8ToGbkOrEmpty(
                  "select 标题, 作者, 内容, 首字母, 典籍 from BN_诗文 where "
                  "典籍=? and Id=?");
    return ReadPoem(db, sql, {hit.collection, std::to_string(hit.id)});
}

std::vector<std::string> PoetNamesByPopularity(SqliteDatabase& db) {
    static const std::string sql = utf8ToGbkOrEmpty(
        "select p.Poet from LM_Poet p left join (select t.作者 as 作者, sum(h.热度) as 热度 "
        "from LM_全唐诗 t join BN_唐诗热度 h on h.Id = t.Id group by t.作者) f "
        "on f.作者 = p.Poet order by coalesce(f.热度, 0) desc, p.OrderId, p.rowid");
    return FirstColumnOf(db, sql, {});
}

std::vector<std::string> PoemTitlesByPopularity(SqliteDatabase& db, const std::string& poet) {
    static const std::string sql = utf8ToGbkOrEmpty(
        "select t.标题 from LM_全唐诗 t left join BN_唐诗热度 h on h.Id = t.Id where t.作者 = ? "
        "order by coalesce(h.热度, 0) desc, t.rowid");
    return FirstColumnOf(db, sql, {poet});
}

}  // namespace bn
