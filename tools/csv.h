// CSV as RFC 4180 has it: fields separated by commas, records by line ends; a field that
// holds a comma, a quote, CR or LF is quoted, with its quotes doubled.
//
// Writing ends every line with CRLF, and writes a record of one empty field as "" so that
// it is not an empty line. Reading takes CRLF or LF line ends, skips a UTF-8 byte order
// mark and empty lines, and refuses text after a closing quote, a quote inside an
// unquoted field and a quoted field that never ends.
#pragma once

#include <cstddef>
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

// All records of a text; false, with the first error, when it is not CSV.
bool parseCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error);

}  // namespace vtx::tool
