#pragma once

#include "velk/_tesk/scene/SGxNode.h"

class Graphics;

namespace Fw {
class WidgetManager;
}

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

// A widget of class W (Fw::Widget or a widget derived from it) that hosts a scene graph: its
// advance adds the update time to sceneTime, which its drawing consumes, and attaching it to the
// widget manager starts sceneTime again from 0.
template <class W> class SGxWidget : public W, public SGxWidgetBase {
public:
    using W::W;

    void OnAttachedToManager(Fw::WidgetManager* manager) override
    {
        sceneTime = 0;
        W::OnAttachedToManager(manager);
    }

    // units: the elapsed time in units of 10 ms.
    void Advance(float units) override
    {
        sceneTime += units;
        W::Advance(units);
    }
};

} // namespace Tesk
