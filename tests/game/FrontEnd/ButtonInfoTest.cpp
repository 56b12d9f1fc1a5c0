/*
 * Checks how ButtonInfo::Read turns string attributes into a button's geometry, text, fonts and
 * colours, and which values remain when attributes are absent or incomplete.
 */
#include "game/FrontEnd/ButtonInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(ButtonInfoTest, RectGivesTheCentreAndTheSize)
{
    // The first two numbers are a centre, so the expected corner is centre minus half the size:
    // 512 - 200/2 = 412 and 300 - 60/2 = 270. A negative width truncates toward zero as well: -7/2
    // is -3, giving 10 + 3 = 13.
    const struct {
        const char* rect;
        Fw::TRect<int> expected;
    } cases[] = {
        { "512,300,200,60", { 412, 270, 200, 60 } },
        { "100,100,51,31", { 75, 85, 51, 31 } }, // halves truncated toward zero
        { "10,10,-7,5", { 13, 8, -7, 5 } },
        { "", { 0, 0, 0, 0 } },
        { "40,50", { 40, 50, 0, 0 } },
    };
    for (const auto& c : cases) {
        ButtonInfo info;
        EXPECT_TRUE(info.Read({ { "rect", c.rect } }));
        EXPECT_EQ(info.rect, c.expected) << c.rect;
    }
}

TEST(ButtonInfoTest, AttributesAndDefaults)
{
    ButtonInfo plain;
    plain.Read({ { "id", "Play" } });
    EXPECT_EQ(plain.id, "Play");
    EXPECT_EQ(plain.textOri, 0);
    EXPECT_EQ(plain.color, Tesk::Color(0, 0, 0, 255));
    EXPECT_TRUE(plain.font2.empty());

    ButtonInfo info;
    info.Read({ { "id", "PlayerName" }, { "text", "MENU_PLAY" }, { "text_ori", "1" },
        { "color", "250,240,200" }, { "color2", "1,2,3,4" }, { "font", "FONT_A" }, { "font2", "FONT_B" },
        { "offset_pos", "2.5,-3" } });
    EXPECT_EQ(info.text, "MENU_PLAY");
    EXPECT_EQ(info.textOri, 1);
    EXPECT_EQ(info.color, Tesk::Color(250, 240, 200, 255)) << "the alpha it does not give stays";
    EXPECT_EQ(info.color2, Tesk::Color(1, 2, 3, 4));
    EXPECT_EQ(info.font, "FONT_A");
    EXPECT_EQ(info.font2, "FONT_B");
    EXPECT_FLOAT_EQ(info.offsetPos[0], 2.5f);
    EXPECT_FLOAT_EQ(info.offsetPos[1], -3.0f);

    // Text that is not a number leaves the orientation at 0, the same as leaving the attribute
    // out.
    ButtonInfo odd;
    odd.Read({ { "text_ori", "x" } });
    EXPECT_EQ(odd.textOri, 0);
}

} // namespace
