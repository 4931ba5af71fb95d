// vtxtool: command-line tools over vtx data files: check, inspect, export and import rows,
// rebuild keys, pack. It shares a file as the program does, so it may run while copies of
// the program use the file:
//
//   check, stat, tables, dump, export   read one committed state under the reader slot of
//                                       the header lock, sharing the file with everyone
//   import                              shares the file and waits its turn for the writer's
//                                       lock; its rows are committed together
//   rebuild, pack                       need the file alone: refused while another program
//                                       has it open
//
// Exit status, per command (commands.h has the table):
//   0  done: the file is valid, every row stored, the keys rebuilt
//   1  done in part: problems found, rows rejected, a table's keys not rebuilt
//   2  nothing done: the file, its table or the CSV cannot be opened or read
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "tools/commands.h"
#include "tools/owner_password.h"

namespace {

using vtx::tool::Console;

struct Arguments {
    std::string file;
    std::string table;
    std::string csv;
    bool csvOutput = false;
    std::string password;
};

// The password from --password, else from the environment.
std::optional<std::string> givenPassword(const CLI::Option& option, const Arguments& arguments) {
    if (option.count() != 0) return arguments.password;
    if (const char* value = std::getenv(vtx::tool::kPasswordVariable)) return std::string(value);
    return std::nullopt;
}

CLI::App* addCommand(CLI::App& app, const std::string& name, const std::string& help,
                     const std::string& fileHelp, std::function<int(Console&)> run,
                     Arguments& arguments, int& exitStatus) {
    CLI::App* command = app.add_subcommand(name, help);
    command->add_option("file", arguments.file, fileHelp)->required();
    const CLI::Option* option = command->add_option(
        "--password", arguments.password,
        std::string("the owner password of an enciphered file; a command line is visible to "
                    "every local account, so prefer ") +
            vtx::tool::kPasswordVariable + " or the terminal prompt");
    command->callback([run, option, &arguments, &exitStatus] {
        vtx::tool::OwnerPassword password(givenPassword(*option, arguments),
                                          vtx::tool::promptOnTerminal);
        Console console{std::cout, std::cerr, password};
        exitStatus = run(console);
    });
    return command;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vtx::tool;
    CLI::App app{"vtxtool: check, inspect, export, import and maintain vtx data files"};
    app.footer(std::string("Files with an owner password: give it in ") + kPasswordVariable +
               ", or type it when it is asked for on the terminal. --password works too, but a "
               "command line is visible to every local account.");
    app.require_subcommand(1);
    Arguments a;
    int exitStatus = kSuccess;
    const std::string file = "the data file";
    const std::string fileOrTable = "the data file, or FILE\\!TABLE for one table";

    addCommand(
        app, "check", "check every rule of a data file's layout, record tree and tables", file,
        [&](Console& c) { return runCheck(c, a.file); }, a, exitStatus);
    addCommand(
        app, "stat", "print a data file's header, bands and tree figures", file,
        [&](Console& c) { return runStat(c, a.file); }, a, exitStatus);
    addCommand(
        app, "tables", "list the tables of a data file", file,
        [&](Console& c) { return runTables(c, a.file); }, a, exitStatus);
    addCommand(
        app, "dump", "print the rows of FILE or FILE\\!TABLE as JSON lines", fileOrTable,
        [&](Console& c) { return runDump(c, a.file); }, a, exitStatus);

    CLI::App* exportCommand = addCommand(
        app, "export", "print a table's rows as CSV", fileOrTable,
        [&](Console& c) { return runExport(c, a.file, a.table); }, a, exitStatus);
    exportCommand->add_option("--table", a.table, "the table (else the file's only table)");
    exportCommand->add_flag("--csv", a.csvOutput, "CSV output (the only format)")->required();
    exportCommand->footer(
        "CSV as RFC 4180 has it, in UTF-8 with CRLF line ends: a header line of the field names "
        "and then the memo names, then one line per row in record order. Groups are left out; "
        "an array takes one column per element (NAME[1], NAME[2], ...). Strings lose their "
        "padding and text memos their trailing spaces; numbers are decimal, packed decimals "
        "keep their decimal point; blobs and fields of other types are hex.");

    CLI::App* importCommand = addCommand(
        app, "import", "add the rows of a CSV file to a table", fileOrTable,
        [&](Console& c) { return runImport(c, a.file, a.table, a.csv); }, a, exitStatus);
    importCommand->add_option("--table", a.table, "the table (else the file's only table)");
    importCommand->add_option("--csv", a.csv, "the CSV file to read")->required();
    importCommand->footer(
        "The CSV is read as export writes it. Its header names the columns, matched without "
        "regard to case; a column left out leaves its field blank. A row whose values do not "
        "fit, or whose key values another row has, is reported with its line number and not "
        "stored (exit 1); the others are stored and committed together. A CSV that cannot be "
        "read, or that names a column the table lacks, stores nothing (exit 2).");

    addCommand(
        app, "rebuild", "rebuild the keys of every table, or of FILE\\!TABLE", fileOrTable,
        [&](Console& c) { return runRebuild(c, a.file); }, a, exitStatus);
    addCommand(
        app, "pack",
        "rebuild the keys of every table, or of FILE\\!TABLE, then cut the file at its "
        "end of data",
        fileOrTable, [&](Console& c) { return runPack(c, a.file); }, a, exitStatus);

    CLI11_PARSE(app, argc, argv);
    return exitStatus;
}
