// A level's hint search: the hint points of its objects and of the belt packs, the hint the
// player asks for and the tip the level shows by itself.

#include "game/GAME/Level_Board.h"

#include "game/GAME/ContainerPopup.h"
#include "game/GAME/LocationBoard.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/Hint.h"
#include "game/Hints/HintPointLists.h"
#include "game/Hints/HintQuery.h"
#include "game/Hints/LocationHint.h"
#include "game/Hints/Tupac.h"
#include "game/InLevel/Game_Board.h"
#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Inventory/BeltPackItemNode.h"
#include "game/Inventory/BeltPackWidget.h"
#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/IntClamp.h"

#include <algorithm>

namespace {

constexpr int kDefaultSlotWidth = 60;

// "BP_SlotWidth" for the first belt pack, "BP<number>_SlotWidth" for the others.
int SlotWidth(std::size_t packIndex)
{
    const Velk::AppProps* props = GetAppProps();
    if (props == nullptr) {
        return kDefaultSlotWidth;
    }
    // Pack numbers in the keys start at 1 and the index at 0, so index 1 reads "BP2_SlotWidth".
    const std::string key
        = packIndex == 0 ? std::string("BP_SlotWidth") : "BP" + std::to_string(packIndex + 1) + "_SlotWidth";
    return props->Get<int>(key, kDefaultSlotWidth);
}

// Removes the points that fail keep; a removed point takes the last point's place.
template <class Keep> void KeepPoints(HintPointDeque& points, Keep keep)
{
    // The index stays put after a removal so that the point moved in is tested too. Order is not
    // kept: dropping B from A, B, C, D leaves A, D, C, so a caller that needs an order has to sort
    // afterwards.
    for (std::size_t i = 0; i < points.size();) {
        if (keep(*points[i])) {
            ++i;
            continue;
        }
        points[i] = points.back();
        points.pop_back();
    }
}

std::set<std::string> NamesOf(const HintPoint& point)
{
    std::set<std::string> names;
    point.CollectNames(names);
    return names;
}

bool SameRect(const HintPoint& a, const HintPoint& b)
{
    return a.GetX() == b.GetX() && a.GetY() == b.GetY() && a.GetWidth() == b.GetWidth()
        && a.GetHeight() == b.GetHeight();
}

} // namespace

// Appends the points of the objects and then of the belt packs, but the pairing and the final
// filter run over the whole deque, including points the caller had already put in.
void Level_Board::CollectHintPoints(HintPointDeque& points, const HintQuery& filter)
{
    const GameObjectList hidden = GetHintCoveringObjects();
    const std::size_t first = points.size();
    for (const GameObjectPtr& object : mObjects) {
        if (GameObjectPro* pro = AsPro(*object)) {
            pro->CollectHintPoints(points, hidden, filter);
        }
    }
    // Object points of a popup are shifted by the popup's position: at 200, 100 a point at 30, 40
    // ends up at 230, 140. Starting at first spares the caller's points, and the belt pack points
    // are added later, so they are not shifted.
    if (IsPopup()) {
        for (std::size_t i = first; i < points.size(); ++i) {
            points[i]->Move(static_cast<float>(mSettings.x), static_cast<float>(mSettings.y));
        }
    }
    const Game_Board* board = mLocation != nullptr ? mLocation->mBoard : nullptr;
    if (filter.objects && board != nullptr) {
        for (std::size_t pack = 0; pack < board->mBeltPacks.size(); ++pack) {
            const Tesk::BeltPackWidget& widget = *board->mBeltPacks[pack];
            const int width = SlotWidth(pack);
            // The first slot without an item node ends the pack.
            for (int slot = 0; const Tesk::BeltPackItemNodePtr item = widget.GetSlotNode(slot); ++slot) {
                const auto at = widget.GetSlotPosition(slot);
                points.push_back(new HintPoint("BeltPack." + item->GetItemInfo().id, TruncateToInt(at.x),
                    TruncateToInt(at.y), width, width, true));
            }
        }
    }
    // Has to wait until object and belt pack points are all in the list, since each point looks
    // for its second one there, and has to come before points without a kind are removed.
    for (const HintPointPtr& point : points) {
        point->ResolveSecond(points);
    }
    KeepPoints(points, [](const HintPoint& point) { return point.HasKind(); });
}

// Objects named in hiddenObjects count only while they are enabled, so disabling one takes it out
// of the list given to each object's search.
GameObjectList Level_Board::GetHintCoveringObjects() const
{
    GameObjectList hidden;
    for (const GameObjectPtr& object : mObjects) {
        const GameObjectPro* pro = AsPro(*object);
        if (pro != nullptr && pro->IsEnabled() && mSettings.hiddenObjects.count(object->GetName()) != 0) {
            hidden.push_back(object);
        }
    }
    return hidden;
}

// Leaves the filter as it was unless the location hint's current state belongs to this level.
void Level_Board::CollectStateObjects(HintQuery& filter) const
{
    const LocationHint* locationHint = mLocation != nullptr ? mLocation->GetLocationHint() : nullptr;
    const LocationHintState* state = locationHint != nullptr ? locationHint->GetCurrentState() : nullptr;
    if (state == nullptr || state->level != mName) {
        return;
    }
    // Each name is copied because QualifyName changes it in place and the state is const.
    for (std::string name : state->objects) {
        QualifyName(name, state->level);
        filter.targetNames.insert(name);
    }
}

void Level_Board::GetHintPoints(HintPointDeque& points)
{
    HintQuery filter;
    filter.itemsFirst = true;
    if (mLocation != nullptr) {
        // Only a popup in puzzle mode is left out; other popups and all ordinary levels are named.
        for (const Level_Board* level : mLocation->GetLevels()) {
            if (!level->IsPopup() || !level->mPuzzleMode) {
                filter.levelNames.insert(level->GetName());
            }
        }
    }
    CollectStateObjects(filter);
    CollectHintPoints(points, filter);
    // Highest kind first. The sort is stable, so points of the same kind stay in the order in
    // which they were collected.
    std::stable_sort(points.begin(), points.end(),
        [](const HintPointPtr& a, const HintPointPtr& b) { return a->GetKind() > b->GetKind(); });
}

// Tells whether a wanted point exists and, unless queryOnly is set, shows one. True does not
// promise a visible hint: ShowHint shows nothing if the priority filter empties the list. In
// developer mode the found points are sent even for a mere query.
bool Level_Board::FindHint(const HintQuery& filter, bool queryOnly, bool (*wanted)(const HintPoint&))
{
    HintPointDeque points;
    CollectHintPoints(points, filter);
    KeepPoints(points, wanted);
    if (points.empty()) {
        return false;
    }
    if (Velk::gDeveloperMode) {
        GameEvent_Success_Hint found;
        for (const HintPointPtr& point : points) {
            std::string line = point->GetName();
            HintPointPtr second;
            // A point with a resolved partner is listed as "A <- B", others by name alone.
            if (point->GetKind() == HintPoint::kTwoPoints && point->GetSecond(second) && second) {
                line += " <- " + second->GetName();
            }
            found.lines.push_back(line);
        }
        Send(found);
    }
    if (!queryOnly) {
        ShowHint(points);
    }
    return true;
}

// Looks for kTarget points alone. With objects switched off, CollectHintPoints adds no belt pack
// points either.
bool Level_Board::FindStateHint(const LocationHintState*, bool queryOnly)
{
    HintQuery filter;
    filter.objects = false;
    filter.jumps = false;
    CollectStateObjects(filter);
    return FindHint(
        filter, queryOnly, [](const HintPoint& point) { return point.GetKind() == HintPoint::kTarget; });
}

// Takes the kinds that FindStateHint leaves above kTarget. The test compares enum values, so the
// place of a kind in the enum decides whether it counts.
bool Level_Board::FindItemHint(bool queryOnly)
{
    HintQuery filter;
    filter.targets = false;
    filter.jumps = false;
    return FindHint(
        filter, queryOnly, [](const HintPoint& point) { return point.GetKind() > HintPoint::kTarget; });
}

void Level_Board::ShowHint(HintPointDeque& points)
{
    FilterHintPointsByPriority(points);
    // Only negative priorities leave nothing to show.
    if (points.empty()) {
        return;
    }
    // Both bounds are meant to be reachable: three points give an index from 0 to 2.
    const HintPointPtr chosen
        = points[static_cast<std::size_t>(RandomInt(0, static_cast<int>(points.size()) - 1))];
    points = { chosen };
    mHint->Stop();
    mHint->Show(points);
    mTupac->ResetTipTimer();
    const std::set<std::string> names = NamesOf(*chosen);
    for (const std::unique_ptr<Container>& container : mContainers) {
        if (IsParentOf(container.get()) && names.count(container->GetName()) == 0) {
            // Open containers that the chosen point does not name are removed directly.
            // ShowContainer would stop the hint that has just been started.
            RemoveChild(container.get());
        }
    }
}

// Merges freshly collected points into mHintCandidates and, unless mergeOnly is set, shows the
// first one that passes the priority filter as a tip. Does nothing while mISpyList is set.
void Level_Board::RefreshHintCandidates(bool mergeOnly)
{
    if (mISpyList) {
        return;
    }
    HintPointDeque fresh;
    GetHintPoints(fresh);
    MergeHintPoints(fresh, mHintCandidates);
    if (mergeOnly) {
        return;
    }
    // Filtering works on a copy, so candidates of lower priority stay in mHintCandidates for later
    // calls.
    HintPointDeque tips = mHintCandidates;
    FilterHintPointsByPriority(tips);
    if (tips.empty()) {
        return;
    }
    const HintPointPtr first = tips.front();
    const std::set<std::string> names = NamesOf(*first);
    // Unlike ShowHint, a tip never closes a container: an open one that the tip does not name
    // cancels the tip, and the candidates keep their order.
    for (const std::unique_ptr<Container>& container : mContainers) {
        if (IsParentOf(container.get()) && names.count(container->GetName()) == 0) {
            return;
        }
    }
    // Every candidate at the same place moves to the back, the first one last, so that the next
    // tip there starts with another candidate.
    tips.erase(std::remove_if(
                   tips.begin(), tips.end(), [&](const HintPointPtr& p) { return !SameRect(*p, *first); }),
        tips.end());
    tips.pop_front();
    tips.push_back(first);
    // Candidates are matched by name, taken out and put back at the end. With A and B at one place
    // and C elsewhere, A, B, C becomes C, B, A: A is shown now, and B comes before it next time.
    mHintCandidates.erase(std::remove_if(mHintCandidates.begin(), mHintCandidates.end(),
                              [&](const HintPointPtr& candidate) {
                                  return std::any_of(tips.begin(), tips.end(), [&](const HintPointPtr& tip) {
                                      return tip->GetName() == candidate->GetName();
                                  });
                              }),
        mHintCandidates.end());
    mHintCandidates.insert(mHintCandidates.end(), tips.begin(), tips.end());
    mTupac->Stop();
    mTupac->Show({ first });
}

// Only merges, so a state change in this level brings the candidates up to date without showing a
// tip.
void Level_Board::OnEvent(GameEvent_stateHaseBeenChanged& event)
{
    if (event.level_name == mName) {
        RefreshHintCandidates(true);
    }
}
