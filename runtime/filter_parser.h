// Reading a filter text into a tree. The grammar, over the tokens of filter_tokenizer.h:
//
//   filter      := comparison End
//   expression  := operand [ ("=" | "<>") operand ]
//   operand     := name | text | UPPER "(" expression ")" | "(" expression ")"
//
// Operands are texts or truths: a comparison is a truth, everything else a text. The filter
// must be a truth, both sides of a comparison and the argument of UPPER texts. UPPER is
// matched without regard to case, and is a plain name when no "(" follows. Every name is
// looked up in the scope here, so an unknown name is refused with the text, not met while
// reading rows. Parentheses and UPPER nest at most 64 deep.
#pragma once

#include <string_view>

#include "runtime/filter_scope.h"
#include "runtime/filter_tree.h"
#include "runtime/parse_result.h"

namespace rt {

ParseResult<FilterTree> parseFilterTree(std::string_view text, const NameScope& scope);

}  // namespace rt
