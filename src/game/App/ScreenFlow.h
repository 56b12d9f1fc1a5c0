#pragma once

class Game_Board;
class GameStructure;
class MainScreen;
class SG_Widget;
namespace Fw {
class Widget;
}

// The application's order of screens, as the screens call back into it: a screen that is done
// hands on to the next through this. The screens include this and not the application, which
// implements it and holds the screens.
class ScreenFlow {
public:
    // The running application's flow; null before it is made and after it has ended.
    static ScreenFlow* Get();

    // Called by the title screen once it has shown long enough: it goes, the intro plays.
    virtual void RemoveTitleScreen() = 0;
    // Takes the main menu off the screen and hands it to the deferred deletion.
    virtual void RemoveMainScreen() = 0;
    // The next step of the game structure that the current player has not finished in the current
    // play mode; the main menu the first time, and once every step is finished.
    virtual void ContinueGame() = 0;
    // Records the current step as finished by the current player (when a step is current).
    virtual void FinishCurrentStep() = 0;
    // The current step could not play: it stays unfinished for the player and is passed over for
    // the rest of the session.
    virtual void PassOverCurrentStep() = 0;
    // True when the current player has finished every step of that play mode.
    virtual bool IsPlayFinished(bool extraPlay) const = 0;
    // Opens the quit confirmation and pauses; closes it and resumes.
    virtual void ShowQuitDialog() = 0;
    virtual void CloseQuitDialog() = 0;
    // Ends the game.
    virtual void Quit() = 0;
    virtual void DisableHudButtons(bool disable) = 0;

    // The game's steps and locations (read on the main thread once the start-up loading is done).
    virtual const GameStructure& GetGameStructure() const = 0;
    // The screens the application holds; null when absent.
    virtual MainScreen* GetMainScreen() const = 0;
    virtual Game_Board* GetGameBoard() const = 0;
    virtual Fw::Widget* GetNoticeBoard() const = 0;
    virtual SG_Widget* GetStrategyGuide() const = 0;

protected:
    ~ScreenFlow() = default;
};
