#include "game/InLevel/VirtualButton.h"

#include "ButtonWorld.h"
#include "velk/_tesk/archive/LoaderXml.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct CommandRecorder : VirtualButtonParent {
    void OnButton(const std::string& command) override { commands.push_back(command); }

    std::vector<std::string> commands;
};

// The owner's file: a page whose children are buttons; each button is read by the button after
// the owner entered its element, and the owner reads on behind it.
TEST(VirtualButtonTest, TheRectGivesTheBoundsByCentreAndSize)
{
    const struct {
        const char* element;
        Fw::TRect<int> bounds;
    } cases[] = {
        { "<Button/>", { 50, 50, 100, 100 } },
        { "<Button rect=\"512, 384, 101, 51\"><MouseUp/></Button>", { 462, 359, 101, 51 } },
        { "<Button rect=\"10,20,30,40\"/>", { -5, 0, 30, 40 } },
        { "<Button rect=\"512, 384, 101\"/>", { 50, 50, 100, 100 } },
        { "<Button rect=\"1, 2, x, 4\"/>", { 50, 50, 100, 100 } },
    };
    for (const auto& c : cases) {
        std::istringstream in(std::string("<Page>") + c.element + "<Next/></Page>");
        VFS::LoaderXml page(in, "diary/page.xml");
        ASSERT_TRUE(page.EnterSection("Page"));
        ASSERT_TRUE(page.EnterNextChild());
        VirtualButton button("b", "open", nullptr);
        button.ReadAttributes(page);
        EXPECT_EQ(button.GetRect(), c.bounds) << c.element;
        ASSERT_TRUE(page.EnterNextChild()) << "the button left its element: " << c.element;
        EXPECT_STREQ(page.GetSectionName(), "Next");
        page.LeaveSection();
        page.LeaveSection();
    }
}

// A release with any mouse button tells the owner the command; without an owner a release only
// plays its entry.
TEST(VirtualButtonTest, AReleaseWithAnyButtonTellsTheOwner)
{
    CommandRecorder owner;
    InLevelTest::ScreenManager manager;
    VirtualButton button("lamp", "open_lamp", &owner);
    button.SetBounds(10, 10, 50, 50);
    manager.AddChild(&button);
    manager.MouseMove(20, 20);
    EXPECT_TRUE(button.mHovered);
    for (const int code : { Fw::ClickLeft, Fw::ClickRight, Fw::ClickMiddle }) {
        manager.MouseDown(20, 20, code);
        manager.MouseUp(20, 20, code);
    }
    manager.MouseMove(200, 200);
    EXPECT_EQ(owner.commands, (std::vector<std::string> { "open_lamp", "open_lamp", "open_lamp" }));
    manager.RemoveChild(&button);

    VirtualButton alone("album", "next", nullptr);
    alone.MouseUp(1, 1, 0, 1);
}

} // namespace
