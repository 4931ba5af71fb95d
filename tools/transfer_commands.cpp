// export and import: a table's rows as CSV, and CSV rows added to a table.
//
// An import checks everything it can before it stores anything: the CSV's syntax, the
// number of fields of every line, the header's column names. Then each line becomes a row
// that is added with its keys; a line whose values do not convert, or whose row the table
// refuses with a duplicate key, is reported and left out, and nothing of it is stored. The
// additions are committed once, at the end: an error of the store other than a duplicate
// key, or a failed commit, leaves the file as it was before the import.
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>

#include "text/ascii.h"
#include "tools/commands.h"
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

// The whole CSV file, parsed; its header is the first record.
bool readCsv(const std::string& path, std::vector<CsvRecord>& records, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "vtxtool: cannot read " << path << ": " << std::generic_category().message(errno)
            << '\n';
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        err << "vtxtool: cannot read " << path << '\n';
        return false;
    }
    CsvError error;
    if (!parseCsv(text, records, error)) {
        err << path << ':' << error.line << ": not CSV: " << error.what << '\n';
        return false;
    }
    if (records.empty()) {
        err << path << ": no header line\n";
        return false;
    }
    for (const CsvRecord& record : records) {
        if (record.fields.size() == records.front().fields.size()) continue;
        err << path << ':' << record.line << ": " << record.fields.size()
            << " fields, but the header has " << records.front().fields.size() << '\n';
        return false;
    }
    return true;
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

}  // namespace

int runExport(Console& console, const std::string& argument, const std::string& tableName) {
    const std::optional<FileArgument> file = tableArgument(argument, tableName, console.err);
    if (!file) return kCannotOpen;
    const auto store = openDataFile(file->path, FileMode::Read, console.password, console.err);
    if (!store) return kCannotOpen;
    StoredTable stored;
    if (!chooseOneTable(*store, *file, stored, console.err)) return kCannotOpen;
    const auto table = openStoredTable(*store, stored, console.err);
    if (!table) return kCannotOpen;

    const std::vector<TextColumn> columns = textColumns(stored.descriptors);
    std::vector<std::string> names;
    for (const TextColumn& column : columns)
        names.push_back(column.name);
    console.out << csvLine(names);
    const bool exported = forEachRow(
        *store, *table,
        [&](std::uint32_t, const Row& row) {
            console.out << csvLine(rowToText(stored.descriptors, columns, row));
        },
        console.err);
    return exported ? kSuccess : kProblems;
}

int runImport(Console& console, const std::string& argument, const std::string& tableName,
              const std::string& csvPath) {
    const std::optional<FileArgument> file = tableArgument(argument, tableName, console.err);
    if (!file) return kCannotOpen;
    std::vector<CsvRecord> records;
    if (!readCsv(csvPath, records, console.err)) return kCannotOpen;
    const auto store = openDataFile(file->path, FileMode::Write, console.password, console.err);
    if (!store) return kCannotOpen;
    StoredTable stored;
    if (!chooseOneTable(*store, *file, stored, console.err)) return kCannotOpen;
    std::vector<TextColumn> columns;
    if (!matchColumns(records.front(), textColumns(stored.descriptors), csvPath, stored.name,
                      columns, console.err))
        return kCannotOpen;
    const auto table = openStoredTable(*store, stored, console.err);
    if (!table) return kCannotOpen;

    std::size_t added = 0, rejected = 0;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const CsvRecord& record = records[i];
        Row row;
        std::string why = rowFromText(stored.descriptors, columns, record.fields, row);
        if (why.empty()) {
            std::uint32_t number = 0;
            const ErrorCode error = table->add(row, number);
            if (error != kOk && error != kCreatesDuplicateKey) {
                store->discard();
                console.err << csvPath << ':' << record.line
                            << ": import stopped: " << errorText(error) << "; nothing was stored\n";
                return kCannotOpen;
            }
            if (error != kOk) why = errorText(error);
        }
        if (!why.empty()) {
            console.err << csvPath << ':' << record.line << ": rejected: " << why << '\n';
            ++rejected;
            continue;
        }
        ++added;
    }
    if (const ErrorCode error = store->endOperation(); error != kOk) {
        console.err << "vtxtool: " << file->path
                    << ": the rows cannot be committed: " << errorText(error)
                    << "; nothing was stored\n";
        return kCannotOpen;
    }
    console.out << csvPath << ": " << added << " rows stored, " << rejected << " rejected\n";
    return rejected == 0 ? kSuccess : kProblems;
}

}  // namespace vtx::tool
