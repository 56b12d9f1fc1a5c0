#include "game/InLevel/InLevelResources.h"

#include "InLevelFixture.h"
#include "support/GameResourceManager.h"

namespace {

// Gives the fixture's application its resources, as the game's start-up gives them.
struct ResourcesOf : GameApp {
    static void Set(GameApp& app, Fw::ResourceManager* resources)
    {
        (app.*(&ResourcesOf::SetResourceManager))(resources);
    }
};

using InLevelResourcesTest = InLevelFixture;

// A font the resources do not hold is reported by its user and by what the resources say of it.
TEST_F(InLevelResourcesTest, AMissingFontIsReportedByItsUserAndId)
{
    const std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(nullptr);
    ResourcesOf::Set(app, resources.get());
    EXPECT_EQ(FindInLevelFont("FONT_NOWHERE", "The task list"), nullptr);
    ResourcesOf::Set(app, nullptr);
    EXPECT_EQ(Reported("The task list: Font resource not found: FONT_NOWHERE"), 1);
    EXPECT_EQ(Reported("std::exception"), 0);
}

} // namespace
