#include "evaluation/luck.h"

#include "evaluation/char_record.h"
#include "evaluation/five_grids.h"
#include "store/sqlite_database.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn {
namespace {

const std::string& numbersTable() {
    static const std::string name = utf8ToGbkOrEmpty("LM_八一灵动数");
    return name;
}

const std::string& talentsTable() {
    static const std::string name = utf8ToGbkOrEmpty("LM_三才配置");
    return name;
}

}  // namespace

std::string LookupNumberLuck(SqliteDatabase& db, int32_t number) {
    static const std::string sql = "select * from " + numbersTable() + " where Id=?";
    QueryHandle h = db.query(sql, {std::to_string(number)});
    std::string word = db.columnText(h, 1);
    db.closeQuery(h);
    return word;
}

std::string LookupThreeTalentLuck(SqliteDatabase& db, const std::string& key) {
    static const std::string sql =
        "select * from " + talentsTable() + utf8ToGbkOrEmpty(" where 三才=?");
    QueryHandle h = db.query(sql, {key});
    std::string word = db.columnText(h, 2);
    db.closeQuery(h);
    return word;
}

float LuckValue(const std::string& word) {
    static const std::string great = utf8ToGbkOrEmpty("大吉");
    static const std::string good = utf8ToGbkOrEmpty("吉");
    static const std::string middle = utf8ToGbkOrEmpty("中");
    static const std::string bad = utf8ToGbkOrEmpty("凶");
    static const std::string worst = utf8ToGbkOrEmpty("大凶");
    if (word == great || word == good) {
        return 1.0f;
    }
    if (word == middle) {
        return 0.85f;
    }
    if (word == bad) {
        return 0.6f;
    }
    if (word == worst) {
        return 0.3f;
    }
    return 0.0f;
}

LuckTables LuckTables::load(SqliteDatabase& db) {
    LuckTables t;
    t.numberById_.resize(kDirectIds);
    std::vector<bool> seen(kDirectIds, false);
    // Rows in the order the keyed query meets them: the first row of a key wins.
    QueryHandle h = db.query("select * from " + numbersTable() + " order by Id, rowid");
    if (db.hasRow(h)) {
        do {
            const int32_t id = db.columnInt(h, 0);
            if (id >= 0 && id < kDirectIds) {
                if (!seen[static_cast<size_t>(id)]) {
                    seen[static_cast<size_t>(id)] = true;
                    t.numberById_[static_cast<size_t>(id)] = db.columnText(h, 1);
                }
            } else {
                t.otherNumbers_.try_emplace(id, db.columnText(h, 1));
            }
        } while (db.nextRow(h));
    }
    db.closeQuery(h);
    h = db.query("select * from " + talentsTable() + utf8ToGbkOrEmpty(" order by 三才, rowid"));
    if (db.hasRow(h)) {
        do {
            t.threeTalents_.try_emplace(db.columnText(h, 1), db.columnText(h, 2));
        } while (db.nextRow(h));
    }
    db.closeQuery(h);
    return t;
}

const std::string& LuckTables::numberLuck(int32_t number) const {
    if (number >= 0 && number < kDirectIds) {
        return numberById_[static_cast<size_t>(number)];
    }
    const auto it = otherNumbers_.find(number);
    return it == otherNumbers_.end() ? empty_ : it->second;
}

const std::string& LuckTables::threeTalentLuck(const std::string& key) const {
    const auto it = threeTalents_.find(key);
    return it == threeTalents_.end() ? empty_ : it->second;
}

std::string HeavenGridLuck(const std::string& surname, const CharCache& cache,
                           const LuckTables& tables) {
    const std::vector<std::string> chars = SplitNameText(surname);
    const auto strokes = [&](size_t i) {
        const CharRecord* r = i < chars.size() ? cache.find(chars[i]) : nullptr;
        return r == nullptr ? 0 : r->kangxiStrokes;
    };
    const int32_t heaven = chars.size() >= 2 ? strokes(0) + strokes(1) : strokes(0) + 1;
    return tables.numberLuck(heaven);
}

}  // namespace bn
