// The driver's state rules: which error each operation gets in each state, the conflicts
// that do nothing quietly, the flags after success and failure, and when the per-table
// state is freed. States are written as flag letters in the order OCTMLSWXB.
#include "storage/driver_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace vtx {
namespace {

// The position of a letter here is the index of its flag in kFlags, so the two lists must keep the
// same order and length: 'T' is at index 2, and kFlags[2] is StateFlag::Transaction. Expected
// strings in the cases below have to follow this order as well, because lettersOf walks it.
constexpr std::string_view kLetters = "OCTMLSWXB";
constexpr StateFlag kFlags[] = {
    StateFlag::Open,   StateFlag::CurrentRow, StateFlag::Transaction,
    StateFlag::Stream, StateFlag::Locked,     StateFlag::Sequence,
    StateFlag::Write,  StateFlag::Exclusive,  StateFlag::Built,
};

// Starts from an empty set and joins in one flag per letter, so "" stands for a closed table with
// nothing set. "OW" finds indexes 0 and 6 and gives Open and Write.
StateFlags flagsOf(std::string_view letters) {
    StateFlags flags;
    for (char letter : letters) {
        const std::size_t at = kLetters.find(letter);
        // A mistyped letter must fail the test, but ASSERT macros cannot be used in a function
        // that returns a value, so the failure is recorded by hand. The continue keeps npos from
        // being used as an index into kFlags.
        if (at == std::string_view::npos) {
            ADD_FAILURE() << "no flag " << letter;
            continue;
        }
        flags = flags | kFlags[at];
    }
    return flags;
}

// The reverse of flagsOf. Letters come out in the order of kLetters however the set was built:
// Write, Open and CurrentRow give "OCW", so an expected "WOC" could not match.
std::string lettersOf(StateFlags flags) {
    std::string letters;
    for (std::size_t at = 0; at < kLetters.size(); ++at)
        if (flags.has(kFlags[at])) letters += kLetters[at];
    return letters;
}

// Reads as a table of operation, state and key kind against the error checkState gives. The
// numbers follow the flag at fault: 37 for a missing O, 46 for a missing B, 33 for a missing C or
// S, 63 for a missing X, 5 for a missing W, 52 for an O that must not be there and 56 for such a
// T.
TEST(DriverState, EachOperationGetsTheErrorOfItsState) {
    struct Case {
        Operation operation;
        const char* state;
        KeyKind key;
        ErrorCode error;
    };
    constexpr KeyKind Declared = KeyKind::Declared;
    constexpr KeyKind Dynamic = KeyKind::Dynamic;
    const Case cases[] = {
        // A sequential read needs a sequence, a put or a removal a current row.
        {Operation::Next, "O", Declared, 33},
        {Operation::Next, "OS", Declared, 0},
        {Operation::Skip, "OC", Declared, 33},
        {Operation::AtEnd, "OC", Declared, 33},
        {Operation::Put, "OW", Declared, 33},
        {Operation::Put, "OCW", Declared, 0},
        {Operation::RemoveRow, "OW", Declared, 33},
        {Operation::RecordNumber, "OS", Declared, 33},
        {Operation::BlobSize, "O", Declared, 33},
        // Open and close.
        {Operation::Open, "", Declared, 0},
        {Operation::Open, "O", Declared, 52},
        {Operation::OpenShared, "OW", Declared, 52},
        {Operation::Close, "", Declared, 37},
        {Operation::Close, "OT", Declared, 56},
        {Operation::Close, "OWX", Declared, 0},
        {Operation::Create, "O", Declared, 52},
        {Operation::Create, "", Declared, 0},
        {Operation::Copy, "O", Declared, 52},
        {Operation::Rename, "O", Declared, 52},
        {Operation::RemoveTable, "O", Declared, 52},
        // Writing needs write access, emptying and rebuilding exclusive access as well.
        {Operation::Add, "", Declared, 37},
        {Operation::Add, "OX", Declared, 5},
        {Operation::Add, "OW", Declared, 0},
        {Operation::DuplicateTest, "O", Declared, 5},
        {Operation::Empty, "OW", Declared, 63},
        {Operation::Empty, "OWX", Declared, 0},
        {Operation::Empty, "OTWX", Declared, 56},
        {Operation::RebuildKey, "OW", Declared, 63},
        {Operation::Pack, "OX", Declared, 5},
        // A closed table counts only a missing O: the rebuilds open it for themselves, a
        // dynamic index is built only on an open table.
        {Operation::RebuildKeys, "", Declared, 0},
        {Operation::Pack, "", Declared, 0},
        {Operation::RebuildKey, "", Declared, 0},
        {Operation::BuildDynamicIndex, "", Declared, 37},
        {Operation::BuildFilteredDynamicIndex, "OT", Declared, 56},
        // B counts for a dynamic index only.
        {Operation::GetByKey, "O", Dynamic, 46},
        {Operation::GetByKey, "OB", Dynamic, 0},
        {Operation::GetByKey, "O", Declared, 0},
        {Operation::GetByKey, "", Dynamic, 37},
        {Operation::StartOfKey, "O", Dynamic, 46},
        {Operation::KeyEntryCount, "O", Dynamic, 46},
        {Operation::StartOfTable, "O", Dynamic, 0},
        // The order of the checks: O, B, C and S, X, W, then the refused O and T.
        {Operation::KeyPosition, "O", Dynamic, 46},
        {Operation::KeyPosition, "O", Declared, 33},
        {Operation::Empty, "O", Declared, 63},
        {Operation::RebuildKeys, "OT", Declared, 63},
        {Operation::Unlock, "OT", Declared, 56},
        // Needing nothing.
        {Operation::Name, "", Declared, 0},
        {Operation::SendCommand, "", Declared, 0},
        {Operation::NoEffect, "", Declared, 0},
        {Operation::Lock, "", Declared, 37},
    };
    // EXPECT lets the later cases run after a mismatch. They share one source line, so the message
    // has to name the operation and the state.
    for (const Case& c : cases)
        EXPECT_EQ(checkState(c.operation, flagsOf(c.state), c.key), c.error)
            << "operation " << static_cast<int>(c.operation) << " in state " << c.state;
}

// Checks that conflictsQuietly tells a call that does nothing from one that goes ahead and from
// one that is refused. Lock gives true on "OL" and false on "O", where it does its work; Commit
// gives false on "", where the answer is an error instead.
TEST(DriverState, OtherConflictsDoNothingWithoutAnError) {
    struct Case {
        Operation operation;
        const char* state;
        bool quiet;
    };
    const Case cases[] = {
        {Operation::Lock, "OL", true},       {Operation::LockWithTimeout, "OL", true},
        {Operation::StreamOn, "OM", true},   {Operation::Flush, "O", true},
        {Operation::Commit, "O", true},      {Operation::Rollback, "O", true},
        {Operation::Unlock, "O", true},      {Operation::Lock, "O", false},
        {Operation::Commit, "OT", false},    {Operation::Unlock, "OT", false},  // 56
        {Operation::Commit, "", false},                                         // 37
        {Operation::Next, "O", false},                                          // 33
        {Operation::GetByKey, "O", false},  // a declared key needs no B
        {Operation::RebuildKeys, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(conflictsQuietly(c.operation, flagsOf(c.state)), c.quiet)
            << "operation " << static_cast<int>(c.operation) << " in state " << c.state;
        // A quiet conflict must reach the caller as success, so checkState has to give kOk for it.
        // The other cases cannot be held to that, since some of them are refusals, such as Next on
        // "O" with 33.
        if (c.quiet) {
            EXPECT_EQ(checkState(c.operation, flagsOf(c.state)), kOk);
        }
    }
}

// Runs applySuccess on the flags before and compares the letters after. Lock turns "OW" into
// "OLWX", adding X along with L, while Unlock takes away L and leaves X. Close removes O and B but
// leaves "CSWX", and freesState then says that the state can go.
TEST(DriverState, SuccessSetsAndClearsFlagsAndFreesOnlyForFreeingOperations) {
    struct Case {
        Operation operation;
        const char* before;
        const char* after;
        bool frees;
    };
    const Case cases[] = {
        {Operation::Open, "", "O", false},        {Operation::Close, "OCSWXB", "CSWX", true},
        {Operation::Create, "", "", true},        {Operation::RemoveTable, "", "", true},
        {Operation::Add, "OW", "OCW", false},     {Operation::RemoveRow, "OCW", "OW", false},
        {Operation::Pack, "OCSWX", "OWX", false}, {Operation::Next, "OS", "OCS", false},
        {Operation::Skip, "OCS", "OS", false},    {Operation::BuildDynamicIndex, "O", "OB", false},
        {Operation::Lock, "OW", "OLWX", false},   {Operation::Unlock, "OLX", "OX", false},
        {Operation::Commit, "OT", "O", false},    {Operation::RecordNumber, "OC", "OC", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lettersOf(applySuccess(c.operation, flagsOf(c.before))), c.after)
            << "operation " << static_cast<int>(c.operation);
        EXPECT_EQ(freesState(c.operation, kOk), c.frees)
            << "operation " << static_cast<int>(c.operation);
    }
}

// The flags lost depend on the kind of operation: from "OCS", a failed Next loses C and S,
// GetByKey loses C, StartOfKey loses S and RegetByKeyPosition loses nothing. Error 37 frees the
// state even for Next and Add, which do not free on success.
TEST(DriverState, FailureEndsSequencesAndFreesAfterFreeingOperationsAndNotOpen) {
    struct Case {
        Operation operation;
        const char* before;
        ErrorCode error;
        const char* after;
        bool frees;
    };
    const Case cases[] = {
        {Operation::Next, "OCS", 33, "O", false},
        {Operation::Previous, "OCS", 35, "O", false},
        {Operation::Pack, "OCSWX", 5, "OWX", false},
        {Operation::GetByKey, "OCS", 35, "OS", false},
        {Operation::StartOfKey, "OCS", 46, "OC", false},
        {Operation::RegetByKeyPosition, "OCS", 35, "OCS", false},
        {Operation::Put, "OCW", 89, "OCW", false},
        {Operation::Next, "", 37, "", true},
        {Operation::Add, "", 37, "", true},
        // Freeing operations free on failure, unless refused because the table is open or
        // in a transaction.
        {Operation::Close, "OW", 5, "OW", true},
        {Operation::Create, "", 54, "", true},
        {Operation::Copy, "", 5, "", true},
        {Operation::Create, "O", 52, "O", false},
        {Operation::Rename, "O", 52, "O", false},
        {Operation::Close, "OT", 56, "OT", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lettersOf(applyFailure(c.operation, flagsOf(c.before))), c.after)
            << "operation " << static_cast<int>(c.operation);
        // The error counts as well as the operation: Create frees when it fails with 54, but with
        // 52 the table is open and its state is still in use.
        EXPECT_EQ(freesState(c.operation, c.error), c.frees)
            << "operation " << static_cast<int>(c.operation) << " failing with " << c.error;
    }
}

// The two hex digits act separately. In these cases a low digit of 1 or 2 gives W and 0 does not;
// a high digit of 1, 2 or 3 gives X and 0 or 4 does not. So 0x21 gives "WX" and 0x42 gives "W".
TEST(DriverState, AccessModeGivesWriteAndExclusive) {
    struct Case {
        std::uint8_t mode;
        const char* flags;
    };
    const Case cases[] = {
        {0x42, "W"}, {0x40, ""},   {0x00, ""},   {0x02, "W"},
        {0x10, "X"}, {0x12, "WX"}, {0x21, "WX"}, {0x30, "X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lettersOf(accessFlags(c.mode)), c.flags) << "mode " << int(c.mode);
}

// Covers 1 to 79 completely: nine codes in that range are listed as unknown, and the other 70 must
// turn into an operation whose value is the same code. 0 and 80 test the edges just outside the
// range.
TEST(DriverState, KnowsEveryOperationCodeOfTheDriverAndNoOther) {
    const int unknown[] = {0, 35, 39, 51, 53, 55, 59, 68, 69, 70, 80, 99, -1};
    for (int code : unknown)
        EXPECT_FALSE(operationFromCode(code).has_value()) << code;
    for (int code = 1; code <= 79; ++code) {
        // The list of unknown codes doubles as the skip list here, so a code that gains an
        // operation has to leave the list, or the first loop fails.
        if (std::find(std::begin(unknown), std::end(unknown), code) != std::end(unknown)) continue;
        const std::optional<Operation> operation = operationFromCode(code);
        // ASSERT stops the test before the next line dereferences the optional, which would be
        // undefined if it were empty.
        ASSERT_TRUE(operation.has_value()) << code;
        EXPECT_EQ(static_cast<int>(*operation), code);
    }
}

}  // namespace
}  // namespace vtx
