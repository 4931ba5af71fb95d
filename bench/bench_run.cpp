// Registration and reporting of the runs.
#include "bench/bench_run.h"

#include <cstdio>
#include <exception>

namespace vtx::bench {

void registerOnce(const std::string& name, std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

bool takeFlag(int& argc, char** argv, std::string_view flag) {
    bool given = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == flag)
            given = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return given;
}

int runBenchmarks(int argc, char** argv, const char* program, void (*registerBenchmarks)(),
                  void (*printSummary)()) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        registerBenchmarks();
        benchmark::RunSpecifiedBenchmarks();
        printSummary();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}

void reportTime(benchmark::State& state, Results& results, const Comparison& comparison,
                const std::string& engine, double seconds, std::size_t units) {
    state.SetIterationTime(seconds);
    const double perUnit = seconds / static_cast<double>(units);
    results.recordSeconds(benchmarkName(comparison, engine), perUnit);
    state.counters[comparison.unit] = perUnit * comparison.unitsPerSecond;
    const auto ours = results.seconds(benchmarkName(comparison, kOurs));
    if (engine != kOurs && ours) state.counters["ours/this"] = *ours / perUnit;
}

void reportSamples(benchmark::State& state, Results& results, const Comparison& comparison,
                   const std::string& engine, const std::vector<double>& secondsPerUnit,
                   double seconds) {
    state.SetIterationTime(seconds);
    const std::string name = benchmarkName(comparison, engine);
    for (const double sample : secondsPerUnit)
        results.recordSeconds(name, sample);
    const auto median = results.seconds(name);
    if (!median) return;
    state.counters[comparison.unit] = *median * comparison.unitsPerSecond;
    const auto ours = results.seconds(benchmarkName(comparison, kOurs));
    if (engine != kOurs && ours) state.counters["ours/this"] = *ours / *median;
}

void reportBytes(benchmark::State& state, Results& results, const Comparison& comparison,
                 const std::string& engine, double bytesPerRecord) {
    results.recordBytes(benchmarkName(comparison, engine), bytesPerRecord);
    state.counters["bytes/record"] = bytesPerRecord;
}

}  // namespace vtx::bench
