#include "game/Dialogues/InfoWindowCreator.h"

#include "FixedFont.h"
#include "support/FontFixtures.h"
#include "support/GoldenImage.h"
#include "support/ImageFixtures.h"
#include "support/ScopedLog.h"
#include "velk/core/Debug.h"
#include "velk/framework/font/ImageFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using TestSupport::MemoryImagePtr;

// The software renderer's blits may round a channel down by one.
bool Near(std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = int((a >> shift) & 0xFF);
        const int cb = int((b >> shift) & 0xFF);
        if (ca - cb > 1 || cb - ca > 1) {
            return false;
        }
    }
    return true;
}

// A frame whose pieces all differ in size: left column 5 wide, right column 7, top row 4 high,
// bottom row 6; edges and centre 1 pixel across.
class FrameOfSizes {
public:
    FrameOfSizes()
    {
        const int widths[3] = { 5, 1, 7 };
        const int heights[3] = { 4, 1, 6 };
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                pieces.push_back(TestSupport::MakeFilled(widths[column], heights[row], 0xFF808080u));
                borders[std::size_t(row * 3 + column)] = pieces.back().get();
            }
        }
    }

    TextBoxBorders borders {};

private:
    std::vector<MemoryImagePtr> pieces;
};

class InfoWindowCreatorTest : public ::testing::Test {
protected:
    InfoWindowCreatorTest()
    {
        creator.SetBorders(frame.borders);
        creator.SetFont(&font);
    }

    Fw::ImagePtr Box(
        const std::string& text, float width = 0, int alignment = TextBoxLeft, Fw::Image* picture = nullptr)
    {
        Fw::ImagePtr image = creator.Render(text, Tesk::Color::White, picture, width, alignment);
        EXPECT_NE(image, nullptr);
        return image;
    }

    TestSupport::TestRenderImages renderImages;
    FixedFont font; // line step 10 + 2 + 3 = 15
    FrameOfSizes frame;
    InfoWindowCreator creator;
};

// W = 5 + 7 + the widest line; H = 4 + 6 + lines x 15 - 3, plus the picture's cel height.
TEST_F(InfoWindowCreatorTest, BoxSizeIsTheFrameAroundTheLines)
{
    MemoryImagePtr picture = TestSupport::MakeFilled(20, 30, 0xFF0000FFu);
    picture->mRows = 3;
    const struct {
        const char* text;
        float width;
        Fw::Image* picture;
        int w;
        int h;
    } cases[] = {
        { "abc", 0, nullptr, 12 + 18, 7 + 15 },
        { "a\nbb\nccc", 0, nullptr, 12 + 18, 7 + 45 }, // two newline bytes: three lines
        { "", 0, nullptr, 12, 7 + 15 },
        { "^FF0000^^oldclr^\nab", 0, nullptr, 12 + 12, 7 + 30 }, // escapes alone measure 0
        { "abc", 0, picture.get(), 12 + 18, 7 + 15 + 10 },
        // Wrapped at 40: "aaaa", "bbbb " (27 pixels drawn), "cccc ".
        { "aaaa bbbb cccc", 40, nullptr, 12 + 27, 7 + 45 },
        { "aaaa bbbb cccc", 40.9f, nullptr, 12 + 27, 7 + 45 },
        // Justified without a width: no wrapping.
        { "aaaa bbbb cccc", 0, nullptr, 12 + 78, 7 + 15 },
    };
    for (const auto& c : cases) {
        Fw::ImagePtr image = Box(c.text, c.width, TextBoxJustified, c.picture);
        EXPECT_EQ(image->GetWidth(), c.w) << c.text << " at " << c.width;
        EXPECT_EQ(image->GetHeight(), c.h) << c.text << " at " << c.width;
    }
}

// Lines start at the inner area's left (5), at its right edge less their width, or centred in it;
// baselines step down from the top (4) by the vertical padding, ascent and line step.
TEST_F(InfoWindowCreatorTest, LinesArePlacedByTheAlignment)
{
    const struct {
        int alignment;
        int firstX;
        int secondX;
    } cases[] = {
        { TextBoxLeft, 5, 5 },
        { TextBoxRight, 5 + 12, 5 },
        { TextBoxCentred, 5 + 6, 5 },
        { TextBoxJustified, 5, 5 },
        { 7, 5, 5 },
    };
    for (const auto& c : cases) {
        font.drawn.clear();
        Box("ab\nabcd", 0, c.alignment);
        ASSERT_EQ(font.drawn.size(), 2u) << c.alignment;
        EXPECT_EQ(font.drawn[0].text, "ab");
        EXPECT_EQ(font.drawn[0].x, c.firstX) << c.alignment;
        EXPECT_EQ(font.drawn[1].x, c.secondX) << c.alignment;
        EXPECT_EQ(font.drawn[0].y, 4 + 3 + 8);
        EXPECT_EQ(font.drawn[1].y, 4 + 3 + 8 + 15);
    }
}

// A colour that runs on past a line break colours the next line up to its return escape; the text
// before a colour change keeps the box's colour.
TEST_F(InfoWindowCreatorTest, ColoursCarryAcrossLines)
{
    const Tesk::Color ink(10, 20, 30, 255);
    creator.Render("ab ^FF0000^cd\nef^oldclr^ gh", ink, nullptr, 0, TextBoxLeft);
    std::vector<std::string> runs;
    for (const FixedFont::Drawn& d : font.drawn) {
        if (!d.text.empty()) {
            runs.push_back(d.text);
        }
    }
    ASSERT_EQ(runs, (std::vector<std::string> { "ab ", "cd", "ef", " gh" }));
    auto colourOf = [this](const std::string& text) {
        for (const FixedFont::Drawn& d : font.drawn) {
            if (d.text == text) {
                return d.color;
            }
        }
        return Tesk::Color();
    };
    // Red multiplied into the ink leaves only its red channel.
    const Tesk::Color red = colourOf("cd");
    EXPECT_GT(red.r, 0);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(red.b, 0);
    EXPECT_EQ(colourOf("ab "), ink);
    EXPECT_EQ(colourOf("ef"), red) << "the second line starts in the colour the first one ended in";
    EXPECT_EQ(colourOf(" gh"), ink);
}

// The picture's first cel sits centred at the bottom of the inner area, in white.
TEST_F(InfoWindowCreatorTest, ThePictureSitsCentredUnderTheText)
{
    std::vector<std::uint32_t> pixels(4 * 6, 0xFF0000FFu);
    for (int i = 12; i < 24; ++i) {
        pixels[std::size_t(i)] = 0xFFFF0000u; // the second cel, never drawn
    }
    MemoryImagePtr picture = TestSupport::MakeImage(4, 6, pixels);
    picture->mRows = 2;
    auto box = boost::static_pointer_cast<Fw::MemoryImage>(Box("abcdef", 0, TextBoxLeft, picture.get()));
    // W = 12 + 36 = 48, H = 7 + 15 + 3 = 25; the 4 x 3 cel centred at (24, 4 + 15 - 3 / 2).
    ASSERT_EQ(box->GetWidth(), 48);
    ASSERT_EQ(box->GetHeight(), 25);
    const std::uint32_t* bits = box->LockBits(true);
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 48; ++x) {
            const bool inCel = x >= 22 && x < 26 && y >= 17 && y < 20;
            EXPECT_EQ(Near(bits[y * 48 + x], 0xFF0000FFu), inCel) << x << ", " << y;
        }
    }
}

// A text that would make a box larger than any screen gives a box of the largest size.
TEST_F(InfoWindowCreatorTest, ARunawayTextIsCutToTheLargestBox)
{
    Fw::ImagePtr wide = Box(std::string(1 << 20, 'a'));
    EXPECT_EQ(wide->GetWidth(), InfoWindowCreator::kMaxBoxSide);
    EXPECT_EQ(wide->GetHeight(), 7 + 15);
    Fw::ImagePtr tall = Box(std::string(1 << 20, 'a'), 400);
    EXPECT_EQ(tall->GetWidth(), 12 + 396);
    EXPECT_EQ(tall->GetHeight(), InfoWindowCreator::kMaxBoxSide);
}

// A frame for the picture test, cut from one 24 x 24 drawing into 8-pixel pieces: a dark wood
// outline with rounded corners, a brass band lit from the upper left, a dark line and the night
// sea inside.
class NightPanelFrame {
public:
    static constexpr std::uint32_t kOutline = 0xFF4A2F1Bu;

    NightPanelFrame()
    {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                std::vector<std::uint32_t> pixels;
                for (int y = row * 8; y < row * 8 + 8; ++y) {
                    for (int x = column * 8; x < column * 8 + 8; ++x) {
                        pixels.push_back(Pixel(x, y));
                    }
                }
                pieces.push_back(TestSupport::MakeImage(8, 8, pixels));
                borders[std::size_t(row * 3 + column)] = pieces.back().get();
            }
        }
    }

    static std::uint32_t Pixel(int x, int y)
    {
        const int fromLeft = x, fromTop = y, fromRight = 23 - x, fromBottom = 23 - y;
        const int d = std::min(std::min(fromLeft, fromTop), std::min(fromRight, fromBottom));
        if (std::min(fromLeft, fromRight) + std::min(fromTop, fromBottom) < 2) {
            return 0; // the rounded corner
        }
        if (d == 0) {
            return kOutline;
        }
        if (d <= 2) {
            const bool lit = (fromTop == d || fromLeft == d) && fromRight != d && fromBottom != d;
            return lit ? 0xFFE6C264u : 0xFF8C6428u;
        }
        if (d == 3) {
            return 0xFF2A1A0Eu;
        }
        return 0xFF0B2340u;
    }

    TextBoxBorders borders {};

private:
    std::vector<MemoryImagePtr> pieces;
};

// Two paragraphs with coloured phrases, justified at 300 pixels in the demo's dialog font, drawn
// by the software renderer: the frame's corners and edges meet without a gap, and the picture is
// the expected one.
TEST(InfoWindowCreatorGoldenTest, TwoColouredJustifiedParagraphsMatchTheExpectedPicture)
{
    const std::string fonts = QUORVIN_BINARY_DIR "/data/demo-generated/fonts/";
    ASSERT_TRUE(std::filesystem::exists(fonts + "dialog.txt")) << "build the demo_fonts target first";
    TestSupport::TestImageFiles images;
    TestSupport::TestRenderImages renderImages;
    boost::intrusive_ptr<Fw::ImageFont> font(new Fw::ImageFont(fonts + "dialog.txt", true));
    ASSERT_TRUE(font->GetFontData()->mLoaded);
    font->mLineSpacing = 2;
    font->mVertPadding = 1;
    NightPanelFrame frame;
    InfoWindowCreator creator;
    creator.SetBorders(frame.borders);
    creator.SetFont(font.get());
    const std::string text
        = "The lamp stopped at ^F7C948^nine minutes past four^oldclr^, the hour the keeper\xE2\x80\x99s "
          "clock stopped, and nobody has wound it since.\n\n"
          "Find the ^8CC8F0^three brass parts of the clock^oldclr^ and set the lamp turning again "
          "before the ferry comes back at dusk.";
    Fw::ImagePtr image
        = creator.Render(text, Tesk::Color(239, 227, 200, 255), nullptr, 300, TextBoxJustified);
    auto* box = dynamic_cast<Fw::MemoryImage*>(image.get());
    ASSERT_NE(box, nullptr);

    // The outline runs unbroken along all four sides between the rounded corners: the plainly
    // drawn corners and the stretched edges give it one colour.
    const int w = box->GetWidth();
    const int h = box->GetHeight();
    const std::uint32_t* bits = box->LockBits(true);
    const std::uint32_t outline = bits[2];
    EXPECT_TRUE(Near(outline, NightPanelFrame::kOutline));
    for (int x = 2; x < w - 2; ++x) {
        EXPECT_EQ(bits[x], outline) << "top, x " << x;
        EXPECT_EQ(bits[(h - 1) * w + x], outline) << "bottom, x " << x;
    }
    for (int y = 2; y < h - 2; ++y) {
        EXPECT_EQ(bits[y * w], outline) << "left, y " << y;
        EXPECT_EQ(bits[y * w + w - 1], outline) << "right, y " << y;
    }
    box->UnlockBits();
    TestSupport::ExpectMatchesGolden(*box, "text_box_golden.png");
}

// A picture that does not load leaves the box without it, and the log names it and the text.
TEST_F(InfoWindowCreatorTest, APictureThatDoesNotLoadIsLogged)
{
    TestSupport::ScopedLog log { "InfoWindowCreatorPictureTest" };
    Fw::ImagePtr box = creator.CreateImage("abc", Tesk::Color::White, "pictures/none", 0, TextBoxLeft);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetHeight(), 7 + 15);
    Debug::FlushTrace();
    Debug::FlushLog();
    EXPECT_NE(
        log.Content().find("Text box picture \"pictures/none\" does not load: \"abc\""), std::string::npos)
        << log.Content();
}

} // namespace
