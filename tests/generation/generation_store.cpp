#include "generation/generation_store.h"

#include "store/name_data_store.h"
#include "support/fixture_database.h"

namespace bn::test {

const std::vector<FixtureCharacter>& generationCharacters() {
    static const std::vector<FixtureCharacter> chars = {
        {"明", 8, 8, "火"},  {"华", 6, 14, "土"}, {"国", 8, 11, "木"}, {"伟", 6, 11, "土"},
        {"杰", 8, 12, "木"}, {"文", 4, 4, "土"},  {"军", 6, 9, "金"},  {"李", 7, 7, "木"},
        {"王", 4, 4, "金"},  {"小", 3, 3, "金"},  {"欧", 8, 15, "土"}, {"阳", 6, 17, "火"},
        {"零", 0, 13, "水"}};
    return chars;
}

const std::vector<std::string>& usableCharacters() {
    static const std::vector<std::string> usable = [] {
        std::vector<std::string> out = {"张", "博", "涛"};
        for (const FixtureCharacter& c : generationCharacters()) {
            if (c.simplifiedStrokes != 0 && c.element[0] != '\0') {
                out.emplace_back(c.character);
            }
        }
        return out;
    }();
    return usable;
}

namespace {

// Luck words spread so that names reach every band: most numbers lucky, every fourth
// unlucky, some middling.
const char* numberWord(int n) {
    if (n % 11 == 0) {
        return "大凶";
    }
    if (n % 4 == 0) {
        return "凶";
    }
    if (n % 7 == 0) {
        return "中";
    }
    return n % 2 == 0 ? "吉" : "大吉";
}

}  // namespace

std::string createGenerationDatabase() {
    const std::string path = makeTempDir() + "/namedata.db";
    if (!createFixtureDatabase(path)) {
        return "";
    }
    std::string chars =
        "insert into LM_CNWord(Id,汉字,简体,繁体,简体笔画数,繁体笔画数,五行属性) values";
    int id = 100;
    for (const FixtureCharacter& c : generationCharacters()) {
        chars += (id > 100 ? "," : "");
        chars += "(" + std::to_string(id++) + ",'" + c.character + "','" + c.character + "','" +
                 c.character + "'," + std::to_string(c.simplifiedStrokes) + "," +
                 std::to_string(c.kangxiStrokes) + ",'" + c.element + "')";
    }
    std::string numbers = "insert into LM_八一灵动数(Id,吉凶) values";
    for (int n = 1; n <= 81; ++n) {
        numbers +=
            std::string(n > 1 ? "," : "") + "(" + std::to_string(n) + ",'" + numberWord(n) + "')";
    }
    const char* const elements[] = {"木", "火", "土", "金", "水"};
    std::string talents = "insert into LM_三才配置(Id,三才,吉凶) values";
    int key = 0;
    for (const char* a : elements) {
        for (const char* b : elements) {
            for (const char* c : elements) {
                // Every fifth key 中, every seventh 凶, the rest 大吉.
                const char* word = key % 7 == 0 ? "凶" : key % 5 == 0 ? "中" : "大吉";
                talents += std::string(key > 0 ? "," : "") + "(" + std::to_string(key + 1) + ",'" +
                           a + b + c + "','" + word + "')";
                ++key;
            }
        }
    }
    if (!runSql(path, {"delete from LM_八一灵动数", "delete from LM_三才配置", chars, numbers,
                       talents})) {
        return "";
    }
    return path;
}

GenerationStore::GenerationStore() {
    const std::string path = createGenerationDatabase();
    ready = !path.empty() && buildNameDataStore(db, path, nullptr);
    if (ready) {
        tables = LuckTables::load(db);
    }
}

GenerationStore& sharedGenerationStore() {
    static GenerationStore store;
    return store;
}

}  // namespace bn::test
