#include "game/FrontEnd/QuitDialog.h"
#include "FrontEndWorld.h"
#include "game/FrontEnd/MainScreen.h"
#include "game/GAME/GameEvents.h"
#include "game/GAME/LocationBoard.h"
#include "game/InLevel/PSButtonWidget.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "velk/core/Events.h"

#include <gtest/gtest.h>

namespace {

using namespace FrontEndTest;

// The tutorial switches heard, in order.
struct Switches : Tesk::Subscriber<GameEvent_SwitchTutorial> {
    Switches() { Tesk::Generator<GameEvent_SwitchTutorial>::Instance().Subscribe(this, 0); }
    ~Switches() override { UnsubscribeAll(); }
    void OnEvent(GameEvent_SwitchTutorial& event) override { events.push_back(event); }
    std::vector<GameEvent_SwitchTutorial> events;
};

// The centre of a button on the screen.
Fw::TPoint<int> Centre(const Fw::Widget* button)
{
    return { button->mX + button->mWidth / 2, button->mY + button->mHeight / 2 };
}

class QuitDialogTest : public ::testing::Test {
protected:
    FrontEndWorld world;
    Screen screen;
};

// The quit question's board lies 186 from the top while the main menu exists, whatever its height,
// and is centred otherwise; its caption and buttons follow the board.
TEST_F(QuitDialogTest, TheBoardSitsUnderTheMainMenuOrInTheMiddle)
{
    {
        QuitDialog alone;
        EXPECT_EQ(alone.GetBackgroundTop(), (768 - 310) / 2);
        EXPECT_EQ(alone.GetCaptionCentreY(), float((768 - 310) / 2 + 90));
    }
    world.app->mMainScreen = new MainScreen;
    QuitDialog dialog;
    EXPECT_EQ(dialog.GetBackgroundTop(), 186);
    EXPECT_EQ(dialog.GetCaptionCentreY(), 276.0f);
    EXPECT_EQ(Centre(dialog.GetFirstButton()), Fw::TPoint<int>(512, 186 + 216));
    EXPECT_EQ(Centre(dialog.GetSecondButton()), Fw::TPoint<int>(512, 186 + 261));
    EXPECT_EQ(dialog.GetFirstButton()->mId, QuitDialog::kOk);
    EXPECT_EQ(dialog.GetSecondButton()->mId, QuitDialog::kCancel);
}

// The in-game and new-game questions place their buttons under the caption (none here: the
// application has no text-box maker), side by side or one above the other.
TEST_F(QuitDialogTest, ButtonsOfTheOtherQuestions)
{
    struct OwnerOfNewGame : NewGameDialogOwner {
        void OnNewGameAnswer(bool) override { }
    } owner;
    NewGameDialog newGame(owner, nullptr);
    EXPECT_EQ(Centre(newGame.GetFirstButton()), Fw::TPoint<int>(512 - 75, 400 + 45 + 20));
    EXPECT_EQ(Centre(newGame.GetSecondButton()), Fw::TPoint<int>(512 + 75, 400 + 45 + 20));
    Clicks menu;
    ExitMainMenuDialog exit(&menu);
    EXPECT_EQ(Centre(exit.GetFirstButton()), Fw::TPoint<int>(512, 370 + 45 + 20));
    EXPECT_EQ(Centre(exit.GetSecondButton()), Fw::TPoint<int>(512, 370 + 45 + 20 + 45));
    EXPECT_EQ(exit.GetFirstButton()->mId, InGameConfirmationDialog::kExitOk);
    RestartLocation_Dialog restart(&menu);
    EXPECT_EQ(restart.GetFirstButton()->mId, InGameConfirmationDialog::kRestartOk);
    EXPECT_EQ(restart.GetSecondButton()->mId, InGameConfirmationDialog::kCancel);
}

// The veil darkens to alpha 190 in half a second, whatever the steps, and stays there.
TEST_F(QuitDialogTest, TheVeilReachesAlpha190InHalfASecond)
{
    struct Case {
        float step; // units of 10 ms
        int steps;
        int alpha;
    };
    for (const Case& c : { Case { 2, 5, 38 }, Case { 2, 25, 190 }, Case { 10, 5, 190 }, Case { 50, 1, 190 },
             Case { 20, 1, 76 }, Case { 2, 100, 190 } }) {
        QuitDialog dialog;
        for (int i = 0; i < c.steps; ++i)
            dialog.Advance(c.step);
        EXPECT_EQ(dialog.GetVeilAlpha(), c.alpha) << c.step << " x " << c.steps;
    }
}

// Cancel takes the quit question off the screen at once; OK ends the game.
TEST_F(QuitDialogTest, CancelClosesAtOnceAndOkQuits)
{
    world.app->GetWidgetManager()->SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
    world.app->ShowQuitDialog();
    QuitDialog* dialog = world.app->GetQuitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->mModal);
    dialog->ButtonDepress(QuitDialog::kCancel);
    EXPECT_EQ(world.app->GetQuitDialog(), nullptr);
    world.app->ShowQuitDialog();
    world.app->GetQuitDialog()->ButtonDepress(QuitDialog::kOk);
    EXPECT_TRUE(world.app->IsShuttingDown() || world.app->IsQuitPending());
}

// An id no question knows is reported once as a fault naming the question, and changes nothing.
TEST_F(QuitDialogTest, UnknownAnswersAreReported)
{
    Plat::FakeMessageBox boxes;
    world.app->ShowQuitDialog();
    world.app->GetQuitDialog()->ButtonDepress(7);
    EXPECT_NE(world.app->GetQuitDialog(), nullptr);
    bool answered = false;
    TutorialCloseDlg tutorial(answered);
    tutorial.ButtonDepress(3);
    EXPECT_FALSE(answered);
    ExitMainMenuDialog orphan(nullptr);
    orphan.ButtonDepress(InGameConfirmationDialog::kExitOk);
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_NE(world.work.log.Content().find("QUIT MENU: BAD COMMAND ID"), std::string::npos);
    EXPECT_NE(world.work.log.Content().find("Tutorial Close: BAD COMMAND ID"), std::string::npos);
    EXPECT_NE(world.work.log.Content().find("Exit main menu dialog: bad command ID"), std::string::npos);
}

// Exit's OK and Cancel leave the screen before the menu hears them; Restart's OK stays until the
// menu deletes the question.
TEST_F(QuitDialogTest, InGameAnswersReachTheMenu)
{
    struct Case {
        bool restart;
        int id;
        bool leaves;
    };
    for (const Case& c : { Case { false, 6, true }, Case { false, 1, true }, Case { true, 10, false },
             Case { true, 1, true } }) {
        Clicks menu;
        std::unique_ptr<InGameConfirmationDialog> dialog;
        if (c.restart)
            dialog = std::make_unique<RestartLocation_Dialog>(&menu);
        else
            dialog = std::make_unique<ExitMainMenuDialog>(&menu);
        screen.AddChild(dialog.get());
        dialog->ButtonDepress(c.id);
        EXPECT_EQ(menu.ids, std::vector<int> { c.id }) << c.restart << c.id;
        EXPECT_EQ(dialog->mParent == nullptr, c.leaves) << c.restart << c.id;
    }
}

// New game: Cancel leaves the player as it was; OK resets the progress, difficulty included, and
// makes the next start a first start.
TEST_F(QuitDialogTest, NewGameAnswers)
{
    struct Owner : NewGameDialogOwner {
        void OnNewGameAnswer(bool ok) override
        {
            answers.push_back(ok);
            if (ok)
                ResetProgressForNewGame();
        }
        std::vector<bool> answers;
    } owner;
    Clicks listener;
    GetCurrentProfileForWrite().Progress.Difficulty = 1;
    GetCurrentProfileForWrite().Progress.Scenes.push_back("lighthouse");
    GetCurrentProfileForWrite().FirstStart = false;
    GetCurrentProfileForWrite().Changed = false;
    NewGameDialog dialog(owner, &listener);
    dialog.ButtonDepress(NewGameDialog::kCancel);
    EXPECT_EQ(GetCurrentProfile().Progress.Difficulty, 1);
    EXPECT_FALSE(GetCurrentProfile().Changed);
    dialog.ButtonDepress(NewGameDialog::kOk);
    EXPECT_EQ(owner.answers, (std::vector<bool> { false, true }));
    EXPECT_EQ(GetCurrentProfile().Progress.Difficulty, -1);
    EXPECT_TRUE(GetCurrentProfile().Progress.Scenes.empty());
    EXPECT_TRUE(GetCurrentProfile().FirstStart)
        << "the first location of the new game deletes the old photos";
    EXPECT_TRUE(GetCurrentProfile().Changed);
}

// The tutorial question: either answer switches the tutorial, disables both buttons (a second
// answer is impossible), then the question fades out and leaves.
TEST_F(QuitDialogTest, TheTutorialQuestionAnswersOnce)
{
    for (const int answer : { TutorialCloseDlg::kYes, TutorialCloseDlg::kNo }) {
        Switches switches;
        bool answered = false;
        TutorialCloseDlg dialog(answered);
        screen.AddChild(&dialog);
        for (int i = 0; i < 60; ++i)
            dialog.Advance(2);
        EXPECT_EQ(dialog.GetFade(), 0.5f);
        dialog.ButtonDepress(answer);
        EXPECT_TRUE(answered);
        ASSERT_EQ(switches.events.size(), 1u);
        EXPECT_EQ(switches.events[0].on, answer == TutorialCloseDlg::kYes);
        EXPECT_FALSE(dialog.GetFirstButton()->IsEnabled());
        EXPECT_FALSE(dialog.GetSecondButton()->IsEnabled());
        for (int i = 0; i < 24; ++i)
            dialog.Advance(2);
        EXPECT_EQ(dialog.mParent, &screen) << "still fading out";
        dialog.Advance(2);
        EXPECT_EQ(dialog.mParent, nullptr);
    }
}

// The location shows its question once: after the answer it neither shows again nor asks after a
// save, which keeps the answer as the player's tutorial-done flag.
TEST_F(QuitDialogTest, TheLocationAsksItsTutorialQuestionOnce)
{
    LocationBoard location("lighthouse");
    location.SetBounds(0, 0, 1024, 768);
    screen.AddChild(&location);
    EXPECT_FALSE(location.IsTutorialCloseDialogShown());
    location.ShowTutorialCloseDialog();
    ASSERT_TRUE(location.IsTutorialCloseDialogShown());
    TutorialCloseDlg* dialog = location.GetTutorialCloseDialog();
    EXPECT_EQ(dialog->mParent, &location);
    dialog->ButtonDepress(TutorialCloseDlg::kNo);
    for (int i = 0; i < 60; ++i)
        dialog->Advance(2);
    EXPECT_FALSE(location.IsTutorialCloseDialogShown());
    location.ShowTutorialCloseDialog();
    EXPECT_FALSE(location.IsTutorialCloseDialogShown());
    EXPECT_FALSE(GetCurrentProfile().Progress.TutorialDone);
    location.SaveState(true);
    EXPECT_TRUE(GetCurrentProfile().Progress.TutorialDone);
    screen.RemoveChild(&location);
}

} // namespace
