#pragma once

#include "velk/_tesk/scene/SGxNode.h"

namespace Tesk {

// The visual of a game object placed over a scene object of its level: the placement's loaded
// position and the position link that holds the loaded scene. The game-object code builds it
// over its level's placement entry.
class SGxObjContainer : public GCRefable {
public:
    // The placement of a scene object: where it was loaded and its position link (null until the
    // scene object is loaded).
    struct SceneEntry {
        Vector3 pos;
        SGxPositionPtr node;
    };

    // The entry belongs to the level and outlives the container.
    explicit SGxObjContainer(const SceneEntry& sceneEntry)
        : entry(sceneEntry)
    {
    }

    // The position link, with a reference for the caller; null while nothing is loaded.
    SGxNodePtr GetNode() const { return entry.node; }
    // The loaded position (x, y, z).
    Vector3 GetPos() const { return entry.pos; }
    // Always 0 for a scene object.
    void GetAux(int& aux) const { aux = 0; }

private:
    const SceneEntry& entry;
};

} // namespace Tesk
