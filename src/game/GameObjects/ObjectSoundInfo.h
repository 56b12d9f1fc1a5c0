#pragma once

#include "game/Profile/ObjectSubRecords.h"

#include <cstdint>
#include <string>

class Sound_GameObject;

// The sound of a reaction's Sound action: the sound parameters with the defaults of a new action,
// whether it plays or stops, and what the object's sound list keeps about it.
struct ObjectSoundInfo : BaseSoundInfo {
    // Play, not looped, pan_coeff 1.0, no pan range (max -2.0), volume 1.0 without range (max
    // -1.0), pitch 0 without range (max -1.0), no fades, no delay.
    ObjectSoundInfo();
    explicit ObjectSoundInfo(std::string soundPath);

    // Draws this play's values into the ranges' current values with the engine's generator: the
    // pan (when withPan; a max below -1 means the min), the volume (a max below 0 means the min)
    // and the pitch (between min and max only with the pitch range, else the min).
    void PickRandomValues(bool withPan);

    std::int32_t state = 1; // 1 plays, 0 stops the sound of this path
    bool playing = false; // a level change carries this sound over
    Sound_GameObject* owner = nullptr; // the sound list that lists it; not owned
};
