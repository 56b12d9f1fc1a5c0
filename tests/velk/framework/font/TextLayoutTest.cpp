#include "velk/framework/font/TextLayout.h"

#include "velk/framework/font/Font.h"

#include <gtest/gtest.h>

namespace {

// Letters 10 wide, space 5, caret 7, anything else 3; one byte per character; draws nothing.
class FixedFont : public Fw::Font {
public:
    Fw::FontPtr Duplicate() const override { return Fw::FontPtr(new FixedFont(*this)); }
    int CharWidthAfter(int c, int) override
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return 10;
        if (c == ' ')
            return 5;
        return c == '^' ? 7 : 3;
    }
    int DrawString(Velk::RenderInterface&, const char*, int, int, int, int*) override { return 0; }
};

struct MeasureCase {
    std::string text;
    int limit;
    int width;
    int end;
};

TEST(MeasureTextLineTest, BreaksAndLineEnds)
{
    const MeasureCase cases[] = {
        { "aaaa bbbb cccc", -1, 130, 14 },
        { "aaaa bbbb cccc", 85, 85, 9 }, // exact fit; the next line starts with the space
        { "aaaa bbbb cccc", 84, 40, 4 },
        { "aaaa  bbbb", 47, 40, 4 }, // the break is at the first of two spaces
        { " aaaa", 20, 45, 5 }, // a leading space is no break: the word overflows
        { "aaaaaaaaaaaa", 50, 120, 12 }, // a word longer than the limit stays whole
        { "aaaaaaaaaaaa bb", 50, 120, 12 },
        { "aaaa^!tab?bbbb", -1, 100, 14 }, // a tab is four spaces
        { "aaaa^!tab?bbbb", 70, 40, 4 }, // a line may break before a tab
        { "ab\r\ncd", -1, 20, 4 },
        { "ab\n\rcd", -1, 20, 4 },
        { "ab\ncd", -1, 20, 3 },
        { "ab\\ncd", -1, 20, 4 },
        { "ab^!endl?cd", -1, 20, 9 },
        { "ab\rcd", -1, 43, 5 }, // a lone carriage return is a character
        { "ab\\", -1, 23, 3 },
        { "a^^b", -1, 27, 4 },
        { "a^FF0000^b", -1, 20, 10 },
        { "a^oldclr^b", -1, 20, 10 },
        { "a^FF00", -1, 10, 6 }, // a code cut short ends the text
        { "ab^", -1, 27, 3 }, // a caret at the very end is a character
        { "a^!xyz12b", -1, 20, 9 }, // an unknown "^!" code takes no width, as it draws nothing
        { "", 10, 0, 0 },
    };
    FixedFont font;
    for (const MeasureCase& c : cases) {
        int limitEnd = c.limit;
        EXPECT_EQ(MeasureTextLine(&font, c.text.data(), int(c.text.size()), 0, &limitEnd), c.width) << c.text;
        EXPECT_EQ(limitEnd, c.end) << c.text;
    }
}

TEST(MeasureTextLineTest, LengthAndPointerForms)
{
    FixedFont font;
    EXPECT_EQ(MeasureTextLine(&font, "abc", -1, 0, nullptr), 30);
    EXPECT_EQ(MeasureTextLine(&font, "abc\0de", 6, 0, nullptr), 30) << "a character 0 ends the text";
    int limitEnd = -5;
    EXPECT_EQ(MeasureTextLine(&font, "ab cd", -1, 0, &limitEnd), 45) << "any negative limit is none";
    EXPECT_EQ(limitEnd, 5);
}

struct LayoutColourCase {
    std::string bytes;
    Tesk::Color defaultColour;
    Tesk::Color colour;
    int read;
};

TEST(ParseColorCodeTest, MultipliesIntoTheDefault)
{
    const Tesk::Color white = Tesk::Color::White;
    const LayoutColourCase cases[] = {
        { "FF0000^", white, { 254, 0, 0, 254 }, 6 },
        { "00ff80^", white, { 0, 254, 127, 254 }, 6 },
        { "FF0000^", { 100, 50, 200, 128 }, { 99, 0, 0, 127 }, 6 },
        { "oldclr^", { 1, 2, 3, 4 }, { 1, 2, 3, 4 }, 6 },
        { "FF00^xy", white, { 254, 254, 0, 0 }, 4 }, // 0x00FFFF00: alpha 0
        { "zz", white, { 0, 0, 254, 0 }, 0 },
        { "FFFFFFFF", white, { 254, 254, 254, 254 }, 6 },
    };
    for (const LayoutColourCase& c : cases) {
        Tesk::Color colour;
        EXPECT_EQ(ParseColorCode(c.bytes.data(), c.bytes.size(), colour, c.defaultColour), c.read) << c.bytes;
        EXPECT_EQ(colour, c.colour) << c.bytes;
    }
    Tesk::Color colour;
    EXPECT_EQ(ParseColorCode("FFFFFF", 2, colour, white), 2) << "reads only what is there";
    EXPECT_EQ(colour, Tesk::Color(0, 254, 254, 0));
}

} // namespace
