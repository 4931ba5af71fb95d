// An enciphered password file made by the program's own declaration in a fresh folder, and
// the commands run on it in-process with the owner password given or typed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "data/data_dictionary.h"
#include "tests/support/temp_dir.h"
#include "tools/commands.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace vtx::tool::test {

// The owner password as typed (UTF-8) and as the program keys the file with (Windows-1252).
inline constexpr const char* kOwner = "Owner \xC3\xA9t\xC3\xA9 2024";
inline constexpr const char* kOwnerBytes = "Owner \xE9t\xE9 2024";

inline constexpr const char* kHeader =
    "P_:USER,P_:SERVICE,P_:URL,P_:NAME,P_:PASSWORD,P_:CONFIRMPASSWORD,P_:NOTES,P_:MORENOTES\r\n";

// As export writes it: every column in declaration order.
inline const std::string kEntries =
    std::string(kHeader) +
    "alice,\"Bank, main\",https://bank.example,alice01,\"pa\"\"ss\","
    "\"pa\"\"ss\",\"first line\r\nsecond, with a comma\","
    "Caf\xC3\xA9 5 \xE2\x82\xAC\r\n"
    "alice,Mail,https://mail.example,alice,s3cret,s3cret,,\r\n"
    "bob,Forum \xE2\x80\x93 \xC3\x9Cml\xC3\xA4ut,,bob,x,x,"
    "\"\"\"quoted\"\" note\",\r\n";

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

class PasswordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Declaration declaration = passwordsDeclaration();
        StoreRegistry registry;
        TableHandle handle(declaration, registry, m_dir.path());
        ASSERT_EQ(handle.create(), kOk);
        ASSERT_TRUE(std::filesystem::exists(m_path));
    }

    // The program's declaration of the file, keyed with the owner password.
    static Declaration passwordsDeclaration() {
        return travoken::passwordsDeclaration({kOwnerBytes, "other"});
    }

    // Runs a command with the password given (none: not given) and the prompt's answer.
    Result run(const std::function<int(Console&)>& command,
               std::optional<std::string> password = kOwner, OwnerPassword::Prompt prompt = {}) {
        OwnerPassword owner(std::move(password), std::move(prompt));
        std::ostringstream out, err;
        Console console{out, err, owner};
        const int status = command(console);
        return {status, out.str(), err.str()};
    }

    std::string csv(const std::string& text) {
        std::ofstream(m_csvPath, std::ios::binary) << text;
        return m_csvPath;
    }
    Result import(const std::string& text) {
        csv(text);
        return run([&](Console& c) { return runImport(c, m_path, "", m_csvPath); });
    }
    Result exported() {
        return run([&](Console& c) { return runExport(c, m_path + "\\!unnamed", ""); });
    }
    Result check() {
        return run([&](Console& c) { return runCheck(c, m_path); });
    }

    ::vtx::test::TempDir m_dir;
    const std::string m_path = m_dir.file("TRAVO_P.VTX");
    const std::string m_csvPath = m_dir.file("entries.csv");
};

}  // namespace vtx::tool::test
