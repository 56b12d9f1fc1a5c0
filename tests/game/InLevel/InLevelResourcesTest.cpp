#include "game/InLevel/InLevelResources.h"

#include "InLevelFixture.h"

namespace {

using InLevelResourcesTest = InLevelFixture;

// A font the resources do not hold is reported by its user and by what the resources say of it.
TEST_F(InLevelResourcesTest, AMissingFontIsReportedByItsUserAndId)
{
    EXPECT_EQ(FindInLevelFont("FONT_NOWHERE", "The task list"), nullptr);
    EXPECT_EQ(Reported("The task list: Font resource not found: FONT_NOWHERE"), 1);
    EXPECT_EQ(Reported("std::exception"), 0);
}

} // namespace
