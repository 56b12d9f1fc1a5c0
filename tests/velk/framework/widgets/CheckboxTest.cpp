/*
 * Tests a checkbox's state, its notices and its three ways of drawing: plain shapes, two images,
 * or two parts of one image. Clicks go through a widget manager to the box, which flips and tells
 * its listener. The drawing tests read the recorded calls as text.
 */
#include "velk/framework/widgets/Checkbox.h"

#include "DrawLog.h"
#include "support/ImageFixtures.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

namespace {

using WidgetTests::Drawn;
using WidgetTests::Log;

class Toggles : public Fw::CheckboxListener {
public:
    void CheckboxToggled(int id, bool checked) override
    {
        heard.push_back(std::to_string(id) + (checked ? " on" : " off"));
    }
    Log heard;
};

TEST(CheckboxTest, EveryPressFlipsItAndTellsTheListener)
{
    Fw::WidgetManager manager(nullptr);
    Toggles toggles;
    Fw::Checkbox box(nullptr, nullptr, 4, &toggles);
    EXPECT_TRUE(box.mHandCursor);
    box.SetBounds(10, 10, 16, 16);
    manager.AddChild(&box);
    // One flip for each press and none for the release: left turns the box on, right turns it off
    // again.
    manager.MouseDown(12, 12, Fw::ClickLeft);
    manager.MouseUp(12, 12, Fw::ClickLeft);
    manager.MouseDown(12, 12, Fw::ClickRight);
    manager.MouseUp(12, 12, Fw::ClickRight);
    EXPECT_EQ(toggles.heard, (Log { "4 on", "4 off" }));
    EXPECT_FALSE(box.IsChecked());

    // The second argument decides whether the listener is told: this call adds no line, the next
    // one adds the third.
    box.SetChecked(true, false);
    EXPECT_TRUE(box.IsChecked());
    box.SetChecked(false, true);
    EXPECT_EQ(toggles.heard, (Log { "4 on", "4 off", "4 off" }));

    Fw::Checkbox silent(nullptr, nullptr, 5, nullptr);
    // Called on the box itself, with no manager and no listener; the state has to flip all the
    // same.
    silent.MouseDown(0, 0, 0, 1);
    EXPECT_TRUE(silent.IsChecked());
}

TEST(CheckboxTest, WithoutImagesItDrawsAGreyBoxWithAWhiteBorderAndAYellowCross)
{
    Fw::Checkbox box(nullptr, nullptr, 0, nullptr);
    box.mWidth = 16;
    box.mHeight = 12;
    // The border is a full white box with a grey one inset by a pixel on each side: 16 - 2 = 14
    // and 12 - 2 = 10.
    EXPECT_EQ(Drawn(box), (Log { "fill 0 0 16 12 FFFFFFFF", "fill 1 1 14 10 505050FF" }));
    box.SetChecked(true, false);
    EXPECT_EQ(Drawn(box),
        (Log { "fill 0 0 16 12 FFFFFFFF", "fill 1 1 14 10 505050FF", "line 1 1 14 10 FFFF00FF",
            "line 15 1 1 10 FFFF00FF" }));
}

TEST(CheckboxTest, ImagesShowTheStateWholeOrAsPartsOfOneSheet)
{
    TestSupport::MemoryImagePtr off = TestSupport::MakeFilled(16, 16, 0xFF000000u);
    TestSupport::MemoryImagePtr on = TestSupport::MakeFilled(16, 16, 0xFFFFFFFFu);
    const std::map<const Fw::Image*, std::string> names { { off.get(), "off" }, { on.get(), "on" } };

    Fw::Checkbox pair(off, on, 0, nullptr);
    // The box was given no size, so the 16 by 16 comes from the image.
    EXPECT_EQ(Drawn(pair, names), (Log { "off 0 0 16 16 FFFFFFFF" }));
    pair.SetChecked(true, false);
    EXPECT_EQ(Drawn(pair, names), (Log { "on 0 0 16 16 FFFFFFFF" }));

    Fw::Checkbox sheet(off, nullptr, 0, nullptr);
    EXPECT_TRUE(Drawn(sheet, names).empty()) << "one image without rectangles draws nothing";
    // Each state gets one half of the sheet. The log shows only the target, so both states give
    // the same line, 8 pixels wide.
    sheet.mCheckedRect = { 8, 0, 8, 16 };
    sheet.mUncheckedRect = { 0, 0, 8, 16 };
    EXPECT_EQ(Drawn(sheet, names), (Log { "off 0 0 8 16 FFFFFFFF" }));
    sheet.SetChecked(true, false);
    EXPECT_EQ(Drawn(sheet, names), (Log { "off 0 0 8 16 FFFFFFFF" }));
}

} // namespace
