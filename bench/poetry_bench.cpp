// What the poetry page's lists cost on the real name database: the poet list it fills when
// the page opens and the poem list of the poet with the most poems (白居易).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "reference/poetry.h"
#include "store/name_data_store.h"
#include "text/gbk.h"

namespace {

bn::SqliteDatabase& store() {
    static bn::SqliteDatabase db;
    static const bool ready = [] {
        const char* path = std::getenv("BABYNAME_NAMEDATA_DB");
        return path != nullptr && bn::buildNameDataStore(db, path, nullptr);
    }();
    if (!ready) {
        std::abort();
    }
    return db;
}

void BM_PoetNames(benchmark::State& state) {
    bn::SqliteDatabase& db = store();
    for (auto _ : state) {
        const std::vector<std::string> poets = bn::PoetNames(db);
        state.counters["poets"] = double(poets.size());
    }
}
BENCHMARK(BM_PoetNames)->Unit(benchmark::kMillisecond);

void BM_PoemTitlesOfBaiJuyi(benchmark::State& state) {
    bn::SqliteDatabase& db = store();
    const std::string poet = bn::utf8ToGbkOrEmpty("白居易");
    for (auto _ : state) {
        const std::vector<std::string> titles = bn::PoemTitlesOf(db, poet);
        state.counters["poems"] = double(titles.size());
    }
}
BENCHMARK(BM_PoemTitlesOfBaiJuyi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
