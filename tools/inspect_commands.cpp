// The commands that only read a file: check, stat, tables and dump, each reading one
// committed state of it (consistent_read.h).
#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "storage/record_keys.h"
#include "storage/verify.h"
#include "tools/commands.h"
#include "tools/consistent_read.h"
#include "tools/data_file.h"
#include "tools/row_json.h"
#include "vtx/error_text.h"

namespace vtx::tool {

namespace {

std::string summary(const FileReport& report) {
    if (report.empty) return "empty new data file";
    std::ostringstream text;
    text << report.records << " records in " << report.leafPages << " leaf and "
         << report.indexPages << " index pages, depth " << report.depth << ", " << report.fileLength
         << " bytes";
    if (report.unfinishedCommit) text << ", unfinished commit";
    if (!report.abandonedShadow.empty())
        text << ", commit never announced: " << report.abandonedShadow;
    return text.str();
}

void printProblems(std::ostream& out, const std::string& path, const FileReport& report) {
    for (const std::string& problem : report.problems)
        out << path << ": " << problem << '\n';
}

}  // namespace

// The store first, which settles the owner password; then, under one reader lock, the
// layout and the tree, and the tables only in a file whose tree can be walked. A file that
// does not open still has its layout checked, so that a damaged header is described.
int runCheck(Console& console, const std::string& path) {
    const std::optional<int> checked =
        readConsistently(console, path, [&](Store& store, std::ostream& out, std::ostream& err) {
            const auto file = openDecipheredFile(path, console.password, err);
            if (!file) return kCannotOpen;
            FileReport report = verifyFile(*file);
            if (report.valid() && !report.empty) {
                if (const ErrorCode error = verifyTables(store, report.problems); error != kOk)
                    report.problems.push_back("reading the tables failed: " + errorText(error));
            }
            if (!report.valid()) {
                printProblems(out, path, report);
                return kProblems;
            }
            out << path << ": valid\n  " << summary(report) << '\n';
            return kSuccess;
        });
    if (checked) return *checked;
    std::ostringstream saidAlready;  // why the file itself cannot be opened
    if (const auto file = openDecipheredFile(path, console.password, saidAlready))
        printProblems(console.out, path, verifyFile(*file));
    return kCannotOpen;
}

// ---- tables and dump --------------------------------------------------------------

int runTables(Console& console, const std::string& path) {
    const auto listed = [&](Store& store, std::ostream& out, std::ostream& err) {
        std::vector<StoredTable> tables;
        if (!chooseTables(store, {path, {}}, tables, err)) return kProblems;
        for (const StoredTable& table : tables) {
            out << table.name << "  number " << table.number;
            if (!table.definitionReadable) {
                out << "  (definition unreadable)\n";
                continue;
            }
            const TableDescriptors& d = table.descriptors;
            std::optional<Record> rows;
            if (const ErrorCode error =
                    store.find(statisticsKey(table.number, kRowStatistics), rows);
                error != kOk) {
                out << '\n';
                err << "vtxtool: " << path << ": reading the row count of " << table.name
                    << " failed: " << errorText(error) << '\n';
                return kProblems;
            }
            const auto statistics = rows ? decodeStatistics(rows->data()) : std::nullopt;
            out << "  record " << d.recordLength << " bytes, " << d.fields.size() << " fields, "
                << d.memos.size() << " memos, " << d.keys.size() << " keys, "
                << (statistics ? std::to_string(statistics->count) : "?") << " rows\n";
        }
        return kSuccess;
    };
    return readConsistently(console, path, listed).value_or(kCannotOpen);
}

int runDump(Console& console, const std::string& argument) {
    const FileArgument file = splitFileArgument(argument);
    const auto dumped = [&](Store& store, std::ostream& out, std::ostream& err) {
        std::vector<StoredTable> tables;
        if (!chooseTables(store, file, tables, err)) return kProblems;
        int status = kSuccess;
        for (const StoredTable& stored : tables) {
            const auto table = openStoredTable(store, stored, err);
            const bool read = table && forEachRow(
                                           store, *table,
                                           [&](std::uint32_t record, const Row& row) {
                                               out << rowToJson(stored.descriptors, record, row)
                                                   << '\n';
                                           },
                                           err);
            if (!read) status = kProblems;
        }
        return status;
    };
    return readConsistently(console, file.path, dumped).value_or(kCannotOpen);
}

// ---- stat -------------------------------------------------------------------------

namespace {

template <typename T>
void figure(std::ostream& out, const std::string& label, const T& value) {
    out << std::left << std::setw(16) << label << std::right << value << '\n';
}

std::string hex(const std::array<std::uint8_t, 4>& bytes) {
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << std::setfill('0');
    for (const std::uint8_t byte : bytes)
        text << std::setw(2) << static_cast<int>(byte);
    return text.str();
}

std::string percent(std::uint64_t part, std::uint64_t whole) {
    if (whole == 0) return "-";
    std::ostringstream text;
    text << std::fixed << std::setprecision(1)
         << 100.0 * static_cast<double>(part) / static_cast<double>(whole) << '%';
    return text.str();
}

void printHeader(std::ostream& out, const FileReport& report) {
    const FileHeader& header = report.header;
    figure(out, "committed end", header.committedEnd);
    figure(out, "shadow end", header.shadowEnd);
    figure(out, "signature", header.signed_ ? "vOrT" : "missing");
    figure(out, "issue counter", hex(header.issueCounter));
    figure(out, "change count", header.changeCount);
    figure(out, "root", header.root);
    if (report.unfinishedCommit) figure(out, "commit", "unfinished: the header copy counts");
    if (!report.abandonedShadow.empty())
        figure(out, "commit",
               "never announced (" + report.abandonedShadow + "): the header counts");
}

// The non-empty bands, with the pages of each that the tree reaches.
void printBands(std::ostream& out, const FileReport& report) {
    const FileHeader& header = report.header;
    out << "bands           class     start       end     pages   in tree\n";
    for (int c = 1; c < kClassCount; ++c) {
        if (header.pagesIn(c) == 0) continue;
        out << std::string(16, ' ') << std::setw(5) << c << std::setw(10) << header.bandStart[c]
            << std::setw(10) << header.bandEnd[c] << std::setw(10) << header.pagesIn(c)
            << std::setw(10) << report.pagesPerClass[c] << '\n';
    }
}

void printTree(std::ostream& out, const FileReport& report) {
    figure(out, "leaf pages", report.leafPages);
    figure(out, "index pages", report.indexPages);
    figure(out, "depth", report.depth);
    figure(out, "records", report.records);
    figure(out, "record bytes", report.recordBytes);
    figure(out, "page bytes", report.pageBytes);
    figure(out, "fill", percent(report.recordBytes, report.pageBytes));
    figure(out, "end of data", report.header.endOfData());
    figure(out, "file length", report.fileLength);
}

}  // namespace

int runStat(Console& console, const std::string& path) {
    const auto described = [&](Store&, std::ostream& out, std::ostream& err) {
        const auto file = openDecipheredFile(path, console.password, err);
        if (!file) return kCannotOpen;
        const FileReport report = verifyFile(*file);
        out << path << '\n';
        if (report.empty) {
            out << summary(report) << '\n';
            return kSuccess;
        }
        printHeader(out, report);
        printBands(out, report);
        printTree(out, report);
        if (report.valid()) return kSuccess;
        const std::size_t count = report.problems.size();
        err << path << ": not valid; 'vtxtool check' lists its " << count
            << (count == 1 ? " problem\n" : " problems\n");
        return kProblems;
    };
    return readConsistently(console, path, described).value_or(kCannotOpen);
}

}  // namespace vtx::tool
