// The demo's HUD buttons that carry a notice, built from the staged buttons file as the HUD builds
// them: the game's event lights the notice, which pulses until the event that settles it.

#include "game/GAME/GameEvents.h"
#include "game/InLevel/Ruvo_StateButtons.h"
#include "support/DemoHudButton.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Events.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct NoticeCase {
    const char* button;
    const char* lights; // the command that lights the notice
    const char* entry; // the button's entry that command plays
    const char* settles; // the command that hides it again
    bool sounds; // whether the notice comes with a sound
};

std::unique_ptr<Ruvo_StateButton> MakeButton(const std::string& id)
{
    if (id == "diary")
        return std::make_unique<Ruvo_DiaryButton>(nullptr);
    return std::make_unique<Ruvo_PhotoButton>(nullptr);
}

class DemoHudNoticesTest : public ::testing::TestWithParam<NoticeCase> { };

TEST_P(DemoHudNoticesTest, TheEventLightsTheNoticeUntilItIsSettled)
{
    const NoticeCase& c = GetParam();
    TestSupport::ResourceWorkspace work { "DemoHudNoticesTest" };
    work.files.SetExternalSearch(true);
    const TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    const std::unique_ptr<Ruvo_StateButton> button = MakeButton(c.button);
    std::string error;
    ASSERT_TRUE(TestSupport::LoadDemoHudButton(c.button, *button, error)) << error;
    ASSERT_NE(button->GetScene(), nullptr) << "the button's scene did not load";
    Tesk::AnimaControl* notice = button->GetBinding("NoticeCtrl");
    Tesk::AnimaControl* pulse = button->GetBinding("Notice/PulseCtrl");
    ASSERT_NE(notice, nullptr) << "the notice is not in the button's scene";
    ASSERT_NE(pulse, nullptr) << "the notice's pulse is not in the button's scene";
    EXPECT_FALSE(notice->IsPlaying()) << "a notice before anything asked for it";

    GameEvent_Button lit { c.button, c.lights };
    Tesk::EmitGlobal(lit);
    EXPECT_TRUE(notice->IsPlaying()) << c.lights << " and the notice stays dark";
    EXPECT_TRUE(pulse->IsPlaying());
    ASSERT_NE(button->GetSounds(c.entry), nullptr);
    EXPECT_EQ(button->GetSounds(c.entry)->empty(), !c.sounds);

    GameEvent_Button settled { c.button, c.settles };
    Tesk::EmitGlobal(settled);
    EXPECT_FALSE(notice->IsPlaying()) << "the notice stays after " << c.settles;
    EXPECT_FALSE(pulse->IsPlaying());
    EXPECT_EQ(notice->time, 0.0f) << "the notice is not hidden again";
}

// A page that comes rustles and lights the diary until it is opened; a level that asks for its
// photo lights the camera until the photo is taken.
INSTANTIATE_TEST_SUITE_P(Buttons, DemoHudNoticesTest,
    ::testing::Values(NoticeCase { "diary", "new_page", "NewPage", "main_state", true },
        NoticeCase { "photo", "need", "NeedPhoto", "no_need", false }),
    [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.button); });

} // namespace
