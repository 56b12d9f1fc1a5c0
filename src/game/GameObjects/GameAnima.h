#pragma once

#include "game/GameObjects/AnimaInfo.h"
#include "velk/_tesk/anima/AnimaControl.h"
#include "velk/core/GCRefable.h"

#include <list>
#include <memory>
#include <string>

namespace Tesk {
class AnimaContainer;
}

class GameAnima;
using GameAnimaPtr = boost::intrusive_ptr<GameAnima>;

// One playable animation of a game object: a handle on an anima container's clock with an id and a
// play rate. Its owner keeps its animas in play order: playing one moves it to the back.
// Main thread only.
class GameAnima : public Tesk::GCRefable {
public:
    // Takes the control's play rate times the description's and appends itself to owner.
    GameAnima(
        const GameAnimaInfo& description, Tesk::AnimaControlPtr control, std::list<GameAnimaPtr>& owner);

    // Starts the control at the anima's play rate and moves the anima to the back of its owner.
    void Play();
    void Stop();
    // Takes effect at the next Play.
    void SetPlayRate(float rate);
    // Sets the control's time without evaluating the animas again.
    void SetTime(float seconds);
    bool IsRunning() const;

    const std::string& GetId() const { return mId; }
    const Tesk::AnimaControlPtr& GetControl() const { return mControl; }
    bool WasPlayed() const { return mPlayed; }

    // The anima container it was read from; empty for an anima sharing another's clock.
    std::shared_ptr<Tesk::AnimaContainer> container;

private:
    Tesk::AnimaControlPtr mControl;
    float mPlayRate = 1.0f;
    bool mPlayed = false;
    std::list<GameAnimaPtr>* mOwner;
    std::string mId;
};
