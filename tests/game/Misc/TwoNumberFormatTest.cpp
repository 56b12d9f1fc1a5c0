/*
 * Checks that FormatTwoNumbers fills the first two %d of a format, turns %% into a single % and
 * copies other conversions as they stand.
 */
#include "game/Misc/TwoNumberFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TwoNumberFormatTest, FillsOnlyTheFirstTwoNumbers)
{
    struct Case {
        const char* format;
        const char* expected;
    };
    // A third %d stays as text, and so does a lone % at the end.
    const Case cases[] = {
        { "Found %d of %d", "Found 3 of 10" },
        { "%d/%d", "3/10" },
        { "%d%% done", "3% done" },
        { "%s %s %n", "%s %s %n" },
        { "%d %s %d %n %d", "3 %s 10 %n %d" },
        { "100%", "100%" },
        { "%x%d%-5d", "%x3%-5d" },
        { "", "" },
        { "no numbers", "no numbers" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatTwoNumbers(c.format, 3, 10), c.expected) << c.format;
    }
    EXPECT_EQ(FormatTwoNumbers("%d %d", -1, 2147483647), "-1 2147483647");
}

} // namespace
