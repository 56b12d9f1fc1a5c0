#pragma once

#include <string>

namespace Fw {
class SoundInstance;
class SoundSource;
} // namespace Fw
class MusicManager;

// The application's sound and music, as the screens use them. The screens include this and not
// the application, which implements it.
class GameSounds {
public:
    // The running application's sounds; null before it is made and after it has ended.
    static GameSounds* Get();

    // Plays the source; with panByCursor while a level runs, the pan follows the pointer across the
    // screen. The instance, or null (always with autoRelease).
    virtual Fw::SoundInstance* PlaySound(
        Fw::SoundSource* source, float pan, bool looped, bool autoRelease, bool panByCursor)
        = 0;
    // The same with the sound of that resource id; null (logged) when the id names no loaded sound.
    virtual Fw::SoundInstance* PlaySoundById(
        const std::string& id, float pan, bool looped, bool autoRelease, bool panByCursor)
        = 0;
    // Unless the menu music plays already: fades all music out and the menu music in from its
    // start.
    virtual void PlayMenuMusic(bool loop) = 0;
    virtual void FadeOutMusic() = 0;
    virtual MusicManager* GetMusicManager() const = 0;

protected:
    ~GameSounds() = default;
};
