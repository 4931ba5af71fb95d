// A SQLite connection as the benchmarks use it, through the C API: statements prepared once
// and reused, failures thrown as std::runtime_error naming what failed. A class that holds a
// connection and statements declares the connection first, so that the statements are
// finalized before it closes.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vtx::bench {

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

class SqliteConnection {
public:
    // Opens the database at path, creating it when missing, in the journal mode given
    // ("DELETE", "WAL"); an empty synchronous leaves that setting at its default.
    SqliteConnection(const std::string& path, std::string_view journalMode,
                     std::string_view synchronous);

    void execute(const std::string& sql);
    Statement prepare(const std::string& sql);
    // Binds bytes that stay in place until the statement is reset.
    void bindBlob(sqlite3_stmt& statement, int index, std::string_view bytes);
    void bindText(sqlite3_stmt& statement, int index, std::string_view text);
    // Resets a statement whose last step gave the result stepped; throws unless it was done.
    void finish(sqlite3_stmt& statement, int stepped, const char* what);
    [[noreturn]] void fail(const std::string& what) const;

    // Steps a query to its end, or until it has given limit rows, fetching every column of
    // every row as a caller that uses them would, and resets it; returns the number of rows.
    std::size_t readRows(sqlite3_stmt& statement, const char* what, std::size_t limit = SIZE_MAX);
    // The same for a query that gives at most one row; returns whether it gave one.
    bool readRow(sqlite3_stmt& statement, const char* what);

    // Size of the database file; in WAL mode the committed pages are moved into it first.
    std::uint64_t bytesOnDisk();

private:
    struct CloseDb {
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };

    std::string m_path;
    bool m_wal;
    std::unique_ptr<sqlite3, CloseDb> m_db;
};

}  // namespace vtx::bench
