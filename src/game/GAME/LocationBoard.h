#pragma once

#include <atomic>
#include <string>
#include <vector>

class Game_Board;
class LocationHint;
class Level_Board;
class Orb;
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

    // What the HUD asks of the location: the current normal level and the open popup level (each
    // may be null); the hint request; taking a photo; pausing (true) or resuming its levels around
    // the in-game menu. For now the requests are only logged.
    virtual Level_Board* GetCurrentLevel() const { return nullptr; }
    virtual Level_Board* GetOpenPopupLevel() const { return nullptr; }
    virtual void UseHint();
    virtual void TakePhoto();
    virtual void Pause(bool pause);
    // The location's flash light; null until the location builds it.
    Orb* mOrb = nullptr;
    // Used by the levels' update and hint search.
    // The flash-light orb; null when the location has none.
    virtual Orb* GetOrb() const { return nullptr; }
    // The location hint; null when the location has none.
    virtual const LocationHint* GetLocationHint() const { return nullptr; }
    // The levels, normal ones first, then the popups.
    virtual std::vector<Level_Board*> GetLevels() const { return {}; }
    // The close-tutorial question: asked once the tutorial timer reaches 1.5 s while the tutorial
    // is not done.
    virtual bool IsTutorialCloseDialogShown() const { return true; }
    virtual void ShowTutorialCloseDialog() { }
    bool mTutorialDone = false;
    // A level was destroyed: the location releases it.
    bool mReleaseLevels = false;
    float mTutorialTimer = 0; // seconds

private:
    std::string mName;
};
