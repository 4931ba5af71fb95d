// The tokens of a filter text:
//
//   token     written as
//   name      a letter or "_", then letters, digits, "_" and ":"  (P_:User,
//             BRW1::Sort1:Save:P_:User); UPPER is a name the parser reads as the function
//   text      characters in single quotes, '' standing for one quote ('O''Brien')
//   =  <>     equal, not equal
//   (  )      parentheses
//
// Spaces, tabs and line breaks separate tokens. Anything else is refused with its offset;
// the token list always ends with an End token.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/parse_result.h"

namespace rt {

enum class FilterTokenKind { Name, Text, Equal, NotEqual, Open, Close, End };

struct FilterToken {
    FilterTokenKind kind = FilterTokenKind::End;
    std::size_t offset = 0;  // of the token's first byte in the filter text
    std::string text;        // a name as written, or a quoted text's value
};

ParseResult<std::vector<FilterToken>> tokenizeFilter(std::string_view text);

// How an error message names a token: "'='", "the name P_:User", "the end of the filter".
std::string describeToken(const FilterToken& token);

}  // namespace rt
