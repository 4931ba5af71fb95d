#include "platform/headless/headless_page_text.h"

#include <algorithm>

namespace rt::headless {

int charactersPerLine(const Font& font, int width) {
    const int characterWidth = std::max(1, font.points * 25 / 3);
    return std::max(1, width / characterWidth);
}

std::vector<std::string> breakPageLines(const std::string& text, const Font& font, int width) {
    const std::size_t fits = static_cast<std::size_t>(charactersPerLine(font, width));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (text.size() - start > fits) {
        // A blank just after the characters that fit ends the line as well as one within them.
        const std::size_t blank = text.rfind(' ', start + fits);
        const std::size_t end =
            blank != std::string::npos && blank >= start ? blank + 1 : start + fits;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    lines.push_back(text.substr(start));
    return lines;
}

int pageLineHeight(const Font& font) {
    return font.points * 50 / 3;
}

}  // namespace rt::headless
