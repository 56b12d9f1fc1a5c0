#pragma once

#include "velk/core/Color.h"
#include "velk/core/Geometry.h"
#include "velk/framework/render/RenderInterface.h"

#include <cstdint>
#include <memory>

namespace Fw {
class Image;
}

namespace Velk {

// An image drawn through a regular grid of vertices that its owner may move each frame (ripples,
// bends, dissolves). The grid is one indexed triangle strip: each row band runs left to right as
// top/bottom vertex pairs, and degenerate triangles carry the strip from the end of one band to
// the start of the next. Copies share the vertex and index arrays.
//
// The renderer queues a strip whole, so a grid drawn at once has at most 504 vertices and 1056
// indices (24 × 18 cells: 475 and 934).
class Grid2dMesh {
public:
    Grid2dMesh() = default;

    // (Re)makes the arrays when the grid size changes (their vertices are unset until filled);
    // always stores the rectangles. A size below 1 × 1, or one whose vertices 16-bit indices
    // cannot number, leaves no grid.
    void SetGrid(int cols, int rows, const Fw::TRect<int>& destination, const Fw::TRect<int>& source);
    // Spreads the vertices evenly over destination and their texture coordinates (image pixels)
    // over source, all in the mesh colour. out holds GetVertexCount() vertices.
    void BuildVertices(TriVertex* out, const Fw::TRect<int>& destination, const Fw::TRect<int>& source) const;
    // The strip textured with the image, under the renderer's current transform.
    void Draw(RenderInterface& renderer, Fw::Image* image) const;

    int GetRows() const { return mRows; }
    int GetCols() const { return mCols; }
    int GetVertexCount() const { return mVertexCount; }
    int GetIndexCount() const { return mIndexCount; }
    // Vertex (row i, column j) is entry i · (cols + 1) + j.
    TriVertex* GetVertices() const { return mVertices.get(); }
    const std::uint16_t* GetIndices() const { return mIndices.get(); }
    const Fw::TRect<int>& GetDestination() const { return mDestination; }
    const Fw::TRect<int>& GetSource() const { return mSource; }

    Tesk::Color mColor = Tesk::Color::White;

private:
    int mRows = 0;
    int mCols = 0;
    int mVertexCount = 0;
    int mIndexCount = 0;
    std::shared_ptr<TriVertex[]> mVertices;
    std::shared_ptr<std::uint16_t[]> mIndices;
    Fw::TRect<int> mDestination;
    Fw::TRect<int> mSource;
};

} // namespace Velk
