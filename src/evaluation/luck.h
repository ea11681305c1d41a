#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace bn {

class SqliteDatabase;
class CharCache;

// The luck word (吉凶) of a number in LM_八一灵动数; "" when it has no row. No reduction of
// numbers above 81.
std::string LookupNumberLuck(SqliteDatabase& db, int32_t number);
// The luck word of a three-talent key in LM_三才配置; "" when it has no row.
std::string LookupThreeTalentLuck(SqliteDatabase& db, const std::string& key);

// The factor of a luck word: 大吉 and 吉 1, 中 0.85, 凶 0.6, 大凶 0.3, anything else 0.
float LuckValue(const std::string& word);

// The weights of the six luck words: 天格 5, 人格 30, 地格 20, 总格 20, 外格 10, 三才 15.
inline constexpr std::array<int, 6> kGridWeights = {5, 30, 20, 20, 10, 15};

// The luck words of both tables, read once: the store is read-only once built, so a
// generation run looks its millions of words up here instead of by query. Every lookup
// gives exactly what the query would, "" included.
class LuckTables {
public:
    static LuckTables load(SqliteDatabase& db);

    const std::string& numberLuck(int32_t number) const;
    const std::string& threeTalentLuck(const std::string& key) const;

private:
    static constexpr int32_t kDirectIds = 4096;
    std::vector<std::string> numberById_;  // ids 0..kDirectIds-1
    std::unordered_map<int32_t, std::string> otherNumbers_;
    std::unordered_map<std::string, std::string> threeTalents_;
    std::string empty_;
};

// The luck word of the heaven grid of a surname, strokes from the cache (no exception for
// any surname). The super-auspicious mode sets its minimum score from it.
std::string HeavenGridLuck(const std::string& surname, const CharCache& cache,
                           const LuckTables& tables);

}  // namespace bn
