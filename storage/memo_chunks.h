// Cutting a memo value into the data of its chunk records, and joining it back.
//
// A text memo is held in a buffer of its maximum size, padded with spaces. It is stored
// without its trailing spaces, in chunks of 256 bytes (the last one shorter); a memo of
// only spaces has no chunk.
//
// A blob is held as a block of its own size. Its chunks:
//
//   chunk  data
//       0  u32 total length (little-endian), then the first 256 bytes
//     1..  the next 256 bytes each, the last one shorter
//
// An empty blob has no chunk.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/descriptors.h"

namespace vtx {

inline constexpr std::size_t kMemoChunkSize = 256;
inline constexpr std::size_t kBlobLengthSize = 4;
// Chunk sequence numbers are 16 bits: the largest blob a row can store.
inline constexpr std::size_t kMaxBlobSize = 65536 * kMemoChunkSize - kBlobLengthSize;

// The most chunks a memo of this declaration is stored in.
std::size_t maxChunks(const MemoDescriptor& memo);

// The data of the memo's chunks, in sequence order.
std::vector<std::string> cutMemo(const MemoDescriptor& memo, std::string_view value);

// Joins the data of a memo's chunks, in sequence order, into its value: a text memo
// padded with spaces to its maximum size, a blob sized by its length prefix. Returns false
// when the chunks are malformed (a text memo longer than its maximum size; a blob whose
// length prefix is cut short or disagrees with the bytes that follow); the value then
// holds what could be read, never more than the chunks hold.
bool joinMemo(const MemoDescriptor& memo, std::span<const std::string> chunks, std::string& value);
// The same for chunks already joined one after another in value, which becomes the memo's
// value in place.
bool joinMemo(const MemoDescriptor& memo, std::string& value);

}  // namespace vtx
