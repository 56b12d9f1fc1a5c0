/*
 * Holds the carried selectable together with its drag node and searches the attached controllers,
 * by name or by hover, in attach order. SelectByName and the deselect event both go through Select
 * and Deselect, so the pair changes together. Each walk over the controllers uses the copy from
 * Managers(): a controller that attaches or detaches during a callback then neither blocks on the
 * lock nor disturbs the loop.
 */
#include "game/GAME/Selected_Obj.h"

#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GameObjects/Selectable.h"

#include <algorithm>

Selected_Obj::Selected_Obj()
{
    Tesk::Generator<GameEvent_SetDeselect>::Instance().Subscribe(this, 0);
}

Selected_Obj::~Selected_Obj()
{
    // Unsubscribed first: a level cursor may be destroyed off the thread that sends.
    UnsubscribeAll();
    for (GameObj_SelectionManager* manager : Managers()) {
        manager->Detach();
    }
    mDragNode = nullptr;
}

bool Selected_Obj::Select(Selectable* selectable)
{
    if (mCarried != nullptr) {
        return false;
    }
    mCarried = selectable;
    if (selectable == nullptr) {
        return false;
    }
    selectable->OnSelect();
    // Taken after OnSelect, so a node that OnSelect creates or swaps is the one that gets drawn.
    mDragNode = selectable->GetNode();
    return true;
}

void Selected_Obj::Deselect()
{
    if (mCarried == nullptr) {
        return;
    }
    mCarried->OnDeselect();
    mDragNode = nullptr;
    mCarried = nullptr;
}

std::vector<GameObj_SelectionManager*> Selected_Obj::Managers() const
{
    const std::lock_guard<std::mutex> lock(mManagersLock);
    return mManagers;
}

bool Selected_Obj::SelectByName(const std::string& name)
{
    for (GameObj_SelectionManager* manager : Managers()) {
        if (!manager->IsEnabled()) {
            continue;
        }
        if (Selectable* found = manager->FindByName(name)) {
            // Dropped only once a match is found, and before Select, which refuses while something
            // is carried.
            Deselect();
            return Select(found);
        }
    }
    return false;
}

Selectable* Selected_Obj::FindHovered() const
{
    for (GameObj_SelectionManager* manager : Managers()) {
        if (Selectable* hovered = manager->GetHoveredIfEnabled()) {
            return hovered;
        }
    }
    return nullptr;
}

void Selected_Obj::AddManager(GameObj_SelectionManager* manager)
{
    const std::lock_guard<std::mutex> lock(mManagersLock);
    mManagers.push_back(manager);
}

void Selected_Obj::RemoveManager(GameObj_SelectionManager* manager)
{
    const std::lock_guard<std::mutex> lock(mManagersLock);
    // Removes one entry at most: a controller added twice stays listed once, and an unknown one is
    // ignored.
    const auto found = std::find(mManagers.begin(), mManagers.end(), manager);
    if (found != mManagers.end()) {
        mManagers.erase(found);
    }
}

boost::intrusive_ptr<Tesk::SGxVisibility> Selected_Obj::MakeDrawNode() const
{
    if (!mDragNode) {
        return nullptr;
    }
    return new Tesk::SGxVisibility(mDragNode, mVisible ? 1.0f : 0.0f);
}

void Selected_Obj::OnEvent(GameEvent_SetDeselect& event)
{
    if (event.obj_name.empty() || (mCarried != nullptr && mCarried->GetName() == event.obj_name)) {
        Deselect();
    }
}
