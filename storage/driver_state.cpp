// The rules of every driver operation in one table, and the state check that reads it.
//
// The columns of a row: the flags the operation needs and refuses, the flags success sets
// and clears, the flags any failure clears, and whether it frees the per-table state. A
// freeing operation frees it on failure too, unless the state rules refused it for a flag
// that is set (52, 56): a table that is open, or in a transaction, keeps its state.
#include "storage/driver_state.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <iterator>

namespace vtx {

namespace {

// Short names that keep the rows of kRules readable as flags joined with |. B needs care:
// checkState and conflictsQuietly strip it from the needs unless the key is dynamic.
constexpr StateFlags O = StateFlag::Open;
constexpr StateFlags C = StateFlag::CurrentRow;
constexpr StateFlags T = StateFlag::Transaction;
constexpr StateFlags M = StateFlag::Stream;
constexpr StateFlags L = StateFlag::Locked;
constexpr StateFlags S = StateFlag::Sequence;
constexpr StateFlags W = StateFlag::Write;
constexpr StateFlags X = StateFlag::Exclusive;
constexpr StateFlags B = StateFlag::Built;

// One row of the table. Fields left out stay empty, so a row states just what matters to its
// operation. checkState and conflictsQuietly read needs and refuses; applySuccess, applyFailure
// and freesState read the rest once the outcome is known.
struct Rules {
    Operation operation;
    StateFlags needs = {};
    StateFlags refuses = {};
    StateFlags sets = {};
    StateFlags clears = {};
    // run() applies these after a refusal too, not just after failed work: Next on an open table
    // with a current row but no sequence is refused, and still loses CurrentRow.
    StateFlags clearsOnFailure = {};
    bool frees = false;
};

using Op = Operation;

// The build operations need O although the other maintenance operations open a closed table
// for themselves: a dynamic index lives only as long as the table stays open.
constexpr Rules kRules[] = {
    {.operation = Op::Add, .needs = O | W, .sets = C},
    {.operation = Op::Append, .needs = O | W},
    {.operation = Op::Put, .needs = O | C | W},
    {.operation = Op::PutAtRecordNumber, .needs = O | W, .clearsOnFailure = C},
    {.operation = Op::RemoveRow, .needs = O | C | W, .clears = C},

    {.operation = Op::Open, .refuses = O, .sets = O},
    {.operation = Op::OpenShared, .refuses = O, .sets = O},
    {.operation = Op::Create, .refuses = O, .frees = true},
    {.operation = Op::Close, .needs = O, .refuses = T, .clears = O | B, .frees = true},

    {.operation = Op::Empty, .needs = O | W | X, .refuses = T},
    {.operation = Op::RebuildKeys, .needs = W | X, .refuses = T, .clearsOnFailure = C | S},
    {.operation = Op::Pack,
     .needs = W | X,
     .refuses = T,
     .clears = C | S,
     .clearsOnFailure = C | S},
    {.operation = Op::RebuildKey, .needs = W | X, .refuses = T},
    {.operation = Op::BuildDynamicIndex, .needs = O, .refuses = T, .sets = B},
    {.operation = Op::BuildFilteredDynamicIndex, .needs = O, .refuses = T, .sets = B},

    {.operation = Op::GetByKey, .needs = O | B, .sets = C, .clearsOnFailure = C},
    {.operation = Op::GetByRecordNumber, .needs = O, .sets = C, .clearsOnFailure = C},
    {.operation = Op::GetByRecordNumberInKey, .needs = O | B, .sets = C, .clearsOnFailure = C},
    {.operation = Op::RegetByRecordPosition, .needs = O, .sets = C},
    {.operation = Op::RegetByKeyPosition, .needs = O | B, .sets = C},

    {.operation = Op::StartOfTable, .needs = O, .sets = S, .clearsOnFailure = S},
    {.operation = Op::StartAtRecordNumber, .needs = O, .sets = S, .clearsOnFailure = S},
    {.operation = Op::StartAtKeyValueThenRecordOrder,
     .needs = O | B,
     .sets = S,
     .clearsOnFailure = S},
    {.operation = Op::StartOfKey, .needs = O | B, .sets = S, .clearsOnFailure = S},
    {.operation = Op::StartAtKeyValue, .needs = O | B, .sets = S, .clearsOnFailure = S},
    {.operation = Op::StartAtKeyValueAndRecordNumber,
     .needs = O | B,
     .sets = S,
     .clearsOnFailure = S},
    {.operation = Op::StartAtRecordNumberInKey, .needs = O | B, .sets = S, .clearsOnFailure = S},
    {.operation = Op::StartAtRecordPosition, .needs = O, .sets = S, .clearsOnFailure = S},
    {.operation = Op::StartAtKeyPosition, .needs = O | B, .sets = S, .clearsOnFailure = S},

    {.operation = Op::Next, .needs = O | S, .sets = C, .clearsOnFailure = C | S},
    {.operation = Op::Previous, .needs = O | S, .sets = C, .clearsOnFailure = C | S},
    {.operation = Op::Skip, .needs = O | S, .clears = C, .clearsOnFailure = C | S},
    {.operation = Op::AtEnd, .needs = O | S},
    {.operation = Op::AtStart, .needs = O | S},

    {.operation = Op::RecordPosition, .needs = O | C},
    {.operation = Op::KeyPosition, .needs = O | C | B},
    {.operation = Op::RecordNumber, .needs = O | C},
    {.operation = Op::RecordNumberInKey, .needs = O | C | B},
    {.operation = Op::RowCount, .needs = O},
    {.operation = Op::KeyEntryCount, .needs = O | B},
    {.operation = Op::ByteCount, .needs = O},
    {.operation = Op::DuplicateTest, .needs = O | W},
    {.operation = Op::DuplicateTestOnKey, .needs = O | B},
    {.operation = Op::Name},
    {.operation = Op::NoMemo, .needs = O},
    {.operation = Op::SequenceKey, .needs = O | B},

    {.operation = Op::Hold, .needs = O},
    {.operation = Op::HoldWithTimeout, .needs = O},
    {.operation = Op::Release, .needs = O},
    {.operation = Op::Watch, .needs = O},
    {.operation = Op::Lock, .needs = O, .refuses = L, .sets = L | X},
    {.operation = Op::LockWithTimeout, .needs = O, .refuses = L, .sets = L | X},
    {.operation = Op::Unlock, .needs = O | L, .refuses = T, .clears = L},
    {.operation = Op::BeginTransaction, .needs = O, .refuses = T, .sets = T},
    {.operation = Op::Commit, .needs = O | T, .clears = T},
    {.operation = Op::Rollback, .needs = O | T, .clears = T},
    {.operation = Op::StreamOn, .needs = O, .refuses = M, .sets = M},
    {.operation = Op::Flush, .needs = O | M, .clears = M},

    {.operation = Op::Copy, .refuses = O, .frees = true},
    {.operation = Op::Rename, .refuses = O, .frees = true},
    {.operation = Op::RemoveTable, .refuses = O, .frees = true},
    {.operation = Op::SendCommand},

    {.operation = Op::BlobRead, .needs = O},
    {.operation = Op::BlobWrite, .needs = O},
    {.operation = Op::BlobSize, .needs = O | C},
    {.operation = Op::BlobPropertySet, .needs = O},
    {.operation = Op::BlobPropertyGet, .needs = O},
    {.operation = Op::PropertySet},
    {.operation = Op::PropertyGet},
    {.operation = Op::NoEffect},
};

// Sizes the lookup arrays and bounds the accepted codes. An operation with a higher code needs
// this raised, or the static_assert below stops the build.
constexpr int kHighestCode = 79;

// Checked at compile time, because a repeated code would let the later row silently replace the
// earlier one in kRowOfCode. Gaps are allowed: kRules has 70 rows for the codes 1 to 79, so nine
// of those codes belong to no operation.
constexpr bool codesAreDistinctAndInRange() {
    std::array<bool, kHighestCode + 1> seen{};
    for (const Rules& rules : kRules) {
        const int code = static_cast<int>(rules.operation);
        // The range tests come first, as they guard the index into seen.
        if (code < 1 || code > kHighestCode || seen[code]) return false;
        seen[code] = true;
    }
    return true;
}
static_assert(codesAreDistinctAndInRange());

// Row of kRules for each code, -1 where the code is no operation.
constexpr std::array<std::int8_t, kHighestCode + 1> kRowOfCode = [] {
    std::array<std::int8_t, kHighestCode + 1> rows{};
    // Without this the gaps would hold 0, which is the row of Add, and an unknown code would pass
    // for an add.
    rows.fill(-1);
    for (std::size_t row = 0; row < std::size(kRules); ++row)
        rows[static_cast<int>(kRules[row].operation)] = static_cast<std::int8_t>(row);
    return rows;
}();

// Looks the row up without a range check, so the operation has to be a real enumerator; a raw
// number goes through operationFromCode first.
const Rules& rulesOf(Operation operation) {
    const int row = kRowOfCode[static_cast<int>(operation)];
    // Every enumerator has a row (invariant 1).
    assert(row >= 0);
    return kRules[row];
}

// The conflicts that are errors while the table is open, in the order they are checked.
struct FlagRule {
    StateFlag flag;
    bool needed;  // else refused
    ErrorCode error;
};

// The first conflict found decides the error: a put with neither a current row nor write access
// answers kRecordNotAvailable, not kAccessDenied. Locked and Stream have no entry, nor does a
// needed Transaction; conflictsQuietly picks those up. Adding an entry here turns such a quiet
// conflict into an error.
constexpr FlagRule kFlagRules[] = {
    {StateFlag::Built, true, kKeyMustBeRebuilt},
    {StateFlag::CurrentRow, true, kRecordNotAvailable},
    {StateFlag::Sequence, true, kRecordNotAvailable},
    {StateFlag::Exclusive, true, kExclusiveAccessRequired},
    {StateFlag::Write, true, kAccessDenied},
    {StateFlag::Open, false, kFileAlreadyOpen},
    {StateFlag::Transaction, false, kLogoutAlreadyActive},
};

// True for the two codes of the refused flags, kFileAlreadyOpen and kLogoutAlreadyActive. It goes
// by the code alone, whichever step returned it.
bool isRefusal(ErrorCode error) {
    for (const FlagRule& rule : kFlagRules)
        if (!rule.needed && rule.error == error) return true;
    return false;
}

}  // namespace

// Turns a raw number into an operation, or nothing when it is out of range or falls in a gap. Code
// 0 is within the array but has no row, so it is turned down by the last test, which must come
// after the two that guard its index.
std::optional<Operation> operationFromCode(int code) {
    if (code < 0 || code > kHighestCode || kRowOfCode[code] < 0) return std::nullopt;
    return static_cast<Operation>(code);
}

ErrorCode checkState(Operation operation, StateFlags state, KeyKind key) {
    const Rules& rules = rulesOf(operation);
    // Only a dynamic key can be unbuilt, so for other keys Built is dropped from the needs before
    // anything is compared.
    const StateFlags needs = key == KeyKind::Dynamic ? rules.needs : rules.needs.without(B);
    // On a closed table no other flag counts. That is what lets RebuildKeys, which needs Write and
    // Exclusive but not Open, go ahead and open the table for itself.
    if (!state.has(StateFlag::Open)) return needs.has(StateFlag::Open) ? kFileNotOpen : kOk;
    for (const FlagRule& rule : kFlagRules) {
        const bool conflict = rule.needed ? needs.has(rule.flag) && !state.has(rule.flag)
                                          : rules.refuses.has(rule.flag) && state.has(rule.flag);
        if (conflict) return rule.error;
    }
    return kOk;
}

bool conflictsQuietly(Operation operation, StateFlags state) {
    // The Open test is needed here: a closed table lacks the Write and Exclusive that RebuildKeys
    // names, and without the test that would count as a quiet conflict, although the work has to
    // run.
    if (!state.has(StateFlag::Open) || checkState(operation, state) != kOk) return false;
    const Rules& rules = rulesOf(operation);
    // What checkState let through can only be a flag its rules do not name (B aside, which
    // a declared key does not need).
    const StateFlags missing = rules.needs.without(state).without(B);
    // A second Lock finds Locked already present, and a Commit outside a transaction finds
    // Transaction missing. Both are conflicts that checkState passes, so they are reported here.
    const StateFlags present = rules.refuses & state;
    return !missing.empty() || !present.empty();
}

// Clearing comes last, so a flag named in both columns would end up cleared; no row does that now.
// Lock on a table with Open gives Open, Locked and Exclusive, and Unlock then takes Locked away.
StateFlags applySuccess(Operation operation, StateFlags state) {
    const Rules& rules = rulesOf(operation);
    return (state | rules.sets).without(rules.clears);
}

StateFlags applyFailure(Operation operation, StateFlags state) {
    return state.without(rulesOf(operation).clearsOnFailure);
}

// Decides whether run() drops the whole per-table state. kFileNotOpen drops it for any operation.
// Otherwise the row must say so and the outcome must not be a refusal: Close inside a transaction
// answers kLogoutAlreadyActive and keeps the table, while a Create that fails with another error
// still frees.
bool freesState(Operation operation, ErrorCode outcome) {
    if (outcome == kFileNotOpen) return true;
    return rulesOf(operation).frees && !isRefusal(outcome);
}

// Takes the two flags that depend on how the table is opened. 0x22 gives both: its low two bits
// are 2, so Write, and its sharing bits are 0x20, so Exclusive. 0x42 gives Write alone, because
// 0x40 is not among the three exclusive values, and 0x10 gives Exclusive alone.
StateFlags accessFlags(std::uint8_t accessMode) {
    StateFlags flags;
    if ((accessMode & 0x03) != 0) flags = flags | W;
    const int sharing = accessMode & 0x70;
    if (sharing == 0x10 || sharing == 0x20 || sharing == 0x30) flags = flags | X;
    return flags;
}

}  // namespace vtx
