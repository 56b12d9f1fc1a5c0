/*
 * Draws the frame as four strips that never overlap: full-width top and bottom rows, then side
 * columns between them, so a translucent colour blends once per pixel.
 */
#include "velk/framework/widgets/Outline.h"

#include "velk/framework/render/Graphics.h"

namespace Fw {

void DrawOutline(Graphics& g, const TRect<int>& rect)
{
    const int x = rect.mX;
    const int y = rect.mY;
    const int w = rect.mWidth + 1;
    const int h = rect.mHeight + 1;
    if (w <= 0 || h <= 0)
        return;
    g.FillRect(x, y, w, 1);
    if (h > 1)
        g.FillRect(x, y + h - 1, w, 1);
    if (h > 2) {
        g.FillRect(x, y + 1, 1, h - 2);
        if (w > 1)
            g.FillRect(x + w - 1, y + 1, 1, h - 2);
    }
}

} // namespace Fw
