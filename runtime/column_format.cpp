// Reading and writing list column format strings; see column_format.h for the grammar.
#include "runtime/column_format.h"

namespace rt {
namespace {

// Larger widths and indents are no sensible number of dialog units.
constexpr int kMaxUnits = 32767;

ParseError refuse(std::size_t offset, std::string message) {
    return ParseError{offset, std::move(message)};
}

// Plain ASCII digits whatever the locale; the '\0' that peek() gives at the end is none, which
// stops readUnits there.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the string in one forward pass: each read method starts at m_pos and, when it succeeds,
// leaves m_pos just behind what it took. The first error ends the reading, its offset counted from
// the start of the whole string.
class ColumnReader {
public:
    explicit ColumnReader(std::string_view text) : m_text(text) {}

    ParseResult<std::vector<ListColumn>> readAll() {
        if (m_text.empty()) return refuse(0, "no columns");
        std::vector<ListColumn> columns;
        // Each column takes at least a digit and a letter or fails, so the loop ends.
        while (m_pos < m_text.size()) {
            auto column = readColumn();
            if (!column.ok()) return column.error();
            columns.push_back(column.value());
        }
        return columns;
    }

private:
    char peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

    ParseResult<int> readUnits(const char* what) {
        std::size_t from = m_pos;
        int units = 0;
        while (isDigit(peek())) {
            units = units * 10 + (m_text[m_pos++] - '0');
            // Checked after every digit, so the int cannot overflow: the largest value reached is
            // 32767 * 10 + 9.
            if (units > kMaxUnits) return refuse(from, std::string(what) + " too large");
        }
        if (m_pos == from) return refuse(from, std::string(what) + " expected");
        return units;
    }

    ParseResult<ColumnAlignment> readAlignment() {
        switch (peek()) {
            case 'L':
            case 'l':
                ++m_pos;
                return ColumnAlignment::Left;
            case 'R':
            case 'r':
                ++m_pos;
                return ColumnAlignment::Right;
            case 'C':
            case 'c':
                ++m_pos;
                return ColumnAlignment::Centred;
            case 'D':
            case 'd':
                ++m_pos;
                return ColumnAlignment::Decimal;
            default:
                return refuse(m_pos, "alignment L, R, C or D expected");
        }
    }

    // The text up to the next `delimiter`, the opening one already taken.
    ParseResult<std::string_view> readDelimited(char delimiter, const char* what) {
        // An unclosed part is reported at its opening delimiter, one before m_pos, and not at the
        // end of the string.
        std::size_t open = m_pos - 1;
        std::size_t close = m_text.find(delimiter, m_pos);
        if (close == std::string_view::npos)
            return refuse(open, std::string(what) + " not closed by '" + delimiter + "'");
        std::string_view inside = m_text.substr(m_pos, close - m_pos);
        m_pos = close + 1;
        return inside;
    }

    // Nothing separates columns: after the alignment each optional part is tried in turn, and a
    // character that starts none of them is left to the next column. "80L40R" thus gives two
    // columns, the second starting at the '4'.
    ParseResult<ListColumn> readColumn() {
        ListColumn column;
        auto width = readUnits("column width");
        if (!width.ok()) return width.error();
        column.width = width.value();
        auto alignment = readAlignment();
        if (!alignment.ok()) return alignment.error();
        column.alignment = alignment.value();
        if (peek() == '(') {
            ++m_pos;
            auto indent = readUnits("indent");
            if (!indent.ok()) return indent.error();
            if (peek() != ')') return refuse(m_pos, "')' expected after the indent");
            ++m_pos;
            column.indent = indent.value();
        }
        // Taken in any order and even repeated; "80LM|" reads like "80L|M", which is how it is
        // written back.
        for (;; ++m_pos) {
            if (peek() == '|')
                column.rightLine = true;
            else if (peek() == 'M' || peek() == 'm')
                column.resizable = true;
            else
                break;
        }
        // "~~" gives an empty header, which differs from no header and is written back as such.
        if (peek() == '~') {
            ++m_pos;
            auto header = readDelimited('~', "header");
            if (!header.ok()) return header.error();
            column.header = std::string(header.value());
        }
        if (peek() == '@') {
            std::size_t at = m_pos++;
            auto inside = readDelimited('@', "picture");
            if (!inside.ok()) return inside.error();
            // Puts the leading '@' back by starting at `at`: from "@s30@" parsePicture gets
            // "@s30". Its error offset counts from that '@', so `at` is added to it.
            auto picture = parsePicture(m_text.substr(at, inside.value().size() + 1));
            if (!picture.ok())
                return refuse(at + picture.error().offset, "picture: " + picture.error().message);
            column.picture = picture.value();
        }
        return column;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

char alignmentLetter(ColumnAlignment alignment) {
    switch (alignment) {
        case ColumnAlignment::Left:
            return 'L';
        case ColumnAlignment::Right:
            return 'R';
        case ColumnAlignment::Centred:
            return 'C';
        case ColumnAlignment::Decimal:
            return 'D';
    }
    // Reached only by a value outside the enum; with no default above, a compiler can warn about
    // an alignment without a letter.
    return 'L';
}

}  // namespace

ParseResult<std::vector<ListColumn>> parseColumnFormat(std::string_view text) {
    return ColumnReader(text).readAll();
}

std::string formatColumnFormat(const std::vector<ListColumn>& columns) {
    std::string text;
    for (const ListColumn& column : columns) {
        text += std::to_string(column.width);
        text += alignmentLetter(column.alignment);
        if (column.indent) text += '(' + std::to_string(*column.indent) + ')';
        if (column.rightLine) text += '|';
        if (column.resizable) text += 'M';
        if (column.header) text += '~' + *column.header + '~';
        // Only the closing '@' is added, since the source already begins with its own.
        if (column.picture) text += column.picture->source + '@';
    }
    return text;
}

}  // namespace rt
