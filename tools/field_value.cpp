// Decoding field elements and memos into text.
#include "tools/field_value.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "storage/windows1252.h"

namespace vtx::tool {

namespace {

template <typename T>
T little(std::string_view bytes) {
    T value{};
    std::memcpy(&value, bytes.data(), sizeof value);  // the data files are little-endian
    return value;
}

template <typename T>
std::string floatText(std::string_view bytes, int digits) {
    std::ostringstream text;
    text << std::setprecision(digits) << little<T>(bytes);
    return text.str();
}

std::string packedDecimal(std::string_view bytes, std::size_t decimals) {
    std::string digits;  // every nibble but the sign, most significant first
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (i != 0) digits += static_cast<char>('0' + std::min(b >> 4, 9));
        digits += static_cast<char>('0' + std::min(b & 0xF, 9));
    }
    const bool negative = !bytes.empty() && (static_cast<std::uint8_t>(bytes[0]) >> 4) != 0;
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - decimals);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    std::string text = negative ? "-" : "";
    text.append(whole);
    if (decimals > 0) text.append(".").append(digits, digits.size() - decimals);
    return text;
}

// Bytes of one value of the fixed-size numeric types; 0 for every other type.
std::size_t numericWidth(std::uint8_t typeCode) {
    switch (typeCode) {
        case 1:
            return 1;
        case 2:
        case 3:
            return 2;
        case 6:
        case 7:
        case 8:
            return 4;
        case 9:
            return 8;
        default:
            return 0;
    }
}

FieldValue number(std::string text) {
    return {FieldValue::Kind::Number, std::move(text)};
}
FieldValue text(std::string_view bytes) {
    return {FieldValue::Kind::Text, utf8FromWindows1252(bytes)};
}
FieldValue hex(std::string_view bytes) {
    return {FieldValue::Kind::Hex, hexText(bytes)};
}

FieldValue element(const FieldDescriptor& field, std::string_view bytes) {
    if (bytes.size() < numericWidth(field.typeCode)) return hex(bytes);
    switch (field.typeCode) {
        case 1:
            return number(std::to_string(little<std::uint8_t>(bytes)));
        case 2:
            return number(std::to_string(little<std::int16_t>(bytes)));
        case 3:
            return number(std::to_string(little<std::uint16_t>(bytes)));
        case 6:
            return number(std::to_string(little<std::int32_t>(bytes)));
        case 7:
            return number(std::to_string(little<std::uint32_t>(bytes)));
        case 8:
            return number(floatText<float>(bytes, 9));
        case 9:
            return number(floatText<double>(bytes, 17));
        case 10:
            return {FieldValue::Kind::Decimal, packedDecimal(bytes, field.decimalPlaces)};
        case 18:
            return text(bytes.substr(0, bytes.find_last_not_of(' ') + 1));
        case 19:
            return text(bytes.substr(0, bytes.find('\0')));
        case 20: {
            const std::size_t length = bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes[0]);
            return text(bytes.substr(1, std::min(length, bytes.size() - 1)));
        }
        default:
            return hex(bytes);
    }
}

}  // namespace

std::string hexText(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

std::size_t elementSizeOf(const FieldDescriptor& field) {
    return field.elementCount == 0 ? field.size : field.size / field.elementCount;
}

std::vector<FieldValue> decodeField(const FieldDescriptor& field, std::string_view image) {
    std::vector<FieldValue> values;
    if (field.offset >= image.size()) return values;
    const std::string_view bytes = image.substr(field.offset, field.size);
    const std::size_t size = elementSizeOf(field);
    const std::size_t count = std::max<std::size_t>(field.elementCount, 1);
    for (std::size_t i = 0; i < count && i * size < bytes.size(); ++i)
        values.push_back(element(field, bytes.substr(i * size, size)));
    return values;
}

FieldValue decodeMemo(const MemoDescriptor& memo, std::string_view value) {
    if (memo.isBlob()) return hex(value);
    return text(value.substr(0, value.find_last_not_of(' ') + 1));
}

}  // namespace vtx::tool
