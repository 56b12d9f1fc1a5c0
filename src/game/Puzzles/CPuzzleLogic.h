#pragma once

#include "game/GAME/GameObjectState.h"
#include "game/Profile/PendingEvents.h"
#include "velk/core/Events.h"
#include "velk/framework/sound/SoundManager.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class GameObjectPro;
class Level_Board;
namespace VFS {
struct GridPoint;
}

// A grid position, both coordinates 0-based; -1 in either means no position.
struct SCellPos {
    int x = -1;
    int y = -1;

    bool IsNone() const { return x == -1 || y == -1; }
    bool operator==(const SCellPos&) const = default;
};

// One cell of a swap puzzle: a game object of the level that stands on a grid position.
struct PuzzleCell {
    GameObjectPro* object = nullptr; // not owned; null until bound, or when no object has its name
    std::string name; // level name, a dot, the cell's Name
    SCellPos right; // the solved position
    // Entry 0 is the current grid position; the other entries only travel with the cell in swaps.
    std::vector<SCellPos> positions;
    // The reactions run when the cell lands on a position, keyed by the position's two 1-based
    // numbers.
    std::map<std::pair<int, int>, GameObjectStatePtr> places;

    // Entry 0 of positions, or no position.
    SCellPos Current() const { return positions.empty() ? SCellPos {} : positions.front(); }
};

// The grid swap puzzle of a level, described by the level's Puzzle.xml: cells (game objects of the
// level) stand on the positions of an n x m grid and are exchanged two at a time until every cell
// stands on its solved position.
//
// It learns of clicks through the change-state events that each cell object sends about itself
// (BindCellObjects gives every cell that click action) and drives the cells through change-state
// events of its own, which carry the level name "PuzzleLogic" and are ignored by it. Solved, it
// sends the level a SkipPoint; a SkipPoint from outside (the level's skip button) sends every cell
// flying home.
//
// Threads: built, bound and restored while its location starts (the location-loading thread); its
// events and updates arrive on the main thread. The events' own lock guards the subscriptions.
class CPuzzleLogic : public Tesk::Subscriber<GameEvent_ChangeState>,
                     public Tesk::Subscriber<GameEvent_SkipPoint> {
public:
    enum Type : int { kNone = -1, kTagAlternative = 1, kWithRearrange = 2 };

    // The tag written into the level field of every event the puzzle sends.
    static constexpr const char* kTag = "PuzzleLogic";
    // Grids beyond this many positions a side are refused.
    static constexpr int kMaxGridSide = 100;

    // An empty puzzle with the defaults; subscribed to nothing yet.
    CPuzzleLogic() = default;
    // Releases the swap sound and leaves both generators.
    ~CPuzzleLogic() override;
    CPuzzleLogic(const CPuzzleLogic&) = delete;
    CPuzzleLogic& operator=(const CPuzzleLogic&) = delete;

    // Remembers the level and reads levelDirectory + "Puzzle.xml". False when the file cannot be
    // opened, or (after an error naming the file) when it does not read whole or its GridSize is
    // not two numbers of 1 to kMaxGridSide: the level then keeps no puzzle. Other content errors are reported
    // and the offending element left out.
    bool LoadPuzzleXml(Level_Board* level, const std::string& levelDirectory);
    // Binds each cell to the level's object of its name and gives the object the puzzle's six
    // states and its click action. A cell that names no object is reported and stays unbound.
    void BindCellObjects();
    // Subscribes the puzzle and places the cells as the current profile saved them: entry i of the
    // saved list, when it is a position of the grid, is cell i's. A saved list that does not give
    // every cell its own grid position (a cell the file puts on none may stay on none) is reported
    // and stays in the record until a mended file fits it; meanwhile the entries that fit are used,
    // unless they would put two cells on one position (the puzzle could not be solved): then the
    // cells stay where the file starts them. A puzzle that the record marks as skipped (solved or
    // skipped before) is finished: it never reports itself solved again.
    void RestoreState();
    // Writes the cells' grid positions into the level's record (X the cell's y, Y its x) when a
    // restore or a swap changed them, otherwise empties them; saved positions that did not fit the
    // puzzle are left as they are.
    void SaveState();

    // One step of the level's update, dt seconds: the first-update reset, the skip flight, the
    // solved check and the swap flight.
    void Update(float dt);

    // The click handler: any change-state event for a cell counts as a click on it.
    void OnEvent(GameEvent_ChangeState& event) override;
    // The skip handler: a SkipPoint for the owning level sends every cell home.
    void OnEvent(GameEvent_SkipPoint& event) override;

    // The linear index x * m + y of a position inside the n x m grid; -1 for no position or one
    // with a coordinate outside the grid.
    int GridIndex(const SCellPos& pos) const;
    // Sends cell i's object the state unless it is in it already.
    void SetCellState(std::size_t i, const std::string& name);
    void SetAllCellsState(const std::string& name);
    // Lifts (up) or lowers cell i's object by the shift on z; a lifted cell draws above the others.
    void ShiftCellZ(std::size_t i, bool up);
    // Neighbours only for TagAlternative, any two for WithRearrange, never otherwise.
    bool CanSwap(const PuzzleCell& a, const PuzzleCell& b) const;
    // Sends the Place's actions as a level reaction with the level name "PuzzleLogic".
    void RunPlaceReaction(GameObjectState& place);

    int GetType() const { return mType; }
    const SCellPos& GetGridSize() const { return mGridSize; }
    const std::vector<PuzzleCell>& GetCells() const { return mCells; }
    const std::vector<int>& GetSelection() const { return mSelection; }
    float GetFlyVelocity() const { return mFlyVelocity; }
    float GetShiftOnZ() const { return mShiftOnZ; }
    bool IsChanged() const { return mChanged; }
    bool IsSkipping() const { return mSkipMode; }

private:
    // A grid position's cell position and the level position of a cell standing on it.
    struct GridEntry {
        SCellPos cell;
        int levelX = 0;
        int levelY = 0;
    };

    // One item of the file; false when the puzzle must be given up.
    bool ReadItem(const std::string& section, const std::string& name,
        const std::map<std::string, std::string>& attributes);
    // The two numbers of an attribute, or false after an error naming the file, the element and the
    // attribute.
    bool ReadPair(const std::string& element, const std::string& attribute, const std::string& value,
        int& first, int& second) const;
    // How a saved list fits the puzzle: whole (one position for each cell, each on the grid, or
    // none for a cell the file puts on none), in part (its entries that fit leave no two cells on
    // one position), or not at all.
    enum class SavedFit { kWhole, kInPart, kNot };
    SavedFit FitOf(const std::vector<VFS::GridPoint>& saved) const;
    // A content error starting with the file's name.
    void Report(const std::string& message) const;
    // The level position of a grid position as a flight target; (0, 0) outside the grid.
    void TargetOf(const SCellPos& pos, float& x, float& y) const;
    // One step of the cell's object towards the target; true once it stands on it.
    bool MoveCell(std::size_t i, float x, float y, float z, float dt);
    void RunPlaceOf(std::size_t i);
    void PlaySwapSound();
    void UpdateSkip(float dt);
    void UpdateFlight(float dt);
    std::string LevelName() const;

    Level_Board* mLevel = nullptr; // not owned
    std::string mFileName;
    int mType = kNone;
    SCellPos mGridSize;
    std::vector<PuzzleCell> mCells;
    std::vector<GridEntry> mGrid;
    bool mSolvedCheck = false;
    bool mSkipMode = false;
    bool mChanged = false;
    bool mKeepSaved = false; // the saved positions do not fit this puzzle: they are not written over
    bool mFirstUpdatePending = true;
    std::vector<int> mSelection; // cell indices: 0, 1 or 2, the cell picked up first at the front
    float mFlyVelocity = 500.0f; // level units per second
    float mShiftOnZ = 20.0f;
    std::string mSwapSoundName;
    Fw::SoundSourcePtr mSwapSound;
    std::pair<int, int> mPlaceKey { -1, -1 }; // the Place being read
};
