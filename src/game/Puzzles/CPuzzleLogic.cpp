/*
 * Runs a puzzle in which the player swaps cells, each shown by a game object of the level, until
 * every cell stands on its right grid position. LoadPuzzleXml fills the grid and the cells,
 * BindCellObjects ties the cells to objects, and RestoreState applies saved positions; each step
 * needs the one before. Clicks arrive as state-change events and fill mSelection; with two cells
 * in it, Update flies them to each other's places and exchanges their positions on landing. A
 * solved puzzle is announced by a SkipPoint event, and the same event from elsewhere sends the
 * cells home.
 */
#include "game/Puzzles/CPuzzleLogic.h"

#include "game/App/GameErrors.h"
#include "game/App/GameSounds.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/ReactionExecution.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Misc/GameHelpers.h"
#include "game/Misc/XmlFileFault.h"
#include "game/Profile/LevelRecord.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>
#include <cmath>

namespace {

// One state to add to a cell's object: its index in the state list and the two flags that differ
// between states. The index matters because a click moves by an offset: from Deselect, 0 + 3 is
// Select, and from Select, 3 + 3 = 6 wraps round a list of six to 0.
struct StateSpec {
    int position;
    const char* name;
    bool right;
    bool enable;
};

// The puzzle's six states: a step of +3 turns Deselect into Select and back; the reserved states
// only fill the cycle.
constexpr StateSpec kDeselect { 0, "Deselect", false, true };
constexpr StateSpec kStatesBeforeSelect[]
    = { { 1, "Disabled", false, false }, { 2, "Reserved1", false, false }, { 3, "Select", false, true } };
constexpr StateSpec kStatesAfterSelect[] = { { 4, "Right", true, false }, { 5, "Reserved2", false, false } };

bool HasState(const GameObjectInfo& info, const std::string& name)
{
    return std::any_of(info.states.begin(), info.states.end(),
        [&name](const GameObjectStatePtr& state) { return state->name == name; });
}

// A state the object already has under that name is kept as it is, flags and actions included.
// Otherwise the new one goes in at its position, or at the end of a shorter list: position 4 in a
// list of 2 becomes index 2.
void InsertState(GameObjectInfo& info, const StateSpec& spec)
{
    if (HasState(info, spec.name)) {
        return;
    }
    GameObjectStatePtr state(new GameObjectState);
    state->name = spec.name;
    state->SetFlags(spec.enable, true, true, spec.right);
    state->enable_to_hint = false;
    const auto at = std::min(static_cast<std::size_t>(spec.position), info.states.size());
    info.states.insert(info.states.begin() + static_cast<std::ptrdiff_t>(at), state);
}

// The Select animation, played forwards (rate 1) or backwards (rate -1), appended to the state that
// is last in the list.
void AppendSelectAnimation(GameObjectInfo& info, float rate)
{
    if (info.states.empty()) {
        return;
    }
    AnimationAction action;
    action.id = "Select";
    action.delay = 0.0f;
    action.play_rate_changed = true;
    action.play_rate = rate;
    action.state = "play";
    info.states.back()->mAnimations.push_back(action);
}

std::string PairText(int first, int second)
{
    return std::to_string(first) + "," + std::to_string(second);
}

} // namespace

// Both subscriptions end here, so that no event is delivered to a destroyed puzzle. The calls are
// qualified because the class subscribes to two event types.
CPuzzleLogic::~CPuzzleLogic()
{
    mSwapSound.reset();
    Tesk::Subscriber<GameEvent_ChangeState>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_SkipPoint>::UnsubscribeAll();
}

std::string CPuzzleLogic::LevelName() const
{
    return mLevel != nullptr ? mLevel->GetName() : std::string();
}

void CPuzzleLogic::Report(const std::string& message) const
{
    GameErrors::ReportError(ShownPath(mFileName) + ": " + message, false);
}

// False means that the level has no puzzle. A file that cannot be opened gives that answer without
// a report; the other failures are reported. What was read before a failure stays in the members,
// so the answer must be heeded.
bool CPuzzleLogic::LoadPuzzleXml(Level_Board* level, const std::string& levelDirectory)
{
    mLevel = level;
    mFileName = levelDirectory + "Puzzle.xml";
    Fw::XMLParser parser;
    if (!parser.OpenFile(mFileName)) {
        return false;
    }
    bool sawElement = false;
    bool sawPuzzle = false;
    Fw::XMLElement element;
    while (parser.NextElement(element)) {
        const bool text = element.mType == Fw::XMLElement::TYPE_TEXT;
        // End tags and blank text are passed over. Other text counts as content, which tells a
        // file with something in it from an empty one when the fault is described.
        if (element.mType != Fw::XMLElement::TYPE_START
            && !(text && element.mValue.find_first_not_of(" \t\r\n") != std::string::npos)) {
            continue;
        }
        sawElement = true;
        const std::string section = element.mSection.GetPath();
        sawPuzzle = sawPuzzle || (section.empty() && element.mValue == "PuzzleStruct");
        if (!ReadItem(section, element.mValue, element.mAttributes)) {
            return false;
        }
        // The children of a Place arrive after its start tag, for which ReadItem has left the key
        // in mPlaceKey. They are read as actions into the state stored under that key in the
        // latest cell.
        if (section == "PuzzleStruct/Cell/Place" && !mCells.empty()) {
            auto place = mCells.back().places.find(mPlaceKey);
            if (place != mCells.back().places.end()) {
                place->second->ReadAction(element, mCells.back().name, LevelName(), levelDirectory);
                place->second->QualifyObjectNames(LevelName());
            }
        }
    }
    // A file that does not read whole is refused: a puzzle short of cells or grid positions would
    // pile its cells up and save fewer positions than the player's progress holds.
    const std::string fault = DescribeXmlFileFault(parser, sawElement);
    if (!fault.empty()) {
        GameErrors::ReportError(fault + ": the level has no puzzle", false);
        return false;
    }
    if (!sawPuzzle || mGrid.empty()) {
        Report("no PuzzleStruct with a GridSize: the level has no puzzle");
        return false;
    }
    return true;
}

// The outputs are written only after both checks pass, so on false the caller's numbers are
// unchanged.
bool CPuzzleLogic::ReadPair(const std::string& element, const std::string& attribute,
    const std::string& value, int& first, int& second) const
{
    int numbers[2] = { 0, 0 };
    if (ParseIntList(value, numbers, 2) < 2 || !ListItemsAreNumbers(value, 2)) {
        Report(element + " " + attribute + " '" + value + "' is not two comma-separated numbers");
        return false;
    }
    first = numbers[0];
    second = numbers[1];
    return true;
}

// False refuses the whole puzzle and is answered only for a GridSize that is unusable, since no
// position can be checked without it. A faulty item elsewhere is reported and dropped, and reading
// goes on with true.
bool CPuzzleLogic::ReadItem(
    const std::string& section, const std::string& name, const std::map<std::string, std::string>& attributes)
{
    const auto get = [&attributes](const char* key) -> std::string {
        const auto found = attributes.find(key);
        return found != attributes.end() ? found->second : std::string();
    };
    if (section.empty() && name == "PuzzleStruct") {
        const std::string type = get("Type");
        if (type == "TagAlternative") {
            mType = kTagAlternative;
        } else if (type == "WithRearrange") {
            mType = kWithRearrange;
        } else {
            Report("Type '" + type
                + "' is neither TagAlternative nor WithRearrange: no two cells will ever swap");
        }
        int n = 0;
        int m = 0;
        if (!ReadPair("PuzzleStruct", "GridSize", get("GridSize"), n, m)) {
            return false;
        }
        if (n < 1 || m < 1 || n > kMaxGridSide || m > kMaxGridSide) {
            Report("GridSize " + PairText(n, m) + " is not between 1,1 and "
                + PairText(kMaxGridSide, kMaxGridSide) + ": the level has no puzzle");
            return false;
        }
        mGridSize = { n, m };
        mGrid.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(m), GridEntry {});
        // Read into a copy, so a refused value leaves the default speed in place. At a speed of 0
        // or below MoveCell would never bring a cell to its target.
        float velocity = mFlyVelocity;
        if (TryStringToFloat(get("FlyVelocity"), velocity)) {
            if (velocity > 0.0f) {
                mFlyVelocity = velocity;
            } else {
                Report("FlyVelocity " + get("FlyVelocity") + " is not above 0: the cells fly at "
                    + std::to_string(static_cast<int>(mFlyVelocity)));
            }
        }
        TryStringToFloat(get("ShiftOnZ"), mShiftOnZ);
        mSwapSoundName = get("SwapPuzzleObjectsSound");
    } else if (section == "PuzzleStruct" && name == "Cell") {
        PuzzleCell cell;
        cell.name = LevelName() + "." + get("Name");
        mCells.push_back(std::move(cell));
        mPlaceKey = { -1, -1 };
    } else if (section == "PuzzleStruct/Cell" && !mCells.empty()
        && (name == "Grid" || name == "Right" || name == "Place")) {
        PuzzleCell& cell = mCells.back();
        int i = 0;
        int j = 0;
        if (!ReadPair(name, "GridPos", get("GridPos"), i, j)) {
            // The Place's actions that follow go nowhere.
            mPlaceKey = { -1, -1 };
            return true;
        }
        if (name == "Grid") {
            // Positions are counted from 1 in the file and from 0 in memory, while the keys of
            // places stay as in the file. GridPos "2,3" is thus the position {1, 2} for Grid and
            // Right, and the key {2, 3} for Place; RunPlaceOf adds the 1 back.
            cell.positions.push_back({ i - 1, j - 1 });
        } else if (name == "Right") {
            cell.right = { i - 1, j - 1 };
        } else {
            mPlaceKey = { i, j };
            if (cell.places.count(mPlaceKey) != 0) {
                // The first Place keeps its actions; this one's children join them.
                Report("PuzzleInit : '" + LevelName() + "', Cell '" + cell.name
                    + "' -> 2 or more Places has GridPos " + get("GridPos"));
            } else {
                cell.places.emplace(mPlaceKey, GameObjectStatePtr(new GameObjectState));
            }
        }
    } else if (section == "PuzzleStruct/Grid" && name == "Cell") {
        int i = 0;
        int j = 0;
        int x = 0;
        int y = 0;
        if (!ReadPair("Grid Cell", "CellPos", get("CellPos"), i, j)
            || !ReadPair("Grid Cell", "LevelPos", get("LevelPos"), x, y)) {
            return true;
        }
        const SCellPos pos { i - 1, j - 1 };
        const int index = GridIndex(pos);
        if (index < 0) {
            Report("Grid Cell CellPos " + get("CellPos") + " lies outside the grid "
                + PairText(mGridSize.x, mGridSize.y));
            return true;
        }
        // An entry that the file does not list keeps the defaults of GridEntry, so each position a
        // cell can reach needs its own Grid Cell element.
        mGrid[static_cast<std::size_t>(index)] = { pos, x, y };
    }
    return true;
}

// The grid is stored x by x, with mGridSize.y entries for each. In a grid of 3 by 4 the position
// {1, 2} has index 1 * 4 + 2 = 6, and the last one, {2, 3}, has 11. A position that is none or off
// the grid gives -1, which callers must test before indexing mGrid.
int CPuzzleLogic::GridIndex(const SCellPos& pos) const
{
    if (pos.IsNone() || pos.x < 0 || pos.y < 0 || pos.x >= mGridSize.x || pos.y >= mGridSize.y) {
        return -1;
    }
    const int index = pos.x * mGridSize.y + pos.y;
    return index < static_cast<int>(mGrid.size()) ? index : -1;
}

// Matches objects to cells by the full name, level and cell joined by a dot; the first fitting
// object wins. The cell keeps a plain pointer that owns nothing, so the level's objects have to
// outlive their use here. Must run before RestoreState, which moves only bound objects.
void CPuzzleLogic::BindCellObjects()
{
    if (mLevel == nullptr) {
        return;
    }
    for (const GameObjectPtr& candidate : mLevel->GetObjects()) {
        const auto cell = std::find_if(mCells.begin(), mCells.end(),
            [&candidate](const PuzzleCell& c) { return c.name == candidate->GetName(); });
        auto* object = dynamic_cast<GameObjectPro*>(candidate.get());
        if (cell == mCells.end() || object == nullptr || cell->object != nullptr) {
            continue;
        }
        cell->object = object;
        GameObjectInfo& info = object->GetInfo();
        // A lone unnamed state is dropped so that the list starts empty. Left in, it would be
        // pushed to index 6 as a seventh state, and both Select animations would land on it.
        if (info.states.size() == 1 && info.states.front()->name.empty()) {
            info.states.clear();
        }
        // The order counts, because the animation goes to whichever state is last. Starting from
        // an empty list, that is Deselect for the backward run and Select for the forward one;
        // with all the states inserted first, both would end up on Reserved2.
        InsertState(info, kDeselect);
        AppendSelectAnimation(info, -1.0f);
        for (const StateSpec& spec : kStatesBeforeSelect) {
            InsertState(info, spec);
        }
        AppendSelectAnimation(info, 1.0f);
        for (const StateSpec& spec : kStatesAfterSelect) {
            InsertState(info, spec);
        }
        // A click makes the object step 3 states on. The event does not carry kTag, so OnEvent
        // takes it as the player's choice.
        GameEvent_ChangeState click;
        click.obj_name = object->GetName();
        click.offset = 3;
        info.mouseClick.mSetStates.push_back(click);
    }
    // Cells without an object stay in mCells, because saved positions are matched to cells by
    // index.
    for (const PuzzleCell& cell : mCells) {
        if (cell.object == nullptr) {
            Report("Cell '" + cell.name + "' names no game object of the level: it stays out of the puzzle");
        } else if (GridIndex(cell.Current()) < 0) {
            Report("Cell '" + cell.name + "' has no Grid position on the grid: it does not move");
        }
    }
}

// Expects a loaded and bound puzzle. It subscribes first, so the puzzle also reacts to clicks when
// there is no profile manager to restore from.
void CPuzzleLogic::RestoreState()
{
    Tesk::Generator<GameEvent_ChangeState>::Instance().Subscribe(this, 0);
    Tesk::Generator<GameEvent_SkipPoint>::Instance().Subscribe(this, 0);
    if (GetProfileManager() == nullptr || mLevel == nullptr) {
        return;
    }
    // Uses the reading accessor, so entering a level does not mark the profile as changed.
    const LevelRecord& record
        = GetCurrentProfile().Progress.GetLevelRecord(mLevel->GetSettings().locationName, mLevel->GetName());
    if (record.PuzzleSkiped) {
        // Solved or skipped before: reporting it solved again would run the level's SkipPoint
        // reaction (its rewards) a second time. The cells keep their saved states and only fly
        // home should one stand elsewhere.
        mFirstUpdatePending = false;
        mSkipMode = true;
        Tesk::Subscriber<GameEvent_SkipPoint>::UnsubscribeAll();
    }
    const std::vector<VFS::GridPoint>& saved = record.PuzzleLogic;
    // An empty list means that nothing was saved, which is no misfit and needs no report.
    const SavedFit fit = saved.empty() ? SavedFit::kWhole : FitOf(saved);
    if (fit != SavedFit::kWhole) {
        // The saved positions are the player's: never written over from a puzzle they fit only in
        // part, they come back whole once the file fits them again.
        mKeepSaved = true;
        Report("the " + std::to_string(saved.size()) + " saved cell positions do not fit the puzzle of "
            + std::to_string(mCells.size())
            + " cells: " + (fit == SavedFit::kInPart ? "those that fit are used" : "it starts afresh")
            + ", and the saved positions are kept for the day the file fits them");
    }
    for (std::size_t i = 0; fit != SavedFit::kNot && i < saved.size() && i < mCells.size(); ++i) {
        // The axes are exchanged in the saved point: SaveState writes pos.y first and pos.x
        // second, and here Y becomes x again. The two places, and FitOf, must agree, or saved
        // puzzles would come back transposed.
        const SCellPos pos { saved[i].Y, saved[i].X };
        if (GridIndex(pos) < 0) {
            continue;
        }
        std::vector<SCellPos>& positions = mCells[i].positions;
        if (positions.empty()) {
            positions.push_back(pos);
        } else {
            positions.front() = pos;
        }
        // Marks the restored arrangement as one to save. Without this, a SaveState before the next
        // swap would clear the list and lose the player's positions.
        mChanged = true;
    }
    // Cells that start from the file's positions are placed here too. Only x and y come from the
    // grid; the object keeps its depth.
    for (const PuzzleCell& cell : mCells) {
        const int index = GridIndex(cell.Current());
        if (cell.object == nullptr || index < 0) {
            continue;
        }
        const Selectable::Position pos = cell.object->GetPos();
        const GridEntry& entry = mGrid[static_cast<std::size_t>(index)];
        cell.object->SetPos(static_cast<float>(entry.levelX), static_cast<float>(entry.levelY), pos.z);
    }
}

// Plays the restore through without changing anything: each cell takes its saved position if that
// lies on the grid, else the one from the file. Suppose A starts on {0, 0}, B on {0, 1}, and only
// A has a saved point, {0, 1}: both would stand on {0, 1}, so the answer is kNot. Without such a
// clash, a differing number of points or a lost position gives kInPart.
CPuzzleLogic::SavedFit CPuzzleLogic::FitOf(const std::vector<VFS::GridPoint>& saved) const
{
    bool whole = saved.size() == mCells.size();
    std::vector<bool> taken(mGrid.size(), false);
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        SCellPos pos = mCells[i].Current();
        if (i < saved.size()) {
            const SCellPos savedPos { saved[i].Y, saved[i].X };
            if (GridIndex(savedPos) >= 0) {
                pos = savedPos;
            } else if (!pos.IsNone()) {
                // Only a cell the file puts on no position may be saved on none.
                whole = false;
            }
        }
        const int index = GridIndex(pos);
        if (index < 0) {
            continue;
        }
        // Two cells on one position: one of them could never reach its own, nor the puzzle be solved.
        if (taken[static_cast<std::size_t>(index)]) {
            return SavedFit::kNot;
        }
        taken[static_cast<std::size_t>(index)] = true;
    }
    return whole ? SavedFit::kWhole : SavedFit::kInPart;
}

// An untouched puzzle saves an empty list, which RestoreState reads as nothing saved.
void CPuzzleLogic::SaveState()
{
    if (GetProfileManager() == nullptr || mLevel == nullptr) {
        return;
    }
    // Leaves before the record is taken for writing, so the kept positions are neither cleared nor
    // marked as changed.
    if (mKeepSaved) {
        return;
    }
    LevelRecord& record = GetCurrentProfileForWrite().Progress.GetLevelRecord(
        mLevel->GetSettings().locationName, mLevel->GetName());
    record.PuzzleLogic.clear();
    if (!mChanged) {
        return;
    }
    // Writes one point for every cell, even one without an object or a position, so that point i
    // belongs to cell i on the next load.
    for (const PuzzleCell& cell : mCells) {
        const SCellPos pos = cell.Current();
        record.PuzzleLogic.push_back({ pos.y, pos.x });
    }
}

// Asks for the state by an event rather than setting it directly. Nothing is sent when the object
// is already in that state or when the cell has no object.
void CPuzzleLogic::SetCellState(std::size_t i, const std::string& name)
{
    GameObjectPro* object = mCells[i].object;
    if (object == nullptr) {
        return;
    }
    const auto& states = object->GetInfo().states;
    const int current = object->GetCurrentState();
    if (current >= 0 && current < static_cast<int>(states.size())
        && states[static_cast<std::size_t>(current)]->name == name) {
        return;
    }
    GameEvent_ChangeState event;
    event.obj_name = object->GetName();
    // The tag lets OnEvent recognise the puzzle's own changes. Without it, disabling all cells
    // would count as a series of clicks.
    event.generator_name = kTag;
    event.state_name = name;
    Tesk::Generator<GameEvent_ChangeState>::Instance().Emit(event);
}

void CPuzzleLogic::SetAllCellsState(const std::string& name)
{
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        SetCellState(i, name);
    }
}

// Raising subtracts mShiftOnZ and lowering adds it, so each raise needs exactly one lowering, or
// the object's depth drifts. With a shift of 5, a depth of 10 goes to 5 and back to 10.
void CPuzzleLogic::ShiftCellZ(std::size_t i, bool up)
{
    GameObjectPro* object = mCells[i].object;
    if (object == nullptr) {
        return;
    }
    const Selectable::Position pos = object->GetPos();
    object->SetPos(pos.x, pos.y, pos.z + (up ? -mShiftOnZ : mShiftOnZ));
}

// TagAlternative allows only direct neighbours, at a summed distance of 1: {1, 1} swaps with {1,
// 2}, but not with the diagonal {2, 2}, whose distance is 2. WithRearrange allows any two placed
// cells, and an unrecognised Type allows none.
bool CPuzzleLogic::CanSwap(const PuzzleCell& a, const PuzzleCell& b) const
{
    const SCellPos p = a.Current();
    const SCellPos q = b.Current();
    if (p.IsNone() || q.IsNone()) {
        return false;
    }
    switch (mType) {
    case kTagAlternative:
        return std::abs(p.x - q.x) + std::abs(p.y - q.y) == 1;
    case kWithRearrange:
        return true;
    default:
        return false;
    }
}

void CPuzzleLogic::RunPlaceReaction(GameObjectState& place)
{
    RunLevelReaction(place, kTag, nullptr);
}

// Runs the reaction the file gives this cell for the position it stands on now, so it has to be
// called after the positions have been exchanged.
void CPuzzleLogic::RunPlaceOf(std::size_t i)
{
    const SCellPos pos = mCells[i].Current();
    if (pos.IsNone()) {
        return;
    }
    const auto place = mCells[i].places.find({ pos.x + 1, pos.y + 1 });
    if (place != mCells[i].places.end()) {
        // Held: a reaction may reach back into the puzzle.
        const GameObjectStatePtr reaction = place->second;
        RunPlaceReaction(*reaction);
    }
}

void CPuzzleLogic::PlaySwapSound()
{
    if (mSwapSoundName.empty()) {
        return;
    }
    // The sound is fetched at the first swap and then kept; if that yields nothing, the next swap
    // tries again.
    if (!mSwapSound) {
        if (Fw::SoundManager* manager = Fw::SoundManager::Instance()) {
            mSwapSound = manager->GetSound("./sounds/" + mSwapSoundName);
        }
    }
    if (GameSounds* sounds = GameSounds::Get(); mSwapSound && sounds != nullptr) {
        sounds->PlaySound(mSwapSound.get(), 0.0f, false, true, false);
    }
}

// Keeps mSelection at none, one or two cells. The first cell chosen is raised; choosing it again
// lowers it; a second one that may swap starts the flight; any other second cell replaces the
// first as the selection. The event itself changes the clicked object's state, so the code here
// mostly has to put the other cell back.
void CPuzzleLogic::OnEvent(GameEvent_ChangeState& event)
{
    if (event.generator_name == kTag) {
        return;
    }
    const auto found = std::find_if(mCells.begin(), mCells.end(),
        [&event](const PuzzleCell& cell) { return cell.name == event.obj_name; });
    if (found == mCells.end()) {
        return;
    }
    // Two cells in flight take no third: the design sends no click then, and a reaction's change
    // of state must not leave them half-way.
    if (mSelection.size() == 2) {
        return;
    }
    const int i = static_cast<int>(found - mCells.begin());
    const auto cell = static_cast<std::size_t>(i);
    if (mSelection.empty()) {
        mSelection.push_back(i);
        ShiftCellZ(cell, true);
        return;
    }
    const int b = mSelection.front();
    const auto first = static_cast<std::size_t>(b);
    if (i == b) {
        SetCellState(first, "Deselect");
        ShiftCellZ(first, false);
        mSelection.clear();
    } else if (CanSwap(mCells[cell], mCells[first])) {
        PlaySwapSound();
        // Disabled cells take no clicks during the flight; UpdateFlight sets them back to Deselect
        // when it ends.
        SetAllCellsState("Disabled");
        ShiftCellZ(cell, true);
        // Two entries are what makes Update call UpdateFlight.
        mSelection = { b, i };
    } else {
        SetCellState(first, "Deselect");
        ShiftCellZ(first, false);
        mSelection = { i };
        ShiftCellZ(cell, true);
    }
}

// Reacts to a skip of this level only, and only once, as it drops its own subscription. From then
// on Update goes to UpdateSkip, and a swap still in flight is not continued.
void CPuzzleLogic::OnEvent(GameEvent_SkipPoint& event)
{
    if (mLevel == nullptr || event.level_name != mLevel->GetName()) {
        return;
    }
    SetAllCellsState("Right");
    mSkipMode = true;
    Tesk::Subscriber<GameEvent_SkipPoint>::UnsubscribeAll();
}

void CPuzzleLogic::TargetOf(const SCellPos& pos, float& x, float& y) const
{
    const int index = GridIndex(pos);
    x = index < 0 ? 0.0f : static_cast<float>(mGrid[static_cast<std::size_t>(index)].levelX);
    y = index < 0 ? 0.0f : static_cast<float>(mGrid[static_cast<std::size_t>(index)].levelY);
}

// Moves the object in a straight line and answers true once it is on the target. At a speed of 600
// and dt 0.05 the step is 30, so a distance of 100 takes three full steps and a last one of 10.
// That last step sets the target's exact numbers, which the equality test above relies on later. A
// cell without an object never arrives, so callers sort those out first.
bool CPuzzleLogic::MoveCell(std::size_t i, float x, float y, float z, float dt)
{
    GameObjectPro* object = mCells[i].object;
    if (object == nullptr) {
        return false;
    }
    const Selectable::Position p = object->GetPos();
    if (p.x == x && p.y == y && p.z == z) {
        return true;
    }
    const float step = mFlyVelocity * dt;
    const float dx = x - p.x;
    const float dy = y - p.y;
    const float dz = z - p.z;
    const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A thousandth of a unit forgives the rounding of the steps, which would otherwise cost a
    // flight whose length is a whole number of steps one more update.
    if (dist > step + 1e-3f) {
        const float k = step / dist;
        object->SetPos(p.x + dx * k, p.y + dy * k, p.z + dz * k);
        return false;
    }
    object->SetPos(x, y, z);
    return true;
}

// Flies all misplaced cells home at the same time, without selection, sounds or place reactions.
void CPuzzleLogic::UpdateSkip(float dt)
{
    if (mSolvedCheck) {
        return;
    }
    // Assumed finished until a bound cell proves to be away from its right position. A cell that
    // lands in this call still counts as away, so the next call confirms the end.
    mSolvedCheck = true;
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        PuzzleCell& cell = mCells[i];
        if (cell.Current() == cell.right || cell.object == nullptr) {
            continue;
        }
        float x = 0.0f;
        float y = 0.0f;
        TargetOf(cell.right, x, y);
        // Outside the grid the target is the level's origin, depth included.
        const float z = GridIndex(cell.right) < 0 ? 0.0f : cell.object->GetPos().z;
        mSolvedCheck = false;
        // The logical position follows only on arrival; until then Current keeps naming the old
        // place.
        if (MoveCell(i, x, y, z, dt)) {
            if (cell.positions.empty()) {
                cell.positions.push_back(cell.right);
            } else {
                cell.positions.front() = cell.right;
            }
        }
    }
}

// Carries the two selected cells one step towards each other's places. The targets come from the
// positions as they were before the swap, which stay unchanged until both cells report arrival in
// the same update.
void CPuzzleLogic::UpdateFlight(float dt)
{
    const auto a = static_cast<std::size_t>(mSelection[0]);
    const auto b = static_cast<std::size_t>(mSelection[1]);
    if (mCells[a].object == nullptr || mCells[b].object == nullptr) {
        mSelection.clear();
        return;
    }
    // Both places are read before either cell moves, since each takes its target depth from the
    // other.
    const Selectable::Position pa = mCells[a].object->GetPos();
    const Selectable::Position pb = mCells[b].object->GetPos();
    float ax = 0.0f;
    float ay = 0.0f;
    float bx = 0.0f;
    float by = 0.0f;
    TargetOf(mCells[b].Current(), ax, ay);
    TargetOf(mCells[a].Current(), bx, by);
    const float az = GridIndex(mCells[b].Current()) < 0 ? 0.0f : pb.z;
    const float bz = GridIndex(mCells[a].Current()) < 0 ? 0.0f : pa.z;
    const bool aArrived = MoveCell(a, ax, ay, az, dt);
    const bool bArrived = MoveCell(b, bx, by, bz, dt);
    if (!aArrived || !bArrived) {
        return;
    }
    // After this exchange Current gives the new position of each cell, which RunPlaceOf looks up.
    // mSelection still holds both cells meanwhile, so a state change sent by a reaction is ignored
    // by OnEvent.
    std::swap(mCells[a].positions, mCells[b].positions);
    RunPlaceOf(a);
    RunPlaceOf(b);
    SetAllCellsState("Deselect");
    // Undoes the two raises made when the cells were chosen.
    ShiftCellZ(a, false);
    ShiftCellZ(b, false);
    mSelection.clear();
    mChanged = true;
}

// The order of the tests decides what runs: skip mode comes before everything else, and a solved
// puzzle does nothing more. The solved test stands before the flight, so a winning swap is noticed
// in the update after its landing.
void CPuzzleLogic::Update(float dt)
{
    if (mFirstUpdatePending) {
        SetAllCellsState("Deselect");
        mFirstUpdatePending = false;
    }
    if (mSkipMode) {
        UpdateSkip(dt);
        return;
    }
    if (mSolvedCheck) {
        return;
    }
    // Compares logical positions, not where the objects are on screen. With no cells at all the
    // puzzle counts as solved at once.
    mSolvedCheck = std::all_of(
        mCells.begin(), mCells.end(), [](const PuzzleCell& cell) { return cell.Current() == cell.right; });
    if (mSolvedCheck) {
        // Unsubscribes before sending, or the puzzle would receive its own event and enter skip
        // mode.
        Tesk::Subscriber<GameEvent_SkipPoint>::UnsubscribeAll();
        GameEvent_SkipPoint solved { LevelName(), 0.0f };
        Tesk::Generator<GameEvent_SkipPoint>::Instance().Emit(solved);
        SetAllCellsState("Right");
        return;
    }
    if (mSelection.size() == 2) {
        UpdateFlight(dt);
    }
}
