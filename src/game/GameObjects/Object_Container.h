#pragma once

#include "velk/_tesk/anima/AnimaControl.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/GCRefable.h"

#include <memory>

namespace Tesk {
class AnimaContainer;
}

class GameObjectRecord;

// The visual of a game object behind one interface: a board anima, a scene object or a particle
// system. The object hangs its node into its own root, drives its particles and binds its animas
// to it. A visual without pixels of its own keeps the defaults: never hit, off-board rectangle,
// no snapshot. Main thread only (built on the location-loading thread).
class Object_Container : public Tesk::GCRefable {
public:
    // Whether the board point (x, y) is over a visible pixel of the visual.
    virtual bool HitTest(float x, float y);
    // The visual's scene node, with a reference.
    virtual Tesk::SGxNodePtr GetNode() = 0;
    // Starts (play) or stops the particles; nothing unless given.
    virtual void SetParticlesPlaying(bool play, bool given) = 0;
    virtual void GetPos(float& x, float& y, float& z) const = 0;
    virtual void SetPos(float x, float y, float z);
    // Left, top, width and height on the board; a small rectangle off the board by default, so
    // that rectangle searches never find the visual.
    virtual void GetRect(int& left, int& top, int& width, int& height) const;
    // Binds the tracks of an object's anima container to the visual's nodes; the bound control,
    // or null.
    virtual Tesk::AnimaControlPtr BindAnimations(const std::shared_ptr<Tesk::AnimaContainer>& animas) = 0;
    // Writes the saved colour, position and scale back; nodes the visual lacks are not created.
    virtual void RestoreSnapshot(const GameObjectRecord& record);
    // Fills the record's snapshot; false (and CP_Save false) when the visual keeps none.
    virtual bool SaveSnapshot(GameObjectRecord& record);
    // The cels of the visual's picture, for the frame tracks bound to it: 0 when its picture holds
    // no whole cel; -1 for a visual without a cel picture (nothing to check).
    virtual int GetCelCount() const { return -1; }

    // The visual hangs under a parent of its own, not under the object's root.
    bool parented = false;
};
