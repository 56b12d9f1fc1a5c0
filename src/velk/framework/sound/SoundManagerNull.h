#pragma once

#include "velk/framework/sound/SoundManager.h"

#include <array>

namespace Tesk {

// The one source of the silent backend: every path loads it.
class SoundSourceNull : public Fw::SoundSource {
public:
    explicit SoundSourceNull(Fw::SoundManager& manager);

private:
    friend class SoundManagerNull;
};

// The silent backend, used when the property "NoSoundNeeded" is set: it makes no sound, but its
// instances "play" for a short random time (0.1 to 2.1 s, drawn from the engine's generator) unless
// looping, so auto-release instances come back to the pool as with real sound. It has 8 instances
// in all.
class SoundManagerNull : public Fw::SoundManager {
public:
    static constexpr int kInstanceCount = 8;

    class Instance : public Fw::SoundInstance {
    public:
        void SetPan(float) override { }
        void SetPitch(float) override { }
        void ShiftFrequency(int) override { }
        bool Play(bool loop, bool autoRelease) override;
        void Stop() override { mPlaying = false; }
        bool IsPlaying() override { return mPlaying; }
        void ApplyVolume() override { }
        void ApplyPan() override { }
        // Counts the remaining time down (not while looping), then runs the fade.
        void Update(float seconds) override;

        bool IsLooped() const { return mLoop; }
        float GetRemainingTime() const { return mRemaining; }

    private:
        bool mPlaying = false;
        bool mLoop = false;
        float mRemaining = 0.0f; // seconds
    };

    SoundManagerNull() = default;
    ~SoundManagerNull() override;

    // The next of the 8 instances; null once all were handed out.
    Fw::SoundInstance* CreateInstance() override;
    // The instances live inside the manager.
    void DestroyInstance(Fw::SoundInstance*) override { }
    // The process-wide silent source for any path. It is made on first use and lives until the
    // process ends; a source left behind by an earlier silent manager joins this one.
    Fw::SoundSourcePtr LoadSound(const std::string& path) override;
    bool IsAvailable() override { return true; }
    void SetWindow(Plat::Window*, bool) override { }
    float GetSystemVolume() override { return mSystemVolume; }
    void SetSystemVolume(float volume) override { mSystemVolume = volume; }

private:
    std::array<Instance, kInstanceCount> mInstances;
    int mMade = 0;
    float mSystemVolume = 1.0f;
};

} // namespace Tesk
