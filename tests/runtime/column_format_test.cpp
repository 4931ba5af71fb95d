// List column formats: the program's format strings, the rest of the grammar, and the
// refusal of malformed strings (they come back from a user-editable INI file).
#include "runtime/column_format.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

std::vector<ListColumn> columns(std::string_view text) {
    auto parsed = parseColumnFormat(text);
    EXPECT_TRUE(parsed.ok()) << text << ": " << (parsed.ok() ? "" : parsed.error().message);
    return parsed.ok() ? parsed.value() : std::vector<ListColumn>{};
}

void expectColumn(const ListColumn& column, int width, std::optional<int> indent, bool line,
                  bool resizable, std::string_view header, std::string_view picture) {
    EXPECT_EQ(column.width, width);
    EXPECT_EQ(column.alignment, ColumnAlignment::Left);
    EXPECT_EQ(column.indent, indent);
    EXPECT_EQ(column.rightLine, line);
    EXPECT_EQ(column.resizable, resizable);
    EXPECT_EQ(column.header, std::optional<std::string>(header));
    ASSERT_TRUE(column.picture.has_value());
    EXPECT_EQ(column.picture->source, picture);
    EXPECT_EQ(column.picture->kind, PictureKind::Text);
}

TEST(ColumnFormat, ReadsTheUserList) {
    auto list = columns("80L(2)|M~Name~@s30@");
    ASSERT_EQ(list.size(), 1u);
    expectColumn(list[0], 80, 2, true, true, "Name", "@s30");
    EXPECT_EQ(list[0].picture->width, 30);
}

TEST(ColumnFormat, ReadsThePasswordBrowsesFourColumns) {
    auto list =
        columns("80L(2)|M~Service~@s30@80L(2)|M~URL~@s90@80L(2)|M~Name~@s30@80L(2)|M~Notes~@s255@");
    ASSERT_EQ(list.size(), 4u);
    expectColumn(list[0], 80, 2, true, true, "Service", "@s30");
    expectColumn(list[1], 80, 2, true, true, "URL", "@s90");
    expectColumn(list[2], 80, 2, true, true, "Name", "@s30");
    expectColumn(list[3], 80, 2, true, true, "Notes", "@s255");
}

TEST(ColumnFormat, TipListHasNoLineAndCannotBeResized) {
    auto list = columns("1020L~Tip~@s255@");
    ASSERT_EQ(list.size(), 1u);
    expectColumn(list[0], 1020, std::nullopt, false, false, "Tip", "@s255");
}

TEST(ColumnFormat, ReadsTheOtherAlignmentsAndOptionalParts) {
    auto list = columns("40R50c(3)~~30D@n_5@12LM|7L|");
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].alignment, ColumnAlignment::Right);
    EXPECT_FALSE(list[0].header.has_value());
    EXPECT_FALSE(list[0].picture.has_value());
    EXPECT_EQ(list[1].alignment, ColumnAlignment::Centred);
    EXPECT_EQ(list[1].indent, 3);
    EXPECT_EQ(list[1].header, "");  // present but empty, unlike a missing header
    EXPECT_EQ(list[2].alignment, ColumnAlignment::Decimal);
    EXPECT_EQ(list[2].picture->kind, PictureKind::Number);
    EXPECT_TRUE(list[3].rightLine && list[3].resizable);
    EXPECT_TRUE(list[4].rightLine && !list[4].resizable);
}

// The browses write their format back to the INI file after the user drags a column.
TEST(ColumnFormat, WritesBackWhatItRead) {
    const std::string_view formats[] = {
        "80L(2)|M~Name~@s30@",
        "80L(2)|M~Service~@s30@80L(2)|M~URL~@s90@80L(2)|M~Name~@s30@80L(2)|M~Notes~@s255@",
        "1020L~Tip~@s255@",
        "40R50C(3)~~30D@n_5@12L|M",
        "0L(0)@pPage <<<#p@",
    };
    for (std::string_view format : formats)
        EXPECT_EQ(formatColumnFormat(columns(format)), format);

    EXPECT_EQ(formatColumnFormat(columns("12lM|")), "12L|M");
    auto dragged = columns("80L(2)|M~Service~@s30@80L(2)|M~URL~@s90@");
    dragged[0].width = 113;
    EXPECT_EQ(formatColumnFormat(dragged), "113L(2)|M~Service~@s30@80L(2)|M~URL~@s90@");
}

TEST(ColumnFormat, RefusesMalformedStringsWithTheOffsetOfTheFault) {
    struct Case {
        std::string_view text;
        std::size_t offset;
    };
    const Case cases[] = {
        {"", 0},
        {"L", 0},
        {"80", 2},
        {"80X", 2},
        {"80L(", 4},
        {"80L(2", 5},
        {"80L(x)", 4},
        {"80L()", 4},
        {"80L~Name", 3},
        {"80L~Name~@s30", 9},
        {"80L@x30@", 4},
        {"80L@s@", 5},
        {"80L@s30@x", 8},
        {"99999L", 0},
        {"80L(99999)", 4},
        {"80L~a~~b~", 6},
        {"80L(2)|M~Name~@s30@80", 21},
        {"80L(2)|M~Name~@s30@,80L", 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = parseColumnFormat(c.text);
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error().offset, c.offset) << parsed.error().message;
        EXPECT_FALSE(parsed.error().message.empty());
    }
}

// Every cut and every one-character deletion of a real format either reads or is refused
// with an offset inside the text; what reads writes back to a string that reads the same.
TEST(ColumnFormat, DamagedFormatsAreReadOrRefusedNeverMisread) {
    const std::string format =
        "80L(2)|M~Service~@s30@80L(2)|M~URL~@s90@80L(2)|M~Name~@s30@80L(2)|M~Notes~@s255@";
    std::vector<std::string> damaged;
    for (std::size_t i = 0; i < format.size(); ++i) {
        damaged.push_back(format.substr(0, i));
        damaged.push_back(format.substr(0, i) + format.substr(i + 1));
    }
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        auto parsed = parseColumnFormat(text);
        if (!parsed.ok()) {
            EXPECT_LE(parsed.error().offset, text.size());
            continue;
        }
        std::string written = formatColumnFormat(parsed.value());
        auto reread = parseColumnFormat(written);
        ASSERT_TRUE(reread.ok());
        EXPECT_EQ(formatColumnFormat(reread.value()), written);
    }
}

}  // namespace
}  // namespace rt
