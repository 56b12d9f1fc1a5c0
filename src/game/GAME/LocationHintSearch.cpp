// The location's hint request: the search for the nearest useful thing through the links between
// its levels, and what the location does with what it found.

#include "game/GAME/LocationHintSearch.h"

#include "game/App/GameErrors.h"
#include "game/GAME/GameEvents.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/HintQuery.h"
#include "game/Hints/LocationHint.h"
#include "game/Hints/Orb.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/GuiNodeButton.h"
#include "game/InLevel/Gui_Board.h"
#include "game/Misc/GameHelpers.h"
#include "game/Profile/ProfileManager.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

// The dialog played when nothing can be pointed at.
const char* const kGeneralHintDialog = "./dialogs/dialog_hint_normal_levels.xml";
// The name of the HUD's flash-light button.
const char* const kFlashLightButton = "flash_light";

using LevelSearch = std::function<Level_Board*(Level_Board*, HintLevels&, int&)>;

// The filter that asks objects only for their links to the named levels.
HintQuery LinkQuery(std::set<std::string> levelNames)
{
    HintQuery query;
    query.objects = false;
    query.targets = false;
    query.jumps = true;
    query.itemsFirst = false;
    query.levelNames = std::move(levelNames);
    return query;
}

std::set<std::string> NamesOf(const HintLevels& levels)
{
    std::set<std::string> names;
    for (const auto& [name, level] : levels) {
        names.insert(name);
    }
    return names;
}

// The step shared by both searches: level leaves remaining; every link of its enabled objects to
// a remaining level that the object can point at is searched on with search, and the nearest
// find wins (the first one met among equally near ones).
Level_Board* FindNeighbour(Level_Board& level, HintLevels& remaining, int& depth, const LevelSearch& search)
{
    // The level takes itself out before the names are gathered, so neither it nor a level visited
    // earlier on this path gets into the link filter, and a link leading back is not followed.
    remaining.erase(level.GetName());
    const GameObjectList covering = level.GetHintCoveringObjects();
    const HintQuery links = LinkQuery(NamesOf(remaining));
    Level_Board* held = nullptr;
    int heldDepth = 0;
    for (const GameObjectPtr& object : level.GetObjects()) {
        auto* pro = dynamic_cast<GameObjectPro*>(object.get());
        if (pro == nullptr || !pro->IsEnabled()) {
            continue;
        }
        for (const GameEvent_JumpLevel& jump : pro->GetInfo().mouseClick.mJumps) {
            // A name missing from remaining is a level already on this path or one that
            // GetHintLevels did not offer.
            const auto next = remaining.find(jump.level_name);
            if (next == remaining.end()) {
                continue;
            }
            HintPointDeque points;
            pro->CollectHintPoints(points, covering, links);
            if (points.empty()) {
                continue;
            }
            // Each branch walks on with its own copy, or a long way round could use up a level
            // that a shorter way needs. Say A links to B and C, B to C, and C to D, which has the
            // find. Through B, nextDepth comes back as 2; through C it is 1, so C wins. With one
            // shared map, B's walk would have removed C before A came to it.
            HintLevels rest = remaining;
            int nextDepth = 0;
            if (search(next->second, rest, nextDepth) != nullptr
                && (held == nullptr || nextDepth < heldDepth)) {
                // What search returns is only the level's own next step, so the neighbour itself
                // is kept: the caller needs the link to take from here, not the far end.
                held = next->second;
                heldDepth = nextDepth;
            }
        }
    }
    if (held != nullptr) {
        // A level that is itself the find leaves depth alone, so a direct neighbour counts 1.
        // Without a find depth stays unchanged too.
        depth += heldDepth + 1;
    }
    return held;
}

// Points at the links of from that lead to to.
void ShowWayTo(Level_Board& from, const Level_Board& to)
{
    HintPointDeque points;
    from.CollectHintPoints(points, LinkQuery({ to.GetName() }));
    // With nothing to point at, no hint is shown and the caller is not told.
    if (!points.empty()) {
        from.ShowHint(points);
    }
}

// Whether the player's progress records the object as destroyed: its level no longer has it, and
// that is no fault of the hint states.
bool IsRecordedDestroyed(const std::string& location, const std::string& level, const std::string& name)
{
    ProfileManager* manager = GetProfileManager();
    // Without a profile manager nothing counts as destroyed, so ReportHintStateProblems will
    // report the absent object.
    if (manager == nullptr) {
        return false;
    }
    for (const LocationRecord& locationRecord : manager->GetCurrentRecord().Progress.LocationResults) {
        if (locationRecord.Name != location) {
            continue;
        }
        for (const LevelRecord& levelRecord : locationRecord.Levels) {
            if (levelRecord.Name == level) {
                // The first record of the level decides; name must already be qualified, since it
                // is compared whole.
                return std::any_of(levelRecord.GameObjects.begin(), levelRecord.GameObjects.end(),
                    [&](const GameObjectRecord& object) { return object.Deleted && object.Name == name; });
            }
        }
    }
    return false;
}

// UseHint calls this when it has shown something on the active level, not when it merely points
// the way to another one.
void SpendHint()
{
    Send(GameEvent_Button("hint", "spent"));
}

// The level's hint effect on the flash-light button, as on a thing to use.
void ShowFlashLight(Level_Board& level, const Fw::TRect<int>& button)
{
    // The point is the button's centre: a button at 100, 20 that is 50 wide and 40 high gives 125,
    // 40. Odd sizes lose the half pixel in the integer division.
    HintPointDeque points { new HintPoint(kFlashLightButton, button.mX + button.mWidth / 2,
        button.mY + button.mHeight / 2, button.mWidth, button.mHeight, true) };
    points.front()->SetKind(HintPoint::kObject);
    level.ShowHint(points);
}

} // namespace

HintLevels GetHintLevels(const LocationBoard& location)
{
    HintLevels levels;
    for (Level_Board* level : location.GetLevels()) {
        // A popup in puzzle mode is left out as a place to go on to, yet a search may still start
        // from one: the start is passed as a pointer and need not be in the map.
        if (!level->IsPopup() || !level->mPuzzleMode) {
            levels.emplace(level->GetName(), level);
        }
    }
    return levels;
}

Level_Board* FindItemHintLevel(Level_Board* level, HintLevels& remaining, int& depth)
{
    if (level->FindItemHint(true)) {
        return level;
    }
    return FindNeighbour(*level, remaining, depth, &FindItemHintLevel);
}

Level_Board* FindStateHintLevel(
    Level_Board* level, HintLevels& remaining, int& depth, LocationHintState state)
{
    // The state's level ends the path either way: when it has nothing to show, its own links are
    // not followed. Dialogs alone are enough to make it the find.
    if (level->GetName() == state.level) {
        // The level reads the location hint's current state itself, which is this one.
        return level->FindStateHint(&state, true) || !state.dialogs.empty() ? level : nullptr;
    }
    // The lambda fits the extra state argument to the three that LevelSearch takes. Holding state
    // by reference is enough, as FindNeighbour runs it before returning.
    return FindNeighbour(
        *level, remaining, depth, [&state](Level_Board* next, HintLevels& rest, int& nextDepth) {
            return FindStateHintLevel(next, rest, nextDepth, state);
        });
}

// Tries in turn an item hint here or further on, the location hint's current state, and last the
// general dialog. When the find lies elsewhere, only the next link towards it is shown and no hint
// is spent; the player follows it and asks again from there.
void LocationBoard::UseHint()
{
    Level_Board* active = GetActiveLevel();
    if (active == nullptr) {
        return;
    }
    HintLevels levels = GetHintLevels(*this);
    int depth = 0;
    Level_Board* target = FindItemHintLevel(active, levels, depth);
    Fw::TRect<int> flashLight;
    // flashLight is filled only when this is true, so it may be read only under dark.
    const bool dark = IsInTheDark(*active, flashLight);
    if (target == active) {
        // In the dark the item itself is not pointed at: the flash-light button is shown in its
        // place, and that costs the hint as well.
        if (dark) {
            ShowFlashLight(*active, flashLight);
            SpendHint();
        } else if (active->FindItemHint(false)) {
            SpendHint();
        }
        return;
    }
    if (target != nullptr) {
        ShowWayTo(*active, *target);
        return;
    }
    const LocationHint* hint = GetLocationHint();
    if (hint != nullptr && hint->GetCurrentState() != nullptr) {
        // A copy, so that the dialog loop and the spending test below read the same state whatever
        // the events sent in between set off.
        const LocationHintState state = *hint->GetCurrentState();
        ReportHintStateProblems(hint->GetFileName(), state);
        levels = GetHintLevels(*this);
        depth = 0;
        target = FindStateHintLevel(active, levels, depth, state);
        if (target == active) {
            for (const std::string& path : state.dialogs) {
                Send(GameEvent_Dialog(path, 0.0f, false, false));
            }
            // In the dark the level is asked with true, as during the search, and the flash-light
            // button is pointed at instead.
            const bool shown = active->FindStateHint(&state, dark);
            if (shown && dark) {
                ShowFlashLight(*active, flashLight);
            }
            // Dialogs count as a hint given even if no object could be shown, but spend_hint can
            // make the state free.
            if ((shown || !state.dialogs.empty()) && state.spend_hint) {
                SpendHint();
            }
            return;
        }
        if (target != nullptr) {
            ShowWayTo(*active, *target);
            return;
        }
    }
    // Reached when there is no current state, or when its level cannot be reached or has nothing
    // to show. This answer spends no hint.
    Send(GameEvent_Dialog(kGeneralHintDialog, 0.0f, false, false));
}

// On false rect keeps its old value.
bool LocationBoard::FindFlashLightButton(Fw::TRect<int>& rect) const
{
    if (mBoard == nullptr || mBoard->mHud == nullptr) {
        return false;
    }
    for (const GuiNodeButton* button : mBoard->mHud->GetNodeButtons()) {
        if (button->GetName() == kFlashLightButton) {
            const Fw::TPoint<int> at = button->GetScreenPos();
            rect = { at.mX, at.mY, button->mWidth, button->mHeight };
            return true;
        }
    }
    return false;
}

bool LocationBoard::IsInTheDark(const Level_Board& level, Fw::TRect<int>& button) const
{
    // The button is looked up last and is part of the answer: without it on the HUD the level does
    // not count as dark, and UseHint gives its ordinary hints.
    const Orb* orb = GetOrb();
    return level.NeedsFlashLight() && orb != nullptr && !orb->IsFlashLightOn()
        && FindFlashLightButton(button);
}

void LocationBoard::ReportHintStateProblems(const std::string& fileName, const LocationHintState& state)
{
    const std::string prefix = fileName + ": the hint state \"" + state.name + "\"";
    std::vector<std::string> problems;
    if (state.objects.empty() && state.dialogs.empty()) {
        problems.push_back(prefix + " has neither objects nor dialogs");
    }
    const std::vector<Level_Board*> built = GetLevels();
    const auto level = std::find_if(
        built.begin(), built.end(), [&](const Level_Board* each) { return each->GetName() == state.level; });
    if (level != built.end()) {
        // Taken by value because QualifyName changes the name in place, and the state must keep
        // its own.
        for (std::string name : state.objects) {
            QualifyName(name, state.level);
            if ((*level)->FindGameObject(name) == (*level)->GetObjects().end()
                && !IsRecordedDestroyed((*level)->GetSettings().locationName, state.level, name)) {
                problems.push_back(
                    prefix + " names the object \"" + name + "\", which its level does not have");
            }
        }
    } else if (mInfo == nullptr
        || std::none_of(mInfo->Levels.begin(), mInfo->Levels.end(),
            [&](const LocationLevelEntry& entry) { return entry.Path == state.level; })) {
        // A finished level is not built, but it is no error to name it.
        problems.push_back(
            prefix + " names the level \"" + state.level + "\", which the location does not have");
    }
    for (const std::string& problem : problems) {
        // The set lets each text through once, so repeated hint requests do not repeat the report.
        // File and state name are part of the text, so the same fault in two states is told twice.
        if (mReportedHintProblems.insert(problem).second) {
            GameErrors::ReportError(problem, false);
        }
    }
}
