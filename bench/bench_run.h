// What every benchmark of ours against SQLite does around its work: time it, register it to
// run once with manual timing on each engine, and report time per unit and bytes per record
// both as counters and into the Results the summary is printed from.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/results.h"

namespace vtx::bench {

// Engine names: ours runs first, the SQLite runs after it report their ratio to it.
inline const std::string kOurs = "ours";
inline const std::vector<std::string> kSqliteEngines = {"sqlite-delete", "sqlite-wal"};

template <typename F>
double secondsOf(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Registers a benchmark that runs once and sets its own time.
void registerOnce(const std::string& name, std::function<void(benchmark::State&)> run);

// Registers the comparison on each engine (which has a name): run(state, comparison, engine,
// extra...).
template <typename Engine, typename Run, typename... Extra>
void registerForEngines(const Comparison& comparison, const std::vector<Engine>& engines, Run run,
                        const Extra&... extra) {
    for (const Engine& engine : engines) {
        registerOnce(benchmarkName(comparison, engine.name),
                     [=](benchmark::State& state) { run(state, comparison, engine, extra...); });
    }
}

// Takes a flag of the benchmark's own (e.g. "--small-only") out of the arguments, before
// Google Benchmark reads them; answers whether it was given.
bool takeFlag(int& argc, char** argv, std::string_view flag);

// The main function of a benchmark executable: registers the benchmarks, runs those the
// command line selects, then prints the summary. Returns the exit status; errors are
// reported on stderr under the program's name.
int runBenchmarks(int argc, char** argv, const char* program, void (*registerBenchmarks)(),
                  void (*printSummary)());

// Sets the run's time and its counters: time per unit and, on SQLite, ours/this.
void reportTime(benchmark::State& state, Results& results, const Comparison& comparison,
                const std::string& engine, double seconds, std::size_t units);

// The same for work timed as many samples, each given as seconds per unit: the run's time is
// their sum (seconds in all), its counter and the summary their median.
void reportSamples(benchmark::State& state, Results& results, const Comparison& comparison,
                   const std::string& engine, const std::vector<double>& secondsPerUnit,
                   double seconds);

// Sets the counter of bytes on disk per record after the comparison's inserts.
void reportBytes(benchmark::State& state, Results& results, const Comparison& comparison,
                 const std::string& engine, double bytesPerRecord);

}  // namespace vtx::bench
