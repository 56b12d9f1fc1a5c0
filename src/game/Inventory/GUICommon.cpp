/*
 * Shows or hides a sub-group of a scene node and starts or stops an animation below it, finding
 * each by type and path; a null node or missing link changes nothing.
 */
#include "game/Inventory/GUICommon.h"

#include "velk/_tesk/anima/AnimaControl.h"
#include "velk/_tesk/scene/SGxVisitor.h"

namespace GUICommon {

bool ShowSGxGroup(Tesk::SGxNode* node, const std::string& path, bool show)
{
    if (node == nullptr) {
        return false;
    }
    Tesk::SGxVisibility* visibility = node->Find<Tesk::SGxVisibility>(path);
    const float value = show ? 1.0f : 0.0f;
    // The comparison is exact, so a half-faded 0.5 counts as a change either way.
    if (visibility == nullptr || visibility->visibility == value) {
        return false;
    }
    visibility->visibility = value;
    return true;
}

} // namespace GUICommon

void PlayNodeAnima(Tesk::SGxNode* node, const std::string& path, float rate)
{
    if (node == nullptr) {
        return;
    }
    Tesk::SGxAnimaControl* link = node->Find<Tesk::SGxAnimaControl>(path);
    if (link == nullptr || !link->control) {
        return;
    }
    if (rate == 0) {
        link->control->Stop();
    } else {
        // The rate is set before Play, so playback starts at the new speed.
        link->control->playRate = rate;
        link->control->Play();
    }
}
