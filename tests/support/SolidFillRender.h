#pragma once

#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/SoftwareRender.h"

#include <map>
#include <utility>

namespace TestSupport {

// The software renderer, also filling untextured quads (the shapes of Graphics::FillRect) and
// drawing untextured lines (Graphics::DrawLine and DrawRect) in the drawing colour, so that
// pictures of widgets drawn from plain rectangles and lines can be compared. Each fill is drawn as
// a white image of the quad's size tinted by the colour; a line is a run of one-pixel fills from
// its first end up to, not including, its last (as a device rasterises lines).
class SolidFillRender : public Fw::MemoryImageRender {
public:
    using MemoryImageRender::MemoryImageRender;

    void DrawPrimitives(Fw::Image* image, int kind, int vertexCount, const Velk::TriVertex* vertices,
        const std::uint16_t* indices, int indexCount) override;

private:
    void FillQuad(const Velk::TriVertex& first, const Velk::TriVertex& opposite);
    void DrawLine(const Velk::TriVertex& from, const Velk::TriVertex& to);

    std::map<std::pair<int, int>, boost::intrusive_ptr<Fw::MemoryImage>> mWhite; // by width and height
};

} // namespace TestSupport
