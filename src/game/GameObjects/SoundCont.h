#pragma once

#include "game/GAME/GameEvents.h"
#include "velk/core/Events.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/sound/SoundManager.h"

#include <string>

struct BaseSoundInfo;

// One started sound of an object or a widget: the voice it plays on, the values given to it, a
// delayed start or stop (widget sounds) and its fade in or out. Fades run on the process-wide
// Game_Update while the sound has been started once.
//
// The voice is lent by the sound manager that was current when the sound started; it is finished
// and handed back when the sound stops, runs out (on the next update) or is destroyed. When that
// manager is no longer the current one, its voices are gone and the sound forgets its voice without
// touching it. Main thread only.
class SoundCont : public Tesk::GCRefable, public Tesk::Subscriber<Game_Update> {
public:
    SoundCont() = default;
    SoundCont(std::string path, Fw::SoundSourcePtr resource);
    // A voice belongs to one sound: two holders would stop each other's later voices.
    SoundCont(const SoundCont&) = delete;
    SoundCont& operator=(const SoundCont&) = delete;
    // Stops at once.
    ~SoundCont() override;

    // Starts a voice of the resource with params' freshly drawn pan, volume and pitch (params'
    // current values change), from silence when params has a fade_in; release is passed to the
    // voice. Ends a pending delayed start or stop; a voice still held is finished first. False
    // without a sound manager, a resource or a free voice.
    bool Play(BaseSoundInfo& params, bool release);
    // Takes over a voice that already plays (a sound handed from one level to the next) with the
    // values it was given, and follows Game_Update from now on.
    void TakeOver(Fw::SoundInstance* voice, bool isLooped, float newVolume, float newPitch, float newPan);
    // Gives up the voice without stopping it (the caller holds it now); null when there is none.
    Fw::SoundInstance* HandOffInstance();
    // The fades, and a voice that has run out is finished.
    void OnEvent(Game_Update& update) override;
    // Finishes the voice at once (only a looped one when onlyLooped); nothing without a voice.
    void Stop(bool onlyLooped);
    // Ends a pending delayed start or stop; a playing voice fades out over params' fade_out, or is
    // finished at once when there is none.
    void StopWithFade(const BaseSoundInfo& params);
    void SetVolume(float v);
    void SetPitch(float semitones);

    // The voice while it exists; null once finished or when its manager has gone.
    Fw::SoundInstance* GetInstance();
    // A voice exists and plays.
    bool IsPlaying();
    // The voice is finished (when there is one) and forgotten.
    void FinishInstance();
    // No fade in or out.
    void ClearFades();

    std::string mPath;
    Fw::SoundSourcePtr mResource;
    float mVolume = 1.0f; // the target while a fade-in runs
    float mPitch = 0.0f; // semitones
    float mPan = 0.0f;
    bool mLooped = false;
    bool mWaiting = false; // a delayed start or stop is pending
    bool mStopWhenDue = false; // the pending delayed action is a stop
    float mDelay = 0.0f; // seconds
    float mElapsed = 0.0f; // seconds
    float mFadeInTimer = -1.0f; // seconds into the fade-in; -1 without one
    float mFadeInPeriod = 0.0f;
    float mFadeOutTimer = -1.0f; // seconds into the fade-out; -1 without one
    float mFadeOutPeriod = 0.0f;

private:
    // Subscribes to Game_Update unless it already has: one subscription whatever the number of
    // starts, so fades never run twice per update.
    void Follow();

    Fw::SoundInstance* mInstance = nullptr; // lent by mManager
    Fw::SoundManager* mManager = nullptr;
    bool mFollowing = false;
};

using SoundContPtr = boost::intrusive_ptr<SoundCont>;
