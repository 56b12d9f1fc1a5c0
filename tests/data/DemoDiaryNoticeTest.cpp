// The demo's HUD diary button, built from the staged buttons file as the HUD builds it: a page that
// comes lights its notice, which pulses until the diary is opened.

#include "game/GAME/GameEvents.h"
#include "game/InLevel/Ruvo_StateButtons.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Events.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Finds the diary element in the staged file, loads a button from it, then drives that button only
// through globally emitted events and reads the results from two animation controls of its scene.
// The checks run in sequence: dark after loading, lit by the first event, dark again after the
// second.
TEST(DemoDiaryNoticeTest, APageLightsTheNoticeUntilTheDiaryIsOpened)
{
    TestSupport::ResourceWorkspace work { "DemoDiaryNoticeTest" };
    work.files.SetExternalSearch(true);
    const TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    // The path is relative, so it resolves only while the working directory set above is in force.
    std::ifstream in("guis/game_menu/game_buttons.xml");
    ASSERT_TRUE(in.good());
    VFS::LoaderXml file(in, "guis/game_menu/game_buttons.xml");
    VFS::SectionScope root(file, "Buttons");
    ASSERT_TRUE(root);
    Ruvo_DiaryButton diary(nullptr);
    bool found = false;
    VFS::SectionScope element(file);
    // Testing found first stops the walk before it enters another child; an element without an id,
    // or with another one, is passed over.
    while (!found && element.EnterNextChild()) {
        std::string id;
        if (file.SerializeAttribString("id", id) && id == "diary") {
            diary.Load(file);
            found = true;
        }
    }
    ASSERT_TRUE(found) << "no diary button";
    ASSERT_NE(diary.GetScene(), nullptr) << "the diary button's scene did not load";
    // Both pointers are used to the end of the test, so a missing binding must abort it here.
    Tesk::AnimaControl* notice = diary.GetBinding("NoticeCtrl");
    Tesk::AnimaControl* pulse = diary.GetBinding("Notice/PulseCtrl");
    ASSERT_NE(notice, nullptr) << "the notice is not in the diary button's scene";
    ASSERT_NE(pulse, nullptr) << "the notice's pulse is not in the diary button's scene";
    EXPECT_FALSE(notice->IsPlaying()) << "a notice before any page";

    GameEvent_Button page { "diary", "new_page" };
    Tesk::EmitGlobal(page);
    EXPECT_TRUE(notice->IsPlaying()) << "a page came and the notice stays dark";
    EXPECT_TRUE(pulse->IsPlaying());
    ASSERT_NE(diary.GetSounds("NewPage"), nullptr);
    EXPECT_FALSE(diary.GetSounds("NewPage")->empty()) << "a page comes without a sound";

    GameEvent_Button opened { "diary", "main_state" };
    Tesk::EmitGlobal(opened);
    EXPECT_FALSE(notice->IsPlaying()) << "the notice stays once the diary is opened";
    EXPECT_FALSE(pulse->IsPlaying());
    // Not playing is not enough: a control halted midway would keep a later time, so it must also
    // be back at exactly zero.
    EXPECT_EQ(notice->time, 0.0f) << "the notice is not hidden again";
}

} // namespace
