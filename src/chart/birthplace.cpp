#include "chart/birthplace.h"

#include "store/sqlite_database.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn {
namespace {

constexpr double kMicrodegrees = 1000000.0;

// The name without its kind: 乌鲁木齐市 → 乌鲁木齐, 阿克苏地区 → 阿克苏, 朝阳区 → 朝阳.
std::string stem(const std::string& name) {
    for (const char* suffix : {"特别行政区", "地区", "市", "区", "县", "旗", "盟", "州"}) {
        const std::string s = utf8ToGbkOrEmpty(suffix);
        if (name.size() > s.size() + 2 && name.compare(name.size() - s.size(), s.size(), s) == 0) {
            return name.substr(0, name.size() - s.size());
        }
    }
    return name;
}

bool names(const std::string& full, const std::string& typed) {
    return !typed.empty() && (full == typed || stem(full) == typed);
}

// The province or city before the '/': its first characters are enough (辽宁, 新疆).
bool begins(const std::string& full, const std::string& typed) {
    return !typed.empty() && full.compare(0, typed.size(), typed) == 0;
}

}  // namespace

std::string Birthplace::displayName() const {
    return county.empty() ? city : city + county;
}

std::vector<Birthplace> LoadBirthplaces(SqliteDatabase& db) {
    std::vector<Birthplace> places;
    QueryHandle h =
        db.query(utf8ToGbkOrEmpty("select 省, 市, 区县, 经度, 纬度 from BN_出生地 order by rowid"));
    while (db.hasRow(h)) {
        Birthplace p;
        p.province = db.columnText(h, 0);
        p.city = db.columnText(h, 1);
        p.county = db.columnText(h, 2);
        p.longitude = db.columnInt(h, 3) / kMicrodegrees;
        p.latitude = db.columnInt(h, 4) / kMicrodegrees;
        places.push_back(std::move(p));
        db.nextRow(h);
    }
    db.closeQuery(h);
    return places;
}

std::vector<Birthplace> FindBirthplaces(const std::vector<Birthplace>& places,
                                        const std::string& name) {
    const std::string typed = TrimNameBlanks(name);
    std::string outer;
    std::string inner = typed;
    const size_t slash = typed.find('/');
    if (slash != std::string::npos) {
        outer = typed.substr(0, slash);
        inner = typed.substr(slash + 1);
    }
    std::vector<Birthplace> cities;
    std::vector<Birthplace> counties;
    for (const Birthplace& p : places) {
        if (p.county.empty()) {
            if (names(p.city, inner) && (outer.empty() || begins(p.province, outer))) {
                cities.push_back(p);
            }
        } else if (names(p.county, inner) &&
                   (outer.empty() || begins(p.city, outer) || begins(p.province, outer))) {
            counties.push_back(p);
        }
    }
    return cities.empty() ? counties : cities;
}

}  // namespace bn
