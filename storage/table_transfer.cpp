#include "storage/table_transfer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "storage/record_keys.h"

namespace vtx {
namespace {

// Offsets in a table's record keys: the table number, then the kind byte.
constexpr std::size_t kKindOffset = kNumberSize;
constexpr std::size_t kAfterKind = kNumberSize + 1;
// Numbers stop short of FEh in their first byte, where the table name records begin.
constexpr std::uint64_t kFirstUnissuable = 0xFE000000;

// A record of the source table as the target stores it.
struct Renumbering {
    std::uint32_t targetTable;
    std::uint32_t shift;
    std::uint32_t highest = 0;  // of the record numbers written
    bool exhausted = false;     // a number ran past the last one a file can issue

    std::uint32_t shifted(std::uint32_t record) {
        const std::uint64_t moved = std::uint64_t{record} + shift;
        exhausted = exhausted || moved >= kFirstUnissuable;
        highest = std::max(highest, static_cast<std::uint32_t>(moved));
        return static_cast<std::uint32_t>(moved);
    }

    // The key bytes after the table number, with the 4-byte record number at `at` shifted.
    std::optional<std::string> withRecordAt(std::string_view key, std::size_t at) {
        const std::optional<std::uint32_t> record = decodeNumber(key.substr(at, kNumberSize));
        if (!record) return std::nullopt;
        std::string out = encodeNumber(targetTable);
        out.append(key.substr(kKindOffset, at - kKindOffset));
        out += encodeNumber(shifted(*record));
        out.append(key.substr(at + kNumberSize));
        return out;
    }
};

struct Renumbered {
    std::string key;
    std::string data;
};

std::optional<Renumbered> renumberKeyEntry(Renumbering& r, const KeyDescriptor& key,
                                           std::string_view recordKey, std::string_view data) {
    const KeyEntry entry{std::string(recordKey), std::string(data)};
    const std::optional<std::uint32_t> record = keyEntryRecordNumber(key, entry);
    if (!record) return std::nullopt;
    const std::size_t valueEnd = recordKey.size() - (key.allowsDuplicates() ? kNumberSize : 0);
    const KeyEntry moved =
        makeKeyEntry(r.targetTable, key, recordKey.substr(kAfterKind, valueEnd - kAfterKind),
                     r.shifted(*record));
    return Renumbered{moved.key, moved.data};
}

std::optional<Renumbered> renumber(Renumbering& r, const TableDescriptors& descriptors,
                                   std::string_view key, std::string_view data) {
    if (key.size() < kAfterKind) return std::nullopt;
    const std::uint8_t kind = static_cast<std::uint8_t>(key[kKindOffset]);
    switch (kind) {
        case kKindData:
        case kKindMemoChunk: {
            std::optional<std::string> moved = r.withRecordAt(key, kAfterKind);
            if (!moved) return std::nullopt;
            return Renumbered{*moved, std::string(data)};
        }
        case kKindStatistics: {
            std::optional<Statistics> statistics = decodeStatistics(data);
            if (!statistics || key.size() != kAfterKind + 1) return std::nullopt;
            if (statistics->buildMark != 0)
                statistics->buildMark = r.shifted(statistics->buildMark);
            return Renumbered{statisticsKey(r.targetTable, static_cast<std::uint8_t>(key.back())),
                              encodeStatistics(*statistics)};
        }
        case kKindDefinition:
            return Renumbered{encodeNumber(r.targetTable) + std::string(key.substr(kKindOffset)),
                              std::string(data)};
        default:
            for (const KeyDescriptor& k : descriptors.keys)
                if (k.number == kind) return renumberKeyEntry(r, k, key, data);
            return std::nullopt;
    }
}

}  // namespace

ErrorCode transferTable(const TableTransfer& transfer, const TableDescriptors& descriptors) {
    Renumbering renumbering{.targetTable = transfer.targetTable, .shift = transfer.recordShift};
    const std::string prefix = tablePrefix(transfer.sourceTable);
    std::string key = prefix;
    for (;;) {
        std::optional<Record> record;
        if (const ErrorCode error = transfer.source.next(key, record); error != kOk) return error;
        if (!record || !record->key().starts_with(prefix)) break;
        key = std::string(record->key());
        const std::optional<Renumbered> moved =
            renumber(renumbering, descriptors, key, record->data());
        if (!moved || renumbering.exhausted) return kInvalidDataFile;
        if (const ErrorCode error = transfer.target.insert(moved->key, moved->data); error != kOk)
            return error;
        if (transfer.removeSource) {
            if (const ErrorCode error = transfer.source.remove(key); error != kOk) return error;
        }
    }
    return transfer.target.raiseIssueCounter(renumbering.highest);
}

}  // namespace vtx
