/*
 * Takes one looped voice through a level change: Fade works out its volume, pitch and pan from the
 * recorded old and new values, and Finish passes it to the new owner or ends it.
 */
#include "game/GameObjects/SoundHandover.h"

namespace {

float Glide(float from, float to, float t)
{
    return from + t * (to - from);
}

} // namespace

Fw::SoundInstance* SoundHandover::Voice() const
{
    // The managers are compared before instance is used, so a voice that went with its manager is
    // not touched.
    return Fw::SoundManager::Instance() == manager ? instance : nullptr;
}

void SoundHandover::Fade(float t)
{
    Fw::SoundInstance* voice = Voice();
    if (!voice) {
        return;
    }
    if (carried) {
        voice->SetVolume(Glide(old_sound.volume.current, new_sound.volume.current, t));
        voice->SetPitch(Glide(old_sound.pitch.current, new_sound.pitch.current, t));
        voice->SetPan(Glide(old_sound.pan.current, new_sound.pan.current, t));
    } else {
        voice->SetVolume(old_sound.volume.current - old_sound.volume.current * t);
    }
}

void SoundHandover::Finish()
{
    Fw::SoundInstance* voice = Voice();
    if (carried) {
        if (target) {
            // HandOverLoopedSounds set this flag to keep PlaySound from starting a second voice.
            // It is released even when the voice is gone, so the descriptor can start afresh.
            target->playing = false;
        }
        if (owner && voice) {
            SoundContPtr sound(new SoundCont(new_sound.path, resource));
            sound->TakeOver(
                voice, true, new_sound.volume.current, new_sound.pitch.current, new_sound.pan.current);
            owner->AdoptSound(sound);
        } else if (voice) {
            voice->Finish();
        }
    } else if (voice) {
        voice->Finish();
    }
    instance = nullptr;
    manager = nullptr;
}
