// Error texts: the file layer's numbers, the operating-system range, and numbers without one.
#include "vtx/error_text.h"

#include <gtest/gtest.h>

namespace vtx {
namespace {

TEST(ErrorText, NamesEveryNumberItKnowsAndSaysSoForOthers) {
    struct Case {
        ErrorCode code;
        const char* text;
    };
    const Case cases[] = {
        {2, "File Not Found"},
        {36, "Invalid Data File"},
        {78, "Invalid Number Of Parameters "},  // the trailing space is the text's own
        {89, "Record Changed By Another Station"},
        {301, "Invalid Function"},
        {339, "Handle Disk Full"},
        {391, "Unknown Error"},
        {0, "Unknown Error Posted : 0"},
        {6, "Unknown Error Posted : 6"},
        {314, "Unknown Error Posted : 314"},
        {392, "Unknown Error Posted : 392"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorText(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace vtx
