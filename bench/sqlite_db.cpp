// SQLite behind BenchDb, through the C API: prepared statements made once and reused, each
// insert or find in autocommit (a transaction of its own), bulk inserts in one transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "bench/bench_db.h"

namespace vtx::bench {

namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

class SqliteDb final : public BenchDb {
public:
    SqliteDb(const std::string& path, std::string_view journalMode, std::string_view synchronous)
        : m_path(path), m_wal(journalMode == "WAL") {
        sqlite3* db = nullptr;
        const int opened =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        m_db.reset(db);
        if (opened != SQLITE_OK)
            throw std::runtime_error("cannot open " + path + ": " + sqlite3_errstr(opened));
        execute("PRAGMA journal_mode=" + std::string(journalMode));
        execute("PRAGMA synchronous=" + std::string(synchronous));
        execute("CREATE TABLE IF NOT EXISTS t(k BLOB PRIMARY KEY, v BLOB)");
        m_insert = prepare("INSERT INTO t(k, v) VALUES(?1, ?2)");
        m_find = prepare("SELECT v FROM t WHERE k = ?1");
        m_scan = prepare("SELECT k, v FROM t ORDER BY k");
    }

    void insertCommitted(const BenchRecord& record) override { insert(record); }

    void insertAllCommitted(std::span<const BenchRecord> records) override {
        execute("BEGIN");
        for (const BenchRecord& record : records)
            insert(record);
        execute("COMMIT");
    }

    std::size_t scanInOrder() override {
        std::size_t count = 0;
        int stepped;
        while ((stepped = sqlite3_step(m_scan.get())) == SQLITE_ROW) {
            readBlob(*m_scan, 0);
            readBlob(*m_scan, 1);
            ++count;
        }
        finish(*m_scan, stepped, "scan");
        return count;
    }

    bool find(std::string_view key) override {
        bindBlob(*m_find, 1, key);
        const int stepped = sqlite3_step(m_find.get());
        const bool found = stepped == SQLITE_ROW;
        if (found) readBlob(*m_find, 0);
        finish(*m_find, found ? sqlite3_step(m_find.get()) : stepped, "find");
        return found;
    }

    // In WAL mode the committed pages are moved into the database file first.
    std::uint64_t bytesOnDisk() override {
        if (m_wal) execute("PRAGMA wal_checkpoint(TRUNCATE)");
        return std::filesystem::file_size(m_path);
    }

private:
    void fail(const std::string& what) const {
        throw std::runtime_error("sqlite " + what + ": " + sqlite3_errmsg(m_db.get()));
    }

    void execute(const std::string& sql) {
        if (sqlite3_exec(m_db.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }

    Statement prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db.get(), sql, -1, &statement, nullptr) != SQLITE_OK) fail(sql);
        return Statement(statement);
    }

    void bindBlob(sqlite3_stmt& statement, int index, std::string_view bytes) {
        if (sqlite3_bind_blob(&statement, index, bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_STATIC) != SQLITE_OK)
            fail("bind");
    }

    // Fetches a column's bytes, as a caller that uses them would.
    static void readBlob(sqlite3_stmt& statement, int column) {
        benchmark::DoNotOptimize(sqlite3_column_blob(&statement, column));
        benchmark::DoNotOptimize(sqlite3_column_bytes(&statement, column));
    }

    // Resets a statement whose last step gave the result stepped.
    void finish(sqlite3_stmt& statement, int stepped, const char* what) {
        sqlite3_reset(&statement);
        if (stepped != SQLITE_DONE) fail(what);
    }

    void insert(const BenchRecord& record) {
        bindBlob(*m_insert, 1, record.key);
        bindBlob(*m_insert, 2, record.data);
        finish(*m_insert, sqlite3_step(m_insert.get()), "insert");
    }

    std::string m_path;
    bool m_wal;
    DbHandle m_db;  // declared before the statements, which must be finalized first
    Statement m_insert;
    Statement m_find;
    Statement m_scan;
};

}  // namespace

std::unique_ptr<BenchDb> openSqliteDb(const std::string& path, std::string_view journalMode,
                                      std::string_view synchronous) {
    return std::make_unique<SqliteDb>(path, journalMode, synchronous);
}

}  // namespace vtx::bench
