#pragma once

#include "game/InLevel/Pauseable.h"
#include "game/Settings/GameSettings.h"
#include "velk/framework/widgets/Widget.h"

#include <string>
#include <string_view>

// Told the name of a scene-drawn HUD button that was released.
class GuiParent {
public:
    virtual ~GuiParent() = default;

    virtual void OnGuiButton(const std::string& name) = 0;
};

// The hint meter's fill time and fill, in seconds.
struct HintMeter {
    float fill = 0.0f;
    float fillTime = 1.0f;
};

// The in-level HUD: turns presses of its buttons into commands, keeps the hint meter's fill time in
// step with the difficulty and the location's place in the game, and pauses around the in-game
// menu. Main thread, except construction.
class Gui_Board : public Fw::Widget, public Pauseable, public GuiParent {
public:
    // Command ids sent by the plain buttons and the in-game menu.
    enum Command {
        kShowMenu = 1, // menu button; Cancel of both confirmations
        kHint = 3, // hint button; node button "hint"
        kQuitToMainMenu = 6, // OK of the quit confirmation
        kContinue = 8, // "BUTTON_CONTINUE_GAME" of the in-game menu
        kRestartLocation = 10, // OK of the restart confirmation
    };

    // The seconds the hint meter takes to fill at a location: the difficulty's step per location
    // times the location's index in the game structure plus the difficulty's base time. The
    // difficulty is clamped to the settings' pairs (-1, not chosen yet, takes the first); a
    // location the game structure does not list (index -1) fills as the first location does.
    static float HintFillTime(const GameSettings& settings, int difficulty, int locationIndex);
    // The filled share of the meter in percent, 0..100; a fill time of 0 or less counts as 1 s.
    static float HintShare(const HintMeter& meter);
    // The share as the profile keeps it: truncated toward zero (99.9 % is 99).
    static unsigned SavedHintPercent(const HintMeter& meter);
    // The meter at the new fill time, keeping the filled share.
    static HintMeter Rescale(const HintMeter& meter, float newFillTime);
    // A progress text ("TASK_LIST_PROGRESS", "I_SPY_LIST_PROGRESS") filled with the done and total
    // counts; any other '%' of a translation stays as written.
    static std::string ProgressText(std::string_view format, int done, int total);

    // Opens the in-game menu: pauses the HUD, the level and the dialogs (GameEvent_OnPause).
    virtual void Pause();
    using Pauseable::Pause;
    // Disables (true) or enables (false) the HUD's buttons.
    virtual void DisableButtons(bool disable);
    bool AreButtonsDisabled() const { return !mButtonsEnabled; }

    // Acts on a command id (Command); unknown ids do nothing.
    virtual void ButtonDepress(int id);
    // A scene-drawn button was released: "menu" and "hint" run their commands, the others their
    // board action; unknown names do nothing.
    void OnGuiButton(const std::string& name) override;
    // Opens (true) or closes (false) the in-game menu. Opening while open and closing while closed
    // change nothing.
    virtual void ShowInGameMenu(bool show);

    // While paused the HUD swallows every pointer event over the screen; else it lets the pointer
    // through to the levels (its buttons answer for themselves).
    bool IsOpaqueAt(int x, int y) override;

protected:
    // The board actions of the commands and the named buttons; the location's parts fill them in.
    virtual void RequestHint() { }
    virtual void BeginExit(int /*mode*/) { }
    virtual void TakePhoto() { }
    virtual void ToggleDiary() { }
    virtual void TogglePhotoAlbum() { }
    virtual void OpenTaskListPage() { }
    virtual void SwitchFlashLight() { }
    virtual void OpenStrategyGuide() { }

private:
    bool mButtonsEnabled = true;
};
