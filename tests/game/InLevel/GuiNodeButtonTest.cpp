/*
 * Checks a button that is read from one XML element: its rectangles, its hit area, the message it
 * sends on release and the scene it shows. Each test passes an element to LoadButton, then asks
 * the button's getters or clicks it through a ScreenManager, with NameRecorder as the owner that
 * is told the name. The element gives a centre and a size while the getters answer with a corner
 * and a size, so the expected numbers differ from the XML.
 */
#include "game/InLevel/GuiNodeButton.h"

#include "ButtonWorld.h"
#include "game/InLevel/Gui_Board.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct NameRecorder : GuiParent {
    void OnGuiButton(const std::string& name) override { names.push_back(name); }

    std::vector<std::string> names;
};

// Reads one "Button" element of a buttons file into button.
void LoadButton(GuiNodeButton& button, const std::string& element)
{
    std::istringstream in("<Buttons>" + element + "</Buttons>");
    // The content comes from the stream; the path matters for its folder, from which an obj_path
    // of buttons/lamp becomes guis/game_menu/buttons/lamp.xml.
    VFS::LoaderXml file(in, "guis/game_menu/game_buttons.xml");
    // A fatal failure leaves only this helper, so the calling test goes on with a button that was
    // not loaded.
    ASSERT_TRUE(file.EnterSection("Buttons"));
    ASSERT_TRUE(file.EnterNextChild());
    button.Load(file);
}

TEST(GuiNodeButtonTest, RectsAreReadByCentreAndSize)
{
    // Half the size is cut to a whole number: 100 - 41 / 2 = 80 and 50 - 20 / 2 = 40. The
    // collision corner 100 - 21 / 2 = 90 then lies 10 right of the bounds. Without a
    // collision_rect the whole bounds count, and a rect of three numbers reads as empty.
    const struct {
        const char* element;
        Fw::TRect<int> bounds;
        Fw::TRect<int> collision; // relative to the bounds' corner
    } cases[] = {
        { "<Button id=\"hint\" rect=\"100, 50, 41, 20\"/>", { 80, 40, 41, 20 }, { 0, 0, 41, 20 } },
        { "<Button id=\"hint\" rect=\"100,50,41,20\" collision_rect=\"100,50,21,10\"/>", { 80, 40, 41, 20 },
            { 10, 5, 21, 10 } },
        { "<Button id=\"x\"/>", { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { "<Button id=\"x\" rect=\"1, 2, 3\" collision_rect=\"a, b, c, d\"/>", { 0, 0, 0, 0 },
            { 0, 0, 0, 0 } },
        { "<Button id=\"x\" rect=\"-9, -9, 5, 5\"/>", { -11, -11, 5, 5 }, { 0, 0, 5, 5 } },
    };
    for (const auto& c : cases) {
        GuiNodeButton button(nullptr);
        LoadButton(button, c.element);
        EXPECT_EQ(button.GetRect(), c.bounds) << c.element;
        EXPECT_EQ(button.GetCollisionRect(), c.collision) << c.element;
    }
}

TEST(GuiNodeButtonTest, OnlyTheCollisionRectTakesThePointer)
{
    GuiNodeButton button(nullptr);
    LoadButton(button, "<Button id=\"photo\" rect=\"100,50,41,20\" collision_rect=\"100,50,21,10\"/>");
    // The collision rect covers x 10 to 30 and y 5 to 14; 10 + 21 = 31 and 5 + 10 = 15 are already
    // outside.
    EXPECT_TRUE(button.IsOpaqueAt(10, 5));
    EXPECT_TRUE(button.IsOpaqueAt(30, 14));
    EXPECT_FALSE(button.IsOpaqueAt(31, 5));
    EXPECT_FALSE(button.IsOpaqueAt(10, 15));
    EXPECT_FALSE(button.IsOpaqueAt(9, 5));

    GuiNodeButton empty(nullptr);
    LoadButton(empty, "<Button id=\"x\"/>");
    EXPECT_FALSE(empty.IsOpaqueAt(0, 0)) << "no rect: cannot be hit";
}

TEST(GuiNodeButtonTest, AReleaseWithAnyButtonTellsTheOwnerTheName)
{
    NameRecorder owner;
    InLevelTest::ScreenManager manager;
    GuiNodeButton button(&owner);
    // The rectangle covers 10 to 59 both ways, so the clicks at 20, 20 land on it.
    LoadButton(button, "<Button id=\"diary\" rect=\"35,35,50,50\"><MouseUp/></Button>");
    InLevelTest::RecordingHook hook;
    button.mHook = &hook;
    manager.AddChild(&button);
    for (const int code : { Fw::ClickLeft, Fw::ClickRight, Fw::ClickMiddle }) {
        manager.MouseDown(20, 20, code);
        manager.MouseUp(20, 20, code);
    }
    EXPECT_EQ(owner.names, (std::vector<std::string> { "diary", "diary", "diary" }));
    EXPECT_EQ(hook.kinds, (std::vector<int> { 3, 3, 3 }));

    hook.take = true;
    manager.MouseDown(20, 20, Fw::ClickLeft);
    manager.MouseUp(20, 20, Fw::ClickLeft);
    EXPECT_EQ(owner.names.size(), 3u) << "the hook consumed the release";
    manager.RemoveChild(&button);
}

TEST(GuiNodeButtonTest, TheSceneFileBesideTheButtonsFileIsCentredInTheButton)
{
    TestSupport::ScopedLog log("GuiNodeButtonTest");
    log.Dir().Write(
        "guis/game_menu/buttons/lamp.xml", "<SceneGraph><Resources/><Group name=\"Lamp\"/></SceneGraph>");
    const TestSupport::WorkingDirectory folder(log.Dir().Str());
    VFS::MP files(true);

    GuiNodeButton lamp(nullptr);
    LoadButton(lamp, "<Button id=\"hint\" obj_path=\"buttons/lamp\" rect=\"100,50,41,20\"/>");
    ASSERT_NE(lamp.GetScene(), nullptr);
    // Half of the button's size, 41 / 2 = 20 and 20 / 2 = 10, not the centre 100, 50 given in the
    // XML.
    EXPECT_EQ(lamp.GetScene()->position.x, 20.0f);
    EXPECT_EQ(lamp.GetScene()->position.y, 10.0f);

    GuiNodeButton missing(nullptr);
    LoadButton(missing, "<Button id=\"photo\" obj_path=\"buttons/camera\" rect=\"100,50,41,20\"/>");
    EXPECT_EQ(missing.GetScene(), nullptr);
    EXPECT_EQ(missing.GetRect(), Fw::TRect<int>(80, 40, 41, 20)) << "no look, the same rectangles";
    EXPECT_TRUE(missing.IsOpaqueAt(0, 0));
}

} // namespace
