#pragma once

#include "velk/_tesk/anima/Anima.h"
#include "velk/_tesk/anima/AnimaKeyFramed.h"

namespace Tesk {

// The play track of a scene node that starts after a delay ("autoplay" of scene files): it says
// stop while its control's time is below 0 and play from then on. The control runs from -delay to
// 0; the first evaluation at 0 or later stops it, so the track costs nothing afterwards.
class AutoplayAnima : public AnimaOf<PlayableActionId> {
public:
    // Sets up control for the delay (seconds): range (-delay, 0), no clamping, time -delay (the
    // bound animas are not queued again); then binds this track to it and starts it.
    AutoplayAnima(AnimaControl& control, float delay);

    void GetValue(PlayableActionId& value) override;
    // Made from a scene file's attribute, never read or written on its own.
    bool Serialize(VFS::IOArchive&) override { return false; }
};

} // namespace Tesk
