// The demo's links: the yard's door waits for the ten hidden objects. It keeps what the player did
// across a save of the profile and a restart of the location, as does the study's drawer that the
// key opens.

#include "LighthouseFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Awake through its links: it takes orders and clicks in its state "open".
void ExpectAwakeAndOpen(const GameObject& object, const std::string& openState)
{
    EXPECT_FALSE(object.mLinksPending) << object.GetName();
    EXPECT_TRUE(object.IsIncoming()) << object.GetName();
    EXPECT_EQ(object.GetStateText(), openState);
}

class DemoLinksTest : public LighthouseTest {
protected:
    DemoLinksTest()
        : LighthouseTest("DemoLinksTest")
    {
    }
};

TEST_F(DemoLinksTest, TheDrawerAndTheDoorOpenThroughTheirLinksAndStaySoAcrossARestart)
{
    {
        LighthouseLevels lighthouse;
        GameObject& door = lighthouse.Object("yard.door");
        GameObject& drawer = lighthouse.Object("study.drawer");
        EXPECT_TRUE(door.mLinksPending);
        EXPECT_FALSE(door.IsIncoming());

        lighthouse.FindHiddenObjects(6);
        EXPECT_TRUE(door.mLinksPending);
        // The key applied to the drawer opens it.
        ASSERT_FALSE(drawer.GetInfo().appliedObjs.empty());
        ExecuteState(drawer, *drawer.GetInfo().appliedObjs.front());
        EXPECT_EQ(drawer.GetStateText(), "[2]open");
        lighthouse.Save();
    }
    Restart();
    {
        LighthouseLevels lighthouse;
        GameObject& door = lighthouse.Object("yard.door");
        EXPECT_TRUE(door.mLinksPending);
        EXPECT_EQ(lighthouse.Object("study.drawer").GetStateText(), "[2]open");
        // The six found before count: four more open the door.
        lighthouse.FindHiddenObjects(3);
        EXPECT_TRUE(door.mLinksPending);
        lighthouse.FindHiddenObjects(1);
        ExpectAwakeAndOpen(door, "[1]open");
        lighthouse.Save();
    }
    Restart();
    LighthouseLevels lighthouse;
    ExpectAwakeAndOpen(lighthouse.Object("yard.door"), "[1]open");
    for (const auto& box : boxes.Boxes()) {
        EXPECT_EQ(box.text.find("linked for"), std::string::npos) << box.text;
    }
}

} // namespace
