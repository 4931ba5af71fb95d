// Memo values to chunk data and back.
#include "storage/memo_chunks.h"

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

bool joinText(std::size_t maxSize, std::span<const std::string> chunks, std::string& value) {
    value = concatenate(chunks);
    bool fits = value.size() <= maxSize;
    value.resize(maxSize, ' ');
    return fits;
}

bool joinBlob(std::span<const std::string> chunks, std::string& value) {
    std::string all = concatenate(chunks);
    value.clear();
    if (all.empty()) return true;
    if (all.size() < kBlobLengthSize) return false;
    std::uint32_t length = getU32(reinterpret_cast<const std::uint8_t*>(all.data()));
    std::string_view content = std::string_view(all).substr(kBlobLengthSize);
    value = content.substr(0, length);
    return content.size() == length;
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
    return memo.isBlob() ? joinBlob(chunks, value) : joinText(memo.size, chunks, value);
}

}  // namespace vtx
