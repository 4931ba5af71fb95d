// Blob operations on the record buffer: reads and writes by position, growing with zero
// bytes, the size and its property, emptying through the handle property, the numbers that
// name no blob, and a blob stored and read back with its row.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "storage/memo_chunks.h"
#include "tests/support/driver_fixture.h"
#include "tests/support/name_list_table.h"
#include "vtx/declaration.h"
#include "vtx/driver.h"
#include "vtx/error_codes.h"

namespace vtx {
namespace {

using test::setName;

// The tests work on the blob bytes held in the table's record buffer, through the handle's blob
// calls, and look at the buffer directly to confirm the result. Positions count from 0 and the
// last one is included. Writes and property changes touch only the buffer until add or put stores
// the row, and getByRecordNumber loads the stored bytes back into it.
constexpr std::uint8_t kNotes = 0;  // a text memo
constexpr std::uint8_t kPhoto = 1;  // a blob

class DriverBlobTest : public test::DriverTest {
protected:
    void SetUp() override {
        // Appended behind the memo already declared as number 0, which makes this one number 1, as
        // kPhoto expects.
        m_declaration.memos.push_back(test::memo("PHOTO", 0, kMemoBlob | kMemoBinary));
        openWithRows(m_table, {});
    }

    // Expects kOk even for a range with nothing in it: such a read succeeds and gives an empty
    // string.
    std::string read(std::uint32_t first, std::uint32_t last) {
        std::string out;
        EXPECT_EQ(m_table.blobRead(kPhoto, first, last, out), kOk);
        return out;
    }

    TableHandle m_table = handleOf(m_declaration);
};

TEST_F(DriverBlobTest, WritesGrowTheBlobAndReadsStopAtItsEnd) {
    // Positions 2 to 4 hold three bytes, so only "abc" is taken; the blob was empty, so bytes 0
    // and 1 are filled with zeros.
    ASSERT_EQ(m_table.blobWrite(kPhoto, 2, 4, "abcdef"), kOk);  // cut to three bytes
    EXPECT_EQ(m_table.buffer().memos[kPhoto], std::string("\0\0abc", 5));
    ASSERT_EQ(m_table.blobWrite(kPhoto, 0, 1, "x"), kOk);  // padded with a zero byte
    EXPECT_EQ(m_table.buffer().memos[kPhoto], std::string("x\0abc", 5));

    struct Case {
        std::uint32_t first, last;
        std::string expected;
    };
    // In the last case, last - first + 1 would wrap to 0 in 32 bits, yet the whole blob must come
    // back.
    const Case cases[] = {{0, 4, std::string("x\0abc", 5)},
                          {2, 100, "abc"},
                          {4, 4, "c"},
                          {5, 9, ""},  // past the end
                          {3, 2, ""},  // reversed
                          {0, UINT32_MAX, std::string("x\0abc", 5)}};
    for (const Case& c : cases)
        EXPECT_EQ(read(c.first, c.last), c.expected) << c.first;

    // With the last position included, this range is one byte longer than kMaxBlobSize; the
    // refusal must leave the five bytes alone.
    EXPECT_EQ(m_table.blobWrite(kPhoto, 0, static_cast<std::uint32_t>(kMaxBlobSize), "z"),
              kInsufficientMemory);
    EXPECT_EQ(m_table.buffer().memos[kPhoto].size(), 5u);
}

TEST_F(DriverBlobTest, PropertiesResizeAndEmpty) {
    ASSERT_EQ(m_table.blobPropertySet(kPhoto, kBlobSizeProperty, 300), kOk);
    std::string answer;
    ASSERT_EQ(m_table.blobPropertyGet(kPhoto, kBlobSizeProperty, answer), kOk);
    EXPECT_EQ(answer, "300");
    // The handle property accepts only 0, which empties the blob; another value is refused.
    EXPECT_EQ(m_table.blobPropertySet(kPhoto, kBlobHandleProperty, 7), kUnsupportedFunction);
    ASSERT_EQ(m_table.blobPropertySet(kPhoto, kBlobHandleProperty, 0), kOk);
    EXPECT_TRUE(m_table.buffer().memos[kPhoto].empty());
    ASSERT_EQ(m_table.blobPropertyGet(kPhoto, kBlobHandleProperty, answer), kOk);
    EXPECT_EQ(answer, "0");
    // An unknown property is ignored with kOk, and its value must not be taken as a size.
    ASSERT_EQ(m_table.blobPropertySet(kPhoto, 12345, 9), kOk);  // no such property
    EXPECT_TRUE(m_table.buffer().memos[kPhoto].empty());
}

TEST_F(DriverBlobTest, NumbersThatNameNoBlobAndTheStateRules) {
    std::string out;
    EXPECT_EQ(m_table.blobRead(kNotes, 0, 1, out), kInvalidFieldType);
    EXPECT_EQ(m_table.blobWrite(7, 0, 1, "a"), kInvalidFieldType);
    std::uint32_t size = 0;
    // Unlike reading and writing, which work on a buffer with no row behind it, asking for the
    // size needs a current row.
    EXPECT_EQ(m_table.blobSize(kPhoto, size), kRecordNotAvailable);  // no current row yet
    ASSERT_EQ(m_table.close(), kOk);
    EXPECT_EQ(m_table.blobRead(kPhoto, 0, 1, out), kFileNotOpen);
}

TEST_F(DriverBlobTest, TheBlobIsStoredWithItsRow) {
    std::string photo(700, '\0');
    // As 7 is odd, the pattern repeats only after 256 bytes and includes every byte value, zero
    // among them.
    for (std::size_t i = 0; i < photo.size(); ++i)
        photo[i] = static_cast<char>(i * 7);
    setName(m_table.buffer(), "ANN");
    ASSERT_EQ(m_table.blobWrite(kPhoto, 0, 699, photo), kOk);
    ASSERT_EQ(m_table.add(), kOk);
    std::uint32_t record = 0;
    ASSERT_EQ(m_table.recordNumber(record), kOk);

    // Emptied so that the bytes checked next can only come from the stored row.
    m_table.buffer().memos[kPhoto].clear();
    ASSERT_EQ(m_table.getByRecordNumber(record), kOk);
    std::uint32_t size = 0;
    ASSERT_EQ(m_table.blobSize(kPhoto, size), kOk);
    EXPECT_EQ(size, 700u);
    EXPECT_EQ(read(0, 699), photo);

    // Shrinks the blob from 700 to 10 bytes; reading the full old range after the put shows that
    // no stored tail survives.
    ASSERT_EQ(m_table.blobPropertySet(kPhoto, kBlobSizeProperty, 10), kOk);
    ASSERT_EQ(m_table.put(), kOk);
    ASSERT_EQ(m_table.getByRecordNumber(record), kOk);
    EXPECT_EQ(read(0, 699), photo.substr(0, 10));
}

}  // namespace
}  // namespace vtx
