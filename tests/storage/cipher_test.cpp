// The cipher of files with an owner password: known answers for the key schedule and the
// enciphered blocks, blocks come back as they were for any key schedule, and a data file is
// unreadable without its own password.
#include "storage/cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "storage/ciphered_file.h"
#include "storage/store.h"
#include "tests/support/store_fixture.h"

namespace vtx {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes fromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

Bytes countingBlock() {
    Bytes block(kCipherBlock);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i);
    return block;
}

// Known answers made by a reference written from the algorithm's description alone,
// tests/storage/cipher_vectors.py, run once and its output pasted here: each password's key
// schedule and the ciphertext of the zero block and of the block of bytes 0, 1, ..., 63.
struct KnownAnswer {
    const char* why;
    std::string password;
    std::array<std::uint32_t, 16> schedule;
    const char* zeroBlock;
    const char* countingBlock;
};

const KnownAnswer kKnownAnswers[] = {
    {"one byte: the cycle starts with the zero byte",
     "a",
     {0x68b86020, 0xd4e75070, 0x38ead0e0, 0xb0d39090, 0x8d056920, 0x333710b0, 0x78f4c990,
      0x719e71c0, 0x28775890, 0x2a2b0170, 0xe9951120, 0x0872f150, 0x04c90858, 0xb0ed6aa0,
      0x595d4150, 0xe95bb250},
     "a03265717070fffcf0d0ef3df0f1fff9b0f915bdb0793f3fd0d9fc7de0fbbef9"
     "a8108a057069bb2aa013b5fb70f1fb29d8f9ffbef06affb0f06d7fd950b3fbfb",
     "bcef9ac070710504f4d5f540f8faf5f4bcfe37dec0a24d5204e70e93d80cfd06"
     "d041043890c4e19dd436b722581c2215ecded9e4dc8f11e864eaf512e82b1a15"},
    {"five steps swap a word with itself",
     "secret",
     {0x4e889180, 0xecbece58, 0xe45a2404, 0x56ca4e8c, 0x2eeeb344, 0xa646488a, 0x63533426,
      0x93a5a23a, 0x37b19a44, 0xb252c229, 0x7dc531aa, 0xedd47b16, 0x9b535290, 0xa5aeae74,
      0xfce56de8, 0xfb46fe54},
     "1c6fdbe958cebeec04245ae48c4eca5654cc4d9d8a4846a61cab244fbaeae7b7"
     "70d7855929c252b2eed36e93367fd7ef10161ef2fcfeeeb7ec6deffcdcfe6eff",
     "1c72d50c78f3c4f3143564f7c88b047e7ccbbfbaaa6974b554c8425cd6e701ef"
     "808283444de778d90a1185ae42a8012d10152ced3024d51c20171e38f03bcd36"},
    {"bytes above 7Fh and an inner space",
     "\xe9t\xe9 \xa4",
     {0x5532aa50, 0xf4bcacf0, 0x99f622a0, 0xb5da27e0, 0x11a3a6b0, 0xd5f65ee0, 0xdad4eec0,
      0xbaa9e420, 0xc28d8c48, 0x6b54e9c0, 0xebbb96b0, 0x262d7ce0, 0x0ceab098, 0x4575f4e0,
      0x8b71ed40, 0x5967e320},
     "20446b69f0aebef5e077ffd9e027dab7b0eeb757f0fff7f7c0effcdee0f4edbe"
     "a030730de0e95f6bf097bfeff0ff6db6d8bcefcee0f57d4de0fdf78ba0f3f75d",
     "5cc0a5c0f0b3c000e476f9e8e83404c3ccf7b166f0120e0bd406eff9f8f3c7d8"
     "c051a544fc1ee29214b7e926182b9cdc08ee11ee0c2bb45a54182acb98042675"},
    {"70 bytes: the schedule takes only the first 64 of the cycle",
     "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstu",
     {0x7716fda8, 0x0a2c8a01, 0x3519a854, 0x36eb5f28, 0xda8d2714, 0xab52f5b0, 0x566b5dd4,
      0xba5acee4, 0xda7bfec8, 0xa6762f04, 0x55d75a70, 0xfdeab6c4, 0xef6abe98, 0xe754d664,
      0x3adabea8, 0xcee55ef0},
     "b063e958018a2c0a54a81935a8ffff77a49a650db8fd56fffcdfef5ff4efdffe"
     "48f7ac6dec7f77f670fbf7dfc4b7fafd98bf6befecfef6e7b8fedb3ef0fefdde",
     "bcc443c0058f321154c12338f06c05c5d4c9871cc8148dfee4f6059100fb1516"
     "b879d56648949d259402fafee823292b0c30a11218ec08172037f57528fc0bde"},
};

TEST(Cipher, MakesTheKnownScheduleAndCiphertext) {
    for (const KnownAnswer& known : kKnownAnswers) {
        SCOPED_TRACE(known.why);
        const Cipher cipher(known.password);
        EXPECT_EQ(cipher.schedule(), known.schedule);

        // Two blocks in one call: each is enciphered on its own.
        Bytes plain(kCipherBlock);
        const Bytes counting = countingBlock();
        plain.insert(plain.end(), counting.begin(), counting.end());
        Bytes expected = fromHex(known.zeroBlock);
        const Bytes countingCipher = fromHex(known.countingBlock);
        expected.insert(expected.end(), countingCipher.begin(), countingCipher.end());

        Bytes blocks = plain;
        cipher.encipher(blocks);
        EXPECT_EQ(blocks, expected);
        blocks = expected;
        cipher.decipher(blocks);
        EXPECT_EQ(blocks, plain);
    }
}

// The file of an owner password stores the known ciphertext, whatever trailing spaces the
// password carries, and reads it back as plain blocks.
TEST(Cipher, AnOwnerPasswordFileStoresTheKnownCiphertext) {
    const KnownAnswer& known = kKnownAnswers[1];
    test::MemoryDisk disk;
    std::unique_ptr<FileIo> raw;
    ASSERT_EQ(disk.open({.path = "KNOWN.VTX", .create = true}, raw), 0);
    const std::unique_ptr<FileIo> file = withOwnerPassword(std::move(raw), known.password + "  ");
    const Bytes plain = countingBlock();
    ASSERT_EQ(file->write(512, plain), 0);

    const Bytes stored = disk.contents("KNOWN.VTX");
    ASSERT_EQ(stored.size(), 512 + kCipherBlock);
    EXPECT_EQ(Bytes(stored.begin() + 512, stored.end()), fromHex(known.countingBlock));
    Bytes read(kCipherBlock);
    std::size_t bytesRead = 0;
    ASSERT_EQ(file->read(512, read, bytesRead), 0);
    EXPECT_EQ(read, plain);
}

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

// Runs of blocks long and short enough to be taken several at a time and one by one: every
// block comes out as it does alone, and back.
TEST(Cipher, ARunOfBlocksIsEncipheredAsEachBlockAlone) {
    std::mt19937 random(11);
    const Cipher cipher("secret");
    for (std::size_t count = 1; count <= 13; ++count) {
        SCOPED_TRACE(count);
        Bytes plain(count * kCipherBlock);
        for (auto& b : plain)
            b = static_cast<std::uint8_t>(random());
        Bytes alone = plain;
        for (std::size_t at = 0; at < alone.size(); at += kCipherBlock)
            cipher.encipher(std::span(alone).subspan(at, kCipherBlock));
        Bytes run = plain;
        cipher.encipher(run);
        EXPECT_EQ(run, alone);
        cipher.decipher(run);
        EXPECT_EQ(run, plain);
    }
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
