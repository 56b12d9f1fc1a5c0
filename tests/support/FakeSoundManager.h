#pragma once

#include "velk/framework/sound/SoundManagerNull.h"

#include <string>

namespace TestSupport {

// A voice that makes no sound and keeps what it was told: it plays until stopped.
class FakeSoundInstance : public Fw::SoundInstance {
public:
    void SetPan(float pan) override;
    void SetPitch(float semitones) override { mPitch = semitones; }
    void ShiftFrequency(int hertz) override { mShift = hertz; }
    bool Play(bool loop, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override { return mPlaying; }
    void ApplyVolume() override { mApplied = GetEffectiveVolume(); }
    void ApplyPan() override { }

    // Ends the play as if the sound had run out.
    void RunOut() { mPlaying = false; }

    bool IsLooped() const { return mLoop; }
    float GetPan() const { return mPanAsked; }
    float GetPitch() const { return mPitch; }
    // The effective volume passed on last.
    float GetAppliedVolume() const { return mApplied; }

private:
    bool mPlaying = false;
    bool mLoop = false;
    float mPanAsked = 0.0f;
    float mPitch = 0.0f;
    int mShift = 0;
    float mApplied = 1.0f;
};

// A sound manager over fake voices: one source per file that the file system (VFS::MP) opens
// (the path, or the path with ".ogg" added), under its normalised path, so that tests see sharing
// by path and missing files.
// The rest (available, system volume) is the silent manager's.
class FakeSoundManager : public Tesk::SoundManagerNull {
public:
    ~FakeSoundManager() override;

    Fw::SoundInstance* CreateInstance() override { return new FakeSoundInstance; }
    void DestroyInstance(Fw::SoundInstance* instance) override { delete instance; }
    Fw::SoundSourcePtr LoadSound(const std::string& path) override;
};

} // namespace TestSupport
