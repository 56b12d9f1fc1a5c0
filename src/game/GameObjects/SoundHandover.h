#pragma once

#include "game/GameObjects/BaseSoundInfo.h"
#include "game/GameObjects/Sound_GameObject.h"
#include "velk/framework/sound/SoundManager.h"

// One looped sound of the old level during a level change. Carried: the new level plays the same
// file, so the running voice goes on and glides from the old values to the new descriptor's;
// otherwise it fades to silence. The level calls Fade every frame of the transition and Finish at
// its end (a new jump finishes the records of the previous one first).
struct SoundHandover {
    // t from 0 (the jump) to 1 (the end of the transition). Carried: volume, pitch and pan glide
    // from old to new; otherwise the volume falls from old to 0. Nothing without a voice.
    void Fade(float t);
    // Carried: the target may be played again, and, when it has an owner, the voice goes on as a
    // sound of that owner. Otherwise the voice is finished.
    void Finish();

    BaseSoundInfo old_sound; // path, looped, and the pan, pitch and volume at the jump (current)
    BaseSoundInfo new_sound; // a copy of the matching descriptor of the new level
    bool playing = false; // the matching descriptor's flags as copied
    SoundGameObjectPtr owner;
    Fw::SoundInstance* instance = nullptr; // the running voice
    Fw::SoundManager* manager = nullptr; // lent the voice; the voice is gone once it is not current
    Fw::SoundSourcePtr resource;
    ObjectSoundInfoPtr target; // the matching descriptor of the new level
    bool carried = false;

private:
    // The voice while its manager is the current one.
    Fw::SoundInstance* Voice() const;
};
