#pragma once

#include "velk/core/Geometry.h"

// Bits of an alignment: horizontal 0x20 centre, 0x40 right (else left); vertical 2 centre,
// 4 bottom (else top).
enum AnchorAlign : int {
    AnchorCenterY = 0x2,
    AnchorBottom = 0x4,
    AnchorCenterX = 0x20,
    AnchorRight = 0x40,
};

// The point of rect that align names (integer halves); (0, 0) for a rectangle without width or
// height. Levels and container popups place their borders with it.
Fw::TPoint<int> GetAlignedAnchor(int align, const Fw::TRect<int>& rect);
