#pragma once

#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/Geometry.h"

#include <string>

class GameObjectPro;

// A container of a level (a box or drawer that opens as a popup): here only the part the scene
// code reaches, the scene group that holds the container's drawing.
class Container {
public:
    // The container's scene group, with a reference added for the caller.
    Tesk::SGxNodePtr GetNode() const { return sceneGroup; }

    // Shown now. The hidden-object list colours the rows of objects in closed popups.
    bool open = false;
    // Its rectangle from its description (left, top, width, height), in board pixels.
    Fw::TRect<int> rect;

    // For the hint search: its name, and the object whose click opens it (recorded by
    // GameObjectPro::ClaimContainerOpener, null for none). A hint at an object inside the closed
    // popup points at the opener.
    std::string name;
    GameObjectPro* opener = nullptr;

protected:
    Tesk::SGxVecGroupPtr sceneGroup { new Tesk::SGxVecGroup };
};
