// Memo values cut into chunk data and joined back: trailing-space trimming of text memos,
// the length prefix of blobs, chunk boundaries, and joining chunks that are malformed
// without reading past them.
#include "storage/memo_chunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vtx {
namespace {

// Each round-trip test takes a descriptor from textMemo or blobMemo, lets cutMemo split a value,
// checks the chunk sizes, then gives the same chunks to joinMemo and expects the value back. The
// malformed cases bypass cutMemo and spell out their chunks by hand, so that a prefix can disagree
// with the bytes behind it. Text values are padded to the memo size before cutting because joining
// restores that full width, while a blob comes back at its own length.
MemoDescriptor textMemo(std::uint32_t size) {
    MemoDescriptor memo;
    memo.size = size;
    memo.flags = kMemoBinary;  // binary changes nothing in chunking
    return memo;
}

MemoDescriptor blobMemo() {
    MemoDescriptor memo;
    memo.size = 64000;
    memo.flags = kMemoBlob;
    return memo;
}

// Bytes of every value 0..255 in turn, so that misplaced bytes show.
std::string pattern(std::size_t n) {
    std::string out(n, '\0');
    // The step 7 shares no factor with 256, so the values 1, 8, 15 and so on repeat only after 256
    // bytes; at i = 37 the sum 260 wraps to 4.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>(i * 7 + 1);
    return out;
}

std::vector<std::size_t> sizesOf(const std::vector<std::string>& chunks) {
    std::vector<std::size_t> sizes;
    for (const std::string& chunk : chunks)
        sizes.push_back(chunk.size());
    return sizes;
}

std::string padded(std::string text, std::size_t size) {
    text.resize(size, ' ');
    return text;
}

TEST(MemoChunksTest, TextMemoRoundTrips) {
    struct Case {
        const char* name;
        std::string value;  // before padding to the memo size of 1000
        std::vector<std::size_t> chunkSizes;
    };
    // Sizes count what is left after trimming: 600 characters give 256 + 256 + 88, and a value of
    // spaces alone gives no chunk, from which joinMemo must still produce 1000 spaces.
    const Case cases[] = {
        {"600 characters", std::string(600, 'x'), {256, 256, 88}},
        {"only spaces", "", {}},
        {"exactly one chunk", std::string(256, 'x'), {256}},
        {"one byte over a chunk", std::string(257, 'x'), {256, 1}},
        {"inner and leading spaces kept", "  a  b", {6}},
        {"the whole buffer", std::string(1000, 'x'), {256, 256, 256, 232}},
    };
    const MemoDescriptor memo = textMemo(1000);
    for (const Case& c : cases) {
        const std::string value = padded(c.value, memo.size);
        const std::vector<std::string> chunks = cutMemo(memo, value);
        EXPECT_EQ(sizesOf(chunks), c.chunkSizes) << c.name;

        std::string joined;
        EXPECT_TRUE(joinMemo(memo, chunks, joined)) << c.name;
        EXPECT_EQ(joined, value) << c.name;
    }
}

TEST(MemoChunksTest, BlobRoundTrips) {
    struct Case {
        std::size_t size;
        std::vector<std::size_t> chunkSizes;
    };
    // The first chunk carries a 4-byte length on top of up to 256 content bytes, hence 260; 513
    // bytes become 4 + 256, 256 and 1. An empty blob has no chunks, not even one for the prefix.
    const Case cases[] = {
        {0, {}}, {1, {5}}, {256, {260}}, {257, {260, 1}}, {300, {260, 44}}, {513, {260, 256, 1}},
    };
    const MemoDescriptor memo = blobMemo();
    for (const Case& c : cases) {
        const std::string value = pattern(c.size);
        const std::vector<std::string> chunks = cutMemo(memo, value);
        EXPECT_EQ(sizesOf(chunks), c.chunkSizes) << c.size;

        // The old text proves that joinMemo replaces its output; with size 0 there are no chunks
        // to overwrite it.
        std::string joined = "stale";
        EXPECT_TRUE(joinMemo(memo, chunks, joined)) << c.size;
        EXPECT_EQ(joined, value) << c.size;
    }
}

TEST(MemoChunksTest, BlobChunkLayout) {
    const std::string value = pattern(300);
    const std::vector<std::string> chunks = cutMemo(blobMemo(), value);
    ASSERT_EQ(chunks.size(), 2u);
    // The prefix is the content length, low byte first: 0x2C + 0x01 * 256 = 300. The explicit
    // length 4 keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(chunks[0], std::string("\x2C\x01\0\0", 4) + value.substr(0, 256));
    EXPECT_EQ(chunks[1], value.substr(256));

    // Blobs keep their trailing spaces.
    EXPECT_EQ(cutMemo(blobMemo(), "ab  "),
              std::vector<std::string>{std::string("\4\0\0\0ab  ", 8)});
}

TEST(MemoChunksTest, MalformedChunksReadOnlyWhatIsThere) {
    struct Case {
        const char* name;
        MemoDescriptor memo;
        std::vector<std::string> chunks;
        std::string value;
    };
    const std::string content = pattern(100);
    // In each case the shorter limit wins: a prefix of 300 over 100 bytes yields those 100, a
    // prefix of 10 yields the first 10, and a prefix of only two bytes yields nothing.
    const Case cases[] = {
        {"blob prefix beyond the bytes",
         blobMemo(),
         {std::string("\x2C\x01\0\0", 4) + content},
         content},
        {"blob prefix of 4 GiB",
         blobMemo(),
         {std::string("\xFF\xFF\xFF\xFF", 4), content},
         content},
        {"blob prefix short of the bytes",
         blobMemo(),
         {std::string("\x0A\0\0\0", 4) + content},
         content.substr(0, 10)},
        {"blob prefix cut short", blobMemo(), {std::string("\x0A\0", 2)}, ""},
        {"text beyond the memo size", textMemo(10), {content}, content.substr(0, 10)},
    };
    for (const Case& c : cases) {
        std::string joined;
        // A false result still comes with the readable part in the output, so both are checked.
        EXPECT_FALSE(joinMemo(c.memo, c.chunks, joined)) << c.name;
        EXPECT_EQ(joined, c.value) << c.name;
    }
}

}  // namespace
}  // namespace vtx
