#pragma once

#include "velk/framework/sound/AudioMixer.h"
#include "velk/framework/sound/SoundManager.h"

#include <memory>

namespace Fw {

class DSoundManager;

// A loaded sound: its whole decoded PCM, shared by the voices that play it.
class DSoundSource : public SoundSource {
public:
    DSoundSource(
        DSoundManager& manager, std::string path, std::shared_ptr<const PcmBuffer> pcm, std::size_t fileSize);

    // Drops the PCM, then unloads as every source does.
    void Unload() override;

    const std::shared_ptr<const PcmBuffer>& GetPcm() const { return mPcm; }

private:
    std::shared_ptr<const PcmBuffer> mPcm;
};

// A voice of the mixer playing one source.
class DSoundInstance : public SoundInstance {
public:
    DSoundInstance(DSoundManager& manager);

    // Fails for a source without PCM; otherwise a new mixer voice at the source's own rate.
    bool Init(SoundSource& source) override;
    // Also drops the voice.
    void ReleaseInstance() override;
    // pan = (p x 0.5 + 0.5) x 10000 - (0.5 - p x 0.5) x 10000, truncated, clamped to +-10000.
    void SetPan(float pan) override;
    // The sound's own rate x 2^(semitones / 12), truncated and clamped to 100..200000 Hz; 0 changes
    // nothing.
    void SetPitch(float semitones) override;
    void ShiftFrequency(int hertz) override;
    bool Play(bool loop, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    // The voice's volume is VolumeToDB of the effective volume.
    void ApplyVolume() override;
    void ApplyPan() override;

    // The rate the voice plays at (44100 while there is no voice).
    int GetFrequency() const;
    int GetBaseFrequency() const { return mBaseFrequency; }

private:
    DSoundManager& mOwner;
    std::unique_ptr<AudioVoice> mVoice; // none while free
    int mBaseFrequency = Plat::kAudioRate;
};

// The sound manager that plays: every sound file is decoded whole when it is loaded (Ogg Vorbis, or
// RIFF/WAVE when there is no Ogg file), and every instance is a voice of the program's mixer with
// its own volume, pan and frequency. The system volume is the program's master gain.
class DSoundManager : public SoundManager {
public:
    // With a window the manager plays through the program's one audio device (AcquireAudioMixer);
    // without one, or when no device opens, it is not available and loads nothing.
    explicit DSoundManager(Plat::Window* window);
    // Plays through the given mixer; null makes a manager that is not available.
    explicit DSoundManager(std::shared_ptr<AudioMixer> mixer);
    ~DSoundManager() override;

    SoundInstance* CreateInstance() override;
    void DestroyInstance(SoundInstance* instance) override;
    // Null when not available. Otherwise path + ".ogg", then path + ".wav" (a path that already
    // ends in one of the two has it replaced); a file that is there but cannot be played is logged.
    SoundSourcePtr LoadSound(const std::string& path) override;
    bool IsAvailable() override { return mMixer != nullptr; }
    // The device does not depend on the window.
    void SetWindow(Plat::Window*, bool) override { }
    float GetSystemVolume() override;
    void SetSystemVolume(float volume) override;

    AudioMixer* GetMixer() const { return mMixer.get(); }

private:
    std::shared_ptr<AudioMixer> mMixer;
};

} // namespace Fw
