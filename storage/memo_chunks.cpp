// Memo values to chunk data and back.
#include "storage/memo_chunks.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>

#include "storage/byte_order.h"
#include "text/ascii.h"

namespace vtx {

namespace {

void appendChunks(std::string_view bytes, std::vector<std::string>& chunks) {
    for (std::size_t at = 0; at < bytes.size(); at += kMemoChunkSize)
        chunks.emplace_back(bytes.substr(at, kMemoChunkSize));
}

std::vector<std::string> cutText(std::string_view value) {
    std::vector<std::string> chunks;
    appendChunks(txt::trimmedRight(value), chunks);
    return chunks;
}

std::vector<std::string> cutBlob(std::string_view value) {
    std::vector<std::string> chunks;
    appendChunks(value, chunks);
    if (chunks.empty()) return chunks;
    assert(value.size() <= std::numeric_limits<std::uint32_t>::max());
    std::string length(kBlobLengthSize, '\0');
    putU32(reinterpret_cast<std::uint8_t*>(length.data()),
           static_cast<std::uint32_t>(value.size()));
    chunks.front().insert(0, length);
    return chunks;
}

std::string concatenate(std::span<const std::string> chunks) {
    std::string all;
    for (const std::string& chunk : chunks)
        all += chunk;
    return all;
}

bool joinText(std::size_t maxSize, std::string& value) {
    const bool fits = value.size() <= maxSize;
    value.resize(maxSize, ' ');
    return fits;
}

bool joinBlob(std::string& value) {
    if (value.empty()) return true;
    if (value.size() < kBlobLengthSize) {
        value.clear();
        return false;
    }
    const std::uint32_t length = getU32(reinterpret_cast<const std::uint8_t*>(value.data()));
    const std::size_t content = value.size() - kBlobLengthSize;
    value.erase(0, kBlobLengthSize);
    value.resize(std::min<std::size_t>(content, length));
    return content == length;
}

}  // namespace

std::size_t maxChunks(const MemoDescriptor& memo) {
    constexpr std::size_t kSequenceNumbers = 65536;
    return memo.isBlob() ? kSequenceNumbers : (memo.size + kMemoChunkSize - 1) / kMemoChunkSize;
}

std::vector<std::string> cutMemo(const MemoDescriptor& memo, std::string_view value) {
    // A text memo is as long as its buffer: bytes past its size are not part of it.
    return memo.isBlob() ? cutBlob(value) : cutText(value.substr(0, memo.size));
}

bool joinMemo(const MemoDescriptor& memo, std::span<const std::string> chunks, std::string& value) {
    value = concatenate(chunks);
    return joinMemo(memo, value);
}

bool joinMemo(const MemoDescriptor& memo, std::string& value) {
    return memo.isBlob() ? joinBlob(value) : joinText(memo.size, value);
}

}  // namespace vtx
