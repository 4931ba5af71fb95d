// Upper-casing and comparing filter values.
#include "runtime/filter_text.h"

namespace rt {

namespace {

std::string_view withoutTrailingSpaces(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace

char upperWindows1252(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 0x61 && b <= 0x7A) || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<char>(b - 0x20);
    switch (b) {
        case 0x9A:
        case 0x9C:
        case 0x9E:
            return static_cast<char>(b - 0x10);
        case 0xFF:
            return static_cast<char>(0x9F);
        default:
            return c;
    }
}

std::string upperWindows1252(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = upperWindows1252(c);
    return upper;
}

bool sameText(std::string_view a, std::string_view b) {
    return withoutTrailingSpaces(a) == withoutTrailingSpaces(b);
}

}  // namespace rt
