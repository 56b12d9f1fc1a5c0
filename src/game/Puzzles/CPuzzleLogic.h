#pragma once

#include <string>

class Level_Board;
class LevelRecord;

// The swap puzzle of a level, described by the level's Puzzle.xml. For now it finds its file and
// logs what it is asked; the puzzle itself comes with the puzzles of the game.
class CPuzzleLogic {
public:
    // False when the level has no Puzzle.xml.
    bool LoadPuzzleXml(Level_Board& level, const std::string& levelDirectory);
    // Binds the puzzle's cells to the level's objects.
    void BindCellObjects();
    // Brings the cells back to their saved positions.
    void RestoreState(const LevelRecord& record);
    // One update step of dt seconds.
    void Update(float dt);
};
