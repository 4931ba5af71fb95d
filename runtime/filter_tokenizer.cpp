// Splitting a filter text into tokens.
#include "runtime/filter_tokenizer.h"

#include <cstdio>
#include <utility>

namespace rt {

namespace {

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isNameStart(char c) {
    return isLetter(c) || c == '_';
}
// Digits and ":" count only after the first character, so "A1" is one name while "1A" is refused
// at its "1".
bool isNamePart(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == ':';
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads text[at], so at must lie inside the text.
ParseError unexpected(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // Only visible ASCII is quoted as it is. Control and non-ASCII bytes are given in hex, so the
    // message itself stays plain ASCII: byte E9h reads "unexpected byte E9h".
    if (byte > 0x20 && byte < 0x7F)
        return {at, std::string("unexpected character '") + text[at] + "'"};
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02Xh", byte);
    return {at, std::string("unexpected byte ") + hex};
}

}  // namespace

ParseResult<std::vector<FilterToken>> tokenizeFilter(std::string_view text) {
    std::vector<FilterToken> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isSpace(c)) {
            ++i;
            continue;
        }
        FilterToken token;
        token.offset = i;
        if (isNameStart(c)) {
            const std::size_t start = i;
            // Takes at least one character, since every name start is also a name part; the outer
            // loop thus always advances.
            while (i < text.size() && isNamePart(text[i]))
                ++i;
            token.kind = FilterTokenKind::Name;
            token.text = text.substr(start, i - start);
        } else if (c == '\'') {
            token.kind = FilterTokenKind::Text;
            // Starts behind the opening quote and leaves i on the closing one.
            for (++i;; ++i) {
                // The error points at the opening quote, not at the end of the text where the
                // search stopped.
                if (i == text.size()) return ParseError{token.offset, "the quoted text has no end"};
                if (text[i] != '\'') {
                    token.text += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '\'') {
                    // Of a doubled quote one is kept. This step and the loop's own pass both, so
                    // 'O''Brien' yields O'Brien and '''' yields a single quote.
                    token.text += '\'';
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
        } else if (c == '=') {
            token.kind = FilterTokenKind::Equal;
            // A "<" without ">" right behind it matches no branch and is refused below, as is "<
            // >".
            ++i;
        } else if (c == '<' && i + 1 < text.size() && text[i + 1] == '>') {
            token.kind = FilterTokenKind::NotEqual;
            i += 2;
        } else if (c == '(' || c == ')') {
            token.kind = c == '(' ? FilterTokenKind::Open : FilterTokenKind::Close;
            ++i;
        } else {
            return unexpected(text, i);
        }
        tokens.push_back(std::move(token));
    }
    // Even an empty or blank filter gets this token. Its offset is the text's length, which gives
    // an error about a missing operand a position.
    tokens.push_back({FilterTokenKind::End, text.size(), {}});
    return tokens;
}

std::string describeToken(const FilterToken& token) {
    switch (token.kind) {
        case FilterTokenKind::Name:
            return "the name " + token.text;
        case FilterTokenKind::Text:
            return "a quoted text";
        case FilterTokenKind::Equal:
            return "'='";
        case FilterTokenKind::NotEqual:
            return "'<>'";
        case FilterTokenKind::Open:
            return "'('";
        case FilterTokenKind::Close:
            return "')'";
        case FilterTokenKind::End:
            // Leaves the switch for the shared return below.
            break;
    }
    return "the end of the filter";
}

}  // namespace rt
