// What the benchmarks measured, kept for the summary printed after the run: time per unit of
// work (a commit, a record, a find) and bytes on disk per record, by benchmark name.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vtx::bench {

// One comparison: the same workload on every engine.
struct Comparison {
    const char* label;      // how the summary names it: "(a)"
    const char* benchmark;  // the benchmarks' names before "/engine"
    const char* what;
    const char* unit;       // of the counter and the summary: "us/commit"
    double unitsPerSecond;  // 1e6 for microseconds
};

// The name of a comparison's benchmark on one engine: "a_flushed_commits/ours".
std::string benchmarkName(const Comparison& comparison, const std::string& engine);

// How far the samples of a benchmark spread: their 10th and 90th percentiles (nearest rank).
struct Spread {
    double p10 = 0;
    double p90 = 0;
    std::size_t count = 0;
};

class Results {
public:
    void recordSeconds(const std::string& name, double secondsPerUnit);
    void recordBytes(const std::string& name, double bytesPerRecord);
    bool empty() const { return m_seconds.empty() && m_bytes.empty(); }

    // Medians over the repetitions of a benchmark; empty when it did not run.
    std::optional<double> seconds(const std::string& name) const;
    std::optional<double> bytes(const std::string& name) const;
    std::optional<Spread> spread(const std::string& name) const;

private:
    std::map<std::string, std::vector<double>> m_seconds;
    std::map<std::string, std::vector<double>> m_bytes;
};

// The value an engine's run gave, if it ran.
using Lookup = std::function<std::optional<double>(const std::string& engine)>;

// Prints "<label> <what> [<unit>]: ours 1.23  sqlite-delete 4.56 ...", then
// "ratio <label> ours/<engine> = x.xx" for each SQLite engine that ran alongside ours.
void printComparison(const std::string& label, const char* what, const char* unit,
                     const Lookup& value, const std::string& ours,
                     std::span<const std::string> sqliteEngines);

// Prints the comparison's time per unit on each engine, then "ratio <label> ours/<engine> = x.xx"
// for each SQLite engine, then the median and spread of each engine that took several samples.
void printTimes(const Results& results, const Comparison& comparison, const std::string& ours,
                std::span<const std::string> sqliteEngines);

// ours/engine of a comparison's time per unit; empty unless both ran.
std::optional<double> ratioTo(const Results& results, const Comparison& comparison,
                              const std::string& ours, const std::string& engine);

// Prints "target <what> = x.xx (<relation> <limit>): met" or "... MISSED"; relation is "<="
// or "<". Nothing when there is no value.
void printTarget(const std::string& what, std::optional<double> value, const char* relation,
                 double limit);

// The targets of a run, printed as one table at its end: what, value, relation, limit and
// whether it was met. Rows without a value are listed as not measured.
class TargetTable {
public:
    void add(std::string what, std::optional<double> value, const char* relation, double limit);
    void print() const;

private:
    struct Row {
        std::string what;
        std::optional<double> value;
        const char* relation;
        double limit;
    };
    std::vector<Row> m_rows;
};

// The same for the bytes on disk per record after a bulk insert, under its own label.
void printBytes(const Results& results, const char* label, const Comparison& bulkInsert,
                const std::string& ours, std::span<const std::string> sqliteEngines);

}  // namespace vtx::bench
