// The commands on an enciphered password file made by the program's own declaration: CSV
// import and export give back the same rows, rejected rows leave nothing behind, a CSV or
// file that cannot be used changes nothing, and the owner password opens the file only when
// it is the right one.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/tools/password_file_fixture.h"

namespace vtx::tool::test {
namespace {

using PasswordFileCommands = PasswordFileTest;

TEST_F(PasswordFileCommands, ImportThenExportGivesBackTheSameRows) {
    const Result imported = import(kEntries);
    EXPECT_EQ(imported.status, kSuccess) << imported.err;
    EXPECT_EQ(imported.out, m_csvPath + ": 3 rows stored, 0 rejected\n");

    const Result out = exported();
    EXPECT_EQ(out.status, kSuccess) << out.err;
    EXPECT_EQ(out.out, kEntries);

    const Result checked = check();
    EXPECT_EQ(checked.status, kSuccess) << checked.out << checked.err;
}

TEST_F(PasswordFileCommands, RejectedRowsAreReportedByLineAndLeaveNothingBehind) {
    // Columns in another order and case, three left out; the second row spans lines 2-3.
    const std::string text =
        "p_:service,P_:User,P_:NAME,p_:notes\r\n"
        "Mail,carol,carol,\"first\r\nnote\"\r\n"
        "MAIL,Carol,carol,a note of a duplicate\r\n"  // the service key ignores case
        "Thirty-one characters long: no!,carol,carol,x\r\n"
        "Shop \xE4\xB8\xAD,carol,carol,\r\n"
        "Shop,carol,carol,last\r\n";
    const Result imported = import(text);
    EXPECT_EQ(imported.status, kProblems);
    EXPECT_EQ(imported.err, m_csvPath + ":4: rejected: Creates Duplicate Key\n" + m_csvPath +
                                ":5: rejected: P_:SERVICE: longer than 30 characters\n" +
                                m_csvPath +
                                ":6: rejected: P_:SERVICE: U+4E2D is not a Windows-1252 "
                                "character\n");
    EXPECT_EQ(imported.out, m_csvPath + ": 2 rows stored, 3 rejected\n");

    EXPECT_EQ(exported().out, std::string(kHeader) +
                                  "carol,Mail,,carol,,,\"first\r\nnote\",\r\n"
                                  "carol,Shop,,carol,,,last,\r\n");
    // No memo chunk or key entry of the duplicate row was stored: the tables check clean.
    const Result checked = check();
    EXPECT_EQ(checked.status, kSuccess) << checked.out << checked.err;
    const Result tables = run([&](Console& c) { return runTables(c, m_path); });
    EXPECT_NE(tables.out.find(", 2 rows\n"), std::string::npos) << tables.out;
}

TEST_F(PasswordFileCommands, AnUnusableCsvOrFileChangesNothing) {
    ASSERT_EQ(import(kEntries).status, kSuccess);
    const std::string before = readFile(m_path);
    // Every line is checked before the first row is stored, so no rejection is reported.
    std::string lateFault = "P_:USER,P_:SERVICE\r\nerin,Thirty-one characters long: no!\r\n";
    for (int i = 0; i < 200; ++i)
        lateFault += "erin,Shop " + std::to_string(i) + "\r\n";
    const int lateFaultLine = 203;
    lateFault += "erin,\"never closed\r\n";
    struct Case {
        const char* what;
        std::function<Result()> run;
        std::string message;
    };
    const Case cases[] = {
        {"unterminated quote", [&] { return import(std::string(kHeader) + "a,\"b,,,,,,\r\n"); },
         m_csvPath + ":2: not CSV: a quoted field that never ends\n"},
        {"short line",
         [&] { return import("P_:USER,P_:NAME\r\nalice,a\r\n\"bob\r\n\"\r\nzed,z\r\n"); },
         m_csvPath + ":3: 1 fields, but the header has 2\n"},
        {"unknown column", [&] { return import("P_:USER,P_:COLOUR\r\ndora,blue\r\n"); },
         m_csvPath + ":1: table UNNAMED has no column P_:COLOUR\n"},
        {"column twice", [&] { return import("P_:USER,p_:user\r\ndora,dora\r\n"); },
         m_csvPath + ":1: column p_:user named twice\n"},
        {"a fault late, after rows that convert and a row that does not",
         [&] { return import(lateFault); },
         m_csvPath + ":" + std::to_string(lateFaultLine) +
             ": not CSV: a quoted field that never ends\n"},
        {"no CSV file",
         [&] {
             return run(
                 [&](Console& c) { return runImport(c, m_path, "", m_dir.file("missing.csv")); });
         },
         "vtxtool: cannot read " + m_dir.file("missing.csv") + ": No such file or directory\n"},
        {"no data file",
         [&] {
             csv(kEntries);
             return run([&](Console& c) {
                 return runImport(c, m_dir.file("missing.vtx"), "", m_csvPath);
             });
         },
         "vtxtool: cannot open " + m_dir.file("missing.vtx") + ": No such file or directory\n"},
        {"no such table",
         [&] {
             csv(kEntries);
             return run([&](Console& c) { return runImport(c, m_path, "users", m_csvPath); });
         },
         "vtxtool: " + m_path + ": no table USERS\n"},
    };
    for (const Case& c : cases) {
        const Result result = c.run();
        EXPECT_EQ(result.status, kCannotOpen) << c.what;
        EXPECT_EQ(result.err, c.message) << c.what;
        EXPECT_EQ(readFile(m_path), before) << c.what;
    }
    EXPECT_EQ(check().status, kSuccess);
}

TEST_F(PasswordFileCommands, OpensOnlyWithTheRightOwnerPassword) {
    const std::string refused =
        "vtxtool: cannot open " + m_path +
        ": Invalid Data File (wrong or missing owner password, or a damaged file?)\n";
    struct Case {
        const char* what;
        std::optional<std::string> given;
        std::optional<std::string> typed;  // the prompt's answer; none: no terminal
        int status;
        std::string error;
        int prompts;
    };
    const Case cases[] = {
        {"given", kOwner, std::nullopt, kSuccess, "", 0},
        {"none and no terminal", std::nullopt, std::nullopt, kCannotOpen, refused, 1},
        {"empty counts as none", "", std::nullopt, kCannotOpen, refused, 1},
        {"typed at the prompt", std::nullopt, kOwner, kSuccess, "", 1},
        {"typed wrong", std::nullopt, "owner", kCannotOpen, refused, 1},
        {"given wrong: no prompt", "Owner", kOwner, kCannotOpen, refused, 0},
        {"trailing spaces do not count", std::string(kOwner) + "  ", std::nullopt, kSuccess, "", 0},
        {"outside Windows-1252", "\xE4\xB8\xAD", std::nullopt, kCannotOpen,
         "vtxtool: the owner password: U+4E2D is not a Windows-1252 character\n", 0},
    };
    for (const Case& c : cases) {
        int prompts = 0;
        const Result result =
            run([&](Console& console) { return runCheck(console, m_path); }, c.given,
                [&] {
                    ++prompts;
                    return c.typed;
                });
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.err, c.error) << c.what;
        EXPECT_EQ(prompts, c.prompts) << c.what;
        EXPECT_EQ(result.out.find(kOwner), std::string::npos) << c.what;  // never printed
    }
}

TEST_F(PasswordFileCommands, APlainFileOpensWhateverPasswordIsGiven) {
    const Declaration tips = travoken::tipOfTheDayDeclaration();
    StoreRegistry registry;
    TableHandle handle(tips, registry, m_dir.path());
    ASSERT_EQ(handle.create(), kOk);
    const std::string path = m_dir.file("TRAVO_T.VTX");
    csv("TIP:TIPID,TIP:TIPDESC\r\n7,Keep a copy\r\n");
    EXPECT_EQ(run([&](Console& c) { return runImport(c, path, "", m_csvPath); }).status, kSuccess);
    const Result out = run([&](Console& c) { return runExport(c, path, ""); }, "any password");
    EXPECT_EQ(out.out, "TIP:TIPID,TIP:TIPDESC\r\n7,Keep a copy\r\n") << out.err;
    const Result checked = run([&](Console& c) { return runCheck(c, path); }, "any password");
    EXPECT_EQ(checked.status, kSuccess) << checked.out << checked.err;
}

TEST_F(PasswordFileCommands, RebuildAndPackKeepTheRowsAndTheFileValid) {
    ASSERT_EQ(import(kEntries).status, kSuccess);
    const Result rebuilt = run([&](Console& c) { return runRebuild(c, m_path); });
    EXPECT_EQ(rebuilt.status, kSuccess) << rebuilt.err;
    EXPECT_EQ(rebuilt.out, "UNNAMED: keys rebuilt\n");
    const Result packed = run([&](Console& c) { return runPack(c, m_path + "\\!Unnamed"); });
    EXPECT_EQ(packed.status, kSuccess) << packed.err;
    EXPECT_EQ(packed.out, "UNNAMED: keys rebuilt\n" + m_path + ": " +
                              std::to_string(std::filesystem::file_size(m_path)) + " bytes\n");
    EXPECT_EQ(exported().out, kEntries);
    EXPECT_EQ(check().status, kSuccess);
    EXPECT_EQ(run([&](Console& c) { return runRebuild(c, m_path + "\\!users"); }).status,
              kProblems);
}

}  // namespace
}  // namespace vtx::tool::test
