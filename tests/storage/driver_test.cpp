// The table handle: the state rules as the operations meet them (open twice, close when
// closed, next outside a sequence, put without a current row), create and its attribute,
// puts that change nothing, the bytes and name answers, rows surviving a close, moves and
// saved positions, the maintenance operations, removing, copying and renaming tables and files,
// and the driver commands.
#include "vtx/driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/driver_fixture.h"
#include "tests/support/name_list_table.h"
#include "tests/support/temp_dir.h"
#include "text/ascii.h"
#include "vtx/declaration.h"
#include "vtx/error_codes.h"
#include "vtx/store_registry.h"

namespace vtx {
namespace {

using test::DriverTest;
using test::kNameKey;
using test::kNameListRecordLength;
using test::nameListDeclaration;
using test::nameOf;
using test::setName;
using test::TempDir;

// A declaration made with 0 as its second argument is refused by create with 54. With
// m_declaration the file appears, but create does not open the handle, so add is refused until
// open has succeeded.
TEST_F(DriverTest, CreateNeedsTheAttributeAndLeavesTheTableClosed) {
    const Declaration withoutAttribute = nameListDeclaration("list", 0);
    TableHandle refused = handleOf(withoutAttribute);
    EXPECT_EQ(refused.create(), 54);
    // The declared name "list" becomes LIST.VTX in the test's directory; the refused create must
    // not leave that file behind.
    EXPECT_FALSE(m_disk.exists(m_dir.file("LIST.VTX")));

    TableHandle table = handleOf(m_declaration);
    ASSERT_EQ(table.create(), kOk);
    EXPECT_TRUE(m_disk.exists(m_dir.file("LIST.VTX")));
    EXPECT_FALSE(table.flags().has(StateFlag::Open));
    EXPECT_EQ(table.add(), kFileNotOpen);
    EXPECT_EQ(table.open(), kOk);
    // No name was set, so this adds the buffer as it stands. The table is empty, so there is no
    // row whose key could clash.
    EXPECT_EQ(table.add(), kOk);
}

// Takes one handle through closed, open and closed again. A refused operation must leave the flags
// as they were: the second open fails, yet the table stays open.
TEST_F(DriverTest, OpenAndCloseFollowTheStateRules) {
    TableHandle table = handleOf(m_declaration);
    EXPECT_EQ(table.open(), kFileNotFound);  // no file
    ASSERT_EQ(table.create(), kOk);

    // The text after \! names a table inside the file, so this declaration shares LIST.VTX with
    // the one above and differs in the table it asks for.
    const Declaration otherTable = nameListDeclaration("list\\!tips");
    TableHandle missing = handleOf(otherTable);
    EXPECT_EQ(missing.open(), kFileNotFound);  // the file holds no such table
    EXPECT_FALSE(missing.flags().has(StateFlag::Open));

    ASSERT_EQ(table.open(kReadWriteDenyNone), kOk);
    // Comparing the whole set, not single flags, also catches an Exclusive that should not be
    // there in a mode that denies nothing.
    EXPECT_EQ(table.flags(), StateFlag::Open | StateFlag::Write);
    EXPECT_EQ(table.open(), kFileAlreadyOpen);
    EXPECT_TRUE(table.flags().has(StateFlag::Open));
    EXPECT_EQ(table.close(), kOk);
    EXPECT_EQ(table.close(), kFileNotOpen);
    EXPECT_EQ(table.create(), kOk);  // create refuses only an open table

    const Declaration unnamed = nameListDeclaration("");
    EXPECT_EQ(handleOf(unnamed).open(), kInvalidFilename);
}

// Another program's registry reaches the file only as the first opener's sharing allows.
TEST_F(DriverTest, SharingDeniesOtherProgramsUntilClose) {
    TableHandle table = handleOf(m_declaration);
    ASSERT_EQ(table.create(), kOk);
    // A second registry plays the other program. It is built on the same m_env, so both reach the
    // same file and the sharing mode of the first open can refuse the second.
    StoreRegistry otherProgram{m_env};
    TableHandle other(m_declaration, otherProgram, m_dir.path());

    ASSERT_EQ(table.open(0x12), kOk);  // read and write, deny all
    EXPECT_EQ(other.open(), kAccessDenied);
    ASSERT_EQ(table.close(), kOk);
    EXPECT_EQ(other.open(), kOk);
}

// Opens the same table in four modes and compares the complete flag set. 0x20 shows that exclusive
// access does not bring write access with it.
TEST_F(DriverTest, AccessModeDecidesWriteAndExclusive) {
    TableHandle table = handleOf(m_declaration);
    ASSERT_EQ(table.create(), kOk);
    struct Case {
        std::uint8_t mode;
        StateFlags flags;
    };
    const Case cases[] = {
        {0x40, StateFlag::Open},
        {0x42, StateFlag::Open | StateFlag::Write},
        {0x12, StateFlag::Open | StateFlag::Write | StateFlag::Exclusive},
        {0x20, StateFlag::Open | StateFlag::Exclusive},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(table.open(c.mode), kOk) << int(c.mode);
        EXPECT_EQ(table.flags(), c.flags) << int(c.mode);
        // The close is needed for the next pass, because open on an open handle gives
        // kFileAlreadyOpen.
        EXPECT_EQ(table.close(), kOk);
    }
    ASSERT_EQ(table.open(0x40), kOk);
    EXPECT_EQ(table.add(), kAccessDenied);  // read only
}

// Bytes past the end of data go when the last writer closes; a read-only last user, or a
// close while another table still uses the file, keeps them.
TEST_F(DriverTest, LastWritableCloseCutsTheFileAtItsEndOfData) {
    const std::string path = m_dir.file("LIST.VTX");
    TableHandle users = handleOf(m_declaration);
    const Declaration tipsDeclaration = nameListDeclaration("list\\!tips");
    TableHandle tips = handleOf(tipsDeclaration);
    ASSERT_EQ(users.create(), kOk);
    ASSERT_EQ(tips.create(), kOk);
    ASSERT_EQ(users.open(), kOk);
    ASSERT_EQ(users.close(), kOk);  // create leaves the commit's bytes; this close cuts them
    // The size is taken after a writable close, when the file ends at its data. The 100 zero bytes
    // added next are the surplus that the closes below must keep or cut.
    std::vector<std::uint8_t> bytes = m_disk.contents(path);
    const std::size_t endOfData = bytes.size();
    bytes.resize(endOfData + 100, 0);
    m_disk.setContents(path, bytes);

    ASSERT_EQ(users.open(0x40), kOk);  // read only
    ASSERT_EQ(users.close(), kOk);
    EXPECT_EQ(m_disk.contents(path).size(), endOfData + 100);

    // Two tables of one file are open here. Closing users is a writable close but not the last
    // one, so the size stays at endOfData + 100 until tips closes as well.
    ASSERT_EQ(users.open(), kOk);
    ASSERT_EQ(tips.open(), kOk);
    ASSERT_EQ(users.close(), kOk);
    EXPECT_EQ(m_disk.contents(path).size(), endOfData + 100);
    ASSERT_EQ(tips.close(), kOk);
    EXPECT_EQ(m_disk.contents(path).size(), endOfData);
}

// A file cut short holds a sound header that promises pages it no longer has: the open
// answers 36, as for a bad header, without reporting an internal error and without
// writing to the file.
TEST_F(DriverTest, OpeningAFileCutShortOfItsPagesGives36) {
    const std::string path = m_dir.file("LIST.VTX");
    {
        TableHandle table = handleOf(m_declaration);
        openWithRows(table, {"ann", "bob", "cy"});
        ASSERT_EQ(table.close(), kOk);
    }
    // Taken after the close, so it is the finished file. The cases below are prefixes of it, and
    // it is put back at the end to show that the cutting alone caused the refusals.
    const std::vector<std::uint8_t> whole = m_disk.contents(path);
    struct Case {
        const char* name;
        std::size_t length;
    };
    // With a header of 512 bytes, a length of 700 leaves 188 bytes of the first page and a length
    // of 512 leaves no page at all. The last case loses just the final 64 bytes.
    const Case cases[] = {
        {"cut inside the first page", 700},
        {"only the header left", 512},
        {"one block short", whole.size() - 64},
    };
    // Collects the numbers of internal errors reported during the opens. The handler holds this
    // vector by reference, so the vector has to outlive the handler's use.
    std::vector<int> internalErrors;
    const InternalErrorHandler previous =
        setInternalErrorHandler([&](int number) { internalErrors.push_back(number); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A length beyond the end would give an invalid iterator range below, and one equal to it
        // would cut nothing.
        ASSERT_LT(c.length, whole.size());
        const std::vector<std::uint8_t> cut(whole.begin(),
                                            whole.begin() + static_cast<std::ptrdiff_t>(c.length));
        m_disk.setContents(path, cut);
        TableHandle table = handleOf(m_declaration);
        EXPECT_EQ(table.open(), kInvalidDataFile);
        EXPECT_FALSE(table.flags().has(StateFlag::Open));
        // Comparing the bytes, not just the size, shows that the refused open neither trimmed nor
        // repaired the file.
        EXPECT_EQ(m_disk.contents(path), cut);
    }
    // The previous handler goes back before the vector leaves scope, and before later tests that
    // would otherwise report into this one.
    setInternalErrorHandler(previous);
    EXPECT_EQ(internalErrors, std::vector<int>{});

    m_disk.setContents(path, whole);
    TableHandle table = handleOf(m_declaration);
    EXPECT_EQ(table.open(), kOk) << "the whole file opens again";
}

TEST_F(DriverTest, NextOutsideASequenceGives33UntilANewStart) {
    TableHandle table = handleOf(m_declaration);
    // openWithRows leaves the table open with the rows added and their record numbers in
    // m_records, in the order given. It starts no sequence, so the next below has nowhere to read
    // from.
    openWithRows(table, {"ANN", "BOB"});

    EXPECT_EQ(table.next(), kRecordNotAvailable);
    ASSERT_EQ(table.startOfTable(), kOk);
    ASSERT_EQ(table.next(), kOk);
    EXPECT_EQ(nameOf(table.buffer()), "ANN");
    ASSERT_EQ(table.next(), kOk);
    EXPECT_EQ(table.next(), kRecordNotAvailable);  // past the end: the sequence ends
    EXPECT_FALSE(table.flags().has(StateFlag::Sequence));
    // Once the sequence has ended, neither direction can go on: previous does not step back to
    // BOB, and a new start form is needed.
    EXPECT_EQ(table.next(), kRecordNotAvailable);
    EXPECT_EQ(table.previous(), kRecordNotAvailable);

    // After a fresh start, either direction may come first. Previous begins at the far end, so
    // with ANN and BOB in the key it reads BOB.
    ASSERT_EQ(table.startOfKey(kNameKey), kOk);
    ASSERT_EQ(table.previous(), kOk);
    EXPECT_EQ(nameOf(table.buffer()), "BOB");
}

TEST_F(DriverTest, PutNeedsACurrentRow) {
    TableHandle table = handleOf(m_declaration);
    openWithRows(table, {"ANN"});
    // An add leaves its row current, so the table has to be closed and opened again to be open
    // without a current row.
    ASSERT_EQ(table.close(), kOk);
    ASSERT_EQ(table.open(), kOk);
    EXPECT_EQ(table.put(), kRecordNotAvailable);  // no read since open

    ASSERT_EQ(table.getByRecordNumber(m_records[0]), kOk);
    // The removal takes the current row away, so a put has no row to write and a second removal
    // has none to remove.
    ASSERT_EQ(table.removeRow(), kOk);
    EXPECT_EQ(table.put(), kRecordNotAvailable);  // after a removal
    EXPECT_EQ(table.removeRow(), kRecordNotAvailable);
}

TEST_F(DriverTest, PutWritesOnlyAChangedBuffer) {
    TableHandle table = handleOf(m_declaration);
    openWithRows(table, {"ANN", "BOB"});
    ASSERT_EQ(table.getByRecordNumber(m_records[0]), kOk);
    std::uint32_t record = 0;

    // The count is taken after the read and just before the put, so a difference could come from
    // the put alone. The buffer still equals the stored row, and the put succeeds without writing.
    const std::uint64_t writes = m_disk.writeCount();
    EXPECT_EQ(table.put(), kOk);
    EXPECT_EQ(m_disk.writeCount(), writes);

    // BOB belongs to the second row, so the name key refuses it. The failed put keeps the row
    // current, which is why the put with AMY below works without another read.
    setName(table.buffer(), "BOB");
    EXPECT_EQ(table.put(), kCreatesDuplicateKey);
    setName(table.buffer(), "AMY");
    table.buffer().memos[0] = "a note";
    ASSERT_EQ(table.put(), kOk);
    // Reading the other row first replaces the buffer, so what the lookup of AMY brings back comes
    // from the file. It also shows that the key entry moved from ANN to AMY.
    ASSERT_EQ(table.getByRecordNumber(m_records[1]), kOk);
    EXPECT_EQ(table.recordNumber(record), kOk);
    EXPECT_EQ(record, m_records[1]);
    setName(table.buffer(), "AMY");
    ASSERT_EQ(table.getByKey(kNameKey), kOk);
    // Compares the 6 characters of "a note" and leaves open what may follow them in the memo
    // buffer.
    EXPECT_EQ(table.buffer().memos[0].substr(0, 6), "a note");
}

// Put at record number needs no read first; a failure leaves no current row.
TEST_F(DriverTest, PutAtRecordNumberWritesOverThatRow) {
    TableHandle table = handleOf(m_declaration);
    openWithRows(table, {"ANN", "BOB"});
    ASSERT_EQ(table.close(), kOk);
    // The same call meets three states in turn: closed gives kFileNotOpen, read only gives
    // kAccessDenied, and the default open lets it through.
    EXPECT_EQ(table.putAtRecordNumber(m_records[0]), kFileNotOpen);
    ASSERT_EQ(table.open(0x40), kOk);  // read only
    EXPECT_EQ(table.putAtRecordNumber(m_records[0]), kAccessDenied);
    ASSERT_EQ(table.close(), kOk);
    ASSERT_EQ(table.open(), kOk);

    // No row has been read since the open. The buffer goes straight over the second row, so BOB
    // becomes BEA.
    setName(table.buffer(), "BEA");
    table.buffer().memos[0] = "a note";
    ASSERT_EQ(table.putAtRecordNumber(m_records[1]), kOk);
    ASSERT_EQ(table.getByRecordNumber(m_records[1]), kOk);
    EXPECT_EQ(nameOf(table.buffer()), "BEA");
    EXPECT_EQ(table.buffer().memos[0].substr(0, 6), "a note");

    // ANN is the name of the first row, so writing it over the second is a duplicate. Unlike a
    // failed put, this failure clears CurrentRow.
    setName(table.buffer(), "ANN");
    EXPECT_EQ(table.putAtRecordNumber(m_records[1]), kCreatesDuplicateKey);
    EXPECT_FALSE(table.flags().has(StateFlag::CurrentRow));
    // This read sets CurrentRow again; without it the check two lines down would pass on a flag
    // that was already clear. The record number then used lies 100 past the last row and matches
    // none.
    ASSERT_EQ(table.getByRecordNumber(m_records[0]), kOk);
    EXPECT_EQ(table.putAtRecordNumber(m_records[1] + 100), kRecordNotAvailable);
    EXPECT_FALSE(table.flags().has(StateFlag::CurrentRow));
    std::uint32_t rows = 0;
    ASSERT_EQ(table.rowCount(rows), kOk);
    // Still two rows: neither the duplicate nor the unknown record number added or removed one.
    EXPECT_EQ(rows, 2u);
}

// Only the row read without memos keeps its stored memos; another row takes the buffer's.
TEST_F(DriverTest, PutAtRecordNumberKeepsMemosOnlyOfTheRowReadWithoutThem) {
    TableHandle table = handleOf(m_declaration);
    openWithRows(table, {"ANN", "BOB"});
    // Gives both rows a memo in the file, so a memo that is kept can be told from one that is
    // written over.
    for (const std::uint32_t record : m_records) {
        ASSERT_EQ(table.getByRecordNumber(record), kOk);
        table.buffer().memos[0] = "stored";
        ASSERT_EQ(table.put(), kOk);
    }
    // noMemo acts on the next read, which fetches the first row and leaves the memo buffer alone.
    // The put at that same record then keeps "stored" and ignores the text set in the buffer.
    ASSERT_EQ(table.noMemo(), kOk);
    ASSERT_EQ(table.getByRecordNumber(m_records[0]), kOk);
    table.buffer().memos[0] = "in the buffer";
    ASSERT_EQ(table.putAtRecordNumber(m_records[0]), kOk);
    // The buffer still holds ANN from the first row, and writing that over the second would be a
    // duplicate key, so the name changes first. The second row was not the one read without memos,
    // so it takes the buffer's memo.
    setName(table.buffer(), "BEA");
    ASSERT_EQ(table.putAtRecordNumber(m_records[1]), kOk);

    // The noMemo request was used up by the earlier read, so these reads bring the memos in again.
    ASSERT_EQ(table.getByRecordNumber(m_records[0]), kOk);
    EXPECT_EQ(table.buffer().memos[0].substr(0, 6), "stored");
    ASSERT_EQ(table.getByRecordNumber(m_records[1]), kOk);
    EXPECT_EQ(table.buffer().memos[0].substr(0, 13), "in the buffer");
}

TEST_F(DriverTest, DirectReadsAndTheirErrors) {
    TableHandle table = handleOf(m_declaration);
    openWithRows(table, {"ANN", "BOB"});
    struct Case {
        const char* name;
        std::uint8_t key;
        ErrorCode expected;
    };
    // The order matters: BOB succeeds and sets CurrentRow, so CAT then shows that a failed lookup
    // clears it. Key 7 is not declared and gives 77, whatever the name is.
    const Case cases[] = {
        {"BOB", kNameKey, kOk}, {"CAT", kNameKey, kRecordNotFound}, {"BOB", 7, 77},  // no such key
    };
    for (const Case& c : cases) {
        setName(table.buffer(), c.name);
        EXPECT_EQ(table.getByKey(c.key), c.expected) << c.name << " " << int(c.key);
        EXPECT_EQ(table.flags().has(StateFlag::CurrentRow), c.expected == kOk) << c.name;
    }
    // No row has the number after the last one. A read answers kRecordNotFound here, while
    // putAtRecordNumber answers an unknown number with kRecordNotAvailable.
    EXPECT_EQ(table.getByRecordNumber(m_records[1] + 1), kRecordNotFound);
    std::uint32_t rows = 0;
    ASSERT_EQ(table.rowCount(rows), kOk);
    EXPECT_EQ(rows, 2u);
}

// Before a read, bytes answers the size of the rows together: three rows give 3 times the record
// length. After a read it gives the length of one record, and a new open goes back to the total.
TEST_F(DriverTest, BytesIsTheRecordLengthOnlyAfterARead) {
    TableHandle table = handleOf(m_declaration);
    std::uint64_t bytes = 0;
    EXPECT_EQ(table.bytes(bytes), kFileNotOpen);
    openWithRows(table, {"ANN", "BOB", "CAT"});

    // The three adds have left a current row, yet the answer is still the total, so an add does
    // not count as a read.
    ASSERT_EQ(table.bytes(bytes), kOk);
    EXPECT_EQ(bytes, 3 * kNameListRecordLength);
    ASSERT_EQ(table.getByRecordNumber(m_records[1]), kOk);
    ASSERT_EQ(table.bytes(bytes), kOk);
    EXPECT_EQ(bytes, kNameListRecordLength);

    ASSERT_EQ(table.close(), kOk);
    ASSERT_EQ(table.open(), kOk);
    ASSERT_EQ(table.bytes(bytes), kOk);
    EXPECT_EQ(bytes, 3 * kNameListRecordLength);
}

// While closed, the answer is the declared name with trailing spaces cut, so "list  " gives
// "list". Once open, it is the full path in upper case, followed by \! and the table name where
// the declaration names a table.
TEST_F(DriverTest, NameIsTheDeclaredOneUntilOpen) {
    const std::string file = txt::asciiUpper(m_dir.file("LIST.VTX"));
    struct Case {
        const char* declared;
        std::string closed;
        std::string open;
    };
    const Case cases[] = {
        {"list  ", "list", file},
        {"list\\!users", "list\\!users", file + "\\!USERS"},
    };
    for (const Case& c : cases) {
        const Declaration declaration = nameListDeclaration(c.declared);
        TableHandle table = handleOf(declaration);
        std::string name;
        ASSERT_EQ(table.name(name), kOk);
        EXPECT_EQ(name, c.closed);
        ASSERT_EQ(table.create(), kOk);
        ASSERT_EQ(table.open(), kOk);
        ASSERT_EQ(table.name(name), kOk);
        EXPECT_EQ(name, c.open);
        ASSERT_EQ(table.close(), kOk);
    }
}

TEST_F(DriverTest, SkipMovesWithoutReadingAndStopsAtTheEnd) {
    TableHandle table = handleOf(m_declaration);
    EXPECT_EQ(table.skip(1), kFileNotOpen);
    openWithRows(table, {"ANN", "BOB", "CAT"});
    EXPECT_EQ(table.skip(1), kRecordNotAvailable);  // outside a sequence

    ASSERT_EQ(table.startOfTable(), kOk);
    // Skipping 5 in a table of three rows is no error: it stops at the end, leaves no current row,
    // and the next read fails.
    EXPECT_EQ(table.skip(5), kOk);
    EXPECT_FALSE(table.flags().has(StateFlag::CurrentRow));
    EXPECT_EQ(table.next(), kRecordNotAvailable);

    // In key order the skip passes ANN, so next reads BOB. CAT is still ahead, which is why atEnd
    // must answer false at this point.
    ASSERT_EQ(table.startOfKey(kNameKey), kOk);
    ASSERT_EQ(table.skip(1), kOk);
    ASSERT_EQ(table.next(), kOk);
    EXPECT_EQ(nameOf(table.buffer()), "BOB");
    // Starts as true so that the false expected below can come from the call and nowhere else.
    bool end = true;
    ASSERT_EQ(table.atEnd(end), kOk);
    EXPECT_FALSE(end);
    ASSERT_EQ(table.next(), kOk);
    ASSERT_EQ(table.atEnd(end), kOk);
    EXPECT_TRUE(end);
    ASSERT_EQ(table.atStart(end), kOk);
    EXPECT_FALSE(end);
}

// A failed end test answers "at the end": a caller that starts from "not at the end" must
// not read on.
TEST_F(DriverTest, FailedEndTestsAnswerAtTheEnd) {
    TableHandle table = handleOf(m_declaration);
    // Runs both end tests through member pointers, as they share one signature. The answer starts
    // as false, so a true afterwards was set by the failing call itself.
    const auto expectAtTheEnd = [&](ErrorCode error, const char* state) {
        for (const auto endTest : {&TableHandle::atEnd, &TableHandle::atStart}) {
            bool end = false;
            EXPECT_EQ((table.*endTest)(end), error) << state;
            EXPECT_TRUE(end) << state;
        }
    };
    expectAtTheEnd(kFileNotOpen, "closed");
    openWithRows(table, {"ANN"});
    expectAtTheEnd(kRecordNotAvailable, "without a start form");
    // With a single row, the first next reads ANN and the second runs off the end, which ends the
    // sequence and leads to the third kind of failure.
    ASSERT_EQ(table.startOfTable(), kOk);
    ASSERT_EQ(table.next(), kOk);
    ASSERT_EQ(table.next(), kRecordNotAvailable);
    expectAtTheEnd(kRecordNotAvailable, "after a failed read ended the sequence");
}

TEST_F(DriverTest, SavedPositionsBringBackTheRow) {
    TableHandle table = handleOf(m_declaration);
    openWithRows(table, {"ANN", "BOB", "CAT"});
    std::string recordPosition;
    std::string keyPosition;
    EXPECT_EQ(table.startOfTable(), kOk);
    EXPECT_EQ(table.recordPosition(recordPosition), kOk);  // the row just added is current
    // BOB becomes the current row, and his record position replaces the one saved just before.
    // Both saved positions now point at the same row.
    ASSERT_EQ(table.getByRecordNumber(m_records[1]), kOk);
    ASSERT_EQ(table.recordPosition(recordPosition), kOk);
    ASSERT_EQ(table.keyPosition(kNameKey, keyPosition), kOk);

    // Reading ANN in between changes the buffer, so finding BOB afterwards proves that the saved
    // position brought him back. The key position is tested the same way.
    ASSERT_EQ(table.getByRecordNumber(m_records[0]), kOk);
    ASSERT_EQ(table.regetByRecordPosition(recordPosition), kOk);
    EXPECT_EQ(nameOf(table.buffer()), "BOB");
    ASSERT_EQ(table.getByRecordNumber(m_records[0]), kOk);
    ASSERT_EQ(table.regetByKeyPosition(kNameKey, keyPosition), kOk);
    EXPECT_EQ(nameOf(table.buffer()), "BOB");
    // Starting at a position includes the row it names: the first next reads BOB himself and the
    // second CAT.
    ASSERT_EQ(table.startAtKeyPosition(kNameKey, keyPosition), kOk);
    ASSERT_EQ(table.next(), kOk);
    EXPECT_EQ(nameOf(table.buffer()), "BOB");
    ASSERT_EQ(table.next(), kOk);
    EXPECT_EQ(nameOf(table.buffer()), "CAT");

    // Blanks and an empty string name no row, so both calls fail. The key sequence begun above is
    // gone afterwards.
    EXPECT_EQ(table.regetByRecordPosition("    "), kRecordNotFound);
    EXPECT_EQ(table.startAtRecordPosition(""), kRecordNotFound);
    EXPECT_FALSE(table.flags().has(StateFlag::Sequence));
}

// The answer is 0 for table order and counts keys from one, so the first key gives 1. The variable
// starts at 9, a value neither answer uses.
TEST_F(DriverTest, SequenceKeyNamesTheOrderFromOne) {
    TableHandle table = handleOf(m_declaration);
    std::uint32_t number = 9;
    EXPECT_EQ(table.sequenceKey(number), kFileNotOpen);
    openWithRows(table, {"ANN"});
    ASSERT_EQ(table.startOfKey(kNameKey), kOk);
    ASSERT_EQ(table.sequenceKey(number), kOk);
    EXPECT_EQ(number, 1u);
    ASSERT_EQ(table.startOfTable(), kOk);
    ASSERT_EQ(table.sequenceKey(number), kOk);
    EXPECT_EQ(number, 0u);
}

// Nothing is put here: the tests compare the buffer with the stored key entries and leave out the
// current row, ANN. BOB therefore clashes with the second row, while CAT clashes with none.
TEST_F(DriverTest, DuplicateTestsIgnoreTheCurrentRowItself) {
    TableHandle table = handleOf(m_declaration);
    openWithRows(table, {"ANN", "BOB"});
    ASSERT_EQ(table.getByRecordNumber(m_records[0]), kOk);
    bool duplicate = true;
    ASSERT_EQ(table.duplicateTest(duplicate), kOk);
    EXPECT_FALSE(duplicate);  // ANN is this row's own value
    setName(table.buffer(), "BOB");
    ASSERT_EQ(table.duplicateTest(duplicate), kOk);
    EXPECT_TRUE(duplicate);
    ASSERT_EQ(table.duplicateTestOnKey(kNameKey, duplicate), kOk);
    EXPECT_TRUE(duplicate);
    setName(table.buffer(), "CAT");
    ASSERT_EQ(table.duplicateTestOnKey(kNameKey, duplicate), kOk);
    EXPECT_FALSE(duplicate);
    // A key that is not declared gives an error, not a plain "no duplicate".
    EXPECT_EQ(table.duplicateTestOnKey(7, duplicate), kUnableToAccessIndex);
}

TEST_F(DriverTest, NoMemoReadLeavesTheBufferMemoAndPutKeepsTheStoredOne) {
    TableHandle table = handleOf(m_declaration);
    openWithRows(table, {"ANN"});
    ASSERT_EQ(table.getByRecordNumber(m_records[0]), kOk);
    table.buffer().memos[0] = "stored";
    ASSERT_EQ(table.put(), kOk);

    // The buffer now differs from the stored memo, so the checks can tell whether the read touched
    // the buffer and which of the two texts the put left in the file.
    table.buffer().memos[0] = "in the buffer";
    ASSERT_EQ(table.noMemo(), kOk);
    ASSERT_EQ(table.getByRecordNumber(m_records[0]), kOk);
    EXPECT_EQ(table.buffer().memos[0], "in the buffer");
    // The changed name makes this put write the row. The memo was not read with it, so the
    // buffer's text must not replace "stored".
    setName(table.buffer(), "AMY");
    ASSERT_EQ(table.put(), kOk);

    ASSERT_EQ(table.getByRecordNumber(m_records[0]), kOk);  // the request lasted one read
    EXPECT_EQ(nameOf(table.buffer()), "AMY");
    EXPECT_EQ(table.buffer().memos[0].substr(0, 6), "stored");
}

// Appended rows reach the key only through a rebuild, which needs exclusive access or opens
// a closed table for itself.
TEST_F(DriverTest, AppendedRowsJoinTheKeysAfterARebuild) {
    TableHandle table = handleOf(m_declaration);
    openWithRows(table, {"ANN"});
    setName(table.buffer(), "BOB");
    // Append writes the row but no key entry: rowCount gives 2 while the key counts 1, and looking
    // BOB up by key fails although his row exists.
    ASSERT_EQ(table.append(), kOk);
    std::uint32_t count = 0;
    ASSERT_EQ(table.keyEntryCount(kNameKey, count), kOk);
    EXPECT_EQ(count, 1u);
    ASSERT_EQ(table.rowCount(count), kOk);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(table.getByKey(kNameKey), kRecordNotFound);
    // The table is open without exclusive access, so both forms of rebuild are refused.
    EXPECT_EQ(table.rebuildKeys(), kExclusiveAccessRequired);
    EXPECT_EQ(table.rebuildKey(kNameKey), kExclusiveAccessRequired);

    ASSERT_EQ(table.close(), kOk);
    // On a closed handle the rebuild opens the table for itself and closes it again, so the Open
    // flag is still clear when it returns.
    ASSERT_EQ(table.rebuildKeys(), kOk);
    EXPECT_FALSE(table.flags().has(StateFlag::Open));
    ASSERT_EQ(table.open(), kOk);
    ASSERT_EQ(table.keyEntryCount(kNameKey, count), kOk);
    EXPECT_EQ(count, 2u);
    setName(table.buffer(), "BOB");
    EXPECT_EQ(table.getByKey(kNameKey), kOk);
}

TEST_F(DriverTest, FullBuildRebuildsAKeyFromTheFirstRow) {
    TableHandle table = handleOf(m_declaration);
    openWithRows(table, {"ANN", "BOB"});
    ASSERT_EQ(table.close(), kOk);
    // Rebuilding a key of an open table needs exclusive access, which 0x12 gives along with write
    // access.
    ASSERT_EQ(table.open(0x12), kOk);
    std::string answer;
    // Both rows already have their entries, so a build from the first row meets them again. The
    // count must be 2, not 4.
    ASSERT_EQ(table.sendCommand("FULLBUILD=on", answer), kOk);
    ASSERT_EQ(table.rebuildKey(kNameKey), kOk);
    std::uint32_t count = 0;
    ASSERT_EQ(table.keyEntryCount(kNameKey, count), kOk);
    EXPECT_EQ(count, 2u);  // the entries met again are not counted twice
}

// An open without exclusive access is not enough, and a closed table is refused as well: unlike
// the rebuilds, empty does not open the table for itself.
TEST_F(DriverTest, EmptyNeedsExclusiveAccessAndKeepsTheTable) {
    TableHandle table = handleOf(m_declaration);
    openWithRows(table, {"ANN", "BOB"});
    EXPECT_EQ(table.empty(), kExclusiveAccessRequired);
    ASSERT_EQ(table.close(), kOk);
    EXPECT_EQ(table.empty(), kFileNotOpen);

    ASSERT_EQ(table.open(0x12), kOk);
    ASSERT_EQ(table.empty(), kOk);
    std::uint32_t count = 9;
    ASSERT_EQ(table.rowCount(count), kOk);
    EXPECT_EQ(count, 0u);
    ASSERT_EQ(table.keyEntryCount(kNameKey, count), kOk);
    EXPECT_EQ(count, 0u);
    setName(table.buffer(), "ANN");
    ASSERT_EQ(table.add(), kOk);  // no key entry is left over
    // Closing and opening again reads the count back from the file, so the emptying and the row
    // added after it both have to be stored there.
    ASSERT_EQ(table.close(), kOk);
    ASSERT_EQ(table.open(), kOk);
    ASSERT_EQ(table.rowCount(count), kOk);
    EXPECT_EQ(count, 1u);
}

TEST_F(DriverTest, PackCutsTheFileAtItsEndOfData) {
    const std::string path = m_dir.file("LIST.VTX");
    TableHandle table = handleOf(m_declaration);
    openWithRows(table, {"ANN", "BOB"});
    ASSERT_EQ(table.close(), kOk);
    // Adds 100 zero bytes behind the data while the table is closed, which gives pack something to
    // cut.
    std::vector<std::uint8_t> bytes = m_disk.contents(path);
    const std::size_t endOfData = bytes.size();
    bytes.resize(endOfData + 100, 0);
    m_disk.setContents(path, bytes);

    ASSERT_EQ(table.open(0x12), kOk);
    // Sets both a sequence and a current row, so the checks after the pack can show that it ends
    // them.
    ASSERT_EQ(table.startOfTable(), kOk);
    ASSERT_EQ(table.next(), kOk);
    ASSERT_EQ(table.pack(), kOk);
    // Measured while the table is still open, so the cut is the work of pack and not of a writable
    // close.
    EXPECT_EQ(m_disk.contents(path).size(), endOfData);
    EXPECT_FALSE(table.flags().has(StateFlag::CurrentRow));
    EXPECT_EQ(table.next(), kRecordNotAvailable);  // pack ends the sequence
    std::uint32_t rows = 0;
    ASSERT_EQ(table.rowCount(rows), kOk);
    EXPECT_EQ(rows, 2u);
}

// A dynamic key is declared without fields and gets its order from the string given at build time.
// Until then a start on it gives kKeyMustBeRebuilt.
TEST_F(DriverTest, DynamicIndexNeedsBuildingBeforeUse) {
    Declaration declaration = m_declaration;
    KeyDeclaration dynamic;
    dynamic.name = "DYNAMIC";
    dynamic.flags = kKeyStatic | kKeyDynamic;
    declaration.keys.push_back(dynamic);
    // Keys are numbered from 0 in the order of declaration, and this one was added behind the name
    // key.
    const std::uint8_t kDynamicKey = 1;
    TableHandle table = handleOf(declaration);
    openWithRows(table, {"BOB", "ANN"});

    EXPECT_EQ(table.startOfKey(kDynamicKey), kKeyMustBeRebuilt);
    // The string names a field the table does not have, so the build is refused before there is an
    // index to use.
    EXPECT_EQ(table.buildDynamicIndex(kDynamicKey, "+Nope"), kInvalidIndexString);
    // The leading space is accepted, and the minus sign asks for descending order, so BOB comes
    // before ANN.
    ASSERT_EQ(table.buildDynamicIndex(kDynamicKey, " -name"), kOk);
    EXPECT_TRUE(table.flags().has(StateFlag::Built));
    std::uint32_t count = 0;
    ASSERT_EQ(table.keyEntryCount(kDynamicKey, count), kOk);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(table.startOfKey(kDynamicKey), kOk);
    ASSERT_EQ(table.next(), kOk);
    EXPECT_EQ(nameOf(table.buffer()), "BOB");  // descending

    // A second build replaces the first one and takes a filter that is asked about a row. Of BOB
    // and ANN only ANN starts with "A", so the count drops from 2 to 1.
    ASSERT_EQ(table.buildDynamicIndex(kDynamicKey, "name",
                                      [](const Row& row) { return row.image.starts_with("A"); }),
              kOk);
    ASSERT_EQ(table.keyEntryCount(kDynamicKey, count), kOk);
    EXPECT_EQ(count, 1u);

    ASSERT_EQ(table.close(), kOk);  // dynamic indexes end with the open
    ASSERT_EQ(table.open(), kOk);
    EXPECT_EQ(table.startOfKey(kDynamicKey), kKeyMustBeRebuilt);
}

// Two tables share LIST.VTX. Removing users leaves the file in place because tips is still in it;
// removing tips as well deletes it.
TEST_F(DriverTest, RemovingTheLastTableDeletesTheFile) {
    const std::string path = m_dir.file("LIST.VTX");
    TableHandle users = handleOf(m_declaration);
    const Declaration tipsDeclaration = nameListDeclaration("list\\!tips");
    TableHandle tips = handleOf(tipsDeclaration);
    openWithRows(tips, {"ANN"});
    ASSERT_EQ(users.create(), kOk);
    // An open table cannot be removed, not even through its own handle.
    EXPECT_EQ(tips.removeTable(), kFileAlreadyOpen);
    ASSERT_EQ(tips.close(), kOk);

    ASSERT_EQ(users.removeTable(), kOk);
    EXPECT_TRUE(m_disk.exists(path));
    // The file still exists here, so kFileNotFound also stands for a table missing from its file.
    EXPECT_EQ(users.open(), kFileNotFound);
    ASSERT_EQ(tips.open(), kOk);
    std::uint32_t rows = 0;
    ASSERT_EQ(tips.rowCount(rows), kOk);
    EXPECT_EQ(rows, 1u);
    ASSERT_EQ(tips.close(), kOk);

    ASSERT_EQ(tips.removeTable(), kOk);
    EXPECT_FALSE(m_disk.exists(path));
    EXPECT_EQ(tips.removeTable(), kFileNotFound);
}

// The changed memo size makes open refuse the table, because the stored definition no longer
// matches. Removing does not need a match, so a table that cannot be opened with this declaration
// can still be deleted.
TEST_F(DriverTest, RemovalIgnoresADifferentStoredDefinition) {
    TableHandle table = handleOf(m_declaration);
    ASSERT_EQ(table.create(), kOk);
    Declaration changed = m_declaration;
    changed.memos[0].size = 200;
    TableHandle other = handleOf(changed);
    EXPECT_EQ(other.open(), kInvalidRecordDeclaration);
    ASSERT_EQ(other.removeTable(), kOk);
    EXPECT_FALSE(m_disk.exists(m_dir.file("LIST.VTX")));
}

// The target is a directory keeping the file's name, or a file name completed with the
// source's extension when it has none.
TEST_F(DriverTest, CopyAndRenameCompleteTheTargetName) {
    // Made as a real directory, although the file contents are checked through m_disk. One case
    // uses it as the target and another passes through it with "sub/../".
    std::filesystem::create_directory(m_dir.path() / "sub");
    struct Case {
        const char* source;
        const char* target;
        const char* completed;
    };
    // "backup" takes the extension of its source: .VTX from "list", .DAT from "list.dat" and none
    // from "list.". A trailing dot, as in "backup.", asks for no extension, and trailing spaces
    // are cut.
    const Case cases[] = {
        {"list", "backup", "BACKUP.VTX"},      {"list", "backup.old", "BACKUP.OLD"},
        {"list", "backup.", "BACKUP"},         {"list", "sub", "sub/LIST.VTX"},
        {"list.dat", "backup", "BACKUP.DAT"},  {"list.", "backup", "BACKUP"},
        {"list", "sub/../copy  ", "COPY.VTX"},
    };
    for (const Case& c : cases) {
        const Declaration declaration = nameListDeclaration(c.source);
        TableHandle table = handleOf(declaration);
        openWithRows(table, {"ANN"});
        ASSERT_EQ(table.close(), kOk);
        TableName source;
        // Gives the full path of the source with its default extension filled in, which the
        // comparisons with the target need.
        ASSERT_EQ(parseTableName(c.source, m_dir.path(), source), kOk);
        const std::string target = m_dir.file(c.completed);

        ASSERT_EQ(table.copy(c.target), kOk) << c.target;
        EXPECT_EQ(m_disk.contents(target), m_disk.contents(source.path)) << c.target;
        ASSERT_EQ(table.copy(c.target), kOk) << c.target;  // replaces the copy
        EXPECT_EQ(m_disk.contents(target), m_disk.contents(source.path)) << c.target;

        // The copy has to go first, because rename refuses a target that exists.
        ASSERT_EQ(m_disk.remove(target), 0);
        // Read before the rename, since the source file is gone afterwards.
        const std::vector<std::uint8_t> bytes = m_disk.contents(source.path);
        ASSERT_EQ(table.rename(c.target), kOk) << c.target;
        EXPECT_FALSE(m_disk.exists(source.path)) << c.target;
        EXPECT_EQ(m_disk.contents(target), bytes) << c.target;
        // Two of the cases end in the same target, BACKUP, so a file left here would get in the
        // way of a later rename.
        ASSERT_EQ(m_disk.remove(target), 0);
    }
}

// The same two calls meet a missing file, an open table and a target that already exists. They
// differ on the last: copy replaces the target, while rename gives kAccessDenied and leaves the
// source alone.
TEST_F(DriverTest, CopyAndRenameRefuseTheirErrorCases) {
    const Declaration declaration = nameListDeclaration("list");
    TableHandle table = handleOf(declaration);
    EXPECT_EQ(table.copy("backup"), kFileNotFound);
    EXPECT_EQ(table.rename("backup"), kFileNotFound);
    openWithRows(table, {"ANN"});
    EXPECT_EQ(table.copy("backup"), kFileAlreadyOpen);
    EXPECT_EQ(table.rename("backup"), kFileAlreadyOpen);
    // The refusals must not close the table on the way.
    EXPECT_TRUE(table.flags().has(StateFlag::Open));
    ASSERT_EQ(table.close(), kOk);

    EXPECT_EQ(table.copy(""), kInvalidFilename);
    // Besides showing that the copy works once the table is closed, this creates the file that the
    // rename below runs into.
    ASSERT_EQ(table.copy("backup"), kOk);
    EXPECT_EQ(table.rename("backup"), kAccessDenied);  // the target exists
    EXPECT_TRUE(m_disk.exists(m_dir.file("LIST.VTX")));

    // The renamed file opens under its new name with its rows.
    ASSERT_EQ(table.rename("moved"), kOk);
    // The handle keeps looking for the declared name "list", so the moved file has to be opened
    // with a new declaration.
    EXPECT_EQ(table.open(), kFileNotFound);
    const Declaration movedDeclaration = nameListDeclaration("moved");
    TableHandle moved = handleOf(movedDeclaration);
    ASSERT_EQ(moved.open(), kOk);
    std::uint32_t rows = 0;
    ASSERT_EQ(moved.rowCount(rows), kOk);
    EXPECT_EQ(rows, 1u);
}

// The cases form one run, as each answer is the setting the case before left behind:
// "fullbuild=on" answers OFF, and the query after it answers ON. The table is never opened, so the
// command works on a closed one.
TEST_F(DriverTest, FullBuildAnswersTheSettingBeforeTheChange) {
    TableHandle table = handleOf(m_declaration);
    struct Case {
        const char* command;
        const char* answer;
    };
    // Neither case nor trailing characters matter: "oN!" switches the setting on, as the ON after
    // it shows, and "FULLBUILDX" still answers as a query. "of" is enough to switch it off.
    const Case cases[] = {
        {"FULLBUILD", "OFF"},     {"fullbuild=on", "OFF"}, {"FULLBUILD", "ON"},
        {"FullBuild=ON", "ON"},   {"FULLBUILD=of", "ON"},  {"FULLBUILD", "OFF"},
        {"FULLBUILD=oN!", "OFF"}, {"FULLBUILDX", "ON"},
    };
    for (const Case& c : cases) {
        std::string answer = "stale";
        ASSERT_EQ(table.sendCommand(c.command, answer), kOk) << c.command;
        EXPECT_EQ(answer, c.answer) << c.command;
    }
}

// The commands sent while the table is closed succeed with an empty answer. "PNM=" is among them
// and gives a table name only once the file is open.
TEST_F(DriverTest, OtherCommandsAnswerWithoutError) {
    TableHandle users = handleOf(m_declaration);
    const Declaration tipsDeclaration = nameListDeclaration("list\\!tips");
    TableHandle tips = handleOf(tipsDeclaration);
    ASSERT_EQ(tips.create(), kOk);
    struct Case {
        const char* command;
        const char* answer;
    };
    const Case closed[] = {
        {"Recover=10", ""}, {"QUICKSCAN=on", ""}, {"", ""}, {"register", ""}, {"PNM=", ""},
    };
    // PNM answers the table name that follows the given one, so a caller can walk the file:
    // nothing gives TIPS, TIPS gives USERS, and USERS gives an empty answer as the end. TIPSY is
    // no table, but the name after it in order is still USERS.
    const Case open[] = {
        {"PNM=", "TIPS"},
        {"PNM=tips", "USERS"},
        {"PNM=TIPSY", "USERS"},
        {"PNM=USERS", ""},
    };
    std::string answer = "stale";
    for (const Case& c : closed) {
        EXPECT_EQ(users.sendCommand(c.command, answer), kOk) << c.command;
        EXPECT_EQ(answer, c.answer) << c.command;
    }
    // An empty list creates and opens the users table without rows, in the file that already holds
    // tips.
    openWithRows(users, {});
    for (const Case& c : open) {
        EXPECT_EQ(users.sendCommand(c.command, answer), kOk) << c.command;
        EXPECT_EQ(answer, c.answer) << c.command;
    }

    // The number itself is not fixed, so the test asks for at least one character and nothing but
    // digits.
    ASSERT_EQ(users.sendCommand("REGISTER", answer), kOk);
    EXPECT_FALSE(answer.empty());
    EXPECT_EQ(answer.find_first_not_of("0123456789"), std::string::npos);
    ASSERT_EQ(users.sendCommand("set TCF=LOG.TCF", answer), kOk);
    EXPECT_EQ(answer, "");
    // The setting lands in the registry, not in the handle that sent the command.
    EXPECT_EQ(m_registry.transactionControlFile(), "LOG.TCF");
}

// Real files: removing, copying or renaming a file that another program has open gives 5 and
// leaves the file as it is; once it is closed they go through.
TEST(DriverFileTest, WholeFileOperationsNeedTheFileToThemselves) {
    TempDir dir;
    // Registries made without an environment work on real files, and two of them act as two
    // programs.
    StoreRegistry program;
    StoreRegistry otherProgram;
    const Declaration list = nameListDeclaration("list");
    const Declaration backup = nameListDeclaration("backup");
    TableHandle holder(list, program, dir.path());
    TableHandle other(list, otherProgram, dir.path());
    ASSERT_EQ(holder.create(), kOk);

    ASSERT_EQ(holder.open(), kOk);  // deny none
    // The holder's open denies nothing to others, and yet copy and rename are refused: they need
    // the file to themselves, not just a share in it.
    EXPECT_EQ(other.copy("backup"), kAccessDenied);
    EXPECT_EQ(other.rename("moved"), kAccessDenied);
    EXPECT_FALSE(std::filesystem::exists(dir.file("BACKUP.VTX")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("MOVED.VTX")));
    ASSERT_EQ(holder.close(), kOk);
    ASSERT_EQ(other.copy("backup"), kOk);
    ASSERT_EQ(other.rename("moved"), kOk);
    EXPECT_FALSE(std::filesystem::exists(dir.file("LIST.VTX")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("MOVED.VTX")));

    // BACKUP.VTX is the file the copy above made. That it opens under its own name shows that the
    // copy is a working table file.
    TableHandle backupHolder(backup, program, dir.path());
    TableHandle backupRemover(backup, otherProgram, dir.path());
    ASSERT_EQ(backupHolder.open(), kOk);
    EXPECT_EQ(backupRemover.removeTable(), kAccessDenied);
    EXPECT_TRUE(std::filesystem::exists(dir.file("BACKUP.VTX")));
}

// Real files: the rows outlive the handle, and closing leaves a file another handle opens.
TEST(DriverFileTest, RowsSurviveCloseOnDisk) {
    TempDir dir;
    StoreRegistry registry;
    const Declaration declaration = nameListDeclaration("list\\!users");
    std::uint32_t second = 0;
    {
        TableHandle table(declaration, registry, dir.path());
        ASSERT_EQ(table.create(), kOk);
        ASSERT_EQ(table.open(), kOk);
        for (const char* name : {"ANN", "BOB"}) {
            setName(table.buffer(), name);
            ASSERT_EQ(table.add(), kOk);
        }
        // The last row added is the current one, so this is the record number of BOB.
        ASSERT_EQ(table.recordNumber(second), kOk);
        ASSERT_EQ(table.close(), kOk);
    }
    // A new handle, made after the first one has been closed and destroyed, so the rows it finds
    // have to come from the file.
    TableHandle table(declaration, registry, dir.path());
    ASSERT_EQ(table.open(), kOk);
    std::uint32_t rows = 0;
    ASSERT_EQ(table.rowCount(rows), kOk);
    EXPECT_EQ(rows, 2u);
    // Starting at a record number includes that row, so the first next reads BOB himself. The
    // parameter is signed, hence the cast.
    ASSERT_EQ(table.startAtRecordNumber(static_cast<std::int32_t>(second)), kOk);
    ASSERT_EQ(table.next(), kOk);
    EXPECT_EQ(nameOf(table.buffer()), "BOB");
}

}  // namespace
}  // namespace vtx
