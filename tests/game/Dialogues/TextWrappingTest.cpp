#include "game/Dialogues/TextWrapping.h"

#include "FixedFont.h"
#include "game/Dialogues/ColoredText.h"

#include <gtest/gtest.h>
#include <utf8.h>

#include <string>
#include <vector>

namespace {

using Paragraphs = std::vector<std::vector<std::string>>;

std::vector<std::string> Lines(const std::string& text)
{
    return SplitColoredText(text, "\n", false, false);
}

// Letters are 6 pixels wide, a caret 5, 'W' 10 (FixedFont); the wrapper counts 1 pixel per space.
TEST(TextWrappingTest, WordsFillLinesByTheOnePixelSpaceAccounting)
{
    FixedFont font;
    const struct {
        Paragraphs paragraphs;
        int maxWidth;
        const char* text;
    } cases[] = {
        // 12 + 1 + 12 + 1 + 12 = 38 is below 40; at 38 the third word starts a line.
        { { { "ab", "cd", "ef" } }, 40, "ab cd ef" },
        { { { "ab", "cd", "ef" } }, 38, "ab cd\nef " },
        // A word one pixel under the width does not fit on an empty line (24 + 0 + 1 is not
        // below 25): it goes alone onto its line with a trailing space.
        { { { "aaaa", "b" } }, 25, "aaaa \nb " },
        { { { "ab" }, { "cd" } }, 100, "ab\ncd" },
        // An empty paragraph is an empty line; the text does not end with a newline.
        { { {}, { "word" } }, 100, "\nword" },
        { { { "ab" }, {}, {} }, 100, "ab\n\n" },
        // Words of characters the font has no glyph for take no room.
        { { { "~~~", "ab" } }, 20, "~~~ ab" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapParagraphs(c.paragraphs, &font, c.maxWidth, false), c.text) << c.text;
    }
}

// A word as wide as the line or wider is cut where the next character would pass the width (or
// right after one that meets it), never inside an escape or a caret pair; an escape rides with the
// characters after it.
TEST(TextWrappingTest, AnOverlongWordIsCutAtCharacterBoundaries)
{
    FixedFont font;
    const struct {
        Paragraphs paragraphs;
        int maxWidth;
        const char* text;
    } cases[] = {
        { { { "abcdefgh" } }, 20, "abc\ndef\ngh" },
        { { { "abcdefgh" } }, 18, "abc\ndef\ngh" },
        { { { "xy", "abcdefgh" } }, 20, "xy\nabc\ndef\ngh" },
        { { { "abcdefgh", "xy" } }, 20, "abc\ndef\ngh\nxy" },
        { { { "ab^FF0000^cdef" } }, 20, "ab^FF0000^c\ndef" },
        { { { "abc^FF0000^def" } }, 18, "abc\n^FF0000^def" },
        { { { "ab^^cdef" } }, 17, "ab^^\ncd\nef" },
        // An escape cut off at the end is a caret and five characters.
        { { { "abc^FF00" } }, 20, "abc\n^FF\n00" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapParagraphs(c.paragraphs, &font, c.maxWidth, false), c.text) << c.text;
    }
}

// Nothing of a cut word is lost: the escape that ends its colour after its last character, a line
// that holds only an escape before it, and characters wider than a line all stay in the text.
TEST(TextWrappingTest, CuttingAWordLosesNoneOfItsBytes)
{
    FixedFont font;
    const struct {
        Paragraphs paragraphs;
        int maxWidth;
        const char* text;
    } cases[] = {
        { { { "abc^oldclr^" } }, 18, "abc^oldclr^" },
        { { { "abcdef^oldclr^", "gh" } }, 18, "abc\ndef^oldclr^\ngh" },
        { { { "^FF0000^", "abcdefgh" } }, 20, "^FF0000^abc\ndef\ngh" },
        { { { "WW" } }, 8, "WW" },
        { { { "aWb" } }, 8, "aW\nb" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapParagraphs(c.paragraphs, &font, c.maxWidth, false), c.text) << c.text;
    }
}

// Cut words break between characters, never inside a multi-byte sequence: with a font that reads
// UTF-8 and with one that reads single bytes (whose widths of the sequence's bytes add up).
TEST(TextWrappingTest, Utf8TextBreaksOnCharacterBoundaries)
{
    const struct {
        bool utf8Font;
        const char* word;
        int maxWidth;
        std::vector<std::string> lines;
    } cases[] = {
        { true, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 20, { "éé", "éé", "é" } },
        { false, "\xC3\xA9\xC3\xA9\xC3\xA9", 20, { "é", "é", "é" } },
        { true, "日本語の時計", 20, { "日本", "語の", "時計" } },
        { false, "日本語", 30, { "日", "本", "語" } },
        { true, "😀a😀a😀", 14, { "😀a", "😀a", "😀" } },
        { false, "a😀", 30, { "a", "😀" } },
        { true, "^FF0000^été^oldclr^x", 14, { "^FF0000^ét", "é^oldclr^x" } },
    };
    for (const auto& c : cases) {
        FixedFont font(c.utf8Font);
        const std::string text = WrapParagraphs({ { c.word } }, &font, c.maxWidth, false);
        EXPECT_EQ(Lines(text), c.lines) << c.word << (c.utf8Font ? " (UTF-8 font)" : " (byte font)");
        EXPECT_TRUE(utf8::is_valid(text.begin(), text.end())) << c.word;
    }
}

TEST(TextWrappingTest, JustifiedLinesGetOneMoreSpacePerGapFromTheLeft)
{
    FixedFont font; // "ab cd ef" is 42 pixels, and each added space 3 more
    const struct {
        std::vector<std::string> lines;
        int target;
        const char* text;
    } cases[] = {
        { { "ab cd ef\n", "x" }, 42, "ab cd ef\nx" },
        { { "ab cd ef\n", "x" }, 45, "ab  cd ef\nx" },
        { { "ab cd ef\n", "x" }, 50, "ab   cd  ef\nx" },
        { { "ab cd ef\n", "x" }, 54, "ab   cd   ef\nx" },
        { { "ab cd ef\n", "x" }, 55, "ab    cd   ef\nx" },
        // The last line, a line before an empty line and a line without spaces keep their spacing.
        { { "ab cd" }, 100, "ab cd" },
        { { "ab cd\n", "\n", "ef" }, 100, "ab cd\n\nef" },
        { { "abcdef\n", "x" }, 100, "abcdef\nx" },
        { { "ab cd\n", "x" }, 0, "ab cd\nx" },
        // Escapes take no room on the line, so they do not count towards the target.
        { { "^FF0000^ab cd\n", "x" }, 36, "^FF0000^ab    cd\nx" },
        // Spaces inside an escape are not gaps; a caret pair is one character.
        { { "a ^1 2 3 ^b\n", "x" }, 18, "a  ^1 2 3 ^b\nx" },
        { { "^^ ^1 2 3 ^b\n", "x" }, 17, "^^  ^1 2 3 ^b\nx" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinWrappedLines(c.lines, &font, c.target), c.text) << c.text;
    }
}

// Justified wrapping stretches to the widest line by the wrapper's accounting (49 here), so only
// lines that the font draws narrower than that grow.
TEST(TextWrappingTest, JustifiedWrappingStretchesToTheWidestLine)
{
    FixedFont font;
    const Paragraphs paragraphs = { { "aaaaaaa", "b", "c", "d", "e", "f", "g" }, { "z" } };
    EXPECT_EQ(WrapParagraphs(paragraphs, &font, 50, false), "aaaaaaa b\nc d e f g\nz");
    EXPECT_EQ(WrapParagraphs(paragraphs, &font, 50, true), "aaaaaaa b\nc  d  e  f g\nz");
}

// Widths that leave no room, no font, a megabyte word and a font whose space has no width: a
// text comes back (unwrapped where nothing can be fitted) and every call ends.
TEST(TextWrappingTest, BadInputGivesASensibleText)
{
    FixedFont font;
    const Paragraphs paragraphs = { { "ab", "cd" }, {}, { "ef" } };
    for (int width : { 0, -5 }) {
        EXPECT_EQ(WrapParagraphs(paragraphs, &font, width, true), "ab cd\n\nef") << width;
    }
    EXPECT_EQ(WrapParagraphs(paragraphs, nullptr, 40, false), "ab cd\n\nef");

    const std::string word(1 << 20, 'a');
    const std::string text = WrapParagraphs({ { word } }, &font, 400, true);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), word.size() / 66 + 1); // 66 letters are 396 pixels
    std::size_t letters = 0;
    for (const std::string& line : lines) {
        EXPECT_LE(MeasureColoredText(&font, line), 400);
        letters += line.size();
    }
    EXPECT_EQ(letters, word.size());

    // An invalid UTF-8 byte is a character of no width; the cut goes on past it.
    EXPECT_EQ(WrapParagraphs({ { "ab\xFF"
                                 "cd" } },
                  &font, 10, false),
        "a\nb\xFF\nc\nd");

    class NoSpaceFont : public FixedFont {
    public:
        int CharWidthAfter(int c, int previous) override
        {
            return c == ' ' ? 0 : FixedFont::CharWidthAfter(c, previous);
        }
    } noSpace;
    EXPECT_EQ(JoinWrappedLines({ "ab cd\n", "x" }, &noSpace, 100), "ab cd\nx");
}

} // namespace
