// The user routines against real files: a user who owns entries is not deleted, a rename moves
// the user's entries in one transaction or not at all, another program's change or lock is
// reported, never taken for success, and so is a control file the rename cannot create.
#include "forms/user_writes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/file_use.h"
#include "base/text_field.h"
#include "runtime/message_box.h"
#include "tests/base/program_fixture.h"
#include "vtx/driver.h"
#include "vtx/env.h"
#include "vtx/store_registry.h"

namespace app {
namespace {

namespace pw = travoken::passwords;
namespace us = travoken::users;

struct Outcome {
    int result = -1;
    int passwordsUseCount = -1;
};

// Reads the user, renames it to newName (or keeps the name when newName is empty) and runs
// UpdateUser, or DeleteUser when deleting. A watching change reads the user with a watch and
// waits for a box to be answered before it writes, as a form waits for its OK.
rt::Task<void> ChangeUser(rt::ThreadContext& ctx, std::string name, std::string newName,
                          bool remove, bool watching, Outcome* outcome) {
    FileUse use(ctx, {DataFile::Users});
    co_await use.open();
    vtx::TableHandle& users = table(ctx, DataFile::Users);
    textField(ctx, DataFile::Users, us::kName).set(name);
    if (watching) {
        EXPECT_EQ(users.watch(), vtx::kOk);
    }
    if (users.getByKey(us::kKeyName) != vtx::kOk) co_return;
    const std::string old = RememberUserName(ctx);
    if (watching) {
        const rt::MessageBox wait;
        co_await ctx.message(wait);
    }
    if (remove) {
        outcome->result = co_await DeleteUser(ctx);
    } else {
        if (!newName.empty()) textField(ctx, DataFile::Users, us::kName).set(newName);
        outcome->result = co_await UpdateUser(ctx, old);
    }
    outcome->passwordsUseCount = ctx.useCount("Passwords");
}

class UserWrites : public test::ProgramTest {
protected:
    void SetUp() override {
        for (vtx::TableHandle* file : {&m_users, &m_passwords}) {
            ASSERT_EQ(file->create(), vtx::kOk);
            ASSERT_EQ(file->open(), vtx::kOk);
        }
    }

    void addUser(const std::string& name) {
        setText(m_users, us::kName, name, DataFile::Users);
        setText(m_users, us::kPassword, "secret", DataFile::Users);
        ASSERT_EQ(m_users.add(), vtx::kOk);
    }

    // Entries "service <first>", "service <first + 1>", ... of the user.
    void addEntries(const std::string& user, int count, int first = 100) {
        for (int i = 0; i < count; ++i) {
            setText(m_passwords, pw::kUser, user, DataFile::Passwords);
            setText(m_passwords, pw::kService, "service " + std::to_string(first + i),
                    DataFile::Passwords);
            setText(m_passwords, pw::kName, "login", DataFile::Passwords);
            ASSERT_EQ(m_passwords.add(), vtx::kOk);
        }
    }

    // The owners of every entry in service-key order, as another program reads them.
    std::vector<std::string> owners() {
        std::vector<std::string> found;
        EXPECT_EQ(m_passwords.startOfKey(pw::kKeyService), vtx::kOk);
        while (m_passwords.next() == vtx::kOk)
            found.push_back(text(m_passwords, pw::kUser, DataFile::Passwords));
        return found;
    }

    // The owners of the entries in service-key order, each run of one owner as "name x count".
    std::string ownerRuns() {
        std::string runs;
        std::string last;
        int count = 0;
        const auto endRun = [&] {
            if (count > 0) runs += (runs.empty() ? "" : ", ") + last + " x" + std::to_string(count);
        };
        for (const std::string& owner : owners()) {
            if (owner != last) {
                endRun();
                last = owner;
                count = 0;
            }
            ++count;
        }
        endRun();
        return runs;
    }

    bool userExists(const std::string& name) {
        setText(m_users, us::kName, name, DataFile::Users);
        return m_users.getByKey(us::kKeyName) == vtx::kOk;
    }

    // Starts the change; its outcome is filled in once it has run to its end.
    const Outcome& change(std::string name, std::string newName, bool remove = false,
                          bool watching = false) {
        Outcome* outcome = &m_outcomes.emplace_back();
        start([&](rt::ThreadContext& ctx) {
            return ChangeUser(ctx, name, newName, remove, watching, outcome);
        });
        return *outcome;
    }

    std::vector<std::string> noticesShown() const {
        std::vector<std::string> texts;
        for (const rt::MessageBox& box : m_windows.messagesShown())
            texts.push_back(box.caption + ": " + box.text);
        return texts;
    }

    void setText(vtx::TableHandle& handle, int field, const std::string& value, DataFile file) {
        TextField(handle.buffer(), declaration(file), field).set(value);
    }
    std::string text(vtx::TableHandle& handle, int field, DataFile file) {
        return TextField(handle.buffer(), declaration(file), field).value();
    }
    const vtx::Declaration& declaration(DataFile file) { return dataFiles().declaration(file); }

    // Renames carol, who owns entries, to zoe: the rename is refused with the one box given,
    // and nothing changes.
    void expectRenameRefused(const std::string& box) {
        const std::size_t before = m_windows.messagesShown().size();
        const Outcome& renamed = change("carol", "zoe");
        ASSERT_EQ(m_windows.openMessages(), 1u);
        answer(rt::button::Ok);
        EXPECT_EQ(renamed.result, 1);
        ASSERT_EQ(m_windows.messagesShown().size(), before + 1);
        const rt::MessageBox& shown = m_windows.messagesShown().back();
        EXPECT_EQ(shown.caption + ": " + shown.text, box);
        EXPECT_EQ(owners(), std::vector<std::string>(3, "carol"));
        EXPECT_TRUE(userExists("carol"));
        EXPECT_FALSE(userExists("zoe"));
    }

    // The notice of a control file that could not be created in the folder.
    static std::string controlFileNotCreated(const std::filesystem::path& folder,
                                             const std::string& error) {
        return "Transaction Control File Error: The transaction control file VORTANEX.TCF could "
               "not be created in the folder " +
               folder.string() + " (Error: " + error +
               ").  Probable Cause: the folder is read-only or missing.  The change was not "
               "saved.";
    }

    std::deque<Outcome> m_outcomes;
    // Another program on the same files.
    vtx::StoreRegistry m_otherProgram;
    vtx::TableHandle m_users{declaration(DataFile::Users), m_otherProgram, m_data.path()};
    vtx::TableHandle m_passwords{declaration(DataFile::Passwords), m_otherProgram, m_data.path()};
};

// The user's entries are those the user's list shows: an entry stored as "BOB" is bob's too.
TEST_F(UserWrites, AUserWhoOwnsEntriesIsNotDeleted) {
    addUser("ann");
    addUser("bob");
    addEntries("BOB", 1);

    const Outcome& owner = change("bob", "", true);
    ASSERT_EQ(m_windows.openMessages(), 1u);
    answer(rt::button::Ok);
    EXPECT_EQ(owner.result, 1);
    EXPECT_EQ(noticesShown(),
              (std::vector<std::string>{
                  "Referential Integrity Delete Error: This record is referenced from the file "
                  "Passwords.  This record cannot be deleted while these references exist."}));
    EXPECT_TRUE(userExists("bob"));

    // ann sorts before bob's entries: only her own would count.
    const Outcome& free = change("ann", "", true);
    EXPECT_EQ(free.result, 0);
    EXPECT_FALSE(userExists("ann"));
    EXPECT_EQ(free.passwordsUseCount, 0);
    EXPECT_EQ(owner.passwordsUseCount, 0);
}

TEST_F(UserWrites, ARenameMovesEveryEntryOfTheUserAndNoOther) {
    addUser("carol");
    addEntries("carol", 50);
    addEntries("dave", 3);

    const Outcome& renamed = change("carol", "zoe");
    EXPECT_EQ(renamed.result, 0);
    EXPECT_TRUE(m_windows.messagesShown().empty());
    std::vector<std::string> expected(3, "dave");
    expected.insert(expected.end(), 50, "zoe");
    EXPECT_EQ(owners(), expected);
    EXPECT_TRUE(userExists("zoe"));
    EXPECT_EQ(renamed.passwordsUseCount, 0);

    // A change of trailing spaces only is no rename.
    EXPECT_EQ(change("zoe", "zoe   ").result, 0);
    EXPECT_EQ(owners(), expected);
}

// The user's entries are those its list shows: their owner is its name without regard to
// case. A rename moves all of them, however the letter case changes, and no other user's.
TEST_F(UserWrites, ARenameMovesTheUsersEntriesWhateverTheChangeOfCase) {
    for (const char* user : {"alice", "alicia", "bob", "carolyn"})
        addUser(user);
    addEntries("alice", 3);
    addEntries("ALICE", 1, 200);
    addEntries("alicia", 2);
    addEntries("bob", 2);
    addEntries("carolyn", 2);

    struct Step {
        const char* from;
        const char* to;
        const char* runs;
    };
    const Step steps[] = {
        {"alice", "Alice", "Alice x4, alicia x2, bob x2, carolyn x2"},
        {"Alice", "carol", "alicia x2, bob x2, carol x4, carolyn x2"},
        {"carol", "CAROL", "alicia x2, bob x2, CAROL x4, carolyn x2"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.from) + " -> " + step.to);
        const Outcome& renamed = change(step.from, step.to);
        EXPECT_EQ(renamed.result, 0);
        EXPECT_TRUE(m_windows.messagesShown().empty());
        EXPECT_EQ(ownerRuns(), step.runs);
    }
}

TEST_F(UserWrites, ARenameThatFailsOnTheTwentiethEntryLeavesAllFiftyAsTheyWere) {
    addUser("carol");
    addEntries("carol", 50);
    // The other program holds the twentieth entry.
    ASSERT_EQ(m_passwords.startOfKey(pw::kKeyService), vtx::kOk);
    for (int i = 0; i < 19; ++i)
        ASSERT_EQ(m_passwords.next(), vtx::kOk);
    ASSERT_EQ(m_passwords.hold(), vtx::kOk);
    ASSERT_EQ(m_passwords.next(), vtx::kOk);

    const Outcome& renamed = change("carol", "zoe");
    ASSERT_EQ(m_windows.openMessages(), 1u);
    EXPECT_EQ(m_windows.messagesShown().front().caption, "Update Operation Error");
    answer(rt::button::Ok);
    EXPECT_EQ(renamed.result, 1);
    ASSERT_EQ(m_passwords.releaseRow(), vtx::kOk);
    EXPECT_EQ(owners(), std::vector<std::string>(50, "carol"));
    EXPECT_TRUE(userExists("carol"));
    EXPECT_FALSE(userExists("zoe"));
}

// A rename writes Users and Passwords in one commit through the transaction control file.
// When that file cannot be created, the notice names it and its folder as the cause; while
// another program's commit holds it, the notice is the file's update error as before.
TEST_F(UserWrites, ARenameWhoseControlFileCannotBeCreatedNamesItsFolder) {
    addUser("carol");
    addEntries("carol", 3);
    const std::filesystem::path data = m_data.path();
    std::ofstream(data / "plain") << "a file, not a folder";
    const std::filesystem::path held = data / "held" / "VORTANEX.TCF";
    std::filesystem::create_directory(held.parent_path());
    std::unique_ptr<vtx::FileIo> otherCommit;
    ASSERT_EQ(
        vtx::systemEnv().openFile(
            {.path = held.string(), .sharing = vtx::Sharing::DenyAll, .create = true}, otherCommit),
        0);

    struct Case {
        std::filesystem::path controlFile;
        std::string box;
    };
    const Case cases[] = {
        {data / "missing" / "VORTANEX.TCF",
         controlFileNotCreated(data / "missing", "File Not Found (2)")},
        {data / "plain" / "VORTANEX.TCF",
         controlFileNotCreated(data / "plain", "Path Not Found (3)")},
        {held,
         "Update Operation Error: An error (Access Denied (5)) was experienced when attempting "
         "to update a record from the file.  Probable Cause: Users."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controlFile.string());
        dataFiles().registry().setTransactionControlFile(c.controlFile.string());
        expectRenameRefused(c.box);
    }
}

// The same, as it happens: the data folder is read-only, so the control file cannot be made
// next to the data files. (Whoever may write anywhere, root, cannot run this case.)
TEST_F(UserWrites, ARenameInAReadOnlyDataFolderNamesTheFolder) {
    addUser("carol");
    addEntries("carol", 3);
    const std::filesystem::path data = m_data.path();
    ASSERT_EQ(chmod(data.c_str(), 0555), 0);
    struct Writable {
        const std::filesystem::path& folder;
        ~Writable() { chmod(folder.c_str(), 0700); }
    } restore{data};
    if (access(data.c_str(), W_OK) == 0) GTEST_SKIP() << "the folder stays writable for this user";
    expectRenameRefused(controlFileNotCreated(data, "Access Denied (5)"));
}

TEST_F(UserWrites, AUserChangedByAnotherProgramMeanwhileIsNotOverwritten) {
    addUser("erin");
    const Outcome& outcome = change("erin", "erica", false, true);
    setText(m_users, us::kName, "erin", DataFile::Users);
    ASSERT_EQ(m_users.getByKey(us::kKeyName), vtx::kOk);
    setText(m_users, us::kPassword, "changed", DataFile::Users);
    ASSERT_EQ(m_users.put(), vtx::kOk);

    answer(rt::button::Ok);  // the form's OK
    ASSERT_EQ(m_windows.openMessages(), 1u);
    EXPECT_EQ(m_windows.messagesShown().back().text, "This record was changed by another station.");
    answer(rt::button::Ok);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_TRUE(userExists("erin"));
    EXPECT_EQ(text(m_users, us::kPassword, DataFile::Users), "changed");
    EXPECT_FALSE(userExists("erica"));
}

TEST_F(UserWrites, AnotherProgramsTransactionIsWaitedForTwoSecondsOnly) {
    addUser("fred");
    const Outcome& outcome = change("fred", "frederick", false, true);
    ASSERT_EQ(m_users.beginTransaction(), vtx::kOk);
    answer(rt::button::Ok);  // the form's OK
    ASSERT_EQ(m_windows.openMessages(), 1u);
    EXPECT_EQ(m_windows.messagesShown().back().text,
              "Error: (File Is Already Locked (32)) attempting to frame the update transaction on "
              "Users.  Update transaction cancelled.");
    // Closing the file waits for the other program's transaction like any operation.
    ASSERT_EQ(m_users.rollbackTransaction(), vtx::kOk);
    answer(rt::button::Ok);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(outcome.passwordsUseCount, 0);
    EXPECT_TRUE(userExists("fred"));
}

}  // namespace
}  // namespace app
