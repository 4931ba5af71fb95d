// Bindings of text and integer variables.
#include "runtime/binding.h"

#include <charconv>

namespace rt {

Binding bind(std::string& variable) {
    return {[&variable] { return variable; },
            [&variable](const std::string& text) { variable = text; }};
}

// Text that is not a number leaves 0, as a numeric control would store it.
Binding bind(std::int32_t& variable) {
    return {[&variable] { return std::to_string(variable); },
            [&variable](const std::string& text) {
                const char* begin = text.data();
                const char* end = begin + text.size();
                while (begin != end && *begin == ' ')
                    ++begin;
                std::int32_t value = 0;
                std::from_chars(begin, end, value);
                variable = value;
            }};
}

}  // namespace rt
