// The store registry: names that reach one file share one store, opened as its first user
// asked; the file is closed when the last user lets go; failed opens leave nothing open.
#include "vtx/store_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "storage/open_stores.h"
#include "tests/support/fault_file_io.h"
#include "tests/support/memory_disk_env.h"
#include "tests/support/temp_dir.h"
#include "vtx/error_codes.h"
#include "vtx/file_name.h"

namespace vtx {
namespace {

using test::MemoryDisk;
using test::TempDir;

TableName nameIn(const TempDir& dir, const std::string& name) {
    TableName parsed;
    EXPECT_EQ(parseTableName(name, dir.path(), parsed), kOk) << name;
    return parsed;
}

StoreOpening creating(Sharing sharing = Sharing::DenyNone, std::string password = {}) {
    StoreOpening opening{.sharing = sharing, .create = true, .options = {}};
    opening.options.ownerPassword = std::move(password);
    return opening;
}

// Whether another open that denies everything gets the file, i.e. nobody else has it open.
bool nobodyHasOpen(MemoryDisk& disk, const std::string& path) {
    std::unique_ptr<FileIo> file;
    return disk.open({.path = path, .sharing = Sharing::DenyAll}, file) == 0;
}

// Files of a MemoryDisk, named inside a fresh directory so that none of them is on disk.
class StoreRegistryMemoryTest : public testing::Test {
protected:
    MemoryDisk m_disk;
    TempDir m_dir;
    test::MemoryDiskEnv m_env{m_disk};
    StoreRegistry m_registry{m_env};
};

TEST_F(StoreRegistryMemoryTest, NamesOfOneIdentityShareTheFirstOpenersStore) {
    std::shared_ptr<OpenStore> first, second;
    ASSERT_EQ(m_registry.stores().acquire(nameIn(m_dir, "list\\!users"),
                                          creating(Sharing::DenyAll, "a"), first),
              kOk);
    ASSERT_EQ(m_registry.stores().acquire(nameIn(m_dir, "List.Vtx\\!tips"),
                                          creating(Sharing::DenyNone, "b"), second),
              kOk);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->sharing, Sharing::DenyAll);
    EXPECT_EQ(second->path, m_dir.file("LIST.VTX"));
}

TEST_F(StoreRegistryMemoryTest, ClosesTheFileWhenTheLastUserLetsGo) {
    const TableName name = nameIn(m_dir, "list");
    std::shared_ptr<OpenStore> first, second;
    ASSERT_EQ(m_registry.stores().acquire(name, creating(Sharing::DenyAll), first), kOk);
    ASSERT_EQ(m_registry.stores().acquire(name, creating(Sharing::DenyAll), second), kOk);

    first.reset();
    EXPECT_FALSE(nobodyHasOpen(m_disk, name.path));
    second.reset();
    EXPECT_TRUE(nobodyHasOpen(m_disk, name.path));

    // The next user opens the file afresh, as it asks.
    ASSERT_EQ(m_registry.stores().acquire(name, creating(Sharing::DenyWrite), first), kOk);
    EXPECT_EQ(first->sharing, Sharing::DenyWrite);
}

TEST_F(StoreRegistryMemoryTest, AFailedOpenLeavesNothingOpen) {
    const TableName missing = nameIn(m_dir, "missing");
    std::shared_ptr<OpenStore> open;
    EXPECT_EQ(m_registry.stores().acquire(missing, StoreOpening{}, open), kFileNotFound);
    EXPECT_EQ(open, nullptr);
    EXPECT_EQ(m_registry.stores().acquire(missing, creating(), open), kOk);

    const TableName damaged = nameIn(m_dir, "damaged");
    m_disk.setContents(damaged.path, std::vector<std::uint8_t>(600, 'x'));
    std::shared_ptr<OpenStore> refused;
    EXPECT_EQ(m_registry.stores().acquire(damaged, StoreOpening{}, refused), kInvalidDataFile);
    EXPECT_EQ(refused, nullptr);
    EXPECT_TRUE(nobodyHasOpen(m_disk, damaged.path));
}

// Real files: the device and inode decide which names reach one file.
TEST(StoreRegistryTest, NamesThatReachOneFileShareOneStore) {
    const TempDir dir;
    StoreRegistry registry;
    std::shared_ptr<OpenStore> original;
    ASSERT_EQ(registry.stores().acquire(nameIn(dir, "list"), creating(), original), kOk);
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "LIST.VTX"));  // created upper-cased

    std::filesystem::create_symlink(dir.path() / "LIST.VTX", dir.path() / "alias.vtx");
    std::filesystem::create_hard_link(dir.path() / "LIST.VTX", dir.path() / "twin.vtx");
    for (const char* name : {"LIST.vtx\\!users", "alias", "Twin.VTX"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<OpenStore> other;
        ASSERT_EQ(registry.stores().acquire(nameIn(dir, name), creating(Sharing::DenyAll), other),
                  kOk);
        EXPECT_EQ(other, original);
    }
}

TEST(StoreRegistryTest, DirectoriesDifferingInCaseHoldTwoFiles) {
    const TempDir dir;
    std::filesystem::create_directory(dir.path() / "data");
    std::filesystem::create_directory(dir.path() / "DATA");
    StoreRegistry registry;
    std::shared_ptr<OpenStore> lower, upper;
    ASSERT_EQ(registry.stores().acquire(nameIn(dir, "data/list"), creating(), lower), kOk);
    ASSERT_EQ(registry.stores().acquire(nameIn(dir, "DATA/list"), creating(), upper), kOk);
    EXPECT_EQ(lower->identity, upper->identity);
    EXPECT_NE(lower, upper);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "DATA" / "LIST.VTX"));
}

}  // namespace
}  // namespace vtx
