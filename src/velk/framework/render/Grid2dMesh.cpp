/*
 * Builds a grid of vertices with one indexed strip through it and hands both to the renderer.
 * SetGrid sizes the arrays and writes the indices, BuildVertices or the owner then fills the
 * vertices, and Draw submits them.
 */
#include "velk/framework/render/Grid2dMesh.h"

namespace Velk {
namespace {

// Vertices that 16-bit indices can number.
constexpr long kMaxVertices = 65536;

} // namespace

void Grid2dMesh::SetGrid(int cols, int rows, const Fw::TRect<int>& destination, const Fw::TRect<int>& source)
{
    mDestination = destination;
    mSource = source;
    // An unchanged size keeps the arrays, and with them vertices the owner has moved.
    if (cols == mCols && rows == mRows)
        return;
    // Drops this mesh's share only; copies keep the old arrays.
    mVertices.reset();
    mIndices.reset();
    const bool valid = cols >= 1 && rows >= 1 && (long(cols) + 1) * (long(rows) + 1) <= kMaxVertices;
    mCols = valid ? cols : 0;
    mRows = valid ? rows : 0;
    mVertexCount = valid ? (cols + 1) * (rows + 1) : 0;
    // Each band takes 2 · (cols + 1) indices and each join between bands 2 more: a 2 × 2 grid has
    // 6 + 2 + 6 = 14.
    mIndexCount = valid ? 2 * rows * (cols + 2) - 2 : 0;
    if (!valid)
        return;
    mVertices = std::make_shared<TriVertex[]>(std::size_t(mVertexCount));
    mIndices = std::make_shared<std::uint16_t[]>(std::size_t(mIndexCount));
    std::uint16_t* out = mIndices.get();
    const int stride = cols + 1;
    for (int j = 1; j <= rows; ++j) {
        for (int k = 0; k <= cols; ++k) {
            *out++ = std::uint16_t((j - 1) * stride + k);
            *out++ = std::uint16_t(j * stride + k);
        }
        // Repeats the band's last vertex and the next band's first. For 2 × 2 cells the strip runs
        // 0 3 1 4 2 5, 5 3, 3 6 4 7 5 8; two extra indices keep the winding of the next band.
        if (j < rows) {
            *out++ = std::uint16_t(j * stride + cols);
            *out++ = std::uint16_t(j * stride);
        }
    }
}

void Grid2dMesh::BuildVertices(
    TriVertex* out, const Fw::TRect<int>& destination, const Fw::TRect<int>& source) const
{
    if (!out || mRows <= 0 || mCols <= 0)
        return;
    const std::uint32_t color = PackColor(mColor);
    const float stepX = float(destination.mWidth) / float(mCols);
    const float stepY = float(destination.mHeight) / float(mRows);
    const float stepU = float(source.mWidth) / float(mCols);
    const float stepV = float(source.mHeight) / float(mRows);
    for (int i = 0; i <= mRows; ++i) {
        for (int j = 0; j <= mCols; ++j) {
            TriVertex& v = out[i * (mCols + 1) + j];
            v.x = float(destination.mX) + stepX * float(j);
            v.y = float(destination.mY) + stepY * float(i);
            v.u = float(source.mX) + stepU * float(j);
            v.v = float(source.mY) + stepV * float(i);
            v.color = color;
        }
    }
}

void Grid2dMesh::Draw(RenderInterface& renderer, Fw::Image* image) const
{
    if (mVertexCount == 0)
        return;
    renderer.DrawPrimitives(
        image, PrimIndexedTriangleStrip, mVertexCount, mVertices.get(), mIndices.get(), mIndexCount);
}

} // namespace Velk
