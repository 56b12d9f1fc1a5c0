#pragma once

#include "game/GAME/GameEvents.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/GCRefable.h"

#include <mutex>
#include <string>
#include <vector>

class GameObj_SelectionManager;
class Selectable;

// The hand: carries at most one selectable (a belt-pack item or a game object) with its drag
// image, and knows every pointer controller that may hand it things. One per location, inside the
// level cursor.
//
// A selectable becomes carried only through Select and stops only through Deselect. Events sent
// from OnSelect or OnDeselect may reach the hand again: during OnSelect the thing is already
// carried (its drag node not yet taken), during OnDeselect it is still carried.
//
// Threads: main thread only, except that the location-loading thread attaches the controllers of
// the levels it builds; the controller list is guarded by its own lock, held only while the list
// is read or changed and never while a controller or selectable is called back.
class Selected_Obj : public Tesk::GCRefable, public Tesk::Subscriber<GameEvent_SetDeselect> {
public:
    Selected_Obj();
    ~Selected_Obj() override;
    Selected_Obj(const Selected_Obj&) = delete;
    Selected_Obj& operator=(const Selected_Obj&) = delete;

    Selectable* GetSelected() const { return mCarried; }
    // False when something is carried already, or for null.
    bool Select(Selectable* selectable);
    void Deselect();
    // Through the enabled controllers in attach order: drops what is carried and takes the first
    // selectable of that name. False, changing nothing, when no enabled controller knows it.
    bool SelectByName(const std::string& name);
    // The first hovered selectable of an enabled controller, in attach order.
    Selectable* FindHovered() const;
    void AddManager(GameObj_SelectionManager* manager);
    void RemoveManager(GameObj_SelectionManager* manager);
    // A new visibility node (1 while visible, else 0) over the drag image; null while there is no
    // drag image.
    boost::intrusive_ptr<Tesk::SGxVisibility> MakeDrawNode() const;

    // Drops the carried thing when the record names it, or names nothing.
    void OnEvent(GameEvent_SetDeselect& event) override;

    bool mApply = false; // the hovered selectable would take the carried thing
    bool mVisible = true; // the drag image is drawn

private:
    // A copy of the controller list, taken under the lock.
    std::vector<GameObj_SelectionManager*> Managers() const;

    mutable std::mutex mManagersLock;
    std::vector<GameObj_SelectionManager*> mManagers; // not owned; guarded by mManagersLock
    Selectable* mCarried = nullptr;
    Tesk::SGxNodePtr mDragNode;
};
