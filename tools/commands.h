// The commands of vtxtool, each one function from its arguments to the exit status, writing
// to the streams it is given so that tests can run them in-process.
//
// They share a file as the program does (data_file.h): the readers take the reader slot of
// the header lock for all their reading and print only after giving it up; import shares the
// file and waits its turn for the writer's lock; rebuild and pack need the file alone. A
// file in use by another program in a way that stops the command is "cannot be opened".
//
//   command   0                         1                                2
//   check     the file is valid         problems, one line each          cannot be opened
//   stat      figures printed           the file is not valid            cannot be opened
//   tables    tables listed             the tables cannot be read        cannot be opened
//   dump      rows printed              a table or row cannot be read    cannot be opened
//   export    rows written              a row cannot be read             cannot be opened
//   import    every row stored          some rows rejected, the others   file, table or CSV
//                                       stored                           unusable: nothing
//                                                                        stored
//   rebuild   keys rebuilt              a table's keys cannot be         cannot be opened
//   pack      keys rebuilt, file cut    rebuilt (a duplicate value)
#pragma once

#include <iosfwd>
#include <string>

#include "tools/owner_password.h"

namespace vtx::tool {

inline constexpr int kSuccess = 0;
inline constexpr int kProblems = 1;
inline constexpr int kCannotOpen = 2;

struct Console {
    std::ostream& out;
    std::ostream& err;
    OwnerPassword& password;
};

int runCheck(Console& console, const std::string& path);
int runStat(Console& console, const std::string& path);
int runTables(Console& console, const std::string& path);
// FILE prints every table; FILE\!TABLE one of them.
int runDump(Console& console, const std::string& file);

// The table's rows as CSV on out: a header line of column names, then one line per row.
// The table is `table` when given, else the one named in FILE\!TABLE, else the file's only
// table.
int runExport(Console& console, const std::string& file, const std::string& table);
// Adds the rows of a CSV file to the table, committed once at the end; rejected rows are
// reported on err with their line numbers.
int runImport(Console& console, const std::string& file, const std::string& table,
              const std::string& csvPath);

// Rebuild the keys of one table (FILE\!TABLE) or of every table; pack then cuts the file at
// its end of data.
int runRebuild(Console& console, const std::string& file);
int runPack(Console& console, const std::string& file);

}  // namespace vtx::tool
