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

struct AnimaStateRecord;

class GameAnima;
using GameAnimaPtr = boost::intrusive_ptr<GameAnima>;

// One playable animation of a game object: a handle on an anima container's clock with an id and a
// play rate. Its owner keeps its animas in play order: playing or restoring one moves it to the back.
// Several animas of one object may share a control. Main thread only.
class GameAnima : public Tesk::GCRefable {
public:
    // Takes the control's play rate times the description's and appends itself to owner. With
    // activate the control's animas are evaluated again at its current time; with auto play it plays.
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
    // The saved form; false (entry untouched) with dont save or when never played.
    bool Save(AnimaStateRecord& entry) const;
    // State 0 does nothing; else time and rate are set, state 1 stops and 2 runs the control, the
    // animas are evaluated again and the anima moves to the back of its owner.
    void Restore(const AnimaStateRecord& entry);

    const std::string& GetId() const { return mId; }
    const Tesk::AnimaControlPtr& GetControl() const { return mControl; }
    bool WasPlayed() const { return mPlayed; }
    bool IsAutoDrop() const { return mAutoDrop; }

    // The anima container it was read from; empty for an anima sharing another's clock.
    std::shared_ptr<Tesk::AnimaContainer> container;

private:
    void MoveToBack();

    Tesk::AnimaControlPtr mControl;
    float mPlayRate = 1.0f;
    bool mPlayed = false;
    bool mAutoPlay = false;
    bool mAutoDrop = false;
    bool mDontSave = false;
    std::list<GameAnimaPtr>* mOwner;
    std::string mId;
};
