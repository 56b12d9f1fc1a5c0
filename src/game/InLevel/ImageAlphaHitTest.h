#pragma once

namespace Fw {
class Image;
}

// True when the pixel (x, y) of the image's first cel has an alpha above threshold (clamped to
// 0..255); false without an image, outside the cel, or when the pixels cannot be read.
bool ImageAlphaHitTest(Fw::Image* image, int x, int y, int threshold);
