#pragma once

#include "velk/_tesk/scene/SGxNode.h"
#include "velk/framework/sound/SoundManager.h"

namespace Tesk {

// A sound effect in a scene tree. It does not draw: the collecting pass of every draw updates it,
// so a scene that is not drawn, or a hidden subtree, stops updating its sounds (what plays goes on
// until its track says stop or the node dies). Whether it plays is driven by a play track bound to
// "PlayControl"; "Volume" and "Pan" tracks follow while it plays.
class SGxSound : public SGxNode {
public:
    SGxSound() = default;
    // Fades out (fadeOut > 0 and still playing: the manager releases the instance when the fade
    // ends) or stops what is playing.
    ~SGxSound() override;

    void Accept(SGxVisitor& visitor) override;

    // Starts the source (releasing an instance still held); nothing while playing.
    void Play();
    // Stops and releases the instance; nothing while stopped.
    void Stop();
    // Runs the play, volume and pan tracks for dt seconds (see SGxSound.cpp).
    void Update(float dt);

    bool playing = false;
    bool looped = false;
    float fadeOut = 0; // seconds
    Fw::SoundSourcePtr source;
    Fw::SoundInstance* instance = nullptr; // not counted; owned by the sound manager

    AbstractAnimatorPtr panAnimator; // float values
    AbstractAnimatorPtr volumeAnimator; // float values
    AbstractAnimatorPtr playAnimator; // PlayableActionId values
};

using SGxSoundPtr = boost::intrusive_ptr<SGxSound>;

} // namespace Tesk
