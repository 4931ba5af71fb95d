// Decoding row fields into JSON.
#include "tools/row_json.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace vtx::tool {

namespace {

// Windows-1252 code points of bytes 80h-9Fh (0 where the byte has no character).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
            out += escaped;
        } else if (b >= 0x80 && b < 0xA0) {
            const char16_t c = kCp1252High[b - 0x80];
            appendUtf8(out, c != 0 ? c : 0xFFFD);
        } else {
            appendUtf8(out, b);
        }
    }
    return out + '"';
}

std::string hexString(std::string_view bytes) {
    std::ostringstream text;
    text << '"' << std::hex << std::uppercase << std::setfill('0');
    for (const char c : bytes)
        text << std::setw(2) << int{static_cast<std::uint8_t>(c)};
    text << '"';
    return text.str();
}

template <typename T>
T little(std::string_view bytes) {
    T value{};
    std::memcpy(&value, bytes.data(), sizeof value);  // the data files are little-endian
    return value;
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
    std::string text = (negative ? "-" : "") + whole;
    if (decimals > 0) text += "." + digits.substr(digits.size() - decimals);
    return '"' + text + '"';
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

std::string element(const FieldDescriptor& field, std::string_view bytes) {
    switch (field.typeCode) {
        case 1:
            return std::to_string(little<std::uint8_t>(bytes));
        case 2:
            return std::to_string(little<std::int16_t>(bytes));
        case 3:
            return std::to_string(little<std::uint16_t>(bytes));
        case 6:
            return std::to_string(little<std::int32_t>(bytes));
        case 7:
            return std::to_string(little<std::uint32_t>(bytes));
        case 8: {
            std::ostringstream text;
            text << std::setprecision(9) << little<float>(bytes);
            return text.str();
        }
        case 9: {
            std::ostringstream text;
            text << std::setprecision(17) << little<double>(bytes);
            return text.str();
        }
        case 10:
            return packedDecimal(bytes, field.decimalPlaces);
        case 18:
            return jsonString(bytes.substr(0, bytes.find_last_not_of(' ') + 1));
        case 19:
            return jsonString(bytes.substr(0, bytes.find('\0')));
        case 20: {
            const std::size_t length = bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes[0]);
            return jsonString(bytes.substr(1, std::min(length, bytes.size() - 1)));
        }
        default:
            return hexString(bytes);
    }
}

// The size of one element as the row lays it out.
std::size_t elementSizeOf(const FieldDescriptor& field) {
    return field.elementCount == 0 ? field.size : field.size / field.elementCount;
}

std::string fieldValue(const FieldDescriptor& field, std::string_view image) {
    if (field.offset >= image.size()) return "null";
    const std::string_view bytes = image.substr(field.offset, field.size);
    const std::size_t size = elementSizeOf(field);
    const auto sized = [&](std::string_view b) {
        return b.size() < numericWidth(field.typeCode) ? hexString(b) : element(field, b);
    };
    if (field.elementCount <= 1) return sized(bytes);
    std::string list = "[";
    for (std::size_t i = 0; i < field.elementCount && i * size < bytes.size(); ++i) {
        if (i != 0) list += ',';
        list += sized(bytes.substr(i * size, size));
    }
    return list + ']';
}

}  // namespace

std::string rowToJson(const TableDescriptors& descriptors, std::uint32_t record, const Row& row) {
    std::string line = "{\"record\":" + std::to_string(record);
    for (const FieldDescriptor& field : descriptors.fields) {
        if (field.typeCode == 22) continue;
        const std::string name = field.name.value_or("FIELD" + std::to_string(field.number));
        line += ',' + jsonString(name) + ':' + fieldValue(field, row.image);
    }
    for (std::size_t m = 0; m < descriptors.memos.size() && m < row.memos.size(); ++m) {
        const MemoDescriptor& memo = descriptors.memos[m];
        const std::string name = memo.name.value_or("MEMO" + std::to_string(m));
        const std::string_view value = row.memos[m];
        line += ',' + jsonString(name) + ':' +
                (memo.isBlob() ? hexString(value)
                               : jsonString(value.substr(0, value.find_last_not_of(' ') + 1)));
    }
    return line + '}';
}

}  // namespace vtx::tool
