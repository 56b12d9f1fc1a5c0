#include "support/SolidFillRender.h"

#include "support/ImageFixtures.h"

namespace TestSupport {

void SolidFillRender::DrawPrimitives(Fw::Image* image, int kind, int vertexCount,
    const Velk::TriVertex* vertices, const std::uint16_t* indices, int indexCount)
{
    if (image || kind != Velk::PrimQuadList || !vertices) {
        MemoryImageRender::DrawPrimitives(image, kind, vertexCount, vertices, indices, indexCount);
        return;
    }
    for (int q = 0; q + 4 <= vertexCount; q += 4) {
        const Velk::TriVertex& first = vertices[q];
        const Velk::TriVertex& opposite = vertices[q + 2];
        const int w = static_cast<int>(opposite.x - first.x);
        const int h = static_cast<int>(opposite.y - first.y);
        if (w <= 0 || h <= 0)
            continue;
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
        MemoryImageRender::DrawPrimitives(white.get(), kind, 4, quad, nullptr, 0);
    }
}

} // namespace TestSupport
