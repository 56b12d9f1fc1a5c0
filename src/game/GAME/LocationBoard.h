#pragma once

#include <atomic>
#include <string>
#include <vector>

class Game_Board;
class Level_Board;
class LoadProgress;
struct GameEvent_JumpLevel;

// The location: holds its levels and moves the player between them. For now only what the levels
// and the application already call of it: a location without levels, always ready, whose level
// moves are logged.
class LocationBoard {
public:
    explicit LocationBoard(std::string name = std::string());
    virtual ~LocationBoard() = default;

    const std::string& GetName() const { return mName; }

    // Plays the location's award music from path (without extension); for now only logged.
    virtual void PlayAwardMusic(const std::string& path);

    // The click filter of the location, asked before a level handles a press (kind 2: from a level).
    // x, y are screen coordinates; true when the location takes the click. Takes nothing for now.
    virtual bool MouseHook(int x, int y, int button, int clicks, int kind);
    // Moves to the named level (open false on a popup closes it); for now only logged.
    virtual void JumpToLevel(
        const std::string& levelName, bool open, int effectType, float effectTime, float delay);
    // The open popup level, else the current level; null while none is shown.
    virtual Level_Board* GetActiveLevel() const { return nullptr; }
    // False while levels still wait to be built: their update, drawing, time, jumps and input wait.
    virtual bool IsReady() const { return true; }
    virtual bool IsPaused() const { return false; }

    // The in-level screen that owns the location; null outside one. Its cursor carries the hand.
    Game_Board* mBoard = nullptr;
    // The location's position among the locations of the game structure, 0 for the first.
    int mNumber = 0;
    // Levels added to the screen and not drawn yet. Written by the main thread only.
    std::atomic<int> mLevelsAwaitingDraw { 0 };
    // The names of the location's levels in order (those of the normal levels, then the popups).
    virtual std::vector<std::string> GetLevelNames() const { return {}; }
    // Makes the named level current, or opens or closes the named popup level.
    virtual void JumpToLevel(GameEvent_JumpLevel event);
    // Developer moves: the next (forward) or previous normal level; the popup level step
    // (0 toggles the selected one, +1 or -1 the next or previous); the list of the levels.
    virtual void StepLevel(bool forward);
    virtual void SwitchPopupLevel(int step);
    virtual void ShowLevelsList(bool show);

    // What the in-level screen needs of its location.
    // Restores the location from the profile and activates its current level (loading thread);
    // writes the location into the profile (leaving: the location is closed or left). For now
    // only logged.
    virtual void Start(LoadProgress* progress);
    virtual void SaveState(bool leaving);
    // The current normal level; null while none.
    virtual Level_Board* GetCurrentLevel() const { return nullptr; }
    // Acts once: the location is finished and the board starts its exit towards the next step.
    virtual void FinishLocation();
    bool IsFinished() const { return mFinished; }
    // The location's rectangle on the screen follows the board's.
    virtual void Resize(int x, int y, int w, int h);
    // Not 0 while the location holds the screen for itself: no dialogs, the arrow cursor, no photo.
    int mModalState = 0;
    bool IsModal() const { return mModalState != 0; }
    // The tutorial is over (or never offered here); while false the current level times it.
    bool mTutorialDone = false;

private:
    bool mFinished = false;
    std::string mName;
};
