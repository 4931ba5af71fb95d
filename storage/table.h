// A table inside a data file: its name record, stored definition, statistics records,
// rows, memo chunks and key entries, all records of the file's one store. Its parts:
// table.cpp (rows, memos and keys) and key_rebuild.cpp (rebuilding keys).
//
// Invariants between operations:
//   1. The table name record (FEh + name) holds the table number; every other record of
//      the table begins with that number.
//   2. The rows' statistics record counts the data records; each key's statistics record
//      counts its entries and holds its build mark (0: the entries are complete).
//   3. A key that is neither static nor dynamic has exactly one entry per row below its
//      build mark, every row when the mark is 0 (none for a blank row of an optional key);
//      an entry's record key is unique. A dynamic index's entries live only in memory.
//   4. A text memo's chunks hold its value without trailing spaces, 256 bytes each, with
//      sequence numbers from 0; a blob's first chunk starts with its length.
//
// Changing operations leave the store's read phase themselves; ending the operation
// (the commit) is the caller's.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/cursor.h"
#include "storage/descriptors.h"
#include "storage/key_codec.h"
#include "storage/record_keys.h"
#include "storage/store.h"
#include "vtx/row.h"

namespace vtx {

// A dynamic index as built: the key with the components it was given, and its entries,
// held in memory only, as record key (as a stored entry would have it) -> record number.
struct DynamicIndex {
    KeyDescriptor key;
    std::map<std::string, std::uint32_t> entries;
};

class Table {
public:
    // Creates the table in the store's file, replacing a table of the same name.
    static ErrorCode create(Store& store, std::string_view name,
                            const TableDescriptors& descriptors);
    // Opens a table: 2 when the file holds no table of this name, 47 when its stored
    // definition is not the declared one.
    static ErrorCode open(Store& store, std::string_view name, TableDescriptors descriptors,
                          std::unique_ptr<Table>& table);

    std::uint32_t number() const { return m_number; }
    const TableDescriptors& descriptors() const { return m_descriptors; }

    // Adds a row under a new record number; 40 when a key without duplicates already has
    // its value (nothing is stored, the number is used up).
    ErrorCode add(const Row& row, std::uint32_t& record);
    // Adds a row without touching any key entry: the build mark of every key is lowered to
    // the new record number instead, for a later rebuild to complete.
    ErrorCode append(const Row& row, std::uint32_t& record);
    // 35 when the table has no row of this number. Without memos, row.memos is left empty.
    // On failure the row holds what was read so far.
    ErrorCode read(std::uint32_t record, Row& row, bool withMemos = true);
    // Writes a row back over the stored one; 35 when it is gone, 40 on a duplicate key
    // value (nothing written). Without memos the stored memos stay as they are.
    ErrorCode write(std::uint32_t record, const Row& row, bool withMemos = true);
    ErrorCode remove(std::uint32_t record);

    ErrorCode rowCount(std::uint32_t& count);
    ErrorCode keyStatistics(std::uint8_t key, Statistics& statistics);
    // Whether another row than `own` already has the row's value in a key that allows no
    // duplicates (any key when `key` is none).
    ErrorCode isDuplicate(std::optional<std::uint8_t> key, const Row& row,
                          std::optional<std::uint32_t> own, bool& duplicate);

    // Removes every row, memo and key entry; the table keeps its name, number and
    // definition. Replaces the table object by one opened afresh (none on failure).
    static ErrorCode empty(std::unique_ptr<Table>& table);
    // Removes the table with all its records from the file.
    ErrorCode drop();
    // The same by name, whatever the table's stored definition; 2 when there is no such
    // table.
    static ErrorCode drop(Store& store, std::string_view name);

    void setCollation(const KeyCollation& collation) { m_collation = collation; }
    const KeyCollation& collation() const { return m_collation; }

    // Rebuilds (key_rebuild.cpp). A rebuild commits its progress itself and ends in the read
    // phase; 40 when two rows have the same value in a key without duplicates, the build
    // mark then staying at the first conflicting row.
    //
    // Completes the entries of one key from its build mark on (from the first row with the
    // full-build option); a key whose mark is 0 is left as it is.
    ErrorCode rebuildKey(std::uint8_t key);
    // Rebuilds every key that is not a static index; the first error is kept.
    ErrorCode rebuildKeys();
    // Returns the setting before.
    bool setFullBuild(bool on);
    // Builds a dynamic index in memory from a component list ("+Name, -Other") and an
    // optional filter. 76 when a name matches no field or the key is no dynamic index, 75
    // when a name is an array's.
    ErrorCode buildDynamicIndex(std::uint8_t key, std::string_view components, RowFilter filter);
    bool dynamicIndexBuilt(std::uint8_t key) const { return dynamicIndex(key) != nullptr; }
    // None until the index is built.
    const DynamicIndex* dynamicIndex(std::uint8_t key) const;

private:
    class KeyBuild;

    Table(Store& store, std::string_view name, std::uint32_t number, TableDescriptors descriptors);
    static ErrorCode writeFreshRecords(Store& store, std::uint32_t table,
                                       const TableDescriptors& descriptors);

    ErrorCode readStatistics(std::uint8_t subject, Statistics& statistics);
    ErrorCode writeStatistics(std::uint8_t subject, const Statistics& statistics);
    Cursor& statisticsCursor(std::uint8_t subject);

    ErrorCode checkRow(const Row& row) const;
    ErrorCode addRow(const Row& row, std::uint32_t& record, bool deferred);
    ErrorCode updateEntries(const std::string* oldImage, const std::string* newImage,
                            std::uint32_t record, std::size_t keyCount, bool deferred = false);
    ErrorCode updateEntry(const KeyDescriptor& key, const std::string* oldImage,
                          const std::string* newImage, std::uint32_t record, bool deferred,
                          bool& duplicate);
    std::optional<KeyEntry> entryOf(const KeyDescriptor& key, const std::string* image,
                                    std::uint32_t record) const;

    ErrorCode readMemos(std::uint32_t record, std::vector<std::string>& memos);
    ErrorCode appendMemos(std::uint32_t record, const std::vector<std::string>& memos);
    ErrorCode rewriteMemo(std::uint32_t record, std::uint8_t memo, std::string_view value);
    ErrorCode removeRange(const std::string& prefix);

    Store& m_store;
    std::string m_name;
    std::uint32_t m_number;
    TableDescriptors m_descriptors;
    KeyCollation m_collation = kDefaultKeyCollation;
    // Statistics records: [0] the rows, [1 + k] key k.
    std::vector<std::unique_ptr<Cursor>> m_statistics;
    Cursor m_rowAppend;                     // on the last data record added
    Cursor m_memoAppend;                    // on the last memo chunk added
    std::vector<std::size_t> m_chunksRead;  // by memo, while reading a row's memos
    Cursor m_scratch;
    bool m_fullBuild = false;
    std::map<std::uint8_t, DynamicIndex> m_dynamicIndexes;  // the built ones
};

}  // namespace vtx
