// Reading and evaluating filters.
#include "runtime/filter_expression.h"

#include <cassert>
#include <utility>

#include "runtime/filter_parser.h"
#include "runtime/filter_text.h"

namespace rt {

ParseResult<FilterExpression> FilterExpression::parse(std::string_view text,
                                                      const NameScope& scope) {
    ParseResult<FilterTree> tree = parseFilterTree(text, scope);
    if (!tree.ok()) return tree.error();
    return FilterExpression(tree.value());
}

bool FilterExpression::matches() const {
    // The parser adds a node after its operands, so the root is the last: UPPER(name) = 'X' gives
    // name 0, UPPER 1, 'X' 2 and the comparison 3. The parser refuses an empty filter, so there is
    // a last node.
    return truth(m_tree.nodes.size() - 1);
}

bool FilterExpression::truth(std::size_t node) const {
    const FilterNode& n = m_tree.nodes[node];
    // Comparisons cannot be operands, so the root is the only truth of a tree.
    assert(n.kind == FilterNodeKind::Equal || n.kind == FilterNodeKind::NotEqual);
    const bool equal = sameText(text(n.left), text(n.right));
    return n.kind == FilterNodeKind::Equal ? equal : !equal;
}

// Descends through `left`, the one operand UPPER uses; names and literals end it. The parser's
// nesting limit bounds the depth.
std::string FilterExpression::text(std::size_t node) const {
    const FilterNode& n = m_tree.nodes[node];
    switch (n.kind) {
        case FilterNodeKind::Value:
            return std::string(n.value());
        case FilterNodeKind::Upper:
            return upperWindows1252(text(n.left));
        default:
            return n.literal;
    }
}

}  // namespace rt
