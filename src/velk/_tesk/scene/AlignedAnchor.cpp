/*
 * Adds nothing, half or all of the width and height to the rectangle's corner; right and bottom
 * win over the centre bits.
 */
#include "velk/_tesk/scene/AlignedAnchor.h"

Fw::TPoint<int> GetAlignedAnchor(int align, const Fw::TRect<int>& rect)
{
    if (rect.mWidth == 0 || rect.mHeight == 0)
        return {};
    int x = rect.mX;
    if (align & AnchorRight)
        x += rect.mWidth;
    else if (align & AnchorCenterX)
        x += rect.mWidth / 2;
    int y = rect.mY;
    if (align & AnchorBottom)
        y += rect.mHeight;
    else if (align & AnchorCenterY)
        y += rect.mHeight / 2;
    return { x, y };
}
