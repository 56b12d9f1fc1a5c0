#pragma once

#include "velk/_tesk/scene/SGxNode.h"

// A container of a level (a box or drawer that opens as a popup): here only the part the scene
// code reaches, the scene group that holds the container's drawing.
class Container {
public:
    // The container's scene group, with a reference added for the caller.
    Tesk::SGxNodePtr GetNode() const { return sceneGroup; }

protected:
    Tesk::SGxVecGroupPtr sceneGroup { new Tesk::SGxVecGroup };
};
