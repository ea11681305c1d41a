// How long the start-up copy of the name data takes, on a generated database of about
// 50 MB, and what one character lookup costs afterwards.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "store/name_data_store.h"
#include "support/fixture_database.h"
#include "support/gbk_literals.h"

namespace {

const std::string& bigDatabase() {
    static const std::string path = [] {
        const std::string file = bn::test::makeTempDir() + "/namedata.db";
        bn::test::createFixtureDatabase(file);
        // Poems make up most of the real file; 120,000 rows of 400 bytes give about 50 MB.
        bn::test::runSql(
            file, {"with recursive c(x) as (select 1 union all select x+1 from c where x<120000) "
                   "insert into LM_全唐诗 select x,'题'||x,'作者'||(x%3000),hex(randomblob(200)),"
                   "'春江',200 from c",
                   "with recursive c(x) as (select 5 union all select x+1 from c where x<21000) "
                   "insert into LM_CNWord select x,0,char(19968+x),char(19968+x),char(19968+x),"
                   "x%30,x%30,'pin','pīn','p','in','部','木','','基本','详细' from c"});
        return file;
    }();
    return path;
}

void BM_BuildNameDataStore(benchmark::State& state) {
    const std::string& file = bigDatabase();
    state.counters["file_MB"] = double(std::filesystem::file_size(file)) / 1e6;
    for (auto _ : state) {
        bn::SqliteDatabase db;
        const bool ok = bn::buildNameDataStore(db, file, nullptr);
        if (!ok) {
            state.SkipWithError("build failed");
        }
        db.close();
    }
}
BENCHMARK(BM_BuildNameDataStore)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CharacterLookup(benchmark::State& state) {
    bn::SqliteDatabase db;
    bn::buildNameDataStore(db, bigDatabase(), nullptr);
    const std::string sql = bn::test::g("select * from LM_CNWord where 汉字=?");
    const std::vector<std::string> key = {bn::test::g("涛")};
    for (auto _ : state) {
        bn::QueryHandle h = db.query(sql, key);
        benchmark::DoNotOptimize(db.columnInt(h, 6));
        db.closeQuery(h);
    }
}
BENCHMARK(BM_CharacterLookup);

}  // namespace

BENCHMARK_MAIN();
