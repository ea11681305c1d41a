// What whole runs cost on the real name database (BABYNAME_NAMEDATA_DB), core only, one
// thread:
// - a high-score run (male list, two-character names, surname 张: 400 × 400 candidates)
//   through RunGeneration;
// - the same run's candidates scored by the report's evaluation, which queries every
//   character and luck word: a fixed sample of the candidates the run looks at before its
//   10,000-row cap, scaled to all of them;
// - a super-auspicious run with the default filters (male list, about 3.4 million
//   candidates, at most 100,000 rows), and the same with the name screen on, which keeps
//   rare and unfitting characters out of the pool and unfortunate names off the list (the
//   high-score run too, with and without the screen);
// - each run again on the text path (every candidate a text, evaluated by ScoreCandidate).
// The screen's data is loaded once, as the window does, and is not part of a run.
// The last lines printed compare the runs with the query path and with the text path.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "evaluation/char_record.h"
#include "evaluation/luck.h"
#include "evaluation/name_evaluation.h"
#include "generation/candidates.h"
#include "generation/result_row.h"
#include "generation/run_generation.h"
#include "screen/name_screen.h"
#include "store/name_data_store.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace {

constexpr uint64_t kSeed = 20240601;
// How many of the high-score run's candidates go through the query path per iteration.
constexpr size_t kSampleSize = 4000;

struct Store {
    bn::SqliteDatabase db;
    std::shared_ptr<const bn::NameScreen> screen;

    Store() {
        const char* path = std::getenv("BABYNAME_NAMEDATA_DB");
        if (path == nullptr || !bn::buildNameDataStore(db, path, nullptr)) {
            std::fprintf(stderr, "BABYNAME_NAMEDATA_DB must name the built name database\n");
            std::abort();
        }
        screen = bn::NameScreen::load(db);
    }
};

Store& store() {
    static Store s;
    return s;
}

// Answers notices at once and keeps only the counts.
class DroppingSink : public bn::GenerationSink {
public:
    explicit DroppingSink(bn::RunControl& control) : control_(control) {}
    void notice(const bn::Notice&) override { control_.acknowledgeNotice(); }
    void rowsFound(std::vector<bn::ResultRow>) override {}
    void firstRowWritten() override {}
    void finished(bn::RunOutcome outcome) override {
        candidates = outcome.candidateCount;
        rows = outcome.rows.size();
    }
    size_t candidates = 0;
    size_t rows = 0;

private:
    bn::RunControl& control_;
};

bn::RunInputs highScoreInputs() {
    bn::RunInputs in;
    in.mode = bn::GenerationMode::HighScore;
    in.surname = bn::utf8ToGbkOrEmpty("张");
    in.sex = bn::utf8ToGbkOrEmpty("男");
    in.nameLength = 2;
    in.seed = kSeed;
    in.nameScreen = store().screen;
    return in;
}

bn::RunInputs superAuspiciousInputs(bool screen) {
    bn::RunInputs in = highScoreInputs();
    in.mode = bn::GenerationMode::SuperAuspicious;
    in.elementFilter = bn::ElementFilter::defaults();
    in.screen = screen;
    return in;
}

void runAndCount(benchmark::State& state, const bn::RunInputs& inputs,
                 bn::EvaluationPath path = bn::EvaluationPath::StrokeTable) {
    size_t candidates = 0, rows = 0;
    for (auto _ : state) {
        bn::RunControl control;
        DroppingSink sink(control);
        bn::RunGeneration(inputs, store().db, sink, control, path);
        candidates = sink.candidates;
        rows = sink.rows;
    }
    state.counters["candidates"] = static_cast<double>(candidates);
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_HighScoreRun(benchmark::State& state) {
    runAndCount(state, highScoreInputs());
}
BENCHMARK(BM_HighScoreRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HighScoreTextPath(benchmark::State& state) {
    runAndCount(state, highScoreInputs(), bn::EvaluationPath::Texts);
}
BENCHMARK(BM_HighScoreTextPath)->Unit(benchmark::kMillisecond)->UseRealTime();

bn::RunInputs highScoreScreenedInputs() {
    bn::RunInputs in = highScoreInputs();
    in.screen = true;
    return in;
}

void BM_HighScoreScreenedRun(benchmark::State& state) {
    runAndCount(state, highScoreScreenedInputs());
}
BENCHMARK(BM_HighScoreScreenedRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HighScoreScreenedTextPath(benchmark::State& state) {
    runAndCount(state, highScoreScreenedInputs(), bn::EvaluationPath::Texts);
}
BENCHMARK(BM_HighScoreScreenedTextPath)->Unit(benchmark::kMillisecond)->UseRealTime();

// The candidates of the high-score run, formed as the run forms them, and how many of them the
// run looks at: it ends when its 10,000th row is found.
struct HighScoreCandidates {
    std::string surname;
    std::vector<std::string> all;
    size_t examined = 0;

    HighScoreCandidates() {
        const bn::RunInputs in = highScoreInputs();
        surname = in.surname;
        bn::ShuffleEngine engine(*in.seed);
        const std::vector<std::string> pool = bn::HighScorePool(in.sex, in.nameLength, engine);
        bn::CharCache cache;
        bn::BuildCharCache(store().db, pool, in.surname, "", cache);
        all = bn::FormPairCandidates(pool, cache, in.nameLength, in.generationName).toVector();
        const bn::LuckTables tables = bn::LuckTables::load(store().db);
        bn::NameEvaluation e;
        size_t rows = 0;
        while (examined < all.size() && rows < bn::kHighScoreCap) {
            const std::string& given = all[examined++];
            if (!bn::ContainsSurname(given, surname) &&
                bn::ScoreCandidate(surname, given, cache, tables, e) >=
                    bn::kHighScoreTwoCharacterMinimum) {
                ++rows;
            }
        }
    }
};

// The high-score list step with the query-per-lookup evaluation: skip the surname's
// candidates, evaluate, keep a row from 90 up. One iteration covers kSampleSize candidates
// spread evenly over those the run looks at.
void BM_HighScoreQueryPath(benchmark::State& state) {
    static const HighScoreCandidates candidates;
    const size_t step = std::max<size_t>(1, candidates.examined / kSampleSize);
    std::vector<std::string> sample;
    for (size_t i = 0; i < candidates.examined && sample.size() < kSampleSize; i += step) {
        sample.push_back(candidates.all[i]);
    }
    size_t kept = 0;
    for (auto _ : state) {
        std::vector<bn::ResultRow> rows;
        for (const std::string& given : sample) {
            if (bn::ContainsSurname(given, candidates.surname)) {
                continue;
            }
            const bn::NameEvaluation e = bn::EvaluateName(store().db, candidates.surname, given);
            if (e.score >= bn::kHighScoreTwoCharacterMinimum) {
                rows.push_back(bn::ResultRowOf(e, candidates.surname + given));
            }
        }
        kept = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["sample"] = static_cast<double>(sample.size());
    state.counters["examined"] = static_cast<double>(candidates.examined);
    state.counters["candidates"] = static_cast<double>(candidates.all.size());
    state.counters["rows_in_sample"] = static_cast<double>(kept);
}
BENCHMARK(BM_HighScoreQueryPath)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SuperAuspiciousRun(benchmark::State& state) {
    runAndCount(state, superAuspiciousInputs(false));
}
BENCHMARK(BM_SuperAuspiciousRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SuperAuspiciousTextPath(benchmark::State& state) {
    runAndCount(state, superAuspiciousInputs(false), bn::EvaluationPath::Texts);
}
BENCHMARK(BM_SuperAuspiciousTextPath)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SuperAuspiciousScreenedRun(benchmark::State& state) {
    runAndCount(state, superAuspiciousInputs(true));
}
BENCHMARK(BM_SuperAuspiciousScreenedRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SuperAuspiciousScreenedTextPath(benchmark::State& state) {
    runAndCount(state, superAuspiciousInputs(true), bn::EvaluationPath::Texts);
}
BENCHMARK(BM_SuperAuspiciousScreenedTextPath)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console output, then the query path scaled to the whole high-score run and its ratio to
// RunGeneration, from the medians when repetitions ran.
class ComparingReporter : public benchmark::ConsoleReporter {
public:
    ComparingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) {
                continue;
            }
            Figure& f = figures_[run.run_name.function_name];
            if (median || !f.median) {
                f.seconds =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                f.median = median;
                const auto counter = [&](const char* name) {
                    const auto it = run.counters.find(name);
                    return it == run.counters.end() ? 0.0 : it->second.value;
                };
                f.sample = counter("sample");
                f.examined = counter("examined");
                f.candidates = counter("candidates");
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto run = figures_.find("BM_HighScoreRun");
        const auto query = figures_.find("BM_HighScoreQueryPath");
        if (run != figures_.end() && query != figures_.end() && query->second.sample > 0) {
            const Figure& q = query->second;
            const double perCandidate = q.seconds / q.sample;
            const double same = perCandidate * q.examined;
            std::printf(
                "\nHigh-score run (%s): %.0f candidates formed, %.0f looked at before the cap\n"
                "  RunGeneration, the whole run:            %10.1f ms\n"
                "  query path, %.0f candidates sampled:   %10.1f ms\n"
                "  query path, scaled to the %.0f:       %10.1f ms\n"
                "  query path, scaled to all %.0f:      %10.1f ms\n"
                "  query path / RunGeneration, same work:   %10.1fx\n",
                q.median && run->second.median ? "medians" : "single runs", q.candidates,
                q.examined, run->second.seconds * 1e3, q.sample, q.seconds * 1e3, q.examined,
                same * 1e3, q.candidates, perCandidate * q.candidates * 1e3,
                same / run->second.seconds);
        }
        // Each run against the same run on the text path.
        const char* const runs[] = {"BM_HighScore", "BM_HighScoreScreened", "BM_SuperAuspicious",
                                    "BM_SuperAuspiciousScreened"};
        bool first = true;
        for (const char* name : runs) {
            const auto fast = figures_.find(std::string(name) + "Run");
            const auto texts = figures_.find(std::string(name) + "TextPath");
            if (fast == figures_.end() || texts == figures_.end()) {
                continue;
            }
            if (first) {
                std::printf("\nStroke table against the text path (%s):\n",
                            fast->second.median ? "medians" : "single runs");
                first = false;
            }
            std::printf("  %-28s %9.1f ms  text path %9.1f ms  ratio %6.1fx\n", name + 3,
                        fast->second.seconds * 1e3, texts->second.seconds * 1e3,
                        texts->second.seconds / fast->second.seconds);
        }
    }

private:
    struct Figure {
        double seconds = 0;
        double sample = 0;
        double examined = 0;
        double candidates = 0;
        bool median = false;
    };
    std::map<std::string, Figure> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
