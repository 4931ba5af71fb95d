// export and import: a table's rows as CSV, and CSV rows added to a table.
//
// An import reads its CSV twice, one record at a time, so that its memory follows the
// changes it makes and not the size of the CSV. The first pass checks everything it can
// before anything is stored: the CSV's syntax and the number of fields of every line; the
// header's column names are then matched against the table. The second pass runs under the
// writer's lock, which the import waits for in turns while the programs sharing the file
// change it: each line becomes a row that is added with its keys; a line whose values do not
// convert, or whose row the table refuses with a duplicate key, is reported and left out,
// and nothing of it is stored. The additions are committed once, at the end. An error of the
// store other than a duplicate key, or a commit that fails before its commit point, leaves
// the file as it was before the import. A commit that fails after its commit point has
// stored the rows: the next open of the file finishes it.
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>

#include "text/ascii.h"
#include "tools/commands.h"
#include "tools/consistent_read.h"
#include "tools/csv.h"
#include "tools/data_file.h"
#include "tools/row_text.h"
#include "vtx/error_text.h"

namespace vtx::tool {

namespace {

// The table named by --table, or else by FILE\!TABLE.
std::optional<FileArgument> tableArgument(const std::string& argument, const std::string& table,
                                          std::ostream& err) {
    FileArgument file = splitFileArgument(argument);
    if (table.empty()) return file;
    const std::string named = txt::asciiUpper(table);
    if (!file.table.empty() && file.table != named) {
        err << "vtxtool: two tables named: " << file.table << " and " << named << '\n';
        return std::nullopt;
    }
    file.table = named;
    return file;
}

bool openCsv(const std::string& path, std::ifstream& in, std::ostream& err) {
    in.open(path, std::ios::binary);
    if (in) return true;
    err << "vtxtool: cannot read " << path << ": " << std::generic_category().message(errno)
        << '\n';
    return false;
}

// Whether the reading stopped at a fault of the CSV or of the file, which it then reports.
bool readFault(const CsvReader& reader, const std::istream& in, const std::string& path,
               std::ostream& err) {
    if (in.bad()) {
        err << "vtxtool: cannot read " << path << '\n';
        return true;
    }
    if (!reader.error()) return false;
    err << path << ':' << reader.error()->line << ": not CSV: " << reader.error()->what << '\n';
    return true;
}

bool reportFieldCount(const CsvRecord& record, const CsvRecord& header, const std::string& path,
                      std::ostream& err) {
    if (record.fields.size() == header.fields.size()) return true;
    err << path << ':' << record.line << ": " << record.fields.size()
        << " fields, but the header has " << header.fields.size() << '\n';
    return false;
}

// The first pass over the CSV, before anything is stored: its syntax and every line's
// number of fields. Keeps only the header.
bool checkCsv(std::istream& in, const std::string& path, CsvRecord& header, std::ostream& err) {
    CsvReader reader(in);
    if (!reader.next(header)) {
        if (!readFault(reader, in, path, err)) err << path << ": no header line\n";
        return false;
    }
    for (CsvRecord record; reader.next(record);)
        if (!reportFieldCount(record, header, path, err)) return false;
    return !readFault(reader, in, path, err);
}

// Back to the CSV's start for the second pass; a pipe cannot go back.
bool rewind(std::istream& in, const std::string& path, std::ostream& err) {
    in.clear();
    if (in.seekg(0)) return true;
    err << "vtxtool: " << path << ": cannot be read a second time: import needs a file, not a "
        << "pipe\n";
    return false;
}

// The table's column of each header name, compared without regard to case.
bool matchColumns(const CsvRecord& header, const std::vector<TextColumn>& columns,
                  const std::string& csvPath, const std::string& table,
                  std::vector<TextColumn>& matched, std::ostream& err) {
    for (const std::string& name : header.fields) {
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const TextColumn& c) {
            return txt::sameIgnoringCase(c.name, name);
        });
        if (column == columns.end()) {
            err << csvPath << ':' << header.line << ": table " << table << " has no column " << name
                << '\n';
            return false;
        }
        const bool twice = std::any_of(matched.begin(), matched.end(),
                                       [&](const TextColumn& c) { return c.name == column->name; });
        if (twice) {
            err << csvPath << ':' << header.line << ": column " << name << " named twice\n";
            return false;
        }
        matched.push_back(*column);
    }
    return true;
}

// The writer's lock, waited for while other programs use the file (kLockPatience at most).
bool takeWritersLock(Store& store, const std::string& path, std::ostream& err) {
    const ErrorCode error = store.beginWrite();
    if (error == kOk) return true;
    if (error == kFileIsAlreadyLocked)
        sayInUse(err, path);
    else
        err << "vtxtool: " << path << ": cannot be changed: " << errorText(error)
            << "; nothing was stored\n";
    return false;
}

struct Tally {
    std::size_t added = 0;
    std::size_t rejected = 0;
};

// The second pass: each line after the header becomes a row and is added; a row that does
// not convert or repeats a key value is reported and left out. False when the import must
// stop (the reason reported): nothing of it may then be stored. The reports go to `err`,
// which the caller prints once the writer's lock is given up.
bool addRows(std::istream& in, const std::string& csvPath, Table& table,
             const std::vector<TextColumn>& columns, Tally& tally, std::ostream& err) {
    CsvReader reader(in);
    CsvRecord record;
    bool unchanged = reader.next(record);  // the header, checked by the first pass
    while (unchanged && reader.next(record)) {
        unchanged = record.fields.size() == columns.size();
        if (!unchanged) break;
        Row row;
        std::string why = rowFromText(table.descriptors(), columns, record.fields, row);
        if (why.empty()) {
            std::uint32_t number = 0;
            const ErrorCode error = table.add(row, number);
            if (error != kOk && error != kCreatesDuplicateKey) {
                err << csvPath << ':' << record.line << ": import stopped: " << errorText(error)
                    << "; nothing was stored\n";
                return false;
            }
            if (error != kOk) why = errorText(error);
        }
        if (!why.empty()) {
            err << csvPath << ':' << record.line << ": rejected: " << why << '\n';
            ++tally.rejected;
            continue;
        }
        ++tally.added;
    }
    if (unchanged && !reader.error() && !in.bad()) return true;
    err << "vtxtool: " << csvPath << " changed while it was imported; nothing was stored\n";
    return false;
}

}  // namespace

int runExport(Console& console, const std::string& argument, const std::string& tableName) {
    const std::optional<FileArgument> file = tableArgument(argument, tableName, console.err);
    if (!file) return kCannotOpen;
    const auto exported = [&](Store& store, std::ostream& out, std::ostream& err) {
        StoredTable stored;
        if (!chooseOneTable(store, *file, stored, err)) return kCannotOpen;
        const auto table = openStoredTable(store, stored, err);
        if (!table) return kCannotOpen;
        const std::vector<TextColumn> columns = textColumns(stored.descriptors);
        std::vector<std::string> names;
        for (const TextColumn& column : columns)
            names.push_back(column.name);
        out << csvLine(names);
        const bool read = forEachRow(
            store, *table,
            [&](std::uint32_t, const Row& row) {
                out << csvLine(rowToText(stored.descriptors, columns, row));
            },
            err);
        return read ? kSuccess : kProblems;
    };
    return readConsistently(console, file->path, exported).value_or(kCannotOpen);
}

int runImport(Console& console, const std::string& argument, const std::string& tableName,
              const std::string& csvPath) {
    const std::optional<FileArgument> file = tableArgument(argument, tableName, console.err);
    if (!file) return kCannotOpen;
    std::ifstream csv;
    if (!openCsv(csvPath, csv, console.err)) return kCannotOpen;
    CsvRecord header;
    if (!checkCsv(csv, csvPath, header, console.err) || !rewind(csv, csvPath, console.err))
        return kCannotOpen;

    const auto store = openDataFile(file->path, FileMode::Write, console.password, console.err);
    if (!store) return kCannotOpen;
    StoredTable stored;
    if (!chooseOneTable(*store, *file, stored, console.err)) return kCannotOpen;
    std::vector<TextColumn> columns;
    if (!matchColumns(header, textColumns(stored.descriptors), csvPath, stored.name, columns,
                      console.err))
        return kCannotOpen;
    const auto table = openStoredTable(*store, stored, console.err);
    if (!table) return kCannotOpen;
    if (!takeWritersLock(*store, file->path, console.err)) return kCannotOpen;

    Tally tally;
    std::ostringstream reports;
    const bool added = addRows(csv, csvPath, *table, columns, tally, reports);
    if (!added) store->discard();
    // Commits the rows, or after a discard only gives up the writer's lock.
    const ErrorCode error = store->endOperation();
    console.err << reports.str();
    if (!added) return kCannotOpen;
    if (error != kOk) {
        console.err << "vtxtool: " << file->path
                    << ": the rows cannot be committed: " << errorText(error)
                    << "; nothing was stored\n";
        return kCannotOpen;
    }
    console.out << csvPath << ": " << tally.added << " rows stored, " << tally.rejected
                << " rejected\n";
    if (const ErrorCode unsettled = store->unsettledCommit(); unsettled != kOk)
        console.err << "vtxtool: " << file->path
                    << ": the rows are stored, but finishing their commit failed: "
                    << errorText(unsettled) << "; the next open of the file finishes it\n";
    return tally.rejected == 0 ? kSuccess : kProblems;
}

}  // namespace vtx::tool
