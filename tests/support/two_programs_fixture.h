// A fixture for what one program sees of another's work on a real file: two registries
// (two open file descriptions exclude each other as two processes do), each with a handle
// on the same name-list table, created and opened by both. Both wait on one fake clock.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/fake_clock.h"
#include "tests/support/name_list_table.h"
#include "tests/support/temp_dir.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace vtx::test {

class TwoProgramsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_mine.create(), kOk);
        ASSERT_EQ(m_mine.open(), kOk);
        ASSERT_EQ(m_theirs.open(), kOk);
    }

    FakeClock m_clock;  // the waits for locks take no wall time
    TempDir m_dir;
    Declaration m_declaration = nameListDeclaration("list");
    StoreRegistry m_program{m_clock};
    StoreRegistry m_otherProgram{m_clock};
    TableHandle m_mine{m_declaration, m_program, m_dir.path()};
    TableHandle m_theirs{m_declaration, m_otherProgram, m_dir.path()};
};

}  // namespace vtx::test
