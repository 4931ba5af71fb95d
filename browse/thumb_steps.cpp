#include "browse/thumb_steps.h"

#include <algorithm>

#include "text/ascii.h"

namespace browse {

namespace {

// Characters of a tail read as digits: four, the most significant first.
constexpr std::size_t kTailLength = 4;

// The punctuation a step alphabet may hold (the pound sign in Windows-1252).
constexpr std::string_view kPunctuation = "`!\"\xA3$%^&*()'-=_+][#;~@:/.,?\\| ";

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool isUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}
bool isLower(unsigned char c) {
    return c >= 'a' && c <= 'z';
}

// The value's first `width` characters, blanks where it is shorter.
std::string cut(std::string_view value, std::size_t width) {
    std::string cutValue(value.substr(0, width));
    cutValue.resize(width, ' ');
    return cutValue;
}

// A tail as a number in base n + 1: each character counts as its place in the alphabet
// (from 1), and as 0 past the tail's last non-blank or when the alphabet lacks it.
std::int64_t tailNumber(const std::string& tail, const std::string& alphabet) {
    const std::size_t used = txt::trimmedRight(tail).size();
    const auto base = static_cast<std::int64_t>(alphabet.size()) + 1;
    std::int64_t number = 0;
    for (std::size_t i = 0; i < kTailLength; ++i) {
        const std::size_t place = i < used ? alphabet.find(tail[i]) : std::string::npos;
        number =
            number * base + (place == std::string::npos ? 0 : static_cast<std::int64_t>(place) + 1);
    }
    return number;
}

// The four characters of a number in base n + 1; a digit 0 gives the first character too.
std::string tailOf(std::int64_t number, const std::string& alphabet) {
    const auto base = static_cast<std::int64_t>(alphabet.size()) + 1;
    std::string tail(kTailLength, ' ');
    for (std::size_t i = kTailLength; i-- > 0;) {
        std::int64_t digit = number % base;
        if (digit < 0) digit += base;
        number = (number - digit) / base;
        tail[i] = alphabet[digit == 0 ? 0 : static_cast<std::size_t>(digit) - 1];
    }
    return tail;
}

}  // namespace

std::string stepAlphabet(int flags) {
    std::string alphabet;
    for (int code = 1; code <= 255; ++code) {
        const auto c = static_cast<unsigned char>(code);
        bool wanted;
        if (isDigit(c))
            wanted = (flags & step_chars::Digits) != 0;
        else if (kPunctuation.find(static_cast<char>(c)) != std::string_view::npos)
            wanted = (flags & step_chars::Punctuation) != 0;
        else
            wanted = (flags & step_chars::Letters) != 0 &&
                     (isUpper(c) || (isLower(c) && (flags & step_chars::CaseSensitive) != 0));
        if (wanted) alphabet += static_cast<char>(c);
    }
    return alphabet;
}

std::array<std::string, kThumbSteps> textSteps(std::string_view lowValue,
                                               std::string_view highValue, std::size_t width,
                                               int flags) {
    const std::string alphabet = stepAlphabet(flags);
    const std::string low = cut(lowValue, width);
    std::string high = cut(highValue, width);
    // A high value shorter than the field reaches up to the alphabet's last character, so
    // that a low value that begins it still leaves the high value a tail.
    const std::size_t highLength = txt::trimmedRight(highValue).size();
    if (highLength < width && !alphabet.empty()) {
        high = std::string(highValue.substr(0, highLength));
        high.resize(width + 1, alphabet.back());
    }

    std::size_t common = 0;
    while (common < width && low[common] == high[common])
        ++common;
    const std::string prefix = low.substr(0, common);
    auto tail = [&](const std::string& value) {
        std::string t =
            cut(std::string_view(value).substr(std::min(common, value.size())), kTailLength);
        const bool folded = (flags & step_chars::Letters) && !(flags & step_chars::CaseSensitive);
        if (folded) t = txt::asciiUpper(t);
        return t;
    };
    const std::string lowTail = tail(low);
    const std::string highTail = tail(high);
    const std::int64_t lowNumber = tailNumber(lowTail, alphabet);
    const std::int64_t step = (tailNumber(highTail, alphabet) - lowNumber) / (kThumbSteps - 1);

    // An entry is a value of the key field: cut to its width, trailing blanks dropped.
    auto entry = [width](std::string_view value) {
        return std::string(txt::trimmedRight(value.substr(0, width)));
    };
    std::array<std::string, kThumbSteps> steps;
    steps.front() = entry(prefix + lowTail);
    steps.back() = entry(prefix + highTail);
    for (int i = 1; i < kThumbSteps - 1; ++i) {
        const std::string middle =
            alphabet.empty() ? lowTail : tailOf(lowNumber + step * i, alphabet);
        steps[i] = entry(prefix + middle);
    }
    return steps;
}

std::array<double, kThumbSteps> numberSteps(double low, double high) {
    const double step = (high - low) / (kThumbSteps - 1);
    std::array<double, kThumbSteps> steps;
    for (int i = 0; i < kThumbSteps; ++i)
        steps[i] = low + step * i;
    steps.front() = low;
    steps.back() = high;
    return steps;
}

}  // namespace browse
