#include "game/Dialogues/ColoredText.h"

#include "FixedFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

// Letters 6 pixels, a caret 5, a space 3 (FixedFont).
TEST(ColoredTextTest, MeasuringSkipsEscapesAndCountsCaretPairsOnce)
{
    FixedFont font;
    const struct {
        const char* text;
        int width;
    } cases[] = {
        { "a^^b", 6 + 5 + 6 },
        { "^FF0000^ab^oldclr^", 12 },
        { "^GGGGGG^ab", 12 }, // the six bytes are not looked at
        { "ab^cdef", 6 * 6 + 5 }, // a caret among the last seven bytes is a character
        { "^FF0000", 5 + 6 * 6 },
        { "^FF0000^", 0 },
        { "^^FF0000^", 5 + 6 * 6 + 5 }, // a caret pair starts no escape
        { "x^", 6 + 5 },
        { "a b", 15 },
        { "", 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MeasureColoredText(&font, c.text), c.width) << '"' << c.text << '"';
    }
    EXPECT_EQ(MeasureColoredText(nullptr, "abc"), 0);
}

TEST(ColoredTextTest, SplittingKeepsOrSkipsEmptyPiecesAndNeverCutsAnEscape)
{
    const struct {
        const char* text;
        const char* separator;
        bool skipEmpty;
        bool colorCodes;
        Pieces pieces;
    } cases[] = {
        { "a\n\nb", "\n", false, false, { "a", "", "b" } },
        { "a\n\nb", "\n", true, false, { "a", "b" } },
        { "a\n", "\n", false, false, { "a", "" } },
        { "a\n", "\n", true, false, { "a" } },
        { "\na", "\n", false, false, { "", "a" } },
        { "", "\n", false, false, {} },
        { "one two", " ", true, false, { "one", "two" } },
        // The tooltip's separator is the two characters backslash and n; a match takes both.
        { "a\\nb\\n", "\\n", false, false, { "a", "b", "" } },
        { "a\\", "\\n", false, false, { "a\\" } },
        { "ab", "", false, false, { "ab" } },
        // An escape whose six bytes hold the separator is one piece with colour codes on.
        { "^12\n456^ab\ncd", "\n", false, true, { "^12\n456^ab", "^12\n456^cd" } },
        { "^12\n456^ab\ncd", "\n", false, false, { "^12", "456^ab", "cd" } },
        { "x^^\ny", "\n", false, true, { "x^^", "y" } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitColoredText(c.text, c.separator, c.skipEmpty, c.colorCodes), c.pieces)
            << '"' << c.text << "\" at \"" << c.separator << '"';
    }
}

// Each line of a box is drawn on its own, so it must start in the colour the text had where the
// line begins: a coloured phrase that runs on to the next line stays coloured there up to its
// return escape, and the plain words before a colour change stay plain.
TEST(ColoredTextTest, EachPieceStartsInTheColourInEffectWhereItBegins)
{
    const struct {
        const char* text;
        Pieces pieces;
    } cases[] = {
        { "^FF0000^ab\ncd", { "^FF0000^ab", "^FF0000^cd" } },
        { "ab ^FF0000^cd\nef^oldclr^ gh\nij", { "ab ^FF0000^cd", "^FF0000^ef^oldclr^ gh", "ij" } },
        { "^FF0000^a\n^00FF00^b\nc", { "^FF0000^a", "^FF0000^^00FF00^b", "^00FF00^c" } },
        { "^FF0000^a^oldclr^\nb", { "^FF0000^a^oldclr^", "b" } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitColoredText(c.text, "\n", false, true), c.pieces) << '"' << c.text << '"';
    }
}

TEST(ColoredTextTest, ParagraphsSplitIntoWordsWithoutColourPrefixes)
{
    const std::vector<std::vector<std::string>> words
        = SplitParagraphsIntoWords({ "one  two", "", " ^FF0000^x y " }, " ", true);
    const std::vector<std::vector<std::string>> expected = { { "one", "two" }, {}, { "^FF0000^x", "y" } };
    EXPECT_EQ(words, expected);
}

TEST(ColoredTextTest, UnescapingTurnsBackslashNIntoANewline)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        { "a\\nb", "a\nb" },
        { "\\n\\n", "\n\n" },
        { "\\\\n", "\\\n" },
        { "a\\", "a\\" },
        { "n\\ n", "n\\ n" },
        { "", "" },
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        UnescapeNewlines(text);
        EXPECT_EQ(text, c.expected) << '"' << c.text << '"';
    }
}

TEST(ColoredTextTest, LineHeightIsHeightPlusLineSpacingOffset)
{
    FixedFont font;
    EXPECT_EQ(FontLineHeight(&font), 12);
    EXPECT_EQ(FontLineHeight(nullptr), 0);
}

} // namespace
