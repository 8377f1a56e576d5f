// SPDX-License-Identifier: MIT
// The rules and the score codec under Google Benchmark, with their absolute time budgets
// checked after the runs: board generation at any level under 1 ms, a parse or a write of
// the score file under 20 us.
#include "BudgetReport.h"
#include "core/Arpa.h"
#include "core/Lauta.h"
#include "core/ScoreCodec.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t kSeed = 20240601;

// Draws nothing, but keeps every call observable so that none is optimised away.
class NoScreen : public lauta::Piirto {
public:
    void PiirraRuutu(int arvo, int px, int py) override {
        benchmark::DoNotOptimize(arvo + px + py);
    }
    void PaivitaLauta() override { benchmark::ClobberMemory(); }
};

// ArvoLauta at a level; the last level runs until no cell may be chosen any more.
void BM_ArvoLauta(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    NoScreen screen;
    lauta::Ruudukko board{};
    AsetaSiemen(kSeed);
    for (auto _ : state) {
        lauta::ArvoLauta(board, level, screen);
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_ArvoLauta)->Arg(15)->Arg(60)->Arg(360)->Arg(INT_MAX)->Unit(benchmark::kMicrosecond);

// One accepted tap followed by the count of the board, as the game does per press. The taps
// replay a 360-level board backwards; when it is cleared the same board starts over.
void BM_TapWithCount(benchmark::State& state) {
    constexpr int kLevel = 360;
    NoScreen screen;
    lauta::Ruudukko start{};
    lauta::Siirrot choices;
    AsetaSiemen(kSeed);
    lauta::ArvoLauta(start, kLevel, screen, &choices);

    lauta::Ruudukko board = start;
    std::size_t next = choices.size();
    for (auto _ : state) {
        if (next == 0) {
            board = start;
            next = choices.size();
        }
        const auto [x, y] = choices[--next];
        lauta::Napauta(board, x, y, screen);
        benchmark::DoNotOptimize(lauta::Laske(board));
    }
}
BENCHMARK(BM_TapWithCount)->Unit(benchmark::kNanosecond);

// A series board from its generation until it is cleared, each tap followed by the count.
void BM_SeriesBoardPlayedOut(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    NoScreen screen;
    lauta::Ruudukko board{};
    lauta::Siirrot choices;
    AsetaSiemen(kSeed);
    lauta::ArvoLauta(board, level, screen, &choices);
    for (auto _ : state) {
        AsetaSiemen(kSeed);
        lauta::ArvoLauta(board, level, screen);
        lauta::Tilanne outcome = lauta::Tilanne::Kesken;
        for (auto tap = choices.rbegin(); tap != choices.rend(); ++tap) {
            lauta::Napauta(board, tap->first, tap->second, screen);
            outcome = lauta::Laske(board);
        }
        if (outcome != lauta::Tilanne::Tyhjennetty)
            state.SkipWithError("the replay did not clear the board");
    }
    state.counters["taps"] = static_cast<double>(choices.size());
}
BENCHMARK(BM_SeriesBoardPlayedOut)->Arg(15)->Arg(60)->Arg(360)->Unit(benchmark::kMicrosecond);

// A full score file: ten names of the longest length, scores with all four digits used,
// every setting set.
score::ScoreTable FullTable() {
    score::ScoreTable table;
    for (int row = 0; row < score::kRows; ++row) {
        for (int j = 0; j < score::kNameBytes - 1; ++j)
            table.names[row][j] = static_cast<unsigned char>('A' + (row + j) % 26);
        table.names[row][score::kNameBytes - 1] = 0;
        table.scores[row] = 9876 - 321 * row;
    }
    return table;
}

const score::GameSettings kFullSettings{1, 600, 60, 250};

void BM_ParseScoreFile(benchmark::State& state) {
    const std::string bytes = score::WriteScoreFile(FullTable(), kFullSettings);
    score::ScoreTable table;
    score::GameSettings settings;
    for (auto _ : state) {
        score::ParseScoreFile(bytes, table, settings);
        benchmark::DoNotOptimize(table);
        benchmark::DoNotOptimize(settings);
    }
    if (table != FullTable() || settings != kFullSettings)
        state.SkipWithError("the file did not read back");
}
BENCHMARK(BM_ParseScoreFile)->Unit(benchmark::kMicrosecond);

void BM_WriteScoreFile(benchmark::State& state) {
    const score::ScoreTable table = FullTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(score::WriteScoreFile(table, kFullSettings));
}
BENCHMARK(BM_WriteScoreFile)->Unit(benchmark::kMicrosecond);

// Keeps the time per iteration of every run (the median, when repetitions are asked for)
// while the console reporter prints as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                failed_ = true;
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (median)
                seconds_[run.run_name.str()] = seconds;
            else
                seconds_.emplace(run.run_name.str(), seconds);
        }
    }

    // Seconds per iteration of a benchmark by its full name, e.g. "BM_ArvoLauta/360";
    // negative when it did not run.
    double Seconds(const std::string& name) const {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? -1.0 : found->second;
    }
    bool Failed() const { return failed_; }

private:
    std::map<std::string, double> seconds_;
    bool failed_ = false;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    BudgetReport budgets("Rules and score codec, absolute budgets");
    for (const char* level : {"15", "60", "360", "2147483647"}) {
        const std::string name = std::string("BM_ArvoLauta/") + level;
        budgets.AtMost("ArvoLauta(" + std::string(level) + ")", reporter.Seconds(name) * 1e6,
                       1000.0, "us");
    }
    budgets.AtMost("ParseScoreFile, full file", reporter.Seconds("BM_ParseScoreFile") * 1e6, 20.0,
                   "us");
    budgets.AtMost("WriteScoreFile, full file", reporter.Seconds("BM_WriteScoreFile") * 1e6, 20.0,
                   "us");
    budgets.Print();
    if (reporter.Failed())
        return 2; // a benchmark that reported an error measured nothing to hold to a budget
    return budgets.AllMet() ? 0 : 1;
}
