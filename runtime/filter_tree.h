// The parsed form of a filter: nodes in one vector, children named by index, every name
// already resolved to its value source. A node's children come before it, so the root is the
// last node; the parser keeps the depth bounded, and evaluation recurses no deeper.
//
//   kind       value               children
//   Value      a bound name's      -
//   Literal    the quoted text     -
//   Upper      text                left: the argument (a text node)
//   Equal      truth               left, right: text nodes
//   NotEqual   truth               left, right: text nodes
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/filter_scope.h"

namespace rt {

enum class FilterNodeKind { Value, Literal, Upper, Equal, NotEqual };

struct FilterNode {
    FilterNodeKind kind = FilterNodeKind::Literal;
    FilterValue value;    // Value
    std::string literal;  // Literal
    std::size_t left = 0;
    std::size_t right = 0;
};

struct FilterTree {
    std::vector<FilterNode> nodes;  // never empty once parsed; the root is the last
};

}  // namespace rt
