#pragma once

#include "velk/core/Geometry.h"

class Graphics;

namespace Fw {

// A one-pixel frame in the context's colour covering the pixels from (x, y) to (x + w, y + h)
// inclusive, as Graphics::DrawRect outlines them, drawn as four filled strips so that every
// renderer (the software one included) draws it pixel for pixel alike.
void DrawOutline(Graphics& g, const TRect<int>& rect);

} // namespace Fw
