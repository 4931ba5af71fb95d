// CSV: what needs quotes, reading back what was written, line numbers of records that span
// lines, and the three ways a text is not CSV.
#include "tools/csv.h"

#include <gtest/gtest.h>

namespace vtx::tool {
namespace {

TEST(Csv, QuotesOnlyWhatNeedsItAndReadsItBack) {
    struct Case {
        std::vector<std::string> fields;
        const char* line;
    };
    const Case cases[] = {
        {{"Mail", "alice", "42"}, "Mail,alice,42\r\n"},
        {{"Bank, main"}, "\"Bank, main\"\r\n"},
        {{"say \"hi\"", "x"}, "\"say \"\"hi\"\"\",x\r\n"},
        {{"one\r\ntwo", "cr\ronly", "lf\nonly"}, "\"one\r\ntwo\",\"cr\ronly\",\"lf\nonly\"\r\n"},
        {{"", ""}, ",\r\n"},
        {{""}, "\"\"\r\n"},  // not an empty line, which reading skips
        {{" padded ", "caf\xC3\xA9"}, " padded ,caf\xC3\xA9\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csvLine(c.fields), c.line);
        std::vector<CsvRecord> records;
        CsvError error;
        ASSERT_TRUE(parseCsv(c.line, records, error)) << c.line << ": " << error.what;
        ASSERT_EQ(records.size(), 1u) << c.line;
        EXPECT_EQ(records[0].fields, c.fields) << c.line;
    }
}

TEST(Csv, CountsLinesInsideQuotedFieldsAndTakesLfEnds) {
    const std::string text =
        "\xEF\xBB\xBFname,notes\r\n"  // a byte order mark
        "a,\"first\r\nsecond\r\nthird\"\r\n"
        "\r\n"  // an empty line
        "b,plain\n"
        "c,\"\"";  // no line end at the end
    std::vector<CsvRecord> records;
    CsvError error;
    ASSERT_TRUE(parseCsv(text, records, error)) << error.what;
    ASSERT_EQ(records.size(), 4u);
    const std::size_t lines[] = {1, 2, 6, 7};
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].line, lines[i]) << i;
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"name", "notes"}));
    EXPECT_EQ(records[1].fields[1], "first\r\nsecond\r\nthird");
    EXPECT_EQ(records[2].fields, (std::vector<std::string>{"b", "plain"}));
    EXPECT_EQ(records[3].fields, (std::vector<std::string>{"c", ""}));
}

TEST(Csv, RefusesMalformedTextWithTheLineOfTheFault) {
    struct Case {
        const char* text;
        std::size_t line;
        const char* what;
    };
    const Case cases[] = {
        {"a,b\r\nc,\"open\r\nstill open\r\n", 2, "a quoted field that never ends"},
        {"a,b\r\n\"x\"y,z\r\n", 2, "text after a closing quote"},
        {"a,b\r\nc\r\nx\"y,z\r\n", 3, "a quote inside an unquoted field"},
    };
    for (const Case& c : cases) {
        std::vector<CsvRecord> records;
        CsvError error;
        EXPECT_FALSE(parseCsv(c.text, records, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.what, c.what) << c.text;
    }
}

}  // namespace
}  // namespace vtx::tool
