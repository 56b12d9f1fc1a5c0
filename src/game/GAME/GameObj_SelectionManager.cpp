/*
 * Turns pointer positions and button events on one board into hover, click, drag and drop calls on
 * the registered selectables. The steps share one pointer state: a move only stores the point,
 * UpdateHover turns it into the hovered selectable, MouseDown copies that one into pressed, and
 * MouseUp compares the two to decide on a click. The carried selectable is kept by the hand, so
 * hit tests and releases ask the hand for it. A name index runs alongside the depth-ordered
 * registrations and has to change with them.
 */
#include "game/GAME/GameObj_SelectionManager.h"

#include "game/GAME/Selected_Obj.h"
#include "game/GameObjects/Selectable.h"
#include "velk/core/DeveloperMode.h"

#include <map>

GameObj_SelectionManager::GameObj_SelectionManager()
    : mState(std::make_unique<SelectionPointerState>())
{
}

GameObj_SelectionManager::~GameObj_SelectionManager()
{
    // A hand that outlives its controller must not call back into it.
    Detach();
}

void GameObj_SelectionManager::AttachToHand(Selected_Obj* hand)
{
    mHand = hand;
    if (hand != nullptr) {
        hand->AddManager(this);
    }
}

void GameObj_SelectionManager::Detach()
{
    if (mHand != nullptr) {
        mHand->RemoveManager(this);
        mHand = nullptr;
    }
}

void GameObj_SelectionManager::AddSelectable(Selectable* selectable)
{
    mState->registered.emplace(selectable->GetPos().z, selectable);
    // A second selectable of the same name turns the index entry to null, which sends FindByName
    // to its scan.
    const auto [entry, first] = mByName.try_emplace(selectable->GetName(), selectable);
    if (!first) {
        entry->second = nullptr;
    }
}

// Recounts the name over all registrations. When one of two namesakes is removed, the count is 1
// and the entry goes from null back to a direct pointer; when the last one is removed, the entry
// is erased.
void GameObj_SelectionManager::IndexName(const std::string& name)
{
    Selectable* only = nullptr;
    int count = 0;
    for (const auto& [z, selectable] : mState->registered) {
        if (selectable->GetName() == name) {
            only = selectable;
            ++count;
        }
    }
    if (count == 0) {
        mByName.erase(name);
    } else {
        mByName[name] = count == 1 ? only : nullptr;
    }
}

bool GameObj_SelectionManager::RemoveSelectable(const std::string& name)
{
    Selectable* found = FindByName(name);
    if (found == nullptr) {
        return false;
    }
    // The state holds plain pointers, so hovered and pressed must let go of the selectable before
    // it is unregistered; otherwise a later move or release could call into an object that is
    // gone.
    if (found == mState->hovered) {
        found->MouseLeave(*this, false);
        mState->hovered = nullptr;
    }
    if (found == mState->pressed) {
        mState->pressed = nullptr;
    }
    // Matched by pointer, because other registrations may share its z or its name. The loop ends
    // at the erase, which invalidates the iterator.
    for (auto it = mState->registered.begin(); it != mState->registered.end(); ++it) {
        if (it->second == found) {
            mState->registered.erase(it);
            IndexName(name);
            return true;
        }
    }
    return false;
}

Selectable* GameObj_SelectionManager::FindByName(const std::string& name) const
{
    const auto indexed = mByName.find(name);
    if (indexed == mByName.end()) {
        return nullptr;
    }
    // A null entry means several share the name; the scan below then returns the one with the
    // largest z, or the earliest registered among equals.
    if (indexed->second != nullptr) {
        return indexed->second;
    }
    for (const auto& [z, selectable] : mState->registered) {
        if (selectable->GetName() == name) {
            return selectable;
        }
    }
    return nullptr;
}

Selectable* GameObj_SelectionManager::GetSelectedObject() const
{
    return mHand != nullptr ? mHand->GetSelected() : nullptr;
}

void GameObj_SelectionManager::SetHovered(Selectable* selectable)
{
    // Staying on the same selectable must not repeat its leave and enter calls.
    if (selectable == mState->hovered) {
        return;
    }
    if (mState->hovered != nullptr) {
        mState->hovered->MouseLeave(*this, false);
    }
    // Stored before MouseEnter, so that a handler reaching back into the controller already sees
    // the new hover.
    mState->hovered = selectable;
    if (selectable != nullptr) {
        selectable->MouseEnter(*this);
    }
}

Selectable* GameObj_SelectionManager::HitTest() const
{
    const Selectable* carried = GetSelectedObject();
    // Collected from the largest z down; the multimap keeps equal z in the order met, so the
    // first entry is the smallest z registered first.
    std::multimap<float, Selectable*> hits;
    for (const auto& [z, selectable] : mState->registered) {
        if (selectable != carried && selectable->CanSelect(*mState)) {
            hits.emplace(z, selectable);
        }
    }
    return hits.empty() ? nullptr : hits.begin()->second;
}

void GameObj_SelectionManager::UpdateHover()
{
    // Starts false and is written to the hand on each call, so the flag drops as soon as no target
    // under the pointer takes the carried item. A disabled controller also clears it, but leaves
    // the hover as it was.
    bool apply = false;
    if (mEnabled) {
        Selectable* top = HitTest();
        if (top != nullptr) {
            SetHovered(top);
            Selectable* carried = GetSelectedObject();
            if (carried != nullptr && top->AcceptsItems()) {
                apply = top->TryApplyItem(carried->GetName(), *mState);
            }
        } else if (mState->hovered != nullptr) {
            mState->hovered->MouseLeave(*this, false);
            mState->hovered = nullptr;
        }
    }
    if (mHand != nullptr) {
        mHand->mApply = apply;
    }
}

void GameObj_SelectionManager::MouseMove(float x, float y)
{
    mState->x = mOffsetX + x;
    mState->y = mOffsetY + y;
}

void GameObj_SelectionManager::PointAt(float x, float y)
{
    MouseMove(x, y);
    UpdateHover();
}

void GameObj_SelectionManager::MouseDown()
{
    mState->pressed = mState->hovered;
}

void GameObj_SelectionManager::MouseDrag(float x, float y)
{
    // Measured before MouseMove overwrites the old point: with an offset of 100, a stored x of 150
    // and a new x of 60, dx is 100 + 60 - 150 = 10 and the stored x becomes 160.
    const float dx = mOffsetX + x - mState->x;
    const float dy = mOffsetY + y - mState->y;
    MouseMove(x, y);
    if (mState->pressed != nullptr) {
        mState->pressed->MoveBy(dx, dy);
    }
}

bool GameObj_SelectionManager::MouseUp(float x, float y, int button)
{
    MouseMove(x, y);
    // If this empties the hand, the release goes on below as a click with the same button.
    if (button != 0) {
        DeselectObject(); // a right or middle release drops what is carried
    }
    bool result = false;
    if (Selectable* carried = GetSelectedObject()) {
        Selectable* top = HitTest();
        // The selectable under the pointer gets the click first and becomes the drop target only
        // if it takes it; otherwise DropOn receives null.
        carried->DropOn(*this, top != nullptr && top->OnClick(*this, button) ? top : nullptr);
        result = true;
    } else if (mState->pressed != nullptr) {
        // A press released over another selectable is no click.
        result = mState->pressed == mState->hovered && mState->pressed->OnClick(*this, button);
    } else if (mState->hovered != nullptr) {
        result = mState->hovered->OnClick(*this, button);
    }
    mState->pressed = nullptr;
    return result;
}

void GameObj_SelectionManager::SelectObject(Selectable* selectable)
{
    // The hand can refuse the selectable; the hover then stays untouched.
    if (mHand == nullptr || !mHand->Select(selectable)) {
        return;
    }
    if (mState->hovered != nullptr) {
        mState->hovered->MouseLeave(*this, false);
        mState->hovered = nullptr;
    }
}

void GameObj_SelectionManager::DeselectObject()
{
    if (mHand != nullptr) {
        mHand->Deselect();
    }
}

void GameObj_SelectionManager::Reset()
{
    mEnabled = false;
    if (mState->hovered != nullptr) {
        mState->hovered->MouseLeave(*this, false);
        mState->hovered = nullptr;
    }
    // Written directly, since MouseMove would add the board offset.
    mState->x = -10;
    mState->y = -10;
}

void GameObj_SelectionManager::DrawDebug(Graphics& g, bool onlyEnabled)
{
    if (!Velk::gDeveloperMode) {
        return;
    }
    // The offset is negated to lead from board points back to the parent's coordinates.
    const Fw::TPoint<int> offset(static_cast<int>(-mOffsetX), static_cast<int>(-mOffsetY));
    for (const auto& [z, selectable] : mState->registered) {
        selectable->DrawDebug(g, offset, onlyEnabled);
    }
}

void GameObj_SelectionManager::RestoreCaptures()
{
    std::map<std::string, Selectable*> byName;
    for (const auto& [z, selectable] : mState->registered) {
        // For a shared name emplace keeps the first registration, the same choice FindByName
        // makes.
        byName.emplace(selectable->GetName(), selectable);
    }
    for (const auto& [z, capturer] : mState->registered) {
        const std::string captured = capturer->GetCapturedName();
        if (captured.empty()) {
            continue;
        }
        const auto found = byName.find(captured);
        if (found != byName.end()) {
            SelectObject(capturer);
            capturer->DropOn(*this, found->second);
        }
    }
}
