// The registry of measurements and the summary lines printed from it.
#include "bench/results.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace vtx::bench {

namespace {

std::optional<double> median(const std::map<std::string, std::vector<double>>& values,
                             const std::string& name) {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    std::vector<double> sorted = found->second;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

}  // namespace

std::string benchmarkName(const Comparison& comparison, const std::string& engine) {
    return std::string(comparison.benchmark) + "/" + engine;
}

void Results::recordSeconds(const std::string& name, double secondsPerUnit) {
    m_seconds[name].push_back(secondsPerUnit);
}

void Results::recordBytes(const std::string& name, double bytesPerRecord) {
    m_bytes[name].push_back(bytesPerRecord);
}

std::optional<double> Results::seconds(const std::string& name) const {
    return median(m_seconds, name);
}

std::optional<double> Results::bytes(const std::string& name) const {
    return median(m_bytes, name);
}

void printComparison(const std::string& label, const char* what, const char* unit,
                     const Lookup& value, const std::string& ours,
                     std::span<const std::string> sqliteEngines) {
    const auto ourValue = value(ours);
    if (!ourValue) return;
    std::printf("%s %s [%s]: %s %.2f", label.c_str(), what, unit, ours.c_str(), *ourValue);
    for (const std::string& engine : sqliteEngines) {
        if (const auto theirs = value(engine)) std::printf("  %s %.2f", engine.c_str(), *theirs);
    }
    std::printf("\n");
    for (const std::string& engine : sqliteEngines) {
        if (const auto theirs = value(engine))
            std::printf("ratio %s %s/%s = %.2f\n", label.c_str(), ours.c_str(), engine.c_str(),
                        *ourValue / *theirs);
    }
}

void printTimes(const Results& results, const Comparison& comparison, const std::string& ours,
                std::span<const std::string> sqliteEngines) {
    printComparison(
        comparison.label, comparison.what, comparison.unit,
        [&](const std::string& engine) -> std::optional<double> {
            const auto seconds = results.seconds(benchmarkName(comparison, engine));
            if (!seconds) return std::nullopt;
            return *seconds * comparison.unitsPerSecond;
        },
        ours, sqliteEngines);
}

std::optional<double> ratioTo(const Results& results, const Comparison& comparison,
                              const std::string& ours, const std::string& engine) {
    const auto ourSeconds = results.seconds(benchmarkName(comparison, ours));
    const auto theirSeconds = results.seconds(benchmarkName(comparison, engine));
    if (!ourSeconds || !theirSeconds) return std::nullopt;
    return *ourSeconds / *theirSeconds;
}

void printTarget(const std::string& what, std::optional<double> value, const char* relation,
                 double limit) {
    if (!value) return;
    const bool strict = std::string_view(relation) == "<";
    const bool met = strict ? *value < limit : *value <= limit;
    std::printf("target %s = %.2f (%s %.2f): %s\n", what.c_str(), *value, relation, limit,
                met ? "met" : "MISSED");
}

void printBytes(const Results& results, const char* label, const Comparison& bulkInsert,
                const std::string& ours, std::span<const std::string> sqliteEngines) {
    const std::string what = std::string("bytes on disk per record after ") + bulkInsert.what;
    printComparison(
        label, what.c_str(), "bytes/record",
        [&](const std::string& engine) { return results.bytes(benchmarkName(bulkInsert, engine)); },
        ours, sqliteEngines);
}

}  // namespace vtx::bench
