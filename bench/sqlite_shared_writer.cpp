// SQLite's side of the shared-file benchmark, on the connection class of the other
// benchmarks; a writer sets its busy time-out before its first statement, so that it waits
// for the other writers instead of failing.
#include "bench/sqlite_shared_writer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <stdexcept>

#include "bench/sqlite_connection.h"
#include "tests/support/shared_rows.h"

namespace vtx::bench {

namespace {

// One minute, the longest a statement keeps retrying for a lock before it fails as busy.
constexpr int kBusyTimeoutMs = 60'000;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// A writer's connection: opened without touching the database, then the busy time-out.
class WriterConnection {
public:
    // Opens without SQLITE_OPEN_CREATE, so the database must already exist, as
    // createSqliteSharedRows leaves it.
    explicit WriterConnection(const std::string& path) {
        sqlite3* db = nullptr;
        const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // Taken over before the result is checked, since SQLite usually hands out a handle even
        // when opening fails, and that handle must be closed too.
        m_db.reset(db);
        if (opened != SQLITE_OK)
            throw std::runtime_error("cannot open " + path + ": " + sqlite3_errstr(opened));
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // SQLite keeps this setting per connection and not in the file, so each writer has to set
        // it again.
        execute("PRAGMA synchronous=FULL");
    }

    void execute(const char* sql) {
        if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
    }
    Statement prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db.get(), sql, -1, &statement, nullptr) != SQLITE_OK) fail(sql);
        return Statement(statement);
    }
    // Steps a statement once, fetching the columns of a row it gives, and resets it; true
    // when it gave a row.
    bool step(sqlite3_stmt& statement, const char* what) {
        const int stepped = sqlite3_step(&statement);
        if (stepped == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(&statement); ++column) {
                benchmark::DoNotOptimize(sqlite3_column_blob(&statement, column));
                benchmark::DoNotOptimize(sqlite3_column_bytes(&statement, column));
            }
        }
        // Resetting ends the read that a SELECT's row keeps open, so its lock doesn't hold up
        // other writers. After a failed step the reset leaves that step's error on the connection,
        // where fail reads it.
        sqlite3_reset(&statement);
        if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) fail(what);
        return stepped == SQLITE_ROW;
    }
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("sqlite " + what + ": " + sqlite3_errmsg(m_db.get()));
    }

private:
    std::unique_ptr<sqlite3, CloseDb> m_db;
};

}  // namespace

void createSqliteSharedRows(const std::string& path, std::string_view journalMode) {
    SqliteConnection db(path, journalMode, "FULL");
    // Without IF NOT EXISTS, a database that already has the table makes this throw instead of
    // mixing old rows with new ones.
    db.execute(
        "CREATE TABLE rows(id INTEGER NOT NULL, writer INTEGER NOT NULL, serial INTEGER NOT NULL,"
        " payload TEXT NOT NULL, checksum INTEGER NOT NULL)");
    // The id column isn't the primary key and so is no alias of the rowid; the selects by id
    // depend on this index to avoid a full scan.
    db.execute("CREATE UNIQUE INDEX rows_id ON rows(id)");
    db.execute("CREATE UNIQUE INDEX rows_writer ON rows(writer, serial)");
}

void addSqliteSharedRows(const std::string& path, std::int32_t from, std::int32_t count,
                         std::uint32_t seed, int readsPerAdd) {
    WriterConnection db(path);
    // Both statements are declared after db and so are finalized before it closes; sqlite3_close
    // refuses while statements remain.
    const Statement insert = db.prepare(
        "INSERT INTO rows(id, writer, serial, payload, checksum) VALUES(?1, ?2, ?3, ?4, ?5)");
    const Statement select = db.prepare("SELECT * FROM rows WHERE id = ?1");
    std::mt19937 random(seed);
    for (std::int32_t serial = 0; serial < count; ++serial) {
        // With from = 1000, serial 3 gives the values 1003, 1000 and 3. Writers need ranges of IDs
        // that don't overlap, or the unique index on id rejects the insert.
        const test::SharedRow row{from + serial, from, serial};
        const std::string payload = test::sharedPayload(row);
        sqlite3_bind_int(insert.get(), 1, row.id);
        sqlite3_bind_int(insert.get(), 2, row.writer);
        sqlite3_bind_int(insert.get(), 3, row.serial);
        // SQLITE_STATIC makes SQLite keep the pointer without copying. The payload outlives the
        // step below, and the next round binds a new one before stepping again.
        sqlite3_bind_text(insert.get(), 4, payload.data(), static_cast<int>(payload.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(insert.get(), 5, test::sharedChecksum(row));
        // No transaction is open, so the row is committed once this returns, and the reads below
        // can count on it.
        db.step(*insert, "insert");

        for (int read = 0; read < readsPerAdd; ++read) {
            // Even reads draw from this writer's own rows, odd ones from all IDs up to the newest.
            // With from = 1000 and row.id = 1003, read 0 picks from 1000 to 1003 and read 1 from 0
            // to 1003.
            const bool own = read % 2 == 0;
            const std::int32_t target =
                std::uniform_int_distribution<std::int32_t>(own ? from : 0, row.id)(random);
            sqlite3_bind_int(select.get(), 1, target);
            // The select runs for both kinds of read, but only an own row must be there; another
            // ID may belong to a writer that hasn't added it yet.
            if (!db.step(*select, "select") && own)
                throw std::runtime_error("row " + std::to_string(target) + " is missing");
        }
    }
}

std::int64_t countSqliteSharedRows(const std::string& path) {
    WriterConnection db(path);
    const Statement count = db.prepare("SELECT count(*) FROM rows");
    // count(*) gives one row even for an empty table, so any other result is a failure. The step
    // is made directly, because db.step would reset the statement before the count could be read.
    if (sqlite3_step(count.get()) != SQLITE_ROW) db.fail("count");
    return sqlite3_column_int64(count.get(), 0);
}

}  // namespace vtx::bench
