/*
 * Draws the text box in the node's own colour by lending that colour to the renderer for the base
 * class's drawing, then restoring the saved state.
 */
#include "game/Dialogues/CTextNode.h"

#include "velk/framework/render/RenderInterface.h"

namespace GameDialog {

CTextNode::CTextNode(Fw::ImagePtr boxImage)
    : InfoWindow(std::move(boxImage))
{
}

void CTextNode::Render(Velk::RenderInterface& renderer, const Tesk::SGxContext& context)
{
    const Velk::DrawState saved = renderer.mDrawState;
    renderer.mDrawState.color = mColor;
    InfoWindow::Render(renderer, context);
    renderer.mDrawState = saved;
}

} // namespace GameDialog
