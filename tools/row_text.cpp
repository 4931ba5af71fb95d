// Row <-> text values: decoding goes through field_value.h; encoding is here.
#include "tools/row_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "text/windows1252.h"
#include "tools/field_value.h"

namespace vtx::tool {

namespace {

constexpr std::uint8_t kNegativeSign = 0xF0;  // high nibble of a packed decimal's first byte

template <typename T>
void putLittle(char* at, T value) {
    std::memcpy(at, &value, sizeof value);  // the data files are little-endian
}

template <typename T>
std::string integer(std::string_view text, char* at) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return "out of range";
    if (error != std::errc{} || end != text.data() + text.size()) return "not a whole number";
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return "out of range";
    putLittle(at, static_cast<T>(value));
    return {};
}

template <typename T>
std::string floating(std::string_view text, char* at) {
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return "not a number";
    putLittle(at, value);
    return {};
}

// "-12.5" into a packed decimal of `bytes.size()` bytes with `decimals` digits after the
// point: one sign nibble, then the digits, most significant first.
std::string packedDecimal(std::string_view text, std::size_t decimals, std::span<char> bytes) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(std::min(point + 1, text.size()));
    const auto isDigits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (whole.size() + fraction.size() == 0 || !isDigits(whole) || !isDigits(fraction))
        return "not a decimal number";
    if (fraction.size() > decimals)
        return "more than " + std::to_string(decimals) + " digits after the decimal point";
    std::string digits = std::string(whole) + std::string(fraction);
    digits.append(decimals - fraction.size(), '0');
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    const std::size_t room = bytes.size() * 2 - 1;
    if (digits.size() > room) return "more than " + std::to_string(room) + " digits";
    digits.insert(0, room - digits.size(), '0');
    for (std::size_t n = 0; n < digits.size(); ++n) {
        const std::size_t nibble = n + 1;  // nibble 0 is the sign
        const int digit = digits[n] - '0';
        char& b = bytes[nibble / 2];
        b = static_cast<char>(nibble % 2 == 0 ? (b & 0x0F) | (digit << 4) : (b & 0xF0) | digit);
    }
    if (negative && digits.find_first_not_of('0') != std::string::npos)
        bytes[0] = static_cast<char>(bytes[0] | kNegativeSign);
    return {};
}

std::string fromHex(std::string_view text, std::string& bytes) {
    if (text.size() % 2 != 0) return "an odd number of hex digits";
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (error != std::errc{} || end != text.data() + i + 2) return "not hex digits";
        bytes += static_cast<char>(value);
    }
    return {};
}

std::string tooLong(std::size_t limit) {
    return "longer than " + std::to_string(limit) + " characters";
}

std::string stringElement(FieldType type, std::string_view text, std::span<char> at) {
    const txt::Windows1252Text converted = txt::windows1252FromUtf8(text);
    if (!converted.ok()) return txt::describeFault(converted);
    const std::string& bytes = converted.bytes;
    const std::size_t limit = characterCapacity(type, at.size());
    if (bytes.size() > limit) return tooLong(limit);
    if (type == FieldType::ZeroTerminatedString && bytes.find('\0') != std::string::npos)
        return "holds a zero character";
    storeCharacters(type, bytes, at);
    return {};
}

std::string element(const FieldDescriptor& field, std::string_view text, std::span<char> at) {
    if (field.isString()) return stringElement(field.type(), text, at);
    if (text.empty()) {
        std::fill(at.begin(), at.end(), '\0');
        return {};
    }
    switch (field.type()) {
        case FieldType::UnsignedByte:
            return integer<std::uint8_t>(text, at.data());
        case FieldType::Short:
            return integer<std::int16_t>(text, at.data());
        case FieldType::UnsignedShort:
            return integer<std::uint16_t>(text, at.data());
        case FieldType::Long:
            return integer<std::int32_t>(text, at.data());
        case FieldType::UnsignedLong:
            return integer<std::uint32_t>(text, at.data());
        case FieldType::SingleFloat:
            return floating<float>(text, at.data());
        case FieldType::DoubleFloat:
            return floating<double>(text, at.data());
        case FieldType::PackedDecimal:
            std::fill(at.begin(), at.end(), '\0');
            return packedDecimal(text, field.decimalPlaces, at);
        default: {
            std::string bytes;
            if (std::string why = fromHex(text, bytes); !why.empty()) return why;
            if (bytes.size() != at.size())
                return "not " + std::to_string(at.size()) + " bytes of hex";
            std::memcpy(at.data(), bytes.data(), bytes.size());
            return {};
        }
    }
}

std::string memo(const MemoDescriptor& descriptor, std::string_view text, std::string& value) {
    if (descriptor.isBlob()) {
        if (std::string why = fromHex(text, value); !why.empty()) return why;
        if (value.size() > descriptor.size)
            return "longer than " + std::to_string(descriptor.size) + " bytes";
        return {};
    }
    const txt::Windows1252Text converted = txt::windows1252FromUtf8(text);
    if (!converted.ok()) return txt::describeFault(converted);
    if (converted.bytes.size() > descriptor.size) return tooLong(descriptor.size);
    value = converted.bytes;
    value.resize(descriptor.size, ' ');
    return {};
}

Row blankRow(const TableDescriptors& descriptors) {
    Row row;
    row.image.assign(descriptors.recordLength, '\0');
    for (const FieldDescriptor& field : descriptors.fields)
        if (field.type() == FieldType::FixedString && !field.overlaps &&
            field.offset + field.size <= row.image.size())
            row.image.replace(field.offset, field.size, field.size, ' ');
    for (const MemoDescriptor& memo : descriptors.memos)
        row.memos.push_back(memo.isBlob() ? std::string() : std::string(memo.size, ' '));
    return row;
}

}  // namespace

std::vector<TextColumn> textColumns(const TableDescriptors& descriptors) {
    std::vector<TextColumn> columns;
    for (std::size_t f = 0; f < descriptors.fields.size(); ++f) {
        const FieldDescriptor& field = descriptors.fields[f];
        if (field.type() == FieldType::Group) continue;
        const std::string name = field.name.value_or("FIELD" + std::to_string(field.number));
        if (field.elementCount <= 1) {
            columns.push_back({name, TextColumn::Source::Field, f, 0});
            continue;
        }
        for (std::size_t e = 0; e < field.elementCount; ++e)
            columns.push_back(
                {name + '[' + std::to_string(e + 1) + ']', TextColumn::Source::Field, f, e});
    }
    for (std::size_t m = 0; m < descriptors.memos.size(); ++m)
        columns.push_back({descriptors.memos[m].name.value_or("MEMO" + std::to_string(m)),
                           TextColumn::Source::Memo, m, 0});
    return columns;
}

std::vector<std::string> rowToText(const TableDescriptors& descriptors,
                                   std::span<const TextColumn> columns, const Row& row) {
    std::vector<std::string> values;
    for (const TextColumn& column : columns) {
        if (column.source == TextColumn::Source::Memo) {
            values.push_back(
                column.index < row.memos.size()
                    ? decodeMemo(descriptors.memos[column.index], row.memos[column.index]).text
                    : std::string());
            continue;
        }
        // Decoding the whole field per element keeps one decoder; arrays are short.
        std::vector<FieldValue> elements = decodeField(descriptors.fields[column.index], row.image);
        values.push_back(column.element < elements.size() ? std::move(elements[column.element].text)
                                                          : std::string());
    }
    return values;
}

std::string rowFromText(const TableDescriptors& descriptors, std::span<const TextColumn> columns,
                        std::span<const std::string> values, Row& row) {
    row = blankRow(descriptors);
    for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) {
        const TextColumn& column = columns[i];
        std::string why;
        if (column.source == TextColumn::Source::Memo) {
            why = memo(descriptors.memos[column.index], values[i], row.memos[column.index]);
        } else {
            const FieldDescriptor& field = descriptors.fields[column.index];
            const std::size_t size = elementSizeOf(field);
            const std::size_t offset = field.offset + column.element * size;
            if (offset + size > row.image.size()) {
                why = "lies beyond the record";
            } else {
                why = element(field, values[i], std::span<char>(row.image).subspan(offset, size));
            }
        }
        if (!why.empty()) return column.name + ": " + why;
    }
    return {};
}

}  // namespace vtx::tool
