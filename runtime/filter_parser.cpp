// A recursive-descent reader of filter texts; errors end it at the first fault found.
#include "runtime/filter_parser.h"

#include <optional>
#include <utility>
#include <vector>

#include "runtime/filter_tokenizer.h"
#include "text/ascii.h"

namespace rt {

namespace {

// Bounds the recursion here and later in FilterExpression::text, as each '(' or UPPER( goes one
// level down. 63 nested parentheses still pass; the operand inside a 64th is refused.
constexpr int kMaxDepth = 64;

// Reads an operand, optionally followed by one comparison sign and a second operand; parentheses
// and UPPER( start the same again one level deeper. Each step adds its nodes to m_tree, operands
// before the node that uses them. A method that fails has put the reason in m_error, and its
// callers return at once, so the first error survives.
class FilterParser {
public:
    FilterParser(std::vector<FilterToken> tokens, const NameScope& scope)
        : m_tokens(std::move(tokens)), m_scope(scope) {}

    ParseResult<FilterTree> parse();

private:
    // A parsed expression: its node, whether it is a truth, and where it begins.
    struct Parsed {
        std::size_t node = 0;
        bool truth = false;
        std::size_t offset = 0;
    };

    std::optional<Parsed> expression(int depth);
    std::optional<Parsed> operand(int depth);
    std::optional<Parsed> upper(const FilterToken& name, int depth);
    std::optional<Parsed> name(const FilterToken& token);
    // Reads the ")" that closes an expression.
    bool close();
    bool textOperand(const Parsed& parsed, const char* where);

    // Needs no bounds check: the End token is never taken, since each take() follows a check for
    // another kind.
    const FilterToken& current() const { return m_tokens[m_at]; }
    // The reference stays good after the step, as m_tokens does not change while parsing.
    const FilterToken& take() { return m_tokens[m_at++]; }
    std::size_t add(FilterNode node);
    std::nullopt_t fail(std::size_t offset, std::string message);

    std::vector<FilterToken> m_tokens;  // ends with End
    std::size_t m_at = 0;
    const NameScope& m_scope;
    FilterTree m_tree;
    std::optional<ParseError> m_error;
};

ParseResult<FilterTree> FilterParser::parse() {
    if (current().kind == FilterTokenKind::End) return ParseError{0, "the filter is empty"};
    const std::optional<Parsed> filter = expression(0);
    if (!filter) return *m_error;
    // One comparison is all a filter holds, so in a = b = c the second sign is refused here.
    if (current().kind != FilterTokenKind::End)
        return ParseError{current().offset, "unexpected " + describeToken(current())};
    if (!filter->truth) return ParseError{filter->offset, "the filter compares nothing"};
    // Moves the tree out, so a parser reads one text only.
    return std::move(m_tree);
}

std::optional<FilterParser::Parsed> FilterParser::expression(int depth) {
    const std::optional<Parsed> left = operand(depth);
    if (!left) return std::nullopt;
    const FilterTokenKind kind = current().kind;
    // With no sign the operand passes through with its own truth, which lets (a = b) stand as a
    // whole filter.
    if (kind != FilterTokenKind::Equal && kind != FilterTokenKind::NotEqual) return left;
    take();
    const std::optional<Parsed> right = operand(depth);
    if (!right) return std::nullopt;
    // Looked at only after both sides were read, so a fault in reading the right side is reported
    // first.
    if (!textOperand(*left, "compared") || !textOperand(*right, "compared")) return std::nullopt;
    FilterNode node;
    node.kind = kind == FilterTokenKind::Equal ? FilterNodeKind::Equal : FilterNodeKind::NotEqual;
    node.left = left->node;
    node.right = right->node;
    return Parsed{add(std::move(node)), true, left->offset};
}

std::optional<FilterParser::Parsed> FilterParser::operand(int depth) {
    if (depth >= kMaxDepth) return fail(current().offset, "the filter nests too deeply");
    const FilterToken& token = current();
    switch (token.kind) {
        case FilterTokenKind::Name:
            take();
            // UPPER is a function only before '('; elsewhere it is looked up as a name.
            if (txt::sameIgnoringCase(token.text, "UPPER") &&
                current().kind == FilterTokenKind::Open)
                return upper(token, depth);
            return name(token);
        case FilterTokenKind::Text: {
            take();
            FilterNode node;
            node.literal = token.text;
            return Parsed{add(std::move(node)), false, token.offset};
        }
        case FilterTokenKind::Open: {
            take();
            std::optional<Parsed> inner = expression(depth + 1);
            if (!inner || !close()) return std::nullopt;
            // Errors about the whole group then point at its '(' and not at its first word.
            inner->offset = token.offset;
            return inner;
        }
        default:
            return fail(token.offset, "expected a name, a quoted text, UPPER or '(' but found " +
                                          describeToken(token));
    }
}

std::optional<FilterParser::Parsed> FilterParser::upper(const FilterToken& name, int depth) {
    take();  // "("
    const std::optional<Parsed> argument = expression(depth + 1);
    if (!argument || !textOperand(*argument, "upper-cased") || !close()) return std::nullopt;
    FilterNode node;
    node.kind = FilterNodeKind::Upper;
    node.left = argument->node;
    return Parsed{add(std::move(node)), false, name.offset};
}

std::optional<FilterParser::Parsed> FilterParser::name(const FilterToken& token) {
    std::optional<FilterValue> value = m_scope ? m_scope(token.text) : std::nullopt;
    if (!value) return fail(token.offset, "unknown name " + token.text);
    FilterNode node;
    node.kind = FilterNodeKind::Value;
    // Keeps the source and not its present text: the tree is evaluated later, for each record.
    node.value = std::move(*value);
    return Parsed{add(std::move(node)), false, token.offset};
}

bool FilterParser::close() {
    if (current().kind == FilterTokenKind::Close) {
        take();
        return true;
    }
    fail(current().offset, "expected ')' but found " + describeToken(current()));
    return false;
}

bool FilterParser::textOperand(const Parsed& parsed, const char* where) {
    if (!parsed.truth) return true;
    fail(parsed.offset, std::string("a comparison cannot be ") + where);
    return false;
}

std::size_t FilterParser::add(FilterNode node) {
    // Nodes refer to each other by index, which stays right when the vector moves its storage.
    m_tree.nodes.push_back(std::move(node));
    return m_tree.nodes.size() - 1;
}

std::nullopt_t FilterParser::fail(std::size_t offset, std::string message) {
    m_error = ParseError{offset, std::move(message)};
    return std::nullopt;
}

}  // namespace

ParseResult<FilterTree> parseFilterTree(std::string_view text, const NameScope& scope) {
    ParseResult<std::vector<FilterToken>> tokens = tokenizeFilter(text);
    if (!tokens.ok()) return tokens.error();
    // The parser holds only a reference to the scope, which is enough as the parser is gone when
    // this returns.
    return FilterParser(tokens.value(), scope).parse();
}

}  // namespace rt
