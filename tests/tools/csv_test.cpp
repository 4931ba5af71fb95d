// CSV: what needs quotes, reading back what was written, line numbers of records that span
// lines, the three ways a text is not CSV, and a stream read one record at a time.
#include "tools/csv.h"

#include <gtest/gtest.h>

#include <sstream>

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

// The records before a fault are delivered as they are read; the fault ends the reading.
TEST(Csv, AStreamIsReadOneRecordAtATimeUpToItsFirstFault) {
    std::istringstream in(
        "\xEF\xBBx,y\r\n"  // the start of a byte order mark is text
        "\"two\r\nlines\",z\r\n"
        "bad\"quote,w\r\n"
        "never,read\r\n");
    CsvReader reader(in);
    CsvRecord record;
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.line, 1u);
    EXPECT_EQ(record.fields, (std::vector<std::string>{"\xEF\xBBx", "y"}));
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.line, 2u);
    EXPECT_EQ(record.fields, (std::vector<std::string>{"two\r\nlines", "z"}));
    EXPECT_FALSE(reader.error());
    EXPECT_FALSE(reader.next(record));
    ASSERT_TRUE(reader.error());
    EXPECT_EQ(reader.error()->line, 4u);
    EXPECT_EQ(reader.error()->what, "a quote inside an unquoted field");
    EXPECT_FALSE(reader.next(record)) << "the fault ends the reading";
}

}  // namespace
}  // namespace vtx::tool
