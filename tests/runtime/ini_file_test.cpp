// The INI file: what a save puts on disk, what a load reads back, and that a failed save
// leaves nothing behind.
#include "runtime/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(IniFile, SavedEntriesReadBackAndKeepTheirOrder) {
    vtx::test::TempDir dir;
    const fs::path path = dir.file("TRAVOKEN.INI");
    {
        IniFile ini(path);
        ASSERT_TRUE(ini.load());
        ASSERT_TRUE(ini.setValue("BrowseUsers", "?Browse:1", "80L(2)|M~Name~@s30@"));
        ASSERT_TRUE(ini.setValue("TipOfDay", "ShowTip", "1"));
        ASSERT_TRUE(ini.setValue("BrowseUsers", "Maximize", "No"));
        ASSERT_TRUE(ini.setValue("BrowseUsers", "?Browse:1", "90L(2)|M~Name~@s30@"));
        ASSERT_TRUE(ini.save());
    }
    EXPECT_EQ(readText(path),
              "[BrowseUsers]\n?Browse:1=90L(2)|M~Name~@s30@\nMaximize=No\n\n\n"
              "[TipOfDay]\nShowTip=1\n");

    IniFile again(path);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.value("BrowseUsers", "?Browse:1"), "90L(2)|M~Name~@s30@");
    // Names match without regard to case, as the private-profile functions match them.
    EXPECT_EQ(again.value("browseusers", "MAXIMIZE"), "No");
    EXPECT_EQ(again.value("TipOfDay", "FirstTip", "1"), "1");
    EXPECT_EQ(again.value("Missing", "ShowTip", "fallback"), "fallback");
}

TEST(IniFile, RewriteKeepsEntriesAndCommentsItDidNotTouch) {
    vtx::test::TempDir dir;
    const fs::path path = dir.file("TRAVOKEN.INI");
    writeText(path, "; kept by hand\n[Main]\nXPosit=12\n\n[TipOfDay]\nFirstTip=7\n");
    const std::string rewritten =
        "; kept by hand\n\n\n[Main]\nXPosit=30\n\n\n[TipOfDay]\nFirstTip=7\n";

    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    ASSERT_TRUE(ini.setValue("Main", "XPosit", "30"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readText(path), rewritten);

    // Saving again does not let the layout drift.
    IniFile again(path);
    ASSERT_TRUE(again.load());
    ASSERT_TRUE(again.save());
    EXPECT_EQ(readText(path), rewritten);
}

TEST(IniFile, MissingFileAndDirectoryAreMadeOnSave) {
    vtx::test::TempDir dir;
    const fs::path path = dir.path() / "config" / "travoken" / "TRAVOKEN.INI";
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("Main", "XPosit", "none"), "none");
    ASSERT_TRUE(ini.setValue("Main", "XPosit", "5"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readText(path), "[Main]\nXPosit=5\n");
}

TEST(IniFile, FailedSaveLeavesNoTemporaryFile) {
    vtx::test::TempDir dir;
    // A directory where the file should be: the rename over it fails.
    const fs::path path = dir.file("TRAVOKEN.INI");
    fs::create_directory(path);

    IniFile ini(path);
    EXPECT_FALSE(ini.load());
    ASSERT_TRUE(ini.setValue("Main", "XPosit", "5"));
    EXPECT_FALSE(ini.save());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_directory(path));
}

TEST(IniFile, RefusesEntriesThatWouldNotReadBackAsWritten) {
    struct Case {
        std::string section;
        std::string key;
        std::string value;
        bool accepted;
    };
    const std::string name64(64, 'n');
    const std::string value1024(1024, 'v');
    const Case cases[] = {
        {name64, name64, value1024, true},     {name64 + "n", "Key", "1", false},
        {"Main", name64 + "n", "1", false},    {"Main", "Key", value1024 + "v", false},
        {"Main", "Key", "1\nXPosit=9", false}, {"Main", "Key", "1\r", false},
        {"Main", "X=Y", "1", false},           {"Ma]in", "Key", "1", false},
    };
    for (const Case& c : cases) {
        vtx::test::TempDir dir;
        IniFile ini(dir.file("TRAVOKEN.INI"));
        EXPECT_EQ(ini.setValue(c.section, c.key, c.value), c.accepted) << c.section << "/" << c.key;
        ASSERT_TRUE(ini.save());

        IniFile again(dir.file("TRAVOKEN.INI"));
        ASSERT_TRUE(again.load());
        EXPECT_EQ(again.value(c.section, c.key, "unset"), c.accepted ? c.value : "unset");
    }
}

}  // namespace
}  // namespace rt
