// Key value encoding, the blank-key rule and building a row's key entry.
#include "storage/key_codec.h"

#include <algorithm>
#include <cassert>

#include "vtx/field_codec.h"

namespace vtx {

namespace {

constexpr std::uint8_t kTopBit = 0x80;
constexpr std::uint8_t kSignNibble = 0xF0;

std::string_view fieldBytes(const FieldDescriptor& field, std::string_view row) {
    assert(field.offset + field.size <= row.size());
    return row.substr(field.offset, field.size);
}

const FieldDescriptor& componentField(const TableDescriptors& table, const KeyComponent& c) {
    assert(c.field < table.fields.size());
    return table.fields[c.field];
}

void invertAll(std::string& bytes) {
    for (char& b : bytes)
        b = static_cast<char>(~b);
}

void invertTopBit(std::string& bytes) {
    if (!bytes.empty()) bytes[0] = static_cast<char>(bytes[0] ^ kTopBit);
}

bool isNegativeDecimal(std::string_view bytes) {
    return !bytes.empty() && (static_cast<std::uint8_t>(bytes[0]) & kSignNibble) != 0;
}

// The characters of a string field followed by zero bytes up to the field size.
std::string stringCharacters(FieldType type, std::string_view bytes) {
    std::string out(storedCharacters(type, bytes));
    out.resize(bytes.size(), '\0');
    return out;
}

std::string encodeString(FieldType type, std::string_view bytes, bool ignoreCase,
                         const KeyCollation& collation) {
    std::string out = stringCharacters(type, bytes);
    for (char& c : out) {
        std::uint8_t b = static_cast<std::uint8_t>(c);
        if (ignoreCase) b = collation.caseFold[b];
        c = static_cast<char>(collation.weight[b]);
    }
    return out;
}

std::string encodeComponent(const FieldDescriptor& field, std::string_view bytes, bool ignoreCase,
                            const KeyCollation& collation) {
    const FieldType type = field.type();
    if (isStringType(type)) return encodeString(type, bytes, ignoreCase, collation);
    std::string out(bytes);
    switch (type) {
        case FieldType::Short:
        case FieldType::Long:
            std::reverse(out.begin(), out.end());
            invertTopBit(out);
            return out;
        case FieldType::UnsignedShort:
        case FieldType::UnsignedLong:
            std::reverse(out.begin(), out.end());
            return out;
        case FieldType::SingleFloat:
        case FieldType::DoubleFloat:
            std::reverse(out.begin(), out.end());
            if (!out.empty() && (static_cast<std::uint8_t>(out[0]) & kTopBit) != 0)
                invertAll(out);
            else
                invertTopBit(out);
            return out;
        case FieldType::PackedDecimal:
            if (isNegativeDecimal(out)) {
                out[0] = static_cast<char>(out[0] & ~kSignNibble);
                invertAll(out);
            }
            invertTopBit(out);
            return out;
        default:
            return out;
    }
}

}  // namespace

std::string encodeKeyValue(const TableDescriptors& table, const KeyDescriptor& key,
                           std::string_view row, const KeyCollation& collation) {
    std::string value;
    value.reserve(key.size);
    for (const KeyComponent& component : key.components) {
        const FieldDescriptor& field = componentField(table, component);
        std::string encoded =
            encodeComponent(field, fieldBytes(field, row), key.ignoresCase(), collation);
        if (component.descending) invertAll(encoded);
        value += encoded;
    }
    return value;
}

bool isBlankKey(const TableDescriptors& table, const KeyDescriptor& key, std::string_view row) {
    return std::all_of(key.components.begin(), key.components.end(),
                       [&](const KeyComponent& component) {
                           const FieldDescriptor& field = componentField(table, component);
                           return isBlankValue(field.type(), fieldBytes(field, row));
                       });
}

std::optional<KeyEntry> buildKeyEntry(std::uint32_t tableNumber, const TableDescriptors& table,
                                      const KeyDescriptor& key, std::string_view row,
                                      std::uint32_t record, const KeyCollation& collation) {
    if (key.isOptional() && isBlankKey(table, key, row)) return std::nullopt;
    return makeKeyEntry(tableNumber, key, encodeKeyValue(table, key, row, collation), record);
}

}  // namespace vtx
