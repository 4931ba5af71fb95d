// FilterExpression: a filter text read once (filter_parser.h gives the grammar) and then
// evaluated for every record a view reads. Its names were resolved when it was read, so
// evaluation cannot meet an unknown name: it only reads the current values of its names,
// upper-cases and compares them as filter_text.h says.
//
// The scope's value sources must outlive the expression.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "runtime/filter_scope.h"
#include "runtime/filter_tree.h"
#include "runtime/parse_result.h"

namespace rt {

class FilterExpression {
public:
    static ParseResult<FilterExpression> parse(std::string_view text, const NameScope& scope);

    // Whether the filter holds for the values its names have now.
    bool matches() const;

private:
    explicit FilterExpression(FilterTree tree) : m_tree(std::move(tree)) {}

    bool truth(std::size_t node) const;
    std::string text(std::size_t node) const;

    FilterTree m_tree;
};

}  // namespace rt
