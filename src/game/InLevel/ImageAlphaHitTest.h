#pragma once

#include "velk/core/Geometry.h"

namespace Fw {
class Image;
}

// The pixel hit test of pictures that only their opaque pixels make clickable (HUD pictures and
// buttons, belt packs, the back-to-level panel): true when point lies inside the image's first
// cel and the alpha of that pixel is above threshold (clamped to 0..255). No image, a point
// outside the cel or bits that cannot be locked: false.
bool ImageAlphaHitTest(Fw::Image* image, const Fw::TPoint<int>& point, int threshold);
