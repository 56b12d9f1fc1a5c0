/*
 * Checks the HUD's hint meter arithmetic, progress text, button routing and in-game menu without
 * loading game resources. The meter and text tests call static functions with plain values. The
 * routing and menu tests drive a HUD whose board actions are overridden to append a word to a
 * list, while a subscriber to the pause event logs what is broadcast. Comparing the list, the log
 * and IsPaused() shows whether a button led to an action, a pause or nothing.
 */
#include "game/InLevel/Gui_Board.h"

#include "game/GAME/GameEvents.h"
#include "velk/core/Events.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The time is the difficulty's base plus the location index times its step, so these pairs give 30
// + 3 * 5 = 45 seconds at difficulty 0, location 3, and 20 + 3 * 2 = 26 at difficulty 1.
GameSettings MeterSettings()
{
    GameSettings settings;
    settings.HintFillUpTime = { 30.0f, 20.0f };
    settings.HintTimeStep = { 5.0f, 2.0f };
    return settings;
}

TEST(Gui_BoardTest, FillTimeFollowsDifficultyAndLocation)
{
    const GameSettings settings = MeterSettings();
    const struct {
        int difficulty;
        int location;
        float fillTime;
    } cases[] = {
        { 0, 3, 45.0f },
        { -1, 3, 45.0f }, // not chosen yet: the first pair
        { 1, 3, 26.0f },
        { 2, 3, 26.0f }, // above the pairs: the second
        { 0, 0, 30.0f },
        { 0, -1, 30.0f }, // not in the game structure: as the first location
        { 1, -1, 20.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Gui_Board::HintFillTime(settings, c.difficulty, c.location), c.fillTime)
            << c.difficulty << " " << c.location;
}

TEST(Gui_BoardTest, TheMeterStartsAtTheSavedShareAndKeepsItAcrossADifficultyChange)
{
    const GameSettings settings = MeterSettings();
    const float fillTime = Gui_Board::HintFillTime(settings, 0, 3);
    // A saved 40 percent of the 45-second fill time is 45 * 40 / 100 = 18 seconds of fill.
    EXPECT_FLOAT_EQ(fillTime * 40 / 100.0f, 18.0f);

    // Rescaling keeps the share, not the seconds: 22.5 of 45 is half, which becomes 13 of 26.
    const HintMeter half { 22.5f, fillTime };
    const HintMeter changed = Gui_Board::Rescale(half, Gui_Board::HintFillTime(settings, 1, 3));
    EXPECT_FLOAT_EQ(changed.fillTime, 26.0f);
    EXPECT_FLOAT_EQ(changed.fill, 13.0f);
}

// Truncating means a meter at 99.9 of 100 is saved as 99, so an almost full meter does not come
// back as a charged one.
TEST(Gui_BoardTest, TheSavedPercentIsTruncatedAndClamped)
{
    const struct {
        HintMeter meter;
        unsigned percent;
    } cases[] = {
        { { 99.9f, 100.0f }, 99 },
        { { 100.0f, 100.0f }, 100 },
        { { 150.0f, 100.0f }, 100 },
        { { -3.0f, 100.0f }, 0 },
        { { 0.5f, 0.0f }, 50 }, // a fill time of 0 counts as one second
        { { 0.25f, -2.0f }, 25 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gui_Board::SavedHintPercent(c.meter), c.percent) << c.meter.fill << "/" << c.meter.fillTime;
}

TEST(Gui_BoardTest, TheProgressTextTakesOnlyTwoNumbers)
{
    EXPECT_EQ(Gui_Board::ProgressText("%d / %d", 3, 7), "3 / 7");
    // A format with anything but the two number fields comes back unchanged, since handing %s or
    // %n to a printf-style call with integers would be undefined behaviour.
    EXPECT_EQ(Gui_Board::ProgressText("%s %s %n", 3, 7), "%s %s %n");
    EXPECT_EQ(Gui_Board::ProgressText("", 3, 7), "");
}

// A HUD that records the board actions it is asked for.
// A HUD on a widget manager of its own, as the board puts it on the screen's.
struct BoardRecordingHud : Gui_Board {
    BoardRecordingHud() { screen.AddChild(this); }
    // Members are destroyed before the base class, so the HUD has to leave the manager here, while
    // both still exist.
    ~BoardRecordingHud() override { screen.RemoveChild(this); }
    void RequestHint() override { actions.push_back("hint"); }
    void BeginExit(int mode) override { actions.push_back("exit " + std::to_string(mode)); }
    void TakePhoto() override { actions.push_back("photo"); }
    void ToggleDiary() override { actions.push_back("diary"); }
    void TogglePhotoAlbum() override { actions.push_back("photo_album"); }
    void OpenTaskListPage() override { actions.push_back("task_list"); }
    void SwitchFlashLight() override { actions.push_back("flash_light"); }
    void OpenStrategyGuide() override { actions.push_back("sg"); }

    std::vector<std::string> actions;
    Fw::WidgetManager screen { nullptr };
};

// Subscribes to the shared generator, so it hears pauses from whichever HUD sends them, but only
// those sent after it is built.
struct PauseRecorder : Tesk::Subscriber<GameEvent_OnPause> {
    PauseRecorder() { Tesk::Generator<GameEvent_OnPause>::Instance().Subscribe(this, 0); }
    void OnEvent(GameEvent_OnPause& event) override { pauses.push_back(event.pause); }

    std::vector<bool> pauses;
};

TEST(Gui_BoardTest, ButtonsAreRoutedByName)
{
    const struct {
        const char* name;
        const char* action;
    } cases[] = {
        { "hint", "hint" },
        { "photo", "photo" },
        { "diary", "diary" },
        { "photo_album", "photo_album" },
        { "task_list", "task_list" },
        { "flash_light", "flash_light" },
        { "sg", "sg" },
    };
    for (const auto& c : cases) {
        // A fresh HUD for each name keeps the list down to what that one press added.
        BoardRecordingHud hud;
        hud.OnGuiButton(c.name);
        EXPECT_EQ(hud.actions, std::vector<std::string> { c.action }) << c.name;
        EXPECT_FALSE(hud.IsPaused()) << c.name;
    }
    // Matching is case-sensitive: "Hint" is as unknown as an empty name, and unknown names are
    // ignored.
    for (const char* name : { "Hint", "", "unknown" }) {
        BoardRecordingHud hud;
        hud.OnGuiButton(name);
        EXPECT_TRUE(hud.actions.empty()) << name;
        EXPECT_FALSE(hud.IsPaused()) << name;
    }
    BoardRecordingHud hud;
    hud.OnGuiButton("menu");
    EXPECT_TRUE(hud.IsPaused());
    EXPECT_TRUE(hud.actions.empty());
}

TEST(Gui_BoardTest, TheMenuOpensAndClosesOnce)
{
    PauseRecorder recorder;
    BoardRecordingHud hud;
    EXPECT_FALSE(hud.IsOpaqueAt(5, 5));
    hud.ShowInGameMenu(false);
    EXPECT_TRUE(recorder.pauses.empty()) << "closing a closed menu";
    hud.ButtonDepress(Gui_Board::kShowMenu);
    // The menu is already open, so this sends no second pause event and needs no second close.
    hud.ShowInGameMenu(true);
    EXPECT_TRUE(hud.IsOpaqueAt(5, 5)) << "the open menu swallows the pointer";
    EXPECT_EQ(recorder.pauses, std::vector<bool> { true });
    hud.ButtonDepress(Gui_Board::kContinue);
    EXPECT_FALSE(hud.IsPaused()) << "one close after two opens";
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(recorder.pauses, (std::vector<bool> { true, false }));
    // An id that belongs to no button is ignored.
    hud.ButtonDepress(99);
    EXPECT_TRUE(hud.actions.empty());
}

// A HUD that is on no widget manager (not yet put on the screen, or taken off it) opens no menu
// and pauses nothing.
TEST(Gui_BoardTest, WithoutAWidgetManagerTheMenuNeitherOpensNorCloses)
{
    PauseRecorder recorder;
    BoardRecordingHud hud;
    hud.screen.RemoveChild(&hud);
    hud.OnGuiButton("menu");
    hud.ShowInGameMenu(true);
    EXPECT_FALSE(hud.IsPaused());
    EXPECT_TRUE(recorder.pauses.empty());
    hud.screen.AddChild(&hud);
    hud.ShowInGameMenu(true);
    hud.screen.RemoveChild(&hud);
    // A close asked for while detached is dropped, not remembered: the menu needs another close
    // once the HUD is back, and the log ends with one true and one false.
    hud.ShowInGameMenu(false);
    EXPECT_TRUE(hud.IsPaused()) << "taken off the screen, the open menu stays open";
    hud.screen.AddChild(&hud);
    hud.ShowInGameMenu(false);
    EXPECT_FALSE(hud.IsPaused());
    EXPECT_EQ(recorder.pauses, (std::vector<bool> { true, false }));
}

TEST(Gui_BoardTest, LeavingUndoesThePauseWithoutResumingTheDialogs)
{
    for (const int id : { int(Gui_Board::kQuitToMainMenu), int(Gui_Board::kRestartLocation) }) {
        BoardRecordingHud hud;
        hud.ShowInGameMenu(true);
        hud.DisableButtons(true);
        // Built after the menu opened, so the log leaves out the opening pause and would show only
        // an event sent by leaving.
        PauseRecorder recorder;
        // Both buttons end in BeginExit: quitting to the main menu passes mode 1, restarting the
        // location mode 3.
        hud.ButtonDepress(id);
        EXPECT_EQ(
            hud.actions, std::vector<std::string> { id == Gui_Board::kQuitToMainMenu ? "exit 1" : "exit 3" });
        EXPECT_FALSE(hud.IsPaused());
        EXPECT_TRUE(recorder.pauses.empty());
        EXPECT_TRUE(hud.AreButtonsDisabled()) << "nothing re-enables during the closing fade";
    }
}

} // namespace
