// The driver's table handle: one per declaration instance, the entry every file statement
// on that declaration goes through. Each operation is one method returning its error code
// (0 on success) and runs the same steps (its parts are the driver*.cpp files of storage/,
// which storage/README.md lists):
//
//   1. first use: build the per-table state (descriptors from the declaration); a failure
//      is the operation's error and keeps no state
//   2. checkRules: the state flags decide whether the operation may run, and whether it
//      meets a conflict that makes it do nothing without an error (conflictsQuietly); no
//      operation checks the flags on its own
//   3. the operation's work, on the table, its sequence and the record buffer
//   4. end the store's operation (commit, give up the header lock) while the table is
//      open, unless stream mode defers it (a store in a transaction commits only with it,
//      transaction.h); a commit error is the operation's error when the work succeeded
//   5. applySuccess or applyFailure to the flags, then free the per-table state where
//      freesState says so
//
// Invariants:
//   1. O is set exactly while the state holds an open store, table and sequence.
//   2. W and X come from the access mode of the last successful open (accessFlags).
//   3. The record buffer belongs to the caller and outlives the per-table state; reads fill
//      it only when they succeed.
//   4. A held row's byte of the lock region is locked by this table's store exactly while
//      the state's hold names it; puts and removals lock the row they change for their
//      duration.
//
//   access mode bits   meaning
//   0-1                0 read only, 1 write only, 2 (or 3) read and write
//   4-6                00h compatibility, 10h deny all, 20h deny write, 30h deny read,
//                      40h deny none (other values: deny none)
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vtx/declaration.h"
#include "vtx/error_codes.h"
#include "vtx/file_name.h"
#include "vtx/row.h"
#include "vtx/state_flags.h"
#include "vtx/store_registry.h"

namespace vtx {

// The store's own types the handle's private parts name.
enum class Operation : int;
class Store;

// Read and write, deny none: how the program opens its tables.
inline constexpr std::uint8_t kReadWriteDenyNone = 0x42;

// Property codes of the blob operations.
inline constexpr std::uint32_t kBlobSizeProperty = 31929;
inline constexpr std::uint32_t kBlobHandleProperty = 31894;

class TableHandle {
public:
    // The declaration and the registry must outlive the handle. Relative file names are
    // completed against currentDirectory, which must be absolute.
    TableHandle(const Declaration& declaration, StoreRegistry& registry,
                std::filesystem::path currentDirectory);
    // Closes a table left open, so that changes stream mode deferred are committed. A table
    // in a transaction leaves it instead: its changes stay with the transaction, and a row it
    // holds is released.
    ~TableHandle();
    TableHandle(const TableHandle&) = delete;
    TableHandle& operator=(const TableHandle&) = delete;

    // The record buffer that adds and puts write and reads fill.
    Row& buffer() { return m_buffer; }
    StateFlags flags() const;

    // Opening, creating and closing. Open gives 2 when the file or the table is missing.
    ErrorCode open(std::uint8_t accessMode = kReadWriteDenyNone);
    ErrorCode close();
    // Creates the file when it is missing and the table, replacing one of that name; leaves
    // the table closed. 54 without the create attribute.
    ErrorCode create();

    // Writing rows from the record buffer.
    ErrorCode add();
    // Adds without touching key entries; a later rebuild completes the keys.
    ErrorCode append();
    ErrorCode put();
    // Makes the row with this record number current and writes the buffer over it as put
    // does; 33 when there is no such row.
    ErrorCode putAtRecordNumber(std::uint32_t record);
    ErrorCode removeRow();

    // Start forms; key values are taken from the record buffer.
    ErrorCode startOfTable();
    ErrorCode startAtRecordNumber(std::int32_t record);
    ErrorCode startAtKeyValueThenRecordOrder(std::uint8_t key);
    ErrorCode startOfKey(std::uint8_t key);
    ErrorCode startAtKeyValue(std::uint8_t key);
    ErrorCode startAtKeyValueAndRecordNumber(std::uint8_t key, std::uint32_t record);
    ErrorCode startAtRecordNumberInKey(std::uint8_t key, std::int32_t record);
    ErrorCode startAtRecordPosition(std::string_view position);
    ErrorCode startAtKeyPosition(std::uint8_t key, std::string_view position);

    // Reads into the record buffer.
    ErrorCode next();
    ErrorCode previous();
    ErrorCode getByKey(std::uint8_t key);
    ErrorCode getByRecordNumber(std::uint32_t record);
    ErrorCode regetByRecordPosition(std::string_view position);
    ErrorCode regetByKeyPosition(std::uint8_t key, std::string_view position);
    // The next read leaves the buffer's memos as they are, and a put of that row keeps the
    // stored ones.
    ErrorCode noMemo();

    // Moving without reading. The end tests set end when a read that way would find no row
    // (the statement's result 1), and when they fail.
    ErrorCode skip(std::int32_t count);
    ErrorCode atEnd(bool& end);
    ErrorCode atStart(bool& end);

    // Saved positions of the current row, for the starts and regets above.
    ErrorCode recordPosition(std::string& position);
    ErrorCode keyPosition(std::uint8_t key, std::string& position);

    // Numbers and names.
    ErrorCode recordNumber(std::uint32_t& record);
    ErrorCode rowCount(std::uint32_t& count);
    ErrorCode keyEntryCount(std::uint8_t key, std::uint32_t& count);
    // The key the sequence follows, counted from 1; 0 in record order.
    ErrorCode sequenceKey(std::uint32_t& number);
    // Whether the buffer's values are another row's in a key without duplicates: in any
    // key, or in the one given.
    ErrorCode duplicateTest(bool& duplicate);
    ErrorCode duplicateTestOnKey(std::uint8_t key, bool& duplicate);
    // The record length after a row has been read, else row count x record length.
    ErrorCode bytes(std::uint64_t& count);
    // When open, the completed name with the table; otherwise the name as declared.
    ErrorCode name(std::string& out);

    // Whole-table maintenance. The rebuilds and pack open a closed table for themselves
    // (read and write, deny write) and close it again.
    ErrorCode empty();
    ErrorCode rebuildKeys();
    // Rebuilds the keys, then cuts the file at its end of data.
    ErrorCode pack();
    ErrorCode rebuildKey(std::uint8_t key);
    // Builds a dynamic index from a component list ("+Name, -Other") and a row filter.
    ErrorCode buildDynamicIndex(std::uint8_t key, std::string_view components,
                                RowFilter filter = {});
    // Removes the table from its file, and the file with its last table.
    ErrorCode removeTable();
    // Copy and rename. When neither the declaration's name nor the target names a table
    // inside a file ("\!"), the data file is copied or renamed as a whole: the target is a
    // directory, which keeps the file's name, or a file name completed like the
    // declaration's, with the file's extension when it has none; 5 when another handle or
    // process has the file open, and for rename when the target exists (copy replaces it).
    // Otherwise the table moves on its own into the target file (created when missing)
    // under a new table number, its record numbers shifted past those the target file has
    // issued; renaming within one file only renames. An existing target table gives 5 for
    // rename and is replaced by copy (5 when it is the source itself).
    ErrorCode copy(std::string_view target);
    ErrorCode rename(std::string_view target);

    // Blobs of the record buffer, by memo number (from 0); a number that names no blob gives
    // 75. Positions count from 0, both ends included. add and put store them with the row.
    // Read: the bytes from first to last that the blob holds (none past its end).
    ErrorCode blobRead(std::uint8_t blob, std::uint32_t first, std::uint32_t last,
                       std::string& out);
    // Write: the bytes from first to last become the text, cut or padded with zero bytes to
    // that length; the blob grows to hold them (8 beyond the largest blob a row can store).
    ErrorCode blobWrite(std::uint8_t blob, std::uint32_t first, std::uint32_t last,
                        std::string_view text);
    ErrorCode blobSize(std::uint8_t blob, std::uint32_t& size);
    // Properties: kBlobSizeProperty resizes (zero bytes added) and answers the size;
    // kBlobHandleProperty set to 0 empties the blob and answers "0", there being no memory
    // blocks to hand over; any other handle gives 80. Other codes have no effect.
    ErrorCode blobPropertySet(std::uint8_t blob, std::uint32_t code, std::uint32_t value);
    ErrorCode blobPropertyGet(std::uint8_t blob, std::uint32_t code, std::string& answer);

    // Holding rows against other programs (driver_hold.cpp). The next read locks the row it
    // reads; while another program holds that row the read lets go of the file and tries
    // again, without limit or until the time-out in seconds has passed since it started,
    // then gives 43 (at once inside a transaction, whose changes must not be committed). A
    // held row stays locked until releaseRow, the next read, an add, a put or removal of
    // it, or closing the table. A put of a row another program holds gives 5, a removal 33.
    ErrorCode hold();
    ErrorCode hold(std::uint32_t timeoutSeconds);
    ErrorCode releaseRow();
    // The next read keeps the row as read, memos included; a put of that row first reads
    // the stored one and gives 89, writing nothing, when another program changed any byte
    // of it. The watch ends with that put or the next read; removals ignore it.
    ErrorCode watch();

    // Table locks, held against other programs that lock the same table (they do not stop
    // reading or changing rows). lockTable waits until the lock is granted; with a time-out
    // in seconds it gives 32 once that has passed. Closing the table releases the lock.
    ErrorCode lockTable();
    ErrorCode lockTable(std::uint32_t timeoutSeconds);
    ErrorCode unlockTable();

    // Stream mode: operations stop committing at their end until 40 pages of the store are
    // changed, the operation that reaches 40 commits. Flush commits and ends stream mode.
    ErrorCode stream();
    ErrorCode flush();

    // The program's multi-file transaction (one per registry). Begin adds the table and its
    // data file; until commit or rollback the file's changes wait, whichever table makes
    // them. Commit writes the changes of every file of the transaction all or nothing, and
    // rolls them all back when it fails before its commit point; a write that fails after
    // it leaves the changes stored (each file's next opener finishes them) and the commit
    // succeeds. Both end the transaction for every table in it.
    ErrorCode beginTransaction();
    // Begins waiting at most this many seconds for the file's writer's lock, which another
    // program may hold; 32 when the time runs out.
    ErrorCode beginTransaction(std::uint32_t lockTimeoutSeconds);
    ErrorCode commitTransaction();
    ErrorCode rollbackTransaction();

    // Driver commands: "FULLBUILD[=on|=off]", "PNM=<table>", "REGISTER", "TCF=<file>".
    // Any other command is accepted, ignored and answered with an empty string.
    ErrorCode sendCommand(std::string_view command, std::string& answer);

private:
    // The per-table state, from first use until an operation frees it: the open store,
    // table and sequence, the state flags, and the held row, watched row and transaction
    // collaborators (storage/table_state.h).
    struct State;

    // Runs one operation through the steps above; key is the key the operation uses.
    template <typename Work>
    ErrorCode run(Operation operation, Work&& work, std::optional<std::uint8_t> key = {});
    // The state rules for the operation on the key it uses; quiet is set when it may run
    // but is to do nothing.
    ErrorCode checkRules(Operation operation, std::optional<std::uint8_t> key, bool& quiet) const;
    // The buffer's value of a blob, or null when the number names no blob.
    std::string* blobValue(std::uint8_t blob);
    // Whether the operation ends without committing, as stream mode lets it.
    bool defersCommit(Operation operation) const;
    // Whether the next read loads memos; takes up the no-memo request.
    bool takeMemoRequest();
    // Every read: read(row, withMemos) fills the row of the record it reads; the requests
    // for the next read (no memos, hold, watch) apply to it (driver_run.h).
    template <typename ReadInto>
    ErrorCode readRow(ReadInto&& read);
    // Notes a successful read for bytes and put, and keeps a watched row as read.
    ErrorCode finishRead(ErrorCode error, bool withMemos, bool watch);
    ErrorCode releaseHeldRow();

    ErrorCode firstUse();
    ErrorCode parseName(TableName& out) const;
    void release();
    ErrorCode openWork(std::uint8_t accessMode);
    ErrorCode closeWork();
    ErrorCode createWork();
    // Writes the buffer over the row, which becomes the current one, under its row lock.
    ErrorCode putWork(std::uint32_t record, bool withMemos);
    ErrorCode putLockedRow(std::uint32_t record, bool withMemos, bool watched);
    // Runs work on the open table, opening a closed one for its duration.
    template <typename Work>
    ErrorCode withTableOpen(Work&& work);
    ErrorCode removeTableWork();
    ErrorCode copyOrRename(std::string_view target, bool rename);
    // The whole-file copy or rename: the source's path and the completed target's.
    ErrorCode wholeFilePaths(std::string_view target, std::string& from, std::string& to) const;
    // The table-by-table copy or rename between the two open stores.
    ErrorCode transferTableWork(const TableName& source, const TableName& target, bool rename);
    ErrorCode transferRecords(Store& from, const TableName& source, Store& into,
                              const TableName& target, bool rename);
    std::string fullBuildCommand(std::string_view rest);
    ErrorCode followingTableName(std::string_view after, std::string& out);

    const Declaration& m_declaration;
    StoreRegistry& m_registry;
    std::filesystem::path m_currentDirectory;
    std::string m_fileName;       // trailing spaces removed
    std::string m_ownerPassword;  // trailing spaces removed; empty: none
    Row m_buffer;
    std::unique_ptr<State> m_state;
};

}  // namespace vtx
