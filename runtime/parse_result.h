// The outcome of reading a text: the value read, or where and why the text was refused.
// Parsers of the runtime return it instead of throwing, so a malformed description or a
// typed value that does not fit becomes an ordinary answer the caller acts on.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace rt {

struct ParseError {
    std::size_t offset = 0;  // byte offset in the text where reading stopped
    std::string message;
};

template <class T>
class ParseResult {
public:
    ParseResult(T value) : m_outcome(std::move(value)) {}
    ParseResult(ParseError error) : m_outcome(std::move(error)) {}
    // Builds the value in place from its constructor's arguments (no temporary to move).
    template <class... Args>
    explicit ParseResult(std::in_place_t, Args&&... args)
        : m_outcome(std::in_place_index<0>, std::forward<Args>(args)...) {}

    bool ok() const { return std::holds_alternative<T>(m_outcome); }
    const T& value() const { return std::get<T>(m_outcome); }
    const ParseError& error() const { return std::get<ParseError>(m_outcome); }

private:
    std::variant<T, ParseError> m_outcome;
};

}  // namespace rt
