// CSV as RFC 4180 has it: fields separated by commas, records by line ends; a field that
// holds a comma, a quote, CR or LF is quoted, with its quotes doubled.
//
// Writing ends every line with CRLF, and writes a record of one empty field as "" so that
// it is not an empty line. Reading takes CRLF or LF line ends, skips a UTF-8 byte order
// mark and empty lines, and refuses text after a closing quote, a quote inside an
// unquoted field and a quoted field that never ends.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vtx::tool {

// One record as a line, with its CRLF.
std::string csvLine(const std::vector<std::string>& fields);

struct CsvRecord {
    std::size_t line = 0;  // where the record begins, from 1
    std::vector<std::string> fields;
};

struct CsvError {
    std::size_t line = 0;
    std::string what;
};

// Reads a CSV text one record at a time, holding no more of it than the record being read:
//
//   CsvReader reader(in);
//   CsvRecord record;
//   while (reader.next(record)) use(record);
//   if (reader.error()) ...;  // else the text ended
class CsvReader {
public:
    // `in` must outlive the reader.
    explicit CsvReader(std::istream& in);

    // The next record; false at the end of the text, or at the first error, which then
    // stays in error() and ends the reading.
    bool next(CsvRecord& record);
    const std::optional<CsvError>& error() const { return m_error; }

private:
    static constexpr int kEnd = std::char_traits<char>::eof();

    int peek();
    int get();
    bool take(char c);
    bool lineEnd();
    bool fail(std::size_t line, const char* what);
    void skipByteOrderMark();
    bool readField(std::string& field);
    bool readQuoted(std::string& field);
    bool readUnquoted(std::string& field);

    std::istream& m_in;
    std::string m_ahead;  // characters given back, the next one last
    std::size_t m_line = 1;
    std::optional<CsvError> m_error;
};

// All records of a text; false, with the first error, when it is not CSV.
bool parseCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error);

}  // namespace vtx::tool
