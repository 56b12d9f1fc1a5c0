/*
 * Plays silence on a timer: CreateInstance hands out instances held in the manager itself, Play
 * gives one a remaining time, and Update runs it down until the instance counts as finished.
 */
#include "velk/framework/sound/SoundManagerNull.h"

#include "velk/_tesk/scene/EngineRandom.h"

namespace Tesk {

SoundSourceNull::SoundSourceNull(Fw::SoundManager& manager)
    : Fw::SoundSource(manager, "")
{
}

bool SoundManagerNull::Instance::Play(bool loop, bool autoRelease)
{
    mStarted = true;
    mAutoRelease = autoRelease;
    mLoop = loop;
    mPlaying = true;
    mRemaining = 0.1f;
    if (!loop) {
        mRemaining += 2.0f * RandomUnit(EngineRandom());
    }
    return true;
}

void SoundManagerNull::Instance::Update(float seconds)
{
    if (!mPlaying) {
        return;
    }
    if (!mLoop) {
        // With 0.5 s left, an update of 0.5 s ends it.
        mRemaining -= seconds;
        mPlaying = mRemaining > 0.0f;
    }
    Fw::SoundInstance::Update(seconds);
}

SoundManagerNull::~SoundManagerNull()
{
    // Done here because the base destructor runs after mInstances is gone.
    ReleaseAll();
}

Fw::SoundInstance* SoundManagerNull::CreateInstance()
{
    return mMade < kInstanceCount ? &mInstances[mMade++] : nullptr;
}

Fw::SoundSourcePtr SoundManagerNull::LoadSound(const std::string&)
{
    static const boost::intrusive_ptr<SoundSourceNull> shared(new SoundSourceNull(*this));
    shared->JoinManager(*this);
    return shared;
}

} // namespace Tesk
