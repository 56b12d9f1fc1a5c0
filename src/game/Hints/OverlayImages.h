#pragma once

#include "velk/core/Geometry.h"
#include "velk/framework/image/Image.h"

#include <array>
#include <string>

// Images and rectangles of the clipped overlays (ClippedImage, ClippedColor).
namespace OverlayImages {

// The largest mask: the screen.
constexpr int kMaxMaskWidth = 1024;
constexpr int kMaxMaskHeight = 768;

// The image file at path from the application's image source; null, reported as a content error
// naming the file and what it is for ("picture", "mask"), when it cannot be loaded or is empty.
Fw::ImagePtr Load(const std::string& path, const char* what);
// Load for a mask, which must also fit the screen; a larger one is reported and not used.
Fw::ImagePtr LoadMask(const std::string& path);
// A new image of the application's image factory (a memory image when none is installed) with
// the 32-bit texture flag, holding a copy of the image's pixels.
Fw::ImagePtr Copy(Fw::Image& image);

// The overlap of a and b; all zero when they do not overlap.
Fw::TRect<int> Intersection(const Fw::TRect<int>& a, const Fw::TRect<int>& b);
// The picture without the inner rectangle (which lies inside it), as four strips: left and right
// over the picture's whole height, top and bottom over the inner rectangle's width. Strips may be
// empty (zero width or height).
std::array<Fw::TRect<int>, 4> StripsAround(const Fw::TRect<int>& picture, const Fw::TRect<int>& inner);

} // namespace OverlayImages
