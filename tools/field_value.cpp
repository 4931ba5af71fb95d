// Decoding field elements and memos into text.
#include "tools/field_value.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "text/ascii.h"
#include "text/windows1252.h"
#include "vtx/field_codec.h"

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

FieldValue number(std::string text) {
    return {FieldValue::Kind::Number, std::move(text)};
}
FieldValue text(std::string_view bytes) {
    return {FieldValue::Kind::Text, txt::utf8FromWindows1252(bytes)};
}
FieldValue hex(std::string_view bytes) {
    return {FieldValue::Kind::Hex, hexText(bytes)};
}

FieldValue element(const FieldDescriptor& field, std::string_view bytes) {
    if (bytes.size() < numberWidth(field.type())) return hex(bytes);
    switch (field.type()) {
        case FieldType::UnsignedByte:
            return number(std::to_string(little<std::uint8_t>(bytes)));
        case FieldType::Short:
            return number(std::to_string(little<std::int16_t>(bytes)));
        case FieldType::UnsignedShort:
            return number(std::to_string(little<std::uint16_t>(bytes)));
        case FieldType::Long:
            return number(std::to_string(little<std::int32_t>(bytes)));
        case FieldType::UnsignedLong:
            return number(std::to_string(little<std::uint32_t>(bytes)));
        case FieldType::SingleFloat:
            return number(floatText<float>(bytes, 9));
        case FieldType::DoubleFloat:
            return number(floatText<double>(bytes, 17));
        case FieldType::PackedDecimal:
            return {FieldValue::Kind::Decimal, packedDecimal(bytes, field.decimalPlaces)};
        case FieldType::FixedString:
            return text(txt::trimmedRight(bytes));
        case FieldType::ZeroTerminatedString:
        case FieldType::LengthPrefixedString:
            return text(storedCharacters(field.type(), bytes));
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
    return text(txt::trimmedRight(value));
}

}  // namespace vtx::tool
