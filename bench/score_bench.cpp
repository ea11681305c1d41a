// What one candidate costs: ScoreCandidate over the run's cache and luck tables, against the
// same evaluation with a query per lookup, on the real name database.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "evaluation/char_record.h"
#include "evaluation/five_grids.h"
#include "evaluation/luck.h"
#include "evaluation/name_evaluation.h"
#include "store/name_data_store.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace {

struct Fixture {
    bn::SqliteDatabase db;
    bn::CharCache cache;
    bn::LuckTables tables;
    std::vector<std::string> givenNames;
    std::string surname = bn::utf8ToGbkOrEmpty("张");

    Fixture() {
        const char* path = std::getenv("BABYNAME_NAMEDATA_DB");
        if (path == nullptr || !bn::buildNameDataStore(db, path, nullptr)) {
            std::abort();
        }
        tables = bn::LuckTables::load(db);
        const std::vector<std::string> chars = bn::SplitNameText(bn::utf8ToGbkOrEmpty(
            "博涛鑫磊靖琪越泽浩南晟棋泰宇伟诚宸建辉韵舟嘉懿鸿辰逸鹤轩君昊明杰"));
        for (const std::string& c : chars) {
            cache.add(bn::LookupCharRecord(db, c));
        }
        cache.add(bn::LookupCharRecord(db, surname));
        for (const std::string& a : chars) {
            for (const std::string& b : chars) {
                givenNames.push_back(a + b);
            }
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ScoreCandidate(benchmark::State& state) {
    Fixture& f = fixture();
    bn::NameEvaluation e;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            bn::ScoreCandidate(f.surname, f.givenNames[i], f.cache, f.tables, e));
        i = (i + 1) % f.givenNames.size();
    }
}
BENCHMARK(BM_ScoreCandidate);

// The same steps with every luck word read by its own query.
void BM_ScoreWithQueries(benchmark::State& state) {
    Fixture& f = fixture();
    size_t i = 0;
    for (auto _ : state) {
        const std::string& given = f.givenNames[i];
        const auto s = bn::SplitFirstTwo(f.surname);
        const auto g = bn::SplitFirstTwo(given);
        bn::NameStrokes n;
        n.s1 = f.cache.find(s.first)->kangxiStrokes;
        n.g1 = f.cache.find(g.first)->kangxiStrokes;
        n.g2 = f.cache.find(g.second)->kangxiStrokes;
        n.givenLength = 2;
        const bn::FiveGrids grids = bn::ComputeFiveGrids(n);
        std::array<std::string, 6> luck = {
            bn::LookupNumberLuck(f.db, grids.heaven),
            bn::LookupNumberLuck(f.db, grids.person),
            bn::LookupNumberLuck(f.db, grids.earth),
            bn::LookupNumberLuck(f.db, grids.total),
            bn::LookupNumberLuck(f.db, grids.outer),
            bn::LookupThreeTalentLuck(f.db, bn::ThreeTalentKey(grids))};
        benchmark::DoNotOptimize(bn::ScoreOf(bn::WeightedSum(luck)));
        i = (i + 1) % f.givenNames.size();
    }
}
BENCHMARK(BM_ScoreWithQueries);

}  // namespace

BENCHMARK_MAIN();
