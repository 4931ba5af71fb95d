// rebuild and pack: the table layer's key rebuild on one table or every table of a file;
// pack then cuts the file at its end of data, as closing a table does. Both need the file
// alone: they open it denying all sharing, and refuse while another program has it open.
#include <filesystem>
#include <ostream>

#include "tools/commands.h"
#include "tools/data_file.h"
#include "vtx/error_text.h"

namespace vtx::tool {

namespace {

// Rebuilds the keys of the tables FILE or FILE\!TABLE names; each rebuild commits itself.
int rebuildTables(Console& console, Store& store, const FileArgument& file) {
    std::vector<StoredTable> tables;
    if (!chooseTables(store, file, tables, console.err)) return kProblems;
    int status = kSuccess;
    for (const StoredTable& stored : tables) {
        const auto table = openStoredTable(store, stored, console.err);
        ErrorCode error = table ? table->rebuildKeys() : kOk;
        if (const ErrorCode ended = store.endOperation(); error == kOk) error = ended;
        if (!table || error != kOk) {
            if (table)
                console.err << "vtxtool: " << stored.name
                            << ": rebuilding the keys failed: " << errorText(error) << '\n';
            status = kProblems;
            continue;
        }
        console.out << stored.name << ": keys rebuilt\n";
    }
    return status;
}

}  // namespace

int runRebuild(Console& console, const std::string& argument) {
    const FileArgument file = splitFileArgument(argument);
    const auto store =
        openDataFile(file.path, FileMode::Alone, console.password, console.err, "rebuild");
    if (!store) return kCannotOpen;
    return rebuildTables(console, *store, file);
}

int runPack(Console& console, const std::string& argument) {
    const FileArgument file = splitFileArgument(argument);
    const auto store =
        openDataFile(file.path, FileMode::Alone, console.password, console.err, "pack");
    if (!store) return kCannotOpen;
    const int status = rebuildTables(console, *store, file);
    if (const ErrorCode error = store->truncateToEndOfData(); error != kOk) {
        console.err << "vtxtool: " << file.path << ": cutting the file failed: " << errorText(error)
                    << '\n';
        return kProblems;
    }
    std::error_code ignored;
    console.out << file.path << ": " << std::filesystem::file_size(file.path, ignored)
                << " bytes\n";
    return status;
}

}  // namespace vtx::tool
