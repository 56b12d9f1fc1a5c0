/*
 * Checks the object's item entries on each update and finishes it through BecomeDone when none is
 * left unused.
 */
#include "game/GameObjects/Collect_Obj.h"

#include <algorithm>

Collect_Obj::Collect_Obj()
{
    mDebugColour = Tesk::Color(255, 0, 255, 255);
}

void Collect_Obj::Update(float dt)
{
    GameObjectPro::Update(dt);
    const std::list<AppliedObjPtr>& entries = mInfo.appliedObjs;
    // all_of is true for an empty range, so an object without entries would otherwise finish here
    // at once.
    if (IsDone() || entries.empty()) {
        return;
    }
    if (std::all_of(entries.begin(), entries.end(), [](const AppliedObjPtr& entry) { return entry->used; })) {
        BecomeDone();
    }
}
