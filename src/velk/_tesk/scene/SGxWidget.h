#pragma once

#include "velk/_tesk/scene/SGxNode.h"

class Graphics;

namespace Tesk {

class SGxVisitor;

// What a widget that hosts a scene graph adds: the update time accumulated since its last draw,
// and the depth-sorted drawing of a tree that advances the tree's animations by that time.
class SGxWidgetBase {
public:
    virtual ~SGxWidgetBase() = default;

    // Accepts the visitor on the widget's own scene root; nothing by default.
    virtual void AcceptScene(SGxVisitor&) { }

    // Draws root (null: the widget's own scene through AcceptScene) depth-sorted into g, advancing
    // animations by sceneTime × 0.01 s, at most 0.1 s; sceneTime then starts again from 0.
    void DrawNodeTree(Graphics& g, SGxNode* root);

    float sceneTime = 0; // the main loop's update steps since the last draw, in units of 10 ms
};

} // namespace Tesk
