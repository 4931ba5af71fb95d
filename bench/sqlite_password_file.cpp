// SQLite behind PasswordFile, on the schema of sqlite_entry_schema.h. Statements are prepared
// on first use, so that opening costs only what a program reading one page needs. A user's
// entries are selected with NOCASE, or the key's index would not serve the query.
#include <array>
#include <memory>
#include <string>

#include "bench/password_file.h"
#include "bench/sqlite_connection.h"
#include "bench/sqlite_entry_schema.h"

namespace vtx::bench {

namespace {

std::string selectUserInKeyOrder(const EntryKey& key) {
    return "SELECT * FROM entries WHERE USER = ?1 COLLATE NOCASE ORDER BY " + keyColumns(key);
}

class SqlitePasswordFile final : public PasswordFile {
public:
    SqlitePasswordFile(const std::filesystem::path& directory, std::string_view journalMode)
        : m_db(opened(directory, journalMode)) {}

    void add(const PasswordEntry& entry) override {
        if (!m_insert) m_insert = m_db.prepare(insertEntrySql());
        bindEntry(m_db, *m_insert, entry);
        m_db.finish(*m_insert, sqlite3_step(m_insert.get()), "insert");
    }

    void beginBulk() override { m_db.execute("BEGIN"); }
    void endBulk() override { m_db.execute("COMMIT"); }

    std::size_t readUserEntries(std::size_t key, std::string_view user,
                                std::size_t limit) override {
        Statement& select = m_selects.at(key);
        if (!select) select = m_db.prepare(selectUserInKeyOrder(kEntryKeys[key]));
        m_db.bindText(*select, 1, user);
        return m_db.readRows(*select, "select", limit);
    }

private:
    static SqliteConnection opened(const std::filesystem::path& directory,
                                   std::string_view journalMode) {
        const std::filesystem::path path = directory / "passwords.db";
        const bool exists = std::filesystem::exists(path);
        SqliteConnection db(path.string(), journalMode, "");
        if (!exists) createEntrySchema(db);
        return db;
    }

    SqliteConnection m_db;
    Statement m_insert;
    std::array<Statement, kEntryKeys.size()> m_selects;  // by key
};

}  // namespace

std::unique_ptr<PasswordFile> openSqlitePasswordFile(const std::filesystem::path& directory,
                                                     std::string_view journalMode) {
    return std::make_unique<SqlitePasswordFile>(directory, journalMode);
}

}  // namespace vtx::bench
