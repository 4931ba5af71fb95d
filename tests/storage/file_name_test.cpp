// Table names: completion of the file part, the table part, the names refused, the name an
// open table reports, and finding an existing file whatever the case of its last component.
#include "vtx/file_name.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"
#include "vtx/error_codes.h"

namespace vtx {
namespace {

using test::TempDir;

const std::filesystem::path kCurrentDirectory = "/home/ann";

TEST(FileNameTest, CompletesTheFileAndUpperCasesTheTable) {
    struct Case {
        std::string name;
        std::string identity;
        std::string path;
        std::string table;
    };
    const Case cases[] = {
        {"/data/list", "/DATA/LIST.VTX", "/data/LIST.VTX", "UNNAMED"},
        {"list\\!users", "/HOME/ANN/LIST.VTX", "/home/ann/LIST.VTX", "USERS"},
        {"List.Vtx\\!Users", "/HOME/ANN/LIST.VTX", "/home/ann/LIST.VTX", "USERS"},
        {"list.dat", "/HOME/ANN/LIST.DAT", "/home/ann/LIST.DAT", "UNNAMED"},
        {"data.d/list", "/HOME/ANN/DATA.D/LIST.VTX", "/home/ann/data.d/LIST.VTX", "UNNAMED"},
        {".hidden", "/HOME/ANN/.HIDDEN", "/home/ann/.HIDDEN", "UNNAMED"},
        // A trailing dot: no extension, and the dot is not part of the file's name.
        {"list.", "/HOME/ANN/LIST", "/home/ann/LIST", "UNNAMED"},
        {"/data/list..\\!tips", "/DATA/LIST", "/data/LIST", "TIPS"},
        {"./sub/../../bob/list", "/HOME/BOB/LIST.VTX", "/home/bob/LIST.VTX", "UNNAMED"},
        {"list  ", "/HOME/ANN/LIST.VTX", "/home/ann/LIST.VTX", "UNNAMED"},
        {"list\\!", "/HOME/ANN/LIST.VTX", "/home/ann/LIST.VTX", "UNNAMED"},
        {"list\\!a\\!b", "/HOME/ANN/LIST.VTX", "/home/ann/LIST.VTX", "A\\!B"},
        {"caf\xc3\xa9", "/HOME/ANN/CAF\xc3\xa9.VTX", "/home/ann/CAF\xc3\xa9.VTX", "UNNAMED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableName parsed;
        ASSERT_EQ(parseTableName(c.name, kCurrentDirectory, parsed), kOk);
        EXPECT_EQ(parsed.identity, c.identity);
        EXPECT_EQ(parsed.path, c.path);
        EXPECT_EQ(parsed.table, c.table);
    }
}

TEST(FileNameTest, RefusesNamesWithoutAUsableFilePart) {
    const std::string longest = "/" + std::string(kMaxFilePartLength - 1, 'a');
    TableName parsed;
    // The limit counts the file part as written, not as completed.
    EXPECT_EQ(parseTableName(longest + "\\!users", kCurrentDirectory, parsed), kOk);
    EXPECT_EQ(parsed.identity, "/" + std::string(kMaxFilePartLength - 1, 'A') + ".VTX");

    const std::string refused[] = {
        "",
        "   ",
        "\\!users",
        longest + "a",
        longest + "a\\!users",
        "dir/",
        "/",
        "/data/...\\!tips",
        std::string("li\0st", 5),
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(parseTableName(name, kCurrentDirectory, parsed), kInvalidFilename);
    }
}

TEST(FileNameTest, ReportsTheTableUnlessItIsUnnamed) {
    struct Case {
        std::string name;
        std::string reported;
    };
    const Case cases[] = {
        {"/data/list", "/DATA/LIST.VTX"},
        {"/data/list\\!users", "/DATA/LIST.VTX\\!USERS"},
        {"/data/list\\!unnamed", "/DATA/LIST.VTX"},
        {"list.\\!Tips", "/HOME/ANN/LIST\\!TIPS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableName parsed;
        ASSERT_EQ(parseTableName(c.name, kCurrentDirectory, parsed), kOk);
        EXPECT_EQ(reportedName(parsed), c.reported);
    }
}

void touch(const std::filesystem::path& path) {
    std::ofstream(path).put('x');
}

TEST(FileNameTest, FindsAnExistingFileWhateverTheCaseOfItsName) {
    const TempDir dir;
    std::filesystem::create_directory(dir.path() / "Data");
    const std::filesystem::path data = dir.path() / "Data";
    touch(data / "list.vtx");
    touch(data / "Tips.Vtx");
    touch(data / "TIPS.VTX");
    touch(data / "users.vtx");
    touch(data / "Users.vtx");
    std::filesystem::create_directory(data / "OLD.VTX");

    struct Case {
        std::string wanted;
        std::string found;  // empty: no file
    };
    const Case cases[] = {
        {"LIST.VTX", "list.vtx"},
        {"TIPS.VTX", "TIPS.VTX"},    // the upper-cased name is preferred
        {"USERS.VTX", "Users.vtx"},  // else the first in byte order
        {"OLD.VTX", ""},             // a directory is no file
        {"NEW.VTX", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        const auto expected =
            c.found.empty() ? std::nullopt : std::optional<std::filesystem::path>(data / c.found);
        EXPECT_EQ(findExistingFile(systemEnv(), data / c.wanted), expected);
    }
    // The directory part is used as written.
    EXPECT_FALSE(findExistingFile(systemEnv(), dir.path() / "DATA" / "LIST.VTX"));
}

}  // namespace
}  // namespace vtx
