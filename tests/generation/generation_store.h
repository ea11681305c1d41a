#pragma once

#include <string>
#include <vector>

#include "evaluation/char_record.h"
#include "evaluation/luck.h"
#include "store/sqlite_database.h"

namespace bn::test {

// A character the generation tests add to the fixture's LM_CNWord (UTF-8).
struct FixtureCharacter {
    const char* character;
    int simplifiedStrokes;
    int kangxiStrokes;
    const char* element;
};

// The fixture's own four (张 博 涛 空) are kept; these come on top. 零 has an element but no
// simplified stroke count, so it is unusable like 空.
const std::vector<FixtureCharacter>& generationCharacters();

// The usable characters of the store (fixture and added), UTF-8.
const std::vector<std::string>& usableCharacters();

// The fixture database with generationCharacters() and a luck word for every number 1..81
// and every three-talent key, so that scores spread from low to 100. Returns its path.
std::string createGenerationDatabase();

// The store of createGenerationDatabase() loaded as the program loads it, with its luck tables.
struct GenerationStore {
    SqliteDatabase db;
    LuckTables tables;
    bool ready = false;

    GenerationStore();
};

// One store for the whole test program: runs only read it, and building it costs a file.
GenerationStore& sharedGenerationStore();

}  // namespace bn::test
