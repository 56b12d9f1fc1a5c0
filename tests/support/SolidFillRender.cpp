/*
 * Draws shapes that have no texture by turning them into textured quads for the base software
 * renderer. DrawPrimitives sorts the calls: those with an image, without plain vertices or of
 * another kind go to the base unchanged, quads go to FillQuad, and lines go to DrawLine, which
 * paints each pixel through FillQuad. The colour comes from the current draw state, not from the
 * vertices passed in.
 */
#include "support/SolidFillRender.h"

#include "support/ImageFixtures.h"

#include <cstdlib>

namespace TestSupport {

void SolidFillRender::DrawPrimitives(Fw::Image* image, int kind, int vertexCount,
    const Velk::TriVertex* vertices, const std::uint16_t* indices, int indexCount)
{
    if (image || !vertices) {
        MemoryImageRender::DrawPrimitives(image, kind, vertexCount, vertices, indices, indexCount);
        return;
    }
    switch (kind) {
    case Velk::PrimQuadList:
        // Vertices 0 and 2 of each four are taken as opposite corners of an upright rectangle;
        // fewer than four left over are ignored.
        for (int q = 0; q + 4 <= vertexCount; q += 4)
            FillQuad(vertices[q], vertices[q + 2]);
        break;
    case Velk::PrimLineList:
        for (int i = 0; i + 2 <= vertexCount; i += 2)
            DrawLine(vertices[i], vertices[i + 1]);
        break;
    case Velk::PrimLineStrip:
        for (int i = 0; i + 2 <= vertexCount; ++i)
            DrawLine(vertices[i], vertices[i + 1]);
        break;
    default:
        MemoryImageRender::DrawPrimitives(image, kind, vertexCount, vertices, indices, indexCount);
        break;
    }
}

void SolidFillRender::FillQuad(const Velk::TriVertex& first, const Velk::TriVertex& opposite)
{
    // A quad whose opposite corner is not right of and below the first is dropped, not flipped.
    const int w = static_cast<int>(opposite.x - first.x);
    const int h = static_cast<int>(opposite.y - first.y);
    if (w <= 0 || h <= 0)
        return;
    // A size seen for the first time yields a null entry; the reference lets the new image be
    // stored in place and reused by later fills.
    boost::intrusive_ptr<Fw::MemoryImage>& white = mWhite[{ w, h }];
    if (!white)
        white = MakeFilled(w, h, 0xFFFFFFFFu);
    const std::uint32_t colour = Velk::PackColor(mDrawState.color);
    const Velk::TriVertex quad[4] = {
        { first.x, first.y, 0, 0, colour },
        { first.x, opposite.y, 0, float(h), colour },
        { opposite.x, opposite.y, float(w), float(h), colour },
        { opposite.x, first.y, float(w), 0, colour },
    };
    MemoryImageRender::DrawPrimitives(white.get(), Velk::PrimQuadList, 4, quad, nullptr, 0);
}

void SolidFillRender::DrawLine(const Velk::TriVertex& from, const Velk::TriVertex& to)
{
    int x = static_cast<int>(from.x);
    int y = static_cast<int>(from.y);
    const int endX = static_cast<int>(to.x);
    const int endY = static_cast<int>(to.y);
    const int dx = std::abs(endX - x);
    const int dy = -std::abs(endY - y);
    const int stepX = x < endX ? 1 : -1;
    const int stepY = y < endY ? 1 : -1;
    // Bresenham's error term, good for all directions. From 0,0 to 3,1 it starts at 3 - 1 = 2 and
    // paints 0,0, then 1,0, then 2,1, and stops on reaching 3,1. A line of no length paints
    // nothing.
    int error = dx + dy;
    while (x != endX || y != endY) {
        FillQuad({ float(x), float(y), 0, 0, 0 }, { float(x + 1), float(y + 1), 0, 0, 0 });
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

} // namespace TestSupport
