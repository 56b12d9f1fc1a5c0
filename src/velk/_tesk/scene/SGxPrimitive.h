#pragma once

#include "velk/_tesk/scene/SGxNode.h"
#include "velk/framework/render/RenderInterface.h"

#include <cstdint>

namespace Tesk {

// A flat-coloured shape: filled and/or outlined. Colours are packed 0xAARRGGBB; alpha 0 leaves
// that part out. Flags: bits 0-1 horizontal and bits 2-3 vertical alignment of a rectangle
// (0 centred on the origin, 1 origin at the left/top edge, 2 at the right/bottom edge, 3 as 1);
// bit 8 closes the outline back to the first vertex (every constructor sets it).
class SGxPrim2d : public SGxNode {
public:
    enum : int { FlagClosed = 0x100 };

    // Vertices are drawn in batches of at most this many.
    static constexpr int kBatchVertices = 256;

    SGxPrim2d(int flagBits, std::uint32_t fill, std::uint32_t outline)
        : flags(flagBits | FlagClosed)
        , fillColor(fill)
        , outlineColor(outline)
    {
    }

    void Accept(SGxVisitor& visitor) override;
    // Draws the shape under the context's transform, coloured by the context's colour.
    virtual void Render(Velk::RenderInterface& renderer, const SGxContext& context);
    virtual int VertexCount() const = 0;
    // Writes vertices first .. first + count - 1 of the outline (u = v = 0); returns how many.
    virtual int BuildVertices(Velk::TriVertex* out, int first, int count) const = 0;

    int flags;
    std::uint32_t fillColor;
    std::uint32_t outlineColor;

private:
    bool reportedClipPolygon = false;
};

class SGxRect : public SGxPrim2d {
public:
    SGxRect(const TVector2<float>& corner1, const TVector2<float>& corner2, std::uint32_t fill, int flagBits,
        std::uint32_t outline);
    SGxRect(int x, int y, int w, int h, std::uint32_t fill, int flagBits, std::uint32_t outline);

    int VertexCount() const override { return 4; }
    // All four corners whatever was asked; returns 4.
    int BuildVertices(Velk::TriVertex* out, int first, int count) const override;

    float x1;
    float y1;
    float x2;
    float y2;
    // Per corner, in vertex order; 0 = the drawing colour.
    std::uint32_t cornerColors[4] = { 0, 0, 0, 0 };
};

// An ellipse centred on the origin, segments vertices per quarter turn.
class SGxEllipse : public SGxPrim2d {
public:
    SGxEllipse(
        const TVector2<float>& radii, int segmentsPerQuarter, std::uint32_t outline, std::uint32_t fill);

    int VertexCount() const override { return 4 * segments; }
    int BuildVertices(Velk::TriVertex* out, int first, int count) const override;

    int segments;
    float rx;
    float ry;
};

// A text drawn with the context's font, aligned by the flags of the coloured-text drawing and
// wrapped at maxWidth (-1: no wrapping).
class SGxText : public SGxNode {
public:
    explicit SGxText(std::string textValue = {}, int alignFlags = 0)
        : flags(alignFlags)
        , text(std::move(textValue))
    {
    }

    void Accept(SGxVisitor& visitor) override;
    virtual void Render(Velk::RenderInterface& renderer, const SGxContext& context);

    int flags;
    std::string text; // UTF-8 or single bytes, as the font decodes it; may carry colour codes
    Color color = Color::White;
    int maxWidth = -1;
};

using SGxTextPtr = boost::intrusive_ptr<SGxText>;

} // namespace Tesk
