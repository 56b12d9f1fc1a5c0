#pragma once

#include <cstdint>

// The pixel work of ClippedImage on 32-bit 0xAARRGGBB pixels, rows top to bottom, stride = width.
namespace MaskWindowPixels {

struct Pixels {
    const std::uint32_t* bits;
    int width;
    int height;
};

// Each colour channel c of every pixel becomes c + (fade / 255) x (255 - c), truncated; alpha 255.
// White is neutral under multiplication, so fade 255 makes a picture vanish in multiply mode.
void ComposeFaded(const Pixels& front, float fade, std::uint32_t* out);

// The window through the mask at offset (wx, wy) into the picture: window pixel (u, v) is
// picture pixel (u + wx, v + wy), and window pixels whose picture pixel lies outside the picture
// are left as they are. out has the mask's size.
// Normal: alpha = (mask's lowest byte) x (picture's alpha) / 255, colour copied from the picture.
void ComposeWindow(const Pixels& front, const Pixels& mask, int wx, int wy, std::uint32_t* out);
// Multiply: with m = 255 - (mask's lowest byte), each colour channel c of the (faded) picture
// becomes c + m x (255 - c) / 255, truncated; alpha 255.
void ComposeWindowMultiply(const Pixels& front, const Pixels& mask, int wx, int wy, std::uint32_t* out);

} // namespace MaskWindowPixels
