// A fixture for the program's procedures: the headless window system, a runtime with the
// program's data files in a fresh directory, and the user's INI file in another.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>

#include "base/data_files.h"
#include "base/text_field.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"
#include "runtime/runtime.h"
#include "runtime/thread_context.h"
#include "tests/support/temp_dir.h"

namespace app::test {

inline const travoken::OwnerPasswords kOwners{"passwords owner", "users owner"};

class ProgramTest : public testing::Test {
protected:
    ProgramTest() {
        setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1);
        installDataFiles(m_runtime, kOwners, m_data.path());
    }
    ~ProgramTest() override { unsetenv("XDG_CONFIG_HOME"); }

    // Starts a procedure on a thread of its own and runs until every thread waits.
    int start(rt::Procedure procedure) {
        const int thread = m_runtime.start(std::move(procedure));
        run();
        return thread;
    }
    void run() { m_runtime.scheduler().runReady(); }

    // Answers the open message box and runs on.
    void answer(int button) {
        m_windows.answerMessage(button);
        run();
    }

    rt::headless::HeadlessWindow* window(std::string_view label) const {
        return m_windows.find(label);
    }

    std::string dataFile(const char* name) const { return m_data.file(name); }
    DataFiles& dataFiles() { return *m_runtime.values().find<DataFiles>(); }

    // A text field of a table handle's buffer (a second program's handle, say), by its number.
    void setField(vtx::TableHandle& table, DataFile file, int number, const std::string& value) {
        TextField(table.buffer(), dataFiles().declaration(file), number).set(value);
    }
    std::string fieldText(vtx::TableHandle& table, DataFile file, int number) {
        return TextField(table.buffer(), dataFiles().declaration(file), number).value();
    }

    vtx::test::TempDir m_config;
    vtx::test::TempDir m_data;
    rt::headless::HeadlessWindowSystem m_windows;
    rt::Runtime m_runtime{m_windows};
};

}  // namespace app::test
