/*
 * Runs one sound on a voice borrowed from the sound manager. Play acquires and sets up a voice,
 * while TakeOver adopts one that another holder gave up; both subscribe to the update event, whose
 * handler advances the fades and finishes a voice that has run out. Later use of the voice goes
 * through GetInstance, which drops it once the current manager is not the one that lent it. A
 * timer of zero or more marks a running fade, and starting one fade cancels the other.
 */
#include "game/GameObjects/SoundCont.h"

#include "game/GameObjects/BaseSoundInfo.h"

#include <algorithm>
#include <utility>

SoundCont::SoundCont(std::string path, Fw::SoundSourcePtr resource)
    : mPath(std::move(path))
    , mResource(std::move(resource))
{
}

SoundCont::~SoundCont()
{
    UnsubscribeAll();
    FinishInstance();
}

void SoundCont::Follow()
{
    if (!mFollowing) {
        Tesk::Generator<Game_Update>::Instance().Subscribe(this, 0);
        mFollowing = true;
    }
}

Fw::SoundInstance* SoundCont::GetInstance()
{
    // The stored manager is only compared, not followed, because it may no longer exist.
    if (mInstance && Fw::SoundManager::Instance() != mManager) {
        mInstance = nullptr;
        mManager = nullptr;
    }
    return mInstance;
}

bool SoundCont::IsPlaying()
{
    Fw::SoundInstance* voice = GetInstance();
    return voice && voice->IsPlaying();
}

void SoundCont::FinishInstance()
{
    if (Fw::SoundInstance* voice = GetInstance()) {
        voice->Finish();
    }
    mInstance = nullptr;
    mManager = nullptr;
}

Fw::SoundInstance* SoundCont::HandOffInstance()
{
    Fw::SoundInstance* voice = GetInstance();
    // Forgetting the voice keeps the destructor or a later start from finishing it under its new
    // holder.
    mInstance = nullptr;
    mManager = nullptr;
    return voice;
}

void SoundCont::ClearFades()
{
    mFadeInTimer = -1.0f;
    mFadeInPeriod = 0.0f;
    mFadeOutTimer = -1.0f;
    mFadeOutPeriod = 0.0f;
}

bool SoundCont::Play(BaseSoundInfo& params, bool release)
{
    Follow();
    mWaiting = false;
    mStopWhenDue = false;
    mDelay = 0.0f;
    mElapsed = 0.0f;
    // The old voice goes back before a new one is requested, so a failed start leaves the sound
    // silent.
    FinishInstance();

    Fw::SoundManager* manager = Fw::SoundManager::Instance();
    if (!manager || !mResource) {
        return false;
    }
    Fw::SoundInstance* voice = mResource->AcquireInstance();
    if (!voice) {
        return false;
    }
    // Drawn only once a voice is secured, so a failed acquire leaves params unchanged.
    params.PickRandomValues(true);
    mVolume = params.volume.current;
    if (params.fade_in > 0.0f) {
        // Silenced before it plays, so the fade-in does not begin with a burst at full volume.
        voice->SetVolume(0.0f);
        ClearFades();
        mFadeInTimer = 0.0f;
        mFadeInPeriod = params.fade_in;
    } else {
        voice->SetVolume(mVolume);
    }
    voice->SetPitch(params.pitch.current);
    voice->SetPan(params.pan.current);
    if (!voice->Play(params.looped, release)) {
        // mInstance is not set yet, so FinishInstance would miss this voice; it has to be finished
        // directly.
        voice->Finish();
        return false;
    }
    mInstance = voice;
    mManager = manager;
    mLooped = params.looped;
    mPan = params.pan.current;
    mPitch = params.pitch.current;
    return true;
}

void SoundCont::TakeOver(
    Fw::SoundInstance* voice, bool isLooped, float newVolume, float newPitch, float newPan)
{
    FinishInstance();
    mInstance = voice;
    // Without the current manager on record, the next GetInstance would drop the voice.
    mManager = voice ? Fw::SoundManager::Instance() : nullptr;
    mLooped = isLooped;
    mVolume = newVolume;
    mPitch = newPitch;
    mPan = newPan;
    Follow();
}

void SoundCont::OnEvent(Game_Update& update)
{
    Fw::SoundInstance* voice = GetInstance();
    if (mFadeOutTimer >= 0.0f) {
        // The clamp lands the timer exactly on the period, so the volume reaches 0 and the sound
        // ends. With volume 0.8 and a period of 2 s, 0.5 s in gives 1.5 / 2 * 0.8 = 0.6.
        mFadeOutTimer = std::clamp(mFadeOutTimer + update.dt, 0.0f, mFadeOutPeriod);
        const float v = (mFadeOutPeriod - mFadeOutTimer) / mFadeOutPeriod * mVolume;
        if (voice) {
            voice->SetVolume(v);
        }
        if (v <= 0.0f) {
            ClearFades();
            if (voice) {
                mVolume = voice->GetVolume();
            }
            FinishInstance();
        }
    } else if (mFadeInTimer >= 0.0f) {
        mFadeInTimer = std::clamp(mFadeInTimer + update.dt, 0.0f, mFadeInPeriod);
        // Rises by the whole scale per period, so the target is reached after period × target.
        const float v = std::clamp(mFadeInTimer / mFadeInPeriod, 0.0f, mVolume);
        if (voice) {
            voice->SetVolume(v);
        }
        // With a target of 0.5 and a period of 2 s this holds after 1 s, since 1 / 2 = 0.5.
        if (v >= mVolume) {
            ClearFades();
            if (voice) {
                mVolume = voice->GetVolume();
            }
        }
    } else if (voice && !voice->IsPlaying()) {
        // Reached only while no fade runs; a voice that runs out during a fade is kept until the
        // fade ends.
        FinishInstance();
    }
}

void SoundCont::Stop(bool onlyLooped)
{
    Fw::SoundInstance* voice = GetInstance();
    if (!voice || (onlyLooped && !mLooped)) {
        return;
    }
    ClearFades();
    // Keeps the level reached, even in mid-fade; it must be read before the voice is finished.
    mVolume = voice->GetVolume();
    mWaiting = false;
    mStopWhenDue = false;
    mDelay = 0.0f;
    mElapsed = 0.0f;
    FinishInstance();
}

void SoundCont::StopWithFade(const BaseSoundInfo& params)
{
    // The pending action is cancelled before the voice is checked, so this works even when nothing
    // plays yet.
    mDelay = 0.0f;
    mElapsed = 0.0f;
    mWaiting = false;
    mStopWhenDue = false;
    Fw::SoundInstance* voice = GetInstance();
    if (!voice) {
        return;
    }
    if (voice->IsPlaying() && params.fade_out > 0.0f) {
        mFadeInTimer = -1.0f;
        mFadeInPeriod = 0.0f;
        mFadeOutTimer = 0.0f;
        mFadeOutPeriod = params.fade_out;
        // The fade-out scales down from the present level: interrupting a fade-in at 0.3 starts
        // from 0.3, not from its target.
        mVolume = voice->GetVolume();
    } else {
        ClearFades();
        FinishInstance();
    }
}

void SoundCont::SetVolume(float v)
{
    // Stored even without a voice; a running fade uses the new value from its next update.
    mVolume = v;
    if (Fw::SoundInstance* voice = GetInstance()) {
        voice->SetVolume(v);
    }
}

void SoundCont::SetPitch(float semitones)
{
    mPitch = semitones;
    if (Fw::SoundInstance* voice = GetInstance()) {
        voice->SetPitch(semitones);
    }
}
