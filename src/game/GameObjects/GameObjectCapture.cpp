/*
 * Captures or releases an object for a captor, refusing a null captor and a second capture while
 * the first one holds.
 */
#include "game/GameObjects/GameObjectPro.h"

#include <algorithm>

bool GameObjectPro::SetCapturedBy(Selectable* captor, bool captured)
{
    if (captor == nullptr) {
        return false;
    }
    if (!captured) {
        mCaptured = false;
        RunDecapture();
        return true;
    }
    if (mCaptured) {
        return false;
    }
    const std::list<AppliedObjPtr>& entries = mInfo.captureObjs;
    const auto entry = std::find_if(entries.begin(), entries.end(),
        [&](const AppliedObjPtr& candidate) { return candidate->name == captor->GetName(); });
    // A captor without an entry in captureObjs still captures the object; only the reaction is
    // skipped.
    if (entry != entries.end()) {
        ExecuteState(*this, **entry);
    }
    mCaptured = true;
    return true;
}
