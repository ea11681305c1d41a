#include "evaluation/char_record.h"

#include "store/sqlite_database.h"
#include "text/gbk.h"

namespace bn {
namespace {

constexpr size_t kCodeCount = 1 << 16;

// The slot of a one- or two-byte text; -1 for anything longer or empty.
int32_t codeOf(std::string_view text) {
    if (text.size() == 1) {
        return static_cast<unsigned char>(text[0]);
    }
    if (text.size() == 2) {
        return (static_cast<unsigned char>(text[0]) << 8) | static_cast<unsigned char>(text[1]);
    }
    return -1;
}

}  // namespace

CharRecord LookupCharRecord(SqliteDatabase& db, const std::string& character) {
    static const std::string sql = utf8ToGbkOrEmpty("select * from LM_CNWord where 汉字=?");
    CharRecord r;
    QueryHandle h = db.query(sql, {character});
    r.character = db.columnText(h, 2);
    r.traditional = db.columnText(h, 4);
    r.simplifiedStrokes = db.columnInt(h, 5);
    r.kangxiStrokes = db.columnInt(h, 6);
    r.pinyin = db.columnText(h, 8);
    r.radical = db.columnText(h, 11);
    r.element = db.columnText(h, 12);
    r.basicExplanation = db.columnText(h, 14);
    r.detailedExplanation = db.columnText(h, 15);
    db.closeQuery(h);
    return r;
}

CharCache::CharCache() : firstByCode_(kCodeCount, -1) {}

void CharCache::add(CharRecord record) {
    const int32_t code = codeOf(record.character);
    if (code >= 0 && firstByCode_[static_cast<size_t>(code)] < 0) {
        firstByCode_[static_cast<size_t>(code)] = static_cast<int32_t>(records_.size());
    }
    records_.push_back(std::move(record));
}

const CharRecord* CharCache::find(std::string_view character) const {
    const int32_t code = codeOf(character);
    if (code >= 0) {
        const int32_t i = firstByCode_[static_cast<size_t>(code)];
        return i < 0 ? nullptr : &records_[static_cast<size_t>(i)];
    }
    for (const CharRecord& r : records_) {
        if (r.character == character) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace bn
