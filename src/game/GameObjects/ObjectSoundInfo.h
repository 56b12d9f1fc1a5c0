#pragma once

#include "game/GameObjects/BaseSoundInfo.h"

#include <cstdint>
#include <string>

class Sound_GameObject;

// The sound of a reaction's Sound action: the sound parameters with the defaults of a new action,
// whether it plays or stops, and what the object's sound list keeps about it.
struct ObjectSoundInfo : BaseSoundInfo {
    // Play, with the parameters' play defaults (BaseSoundInfo::SetPlayDefaults).
    ObjectSoundInfo();
    explicit ObjectSoundInfo(std::string soundPath);

    std::int32_t state = 1; // 1 plays, 0 stops the sound of this path
    bool playing = false; // a level change carries this sound over: PlaySound skips it
    Sound_GameObject* owner = nullptr; // the sound list that listed it last; not owned
};
