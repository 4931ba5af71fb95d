// The connection's calls into SQLite and their checks.
#include "bench/sqlite_connection.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

namespace vtx::bench {

namespace {

void readColumns(sqlite3_stmt& statement) {
    const int count = sqlite3_column_count(&statement);
    for (int column = 0; column < count; ++column) {
        benchmark::DoNotOptimize(sqlite3_column_blob(&statement, column));
        benchmark::DoNotOptimize(sqlite3_column_bytes(&statement, column));
    }
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, std::string_view journalMode,
                                   std::string_view synchronous)
    : m_path(path), m_wal(journalMode == "WAL") {
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    m_db.reset(db);
    if (opened != SQLITE_OK)
        throw std::runtime_error("cannot open " + path + ": " + sqlite3_errstr(opened));
    execute("PRAGMA journal_mode=" + std::string(journalMode));
    if (!synchronous.empty()) execute("PRAGMA synchronous=" + std::string(synchronous));
}

void SqliteConnection::execute(const std::string& sql) {
    if (sqlite3_exec(m_db.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
}

Statement SqliteConnection::prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db.get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        fail(sql);
    return Statement(statement);
}

void SqliteConnection::bindBlob(sqlite3_stmt& statement, int index, std::string_view bytes) {
    if (sqlite3_bind_blob(&statement, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_STATIC) != SQLITE_OK)
        fail("bind");
}

void SqliteConnection::bindText(sqlite3_stmt& statement, int index, std::string_view text) {
    if (sqlite3_bind_text(&statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC) != SQLITE_OK)
        fail("bind");
}

void SqliteConnection::finish(sqlite3_stmt& statement, int stepped, const char* what) {
    sqlite3_reset(&statement);
    if (stepped != SQLITE_DONE) fail(what);
}

void SqliteConnection::fail(const std::string& what) const {
    throw std::runtime_error("sqlite " + what + ": " + sqlite3_errmsg(m_db.get()));
}

std::size_t SqliteConnection::readRows(sqlite3_stmt& statement, const char* what,
                                       std::size_t limit) {
    std::size_t count = 0;
    int stepped = SQLITE_DONE;
    while (count < limit && (stepped = sqlite3_step(&statement)) == SQLITE_ROW) {
        readColumns(statement);
        ++count;
    }
    finish(statement, stepped == SQLITE_ROW ? SQLITE_DONE : stepped, what);
    return count;
}

bool SqliteConnection::readRow(sqlite3_stmt& statement, const char* what) {
    const int stepped = sqlite3_step(&statement);
    const bool found = stepped == SQLITE_ROW;
    if (found) readColumns(statement);
    finish(statement, found ? sqlite3_step(&statement) : stepped, what);
    return found;
}

std::uint64_t SqliteConnection::bytesOnDisk() {
    if (m_wal) execute("PRAGMA wal_checkpoint(TRUNCATE)");
    return std::filesystem::file_size(m_path);
}

}  // namespace vtx::bench
