// The field types' byte forms.
#include "vtx/field_codec.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace vtx {

namespace {

// Reads and writes the byte form of a field value, where the field type decides how characters lie
// in a fixed number of bytes: padded with blanks, ended by a zero byte, or counted by a leading
// byte. storedCharacters finds the text in such bytes and storeCharacters lays it down, within the
// limit characterCapacity gives; isBlankValue builds on the same reading.
constexpr std::size_t kMaxPrefixedLength = 255;  // what the length byte can count

bool onlyByte(std::string_view bytes, char b) {
    // all_of holds for no bytes at all, so an empty field counts as blank.
    return std::ranges::all_of(bytes, [b](char c) { return c == b; });
}

}  // namespace

bool isStringType(FieldType type) {
    return type == FieldType::FixedString || type == FieldType::ZeroTerminatedString ||
           type == FieldType::LengthPrefixedString;
}

std::size_t numberWidth(FieldType type) {
    switch (type) {
        case FieldType::UnsignedByte:
            return 1;
        case FieldType::Short:
        case FieldType::UnsignedShort:
            return 2;
        case FieldType::Long:
        case FieldType::UnsignedLong:
        case FieldType::SingleFloat:
            return 4;
        case FieldType::DoubleFloat:
            return 8;
        default:
            // Zero marks a type without a number width, strings and groups among them.
            return 0;
    }
}

std::string_view storedCharacters(FieldType type, std::string_view bytes) {
    switch (type) {
        case FieldType::ZeroTerminatedString:
            // Without a zero byte find gives npos, and substr then takes the whole field.
            return bytes.substr(0, bytes.find('\0'));
        case FieldType::LengthPrefixedString:
            if (bytes.empty()) return bytes;
            // The cast keeps lengths above 127 from turning negative where char is signed; substr
            // cuts a count larger than the field.
            return bytes.substr(1, static_cast<std::uint8_t>(bytes[0]));
        default:
            return bytes;
    }
}

std::size_t characterCapacity(FieldType type, std::size_t size) {
    if (size == 0) return 0;
    switch (type) {
        case FieldType::ZeroTerminatedString:
            return size - 1;
        case FieldType::LengthPrefixedString:
            return std::min(size - 1, kMaxPrefixedLength);
        default:
            return size;
    }
}

void storeCharacters(FieldType type, std::string_view characters, std::span<char> field) {
    assert(characters.size() <= characterCapacity(type, field.size()));
    // Filling first pads whatever the copy leaves: "AB" in a FixedString of 4 becomes "AB" and two
    // blanks.
    std::ranges::fill(field, type == FieldType::FixedString ? ' ' : '\0');
    std::span<char> to = field;
    if (type == FieldType::LengthPrefixedString && !to.empty()) {
        to[0] = static_cast<char>(characters.size());
        to = to.subspan(1);
    }
    std::ranges::copy(characters, to.begin());
}

bool isBlankValue(FieldType type, std::string_view bytes) {
    switch (type) {
        case FieldType::FixedString:
        case FieldType::Group:
            return onlyByte(bytes, ' ');
        case FieldType::ZeroTerminatedString:
        case FieldType::LengthPrefixedString:
            return storedCharacters(type, bytes).empty();
        default:
            return onlyByte(bytes, '\0');
    }
}

}  // namespace vtx
