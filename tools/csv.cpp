// CSV writing and reading.
#include "tools/csv.h"

#include <algorithm>

namespace vtx::tool {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool needsQuotes(std::string_view field) {
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

// Reads records one field at a time; `at` is always the next unread character.
class CsvParser {
public:
    explicit CsvParser(std::string_view text) : m_text(text) {
        if (m_text.starts_with(kByteOrderMark)) m_text.remove_prefix(kByteOrderMark.size());
    }

    bool parse(std::vector<CsvRecord>& records, CsvError& error) {
        while (m_at < m_text.size()) {
            if (lineEnd()) continue;  // an empty line
            CsvRecord record;
            record.line = m_line;
            do {
                std::string field;
                if (!readField(field, error)) return false;
                record.fields.push_back(std::move(field));
            } while (take(','));
            if (m_at < m_text.size() && !lineEnd()) {
                error = {m_line, "text after a closing quote"};
                return false;
            }
            records.push_back(std::move(record));
        }
        return true;
    }

private:
    bool take(char c) {
        if (m_at >= m_text.size() || m_text[m_at] != c) return false;
        ++m_at;
        return true;
    }

    // Consumes a CRLF or LF line end.
    bool lineEnd() {
        const std::string_view rest = m_text.substr(m_at);
        const std::size_t length = rest.starts_with("\r\n") ? 2 : rest.starts_with('\n') ? 1 : 0;
        if (length == 0) return false;
        m_at += length;
        ++m_line;
        return true;
    }

    bool readField(std::string& field, CsvError& error) {
        if (!take('"')) {
            const std::size_t end = std::min(m_text.find_first_of(",\n", m_at), m_text.size());
            field = m_text.substr(m_at, end - m_at);
            if (field.ends_with('\r') && end < m_text.size() && m_text[end] == '\n')
                field.pop_back();  // the CR of a CRLF
            if (field.find('"') != std::string::npos) {
                error = {m_line, "a quote inside an unquoted field"};
                return false;
            }
            m_at += field.size();
            return true;
        }
        const std::size_t opened = m_line;
        for (;;) {
            const std::size_t quote = m_text.find('"', m_at);
            if (quote == std::string_view::npos) {
                error = {opened, "a quoted field that never ends"};
                return false;
            }
            const std::string_view part = m_text.substr(m_at, quote - m_at);
            for (const char c : part)
                if (c == '\n') ++m_line;
            field += part;
            m_at = quote + 1;
            if (!take('"')) return true;
            field += '"';
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::size_t m_line = 1;
};

}  // namespace

std::string csvLine(const std::vector<std::string>& fields) {
    if (fields.size() == 1 && fields.front().empty()) return "\"\"\r\n";
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) line += ',';
        const std::string& field = fields[i];
        if (!needsQuotes(field)) {
            line += field;
            continue;
        }
        line += '"';
        for (const char c : field) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line + "\r\n";
}

bool parseCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error) {
    return CsvParser(text).parse(records, error);
}

}  // namespace vtx::tool
