#include "game/FrontEnd/WeblinkWidget.h"

#include <gtest/gtest.h>

namespace {

TEST(WeblinkWidgetTest, SetColorsStoresBothColoursAsTheyAre)
{
    gui::WeblinkWidget link;
    EXPECT_EQ(link.mTextColor, Tesk::Color(255, 255, 255, 255));
    EXPECT_EQ(link.mShadowColor, Tesk::Color(0, 0, 0, 255));
    link.SetColors(Tesk::Color(10, 20, 30, 0), Tesk::Color(200, 150, 100, 50));
    EXPECT_EQ(link.mTextColor, Tesk::Color(10, 20, 30, 0)) << "an alpha of 0 stays";
    EXPECT_EQ(link.mShadowColor, Tesk::Color(200, 150, 100, 50));
    link.SetColors(Tesk::Color(1, 2, 3, 4), Tesk::Color(5, 6, 7, 8));
    EXPECT_EQ(link.mTextColor, Tesk::Color(1, 2, 3, 4));
    EXPECT_EQ(link.mShadowColor, Tesk::Color(5, 6, 7, 8));
}

} // namespace
