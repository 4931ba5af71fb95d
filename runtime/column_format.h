// List column formats: the string that gives a list its columns, one column after
// the other with nothing between them. Each column is written as, in this order:
//
//   width        decimal dialog units (required)
//   alignment    L left, R right, C centred, D decimal (required)
//   (indent)     dialog units from the column's left edge (optional)
//   modifiers    '|' a line at the right edge, 'M' resizable by dragging it (optional)
//   ~header~     the header text (optional)
//   @picture@    the display picture, written without its leading '@' (optional)
//
// "80L(2)|M~Name~@s30@" is one resizable, left-aligned column 80 wide headed Name.
// A malformed string is refused with the offset where it stops making sense; writing the
// columns back gives the same string for every well-formed one with the modifiers in the
// order '|' then 'M'.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/parse_result.h"
#include "runtime/picture.h"

namespace rt {

enum class ColumnAlignment { Left, Right, Centred, Decimal };

struct ListColumn {
    int width = 0;
    ColumnAlignment alignment = ColumnAlignment::Left;
    std::optional<int> indent;
    bool rightLine = false;  // '|'
    bool resizable = false;  // 'M'
    std::optional<std::string> header;
    std::optional<Picture> picture;
};

ParseResult<std::vector<ListColumn>> parseColumnFormat(std::string_view text);

std::string formatColumnFormat(const std::vector<ListColumn>& columns);

}  // namespace rt
