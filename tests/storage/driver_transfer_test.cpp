// Copying and renaming one table of a data file record by record: into another file, whose
// numbers the moved rows must not meet, and within the file; the target's keys, memos,
// counts and build marks as the source had them; and the cases that refuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/table_catalog.h"
#include "tests/support/declaration_builders.h"
#include "tests/support/driver_fixture.h"
#include "tests/support/name_list_table.h"
#include "tests/support/store_fixture.h"
#include "text/ascii.h"
#include "vtx/declaration.h"
#include "vtx/driver.h"
#include "vtx/error_codes.h"

namespace vtx {
namespace {

using test::kNameKey;
using test::nameListDeclaration;
using test::nameOf;
using test::setName;

// The number passed to startOfKey for the key that withGroupKey appends after those of the name
// list, so it has to follow any change in their count.
constexpr std::uint8_t kGroupKey = 1;
// GROUP fills four bytes of the record image from here, bytes 10 to 13; the offset must agree with
// the layout in nameListDeclaration.
constexpr std::size_t kGroupOffset = 10;

// The name list with a second key, on GROUP, that allows duplicates.
Declaration withGroupKey(std::string fileName) {
    Declaration d = nameListDeclaration(std::move(fileName));
    // Duplicates are needed because addRows gives each row the same group; a unique key would not
    // accept the second one.
    d.keys.push_back(test::key("KEYGROUP", kKeyDuplicates, {{1, false}}));
    return d;
}

class DriverTransferTest : public test::DriverTest {
protected:
    // Adds rows named a, b, c... with a note each, all in group 7.
    void addRows(TableHandle& table, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            setName(table.buffer(), name);
            // The explicit length of 4 matters: built from the literal alone, the string would end
            // at the first zero byte. Replacing four bytes with four also keeps the image at its
            // record length.
            table.buffer().image.replace(kGroupOffset, 4, std::string("\x07\0\0\0", 4));
            table.buffer().memos[0] = "note of " + name;
            // A fatal assertion returns from this helper only, so the calling test still runs on
            // with fewer rows.
            ASSERT_EQ(table.add(), kOk) << name;
        }
    }

    // The handle is local and gone on return, so tests start from a table that no helper still
    // holds. An empty name list leaves a table that exists but has no rows.
    void createWithRows(const Declaration& declaration, const std::vector<std::string>& names) {
        TableHandle table = handleOf(declaration);
        ASSERT_EQ(table.create(), kOk);
        ASSERT_EQ(table.open(), kOk);
        addRows(table, names);
    }

    // The names and notes in the order of a key, read through a fresh handle.
    std::vector<std::string> walk(const Declaration& declaration, std::uint8_t key) {
        TableHandle table = handleOf(declaration);
        std::vector<std::string> rows;
        EXPECT_EQ(table.open(), kOk);
        EXPECT_EQ(table.startOfKey(key), kOk);
        // Any result other than kOk ends the loop, so a read error shows up as a list that is too
        // short, not as a failure here.
        while (table.next() == kOk) {
            const std::string& notes = table.buffer().memos[0];
            // Trailing blanks are cut from the note so that the comparison does not depend on
            // padding; a row reads "ANN/note of ANN".
            rows.push_back(nameOf(table.buffer()) + "/" + std::string(txt::trimmedRight(notes)));
        }
        return rows;
    }

    std::uint32_t recordNumberOf(const Declaration& declaration, const std::string& name) {
        TableHandle table = handleOf(declaration);
        EXPECT_EQ(table.open(), kOk);
        // The name in the buffer is the search value: getByKey looks it up in the name key, and
        // recordNumber then reports the row it found.
        setName(table.buffer(), name);
        EXPECT_EQ(table.getByKey(kNameKey), kOk) << name;
        std::uint32_t record = 0;
        EXPECT_EQ(table.recordNumber(record), kOk);
        return record;
    }

    void expectSound(const std::string& fileName) {
        const std::string path = m_dir.file(fileName);
        EXPECT_TRUE(test::fileVerifies(m_disk, path));
        std::unique_ptr<Store> store;
        ASSERT_EQ(test::openStore(m_disk, path, store), kOk);
        std::vector<std::string> problems;
        ASSERT_EQ(verifyTables(*store, problems), kOk);
        // The message is evaluated only when the expectation fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }

    const Declaration m_source = withGroupKey("list\\!users");
    const Declaration m_neighbour = withGroupKey("other\\!staff");  // the target's own table
    const Declaration m_copy = withGroupKey("other\\!copy");
    // In name order, not in the order of adding, so it also holds where BOB is added before ANN.
    const std::vector<std::string> m_expected = {"ANN/note of ANN", "BOB/note of BOB",
                                                 "CAROL/note of CAROL"};
};

TEST_F(DriverTransferTest, CopyIntoAnotherFileRenumbersEveryRecord) {
    // The neighbour's five rows take record numbers in the target file first, which gives the
    // copied rows something to collide with.
    createWithRows(m_neighbour, {"X1", "X2", "X3", "X4", "X5"});
    createWithRows(m_source, {"BOB", "ANN", "CAROL"});
    TableHandle source = handleOf(m_source);
    ASSERT_EQ(source.copy("other\\!copy"), kOk);
    EXPECT_FALSE(source.flags().has(StateFlag::Open));

    EXPECT_EQ(walk(m_copy, kNameKey), m_expected);
    // Only the count is compared, since all three rows share one group value.
    EXPECT_EQ(walk(m_copy, kGroupKey).size(), 3u);
    EXPECT_EQ(walk(m_source, kNameKey), m_expected) << "a copy leaves the source";
    EXPECT_EQ(walk(m_neighbour, kNameKey).size(), 5u);
    const std::uint32_t moved = recordNumberOf(m_copy, "BOB");
    EXPECT_GT(moved, recordNumberOf(m_neighbour, "X5"));
    {
        // The scope ends this handle before the lookups below open their own.
        TableHandle copy = handleOf(m_copy);
        ASSERT_EQ(copy.open(), kOk);
        addRows(copy, {"DAN"});
    }
    EXPECT_GT(recordNumberOf(m_copy, "DAN"), recordNumberOf(m_copy, "CAROL"))
        << "the issue counter covers the moved rows";
    expectSound("OTHER.VTX");
    expectSound("LIST.VTX");
}

TEST_F(DriverTransferTest, RenameMovesTheTableOutOfItsFile) {
    const Declaration staying = withGroupKey("list\\!staying");
    // A second table with the same rows shares the source file, so removing too much there would
    // show in its walk.
    for (const Declaration* d : {&m_source, &staying})
        createWithRows(*d, {"ANN", "BOB", "CAROL"});
    TableHandle source = handleOf(m_source);
    ASSERT_EQ(source.rename("other\\!copy"), kOk);

    EXPECT_EQ(walk(m_copy, kNameKey), m_expected);
    // LIST.VTX still holds the other table; the result concerns the table that has left it.
    EXPECT_EQ(source.open(), kFileNotFound);
    EXPECT_EQ(walk(staying, kNameKey), m_expected);
    expectSound("OTHER.VTX");
    expectSound("LIST.VTX");
}

TEST_F(DriverTransferTest, RenameWithinTheFileKeepsTheTableNumber) {
    createWithRows(m_source, {"ANN", "BOB", "CAROL"});
    const std::uint32_t before = recordNumberOf(m_source, "BOB");
    TableHandle source = handleOf(m_source);
    ASSERT_EQ(source.rename("list\\!people"), kOk);
    const Declaration people = withGroupKey("list\\!people");
    EXPECT_EQ(walk(people, kNameKey), m_expected);
    EXPECT_EQ(recordNumberOf(people, "BOB"), before);
    EXPECT_EQ(source.open(), kFileNotFound);
    expectSound("LIST.VTX");
}

TEST_F(DriverTransferTest, AppendedRowsKeepTheirLoweredBuildMark) {
    {
        TableHandle table = handleOf(m_source);
        ASSERT_EQ(table.create(), kOk);
        ASSERT_EQ(table.open(), kOk);
        addRows(table, {"ANN", "BOB"});
        setName(table.buffer(), "CAROL");
        table.buffer().memos[0] = "note of CAROL";
        // CAROL is stored but unreachable by name, so the final walk finds her only if the rebuild
        // on the copy takes her in.
        ASSERT_EQ(table.append(), kOk);  // in no key until a rebuild
    }
    TableHandle source = handleOf(m_source);
    ASSERT_EQ(source.copy("other\\!copy"), kOk);
    TableHandle copy = handleOf(m_copy);
    EXPECT_EQ(copy.rebuildKeys(), kOk);
    EXPECT_EQ(walk(m_copy, kNameKey), m_expected);
    expectSound("OTHER.VTX");
}

TEST_F(DriverTransferTest, RefusedTransfersChangeNothing) {
    createWithRows(m_source, {"ANN", "BOB", "CAROL"});
    createWithRows(m_copy, {});
    TableHandle source = handleOf(m_source);
    // Rename refuses an existing target even when it is empty, whereas copy replaces the same
    // table further down.
    EXPECT_EQ(source.rename("other\\!copy"), kAccessDenied);  // the target exists
    EXPECT_EQ(source.copy("list\\!users"), kAccessDenied);    // onto itself
    EXPECT_EQ(walk(m_source, kNameKey), m_expected);
    EXPECT_TRUE(walk(m_copy, kNameKey).empty());

    const Declaration missing = withGroupKey("list\\!nobody");
    EXPECT_EQ(handleOf(missing).copy("other\\!x"), kFileNotFound);
    // The same table declared without the group key, so the declaration no longer matches what is
    // stored.
    const Declaration differing = nameListDeclaration("list\\!users");
    EXPECT_EQ(handleOf(differing).copy("other\\!x"), kInvalidRecordDeclaration);

    ASSERT_EQ(source.copy("other\\!copy"), kOk);  // copy replaces the target table
    EXPECT_EQ(walk(m_copy, kNameKey), m_expected);
    expectSound("OTHER.VTX");
}

}  // namespace
}  // namespace vtx
