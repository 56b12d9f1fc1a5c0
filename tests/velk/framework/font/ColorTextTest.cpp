/*
 * Checks the drawing and measuring of text with embedded colour and layout codes. Most tests load
 * a small made-up font whose glyph widths are round numbers, draw through a Graphics into a
 * recording renderer, and turn the recorded quads back into characters, positions and colours.
 * Expected values can therefore be worked out by hand from the widths 10, 4, 7 and 5, the ascent 8
 * and the height 12. A last test draws with real fonts through the software renderer and compares
 * the pixels with a stored picture.
 */
#include "velk/framework/font/ColorText.h"

#include "platform/SysFontRasterizer.h"
#include "support/FontFixtures.h"
#include "support/GoldenImage.h"
#include "support/RecordingRender.h"
#include "support/TempDir.h"
#include "velk/framework/font/ImageFont.h"
#include "velk/framework/font/SysFont.h"
#include "velk/framework/font/TextLayout.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <numeric>

namespace {

using TestSupport::RecordingRender;

// The characters of the layout font: glyph i is cut at u = 8 i, so a quad tells its character.
const std::string kCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:^ ";

// A one-layer font: letters and digits 10 wide, ':' 4, '^' 7, space 5; ascent 8, height 12.
std::string LayoutDescriptor()
{
    // The three lists run in parallel, one entry per character in the order of kCharacters. The
    // cells are 8 wide but the advances mostly 10, so a glyph's right edge in the layout is its x
    // plus the advance, not plus the quad's width.
    std::string chars, rects, widths;
    for (std::size_t i = 0; i < kCharacters.size(); ++i) {
        const char c = kCharacters[i];
        chars += std::string(" '") + c + "'";
        rects += " (" + std::to_string(i * 8) + " 0 8 10)";
        widths += " " + std::to_string(c == ' ' ? 5 : c == ':' ? 4 : c == '^' ? 7 : 10);
    }
    return "Define Chars (" + chars + ");\nCreateLayer Main; LayerSetImage Main 'layout.png';\n"
        + "LayerSetImageMap Main Chars (" + rects + ");\nLayerSetCharWidths Main Chars (" + widths + ");\n"
        + "LayerSetAscent Main 8; LayerSetHeight Main 12;\n";
}

// What the recorded calls drew: one entry per quad.
struct Glyph {
    char c;
    float x;
    float y;
    std::uint32_t colour;
};

std::vector<Glyph> Drawn(const RecordingRender& render)
{
    std::vector<Glyph> glyphs;
    for (const auto& call : render.calls) {
        // Four vertices make a quad, and the first of them gives its place, its colour and its
        // character: u = 16 is cell 2, 'c'. Spaces are drawn as quads too, so they count in the
        // glyph indices used below.
        for (std::size_t q = 0; q + 3 < call.vertices.size(); q += 4) {
            const auto point = call.Target(q);
            glyphs.push_back(
                { kCharacters[std::size_t(call.vertices[q].u / 8)], point.x, point.y, call.Color(q) });
        }
    }
    return glyphs;
}

std::string Text(const std::vector<Glyph>& glyphs)
{
    std::string text;
    for (const Glyph& g : glyphs)
        text += g.c;
    return text;
}

// Loads the layout font afresh for each test, so a test may change the font's metrics without
// touching the others. The renderer and the font are declared before the Graphics that is given
// plain pointers to them, and so outlive it.
class ColorTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The blank image comes first, as the font's descriptor names it. Its content doesn't
        // matter, since the tests read the quads and not pixels; it only has to hold the 65 cells,
        // 520 pixels in all.
        images.AddBlank("layout.png", 1024, 16);
        font = new Fw::ImageFont(dir.Write("layout.txt", LayoutDescriptor()), false);
        ASSERT_TRUE(font->GetFontData()->mLoaded);
        graphics.SetFont(font.get());
    }

    TestSupport::TempDir dir;
    TestSupport::TestImageFiles images;
    boost::intrusive_ptr<Fw::ImageFont> font;
    RecordingRender render { Fw::TRect<int>(0, 0, 1024, 768) };
    Graphics graphics { &render };
};

// Packed as alpha, red, green, blue, from the high byte down.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFEFE0000; // white × FF0000: 254 and alpha 254

TEST_F(ColorTextTest, ColourCodesColourTheText)
{
    const int width = DrawTextLine(graphics, "Score: ^FF0000^10^oldclr^ points", -1, { 0, 100 },
        TextBaseline | TextAlignLeft, 0, nullptr);
    // "Score:" is 5 × 10 + 4 = 54, then a space, "10", a space and "points": 144 in all. The codes
    // add no width.
    EXPECT_EQ(width, 54 + 5 + 20 + 5 + 60);
    const auto glyphs = Drawn(render);
    EXPECT_EQ(Text(glyphs), "Score: 10 points");
    for (const Glyph& g : glyphs)
        EXPECT_EQ(g.colour, g.c == '1' || g.c == '0' ? kRed : kWhite) << g.c;
    EXPECT_EQ(glyphs[7].x, 59.0f) << "'1' follows \"Score: \"";
    EXPECT_EQ(glyphs[7].y, 100.0f - 8) << "y is the baseline";
    EXPECT_EQ(graphics.GetColor(), Tesk::Color::White) << "oldclr put the context colour back";
    EXPECT_EQ(render.mDrawState.color, Tesk::Color::White) << "the renderer's colour is restored";
}

// DrawTextLine leaves the last code's colour in the context, unlike DrawTextBlock, which puts the
// old one back. A caller that draws line by line must undo the code with oldclr or set the colour
// again.
TEST_F(ColorTextTest, ACodeNotUndoneStaysInTheContext)
{
    DrawTextLine(graphics, "a^00FF00^b", -1, { 0, 0 }, TextBaseline, 0, nullptr);
    EXPECT_EQ(graphics.GetColor(), Tesk::Color(0, 254, 0, 254));
    const auto glyphs = Drawn(render);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[1].colour, 0xFE00FE00u);
}

TEST_F(ColorTextTest, DefaultColourIsTheCallsOwn)
{
    graphics.SetColor(Tesk::Color(0, 0, 255, 255));
    // The default is given as a packed colour; the 0 passed in the other tests means that codes
    // start from the context colour. The expected values fit a channel product divided by 256 and
    // rounded down: 128 × 255 / 256 = 127, and 255 × 255 / 256 = 254 for the alpha.
    DrawTextLine(graphics, "a^FF0000^b^oldclr^c", -1, { 0, 0 }, TextBaseline, 0xFF808080, nullptr);
    const auto glyphs = Drawn(render);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].colour, 0xFF0000FFu) << "text before any code takes the context colour";
    EXPECT_EQ(glyphs[1].colour, 0xFE7F0000u) << "codes multiply into the call's default";
    EXPECT_EQ(glyphs[2].colour, 0xFF808080u) << "oldclr gives the call's default";
}

TEST_F(ColorTextTest, CaretsTabsAndShortCodes)
{
    DrawTextLine(graphics, "a^^b", -1, { 0, 0 }, TextBaseline | TextAlignLeft, 0, nullptr);
    auto glyphs = Drawn(render);
    EXPECT_EQ(Text(glyphs), "a^b");
    // 'a' takes 10 and the single drawn caret 7.
    EXPECT_EQ(glyphs[2].x, 17.0f);

    render.calls.clear();
    // The eight bytes are "^FF00^xy", as many as a full "^FF0000^" has, so the second caret
    // neither ends the code nor starts another.
    DrawTextLine(graphics, "a^FF00^xyb", -1, { 0, 0 }, TextBaseline | TextAlignLeft, 0, nullptr);
    glyphs = Drawn(render);
    EXPECT_EQ(Text(glyphs), "ab") << "the code eats eight bytes whatever its digits";
    EXPECT_EQ(glyphs[1].colour, 0x00FEFE00u) << "four digits leave alpha 0";
    EXPECT_EQ(glyphs[1].x, 10.0f);

    render.calls.clear();
    // The short code above was not undone and left its colour in the context; the next line starts
    // from white again.
    graphics.SetColor(Tesk::Color::White);
    // The tab moves the pen by 4 × 5 without a quad, so 'b' lands at 10 + 20 = 30. The unknown
    // "^!xyz12" vanishes whole, though no '?' closes it.
    DrawTextLine(graphics, "a^!tab?b^!xyz12c", -1, { 0, 0 }, TextBaseline | TextAlignLeft, 0, nullptr);
    glyphs = Drawn(render);
    EXPECT_EQ(Text(glyphs), "abc");
    EXPECT_EQ(glyphs[1].x, 30.0f) << "a tab is four spaces";
    EXPECT_EQ(glyphs[2].x, 40.0f) << "an unknown code is skipped";

    render.calls.clear();
    DrawTextLine(graphics, "ab^", -1, { 0, 0 }, TextBaseline | TextAlignLeft, 0, nullptr);
    EXPECT_EQ(Text(Drawn(render)), "ab^") << "a caret at the end is a character";
}

TEST_F(ColorTextTest, LineEndsStopTheLine)
{
    // Each spelling of a line end counts as one break and is consumed whole, including a two-byte
    // pair in either order and a backslash followed by 'n'. The end offset is the byte after it,
    // where the next line starts: 3 for "\n", 4 for "\r\n", 9 for "^!endl?".
    for (const char* text : { "ab\ncd", "ab\r\ncd", "ab\n\rcd", "ab\\ncd", "ab^!endl?cd" }) {
        render.calls.clear();
        int end = -1;
        EXPECT_EQ(DrawTextLine(graphics, text, -1, { 0, 0 }, TextBaseline | TextAlignLeft, 0, &end), 20)
            << text;
        EXPECT_EQ(Text(Drawn(render)), "ab") << text;
        EXPECT_EQ(std::string(text).substr(std::size_t(end)), "cd") << text;
    }
}

// The flags combine a horizontal choice with a vertical one. The value 3 is no known horizontal
// choice and falls back to left, bottom wins over top when both are set, and with neither top,
// bottom nor baseline the line is centred on y: the baseline moves down by (2 × 8 - 12 + 2) / 2 =
// 3, so the glyph's top is 50 + 3 - 10 = 43.
TEST_F(ColorTextTest, AlignmentFlags)
{
    font->mVertPadding = 2;
    struct Case {
        int flags;
        float x;
        float y;
    };
    // "ab" is 20 wide; ascent 8, height 12, padding 2; a glyph's top is its baseline - 8 - 2.
    const Case cases[] = {
        { TextAlignLeft | TextBaseline, 100, 50 - 10 },
        { TextAlignCentre | TextBaseline, 90, 50 - 10 },
        { TextAlignRight | TextBaseline, 80, 50 - 10 },
        { 3 | TextBaseline, 100, 50 - 10 },
        { TextAlignLeft | TextTop, 100, 50 },
        { TextAlignLeft | TextBottom, 100, 50 + 8 - 12 - 10 },
        { TextAlignLeft | TextTop | TextBottom, 100, 50 + 8 - 12 - 10 },
        { TextAlignLeft, 100, 50 + (16 - 12 + 2) / 2 - 10 },
    };
    for (const Case& c : cases) {
        render.calls.clear();
        DrawTextLine(graphics, "ab", -1, { 100, 50 }, c.flags, 0, nullptr);
        const auto glyphs = Drawn(render);
        ASSERT_EQ(glyphs.size(), 2u) << c.flags;
        EXPECT_EQ(glyphs[0].x, c.x) << c.flags;
        EXPECT_EQ(glyphs[0].y, c.y) << c.flags;
    }
}

TEST_F(ColorTextTest, MeasureOnlyDrawsNothing)
{
    int end = -1;
    // The width counts the four letters only, while the end offset counts the code's eight bytes
    // too: 2 + 8 + 2 = 12. The code isn't undone in the text, yet the context must still be white
    // afterwards, since measuring may not change it.
    EXPECT_EQ(DrawTextLine(graphics, "ab^FF0000^cd", -1, { 0, 0 }, TextMeasureOnly, 0, &end), 40);
    EXPECT_EQ(end, 12);
    EXPECT_TRUE(render.calls.empty());
    EXPECT_FALSE(graphics.IsClipPushed());
    EXPECT_EQ(graphics.GetColor(), Tesk::Color::White);
}

TEST_F(ColorTextTest, BlockWrapsAtSpaces)
{
    // "aaaa bbbb" is 40 + 5 + 40 = 85 and just fits, as a line may be exactly as wide as the
    // block. The returned rectangle is relative to the given point, so its corner is 0, 0 although
    // the text is drawn at 10, 20.
    const Fw::TRect<int> block = DrawTextBlock(
        graphics, "aaaa bbbb cccc", -1, { 10, 20 }, TextTop | TextAlignLeft, 85, Transform2D(), -1);
    EXPECT_EQ(block, Fw::TRect<int>(0, 0, 85, 24));
    const auto glyphs = Drawn(render);
    EXPECT_EQ(Text(glyphs), "aaaa bbbb cccc") << "the second line starts with the space";
    EXPECT_EQ(glyphs[9].x, 10.0f) << "the space opens the second line";
    EXPECT_EQ(glyphs[10].x, 15.0f);
    EXPECT_EQ(glyphs[10].y, glyphs[0].y + 12);
    EXPECT_EQ(glyphs[0].y, 20.0f);
}

TEST_F(ColorTextTest, BlockPlacementAndSpacing)
{
    font->mLineSpacing = 3;
    struct Case {
        int flags;
        int lineSpacing;
        Fw::TRect<int> rect;
    };
    // The text wraps into two lines. A spacing of -1 takes the font's height plus its line
    // spacing, 12 + 3 = 15, while a given 20 is used as it stands. Bottom moves the block up by
    // all of its height beyond one line, 15; baseline and no flag move it up by half of that,
    // rounded towards zero: 7 of 15, 10 of 20.
    const Case cases[] = {
        { TextTop, -1, { 0, 0, 85, 30 } },
        { TextBottom, -1, { 0, -15, 85, 30 } },
        { TextBaseline, -1, { 0, -7, 85, 30 } },
        { 0, 20, { 0, -10, 85, 40 } },
        { TextMeasureOnly | TextTop, -1, { 0, 0, 85, 30 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawTextBlock(
                      graphics, "aaaa bbbb cccc", -1, { 0, 0 }, c.flags, 85, Transform2D(), c.lineSpacing),
            c.rect)
            << c.flags;
}

TEST_F(ColorTextTest, BlockColoursCarryAcrossLinesAndEndRestored)
{
    // Two words need 45 and don't fit in 30, so each word has its own line, the later ones opened
    // by their space. The code at the very end colours nothing; it is there so that the context
    // would stay green if the block didn't restore it.
    DrawTextBlock(
        graphics, "aa ^FF0000^bb cc^00FF00^", -1, { 0, 0 }, TextTop | TextAlignLeft, 30, Transform2D(), -1);
    const auto glyphs = Drawn(render);
    EXPECT_EQ(Text(glyphs), "aa bb cc");
    EXPECT_EQ(glyphs[3].colour, kRed);
    EXPECT_EQ(glyphs[6].colour, kRed) << "the colour carries into the next line";
    EXPECT_GT(glyphs[6].y, glyphs[3].y);
    EXPECT_EQ(graphics.GetColor(), Tesk::Color::White) << "a block puts the context colour back";

    render.calls.clear();
    graphics.SetColor(Tesk::Color(1, 2, 3, 255));
    // Measuring must restore the colour as well; an unusual context colour shows that it isn't
    // simply reset to white.
    DrawTextBlock(graphics, "a^FF0000^b", -1, { 0, 0 }, TextMeasureOnly, -1, Transform2D(), -1);
    EXPECT_TRUE(render.calls.empty());
    EXPECT_EQ(graphics.GetColor(), Tesk::Color(1, 2, 3, 255));
}

TEST_F(ColorTextTest, BlockLinesEndAtLineEndCodes)
{
    // Three different line ends make four lines, 4 × 10 high. The given spacing of 10 is used
    // although the font is 12 high, and 'g' opens the fourth line, 30 below the first.
    const Fw::TRect<int> block = DrawTextBlock(
        graphics, "ab\ncd^!endl?ef\\ngh", -1, { 0, 0 }, TextTop | TextAlignLeft, -1, Transform2D(), 10);
    EXPECT_EQ(block.mHeight, 40);
    const auto glyphs = Drawn(render);
    EXPECT_EQ(Text(glyphs), "abcdefgh");
    EXPECT_EQ(glyphs[6].y, glyphs[0].y + 30);
}

TEST_F(ColorTextTest, BlockUnderATransform)
{
    // The text itself is placed at 0, 0, so the recorded position is the translation alone.
    DrawTextBlock(
        graphics, "ab", -1, { 0, 0 }, TextTop | TextAlignLeft, -1, Transform2D::Translation(100, 7), -1);
    const auto glyphs = Drawn(render);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].x, 100.0f);
    EXPECT_EQ(glyphs[0].y, 7.0f);
    EXPECT_EQ(render.GetTransformTop(), 0) << "the block's transform is popped again";
}

TEST_F(ColorTextTest, AlignedRectangles)
{
    // The first line fills the width and would end at 85 under any alignment. The second, a space
    // and "cccc", is 45 wide and must start at 40 to end there, so it is the one that proves right
    // alignment.
    EXPECT_EQ(DrawStringAligned(graphics, { 0, 0, 85, 100 }, "aaaa bbbb cccc", -1, 1), 24);
    auto glyphs = Drawn(render);
    ASSERT_EQ(glyphs.size(), 14u);
    EXPECT_EQ(glyphs[8].x + 10, 85.0f) << "the first line's right edge";
    EXPECT_EQ(glyphs[13].x + 10, 85.0f) << "the second line's right edge";

    render.calls.clear();
    // Alignment 0 centres: (100 - 20) / 2 = 40.
    DrawStringAligned(graphics, { 0, 0, 100, 100 }, "ab", -1, 0);
    EXPECT_EQ(Drawn(render)[0].x, 40.0f);
    render.calls.clear();
    DrawStringAligned(graphics, { 5, 0, 100, 100 }, "ab", -1, 7);
    EXPECT_EQ(Drawn(render)[0].x, 5.0f) << "an unknown alignment is left";
}

TEST_F(ColorTextTest, PlainStringsHaveNoCodes)
{
    // The carets and digits are drawn as they stand, and the fraction of x is kept, which the int
    // points of the coded calls can't express.
    DrawString(graphics, "a^00FF00^b", 30.5f, 40);
    auto glyphs = Drawn(render);
    EXPECT_EQ(Text(glyphs), "a^00FF00^b");
    EXPECT_EQ(glyphs[0].x, 30.5f);
    EXPECT_EQ(glyphs[0].y, 40.0f - 8);
    EXPECT_EQ(render.GetTransformTop(), 0) << "the translation is popped";

    render.calls.clear();
    // The 2 is a count of characters to draw, followed by the position.
    DrawString(graphics, "abc", 2, 0, 0);
    EXPECT_EQ(Text(Drawn(render)), "ab");
    render.calls.clear();
    DrawStringAtPoint(graphics, "c", { 3, 20 });
    EXPECT_EQ(Drawn(render)[0].x, 3.0f);
}

TEST_F(ColorTextTest, ExtremePositionsAndMetricsSaturate)
{
    // A line placed at the far edge of the int range: the pen and the top stay there.
    constexpr int kFar = INT_MAX - 5;
    // The pen would pass INT_MAX after the first 'a', at kFar + 10. The comparisons are loose
    // because a float can't hold kFar: it rounds to 2147483648.
    DrawTextLine(graphics, "ab^!tab?c", -1, { kFar, kFar }, TextTop | TextAlignLeft, 0, nullptr);
    auto glyphs = Drawn(render);
    ASSERT_EQ(glyphs.size(), 3u);
    for (const Glyph& g : glyphs) {
        EXPECT_GE(g.x, float(kFar)) << g.c;
        EXPECT_GT(double(g.y), double(kFar) - 256) << g.c << ": floats step by 256 out there";
    }

    render.calls.clear();
    // The line would start at INT_MIN + 5 - 20, below the range, and must stop at INT_MIN instead
    // of wrapping to the far right.
    DrawTextLine(graphics, "ab", -1, { INT_MIN + 5, 0 }, TextBaseline | TextAlignRight, 0, nullptr);
    glyphs = Drawn(render);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].x, float(INT_MIN)) << "right-aligned past the left end of the range";

    // Three-line blocks of huge line spacings, given or made from the font's metrics.
    struct Case {
        int flags;
        int lineSpacing;
        Fw::TRect<int> rect;
    };
    // "aaaa bbbb" takes the first line, and "cccc" and "dddd" one each, as both with the leading
    // space need 90. Three spacings exceed the int range in each row, so the height stays at
    // INT_MAX, and bottom's shift of two spacings stays at INT_MIN where it would go lower.
    const Case cases[] = {
        { TextTop | TextMeasureOnly, INT_MAX, { 0, 0, 85, INT_MAX } },
        { TextBottom | TextMeasureOnly, INT_MAX, { 0, INT_MIN, 85, INT_MAX } },
        { TextBottom, -1, { 0, INT_MIN, 85, INT_MAX } },
        { TextTop, INT_MAX / 2, { 0, 0, 85, INT_MAX } },
    };
    // Only the row with spacing -1 takes this; adding the font's height of 12 to it must not
    // overflow either.
    font->mLineSpacing = INT_MAX;
    for (const Case& c : cases) {
        render.calls.clear();
        EXPECT_EQ(DrawTextBlock(graphics, "aaaa bbbb cccc dddd", -1, { 0, 0 }, c.flags, 85, Transform2D(),
                      c.lineSpacing),
            c.rect)
            << c.flags << " " << c.lineSpacing;
    }
    // These are the quads of the last row alone, as the loop clears the calls each time. Its
    // spacing of INT_MAX / 2 puts the third line at 2147483646, still inside the range, so the
    // three lines can be told apart. Glyphs 9 and 14 are the spaces that open lines two and three.
    glyphs = Drawn(render);
    ASSERT_EQ(glyphs.size(), 19u);
    EXPECT_LT(glyphs[0].y, glyphs[9].y) << "lines stay in order";
    EXPECT_LT(glyphs[9].y, glyphs[14].y);
}

TEST_F(ColorTextTest, NothingWithoutAFont)
{
    // With no font set, the calls return zero or an empty rectangle and draw nothing, rather than
    // fail.
    graphics.SetFont(nullptr);
    EXPECT_EQ(DrawTextLine(graphics, "ab", -1, { 0, 0 }, 0, 0, nullptr), 0);
    EXPECT_EQ(DrawTextBlock(graphics, "ab", -1, { 0, 0 }, 0, -1, Transform2D(), -1), Fw::TRect<int>());
    EXPECT_EQ(DrawTextWrapped(graphics, "ab", { 0, 0 }, 0, -1), 0);
    DrawString(graphics, "ab", 0, 0);
    EXPECT_TRUE(render.calls.empty());
}

// A paragraph in the demo's body font (white over a shadow layer) with colour codes, a title in
// the demo's title font (outlined) and a line in a system font, drawn by the software renderer
// into a memory image and compared with the expected picture pixel for pixel.
TEST(TextGoldenImageTest, ParagraphTitleAndSystemFont)
{
    constexpr int kWidth = 480;
    constexpr int kHeight = 240;
    const std::string fonts = QUORVIN_BINARY_DIR "/data/demo-generated/fonts/";
    // The fonts are generated by the build, so a missing file stops the test here with a hint
    // instead of failing later as a wrong picture.
    ASSERT_TRUE(std::filesystem::exists(fonts + "body.txt")) << "build the demo_fonts target first";
    TestSupport::TestImageFiles images;
    TestSupport::TestRenderImages renderImages;

    boost::intrusive_ptr<Fw::ImageFont> body(new Fw::ImageFont(fonts + "body.txt", true));
    boost::intrusive_ptr<Fw::ImageFont> title(new Fw::ImageFont(fonts + "title.txt", true));
    boost::intrusive_ptr<Fw::SysFont> system(
        new Fw::SysFont("DejaVu Sans", 12, Plat::kCharsetAnsi, false, false, false));
    ASSERT_TRUE(body->GetFontData()->mLoaded);
    ASSERT_TRUE(title->GetFontData()->mLoaded);

    Fw::MemoryImage target;
    target.Create(kWidth, kHeight);
    Fw::MemoryImageRender renderer(target);
    // An opaque background is filled in first, so that the blended edges and shadows of the glyphs
    // show in the comparison. The bits are unlocked before the renderer draws into the same image.
    std::uint32_t* bits = target.LockBits(false);
    std::fill(bits, bits + kWidth * kHeight, 0xFF4A6B82u);
    target.UnlockBits();
    {
        Graphics graphics(&renderer);
        graphics.SetFont(title.get());
        DrawTextLine(graphics, "The Keeper\xE2\x80\x99s Clock", -1, { kWidth / 2, 12 },
            TextTop | TextAlignCentre, 0, nullptr);
        graphics.SetFont(body.get());
        // The wrap width of 440 leaves the same margin of 20 on both sides of the 480 pixel
        // picture. The text covers colour codes undone by oldclr, a line end, a tab, a doubled
        // caret and characters outside ASCII, written as UTF-8.
        DrawTextBlock(graphics,
            "The lamp stopped at ^FFC060^a quarter past nine^oldclr^, the hour the keeper vanished. "
            "Find the ^80D0FF^clock\xE2\x80\x99s missing parts^oldclr^ and set the light turning again.\n"
            "^!tab?\xE2\x80\x94 Caf\xC3\xA9 ^^ 100%",
            -1, { 20, 68 }, TextTop | TextAlignLeft, 440, Transform2D(), -1);
        graphics.SetFont(system.get());
        graphics.SetColor(Tesk::Color(255, 236, 200, 255));
        // The system font was made with the ANSI character set, so its accented letter and
        // apostrophe are single bytes here, not the UTF-8 sequences used with the two image fonts.
        DrawTextLine(graphics, "System font: the ferryman\x92s log, 12 pt \xE9", -1, { 20, 208 },
            TextTop | TextAlignLeft, 0, nullptr);
    }

    TestSupport::ExpectMatchesGolden(target, "fonts/text_golden.png");
}

} // namespace
