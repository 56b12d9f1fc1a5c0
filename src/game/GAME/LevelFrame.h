#pragma once

#include "velk/core/Geometry.h"

#include <array>
#include <string>

class Graphics;

namespace Fw {
class Image;
}

// The tiled frame drawn around popup levels and container popups: four sides tiled with their
// images and four corner images, in the order L, R, T, B, LT, RT, LB, RB.
inline constexpr int kBorderPartCount = 8;
using BorderImages = std::array<Fw::Image*, kBorderPartCount>;
using BorderOffsets = std::array<Fw::TPoint<int>, kBorderPartCount>;

// Tiles the rectangle (x, y, w, h) with image from its top-left corner; the last column and row
// are cut so that they end exactly at the rectangle's right and bottom edges. Nothing without
// graphics or image.
void DrawImageTiled(Graphics* g, Fw::Image* image, int x, int y, int w, int h);

// One part (0 L, 1 R, 2 T, 3 B, 4 LT, 5 RT, 6 LB, 7 RB) of the frame around rect. Without an
// offset the part is centred on its edge or corner; with one it starts at the edge moved by the
// offset. Sides are tiled, corners drawn once; another part number draws nothing.
void DrawBorderPart(Graphics* g, const Fw::TRect<int>& rect, int part, Fw::Image* image,
    const Fw::TPoint<int>* offset = nullptr);

// Parts 0 to 7 in order; offsets null: every part centred.
void DrawBorder(Graphics* g, const BorderImages& images, const Fw::TRect<int>& rect,
    const BorderOffsets* offsets = nullptr);

// Reads a frame file (root element Border with children L .. RB, each with integer offsetX and
// offsetY) into offsets. A child with another name, or without both attributes, leaves its pair
// as it is. False, with offsets untouched, when the file does not open or has another root.
bool ReadBorderFile(const std::string& path, BorderOffsets& offsets);
