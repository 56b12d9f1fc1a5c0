#include "game/InLevel/CCheckbox.h"

#include "ButtonWorld.h"
#include "RecordingFont.h"
#include "platform/SysFontRasterizer.h"
#include "support/ImageFixtures.h"
#include "velk/framework/font/SysFont.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using TestSupport::MakeFilled;

struct CheckRecorder : Fw::CheckboxListener {
    void CheckboxToggled(int id, bool checked) override { heard.emplace_back(id, checked); }

    std::vector<std::pair<int, bool>> heard;
};

// The image shown for each set of images and state: U unchecked, C checked, u and c their hover
// looks, X and x the disabled checked and unchecked looks; "-" none.
TEST(CCheckboxTest, TheImageFollowsStateHoverAndDisabledWithThePairFallback)
{
    InLevelTest::ButtonWorld world;
    const auto U = MakeFilled(8, 8, 0xFF000001);
    const auto C = MakeFilled(8, 8, 0xFF000002);
    const auto u = MakeFilled(8, 8, 0xFF000003);
    const auto c = MakeFilled(8, 8, 0xFF000004);
    const auto x = MakeFilled(8, 8, 0xFF000005);
    const auto X = MakeFilled(8, 8, 0xFF000006);
    const std::vector<std::pair<Fw::Image*, std::string>> names = { { U.get(), "U" }, { C.get(), "C" },
        { u.get(), "u" }, { c.get(), "c" }, { x.get(), "x" }, { X.get(), "X" } };
    const auto Name = [&](Fw::Image* image) {
        for (const auto& [known, name] : names)
            if (known == image)
                return name;
        return std::string("-");
    };
    struct Case {
        const char* images; // which of U C u c x X are given
        bool checked, hovered, disabled;
        const char* expected;
    };
    const Case cases[] = {
        { "UCucxX", false, false, false, "U" },
        { "UCucxX", true, false, false, "C" },
        { "UCucxX", false, true, false, "u" },
        { "UCucxX", true, true, false, "c" },
        { "UCucxX", false, false, true, "x" },
        { "UCucxX", true, true, true, "X" },
        { "C", false, false, false, "C" },
        { "C", true, false, false, "C" },
        { "U", true, false, false, "U" },
        { "UCu", true, true, false, "u" },
        { "UCc", false, true, false, "c" },
        { "UC", true, true, false, "C" },
        { "UCx", true, false, true, "x" },
        { "UC", true, false, true, "C" },
        { "UCuc", false, true, true, "u" },
    };
    for (const Case& k : cases) {
        const std::string given = k.images;
        const auto Pick = [&](char letter, const TestSupport::MemoryImagePtr& image) {
            return given.find(letter) != std::string::npos ? Fw::ImagePtr(image) : Fw::ImagePtr();
        };
        CCheckbox box("", "", Pick('U', U), Pick('C', C), Pick('u', u), Pick('c', c), 5, nullptr);
        box.SetImages(Pick('x', x), Pick('X', X));
        box.SetChecked(k.checked, false);
        box.SetDisabled(k.disabled);
        if (k.hovered)
            box.MouseEnter();
        EXPECT_EQ(Name(box.mCurrentImage), k.expected)
            << given << (k.checked ? " checked" : "") << (k.hovered ? " hovered" : "")
            << (k.disabled ? " disabled" : "");
    }
}

// A press flips the box, tells the listener and plays the press sound; while disabled it does
// nothing. SetChecked without notify changes the image only.
TEST(CCheckboxTest, APressTogglesUnlessDisabled)
{
    InLevelTest::ButtonWorld world;
    CheckRecorder listener;
    const auto U = MakeFilled(8, 8, 0xFF0000FF);
    const auto C = MakeFilled(8, 8, 0xFF00FF00);
    CCheckbox box("Full screen", "", U, C, nullptr, nullptr, 5, &listener);
    box.MouseEnter();
    EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_OVER"), 1);
    box.MouseDown(2, 2, 1, 1); // the right button toggles too
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ(box.mCurrentImage, C.get());
    EXPECT_EQ(listener.heard, (std::vector<std::pair<int, bool>> { { 5, true } }));
    EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_PRESS"), 1);

    box.SetDisabled(true);
    box.MouseDown(2, 2, 0, 1);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_PRESS"), 1);

    box.SetChecked(false, false);
    EXPECT_EQ(box.mCurrentImage, U.get());
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_FALSE(box.IsOpaqueAt(8, 0)) << "outside the image";
    EXPECT_TRUE(box.IsOpaqueAt(7, 7));
}

// The text is placed at the first draw (x 0, centred on the box's height) and stays there.
TEST(CCheckboxTest, TheTextPositionIsComputedOnceAtTheFirstDraw)
{
    InLevelTest::ButtonWorld world;
    boost::intrusive_ptr<Fw::SysFont> font(
        new Fw::SysFont("DejaVu Sans", 11, Plat::kCharsetAnsi, false, false, false));
    CCheckbox box("Widescreen", "", nullptr, nullptr, nullptr, nullptr, 1, nullptr);
    box.SetBounds(0, 0, 120, 30);
    TestSupport::RecordingRender render;
    Graphics g(&render);
    g.SetFont(font.get());
    box.Draw(g);
    EXPECT_EQ(box.mTextX, 0);
    EXPECT_EQ(box.mTextY, (30 - font->mHeight) / 2 + font->mAscent);
    const int y = box.mTextY;
    box.SetBounds(0, 0, 120, 60);
    box.Draw(g);
    EXPECT_EQ(box.mTextY, y);
}

// The text is centred in the height that the font's top margin leaves below the margin (ascent
// 16, height 20 on a 40-pixel box).
TEST(CCheckboxTest, TheTextSitsBelowTheFontsTopMargin)
{
    InLevelTest::ButtonWorld world;
    for (const auto& [margin, y] : { std::pair { 0, 26 }, std::pair { 6, 29 }, std::pair { 5, 28 } }) {
        boost::intrusive_ptr<RecordingFont> font(new RecordingFont);
        font->mVertPadding = margin;
        CCheckbox box("Widescreen", "", nullptr, nullptr, nullptr, nullptr, 1, nullptr);
        box.SetBounds(0, 0, 120, 40);
        box.mFont = font;
        TestSupport::RecordingRender render;
        Graphics g(&render);
        box.Draw(g);
        EXPECT_EQ(box.mTextY, y) << margin;
        ASSERT_EQ(font->drawn.size(), 1u) << margin;
        EXPECT_EQ(font->drawn[0].y, float(y)) << margin;
    }
}

} // namespace
