#pragma once

#include "velk/core/Color.h"
#include "velk/core/Geometry.h"

#include <array>
#include <cstdint>

// Pixel loops of the software renderer (Fw::MemoryImageRender). All pixels are 32-bit 0xAARRGGBB,
// not premultiplied; channel arithmetic is unsigned and truncates. Every operation keeps its reads
// inside the source image and its writes inside the target, whatever rectangles it is given.
namespace Fw {

class MemoryImage;

// A source image's pixels as the blits read them: its 32-bit pixels, or its colour table and one
// index per pixel when it is palettised (reading those does not expand the palette).
struct BlitSource {
    MemoryImage* image = nullptr;
    const std::uint32_t* bits = nullptr;
    const std::uint32_t* table = nullptr;
    const std::uint8_t* indices = nullptr;
    int width = 0;
    int height = 0;

    // False, and nothing to read, for an image without pixels.
    static bool From(MemoryImage& image, BlitSource& out);

    // Pixel (x, y), which must lie inside the image.
    std::uint32_t At(int x, int y) const
    {
        const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
        return bits ? bits[i] : table[indices[i]];
    }
};

// The target's pixels, fetched afresh for every operation.
struct BlitTarget {
    MemoryImage* image = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;

    static bool From(MemoryImage& image, BlitTarget& out);
};

// A drawing colour with its channels clamped to 0..255.
struct BlitColor {
    int r = 255, g = 255, b = 255, a = 255;

    explicit BlitColor(const Tesk::Color& color);
    // White draws uncoloured.
    bool IsWhite() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// Entry i = min(i, 255): the sum of two channel values, saturated.
extern const std::array<std::uint8_t, 512> kSaturation;

// Whole-pixel blit of the source rectangle with its top-left at (x, y): drawMode 0 blends
// normally, 1 adds; any other mode draws nothing. The parts of the rectangle outside the source
// image or the target are left out. True when target pixels were visited (and may have changed).
bool BlitWholePixels(const BlitSource& source, const TRect<int>& rect, const BlitTarget& target, int x, int y,
    const BlitColor& color, int drawMode);

} // namespace Fw
