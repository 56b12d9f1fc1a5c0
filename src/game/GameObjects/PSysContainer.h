#pragma once

#include "game/GameObjects/Object_Container.h"
#include "velk/_tesk/particles/SGxPSys.h"

// The visual of an object that is a particle system: emits from the start; states and reactions
// start and stop its emission.
class PSysContainer : public Object_Container {
public:
    // Clears the system's stopped flag so that it emits at once.
    PSysContainer(Tesk::SGxPSysPtr system, bool isParented);

    Tesk::SGxNodePtr GetNode() override { return mSystem; }
    // Stop: no new particles, the live ones run out. Play restarts a stopped system unless it is
    // still finishing with live particles; a later play retries then.
    void SetParticlesPlaying(bool play, bool given) override;
    void GetPos(float& x, float& y, float& z) const override;
    void SetPos(float x, float y, float z) override;
    Tesk::AnimaControlPtr BindAnimations(const std::shared_ptr<Tesk::AnimaContainer>&) override
    {
        return nullptr;
    }

    bool IsPlaying() const { return mPlaying; }

private:
    bool mPlaying = true;
    Tesk::SGxPSysPtr mSystem;
};
