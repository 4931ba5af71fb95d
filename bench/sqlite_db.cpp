// SQLite behind BenchDb: each insert or find in autocommit (a transaction of its own), bulk
// inserts in one transaction.
#include <memory>

#include "bench/bench_db.h"
#include "bench/sqlite_connection.h"

namespace vtx::bench {

namespace {

// Holds one connection and three statements, all prepared in the constructor. Each insert or find
// binds its values, steps its statement and resets it through the connection, which leaves the
// statement ready for the next call.
class SqliteDb final : public BenchDb {
public:
    SqliteDb(const std::string& path, std::string_view journalMode, std::string_view synchronous)
        : m_db(path, journalMode, synchronous) {
        // The table has to exist before the statements below are prepared, since SQLite looks up
        // tables and columns while preparing.
        m_db.execute("CREATE TABLE IF NOT EXISTS t(k BLOB PRIMARY KEY, v BLOB)");
        m_insert = m_db.prepare("INSERT INTO t(k, v) VALUES(?1, ?2)");
        m_find = m_db.prepare("SELECT v FROM t WHERE k = ?1");
        m_scan = m_db.prepare("SELECT k, v FROM t ORDER BY k");
    }

    void insertCommitted(const BenchRecord& record) override { insert(record); }

    void insertAllCommitted(std::span<const BenchRecord> records) override {
        // With a transaction open, the inserts no longer commit one by one; all of them become
        // durable together at COMMIT.
        m_db.execute("BEGIN");
        for (const BenchRecord& record : records)
            insert(record);
        m_db.execute("COMMIT");
    }

    std::size_t scanInOrder() override { return m_db.readRows(*m_scan, "scan"); }

    bool find(std::string_view key) override {
        // The key is bound in place, so its bytes must stay valid until readRow has reset the
        // statement.
        m_db.bindBlob(*m_find, 1, key);
        return m_db.readRow(*m_find, "find");
    }

    std::uint64_t bytesOnDisk() override { return m_db.bytesOnDisk(); }

private:
    void insert(const BenchRecord& record) {
        m_db.bindBlob(*m_insert, 1, record.key);
        m_db.bindBlob(*m_insert, 2, record.data);
        // A key already in the table violates the primary key; the step then doesn't end in
        // SQLITE_DONE, and finish throws.
        m_db.finish(*m_insert, sqlite3_step(m_insert.get()), "insert");
    }

    SqliteConnection m_db;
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
