// The sequence position of an open table and every read that starts from it or moves it:
// the nine start forms, next and previous, skip, the end tests, the direct reads by key
// value, record number and saved position, and the saved positions themselves.
//
// Invariants:
//   1. A position is a record key, never a place in a page, so it survives additions,
//      changes and removals of other rows. In record order it is a data record key; in key
//      order the record key of a key entry.
//   2. A step only ever lands on records of this table and, in key order, of this key.
//   3. A sequence lasts from a start form until a sequential read fails; next and previous
//      give 33 outside one.
//   4. A current row exists only after a successful read (or makeCurrent); key positions
//      are taken from the copy of its image as read, whatever the buffer holds since.
//
// Saved positions, record numbers most significant byte first:
//
//   position          bytes          contents
//   record position   4              record number
//   key position      4 + key size   record number, encoded key value of the row as read
//
// A position string is read up to the length of its layout; a shorter one, or one of only
// spaces, names no row (35).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "storage/cursor.h"
#include "storage/store.h"
#include "storage/table.h"
#include "vtx/error_codes.h"

namespace vtx {

// One per open table. Key numbers name keys of the table; a built dynamic index is walked
// through the entries the table holds for it in memory. Reads fill the caller's record
// buffer only when they succeed, with memos unless withMemos is false (the buffer's memos
// are then left as they are). Like the table,
// a sequence leaves ending the store's operation to its caller.
class Sequence {
public:
    Sequence(Store& store, Table& table) : m_store(store), m_table(table) {}

    // Start forms: none reads a row or changes the current row. Key values are taken from
    // the buffer's image as it is at the start. Record numbers below 1 start at the first
    // (or, reading backwards, the last) row of the table or key.
    void startOfTable();
    void startAtRecord(std::int32_t record);
    ErrorCode startAtRecordPosition(std::string_view position);
    // Finds the first row through the key, then goes on in record order.
    void startAtKeyValueThenRecordOrder(std::uint8_t key, const Row& buffer);
    void startOfKey(std::uint8_t key);
    void startAtKeyValue(std::uint8_t key, const Row& buffer);
    void startAtKeyValueAndRecord(std::uint8_t key, const Row& buffer, std::uint32_t record);
    ErrorCode startAtKeyPosition(std::uint8_t key, std::string_view position);
    // Starts at the row with this record number, then goes on in key order.
    void startAtRecordInKey(std::uint8_t key, std::int32_t record);

    // 33 when no row follows (precedes) and outside a sequence. Any failure ends the
    // sequence and leaves no current row.
    ErrorCode next(Row& buffer, bool withMemos = true);
    ErrorCode previous(Row& buffer, bool withMemos = true);
    // Moves over up to |count| rows (backwards when negative) without reading them into
    // the buffer, stopping quietly at the end; leaves no current row. 33 outside a sequence.
    ErrorCode skip(std::int32_t count);
    // Whether a read in that direction would find no row, without moving. 33 outside a
    // sequence; end is true whenever the test fails.
    ErrorCode atEnd(Direction direction, bool& end);

    // Direct reads leave the sequence where it is; 35 when there is no such row.
    //
    // The first row with the buffer's value in the key (in record order among duplicates).
    ErrorCode getByKey(std::uint8_t key, Row& buffer, bool withMemos = true);
    ErrorCode getByRecordNumber(std::uint32_t record, Row& buffer, bool withMemos = true);
    ErrorCode regetByRecordPosition(std::string_view position, Row& buffer, bool withMemos = true);
    // The row must still have the position's value in the key.
    ErrorCode regetByKeyPosition(std::uint8_t key, std::string_view position, Row& buffer,
                                 bool withMemos = true);

    // Saved positions of the current row; 33 without one.
    ErrorCode recordPosition(std::string& position) const;
    ErrorCode keyPosition(std::uint8_t key, std::string& position) const;
    std::optional<std::uint32_t> currentRecord() const { return m_current; }
    // The key whose order the sequence follows; none in record order.
    std::optional<std::uint8_t> orderKey() const;

    // An addition or a put makes its row current as it was written; a removal leaves none.
    void makeCurrent(std::uint32_t record, const Row& row);
    void clearCurrent() { m_current.reset(); }

private:
    enum class Mode {
        None,  // no sequence
        StartOfTable,
        AtRecord,  // record number and saved record position
        KeyValueThenRecordOrder,
        StartOfKey,
        KeyValue,
        AtKeyEntry,  // key value and record number, saved key position
        AtRecordInKey,
        Positioned,  // after the first successful read or skip step
    };
    enum class Seek { At, AtOrAfter, After, Before };

    // A record key found by a look-up, with the record number it refers to.
    struct Located {
        std::string key;
        std::uint32_t record = 0;
    };
    // A step's row is read into m_read.
    struct Found {
        Located at;
    };

    void start(Mode mode, std::optional<std::uint8_t> key, std::string position);
    ErrorCode read(Direction direction, Row& buffer, bool withMemos);
    ErrorCode step(Direction direction, bool withMemos, std::optional<Found>& found);
    ErrorCode firstCandidate(Direction direction, std::optional<Located>& out);
    void moveTo(const Found& found);
    ErrorCode fetch(std::uint32_t record, Row& buffer, bool withMemos);
    // Hands the row in m_read to the buffer; m_read keeps the buffer's strings for reuse.
    void fill(Row& buffer, bool withMemos);
    ErrorCode noCurrentRow(ErrorCode error);

    ErrorCode seek(Seek how, std::string_view key, std::string_view limit,
                   std::optional<Located>& out);
    ErrorCode seekAtOrOnward(Direction direction, std::string_view key, std::string_view limit,
                             std::optional<Located>& out);
    ErrorCode seekEdge(Direction direction, const std::string& limit, std::optional<Located>& out);
    static std::optional<Located> seekInMemory(const std::map<std::string, std::uint32_t>& entries,
                                               Seek how, std::string_view key,
                                               std::string_view limit);

    const KeyDescriptor& keyAt(std::uint8_t key) const;
    std::string valueOf(std::uint8_t key, std::string_view image) const;
    std::string valueKey(std::uint8_t key, std::string_view value) const;
    std::string entryKey(std::uint8_t key, std::string_view value, std::uint32_t record) const;

    Store& m_store;
    Table& m_table;
    Mode m_mode = Mode::None;
    std::optional<std::uint8_t> m_key;  // the key of the position's entries; none: data records
    std::string m_position;             // the record key the mode starts from or stands on
    Cursor m_follow;                    // on the record the last step landed on
    std::optional<std::uint32_t> m_current;
    std::string m_imageAsRead;  // of the current row
    Row m_read;                 // the row a read or step reads, before it reaches the buffer
};

}  // namespace vtx
