// Thumb steps: the worked examples of text and numeric step tables, the step alphabets, and
// the tails' treatment of case, blanks and characters outside the alphabet.
#include "browse/thumb_steps.h"

#include <gtest/gtest.h>

#include <string>

namespace browse {
namespace {

TEST(ThumbSteps, TextStepsRunEvenlyFromTheLowTailToTheHighTail) {
    const auto steps = textSteps("ALPHA", "ALPHORN", 30);
    // The tails "A   " and "ORNZ" are 19,683 and 308,771 in base 27 over A to Z: a step of
    // 2,920. Entry 2 is 22,603 (A, D, 0, D: a 0 digit shows as the first letter), entry 99
    // 305,843 (O, N, N, N).
    EXPECT_EQ(steps.front(), "ALPHA");
    EXPECT_EQ(steps[1], "ALPHADAD");
    EXPECT_EQ(steps[98], "ALPHONNN");
    EXPECT_EQ(steps.back(), "ALPHORNZ");
    for (int i = 1; i < kThumbSteps; ++i) {
        EXPECT_EQ(steps[i].substr(0, 4), "ALPH") << i;
        EXPECT_LE(steps[i - 1], steps[i]) << i;
    }
}

TEST(ThumbSteps, EdgeCasesOfTextSteps) {
    struct Case {
        const char* name;
        std::string low;
        std::string high;
        std::size_t width;
        std::string first;
        std::string middle;  // entry 50
        std::string last;
    };
    const Case cases[] = {
        {"equal over the whole width", "ABCDE", "ABCDE", 5, "ABCDE", "ABCDE", "ABCDE"},
        // "ABC" is padded to ABCZZZ, so the high tail is CZZZ against the blank low tail.
        {"a low value that begins the high one", "AB", "ABC", 5, "AB", "AB", "ABCZZ"},
        // The prefix stays as the low value has it; the tails count as capitals.
        {"small letters in the tails count as capitals", "ab", "az", 2, "aB", "aM", "aZ"},
        // The low tail "1   " counts as 0: entry 50 is 5,169 x 49 = L, W, K, U.
        {"digits in a tail count as 0", "A1", "AZ", 2, "A1", "AL", "AZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto steps = textSteps(c.low, c.high, c.width);
        EXPECT_EQ(steps.front(), c.first);
        EXPECT_EQ(steps[49].substr(0, c.middle.size()), c.middle);
        EXPECT_EQ(steps.back(), c.last);
    }
}

TEST(ThumbSteps, AlphabetsFollowTheFlags) {
    EXPECT_EQ(stepAlphabet(step_chars::Letters), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(stepAlphabet(step_chars::Digits), "0123456789");
    EXPECT_EQ(stepAlphabet(step_chars::Letters | step_chars::CaseSensitive).size(), 52u);
    const std::string punctuation = stepAlphabet(step_chars::Punctuation);
    EXPECT_EQ(punctuation.size(), 30u);
    EXPECT_EQ(punctuation.front(), ' ');
    EXPECT_EQ(punctuation.back(), '\xA3');
}

TEST(ThumbSteps, NumberStepsRunLinearly) {
    const auto steps = numberSteps(1, 250);
    EXPECT_EQ(steps.front(), 1);
    EXPECT_EQ(steps.back(), 250);
    EXPECT_NEAR(steps[49], 124.2, 0.1);
}

}  // namespace
}  // namespace browse
