#include "game/FrontEnd/OptionsMenu.h"
#include "FrontEndWorld.h"
#include "game/InLevel/CCheckbox.h"
#include "game/InLevel/PSButtonWidget.h"
#include "game/Profile/ProfileServices.h"
#include "support/RecordingRender.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/Slider2.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace FrontEndTest;

class OptionsMenuTest : public ::testing::Test {
protected:
    OptionsMenuTest() { menu->Show(&screen); }
    ~OptionsMenuTest() override { menu->Hide(&screen); }

    // The thumb's centre, from the left edge of its plate.
    int ThumbCentre(int id) const
    {
        Fw::Slider2* slider = menu->GetSlider(id);
        return slider->mLeftMargin + slider->mThumbPos + slider->mThumb2Width / 2;
    }
    std::string PlayerFile() const { return world.work.Folder() + "/0.xml"; }

    FrontEndWorld world;
    Screen screen;
    Clicks owner;
    boost::intrusive_ptr<OptionsMenu> menu { new OptionsMenu(&owner) };
};

// The thumb's centre runs from 183 to 280 of the plate: 0 at one end, 1 at the other.
TEST_F(OptionsMenuTest, SliderValuesBetweenItsTwoEnds)
{
    Fw::Slider2* music = menu->GetSlider(OptionsMenu::kMusicSlider);
    music->SetValue(0);
    EXPECT_EQ(ThumbCentre(OptionsMenu::kMusicSlider), 183);
    music->SetValue(1);
    EXPECT_NEAR(ThumbCentre(OptionsMenu::kMusicSlider), 280, 1);
    EXPECT_EQ(music->GetRect(), menu->GetButton(OptionsMenu::kVolumeLabel)->GetRect());
    EXPECT_EQ(music->mParent, &screen);
}

// A moved slider changes the volume at once; the profile gets it on Back only, and a Back that
// changes nothing writes nothing.
TEST_F(OptionsMenuTest, VolumesApplyAtOnceAndAreStoredOnBack)
{
    world.holder.Get().SaveProfiles(true);
    menu->SliderMoved(OptionsMenu::kMusicSlider, 0.3f);
    menu->SliderMoved(OptionsMenu::kSoundSlider, 0.6f);
    EXPECT_FLOAT_EQ(world.app->GetMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(world.app->GetSoundVolume(), 0.6f);
    EXPECT_NE(GetCurrentProfile().MusicVolume, 30);
    menu->ButtonDepress(OptionsMenu::kBack);
    EXPECT_EQ(owner.ids, std::vector<int> { OptionsMenu::kBack });
    EXPECT_EQ(GetCurrentProfile().MusicVolume, 30);
    EXPECT_EQ(GetCurrentProfile().SoundVolume, 60);
    ASSERT_TRUE(std::filesystem::exists(PlayerFile()));
    std::filesystem::remove(PlayerFile());
    menu->ButtonDepress(OptionsMenu::kBack);
    EXPECT_FALSE(std::filesystem::exists(PlayerFile())) << "nothing changed, nothing written";
}

// Releasing the sound slider plays the test sound, also without a change; the music slider plays
// nothing.
TEST_F(OptionsMenuTest, TheTestSoundOnReleasingTheSoundSlider)
{
    const auto plays = [this] { return world.resources.GetSound("SOUND_VOLUME_TEST")->GetInstanceCount(); };
    menu->SliderReleased(OptionsMenu::kMusicSlider, 0.5f);
    EXPECT_EQ(plays(), 0);
    menu->SliderReleased(OptionsMenu::kSoundSlider, world.app->GetSoundVolume());
    EXPECT_EQ(plays(), 1);
}

// Without a music manager the music label is grey and its slider disabled; the widescreen box stays
// disabled while the display offers no other aspect, also after a loop pass.
TEST_F(OptionsMenuTest, WhatIsNotAvailableIsGreyed)
{
    EXPECT_EQ(menu->GetButton(OptionsMenu::kVolumeLabel)->GetColor(Fw::ButtonWidget::ColorCaption),
        Tesk::Color(100, 100, 100, 255));
    EXPECT_TRUE(menu->GetSlider(OptionsMenu::kMusicSlider)->mDisabled);
    EXPECT_TRUE(menu->GetBox(OptionsMenu::kWidescreenBox)->mDisabled);
    Velk::AppLoopN<0> pass;
    Tesk::Generator<Velk::AppLoopN<0>>::Instance().Emit(pass);
    EXPECT_TRUE(menu->GetBox(OptionsMenu::kWidescreenBox)->mDisabled);
}

// The volume plates take no clicks, yet their labels are drawn in the label colour (here the grey
// of the missing music output), not in the faint black of a switched-off button; the check boxes'
// labels start inside their boxes.
TEST_F(OptionsMenuTest, LabelsReadInsideTheirPlatesAndBoxes)
{
    PSButtonWidget* music = menu->GetButton(OptionsMenu::kVolumeLabel);
    EXPECT_TRUE(music->mDisabled);
    TestSupport::RecordingRender render;
    {
        Graphics g(&render);
        music->Draw(g);
    }
    ASSERT_GE(render.calls.size(), 2u);
    EXPECT_EQ(render.calls.back().Color(0), 0xFF646464u) << "the label is not drawn grey";
    for (const int id : { OptionsMenu::kFullScreenBox, OptionsMenu::kWidescreenBox }) {
        const CCheckbox& box = *menu->GetBox(id);
        EXPECT_GT(box.mTextX, 0) << id;
        EXPECT_GT(box.mTextY, box.mFont->mAscent / 2) << id;
        EXPECT_LT(box.mTextY, box.mHeight) << id;
        EXPECT_GT(box.mDisabledTextColor.a, 100) << "a box that cannot be used must still read";
    }
}

// Difficulty and Credits open on the press over a dark veil; their answers take both away.
TEST_F(OptionsMenuTest, DialogsOverTheVeil)
{
    menu->ButtonPress(OptionsMenu::kDifficulty);
    ASSERT_NE(menu->GetDifficultyDialog(), nullptr);
    EXPECT_EQ(menu->GetDifficultyDialog()->mParent, &screen);
    EXPECT_EQ(menu->GetBackdrop().mParent, &screen);
    EXPECT_TRUE(menu->GetBackdrop().IsOpaqueAt(3, 700));
    menu->GetDifficultyDialog()->ButtonDepress(CChooseDifficulty::kCancel);
    EXPECT_EQ(menu->GetDifficultyDialog(), nullptr);
    EXPECT_EQ(menu->GetBackdrop().mParent, nullptr);
    menu->ButtonPress(OptionsMenu::kCredits);
    ASSERT_NE(menu->GetCreditsDialog(), nullptr);
    menu->GetCreditsDialog()->ButtonDepress(CreditsScreen::kBack);
    EXPECT_EQ(menu->GetCreditsDialog(), nullptr);
}

// A game application that records display-mode changes instead of making a window.
class DisplayApp : public FrontEndApp {
public:
    using FrontEndApp::FrontEndApp;
    void ChangeDisplayMode(int mode, bool /*aspect*/, int /*maximised*/) override
    {
        if (mode != -1)
            mDisplayMode = mode;
    }
    void SetDisplayMode(int mode) { mDisplayMode = mode; }
};

// The full-screen box shows the display mode, switches it the way it is ticked, and Back stores
// the mode in the profile.
TEST(OptionsMenuFullScreenTest, TheBoxShowsSwitchesAndStoresTheDisplayMode)
{
    FrontEndWorld world;
    world.app.reset();
    auto owned = std::make_unique<DisplayApp>(&world.resources);
    DisplayApp& app = *owned;
    world.app = std::move(owned);
    Screen screen;
    Clicks owner;
    boost::intrusive_ptr<OptionsMenu> menu { new OptionsMenu(&owner) };
    for (const int mode : { 0, 1 }) {
        app.SetDisplayMode(mode);
        menu->Show(&screen);
        EXPECT_EQ(menu->GetBox(OptionsMenu::kFullScreenBox)->IsChecked(), mode == 0)
            << "shown for mode " << mode;
        menu->Hide(&screen);
    }
    menu->Show(&screen);
    for (const bool checked : { true, false, true }) {
        menu->CheckboxToggled(OptionsMenu::kFullScreenBox, checked);
        EXPECT_EQ(app.GetDisplayMode(), checked ? 0 : 1) << "ticked " << checked;
        menu->ButtonDepress(OptionsMenu::kBack);
        EXPECT_EQ(GetCurrentProfile().FullScreen, checked) << "ticked " << checked;
    }
    menu->Hide(&screen);
}

} // namespace
