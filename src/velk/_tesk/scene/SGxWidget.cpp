/*
 * Draws a scene tree in three passes over one visitor: the walk collects, Sort orders, Render
 * draws.
 */
#include "velk/_tesk/scene/SGxWidget.h"

#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/framework/render/Graphics.h"

namespace Tesk {

void SGxWidgetBase::DrawNodeTree(Graphics& g, SGxNode* root)
{
    // A sceneTime of 3 gives 0.03 s, while 25 is cut to 0.1 s, so a long gap between draws cannot
    // make animations leap.
    const float elapsed = sceneTime > 10 ? 0.1f : sceneTime * 0.01f;
    SGxContext start;
    start.clipRect = g.GetClip();
    start.font = g.GetFont();
    DrawSortVisitor visitor;
    visitor.Begin(elapsed, start);
    if (root) {
        root->Accept(visitor);
    } else {
        AcceptScene(visitor);
    }
    visitor.Sort();
    sceneTime = 0;
    g.PushClipToRender();
    visitor.Render(*g.GetRenderer());
    visitor.Reset();
}

} // namespace Tesk
