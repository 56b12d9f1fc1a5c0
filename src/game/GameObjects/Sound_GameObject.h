#pragma once

#include "game/GameObjects/ObjectSoundInfo.h"
#include "velk/core/GCRefable.h"

#include <list>

// The sound list of one game object: the looped sounds that belong to its level and the sounds
// waiting for their delay. Main thread only.
class Sound_GameObject : public Tesk::GCRefable {
public:
    // A Sound action of a reaction. queue: the descriptor waits in the pending list. Otherwise a
    // looped "play" joins the looped list, a one-shot "play" the pending list, and a "stop" drops
    // the looped descriptors of its path.
    void ExecuteSound(const ObjectSoundInfo& descriptor, bool queue);
    // One frame of dt seconds.
    void Update(float dt);
    // Stops every sound and forgets the looped ones.
    void Clear();

    bool IsAnyPlaying() const;
    bool HasPending() const { return !mPending.empty(); }
    // A looped descriptor is listed, or one waits to start.
    bool HasLooped() const;

private:
    std::list<ObjectSoundInfo> mLooped;
    std::list<ObjectSoundInfo> mPending;
};
