// The cipher of files with an owner password: blocks come back as they were for any key
// schedule, and a data file is unreadable without its own password.
#include "storage/cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "storage/store.h"
#include "tests/support/store_fixture.h"

namespace vtx {
namespace {

bool hasSharedLowNibbles(const Cipher& cipher) {
    std::set<std::uint32_t> nibbles;
    for (const std::uint32_t word : cipher.schedule())
        nibbles.insert(word % 16);
    return nibbles.size() < cipher.schedule().size();
}

TEST(Cipher, DecipheringRestoresEveryBlockForAnySchedule) {
    std::mt19937 random(7);
    int sharedNibbles = 0;
    for (int round = 0; round < 200; ++round) {
        std::string password(1 + random() % 30, '\0');
        for (char& c : password)
            c = static_cast<char>(random() % 256);
        const Cipher cipher(password);
        sharedNibbles += hasSharedLowNibbles(cipher);

        std::vector<std::uint8_t> blocks(kCipherBlock * 3);
        for (auto& b : blocks)
            b = static_cast<std::uint8_t>(random());
        std::vector<std::uint8_t> enciphered = blocks;
        cipher.encipher(enciphered);
        EXPECT_NE(enciphered, blocks);
        cipher.decipher(enciphered);
        ASSERT_EQ(enciphered, blocks) << "password of " << password.size() << " bytes";
    }
    EXPECT_GT(sharedNibbles, 0) << "schedules with repeated steps were among those tried";
}

TEST(Cipher, BlocksAreEncipheredOnTheirOwn) {
    const Cipher cipher("secret");
    std::vector<std::uint8_t> two(kCipherBlock * 2, 0x41);
    cipher.encipher(two);
    EXPECT_TRUE(std::equal(two.begin(), two.begin() + kCipherBlock, two.begin() + kCipherBlock))
        << "equal blocks encipher alike, wherever they lie";
}

TEST(Cipher, SchedulesDifferByPassword) {
    // A one-byte password cycles through the zero byte and itself.
    EXPECT_NE(Cipher("a").schedule(), Cipher("b").schedule());
    EXPECT_NE(Cipher("ab").schedule(), Cipher("ba").schedule());
    EXPECT_EQ(Cipher("same").schedule(), Cipher("same").schedule());
}

// A store written with one password, then opened with each of several.
// Neither the signature nor a field's text shows in an enciphered file's bytes.
TEST(Cipher, ADataFileOpensOnlyWithItsOwnPassword) {
    const std::string path = "SECRET.VTX";
    constexpr const char* kFieldText = "mail.example.com";
    struct Case {
        const char* written;
        const char* opened;
        ErrorCode expected;
    };
    const Case cases[] = {
        {"", "", kOk},
        {"owner", "owner", kOk},
        {"owner", "owner   ", kOk},  // trailing spaces do not count
        {"owner", "other", kInvalidDataFile},
        {"owner", "", kInvalidDataFile},
        {"", "owner", kInvalidDataFile},
    };
    for (const Case& c : cases) {
        test::MemoryDisk disk;
        StoreOptions writing;
        writing.ownerPassword = c.written;
        std::unique_ptr<Store> store;
        ASSERT_EQ(test::openStore(disk, path, store, writing), kOk);
        ASSERT_EQ(store->beginWrite(), kOk);
        ASSERT_EQ(store->insert("key", kFieldText), kOk);
        ASSERT_EQ(store->endOperation(), kOk);
        store.reset();

        const std::vector<std::uint8_t> bytes = disk.contents(path);
        const bool plainSignature = std::string(bytes.begin() + 14, bytes.begin() + 18) == "vOrT";
        EXPECT_EQ(plainSignature, std::string(c.written).empty()) << c.written;
        const std::string_view text(kFieldText);
        const bool plainText =
            std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
        EXPECT_EQ(plainText, std::string(c.written).empty()) << c.written;

        StoreOptions opening;
        opening.ownerPassword = c.opened;
        EXPECT_EQ(test::openStore(disk, path, store, opening), c.expected)
            << c.written << " / " << c.opened;
        if (c.expected != kOk) continue;
        std::optional<Record> record;
        ASSERT_EQ(store->find("key", record), kOk);
        EXPECT_EQ(record->data(), kFieldText);
    }
}

}  // namespace
}  // namespace vtx
