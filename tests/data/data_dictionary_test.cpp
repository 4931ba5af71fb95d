// The program's declarations against the store: the layouts of the password file open
// through the declarations they must, and the keys keep entries apart as the program needs.
#include "data/data_dictionary.h"

#include <gtest/gtest.h>

#include "storage/descriptors.h"
#include "storage/table.h"
#include "tests/support/store_fixture.h"

namespace travoken {
namespace {

using vtx::kOk;

vtx::TableDescriptors descriptorsOf(const vtx::Declaration& declaration) {
    vtx::TableDescriptors descriptors;
    EXPECT_EQ(vtx::buildDescriptors(declaration, descriptors), kOk);
    return descriptors;
}

const OwnerPasswords kOwners{"passwords owner", "users owner"};

TEST(DataDictionary, EveryDeclarationBuildsWithItsRecordLength) {
    struct Case {
        vtx::Declaration declaration;
        std::uint32_t recordLength;
    };
    const Case cases[] = {
        {passwordsDeclaration(kOwners), 240},    {oldPasswordsDeclaration(kOwners), 240},
        {newPasswordsDeclaration(kOwners), 240}, {usersDeclaration(kOwners), 80},
        {tipOfTheDayDeclaration(), 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(descriptorsOf(c.declaration).recordLength, c.recordLength)
            << c.declaration.fileName;
    }
}

// A password file made through one declaration, opened through another.
TEST(DataDictionary, PasswordFileLayoutsOpenThroughTheRightDeclarations) {
    struct Case {
        const char* made;
        vtx::Declaration madeWith;
        vtx::Declaration openedWith;
        vtx::ErrorCode expected;
    };
    const Case cases[] = {
        {"current", passwordsDeclaration(kOwners), passwordsDeclaration(kOwners), kOk},
        {"new-layout copy", newPasswordsDeclaration(kOwners), passwordsDeclaration(kOwners), kOk},
        {"previous layout", oldPasswordsDeclaration(kOwners), passwordsDeclaration(kOwners),
         vtx::kInvalidRecordDeclaration},
        {"previous layout", oldPasswordsDeclaration(kOwners), oldPasswordsDeclaration(kOwners),
         kOk},
    };
    for (const Case& c : cases) {
        vtx::test::MemoryDisk disk;
        std::unique_ptr<vtx::Store> store;
        ASSERT_EQ(vtx::test::openStore(disk, "TRAVO_P.VTX", store), kOk);
        ASSERT_EQ(vtx::Table::create(*store, "UNNAMED", descriptorsOf(c.madeWith)), kOk);
        ASSERT_EQ(store->endOperation(), kOk);
        std::unique_ptr<vtx::Table> table;
        EXPECT_EQ(vtx::Table::open(*store, "UNNAMED", descriptorsOf(c.openedWith), table),
                  c.expected)
            << c.made;
    }
}

vtx::Row entry(const std::string& user, const std::string& service, const std::string& url,
               const std::string& name) {
    auto padded = [](std::string text, std::size_t size) {
        text.resize(size, ' ');
        return text;
    };
    vtx::Row row;
    row.image = padded(user, 30) + padded(service, 30) + padded(url, 90) + padded(name, 30) +
                padded("secret", 30) + padded("secret", 30);
    row.memos = {std::string(10000, ' '), std::string(5000, ' ')};
    return row;
}

TEST(DataDictionary, EntriesOfOneUserCollideOnServiceAndLoginName) {
    struct Case {
        const char* what;
        vtx::Row second;
        vtx::ErrorCode expected;
    };
    const vtx::Row first = entry("ann", "Mail", "mail.example", "ann");
    const Case cases[] = {
        {"same service and login name", entry("ann", "Mail", "other.example", "ann"),
         vtx::kCreatesDuplicateKey},
        {"services differing in case", entry("ann", "MAIL", "other.example", "ann"),
         vtx::kCreatesDuplicateKey},
        {"same URL and login name", entry("ann", "Webmail", "mail.example", "ann"), kOk},
        {"another user", entry("bob", "Mail", "mail.example", "ann"), kOk},
    };
    for (const Case& c : cases) {
        vtx::test::MemoryDisk disk;
        std::unique_ptr<vtx::Store> store;
        ASSERT_EQ(vtx::test::openStore(disk, "TRAVO_P.VTX", store), kOk);
        const vtx::TableDescriptors descriptors = descriptorsOf(passwordsDeclaration(kOwners));
        ASSERT_EQ(vtx::Table::create(*store, "UNNAMED", descriptors), kOk);
        std::unique_ptr<vtx::Table> table;
        ASSERT_EQ(vtx::Table::open(*store, "UNNAMED", descriptors, table), kOk);
        std::uint32_t record = 0;
        ASSERT_EQ(table->add(first, record), kOk);
        EXPECT_EQ(table->add(c.second, record), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace travoken
