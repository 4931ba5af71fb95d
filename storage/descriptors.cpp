// Building a table's descriptors from its declaration: which fields overlap storage declared
// before them, which type codes a row may hold, what key components may name, and the limits
// of a declaration. Descriptors are built whole or not at all: on an error the caller's
// descriptors are left as they were.
#include "storage/descriptors.h"

#include <new>
#include <utility>

namespace vtx {

namespace {

constexpr std::uint32_t kMaxRowLength = 15104;
constexpr std::size_t kMaxKeys = 240;
constexpr std::size_t kMaxMemos = 255;
constexpr std::uint32_t kMaxMemoSize = 64000;
constexpr std::size_t kMaxFields = 0xFFFF;  // the stream counts fields in 16 bits

bool isStoredType(std::uint8_t typeCode) {
    switch (static_cast<FieldType>(typeCode)) {
        case FieldType::UnsignedByte:
        case FieldType::Short:
        case FieldType::UnsignedShort:
        case FieldType::Long:
        case FieldType::UnsignedLong:
        case FieldType::SingleFloat:
        case FieldType::DoubleFloat:
        case FieldType::PackedDecimal:
        case FieldType::FixedString:
        case FieldType::ZeroTerminatedString:
        case FieldType::LengthPrefixedString:
        case FieldType::Group:
            return true;
    }
    return false;
}

std::uint32_t elementCount(const FieldDeclaration& field) {
    std::uint32_t count = 1;
    for (std::uint32_t dimension : field.dimensions)
        count *= dimension;
    return count;
}

// Follows the fields in declaration order and tells which overlap. A field overlaps when
// the group around it does, or when it starts at or before the previous field without
// being nested deeper than it. For each enclosing group the stack keeps the flag that was
// current before the group began; leaving a level restores it.
class OverlapTracker {
public:
    explicit OverlapTracker(int recordLevel) : m_previousLevel(recordLevel) {}

    bool overlaps(const FieldDeclaration& field) {
        for (int level = m_previousLevel; level > field.level; --level) {
            // Leaving more levels than were entered ends at the record, where nothing overlaps.
            if (m_enclosing.empty()) {
                m_current = false;
                break;
            }
            m_current = m_enclosing.back();
            m_enclosing.pop_back();
        }
        const bool overlaps = m_current || (!m_first && field.offset <= m_previousOffset &&
                                            field.level <= m_previousLevel);
        if (field.typeCode == static_cast<std::uint8_t>(FieldType::Group)) {
            m_enclosing.push_back(m_current);
            m_current = overlaps;
        }
        m_first = false;
        m_previousLevel = field.level;
        m_previousOffset = field.offset;
        return overlaps;
    }

private:
    std::vector<bool> m_enclosing;
    bool m_current = false;
    bool m_first = true;
    int m_previousLevel;
    std::uint32_t m_previousOffset = 0;
};

ErrorCode addFields(const std::vector<FieldDeclaration>& fields, TableDescriptors& built) {
    OverlapTracker tracker(fields[0].level);
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const FieldDeclaration& field = fields[i];
        FieldDescriptor d;
        d.typeCode = field.typeCode;
        d.offset = field.offset;
        d.name = field.name;
        d.elementCount = elementCount(field);
        d.size = field.elementSize * d.elementCount;
        d.overlaps = tracker.overlaps(field);
        d.number = static_cast<std::uint16_t>(i - 1);
        if (d.isDecimal()) {
            d.decimalPlaces = field.decimalPlaces;
            d.elementSize = field.elementSize;
        }
        if (d.isString()) d.picture = field.picture;
        if (!d.overlaps && !isStoredType(field.typeCode)) return kUnsupportedDataType;
        built.fields.push_back(std::move(d));
    }
    return kOk;
}

ErrorCode addMemos(const std::vector<MemoDeclaration>& memos, TableDescriptors& built) {
    for (const MemoDeclaration& memo : memos) {
        if (memo.size > kMaxMemoSize) return kInvalidRecordDeclaration;
        built.memos.push_back({memo.externalName, memo.name, memo.size, memo.flags});
    }
    return kOk;
}

ErrorCode addKeys(const std::vector<KeyDeclaration>& keys, TableDescriptors& built) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const KeyDeclaration& key = keys[k];
        KeyDescriptor d;
        d.number = static_cast<std::uint8_t>(k);
        d.externalName = key.externalName;
        d.name = key.name;
        d.flags = key.flags;
        for (const KeyComponentDeclaration& component : key.components) {
            // A key value is built from whole single-element fields only.
            if (component.field >= built.fields.size()) return kInvalidFieldType;
            const FieldDescriptor& field = built.fields[component.field];
            if (field.elementCount > 1) return kInvalidFieldType;
            d.components.push_back({component.field, component.descending});
            d.size += field.size;
        }
        built.keys.push_back(std::move(d));
    }
    return kOk;
}

}  // namespace

ErrorCode buildDescriptors(const Declaration& declaration, TableDescriptors& descriptors) {
    const std::vector<FieldDeclaration>& fields = declaration.fields;
    if (fields.empty() || fields[0].typeCode != static_cast<std::uint8_t>(FieldType::Group))
        return kInvalidFieldType;
    const std::uint32_t recordLength = fields[0].elementSize * elementCount(fields[0]);
    if (recordLength > kMaxRowLength || declaration.keys.size() > kMaxKeys ||
        declaration.memos.size() > kMaxMemos || fields.size() - 1 > kMaxFields)
        return kInvalidRecordDeclaration;
    try {
        TableDescriptors built;
        built.recordLength = recordLength;
        built.oem = (declaration.attributes & kAttributeOem) != 0;
        ErrorCode error = addFields(fields, built);
        if (error == kOk) error = addMemos(declaration.memos, built);
        if (error == kOk) error = addKeys(declaration.keys, built);
        if (error != kOk) return error;
        descriptors = std::move(built);
        return kOk;
    } catch (const std::bad_alloc&) {
        return kInsufficientMemory;
    }
}

}  // namespace vtx
