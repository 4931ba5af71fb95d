// SQLite behind EntryDb, on the schema of sqlite_entry_schema.h. The gets compare with NOCASE,
// or the index would not serve them.
#include <memory>
#include <string>
#include <vector>

#include "bench/entry_db.h"
#include "bench/sqlite_connection.h"
#include "bench/sqlite_entry_schema.h"

namespace vtx::bench {

namespace {

// The rows whose fields of the key equal ?1, ?2, ... regardless of case.
std::string selectByKeyValue(const EntryKey& key) {
    // For a key on USER and SERVICE this gives "... WHERE USER = ?1 COLLATE NOCASE AND SERVICE =
    // ?2 COLLATE NOCASE". Parameters are numbered by position within the key, not by the field's
    // column in the table, and getByService binds them in that order.
    std::string sql = "SELECT * FROM entries WHERE ";
    for (std::size_t i = 0; i < key.fields.size(); ++i) {
        if (i > 0) sql += " AND ";
        sql += std::string(kEntryFields[key.fields[i]].name) + " = ?" + std::to_string(i + 1) +
               " COLLATE NOCASE";
    }
    return sql;
}

// Prepares one ordered SELECT per key, one insert and one lookup by the service key when it opens,
// then only binds, steps and resets them. Schema, insert text and binding order come from the
// schema functions, so they stay in step with each other.
class SqliteEntryDb final : public EntryDb {
public:
    SqliteEntryDb(const std::string& path, std::string_view journalMode)
        : m_db(path, journalMode, "") {
        // Creates the table first, as the statements prepared below refer to it.
        createEntrySchema(m_db);
        // Filled in the order of kEntryKeys, so that a key's index there also picks its walk here.
        for (const EntryKey& key : kEntryKeys)
            m_walks.push_back(m_db.prepare("SELECT * FROM entries ORDER BY " + keyColumns(key)));
        m_insert = m_db.prepare(insertEntrySql());
        m_get = m_db.prepare(selectByKeyValue(kEntryKeys[kServiceKey]));
    }

    void addAllCommitted(std::span<const PasswordEntry> entries) override {
        m_db.execute("BEGIN");
        for (const PasswordEntry& entry : entries) {
            // Rebinds every parameter for each entry, so nothing of the previous row is carried
            // over.
            bindEntry(m_db, *m_insert, entry);
            m_db.finish(*m_insert, sqlite3_step(m_insert.get()), "insert");
        }
        m_db.execute("COMMIT");
    }

    std::size_t walkInKeyOrder(std::size_t key) override {
        // An index beyond the last key throws std::out_of_range.
        return m_db.readRows(*m_walks.at(key), "walk");
    }

    bool getByService(const PasswordEntry& entry) override {
        // Must be the key m_get was prepared for: its field i supplies parameter i + 1, as SQLite
        // counts parameters from 1.
        const EntryKey& key = kEntryKeys[kServiceKey];
        for (std::size_t i = 0; i < key.fields.size(); ++i)
            m_db.bindText(*m_get, static_cast<int>(i + 1), entry.fields[key.fields[i]]);
        return m_db.readRow(*m_get, "get");
    }

    std::uint64_t bytesOnDisk() override { return m_db.bytesOnDisk(); }

private:
    SqliteConnection m_db;
    std::vector<Statement> m_walks;  // by key
    Statement m_insert;
    Statement m_get;
};

}  // namespace

std::unique_ptr<EntryDb> openSqliteEntryDb(const std::string& path, std::string_view journalMode) {
    return std::make_unique<SqliteEntryDb>(path, journalMode);
}

}  // namespace vtx::bench
