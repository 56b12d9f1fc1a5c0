#pragma once

#include <atomic>
#include <string>

class Game_Board;
class Level_Board;

// The location: holds its levels and moves the player between them. For now only what the levels
// already call of it.
class LocationBoard {
public:
    virtual ~LocationBoard() = default;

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
    // False while the location is still being set up: its levels neither draw nor count time.
    virtual bool IsReady() const { return true; }
    virtual bool IsPaused() const { return false; }

    // The in-level screen that owns the location; null outside one. Its cursor carries the hand.
    Game_Board* mBoard = nullptr;
    // The location's position among the locations of the game structure, 0 for the first.
    int mNumber = 0;
    // Levels added to the screen and not drawn yet. Written by the main thread only.
    std::atomic<int> mLevelsAwaitingDraw { 0 };
};
