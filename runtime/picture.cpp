// Reading of picture strings into typed pictures; see picture.h for the forms.
#include "runtime/picture.h"

#include <algorithm>
#include <cctype>

#include "runtime/utf8_text.h"

namespace rt {
namespace {

// Widths beyond these cannot be shown: an int64 with sign and separators takes 26
// positions, and no field of the program is longer than a memo.
constexpr int kMaxNumberWidth = 32;
constexpr int kMaxTextWidth = 65535;

ParseError refuse(std::size_t offset, std::string message) {
    return ParseError{offset, std::move(message)};
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the decimal width that fills text from `from` to its end.
ParseResult<int> readWidth(std::string_view text, std::size_t from, int maxWidth) {
    // Also catches a missing parameter: "@n_" arrives with `from` equal to the text's size and is
    // refused at offset 3.
    if (from >= text.size()) return refuse(from, "width expected");
    if (text[from] == '0') return refuse(from, "width must not start with 0");
    int width = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (!isDigit(text[i])) return refuse(i, "digit expected");
        width = width * 10 + (text[i] - '0');
        // Testing after every digit keeps the product small, so a long run of digits is refused
        // before `width` can overflow an int.
        if (width > maxWidth) return refuse(i, "width too large");
    }
    return width;
}

// Takes the outcome of readWidth(), so a refusal passes through with its own offset and the
// half-filled picture is dropped.
ParseResult<Picture> withWidth(Picture picture, const ParseResult<int>& width) {
    if (!width.ok()) return width.error();
    picture.width = width.value();
    return picture;
}

// The size test matters for a bare "@p": its last character is the picture letter itself and must
// not pass for the closing one.
ParseResult<Picture> readPattern(Picture picture, std::string_view text) {
    // The layout runs to the last character, which repeats the picture letter.
    if (text.size() < 3 || std::tolower(static_cast<unsigned char>(text.back())) != 'p')
        return refuse(text.size(), "pattern must end with 'p'");
    // The two leading and one closing characters are dropped: "@p<#:##p" has 8, so 5 remain,
    // "<#:##", and the width counted from them is 4, without the colon.
    picture.layout = std::string(text.substr(2, text.size() - 3));
    picture.width = static_cast<int>(std::count(picture.layout.begin(), picture.layout.end(), '<') +
                                     std::count(picture.layout.begin(), picture.layout.end(), '#'));
    if (picture.width == 0) return refuse(2, "pattern has no digit positions");
    if (picture.width > kMaxNumberWidth) return refuse(2, "pattern has too many digit positions");
    return picture;
}

ParseResult<Picture> readFixedForm(Picture picture, std::string_view text, std::string_view form) {
    // The whole remainder must match, so a longer text such as "@d42" is refused too.
    if (text.substr(2) != form)
        return refuse(2, "unsupported form, expected '" + std::string(form) + "'");
    return picture;
}

}  // namespace

ParseResult<Picture> parsePicture(std::string_view text) {
    if (text.empty() || text[0] != '@') return refuse(0, "picture must start with '@'");
    if (text.size() < 2) return refuse(1, "picture letter expected");
    Picture picture;
    picture.source = std::string(text);
    switch (std::tolower(static_cast<unsigned char>(text[1]))) {
        case 's':
            picture.kind = PictureKind::Text;
            return withWidth(picture, readWidth(text, 2, kMaxTextWidth));
        case 'n': {
            picture.kind = PictureKind::Number;
            // For a bare "@n" the start equals the text's size, where substr() gives an empty view
            // instead of throwing; grouping is then true and readWidth() refuses at offset 2.
            picture.grouping = text.substr(2, 1) != "_";
            return withWidth(picture, readWidth(text, picture.grouping ? 2 : 3, kMaxNumberWidth));
        }
        case 'p':
            picture.kind = PictureKind::Pattern;
            return readPattern(picture, text);
        case 'd':
            picture.kind = PictureKind::Date;
            return readFixedForm(picture, text, "4");
        case 't':
            picture.kind = PictureKind::Time;
            return readFixedForm(picture, text, "3");
        default:
            return refuse(1, "unknown picture letter");
    }
}

std::size_t pictureDisplayWidth(const Picture& picture, const PictureLocale& locale) {
    switch (picture.kind) {
        case PictureKind::Text:
        case PictureKind::Number:
            return static_cast<std::size_t>(picture.width);
        case PictureKind::Pattern:
            // Counts the layout's literal characters as well, unlike `width`, which counts digit
            // positions only: "<#:##" takes 5 characters for 4 digits.
            return utf8Length(picture.layout);
        case PictureKind::Date: {
            std::size_t longest = 0;
            for (const std::string& name : locale.monthNames)
                longest = std::max(longest, utf8Length(name));
            // Sized from the longest month name, a two-digit day and a four-digit year; with the
            // English names that is 9 for "September" plus 9, so 18.
            return longest + std::string_view(" 31, 9999").size();
        }
        case PictureKind::Time:
            // Matches formatTime(), which pads the designator to the longer of the two: 6 + 2 = 8
            // with the default words.
            return std::string_view("12:59 ").size() +
                   std::max(utf8Length(locale.am), utf8Length(locale.pm));
    }
    return 0;
}

}  // namespace rt
