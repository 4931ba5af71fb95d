// Filter texts: what they select (upper-casing, trailing spaces, case, quoted texts), which
// texts are refused and where, and that no text of bytes, however bad, breaks the reader.
#include "runtime/filter_expression.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "runtime/filter_bindings.h"

namespace rt {
namespace {

// The names the password browse's filters use, bound to two variables.
class FilterTest : public testing::Test {
protected:
    FilterTest() {
        m_bindings.bind("P_:User", m_user);
        m_bindings.bind("BRW1::Sort1:Save:P_:User", m_range);
    }

    ParseResult<FilterExpression> parse(std::string_view text) {
        return FilterExpression::parse(text, m_bindings.scope());
    }

    std::string m_user;
    std::string m_range;
    FilterBindings m_bindings;
};

constexpr std::string_view kBrowseFilter = "UPPER(P_:User) = UPPER(BRW1::Sort1:Save:P_:User)";

TEST_F(FilterTest, ComparesAsTheProgramDoes) {
    struct Case {
        std::string_view filter;
        std::string user;
        std::string range;
        bool matches;
    };
    const Case cases[] = {
        // upper-casing both sides ignores case; without it case counts
        {kBrowseFilter, "alice", "ALICE", true},
        {kBrowseFilter, "Alice", "alicE", true},
        {kBrowseFilter, "alice", "bob", false},
        {"P_:User = BRW1::Sort1:Save:P_:User", "alice", "ALICE", false},
        {"P_:User = BRW1::Sort1:Save:P_:User", "alice", "alice", true},
        {"UPPER(P_:User) = 'ALICE'", "alice", "", true},
        {"P_:User = 'ALICE'", "alice", "", false},
        // trailing spaces never count, leading ones do
        {kBrowseFilter, "alice                         ", "alice", true},
        {"P_:User = 'alice   '", "alice", "", true},
        {"P_:User = ''", "                              ", "", true},
        {"P_:User = 'alice'", " alice", "", false},
        // quoted texts: '' is one quote
        {"P_:User = 'O''Brien'", "O'Brien", "", true},
        {"P_:User = ''''", "'", "", true},
        {"P_:User = 'a=b (c)'", "a=b (c)", "", true},
        // not equal, parentheses, names and UPPER in any case
        {"P_:User <> 'alice'", "alice", "", false},
        {"P_:User <> 'alice'", "bob", "", true},
        {"(UPPER((P_:User))) = ('ALICE')", "alice", "", true},
        {"((P_:User = 'alice'))", "alice", "", true},
        {"upper(p_:user) = Upper(brw1::sort1:save:p_:user)", "alice", "ALICE", true},
        {"UPPER(UPPER(P_:User)) = 'ALICE'", "alice", "", true},
        // Windows-1252 letters: é É, š Š, œ Œ, ž Ž, ÿ Ÿ; ß, µ and ÷ have no capital
        {kBrowseFilter, "\xE9mile", "\xC9MILE", true},
        {kBrowseFilter, "\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F", true},
        {"UPPER(P_:User) = 'STRA\xDF\xB5'", "stra\xDF\xB5", "", true},
        {"UPPER(P_:User) = '\xD7'", "\xF7", "", false},
        {"UPPER(P_:User) = 'STRASS'", "stra\xDF", "", false},
    };
    for (const Case& c : cases) {
        m_user = c.user;
        m_range = c.range;
        const ParseResult<FilterExpression> filter = parse(c.filter);
        ASSERT_TRUE(filter.ok()) << c.filter << ": " << filter.error().message;
        EXPECT_EQ(filter.value().matches(), c.matches) << c.filter << " with " << c.user;
    }
}

TEST_F(FilterTest, ReadsTheValuesAsTheyAreAtEachEvaluation) {
    const ParseResult<FilterExpression> filter = parse(kBrowseFilter);
    ASSERT_TRUE(filter.ok());
    m_range = "ALICE";
    for (const std::string user : {"alice", "bob", "Alice", "carol"}) {
        m_user = user;
        EXPECT_EQ(filter.value().matches(), user == "alice" || user == "Alice") << user;
    }
}

TEST_F(FilterTest, RefusesBadTextsSayingWhereAndWhy) {
    struct Case {
        std::string_view text;
        std::size_t offset;
        std::string_view message;  // a part of it
    };
    const std::string deep = std::string(100, '(') + "P_:User = 'a'" + std::string(100, ')');
    const Case cases[] = {
        {"", 0, "empty"},
        {"  \t ", 0, "empty"},
        {"UPPER(P_:User", 13, "expected ')' but found the end"},
        {"UPPER(P_:User) =", 16, "expected a name"},
        {"= 'a'", 0, "found '='"},
        {"P_:User = 'abc", 10, "quoted text has no end"},
        {"(P_:User = 'a'", 14, "expected ')'"},
        {"P_:User = 'a')", 13, "unexpected ')'"},
        {"P_:User", 0, "compares nothing"},
        {"'a'", 0, "compares nothing"},
        {"P_:User P_:User", 8, "unexpected the name P_:User"},
        {"P_:User = 'a' = 'b'", 14, "unexpected '='"},
        {"P_:User == 'a'", 9, "found '='"},
        {"UPPER(P_:User = 'a') = 'b'", 6, "cannot be upper-cased"},
        {"(P_:User = 'a') = 'b'", 0, "cannot be compared"},
        {"'b' = (P_:User = 'a')", 6, "cannot be compared"},
        {"UPPER() = 'a'", 6, "found ')'"},
        {"()", 1, "found ')'"},
        {"Nobody = 'a'", 0, "unknown name Nobody"},
        {"UPPER(P_:User) = UPPER(U_:Name)", 23, "unknown name U_:Name"},
        {"UPPER = 'a'", 0, "unknown name UPPER"},
        {"P_:User < 'a'", 8, "unexpected character '<'"},
        {"P_:User > 'a'", 8, "unexpected character '>'"},
        {"1 = P_:User", 0, "unexpected character '1'"},
        {"P_:User = \"a\"", 10, "unexpected character '\"'"},
        {"\x01", 0, "unexpected byte 01h"},
        {"\xFF\xFE", 0, "unexpected byte FFh"},
        {std::string_view("P_:User = 'a'\0", 14), 13, "unexpected byte 00h"},
        {deep, 64, "nests too deeply"},
    };
    for (const Case& c : cases) {
        const ParseResult<FilterExpression> filter = parse(c.text);
        ASSERT_FALSE(filter.ok()) << c.text;
        EXPECT_EQ(filter.error().offset, c.offset) << c.text;
        EXPECT_NE(filter.error().message.find(c.message), std::string::npos)
            << c.text << ": " << filter.error().message;
    }
    const std::string nested = std::string(60, '(') + "P_:User = 'a'" + std::string(60, ')');
    m_user = "a";
    ASSERT_TRUE(parse(nested).ok());
    EXPECT_TRUE(parse(nested).value().matches());
}

// Texts pieced together from the grammar's fragments and stray bytes: each is either read
// and evaluated or refused at an offset inside the text.
TEST_F(FilterTest, NoTextBreaksTheReader) {
    const std::string_view pieces[] = {"UPPER",
                                       "upper(",
                                       "(",
                                       ")",
                                       "=",
                                       "<>",
                                       "<",
                                       "'",
                                       "''",
                                       "'x'",
                                       "P_:User",
                                       " ",
                                       "BRW1::Sort1:Save:P_:User",
                                       "Nobody",
                                       ":",
                                       "_",
                                       "9",
                                       "\xE9",
                                       std::string_view("\0", 1),
                                       "\xFF",
                                       "\t",
                                       "\n"};
    std::mt19937 random(20261215);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> byte(0, 255);
    int read = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) {
            if (n % 7 == 0)
                text += static_cast<char>(byte(random));
            else
                text += pieces[piece(random)];
        }
        const ParseResult<FilterExpression> filter = parse(text);
        if (filter.ok()) {
            ++read;
            filter.value().matches();
        } else {
            EXPECT_LE(filter.error().offset, text.size()) << text;
            EXPECT_FALSE(filter.error().message.empty()) << text;
        }
    }
    EXPECT_GT(read, 0);  // the mix does reach the evaluator
}

}  // namespace
}  // namespace rt
