#include "game/FrontEnd/ChooseDifficulty.h"
#include "FrontEndWorld.h"
#include "game/GAME/GameEvents.h"
#include "game/InLevel/CCheckbox.h"
#include "game/InLevel/PSButtonWidget.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "velk/core/Events.h"

#include <gtest/gtest.h>

namespace {

using namespace FrontEndTest;

struct ChoiceOwner : CChooseDifficultyInterface, PlayModeChoiceOwner {
    void OpenDifficultyChoice() override { }
    void OnDifficultyChosen(bool cancelled) override
    {
        answers.push_back(cancelled ? "cancelled" : "chosen");
    }
    void OnPlayModeChosen(bool cancelled) override { answers.push_back(cancelled ? "cancelled" : "chosen"); }
    std::vector<std::string> answers;
};

struct Changes : Tesk::Subscriber<GameEvent_ChangeDifficulty> {
    Changes() { Tesk::Generator<GameEvent_ChangeDifficulty>::Instance().Subscribe(this, 0); }
    ~Changes() override { UnsubscribeAll(); }
    void OnEvent(GameEvent_ChangeDifficulty& event) override { heard.push_back(event.difficulty); }
    std::vector<int> heard;
};

class ChooseDifficultyTest : public ::testing::Test {
protected:
    // A click on a box as the box itself reports it: it flips, then tells the dialog.
    static void ClickBox(CChooseDifficulty& dialog, int id)
    {
        CCheckbox* box = dialog.GetBox(id);
        box->SetChecked(!box->IsChecked(), true);
    }

    FrontEndWorld world;
    ChoiceOwner owner;
    Changes changes;
};

// The boxes sit either side of x 512 at y 337; OK is disabled until a box is clicked, whatever the
// player's difficulty.
TEST_F(ChooseDifficultyTest, OkWaitsForAClick)
{
    for (const int difficulty : { -1, 0, 1 }) {
        GetCurrentProfileForWrite().Progress.Difficulty = difficulty;
        CChooseDifficulty dialog(owner);
        EXPECT_EQ(dialog.GetBox(0)->GetRect(), (Fw::TRect<int>(502 - 28, 337 - 14, 28, 28)));
        EXPECT_EQ(dialog.GetBox(1)->GetRect(), (Fw::TRect<int>(522, 337 - 14, 28, 28)));
        EXPECT_FALSE(dialog.GetOk()->IsEnabled()) << difficulty;
        EXPECT_EQ(dialog.GetBox(0)->IsChecked(), difficulty == 0);
        EXPECT_EQ(dialog.GetBox(1)->IsChecked(), difficulty == 1);
        EXPECT_EQ(dialog.GetShownIndex(), -1);
    }
}

// The boxes are a radio pair: a click checks one and clears the other; the pre-checked box stays
// checked when clicked, shows its description, but does not enable OK; once enabled, OK stays so.
TEST_F(ChooseDifficultyTest, TheBoxesActAsARadioPair)
{
    GetCurrentProfileForWrite().Progress.Difficulty = 0;
    CChooseDifficulty dialog(owner);
    ClickBox(dialog, 0);
    EXPECT_TRUE(dialog.GetBox(0)->IsChecked());
    EXPECT_EQ(dialog.GetShownIndex(), 0);
    EXPECT_FALSE(dialog.GetOk()->IsEnabled());
    ClickBox(dialog, 1);
    EXPECT_FALSE(dialog.GetBox(0)->IsChecked());
    EXPECT_TRUE(dialog.GetBox(1)->IsChecked());
    EXPECT_EQ(dialog.GetShownIndex(), 1);
    EXPECT_TRUE(dialog.GetOk()->IsEnabled());
    ClickBox(dialog, 1);
    EXPECT_TRUE(dialog.GetBox(1)->IsChecked());
    EXPECT_TRUE(dialog.GetOk()->IsEnabled());
}

// OK with another difficulty stores and announces it; the same difficulty sends nothing and leaves
// the profile alone; Cancel reports a cancel.
TEST_F(ChooseDifficultyTest, OkStoresOnlyAChange)
{
    GetCurrentProfileForWrite().Progress.Difficulty = 1;
    GetCurrentProfileForWrite().Changed = false;
    {
        CChooseDifficulty same(owner);
        ClickBox(same, 0);
        ClickBox(same, 1);
        same.ButtonDepress(CChooseDifficulty::kOk);
        EXPECT_TRUE(changes.heard.empty());
        EXPECT_FALSE(GetCurrentProfile().Changed);
    }
    CChooseDifficulty other(owner);
    ClickBox(other, 0);
    other.ButtonDepress(CChooseDifficulty::kOk);
    EXPECT_EQ(changes.heard, std::vector<int> { 0 });
    EXPECT_EQ(GetCurrentProfile().Progress.Difficulty, 0);
    EXPECT_TRUE(GetCurrentProfile().Changed);
    other.ButtonDepress(CChooseDifficulty::kCancel);
    EXPECT_EQ(owner.answers, (std::vector<std::string> { "chosen", "chosen", "cancelled" }));
    Plat::FakeMessageBox boxes;
    other.ButtonDepress(7);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(owner.answers.size(), 3u);
}

// Without the extra chapter its button is disabled and the don't-ask box shows: normal play with the
// box checked stops the question. With the chapter there is no box and the flag stays.
TEST_F(ChooseDifficultyTest, ThePlayModeChoice)
{
    ProfileRecord& profile = GetCurrentProfileForWrite();
    profile.CE_Enabled = false;
    profile.CE_AskExtraPlay = true;
    {
        TempChooseClass choice(owner);
        EXPECT_FALSE(choice.GetButton(TempChooseClass::kExtraPlay)->IsEnabled());
        ASSERT_NE(choice.GetDontAsk(), nullptr);
        EXPECT_EQ(choice.GetButton(TempChooseClass::kNormalPlay)->GetRect().mY + 20, 375 + 280);
        choice.GetDontAsk()->SetChecked(true, false);
        choice.ButtonDepress(TempChooseClass::kNormalPlay);
        EXPECT_FALSE(GetCurrentProfile().CE_AskExtraPlay);
        EXPECT_FALSE(GetCurrentProfile().ExtraPlayMode);
    }
    profile.CE_Enabled = true;
    TempChooseClass choice(owner);
    EXPECT_TRUE(choice.GetButton(TempChooseClass::kExtraPlay)->IsEnabled());
    EXPECT_EQ(choice.GetDontAsk(), nullptr);
    choice.ButtonDepress(TempChooseClass::kExtraPlay);
    EXPECT_TRUE(GetCurrentProfile().ExtraPlayMode);
    EXPECT_FALSE(GetCurrentProfile().CE_AskExtraPlay) << "left as it was";
    choice.ButtonDepress(TempChooseClass::kCancel);
    EXPECT_EQ(owner.answers, (std::vector<std::string> { "chosen", "chosen", "cancelled" }));
}

} // namespace
