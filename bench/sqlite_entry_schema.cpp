// The SQL of the entries table and its indexes.
#include "bench/sqlite_entry_schema.h"

namespace vtx::bench {

namespace {

// Puts the fields first and the memos after them. The INSERT names no columns, so bindEntry relies
// on this order.
std::string createTable() {
    std::string sql = "CREATE TABLE IF NOT EXISTS entries(";
    for (const Column& field : kEntryFields)
        sql += std::string(field.name) + " TEXT, ";
    for (const Column& memo : kEntryMemos)
        sql += std::string(memo.name) + " TEXT, ";
    // Drops the ", " left after the last column: "A TEXT, B TEXT, " becomes "A TEXT, B TEXT".
    sql.resize(sql.size() - 2);
    return sql + ")";
}

std::string createIndex(const EntryKey& key) {
    // The index compares with NOCASE, so under a UNIQUE key two entries that differ only in the
    // case of ASCII letters count as duplicates.
    const bool unique = (key.flags & kKeyDuplicates) == 0;
    return std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " + key.name +
           " ON entries(" + keyColumns(key) + ")";
}

}  // namespace

std::string keyColumns(const EntryKey& key) {
    std::string columns;
    // Each element is an index into kEntryFields, not a name.
    for (const std::uint16_t field : key.fields) {
        if (!columns.empty()) columns += ", ";
        columns += std::string(kEntryFields[field].name) + " COLLATE NOCASE";
    }
    return columns;
}

void createEntrySchema(SqliteConnection& db) {
    // The table comes first because the indexes are created on it.
    db.execute(createTable());
    for (const EntryKey& key : kEntryKeys)
        db.execute(createIndex(key));
}

std::string insertEntrySql() {
    std::string values;
    // Numbers run on from the fields to the memos: six fields and two memos give "?1, ?2, ... ?8".
    for (std::size_t column = 1; column <= kEntryFields.size() + kEntryMemos.size(); ++column)
        values += (column == 1 ? "?" : ", ?") + std::to_string(column);
    return "INSERT INTO entries VALUES(" + values + ")";
}

void bindEntry(SqliteConnection& db, sqlite3_stmt& insert, const PasswordEntry& entry) {
    // The count carries on across both loops, so with six fields the first memo is bound to ?7.
    int column = 1;
    for (const std::string& field : entry.fields)
        db.bindText(insert, column++, field);
    for (const std::string& memo : entry.memos)
        db.bindText(insert, column++, memo);
}

}  // namespace vtx::bench
