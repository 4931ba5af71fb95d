// The blob operations: they work on the record buffer's blobs only, which add and put then
// store with the row like any memo.
#include <algorithm>
#include <string>

#include "storage/driver_run.h"
#include "storage/memo_chunks.h"
#include "vtx/driver.h"

namespace vtx {

// Returns a pointer into the record buffer, or null when the number is past the table's memos or
// names a memo that is not a blob. The number counts all memos: with a plain memo 0 and a blob 1,
// 0 gives null and 1 gives the blob. It reads m_state, so it belongs inside run(), after
// firstUse().
std::string* TableHandle::blobValue(std::uint8_t blob) {
    const std::vector<MemoDescriptor>& memos = m_state->descriptors.memos;
    if (blob >= memos.size() || !memos[blob].isBlob()) return nullptr;
    return &m_buffer.memos[blob];
}

ErrorCode TableHandle::blobRead(std::uint8_t blob, std::uint32_t first, std::uint32_t last,
                                std::string& out) {
    return run(Operation::BlobRead, [&] {
        const std::string* value = blobValue(blob);
        if (!value) return kInvalidFieldType;
        out.clear();
        // Both ends are inclusive and count from 0: 1 to 3 of "abcdef" gives "bcd", 4 to 100 gives
        // "ef". A first byte beyond the end must not reach substr, which would throw; the answer
        // then stays empty with kOk.
        if (first <= last && first < value->size())
            out = value->substr(first, std::size_t{last} - first + 1);
        return kOk;
    });
}

ErrorCode TableHandle::blobWrite(std::uint8_t blob, std::uint32_t first, std::uint32_t last,
                                 std::string_view text) {
    return run(Operation::BlobWrite, [&] {
        std::string* value = blobValue(blob);
        if (!value) return kInvalidFieldType;
        if (first > last) return kOk;
        if (last >= kMaxBlobSize) return kInsufficientMemory;
        const std::size_t length = std::size_t{last} - first + 1;
        // Writing "xy" to 4 through 6 of "ab" grows it to 7 bytes, zeros in the gap. The iterator
        // below is taken after this, as resize may move the bytes.
        if (value->size() <= last) value->resize(std::size_t{last} + 1, '\0');
        const auto at = value->begin() + first;
        // Zeros first, so a text shorter than the range leaves no old bytes behind it; a longer
        // one is cut at the range.
        std::fill_n(at, length, '\0');
        std::copy_n(text.begin(), std::min(text.size(), length), at);
        return kOk;
    });
}

ErrorCode TableHandle::blobSize(std::uint8_t blob, std::uint32_t& size) {
    return run(Operation::BlobSize, [&] {
        const std::string* value = blobValue(blob);
        if (!value) return kInvalidFieldType;
        size = static_cast<std::uint32_t>(value->size());
        return kOk;
    });
}

ErrorCode TableHandle::blobPropertySet(std::uint8_t blob, std::uint32_t code, std::uint32_t value) {
    return run(Operation::BlobPropertySet, [&] {
        std::string* bytes = blobValue(blob);
        if (!bytes) return kInvalidFieldType;
        if (code == kBlobSizeProperty) {
            if (value > kMaxBlobSize) return kInsufficientMemory;
            bytes->resize(value, '\0');
        } else if (code == kBlobHandleProperty) {
            // Zero empties the blob; no other handle can be taken over.
            if (value != 0) return kUnsupportedFunction;
            bytes->clear();
        }
        return kOk;
    });
}

ErrorCode TableHandle::blobPropertyGet(std::uint8_t blob, std::uint32_t code, std::string& answer) {
    return run(Operation::BlobPropertyGet, [&] {
        const std::string* bytes = blobValue(blob);
        if (!bytes) return kInvalidFieldType;
        if (code == kBlobSizeProperty)
            answer = std::to_string(bytes->size());
        else if (code == kBlobHandleProperty)
            answer = std::to_string(0);  // no memory block to hand over
        else
            answer.clear();
        return kOk;
    });
}

}  // namespace vtx
