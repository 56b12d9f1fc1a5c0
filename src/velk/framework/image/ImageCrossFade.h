#pragma once

namespace Fw {
class Image;
}

// Mixes two equally sized rectangles into destination with weight t of b (0 gives a, 1 gives b):
// the rectangle (x, y, w, h) of a and the one at (bx, by) of b. destination receives a packed
// block of w × h pixels (stride w) from its first pixel, so it must be w pixels wide and at least
// h high; rows of b are stepped by a's width, so a and b must have the same width (sprites pass
// the same strip image twice). Rectangles that do not fit their images draw nothing.
void CrossFadeImages(
    Fw::Image& destination, Fw::Image& a, int x, int y, int w, int h, Fw::Image& b, int bx, int by, float t);
