// SQLite behind EntryDb: table entries with a TEXT column per field and memo, an index per
// key on the key's columns with COLLATE NOCASE (UNIQUE where the key allows no duplicates).
// Walks order by the same column lists, so that SQLite reads them through the index; the
// gets compare with NOCASE too, or the index would not serve them.
#include <memory>
#include <string>
#include <vector>

#include "bench/entry_db.h"
#include "bench/sqlite_connection.h"

namespace vtx::bench {

namespace {

// "USER COLLATE NOCASE, SERVICE COLLATE NOCASE, NAME COLLATE NOCASE"
std::string keyColumns(const EntryKey& key) {
    std::string columns;
    for (const std::uint16_t field : key.fields) {
        if (!columns.empty()) columns += ", ";
        columns += std::string(kEntryFields[field].name) + " COLLATE NOCASE";
    }
    return columns;
}

std::string createTable() {
    std::string sql = "CREATE TABLE IF NOT EXISTS entries(";
    for (const Column& field : kEntryFields)
        sql += std::string(field.name) + " TEXT, ";
    for (const Column& memo : kEntryMemos)
        sql += std::string(memo.name) + " TEXT, ";
    sql.resize(sql.size() - 2);
    return sql + ")";
}

std::string createIndex(const EntryKey& key) {
    const bool unique = (key.flags & kKeyDuplicates) == 0;
    return std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " + key.name +
           " ON entries(" + keyColumns(key) + ")";
}

std::string insertEntry() {
    std::string values;
    for (std::size_t column = 1; column <= kEntryFields.size() + kEntryMemos.size(); ++column)
        values += (column == 1 ? "?" : ", ?") + std::to_string(column);
    return "INSERT INTO entries VALUES(" + values + ")";
}

// The rows whose fields of the key equal ?1, ?2, ... regardless of case.
std::string selectByKeyValue(const EntryKey& key) {
    std::string sql = "SELECT * FROM entries WHERE ";
    for (std::size_t i = 0; i < key.fields.size(); ++i) {
        if (i > 0) sql += " AND ";
        sql += std::string(kEntryFields[key.fields[i]].name) + " = ?" + std::to_string(i + 1) +
               " COLLATE NOCASE";
    }
    return sql;
}

class SqliteEntryDb final : public EntryDb {
public:
    SqliteEntryDb(const std::string& path, std::string_view journalMode)
        : m_db(path, journalMode, "") {
        m_db.execute(createTable());
        for (const EntryKey& key : kEntryKeys) {
            m_db.execute(createIndex(key));
            m_walks.push_back(m_db.prepare("SELECT * FROM entries ORDER BY " + keyColumns(key)));
        }
        m_insert = m_db.prepare(insertEntry());
        m_get = m_db.prepare(selectByKeyValue(kEntryKeys[kServiceKey]));
    }

    void addAllCommitted(std::span<const PasswordEntry> entries) override {
        m_db.execute("BEGIN");
        for (const PasswordEntry& entry : entries) {
            int column = 1;
            for (const std::string& field : entry.fields)
                m_db.bindText(*m_insert, column++, field);
            for (const std::string& memo : entry.memos)
                m_db.bindText(*m_insert, column++, memo);
            m_db.finish(*m_insert, sqlite3_step(m_insert.get()), "insert");
        }
        m_db.execute("COMMIT");
    }

    std::size_t walkInKeyOrder(std::size_t key) override {
        return m_db.readRows(*m_walks.at(key), "walk");
    }

    bool getByService(const PasswordEntry& entry) override {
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
