// Owner passwords come from the settings file, the environment overrides them, and a
// password set nowhere is an error rather than a file stored without its cipher.
#include "data/owner_password_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace travoken {
namespace {

class OwnerPasswordSettings : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("TRAVOKEN_PASSWORDS_OWNER");
        unsetenv("TRAVOKEN_USERS_OWNER");
    }
    void TearDown() override { SetUp(); }

    std::filesystem::path write(const std::string& text) {
        const std::filesystem::path path = m_dir.path() / kDataSettingsFile;
        std::ofstream(path) << text;
        return path;
    }

    vtx::test::TempDir m_dir;
};

TEST_F(OwnerPasswordSettings, ComeFromTheFileAndTheEnvironmentOverridesThem) {
    const auto path = write("[OwnerPasswords]\nPasswords = first one\nUsers = second one\n");
    OwnerPasswords owners;
    std::string why;
    ASSERT_TRUE(loadOwnerPasswords(path, owners, why)) << why;
    EXPECT_EQ(owners.passwords, "first one");
    EXPECT_EQ(owners.users, "second one");

    setenv("TRAVOKEN_USERS_OWNER", "from the environment", 1);
    ASSERT_TRUE(loadOwnerPasswords(path, owners, why)) << why;
    EXPECT_EQ(owners.passwords, "first one");
    EXPECT_EQ(owners.users, "from the environment");
}

TEST_F(OwnerPasswordSettings, APasswordSetNowhereIsAnError) {
    OwnerPasswords owners;
    std::string why;
    EXPECT_FALSE(
        loadOwnerPasswords(write("[OwnerPasswords]\nPasswords = only one\n"), owners, why));
    EXPECT_NE(why.find("Users"), std::string::npos) << why;
    EXPECT_EQ(why.find("only one"), std::string::npos) << "the reason never shows a password";

    setenv("TRAVOKEN_PASSWORDS_OWNER", "a", 1);
    setenv("TRAVOKEN_USERS_OWNER", "b", 1);
    EXPECT_TRUE(loadOwnerPasswords(m_dir.path() / "missing.ini", owners, why)) << why;
}

TEST_F(OwnerPasswordSettings, PasswordsAreWindows1252Bytes) {
    const auto path = write("[OwnerPasswords]\nPasswords = caf\xc3\xa9 \xe2\x82\xac\nUsers = x\n");
    OwnerPasswords owners;
    std::string why;
    ASSERT_TRUE(loadOwnerPasswords(path, owners, why)) << why;
    EXPECT_EQ(owners.passwords, "caf\xe9 \x80");

    setenv("TRAVOKEN_USERS_OWNER", "\xe4\xb8\xad", 1);  // a character Windows-1252 lacks
    EXPECT_FALSE(loadOwnerPasswords(path, owners, why));
    EXPECT_NE(why.find("Users"), std::string::npos) << why;
}

}  // namespace
}  // namespace travoken
