// CSV writing and reading.
#include "tools/csv.h"

#include <sstream>

namespace vtx::tool {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool needsQuotes(std::string_view field) {
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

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

CsvReader::CsvReader(std::istream& in) : m_in(in) {
    skipByteOrderMark();
}

int CsvReader::peek() {
    return m_ahead.empty() ? m_in.peek() : std::char_traits<char>::to_int_type(m_ahead.back());
}

int CsvReader::get() {
    if (m_ahead.empty()) return m_in.get();
    const char c = m_ahead.back();
    m_ahead.pop_back();
    return std::char_traits<char>::to_int_type(c);
}

bool CsvReader::take(char c) {
    if (peek() != std::char_traits<char>::to_int_type(c)) return false;
    get();
    return true;
}

// Consumes a CRLF or LF line end; a CR alone is given back.
bool CsvReader::lineEnd() {
    if (take('\n')) {
        ++m_line;
        return true;
    }
    if (!take('\r')) return false;
    if (take('\n')) {
        ++m_line;
        return true;
    }
    m_ahead.push_back('\r');
    return false;
}

bool CsvReader::fail(std::size_t line, const char* what) {
    m_error = CsvError{line, what};
    return false;
}

void CsvReader::skipByteOrderMark() {
    std::string read;
    while (read.size() < kByteOrderMark.size() && peek() != kEnd &&
           std::char_traits<char>::to_char_type(peek()) == kByteOrderMark[read.size()])
        read += std::char_traits<char>::to_char_type(get());
    if (read.size() == kByteOrderMark.size()) return;
    m_ahead.assign(read.rbegin(), read.rend());
}

bool CsvReader::next(CsvRecord& record) {
    if (m_error) return false;
    while (lineEnd()) {
        // an empty line
    }
    if (peek() == kEnd) return false;
    record.line = m_line;
    record.fields.clear();
    do {
        record.fields.emplace_back();
        if (!readField(record.fields.back())) return false;
    } while (take(','));
    if (peek() != kEnd && !lineEnd()) return fail(m_line, "text after a closing quote");
    return true;
}

bool CsvReader::readField(std::string& field) {
    return take('"') ? readQuoted(field) : readUnquoted(field);
}

bool CsvReader::readQuoted(std::string& field) {
    const std::size_t opened = m_line;
    for (;;) {
        const int c = get();
        if (c == kEnd) return fail(opened, "a quoted field that never ends");
        if (c == '"' && !take('"')) return true;
        if (c == '\n') ++m_line;
        field += std::char_traits<char>::to_char_type(c);
    }
}

// Up to the next comma or line end; the CR of a CRLF is not the field's.
bool CsvReader::readUnquoted(std::string& field) {
    for (int c = peek(); c != kEnd && c != ',' && c != '\n'; c = peek()) {
        if (c == '"') return fail(m_line, "a quote inside an unquoted field");
        field += std::char_traits<char>::to_char_type(get());
    }
    if (field.ends_with('\r') && peek() == '\n') {
        field.pop_back();
        m_ahead.push_back('\r');
    }
    return true;
}

bool parseCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error) {
    std::istringstream in{std::string(text)};
    CsvReader reader(in);
    for (CsvRecord record; reader.next(record);)
        records.push_back(std::move(record));
    if (!reader.error()) return true;
    error = *reader.error();
    return false;
}

}  // namespace vtx::tool
