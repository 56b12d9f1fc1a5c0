/*
 * Draws a frame from eight images around a rectangle and reads the offsets that place them.
 * DrawBorder hands each part to DrawBorderPart, which works out the starting point and either
 * draws a corner once or passes a side to DrawImageTiled. Sides come before corners, so corners
 * lie on top where they overlap. ReadBorderFile fills the offsets that DrawBorder can take; no
 * state is kept between calls.
 */
#include "game/GAME/LevelFrame.h"

#include "game/Misc/GameHelpers.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>

void DrawImageTiled(Graphics* g, Fw::Image* image, int x, int y, int w, int h)
{
    if (g == nullptr || image == nullptr) {
        return;
    }
    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    // An image without width or height would never advance the loops below.
    if (iw <= 0 || ih <= 0) {
        return;
    }
    for (int top = 0; top < h; top += ih) {
        for (int left = 0; left < w; left += iw) {
            // The last tile is cut to what is left: an image 32 wide over a width of 80 starts at
            // 0, 32 and 64, and the third tile is 16 wide.
            const Fw::TRect<int> source(0, 0, std::min(iw, w - left), std::min(ih, h - top));
            g->DrawImagePart(image, x + left, y + top, source);
        }
    }
}

void DrawBorderPart(
    Graphics* g, const Fw::TRect<int>& rect, int part, Fw::Image* image, const Fw::TPoint<int>* offset)
{
    if (image == nullptr || part < 0 || part >= kBorderPartCount) {
        return;
    }
    const int x = rect.mX;
    const int y = rect.mY;
    const int w = rect.mWidth;
    const int h = rect.mHeight;
    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    // Where the part starts: centred on the edge, or at the edge moved by the offset.
    const bool right = part == 1 || part == 5 || part == 7;
    const bool bottom = part == 3 || part == 6 || part == 7;
    const int edgeX = right ? x + w : x;
    const int edgeY = bottom ? y + h : y;
    const bool side = part < 4;
    const bool horizontal = part == 2 || part == 3;
    // For a right part with x 100, width 200 and an image 30 wide, the edge is at 300: centred it
    // starts at 285, with an offset of -5 at 295.
    int left = offset != nullptr ? edgeX + offset->mX : edgeX - iw / 2;
    int top = offset != nullptr ? edgeY + offset->mY : edgeY - ih / 2;
    // A side is centred only across its edge. Along its length it starts at the rectangle's own
    // corner, without going back half an image, so that the tiles cover exactly w or h.
    if (horizontal) {
        left = offset != nullptr ? x + offset->mX : x;
    } else if (side) {
        top = offset != nullptr ? y + offset->mY : y;
    }
    if (!side) {
        g->DrawImage(image, left, top);
        return;
    }
    DrawImageTiled(g, image, left, top, horizontal ? w : iw, horizontal ? ih : h);
}

void DrawBorder(
    Graphics* g, const BorderImages& images, const Fw::TRect<int>& rect, const BorderOffsets* offsets)
{
    for (int part = 0; part < kBorderPartCount; ++part) {
        DrawBorderPart(g, rect, part, images[part], offsets != nullptr ? &(*offsets)[part] : nullptr);
    }
}

bool ReadBorderFile(const std::string& path, BorderOffsets& offsets)
{
    static const char* const kParts[kBorderPartCount] = { "L", "R", "T", "B", "LT", "RT", "LB", "RB" };
    Fw::XMLParser parser;
    if (!parser.OpenFile(path)) {
        return false;
    }
    BorderOffsets read = offsets;
    bool hasRoot = false;
    Fw::XMLElement element;
    while (parser.NextElement(element)) {
        if (element.mType != Fw::XMLElement::TYPE_START) {
            continue;
        }
        const std::string section = element.mSection.GetPath();
        // An element with an empty section path is taken as the root, and one whose path is
        // "Border" as its direct child. Anything nested deeper is skipped.
        if (section.empty()) {
            hasRoot = hasRoot || element.mValue == "Border";
            continue;
        }
        if (section != "Border") {
            continue;
        }
        // The position in kParts is also the index into the offsets, so this order must match the
        // part numbers: "RT" is found at 5.
        const auto part = std::find(std::begin(kParts), std::end(kParts), element.mValue);
        const std::string& dx = element.GetAttribute("offsetX");
        const std::string& dy = element.GetAttribute("offsetY");
        if (part != std::end(kParts) && !dx.empty() && !dy.empty()) {
            read[static_cast<std::size_t>(part - std::begin(kParts))]
                = { StringToIntDefault(dx, 0), StringToIntDefault(dy, 0) };
        }
    }
    if (!hasRoot) {
        return false;
    }
    offsets = read;
    return true;
}
