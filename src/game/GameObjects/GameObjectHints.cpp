// The hint candidates a game object offers to its level's hint search: where a hint points, when
// the object is hidden from it, and which points it makes in which order.

#include "game/GAME/ContainerPopup.h"
#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/HintQuery.h"
#include "game/Hints/TwoHintPoints.h"
#include "velk/_tesk/properties/AppProps.h"

#include <list>

namespace {

// The factory's kind of objects carried in the hand and applied (Apply_Obj).
constexpr int kApplyObjKind = 6;
constexpr int kScreenWidth = 1024;

// Left, top, right margin and bottom of the part of the screen a hint may point at.
Fw::TRect<int> HintArea()
{
    // The rectangle's fields are used as margins here: mWidth is the right margin and mHeight the
    // bottom y. The fallback therefore allows x from 5 to 1019 and y from 5 to 680.
    const Fw::TRect<int> fallback(5, 5, 5, 680);
    const Velk::AppProps* props = GetAppProps();
    return props != nullptr ? props->Get<Fw::TRect<int>>("GUI_HINT_Rect", fallback) : fallback;
}

// GetHintRect through the chain of openers; visited stops a chain that leads back to itself.
bool HintRectOf(GameObjectPro& object, Fw::TRect<int>& rect, std::set<std::string>& containers, int& count,
    std::set<const GameObjectPro*>& visited)
{
    // The insert fails on a second visit, so two objects that each sit in a closed container
    // opened by the other end in "no hint" instead of endless recursion.
    if (!object.IsEnabled() || !visited.insert(&object).second) {
        return false;
    }
    const Container* container = object.GetContainer();
    if (container == nullptr) {
        rect = object.GetRect();
        return true;
    }
    // An object's rectangle is relative to the content of its open container, so the content's
    // origin is added: 10, 20 in content at 300, 200 becomes 310, 220.
    if (container->IsOpen()) {
        ++count;
        containers.insert(container->GetName());
        rect = object.GetRect();
        rect.mX += container->GetContentRect().mX;
        rect.mY += container->GetContentRect().mY;
        return true;
    }
    // A closed container hides the object, so the hint points at whatever opens it, which may
    // itself sit in a container. Without such a GameObjectPro there is nothing to point at.
    // Containers and count grow only if the chain ends in an open container.
    auto* opener = dynamic_cast<GameObjectPro*>(container->mContainerObject);
    return opener != nullptr && HintRectOf(*opener, rect, containers, count, visited);
}

// The item names of entries in name order, each once.
std::set<std::string> ItemNames(const std::list<AppliedObjPtr>& entries)
{
    std::set<std::string> names;
    for (const AppliedObjPtr& entry : entries) {
        names.insert(entry->name);
    }
    return names;
}

} // namespace

// False leaves rect unchanged. The containers and count are added to, not reset, so the caller
// starts them empty and at zero.
bool GameObjectPro::GetHintRect(Fw::TRect<int>& rect, std::set<std::string>& containers, int& count)
{
    std::set<const GameObjectPro*> visited;
    return HintRectOf(*this, rect, containers, count, visited);
}

bool GameObjectPro::IsCoveredForHint(const Fw::TRect<int>& rect, const GameObjectList& covering)
{
    // A centre outside the hint area counts as covered; the edges of the area still belong to it.
    const Fw::TRect<int> area = HintArea();
    const int centreX = rect.mX + rect.mWidth / 2;
    const int centreY = rect.mY + rect.mHeight / 2;
    if (centreX < area.mX || centreX > kScreenWidth - area.mWidth || centreY < area.mY
        || centreY > area.mHeight) {
        return true;
    }
    const float right = static_cast<float>(rect.mX + rect.mWidth);
    const float bottom = static_cast<float>(rect.mY + rect.mHeight);
    const float left = static_cast<float>(rect.mX);
    const float top = static_cast<float>(rect.mY);
    const float corners[4][2] = { { left, top }, { left, bottom }, { right, bottom }, { right, top } };
    const float z = GetZ();
    for (const GameObjectPtr& object : covering) {
        auto* other = dynamic_cast<Selectable*>(object.get());
        // Only an object with a strictly smaller z can cover this one; equal z does not.
        if (other == nullptr || other == this || !(other->GetZ() < z)) {
            continue;
        }
        // One object must be selectable at all four corners to cover the rectangle; two objects
        // that each hide half of it do not count together.
        bool covers = true;
        for (const auto& corner : corners) {
            SelectionPointerState pointer;
            pointer.x = corner[0];
            pointer.y = corner[1];
            if (!other->CanSelect(pointer)) {
                covers = false;
                break;
            }
        }
        if (covers) {
            return true;
        }
    }
    return false;
}

// Appends this object's points in a fixed order: items, the object itself, jumps, then target. One
// object can add several points, all sharing the same centre, size and containers, and it adds
// none when it cannot be reached or is covered.
void GameObjectPro::CollectHintPoints(
    HintPointDeque& points, const GameObjectList& covering, const HintQuery& query)
{
    Fw::TRect<int> rect;
    std::set<std::string> containers;
    int count = 0;
    if (!GetHintRect(rect, containers, count) || IsCoveredForHint(rect, covering)) {
        return;
    }
    const int x = rect.mX + rect.mWidth / 2;
    const int y = rect.mY + rect.mHeight / 2;
    const std::string& name = GetName();
    const auto add = [&](HintPoint* point, int kind) {
        point->SetKind(kind);
        point->SetContainers(containers, count);
        points.push_back(point);
    };
    const auto plain
        = [&](int kind) { add(new HintPoint(name, x, y, rect.mWidth, rect.mHeight, mInfo.hint), kind); };
    // Each distinct item gives a point pairing this object with it. With itemsFirst, entries
    // "rope", "key", "rope" give a plain object point, then "key", then "rope".
    const auto itemHints = [&](const std::list<AppliedObjPtr>& entries) {
        const std::set<std::string> items = ItemNames(entries);
        if (query.itemsFirst && !items.empty()) {
            plain(HintPoint::kObject);
        }
        for (const std::string& item : items) {
            auto* two = new TwoHintPoints(name, x, y, rect.mWidth, rect.mHeight);
            two->SetSecondName(item);
            add(two, HintPoint::kTwoPoints);
        }
    };

    if (query.objects) {
        // The carried items are considered only when the object also has applied items.
        if (!mInfo.appliedObjs.empty()) {
            itemHints(mInfo.appliedObjs);
            itemHints(mInfo.mouseEnter.carried);
        }
        // The kind passed on tells whether the object itself is worth a hint; otherwise the point
        // is still added, but as kPlain.
        const bool objectHint = IsEnabledToHint() || (query.itemsFirst && mKind == kApplyObjKind);
        plain(objectHint ? HintPoint::kObject : HintPoint::kPlain);
    }
    if (query.jumps && !query.levelNames.empty()) {
        // Each matching jump adds its own point, so two jumps to the same wanted level add two.
        for (const GameEvent_JumpLevel& jump : mInfo.mouseClick.mJumps) {
            if (query.levelNames.count(jump.level_name) != 0) {
                plain(HintPoint::kJump);
            }
        }
    }
    if (query.targets && query.targetNames.count(name) != 0) {
        plain(HintPoint::kTarget);
    }
}
