#pragma once

#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/GCRefable.h"

#include <memory>

namespace Tesk {
class AnimaContainer;
}

// The visual of a game object behind one interface: a board anima, a scene object or a particle
// system. The object hangs its node into its own root, drives its particles and binds its animas
// to it. Main thread only (built on the location-loading thread).
class Object_Container : public Tesk::GCRefable {
public:
    // The visual's scene node, with a reference.
    virtual Tesk::SGxNodePtr GetNode() = 0;
    // Starts (play) or stops the particles; nothing unless given.
    virtual void SetParticlesPlaying(bool play, bool given) = 0;
    virtual void GetPos(float& x, float& y, float& z) const = 0;
    // Binds the tracks of an object's anima container to the visual's nodes; the bound control,
    // or null.
    virtual Tesk::AnimaControlPtr BindAnimations(const std::shared_ptr<Tesk::AnimaContainer>& animas) = 0;

    // The visual hangs under a parent of its own, not under the object's root.
    bool parented = false;
};
