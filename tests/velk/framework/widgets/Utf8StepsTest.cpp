/*
 * Checks the UTF-8 stepping functions on well-formed and malformed text. A byte that starts no
 * valid sequence has length 0 but still counts as a one-byte character, so stepping over bad text
 * moves on in both directions.
 */
#include "velk/framework/widgets/Utf8Steps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8StepsTest, MalformedBytesAreCharactersOfTheirOwn)
{
    struct Case {
        std::string text;
        int length; // of the character at 0
    };
    const Case cases[] = {
        { "a", 1 },
        { "\xC3\xA9", 2 },
        { "\xE2\x82\xAC", 3 },
        { "\xF0\x9F\x98\x80", 4 },
        { "\xC3", 0 }, // truncated
        { "\xA9", 0 }, // stray continuation
        { "\xC0\xAF", 0 }, // overlong
        { "\xED\xA0\x80", 0 }, // surrogate
        { "\xF4\x90\x80\x80", 0 }, // beyond Unicode
        { "\xFF", 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fw::Utf8SequenceLength(c.text, 0), c.length) << c.text;
        EXPECT_EQ(Fw::Utf8Next(c.text, 0), c.length > 0 ? c.length : 1) << c.text;
        // Stepping back over bad text takes one byte: from the end of the three-byte surrogate it
        // lands on 2, not 0.
        EXPECT_EQ(
            Fw::Utf8Prev(c.text, static_cast<int>(c.text.size())), c.length > 0 ? 0 : int(c.text.size()) - 1)
            << c.text;
    }
}

TEST(Utf8StepsTest, PositionsInsideACharacterFallBackToItsStart)
{
    // Split in two because a hex escape would swallow the following b. Offsets: a 0, the euro sign
    // 1 to 3, b 4, the truncated byte 5.
    const std::string text = "a\xE2\x82\xAC"
                             "b\xC3";
    EXPECT_EQ(Fw::Utf8Floor(text, 2), 1);
    EXPECT_EQ(Fw::Utf8Floor(text, 3), 1);
    EXPECT_EQ(Fw::Utf8Floor(text, 4), 4);
    EXPECT_EQ(Fw::Utf8Floor(text, 6), 6);
    EXPECT_EQ(Fw::Utf8Prev(text, 4), 1);
    EXPECT_EQ(Fw::Utf8CodeAt(text, 1), 0x20AC);
    EXPECT_EQ(Fw::Utf8CodeAt(text, 5), 0xC3);
    EXPECT_EQ(Fw::Utf8Encode(0x20AC), "\xE2\x82\xAC");
    EXPECT_EQ(Fw::Utf8Encode(0xD800), "");
}

} // namespace
