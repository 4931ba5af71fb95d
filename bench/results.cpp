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

bool meets(double value, const char* relation, double limit) {
    return std::string_view(relation) == "<" ? value < limit : value <= limit;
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

std::optional<Spread> Results::spread(const std::string& name) const {
    const auto found = m_seconds.find(name);
    if (found == m_seconds.end() || found->second.empty()) return std::nullopt;
    std::vector<double> sorted = found->second;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = [&](std::size_t percent) {
        const std::size_t nearest = (percent * sorted.size() + 99) / 100;
        return sorted[std::max<std::size_t>(nearest, 1) - 1];
    };
    return Spread{rank(10), rank(90), sorted.size()};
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
    std::vector<std::string> engines{ours};
    engines.insert(engines.end(), sqliteEngines.begin(), sqliteEngines.end());
    for (const std::string& engine : engines) {
        const std::string name = benchmarkName(comparison, engine);
        const auto spread = results.spread(name);
        if (!spread || spread->count < 2) continue;
        const double unit = comparison.unitsPerSecond;
        std::printf("  %s: median %.2f, p10 %.2f, p90 %.2f over %zu samples\n", engine.c_str(),
                    *results.seconds(name) * unit, spread->p10 * unit, spread->p90 * unit,
                    spread->count);
    }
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
    std::printf("target %s = %.2f (%s %.2f): %s\n", what.c_str(), *value, relation, limit,
                meets(*value, relation, limit) ? "met" : "MISSED");
}

void TargetTable::add(std::string what, std::optional<double> value, const char* relation,
                      double limit) {
    m_rows.push_back({std::move(what), value, relation, limit});
}

void TargetTable::print() const {
    if (m_rows.empty()) return;
    std::size_t width = 6;
    for (const Row& row : m_rows)
        width = std::max(width, row.what.size());
    const int w = static_cast<int>(width);
    std::printf("\nTargets\n%-*s  %8s  %-9s  %s\n", w, "target", "value", "limit", "result");
    for (const Row& row : m_rows) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%s %.2f", row.relation, row.limit);
        if (!row.value) {
            std::printf("%-*s  %8s  %-9s  %s\n", w, row.what.c_str(), "-", limit, "not measured");
            continue;
        }
        std::printf("%-*s  %8.2f  %-9s  %s\n", w, row.what.c_str(), *row.value, limit,
                    meets(*row.value, row.relation, row.limit) ? "met" : "MISSED");
    }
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
