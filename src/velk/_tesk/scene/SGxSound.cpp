/*
 * Ties one sound instance to the life of a scene node. Update first lets the play track call Play
 * or Stop, then drops an instance that has run out, and only then applies volume and pan, so these
 * also reach an instance started in the same call.
 */
#include "velk/_tesk/scene/SGxSound.h"

#include "velk/_tesk/anima/AnimaKeyFramed.h"
#include "velk/_tesk/scene/SGxVisitor.h"

namespace Tesk {

SGxSound::~SGxSound()
{
    if (instance) {
        if (fadeOut > 0 && instance->IsPlaying()) {
            // The instance outlives the node here, so it is detached from the source and marked to
            // release itself.
            instance->FadeOut(fadeOut);
            instance->DetachFromSource();
            instance->mAutoRelease = true;
        } else {
            instance->ReleaseInstance();
        }
    }
}

void SGxSound::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxSound::Play()
{
    if (playing) {
        return;
    }
    if (instance) {
        instance->ReleaseInstance();
    }
    // Set even when no instance results, so a repeated play action does not try again until Stop
    // has cleared it.
    playing = true;
    instance = source ? source->Play(looped, false) : nullptr;
}

void SGxSound::Stop()
{
    if (!playing) {
        return;
    }
    playing = false;
    if (instance) {
        instance->ReleaseInstance();
        instance = nullptr;
    }
}

void SGxSound::Update(float dt)
{
    if (playAnimator) {
        PlayableActionId action = PlayableActionId::Stop;
        if (playAnimator->Update(dt, &action)) {
            if (action == PlayableActionId::Stop) {
                Stop();
            } else {
                Play();
            }
        }
    }
    // A sound that ran out keeps the node playing, so the track must pass through "stop" before a
    // "play" starts it again.
    if (instance && !instance->IsPlaying()) {
        instance->ReleaseInstance();
        instance = nullptr;
    }
    if (playing && instance) {
        float volume = 1.0f;
        if (volumeAnimator && volumeAnimator->Update(dt, &volume)) {
            instance->SetVolume(volume);
        }
        float pan = 0.0f;
        if (panAnimator && panAnimator->Update(dt, &pan)) {
            instance->SetPan(pan);
        }
    }
}

} // namespace Tesk
