// The commands on a password file that the program has open, as another program sharing it:
// an import shares the file, waits its turn for the writer's lock and gives up with words
// when the program keeps it; rebuild and pack refuse while the program has the file open;
// a file whose interrupted change the program's recovery cannot settle is named as such
// instead of being blamed on the owner password.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "storage/store.h"
#include "tests/tools/password_file_fixture.h"
#include "vtx/env.h"

namespace vtx::tool::test {
namespace {

// The program, with the password file open as it opens it: read and write, deny none.
class ProgramHasTheFile : public PasswordFileTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PasswordFileTest::SetUp());
        ASSERT_EQ(m_program.open(), kOk);
    }

    const Declaration m_declaration = passwordsDeclaration();
    StoreRegistry m_registry;
    TableHandle m_program{m_declaration, m_registry, m_dir.path()};
};

TEST_F(ProgramHasTheFile, AnImportSharesTheFileAndTheProgramSeesEachRowOnce) {
    const Result imported = import(kEntries);
    EXPECT_EQ(imported.status, kSuccess) << imported.err;
    EXPECT_EQ(imported.out, m_csvPath + ": 3 rows stored, 0 rejected\n");

    std::uint32_t rows = 0;
    ASSERT_EQ(m_program.rowCount(rows), kOk);
    EXPECT_EQ(rows, 3u);
    EXPECT_EQ(exported().out, kEntries);
    const Result checked = check();
    EXPECT_EQ(checked.status, kSuccess) << checked.out << checked.err;
}

// Another program keeps the file locked past every turn the import waits: the program's
// transaction keeps the writer's lock (the import cannot even read), or a reader keeps its
// slot (the import reads, but cannot change the file).
TEST_F(ProgramHasTheFile, AnImportGivesUpWhileAnotherProgramKeepsTheFileLocked) {
    std::unique_ptr<Store> reader;
    struct Case {
        const char* what;
        std::function<void()> lock;
        std::function<void()> unlock;
    };
    const Case cases[] = {
        {"the program's transaction",
         [&] {
             ASSERT_EQ(m_program.beginTransaction(), kOk);
             ASSERT_EQ(m_program.startOfTable(), kOk);
             ASSERT_EQ(m_program.next(), kRecordNotAvailable) << "a read under the transaction";
         },
         [&] { ASSERT_EQ(m_program.rollbackTransaction(), kOk); }},
        {"a reader",
         [&] {
             std::unique_ptr<FileIo> file;
             ASSERT_EQ(systemEnv().openFile({.path = m_path, .access = Access::ReadOnly}, file), 0);
             StoreOptions options;
             options.headerLocking = HeaderLocking::EveryOperation;
             options.readOnly = true;
             options.ownerPassword = kOwnerBytes;
             ASSERT_EQ(Store::open(std::move(file), std::move(options), reader), kOk);
             ASSERT_EQ(reader->beginRead(), kOk);
         },
         [&] { ASSERT_EQ(reader->endOperation(), kOk); }},
    };
    const std::string before = readFile(m_path);
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(c.lock()) << c.what;
        const auto start = std::chrono::steady_clock::now();
        const Result imported = import(kEntries);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(9)) << c.what;
        EXPECT_EQ(imported.status, kCannotOpen) << c.what;
        EXPECT_EQ(imported.err, "vtxtool: " + m_path + " is in use by another program; try again\n")
            << c.what;
        EXPECT_EQ(imported.out, "") << c.what;
        ASSERT_NO_FATAL_FAILURE(c.unlock()) << c.what;
        EXPECT_TRUE(readFile(m_path) == before) << c.what << ": the file was changed";
    }
    EXPECT_EQ(exported().out, kHeader) << "nothing was stored";
}

TEST_F(ProgramHasTheFile, RebuildAndPackRefuseWithWords) {
    ASSERT_EQ(import(kEntries).status, kSuccess);
    const std::string before = readFile(m_path);
    struct Case {
        const char* command;
        int (*run)(Console&, const std::string&);
    };
    const Case cases[] = {{"rebuild", runRebuild}, {"pack", runPack}};
    for (const Case& c : cases) {
        const Result result = run([&](Console& console) { return c.run(console, m_path); });
        EXPECT_EQ(result.status, kCannotOpen) << c.command;
        EXPECT_EQ(result.err, "vtxtool: " + m_path + " is in use by another program; " + c.command +
                                  " needs it alone: close the program and try again\n");
        EXPECT_EQ(result.out, "") << c.command;
        EXPECT_TRUE(readFile(m_path) == before) << c.command << ": the file was changed";
    }
    ASSERT_EQ(m_program.close(), kOk);
    EXPECT_EQ(run([&](Console& console) { return runRebuild(console, m_path); }).status, kSuccess);
}

// A change of two files stopped after its first file's phase 1, as a killed program leaves
// it, whose transaction control file is gone: recovery cannot tell which state is right.
TEST_F(PasswordFileTest, AFileWhoseInterruptedChangeRecoveryRefusesIsNamedSo) {
    ASSERT_EQ(import(kEntries).status, kSuccess);
    const std::string controlFile = m_dir.file("VORTANEX.TCF");
    {
        std::unique_ptr<FileIo> file;
        ASSERT_EQ(systemEnv().openFile({.path = m_path}, file), 0);
        StoreOptions options;
        options.ownerPassword = kOwnerBytes;
        std::unique_ptr<Store> store;
        ASSERT_EQ(Store::open(std::move(file), std::move(options), store), kOk);
        ASSERT_EQ(store->beginWrite(), kOk);
        ASSERT_EQ(store->prepare({7, controlFile}), kOk);
    }  // the store goes away before phase 2
    const std::string before = readFile(m_path);

    const std::string refused =
        "vtxtool: cannot open " + m_path + ": an interrupted change awaits recovery: ";
    struct Case {
        const char* command;
        std::function<int(Console&)> run;
    };
    csv(kEntries);
    const Case cases[] = {
        {"check", [&](Console& c) { return runCheck(c, m_path); }},
        {"export", [&](Console& c) { return runExport(c, m_path, ""); }},
        {"import", [&](Console& c) { return runImport(c, m_path, "", m_csvPath); }},
        {"rebuild", [&](Console& c) { return runRebuild(c, m_path); }},
    };
    for (const Case& c : cases) {
        int prompts = 0;
        const Result result = run(c.run, kOwner, [&] {
            ++prompts;
            return std::optional<std::string>(kOwner);
        });
        EXPECT_EQ(result.status, kCannotOpen) << c.command;
        EXPECT_EQ(result.err.substr(0, refused.size()), refused) << c.command << ": " << result.err;
        EXPECT_NE(result.err.find(controlFile), std::string::npos)
            << c.command << ": " << result.err;
        EXPECT_EQ(prompts, 0) << c.command << ": the owner password is not in doubt";
        EXPECT_TRUE(readFile(m_path) == before) << c.command << ": the file was changed";
    }
}

}  // namespace
}  // namespace vtx::tool::test
