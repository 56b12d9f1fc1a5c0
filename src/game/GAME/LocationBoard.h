#pragma once

#include <string>
#include <vector>

class Level_Board;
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

    // False while levels still wait to be built; update, drawing, jumps and input wait for it.
    virtual bool IsReady() const { return true; }
    // The names of the location's levels in order (those of the normal levels, then the popups).
    virtual std::vector<std::string> GetLevelNames() const { return {}; }
    // The open popup level, else the current level; null when there is none.
    virtual Level_Board* GetActiveLevel() const { return nullptr; }
    // Makes the named level current, or opens or closes the named popup level.
    virtual void JumpToLevel(GameEvent_JumpLevel event);
    // Developer moves: the next (forward) or previous normal level; the popup level step
    // (0 toggles the selected one, +1 or -1 the next or previous); the list of the levels.
    virtual void StepLevel(bool forward);
    virtual void SwitchPopupLevel(int step);
    virtual void ShowLevelsList(bool show);

private:
    std::string mName;
};
