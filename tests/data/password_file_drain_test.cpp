// A password file of many entries emptied through the table handle in every way the
// program and the tools do it: entry by entry, by emptying the table, by removing the table,
// and by rebuilding and packing after most entries are gone. Each empties pages of a tree of
// several levels; the file must check sound after each.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/data_dictionary.h"
#include "storage/verify.h"
#include "tests/support/driver_fixture.h"
#include "tests/support/name_list_table.h"
#include "tests/support/store_fixture.h"
#include "vtx/internal_error.h"

namespace {

using vtx::ErrorCode;
using vtx::kOk;
using vtx::TableHandle;

constexpr ErrorCode kRecordNotAvailable = 33;
constexpr std::uint8_t kReadWriteDenyAll = 0x12;  // emptying, rebuilding and packing need it

// The password file's layout, unenciphered so that the check can read its pages.
vtx::Declaration plainPasswords() {
    vtx::Declaration declaration = travoken::passwordsDeclaration({});
    declaration.ownerPassword.clear();
    return declaration;
}

class PasswordFileDrain : public vtx::test::DriverTest {
protected:
    void SetUp() override {
        m_previousHandler =
            vtx::setInternalErrorHandler([this](int number) { m_internalError = number; });
    }
    void TearDown() override { vtx::setInternalErrorHandler(m_previousHandler); }

    // Entries of ten users as an import leaves them: no notes but the creation note of the
    // password form.
    void addEntries(TableHandle& table, int count) {
        ASSERT_EQ(table.create(), kOk);
        ASSERT_EQ(table.open(), kOk);
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(100000 + i);
            setField(table, 0, 30, "user " + std::to_string(i % 10));
            setField(table, 30, 30, "service " + n);
            setField(table, 60, 90, "https://www.example.com/login/" + n);
            setField(table, 150, 30, "name " + n);
            setField(table, 180, 30, "password " + n);
            setField(table, 210, 30, "password " + n);
            table.buffer().memos[1] = "Added 15/12/2026  11:51";
            ASSERT_EQ(table.add(), kOk) << i;
        }
    }

    static void setField(TableHandle& table, std::size_t offset, std::size_t size,
                         std::string text) {
        text.resize(size, ' ');
        table.buffer().image.replace(offset, size, text);
    }

    ::testing::AssertionResult fileSound() {
        const vtx::FileReport report = vtx::test::verifyDiskFile(m_disk, m_dir.file("TRAVO_P.VTX"));
        if (!report.valid()) return ::testing::AssertionFailure() << report.problems.front();
        return ::testing::AssertionSuccess() << report.depth << " levels";
    }

    int depth() { return vtx::test::verifyDiskFile(m_disk, m_dir.file("TRAVO_P.VTX")).depth; }

    const vtx::Declaration m_passwords = plainPasswords();  // a handle keeps a reference
    vtx::InternalErrorHandler m_previousHandler;
    int m_internalError = 0;
};

// The reported fault: start of table, next, remove, until nothing is left.
TEST_F(PasswordFileDrain, RemovingEveryEntryOneByOne) {
    TableHandle table = handleOf(m_passwords);
    ASSERT_NO_FATAL_FAILURE(addEntries(table, 1000));
    ASSERT_GE(depth(), 3);
    for (int removed = 0;; ++removed) {
        ASSERT_EQ(table.startOfTable(), kOk);
        const ErrorCode next = table.next();
        if (next == kRecordNotAvailable) break;
        ASSERT_EQ(next, kOk);
        ASSERT_EQ(table.removeRow(), kOk)
            << "removal " << removed << ", internal error " << m_internalError;
        if (removed % 50 == 0) {
            ASSERT_TRUE(fileSound()) << "after removal " << removed;
        }
    }
    std::uint32_t rows = 1;
    ASSERT_EQ(table.rowCount(rows), kOk);
    EXPECT_EQ(rows, 0u);
    EXPECT_TRUE(fileSound());
}

struct Emptying {
    const char* name;
    std::function<ErrorCode(TableHandle&)> act;
    std::uint32_t rowsLeft;
};

// Removes all but every tenth entry, one by one.
ErrorCode thinOut(TableHandle& table) {
    int index = 0;
    ErrorCode error = table.startOfTable();
    while (error == kOk && (error = table.next()) == kOk) {
        if (index++ % 10 != 0) error = table.removeRow();
    }
    return error == kRecordNotAvailable ? kOk : error;
}

TEST_F(PasswordFileDrain, EmptyingRebuildingAndPacking) {
    const Emptying kCases[] = {
        {"empty the table", [](TableHandle& t) { return t.empty(); }, 0},
        {"thin out, rebuild the keys",
         [](TableHandle& t) {
             const ErrorCode error = thinOut(t);
             return error != kOk ? error : t.rebuildKeys();
         },
         150},
        {"thin out, pack",
         [](TableHandle& t) {
             const ErrorCode error = thinOut(t);
             return error != kOk ? error : t.pack();
         },
         150},
    };
    for (const Emptying& c : kCases) {
        SCOPED_TRACE(c.name);
        m_disk.remove(m_dir.file("TRAVO_P.VTX"));
        TableHandle table = handleOf(m_passwords);
        ASSERT_NO_FATAL_FAILURE(addEntries(table, 1500));
        ASSERT_EQ(table.close(), kOk);
        ASSERT_GE(depth(), 3);

        ASSERT_EQ(table.open(kReadWriteDenyAll), kOk);
        ASSERT_EQ(c.act(table), kOk) << "internal error " << m_internalError;
        std::uint32_t rows = 0;
        ASSERT_EQ(table.rowCount(rows), kOk);
        EXPECT_EQ(rows, c.rowsLeft);
        ASSERT_EQ(table.close(), kOk);
        EXPECT_TRUE(fileSound());
    }
}

// The file stays, for another table lives in it.
TEST_F(PasswordFileDrain, RemovingTheTable) {
    const vtx::Declaration neighbour = vtx::test::nameListDeclaration("Travo_P\\!others");
    TableHandle table = handleOf(m_passwords);
    ASSERT_NO_FATAL_FAILURE(addEntries(table, 2500));
    ASSERT_EQ(table.close(), kOk);
    TableHandle others = handleOf(neighbour);
    ASSERT_NO_FATAL_FAILURE(openWithRows(others, {"ANN", "BOB", "CAROL"}));
    ASSERT_EQ(others.close(), kOk);
    ASSERT_GE(depth(), 3);

    ASSERT_EQ(table.removeTable(), kOk) << "internal error " << m_internalError;
    EXPECT_TRUE(fileSound());
    ASSERT_EQ(others.open(), kOk);
    std::uint32_t rows = 0;
    ASSERT_EQ(others.rowCount(rows), kOk);
    EXPECT_EQ(rows, 3u);
}

}  // namespace
