// A fixture for table handle tests: a registry whose files live on a MemoryDisk, named
// inside a fresh directory so that none of them reaches the real disk.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fault_file_io.h"
#include "tests/support/memory_disk_env.h"
#include "tests/support/name_list_table.h"
#include "tests/support/temp_dir.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace vtx::test {

class DriverTest : public testing::Test {
protected:
    TableHandle handleOf(const Declaration& declaration) {
        return TableHandle(declaration, m_registry, m_dir.path());
    }

    // Creates and opens the table, then adds rows with these names; their record numbers
    // go to m_records.
    void openWithRows(TableHandle& table, const std::vector<std::string>& names) {
        ASSERT_EQ(table.create(), kOk);
        ASSERT_EQ(table.open(), kOk);
        for (const std::string& name : names) {
            setName(table.buffer(), name);
            ASSERT_EQ(table.add(), kOk) << name;
            ASSERT_EQ(table.recordNumber(m_records.emplace_back()), kOk);
        }
    }

    MemoryDisk m_disk;
    TempDir m_dir;
    MemoryDiskEnv m_env{m_disk};
    StoreRegistry m_registry{m_env};
    Declaration m_declaration = nameListDeclaration("list\\!users");
    std::vector<std::uint32_t> m_records;
};

}  // namespace vtx::test
