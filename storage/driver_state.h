// The driver's operations and the state flags that decide when each of them may run: for
// every operation the flags it needs and refuses, the flags success sets and clears, the
// flags a failure clears, and whether it frees the per-table state.
//
// Invariants:
//   1. Every operation code the driver knows has exactly one row of rules; any other code is
//      no operation of this driver.
//   2. Flags turn into errors in one place, checkState, in a fixed order: a missing needed
//      flag first (O, B, C, S, X, W), then a present refused flag (O, T).
//   3. While the table is closed only a missing O counts; the operations that do not need O
//      (the rebuilds) open the table for themselves.
//   4. A conflict the error rules do not name (locking twice, committing outside a
//      transaction, ...) is no error: the operation does nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "vtx/error_codes.h"
#include "vtx/state_flags.h"

namespace vtx {

enum class Operation : int {
    // Writing rows.
    Add = 1,
    Append = 4,  // adds without touching key entries
    Put = 30,
    PutAtRecordNumber = 54,
    RemoveRow = 11,
    // Opening, creating and closing.
    Open = 25,
    OpenShared = 48,
    Create = 10,
    Close = 7,
    // Whole-table maintenance.
    Empty = 13,
    RebuildKeys = 3,
    Pack = 26,
    RebuildKey = 6,
    BuildDynamicIndex = 5,
    BuildFilteredDynamicIndex = 34,
    // Direct reads.
    GetByKey = 15,
    GetByRecordNumber = 16,
    GetByRecordNumberInKey = 17,
    RegetByRecordPosition = 66,
    RegetByKeyPosition = 67,
    // Start forms.
    StartOfTable = 41,
    StartAtRecordNumber = 43,
    StartAtKeyValueThenRecordOrder = 42,
    StartOfKey = 44,
    StartAtKeyValue = 45,
    StartAtKeyValueAndRecordNumber = 47,
    StartAtRecordNumberInKey = 46,
    StartAtRecordPosition = 63,
    StartAtKeyPosition = 64,
    // Sequential reads.
    Next = 24,
    Previous = 31,
    Skip = 49,
    AtEnd = 14,
    AtStart = 2,
    // Positions, numbers and counts.
    RecordPosition = 61,
    KeyPosition = 62,
    RecordNumber = 27,
    RecordNumberInKey = 28,
    RowCount = 32,
    KeyEntryCount = 33,
    ByteCount = 52,
    DuplicateTest = 12,
    DuplicateTestOnKey = 57,
    Name = 23,
    NoMemo = 65,
    SequenceKey = 73,
    // Holds, watches, table locks, transactions and stream mode.
    Hold = 18,
    HoldWithTimeout = 19,
    Release = 36,
    Watch = 58,
    Lock = 20,
    LockWithTimeout = 21,
    Unlock = 50,
    BeginTransaction = 22,
    Commit = 8,
    Rollback = 40,
    StreamOn = 56,
    Flush = 29,
    // Whole tables and files.
    Copy = 9,
    Rename = 38,
    RemoveTable = 37,
    SendCommand = 60,
    // Blobs and properties.
    BlobRead = 75,
    BlobWrite = 76,
    BlobSize = 77,
    BlobPropertySet = 78,
    BlobPropertyGet = 79,
    PropertySet = 71,
    PropertyGet = 72,
    NoEffect = 74,
};

// Whether the key an operation uses is one of the declaration's or a dynamic index; only a
// dynamic index needs B.
enum class KeyKind { Declared, Dynamic };

// The operation with this code; none for a code the driver does not know.
std::optional<Operation> operationFromCode(int code);

// The error the state rules give the operation in this state; 0 when it may proceed.
ErrorCode checkState(Operation operation, StateFlags state, KeyKind key = KeyKind::Declared);

// Whether the operation, though checkState lets it through, meets a conflict that makes it
// do nothing and report no error (a lock while locked, a commit without a transaction, ...).
// The table handle asks it before every operation, with checkState.
bool conflictsQuietly(Operation operation, StateFlags state);

// The flags after the operation succeeded. Open sets only O: W and X come from the access
// mode (accessFlags), which open remembers in their place.
StateFlags applySuccess(Operation operation, StateFlags state);

// The flags after the operation failed: the failed sequential reads end the sequence, the
// failed direct reads leave no current row.
StateFlags applyFailure(Operation operation, StateFlags state);

// Whether the operation's outcome (0 for success) frees the per-table state.
bool freesState(Operation operation, ErrorCode outcome);

// W and X for an access mode: W for any access value (bits 0-1) but read only, X for the
// sharing values (bits 4-6) that deny others something: deny all, deny write, deny read.
StateFlags accessFlags(std::uint8_t accessMode);

}  // namespace vtx
