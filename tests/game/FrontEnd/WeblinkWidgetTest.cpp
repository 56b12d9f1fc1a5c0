/*
 * Checks the layout, hit test, click handling, colours and drawing of a link made of a picture, a
 * text or both. Widgets are built through one helper that anchors them at (512, 700), so expected
 * rectangles follow from that point and the size of the content. Tests with text take their font
 * from a menu world, which must outlive the widget's use of it, and the drawing test reads back
 * the recorded vertices.
 */
#include "game/FrontEnd/WeblinkWidget.h"

#include "MainMenuWorld.h"
#include "support/ImageFixtures.h"
#include "support/RecordingRender.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using gui::WeblinkWidget;

Fw::ImagePtr Picture(int w, int h, std::uint32_t pixel = 0xFF808080u)
{
    return TestSupport::MakeFilled(w, h, pixel);
}

// Builds a link anchored at (512, 700) that shows the whole image. A text position of (-1, -1)
// asks for a centred text. A null image gives an empty source rectangle, which the tests of a text
// alone rely on.
WeblinkWidget PictureLink(Fw::ImagePtr image, int anchorX, int anchorY, Fw::TPoint<int> textPos = { -1, -1 },
    Fw::Font* font = nullptr, const std::string& text = {}, Fw::TPoint<int> shadow = { 2, 2 })
{
    const Fw::TRect<int> whole(0, 0, image ? image->GetWidth() : 0, image ? image->GetHeight() : 0);
    return WeblinkWidget(
        { 512, 700 }, anchorX, anchorY, textPos, image, whole, nullptr, whole, font, text, shadow);
}

TEST(WeblinkWidgetTest, ThePictureIsPlacedByItsAnchor)
{
    // Along each axis the anchor takes off nothing, half the size or the full size. For 200 by 80,
    // centre across gives 512 - 100 = 412 and right gives 312; downwards, AnchorRight gives 700 -
    // 80 = 620 and AnchorCentre 660.
    const struct {
        int across, down;
        Fw::TRect<int> rect;
    } cases[] = {
        { WeblinkWidget::AnchorLeft, WeblinkWidget::AnchorLeft, { 512, 700, 200, 80 } },
        { WeblinkWidget::AnchorCentre, WeblinkWidget::AnchorRight, { 412, 620, 200, 80 } },
        { WeblinkWidget::AnchorRight, WeblinkWidget::AnchorCentre, { 312, 660, 200, 80 } },
    };
    for (const auto& c : cases) {
        const WeblinkWidget link = PictureLink(Picture(200, 80), c.across, c.down);
        EXPECT_EQ(link.GetRect(), c.rect);
        EXPECT_EQ(link.GetImagePos(), Fw::TPoint<int>(0, 0));
    }
}

TEST(WeblinkWidgetTest, TheTextBlockIsCentredOnThePictureOrPlacedFromItsCorner)
{
    MainMenuTest::MainMenuWorld world;
    Fw::Font* font = world.resources.GetFont("FONT_LINK");
    const std::string text = "Visit us";
    // The helper's default shadow depth of 2 widens and heightens the text block.
    const int tw = font->StringWidth(text.c_str(), int(text.size()), 0) + 2;
    const int th = 2 + font->mHeight + font->mVertPadding;

    const WeblinkWidget centred = PictureLink(
        Picture(200, 80), WeblinkWidget::AnchorCentre, WeblinkWidget::AnchorRight, { -1, -1 }, font, text);
    EXPECT_EQ(centred.GetRect(), Fw::TRect<int>(412, 620, 200, 80));
    EXPECT_EQ(centred.GetTextPos(), Fw::TPoint<int>((200 - tw) / 2, (80 - th) / 2));

    // Text beside the picture: the widget holds both.
    const WeblinkWidget beside = PictureLink(
        Picture(200, 80), WeblinkWidget::AnchorLeft, WeblinkWidget::AnchorLeft, { 210, -20 }, font, text);
    // The text starts 20 above the picture's top, so the widget begins at 700 - 20 = 680 and
    // reaches down to the picture's bottom at 780, which makes 100. Inside it the picture moves
    // down by 20 and the text sits at the top.
    EXPECT_EQ(beside.GetRect(), Fw::TRect<int>(512, 680, 210 + tw, 100));
    EXPECT_EQ(beside.GetImagePos(), Fw::TPoint<int>(0, 20));
    EXPECT_EQ(beside.GetTextPos(), Fw::TPoint<int>(210, 0));

    // A text alone: its own block, centred on the anchor.
    const WeblinkWidget alone = PictureLink(nullptr, 0, 0, { -1, -1 }, font, text);
    EXPECT_EQ(alone.GetRect(), Fw::TRect<int>(512 + -tw / 2, 700 + -th / 2, tw, th));

    // Nothing to show: an empty widget.
    const WeblinkWidget nothing = PictureLink(nullptr, 0, 0, { -1, -1 }, nullptr, text);
    // A text without a font takes no room, and the empty rectangle lies at the origin, not at the
    // anchor.
    EXPECT_EQ(nothing.GetRect(), Fw::TRect<int>(0, 0, 0, 0));
}

TEST(WeblinkWidgetTest, HitOnTheTextBlockAndOnOpaquePixelsOnly)
{
    MainMenuTest::MainMenuWorld world;
    // A picture whose left half is transparent.
    std::vector<std::uint32_t> pixels;
    // The left half is white with an alpha of 0, so the test tells alpha apart from colour. Pixels
    // are listed row by row.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            pixels.push_back(x < 20 ? 0x00FFFFFFu : 0xFF204060u);
    WeblinkWidget link = PictureLink(TestSupport::MakeImage(40, 20, pixels), 0, 0);
    EXPECT_FALSE(link.IsOpaqueAt(5, 10));
    EXPECT_TRUE(link.IsOpaqueAt(30, 10));
    EXPECT_FALSE(link.IsOpaqueAt(45, 10)) << "beside the picture";

    Fw::Font* font = world.resources.GetFont("FONT_LINK");
    WeblinkWidget text = PictureLink(nullptr, 0, 0, { -1, -1 }, font, "Link", { 3, 3 });
    // With a shadow depth of 3 the block measures w + 3 by h + 3. Its last pixel (w + 2, h + 2)
    // lies outside the plain text area w by h, so only the shadow can make it a hit.
    const int w = font->StringWidth("Link", 4, 0);
    const int h = font->mHeight + font->mVertPadding;
    EXPECT_TRUE(text.IsOpaqueAt(0, 0));
    EXPECT_TRUE(text.IsOpaqueAt(w + 2, h + 2)) << "the shadow counts";
    text.SetColors(Tesk::Color(255, 255, 255, 255), Tesk::Color(0, 0, 0, 0));
    EXPECT_FALSE(text.IsOpaqueAt(w + 2, h + 2)) << "an invisible shadow does not";
    text.SetColors(Tesk::Color(0, 0, 0, 0), Tesk::Color(0, 0, 0, 0));
    EXPECT_FALSE(text.IsOpaqueAt(1, 1)) << "an invisible text does not";
}

TEST(WeblinkWidgetTest, OnlyALeftSingleClickRunsTheClickFunction)
{
    WeblinkWidget link = PictureLink(Picture(10, 10), 0, 0);
    EXPECT_FALSE(link.HasCallback());
    link.MouseUp(1, 1, 0, 1); // without a click function nothing happens
    int clicks = 0;
    link.SetCallback([&] { ++clicks; });
    link.MouseUp(1, 1, 1, 1); // right
    link.MouseUp(1, 1, 2, 1); // middle
    link.MouseUp(1, 1, 0, 2); // double
    // A press alone does not count; the click function runs on the release.
    link.MouseDown(1, 1, 0, 1);
    EXPECT_EQ(clicks, 0);
    link.MouseUp(1, 1, 0, 1);
    EXPECT_EQ(clicks, 1);
}

TEST(WeblinkWidgetTest, SetColorsStoresBothColoursAsTheyAre)
{
    WeblinkWidget link = PictureLink(Picture(10, 10), 0, 0);
    // A new link starts with opaque white text over an opaque black shadow.
    EXPECT_EQ(link.mTextColor, Tesk::Color(255, 255, 255, 255));
    EXPECT_EQ(link.mShadowColor, Tesk::Color(0, 0, 0, 255));
    link.SetColors(Tesk::Color(10, 20, 30, 0), Tesk::Color(200, 150, 100, 50));
    EXPECT_EQ(link.mTextColor, Tesk::Color(10, 20, 30, 0)) << "an alpha of 0 stays";
    EXPECT_EQ(link.mShadowColor, Tesk::Color(200, 150, 100, 50));
}

// Draw puts the shadow first, in the shadow colour and moved by the shadow depth, then the text over
// it in the text colour.
TEST(WeblinkWidgetTest, TheShadowAndTheTextAreDrawnInTheirOwnColours)
{
    MainMenuTest::MainMenuWorld world;
    WeblinkWidget link
        = PictureLink(nullptr, 0, 0, { -1, -1 }, world.resources.GetFont("FONT_LINK"), "Link", { 3, 4 });
    const Tesk::Color text(10, 20, 30, 255);
    const Tesk::Color shadow(200, 150, 100, 255);
    link.SetColors(text, shadow);
    // The Graphics object ends with the inner block, before the recorded calls are read.
    TestSupport::RecordingRender render;
    {
        Graphics g(&render);
        link.Draw(g);
    }
    struct Drawn {
        Tesk::Color color;
        float left, top;
    };
    std::vector<Drawn> drawn; // one entry per colour, in drawing order
    for (const auto& call : render.calls) {
        for (std::size_t i = 0; i < call.vertices.size(); ++i) {
            const Tesk::Color color(call.Color(i));
            const Transform2D::Point at = call.Target(i);
            // A change of colour opens a new entry. If shadow and text were drawn in turns, the
            // colours would come back and there would be more than two entries.
            if (drawn.empty() || !(drawn.back().color == color))
                drawn.push_back({ color, at.x, at.y });
            // The smallest x and y of a run give its top left corner. Both runs hold the same
            // glyphs, so the difference of their corners is the shadow depth (3, 4).
            drawn.back().left = std::min(drawn.back().left, at.x);
            drawn.back().top = std::min(drawn.back().top, at.y);
        }
    }
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].color, shadow);
    EXPECT_EQ(drawn[1].color, text);
    EXPECT_FLOAT_EQ(drawn[0].left - drawn[1].left, 3);
    EXPECT_FLOAT_EQ(drawn[0].top - drawn[1].top, 4);
}

} // namespace
