// The demo's scene-drawn HUD buttons, built from the staged buttons file as the HUD builds them:
// under the pointer each lights up with its name beside it, within the room the button leaves for
// it, and the light goes when the pointer leaves.

#include "game/InLevel/GuiNodeButton.h"
#include "support/DemoHudButton.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/scene/SGxPrimitive.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DemoHudHoverTest : public ::testing::TestWithParam<const char*> { };

TEST_P(DemoHudHoverTest, ThePointerLightsTheButtonWithItsName)
{
    const std::string id = GetParam();
    TestSupport::ResourceWorkspace work { "DemoHudHoverTest" };
    work.files.SetExternalSearch(true);
    const TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    GuiNodeButton button(nullptr);
    std::string error;
    ASSERT_TRUE(TestSupport::LoadDemoHudButton(id, button, error)) << error;
    ASSERT_NE(button.GetScene(), nullptr) << "the button's scene did not load";
    Tesk::AnimaControl* hover = button.GetBinding("HoverCtrl");
    ASSERT_NE(hover, nullptr) << "the hover light is not in the button's scene";
    EXPECT_FALSE(hover->IsPlaying()) << "lit before the pointer came";

    // The name lies beside the button, drawn unclipped; the button's bounds stay its own, so that
    // the name keeps nothing beside the button from the pointer.
    const Tesk::SGxText* name = button.GetScene()->Find<Tesk::SGxText>("Hover");
    ASSERT_NE(name, nullptr) << "the button has no name under the pointer";
    EXPECT_EQ(name->text.rfind("STR_COMMON/HUD_", 0), 0u) << name->text;
    EXPECT_FALSE(button.mClipToBounds) << "the name beside the button is cut off";
    EXPECT_LE(button.mWidth, 72) << "the button takes the pointer beside it";
    EXPECT_LE(button.mHeight, 72) << "the button takes the pointer beside it";

    button.MouseEnter();
    EXPECT_TRUE(hover->IsPlaying()) << "the pointer does not light the button";
    ASSERT_NE(button.GetSounds("MouseEnter"), nullptr);
    EXPECT_FALSE(button.GetSounds("MouseEnter")->empty()) << "the pointer comes unheard";
    button.MouseLeave();
    EXPECT_FALSE(hover->IsPlaying()) << "the light stays after the pointer left";
    EXPECT_EQ(hover->time, 0.0f) << "the light is not hidden again";
}

INSTANTIATE_TEST_SUITE_P(Buttons, DemoHudHoverTest,
    ::testing::Values("flash_light", "diary", "task_list", "photo", "photo_album"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
