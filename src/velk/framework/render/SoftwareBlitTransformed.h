#pragma once

#include "velk/framework/render/SoftwareBlit.h"

namespace Fw {

// Where and how a transformed blit draws. The rectangle's pixel (u, v) lands at
// (x + pivotX, y + pivotY) + the point (u - pivotX, v - pivotY) turned by -angle (radians), so at
// angle 0 the rectangle's top-left is at (x, y).
struct TransformedPlacement {
    float x = 0, y = 0;
    float angle = 0;
    float pivotX = 0, pivotY = 0; // in pixels of the source rectangle
};

// Draws the source rectangle at a sub-pixel position, optionally turned, with bilinear filtering
// in 16.16 fixed point, inside clip (target pixels). drawMode 0 blends normally, coloured by
// color; every other mode adds. Samples next to the rectangle's edges repeat the edge pixels.
// Non-finite placements draw nothing. True when target pixels were visited.
bool TransformedBlit(const BlitSource& source, const TRect<int>& rect, const TransformedPlacement& placement,
    const TRect<int>& clip, const BlitColor& color, int drawMode, const BlitTarget& target);

} // namespace Fw
