// Windows-1252 <-> UTF-8: one table for bytes 80h-9Fh, the rest is the identity on code
// points.
#include "text/windows1252.h"

#include <cstdint>
#include <cstdio>

namespace txt {

namespace {

// The characters of bytes 80h-9Fh. The five bytes without one map to the C1 control of the
// same number, which keeps the table one-to-one.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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

// The byte of a character; none (-1) when Windows-1252 lacks it.
int byteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

// Decodes the character at `at`, advancing past it; false for malformed UTF-8.
bool decodeUtf8(std::string_view text, std::size_t& at, char32_t& c) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length = 0;
    char32_t least = 0;  // the smallest character of that length: less is an overlong form
    if (lead < 0x80) {
        c = lead;
        ++at;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, least = 0x80, c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, least = 0x800, c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, least = 0x10000, c = lead & 0x07;
    } else {
        return false;
    }
    if (text.size() - at < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80) return false;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    at += length;
    return true;
}

}  // namespace

std::string utf8FromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b);
    }
    return out;
}

Windows1252Text windows1252FromUtf8(std::string_view utf8) {
    Windows1252Text result;
    result.bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t start = at;
        char32_t c = 0;
        if (!decodeUtf8(utf8, at, c)) {
            result.fault = Utf8Fault::Malformed;
            result.offset = start;
            return result;
        }
        const int byte = byteOf(c);
        if (byte < 0) {
            result.fault = Utf8Fault::NotInWindows1252;
            result.character = c;
            result.offset = start;
            return result;
        }
        result.bytes += static_cast<char>(byte);
    }
    return result;
}

std::string describeFault(const Windows1252Text& text) {
    switch (text.fault) {
        case Utf8Fault::None:
            return {};
        case Utf8Fault::Malformed:
            return "malformed UTF-8 at byte " + std::to_string(text.offset + 1);
        case Utf8Fault::NotInWindows1252: {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(text.character));
            return std::string(code) + " is not a Windows-1252 character";
        }
    }
    return {};
}

}  // namespace txt
