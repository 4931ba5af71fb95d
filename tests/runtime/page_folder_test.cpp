// Report pages never outlive their program for long: the page folders of programs that have
// ended, killed while a report was open, are removed at the next start, while the folders of
// programs that still run, another copy or this one, are kept, and nothing else is touched.
#include "runtime/page_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "runtime/page_queue.h"
#include "tests/support/temp_dir.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// The other copy's side: makes its folder and writes a page, tells the folder's path through
// `tell`, and then dies at once or runs until `hold` is closed.
[[noreturn]] void runOtherCopy(const fs::path& parent, bool killed, int tell, int hold) {
    PageFolder folder;
    std::string error;
    if (!folder.make(parent, error)) ::_exit(1);
    std::ofstream(folder.path() / "page00001.pic") << "a password";
    const std::string made = folder.path().string();
    if (::write(tell, made.data(), made.size()) != static_cast<ssize_t>(made.size())) ::_exit(1);
    ::close(tell);
    if (killed) ::raise(SIGKILL);
    char any;
    while (::read(hold, &any, 1) > 0) {
    }
    ::_exit(0);  // without removing the folder, as a kill would
}

// Another copy of the program with a report open, in a process of its own. A killed one has
// died and left its folder; a running one holds its folder until end().
class OtherCopy {
public:
    OtherCopy(const fs::path& parent, bool killed) {
        int tell[2];
        int hold[2];
        EXPECT_EQ(::pipe(tell), 0);
        EXPECT_EQ(::pipe(hold), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(tell[0]);
            ::close(hold[1]);
            runOtherCopy(parent, killed, tell[1], hold[0]);
        }
        ::close(tell[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        std::string made;
        char part[256];
        for (ssize_t got; (got = ::read(tell[0], part, sizeof part)) > 0;)
            made.append(part, static_cast<std::size_t>(got));
        ::close(tell[0]);
        m_folder = made;
        if (killed) end();
    }
    ~OtherCopy() { end(); }

    const fs::path& folder() const { return m_folder; }

    void end() {
        if (m_pid <= 0) return;
        ::close(m_hold);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    fs::path m_folder;
    pid_t m_pid = -1;
    int m_hold = -1;
};

// The temporary folder of this process, for as long as it lives.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const fs::path& folder) {
        if (const char* before = std::getenv("TMPDIR")) m_before = before;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolder() {
        if (m_before)
            ::setenv("TMPDIR", m_before->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> m_before;
};

fs::path makeFolder(const fs::path& path) {
    fs::create_directory(path);
    std::ofstream(path / "page00001.pic") << "a password";
    return path;
}

TEST(PageFolderTest, AtStartTheFoldersOfEndedProgramsGoAndTheOthersStay) {
    const vtx::test::TempDir parent;
    const TemporaryFolder temporary(parent.path());
    OtherCopy killed(parent.path(), true);
    OtherCopy running(parent.path(), false);
    PageQueue report;  // of this program
    ASSERT_TRUE(report.add("a password")) << report.error();
    const fs::path earlierRelease = makeFolder(parent.path() / "travoken-pages-unlocked");
    const fs::path notOurs = makeFolder(parent.path() / "travoken-other");
    std::ofstream(notOurs / "owner.lock");

    struct Case {
        const char* name;
        fs::path folder;
        bool kept;
    };
    const Case cases[] = {
        {"a killed copy's", killed.folder(), false},
        {"a running copy's", running.folder(), true},
        {"this copy's report's", report.directory(), true},
        {"one without a lock, as an earlier release made it", earlierRelease, true},
        {"a folder of another name", notOurs, true},
    };
    PageFolder::removeAbandoned(parent.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.folder.parent_path(), parent.path());
        EXPECT_EQ(fs::exists(c.folder / "page00001.pic"), c.kept);
    }

    // Once the other copy has ended, its folder goes at the next start, whatever process has
    // its id by then.
    running.end();
    PageFolder::removeAbandoned(parent.path());
    EXPECT_FALSE(fs::exists(running.folder()));
    EXPECT_TRUE(fs::exists(report.files().front()));
}

}  // namespace
}  // namespace rt
