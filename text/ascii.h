// Text primitives shared by the store, the runtime and the tools: ASCII case folding and the
// trailing spaces of fixed-width text.
//
// The data files hold Windows-1252 text in fields padded with spaces. Names and keys compare
// without regard to case in ASCII only, never through the C library's locale (a Turkish
// locale upper-cases 'i' to a byte that is not 'I'), so that the same comparison gives the
// same answer in every program and every tool, and UTF-8 names stay valid.
#pragma once

#include <string>
#include <string_view>

namespace txt {

constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string asciiUpper(std::string_view text);

bool sameIgnoringCase(std::string_view a, std::string_view b);

// text without its trailing spaces; only spaces count (a tab or a NUL is kept).
constexpr std::string_view trimmedRight(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace txt
