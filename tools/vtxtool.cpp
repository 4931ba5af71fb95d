// vtxtool: command-line tools over vtx data files. Files are opened for reading only; no
// command changes a file.
//
// Each command is one function from its arguments to the exit status:
//   0  the file is valid
//   1  the file has problems (each printed on its own line, prefixed by the file name)
//   2  the file cannot be opened
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "storage/ciphered_file.h"
#include "storage/file_io.h"
#include "storage/record_keys.h"
#include "storage/store.h"
#include "storage/table.h"
#include "storage/table_catalog.h"
#include "storage/verify.h"
#include "tools/row_json.h"

namespace {

constexpr int kValid = 0;
constexpr int kProblems = 1;
constexpr int kCannotOpen = 2;

// The owner password of enciphered files comes from the environment, so that it never
// shows in a command line or a process list.
constexpr const char* kPasswordVariable = "VTX_OWNER_PASSWORD";

// Opens a data file for reading, deciphering it with the owner password when one is set;
// prints why and returns null when it cannot.
std::unique_ptr<vtx::FileIo> openReadOnly(const std::string& path) {
    std::unique_ptr<vtx::FileIo> file;
    const vtx::OpenRequest request{
        .path = path, .access = vtx::Access::ReadOnly, .sharing = vtx::Sharing::DenyNone};
    if (const int error = vtx::openPosixFile(request, file); error != 0) {
        std::cerr << "vtxtool: cannot open " << path << ": "
                  << std::generic_category().message(error) << '\n';
        return nullptr;
    }
    const char* password = std::getenv(kPasswordVariable);
    return vtx::withOwnerPassword(std::move(file), password ? password : "");
}

// Opens a data file's store for reading; prints why and returns null when it cannot.
std::unique_ptr<vtx::Store> openStore(const std::string& path) {
    auto file = openReadOnly(path);
    if (!file) return nullptr;
    std::unique_ptr<vtx::Store> store;
    vtx::StoreOptions options;
    options.readOnly = true;
    if (const vtx::ErrorCode error = vtx::Store::open(std::move(file), options, store);
        error != vtx::kOk) {
        std::cerr << "vtxtool: " << path << " is not a data file (error " << error << ")\n";
        return nullptr;
    }
    return store;
}

std::string summary(const vtx::FileReport& report) {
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

int printProblems(const std::string& path, const vtx::FileReport& report) {
    for (const std::string& problem : report.problems)
        std::cout << path << ": " << problem << '\n';
    return kProblems;
}

// The layout and the tree first; the tables only in a file whose tree can be walked.
int runCheck(const std::string& path) {
    const auto file = openReadOnly(path);
    if (!file) return kCannotOpen;
    vtx::FileReport report = vtx::verifyFile(*file);
    if (report.valid() && !report.empty) {
        const auto store = openStore(path);
        if (!store) return kCannotOpen;
        if (const vtx::ErrorCode error = vtx::verifyTables(*store, report.problems);
            error != vtx::kOk)
            report.problems.push_back("reading the tables failed with error " +
                                      std::to_string(error));
    }
    if (!report.valid()) return printProblems(path, report);
    std::cout << path << ": valid\n  " << summary(report) << '\n';
    return kValid;
}

// ---- tables and dump --------------------------------------------------------------

int runTables(const std::string& path) {
    const auto store = openStore(path);
    if (!store) return kCannotOpen;
    std::vector<vtx::StoredTable> tables;
    if (const vtx::ErrorCode error = vtx::listTables(*store, tables); error != vtx::kOk) {
        std::cerr << path << ": reading the tables failed with error " << error << '\n';
        return kProblems;
    }
    for (const vtx::StoredTable& table : tables) {
        std::cout << table.name << "  number " << table.number;
        if (!table.definitionReadable) {
            std::cout << "  (definition unreadable)\n";
            continue;
        }
        const vtx::TableDescriptors& d = table.descriptors;
        std::optional<vtx::Record> rows;
        store->find(vtx::statisticsKey(table.number, vtx::kRowStatistics), rows);
        const auto statistics = rows ? vtx::decodeStatistics(rows->data()) : std::nullopt;
        std::cout << "  record " << d.recordLength << " bytes, " << d.fields.size() << " fields, "
                  << d.memos.size() << " memos, " << d.keys.size() << " keys, "
                  << (statistics ? std::to_string(statistics->count) : "?") << " rows\n";
    }
    return kValid;
}

// Prints the rows of one table as JSON lines.
int dumpTable(vtx::Store& store, const vtx::StoredTable& stored) {
    if (!stored.definitionReadable) {
        std::cerr << stored.name << ": its definition cannot be read\n";
        return kProblems;
    }
    std::unique_ptr<vtx::Table> table;
    if (const vtx::ErrorCode error =
            vtx::Table::open(store, stored.name, stored.descriptors, table);
        error != vtx::kOk) {
        std::cerr << stored.name << ": cannot be opened (error " << error << ")\n";
        return kProblems;
    }
    const std::string prefix = vtx::dataRecordPrefix(stored.number);
    std::optional<vtx::Record> data;
    for (std::string at = prefix;
         store.next(at, data) == vtx::kOk && data && data->key().starts_with(prefix);) {
        at = std::string(data->key());
        const auto record = vtx::dataRecordNumber(at);
        vtx::Row row;
        if (!record || table->read(*record, row) != vtx::kOk) {
            std::cerr << stored.name << ": a row cannot be read\n";
            return kProblems;
        }
        std::cout << vtx::tool::rowToJson(stored.descriptors, *record, row) << '\n';
    }
    return kValid;
}

// FILE dumps every table; FILE\!TABLE one of them.
int runDump(const std::string& argument) {
    const std::size_t split = argument.find("\\!");
    const std::string path = argument.substr(0, split);
    std::string only = split == std::string::npos ? "" : argument.substr(split + 2);
    for (char& c : only)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto store = openStore(path);
    if (!store) return kCannotOpen;
    std::vector<vtx::StoredTable> tables;
    if (vtx::listTables(*store, tables) != vtx::kOk) return kProblems;
    int status = kValid;
    bool found = only.empty();
    for (const vtx::StoredTable& table : tables) {
        if (!only.empty() && table.name != only) continue;
        found = true;
        status = std::max(status, dumpTable(*store, table));
    }
    if (!found) {
        std::cerr << path << ": no table " << only << '\n';
        return kProblems;
    }
    return status;
}

// ---- stat -------------------------------------------------------------------------

template <typename T>
void field(const std::string& label, const T& value) {
    std::cout << std::left << std::setw(16) << label << std::right << value << '\n';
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
    text << std::fixed << std::setprecision(1) << 100.0 * part / whole << '%';
    return text.str();
}

void printHeader(const vtx::FileReport& report) {
    const vtx::FileHeader& header = report.header;
    field("committed end", header.committedEnd);
    field("shadow end", header.shadowEnd);
    field("signature", header.signed_ ? "vOrT" : "missing");
    field("issue counter", hex(header.issueCounter));
    field("change count", header.changeCount);
    field("root", header.root);
    if (report.unfinishedCommit) field("commit", "unfinished: the header copy counts");
    if (!report.abandonedShadow.empty())
        field("commit", "never announced (" + report.abandonedShadow + "): the header counts");
}

// The non-empty bands, with the pages of each that the tree reaches.
void printBands(const vtx::FileReport& report) {
    const vtx::FileHeader& header = report.header;
    std::cout << "bands           class     start       end     pages   in tree\n";
    for (int c = 1; c < vtx::kClassCount; ++c) {
        if (header.pagesIn(c) == 0) continue;
        std::cout << std::string(16, ' ') << std::setw(5) << c << std::setw(10)
                  << header.bandStart[c] << std::setw(10) << header.bandEnd[c] << std::setw(10)
                  << header.pagesIn(c) << std::setw(10) << report.pagesPerClass[c] << '\n';
    }
}

void printTree(const vtx::FileReport& report) {
    field("leaf pages", report.leafPages);
    field("index pages", report.indexPages);
    field("depth", report.depth);
    field("records", report.records);
    field("record bytes", report.recordBytes);
    field("page bytes", report.pageBytes);
    field("fill", percent(report.recordBytes, report.pageBytes));
    field("end of data", report.header.endOfData());
    field("file length", report.fileLength);
}

int runStat(const std::string& path) {
    const auto file = openReadOnly(path);
    if (!file) return kCannotOpen;
    const vtx::FileReport report = vtx::verifyFile(*file);
    std::cout << path << '\n';
    if (report.empty) {
        std::cout << summary(report) << '\n';
        return kValid;
    }
    printHeader(report);
    printBands(report);
    printTree(report);
    if (report.valid()) return kValid;
    const std::size_t count = report.problems.size();
    std::cerr << path << ": not valid; 'vtxtool check' lists its " << count
              << (count == 1 ? " problem\n" : " problems\n");
    return kProblems;
}

// ---- Commands ---------------------------------------------------------------------

void addFileCommand(CLI::App& app, const std::string& name, const std::string& help,
                    std::function<int(const std::string&)> run, int& exitStatus) {
    CLI::App* command = app.add_subcommand(name, help);
    auto path = std::make_shared<std::string>();
    command->add_option("file", *path, "the data file")->required();
    command->callback([path, run, &exitStatus] { exitStatus = run(*path); });
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"vtxtool: check and inspect vtx data files"};
    app.footer(std::string("Files with an owner password: set ") + kPasswordVariable +
               " to the password.");
    app.require_subcommand(1);
    int exitStatus = kValid;
    addFileCommand(app, "check", "check every rule of a data file's layout, record tree and tables",
                   runCheck, exitStatus);
    addFileCommand(app, "stat", "print a data file's header, bands and tree figures", runStat,
                   exitStatus);
    addFileCommand(app, "tables", "list the tables of a data file", runTables, exitStatus);
    addFileCommand(app, "dump", "print the rows of FILE or FILE\\!TABLE as JSON lines", runDump,
                   exitStatus);
    CLI11_PARSE(app, argc, argv);
    return exitStatus;
}
