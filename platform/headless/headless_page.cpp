#include "platform/headless/headless_page.h"

#include <fstream>
#include <sstream>

namespace rt::headless {

namespace {

constexpr const char* kKinds[] = {"text", "memo", "line", "box"};
constexpr const char* kAligns[] = {"left", "centred", "right"};

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

template <typename Enum, std::size_t N>
std::optional<Enum> named(const std::string& word, const char* const (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (word == names[i]) return static_cast<Enum>(i);
    return std::nullopt;
}

std::optional<PageMark> readMark(const std::string& line) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(0, tab));
    std::string kind, align;
    PageMark mark;
    Rect& r = mark.rect;
    if (!(fields >> kind >> r.x >> r.y >> r.width >> r.height >> mark.font.points >>
          mark.font.weight >> align))
        return std::nullopt;
    std::getline(fields >> std::ws, mark.font.name);
    const auto k = named<MarkKind>(kind, kKinds);
    const auto a = named<Align>(align, kAligns);
    if (!k || !a) return std::nullopt;
    mark.kind = *k;
    mark.align = *a;
    mark.text = unescaped(line.substr(tab + 1));
    return mark;
}

}  // namespace

std::string writePageImage(const PageDrawing& page) {
    std::ostringstream out;
    out << "PAGE " << page.width << ' ' << page.height << '\n';
    for (const PageMark& m : page.marks) {
        out << kKinds[static_cast<int>(m.kind)] << ' ' << m.rect.x << ' ' << m.rect.y << ' '
            << m.rect.width << ' ' << m.rect.height << ' ' << m.font.points << ' ' << m.font.weight
            << ' ' << kAligns[static_cast<int>(m.align)] << ' ' << m.font.name << '\t'
            << escaped(m.text) << '\n';
    }
    return out.str();
}

std::optional<PageDrawing> readPageImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string word;
    PageDrawing page;
    if (!(in >> word >> page.width >> page.height) || word != "PAGE") return std::nullopt;
    in.ignore(1);
    for (std::string line; std::getline(in, line);) {
        std::optional<PageMark> mark = readMark(line);
        if (!mark) return std::nullopt;
        page.marks.push_back(std::move(*mark));
    }
    return page;
}

}  // namespace rt::headless
