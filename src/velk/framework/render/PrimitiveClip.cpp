/*
 * Clips lines and polygons to the current clip rectangle and feeds them to the renderer's batches.
 * DrawPrimitives picks a handler by the base kind; the handler transforms the vertices, clips them
 * with a fresh Clipper (indexed strips go on unclipped) and calls DrawWithTextures. That scales
 * the texture coordinates and calls AddPrimitives, or cuts polygons along the borders of the
 * image's texture pieces through DrawAcrossPieces and AddToPiece. The work vectors are members
 * reused between calls: mWork and mPolygon hold the handlers' vertices while the lower steps run,
 * so those steps must not refill them.
 */
#include "velk/framework/render/PrimitiveClip.h"

#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Fw {
namespace {

using Velk::TriVertex;

// Lines and strips are passed on at this many collected vertices, fans and quads at kFanChunk:
// both fit the work space and one fill of the vertex buffer.
constexpr int kLineChunk = 504;
// A multiple of 4, so quads gathered four vertices at a time reach it exactly.
constexpr int kFanChunk = 440;

// The comparisons are strict: a vertex lying on the edge is inside and needs no cut.
bool Outside(int edge, const Clipper& c, const TriVertex& v)
{
    switch (edge) {
    case Clipper::EdgeLeft:
        return c.left > v.x;
    case Clipper::EdgeTop:
        return c.top > v.y;
    case Clipper::EdgeRight:
        return c.right < v.x;
    default:
        return c.bottom < v.y;
    }
}

// The crossing of a→b with the edge.
TriVertex Crossing(int edge, const Clipper& c, const TriVertex& a, const TriVertex& b)
{
    // Callers pass ends on different sides of the edge, so the divisor is not zero. With the left
    // edge at 10, a.x = 4 and b.x = 16, t is 6 / 12 = 0.5.
    float t = 0;
    switch (edge) {
    case Clipper::EdgeLeft:
        t = (c.left - a.x) / (b.x - a.x);
        break;
    case Clipper::EdgeTop:
        t = (c.top - a.y) / (b.y - a.y);
        break;
    case Clipper::EdgeRight:
        t = (c.right - a.x) / (b.x - a.x);
        break;
    default:
        t = (c.bottom - a.y) / (b.y - a.y);
        break;
    }
    return LerpVertex(a, b, t);
}

// The screen-space parameter along a→b at which the attributes have moved the fraction f of the
// way: the same as f unless the ends differ in rhw (perspective).
float ScreenParameter(const TriVertex& a, const TriVertex& b, float f)
{
    if (a.rhw == b.rhw)
        return f;
    // Inverts the perspective step of LerpVertex. With a.rhw = 1, b.rhw = 3 and f = 0.5 the
    // denominator is 2 and the result 0.25; LerpVertex turns 0.25 back into 0.25 · 3 / 1.5 = 0.5.
    const float denominator = b.rhw * (1 - f) + f * a.rhw;
    return denominator != 0 ? f * a.rhw / denominator : f;
}

// Cuts a polygon in two where the coordinate that side reads equals value. The outputs are cleared
// first, so neither may be the input.
template <class Side>
void Split(const std::vector<TriVertex>& polygon, std::vector<TriVertex>& below,
    std::vector<TriVertex>& above, float value, Side side)
{
    below.clear();
    above.clear();
    if (polygon.empty())
        return;
    // Starting from the last vertex includes the closing edge.
    const TriVertex* s = &polygon.back();
    for (const TriVertex& p : polygon) {
        // A vertex exactly on the cut belongs to below, so a polygon that ends at the cut leaves
        // above empty.
        const bool sBelow = side(*s) <= value;
        const bool pBelow = side(p) <= value;
        if (sBelow != pBelow) {
            // The ends lie on different sides, so the divisor is not zero: a cut at 1 between 0.5
            // and 1.5 gives 0.5.
            const float f = (value - side(*s)) / (side(p) - side(*s));
            const TriVertex cross = LerpVertex(*s, p, ScreenParameter(*s, p, f));
            // Both halves get the crossing, so they meet without a gap, and it goes in before p to
            // keep the outline's order.
            below.push_back(cross);
            above.push_back(cross);
        }
        (pBelow ? below : above).push_back(p);
        s = &p;
    }
}

} // namespace

// Picks an edge that v lies outside of and marks it done, so a Clipper hands out an edge once.
// This bounds the clipping loops to four found edges, even if rounding leaves a crossing slightly
// outside. It also means a Clipper serves one primitive.
int Clipper::FindEdge(const TriVertex& v)
{
    for (int edge = EdgeLeft; edge <= EdgeBottom; ++edge) {
        if ((doneEdges & (1 << edge)) == 0 && Outside(edge, *this, v)) {
            currentEdge = edge;
            doneEdges |= 1 << edge;
            return edge;
        }
    }
    return EdgeNone;
}

void TransformVertices(int count, const TriVertex* source, TriVertex* destination,
    const Transform2D& transform, std::uint32_t stateColor)
{
    const bool projective = (transform.kind & Transform2D::KindProjective) != 0;
    for (int i = 0; i < count; ++i) {
        // Works on a copy, so source and destination may be the same array.
        TriVertex v = source[i];
        if (projective) {
            // Needs the untransformed x and y, so it comes before TransformPoint.
            const float w = transform.p0 * v.x + transform.p1 * v.y + transform.p2;
            // A w of zero or less leaves rhw as it was.
            if (w > 0)
                v.rhw /= w;
        }
        transform.TransformPoint(v.x, v.y);
        // Zero means "no colour given", so a vertex cannot ask for transparent black itself.
        if (v.color == 0)
            v.color = stateColor;
        destination[i] = v;
    }
}

TriVertex LerpVertex(const TriVertex& a, const TriVertex& b, float s)
{
    TriVertex out;
    out.x = a.x + (b.x - a.x) * s;
    out.y = a.y + (b.y - a.y) * s;
    // rhw changes linearly along the screen, as x and y do; the texture coordinates and colour
    // need the corrected fraction t.
    out.rhw = a.rhw + (b.rhw - a.rhw) * s;
    // Attributes move in perspective: linearly in u·rhw, v·rhw and rhw along the screen.
    const float t = a.rhw == b.rhw || out.rhw == 0 ? s : s * b.rhw / out.rhw;
    out.u = a.u + (b.u - a.u) * t;
    out.v = a.v + (b.v - a.v) * t;
    // Equal colours are copied, which spares them the truncation below.
    if (a.color == b.color) {
        out.color = a.color;
        return out;
    }
    out.color = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = int((a.color >> shift) & 0xFF);
        const int cb = int((b.color >> shift) & 0xFF);
        // Channels are blended one by one and truncated: from 0 to 255 at t = 0.5 gives 127. The
        // clamp keeps a channel from spilling into its neighbour.
        const int c = std::clamp(ca + int(float(cb - ca) * t), 0, 255);
        out.color |= std::uint32_t(c) << shift;
    }
    return out;
}

// Shortens the line in place, one edge a round, so later rounds test the ends already moved. The
// result combines flags for the ends that moved, and DrawLineStrip uses them to find where a strip
// breaks.
int ClipLine(Clipper& clipper, TriVertex& a, TriVertex& b)
{
    int result = 0;
    while (clipper.doneEdges != 0xF) {
        // FindEdge stores its find in currentEdge, so b is searched only when a is outside no
        // remaining edge.
        if (clipper.currentEdge == Clipper::EdgeNone && clipper.FindEdge(a) == Clipper::EdgeNone
            && clipper.FindEdge(b) == Clipper::EdgeNone)
            break;
        const int edge = clipper.currentEdge;
        clipper.currentEdge = Clipper::EdgeNone;
        const bool aOut = Outside(edge, clipper, a);
        const bool bOut = Outside(edge, clipper, b);
        // With both ends beyond the same edge no part of the line can be visible.
        if (aOut && bOut)
            return ClipLineInvisible;
        if (aOut) {
            a = Crossing(edge, clipper, a, b);
            result |= ClipLineFirstMoved;
        } else if (bOut) {
            b = Crossing(edge, clipper, a, b);
            result |= ClipLineSecondMoved;
        } else {
            // Reached only when the clipper arrived with currentEdge already set: an edge that
            // FindEdge picks has at least one end outside.
            result |= ClipLineUnmoved;
        }
    }
    return result != 0 ? result : int(ClipLineUnmoved);
}

// Sutherland–Hodgman clipping, one edge a round. Returns 0 when the polygon was left alone, 1 when
// it was cut, and -1 when fewer than three vertices remain.
int ClipPolygon(Clipper& clipper, std::vector<TriVertex>& polygon, std::vector<TriVertex>& scratch)
{
    int result = 0;
    while (true) {
        if (clipper.currentEdge == Clipper::EdgeNone) {
            bool found = false;
            for (const TriVertex& v : polygon) {
                if (clipper.FindEdge(v) != Clipper::EdgeNone) {
                    found = true;
                    break;
                }
            }
            if (!found)
                break;
        }
        const int edge = clipper.currentEdge;
        clipper.currentEdge = Clipper::EdgeNone;
        scratch.clear();
        // Begins with the closing edge, from the last vertex to the first.
        const TriVertex* s = &polygon.back();
        for (const TriVertex& p : polygon) {
            const bool sIn = !Outside(edge, clipper, *s);
            // An edge coming in adds its crossing and then p, an edge inside adds p, an edge going
            // out adds its crossing, and an edge outside adds nothing. Cutting one corner off a
            // quad thus gives five vertices.
            if (!Outside(edge, clipper, p)) {
                if (!sIn)
                    scratch.push_back(Crossing(edge, clipper, *s, p));
                scratch.push_back(p);
            } else if (sIn) {
                scratch.push_back(Crossing(edge, clipper, *s, p));
            }
            s = &p;
        }
        // The swap makes the cut polygon the input of the next round and keeps both allocations
        // for reuse.
        polygon.swap(scratch);
        result = 1;
        if (polygon.size() < 3)
            return -1;
    }
    return result;
}

void SplitPolygonAtU(float value, const std::vector<TriVertex>& polygon, std::vector<TriVertex>& below,
    std::vector<TriVertex>& above)
{
    Split(polygon, below, above, value, [](const TriVertex& v) { return v.u; });
}

void SplitPolygonAtV(float value, const std::vector<TriVertex>& polygon, std::vector<TriVertex>& below,
    std::vector<TriVertex>& above)
{
    Split(polygon, below, above, value, [](const TriVertex& v) { return v.v; });
}

Clipper D3DInterface::MakeClipper() const
{
    if (const ClipEntry* clip = GetClip())
        return Clipper(clip->left, clip->top, clip->right, clip->bottom);
    // With no clip set, no finite coordinate lies outside these limits, so primitives come through
    // uncut.
    const float big = std::numeric_limits<float>::max();
    return Clipper(-big, -big, big, big);
}

void D3DInterface::DrawPrimitives(Image* image, int kind, int vertexCount, const TriVertex* vertices,
    const std::uint16_t* indices, int indexCount)
{
    // Drawing needs an open frame with writable buffers.
    if (vertexCount < 2 || !vertices || !mVertexData)
        return;
    // The low byte is the base kind; the bits above it travel on with kind to DrawWithTextures.
    switch (kind & 0xFF) {
    case Velk::PrimLineList:
        // The image is not passed on: line lists are drawn untextured.
        DrawLineList(kind, vertexCount, vertices);
        break;
    case Velk::PrimLineStrip:
        DrawLineStrip(image, kind, vertexCount, vertices);
        break;
    case Velk::PrimIndexedTriangleStrip:
        DrawIndexedStrip(image, kind, vertexCount, vertices, indices, indexCount);
        break;
    case Velk::PrimTriangleFan:
        DrawFan(image, kind, vertexCount, vertices);
        break;
    case Velk::PrimQuadList:
        DrawQuads(image, kind, vertexCount, vertices);
        break;
    default:
        break;
    }
}

void D3DInterface::DrawLineList(int kind, int count, const TriVertex* vertices)
{
    const Transform2D& transform = GetTransform();
    const std::uint32_t color = Velk::PackColor(mDrawState.color);
    mWork.clear();
    // An odd last vertex has no partner and is ignored.
    for (int i = 0; i + 1 < count; i += 2) {
        TriVertex pair[2];
        TransformVertices(2, vertices + i, pair, transform, color);
        Clipper clipper = MakeClipper();
        if (ClipLine(clipper, pair[0], pair[1]) == ClipLineInvisible)
            continue;
        mWork.push_back(pair[0]);
        mWork.push_back(pair[1]);
        // The chunk size is even and vertices come in pairs, so no line is split between two
        // draws.
        if (int(mWork.size()) >= kLineChunk) {
            DrawWithTextures(nullptr, kind, int(mWork.size()), mWork.data(), nullptr, 0);
            mWork.clear();
        }
    }
    if (!mWork.empty())
        DrawWithTextures(nullptr, kind, int(mWork.size()), mWork.data(), nullptr, 0);
}

void D3DInterface::DrawLineStrip(Image* image, int kind, int count, const TriVertex* vertices)
{
    const Transform2D& transform = GetTransform();
    const std::uint32_t color = Velk::PackColor(mDrawState.color);
    mWork.clear();
    TriVertex previous;
    TransformVertices(1, vertices, &previous, transform, color);
    bool previousSecondMoved = false;
    for (int i = 1; i < count; ++i) {
        TriVertex next;
        TransformVertices(1, vertices + i, &next, transform, color);
        TriVertex a = previous;
        TriVertex b = next;
        // Keeps the unclipped point: the next segment must start at the real vertex, not at a
        // crossing on the clip edge.
        previous = next;
        Clipper clipper = MakeClipper();
        const int result = ClipLine(clipper, a, b);
        // previousSecondMoved is left alone: the collected run still ends where the strip went out
        // of the clip.
        if (result == ClipLineInvisible)
            continue;
        // A run ends where the strip leaves or re-enters the clip, or when it is full. After a
        // full run the new one starts with a, the point where the old one ended, so the line has
        // no gap.
        if (mWork.empty() || (result & ClipLineFirstMoved) || previousSecondMoved
            || int(mWork.size()) >= kLineChunk) {
            // A run starts with two points, so what is collected here is a complete strip.
            if (mWork.size() >= 2)
                DrawWithTextures(image, kind, int(mWork.size()), mWork.data(), nullptr, 0);
            mWork.clear();
            mWork.push_back(a);
        }
        mWork.push_back(b);
        previousSecondMoved = (result & ClipLineSecondMoved) != 0;
    }
    if (mWork.size() >= 2)
        DrawWithTextures(image, kind, int(mWork.size()), mWork.data(), nullptr, 0);
}

void D3DInterface::DrawIndexedStrip(Image* image, int kind, int count, const TriVertex* vertices,
    const std::uint16_t* indices, int indexCount)
{
    // A strip is queued whole: it must fit the work space and the index buffer, and every index
    // must name one of its vertices.
    if (!indices || indexCount < 3 || count > kLineChunk || indexCount > kBatchIndexCapacity)
        return;
    if (std::any_of(indices, indices + indexCount, [count](std::uint16_t i) { return i >= count; }))
        return;
    mWork.resize(std::size_t(count));
    // The vertices are transformed but not cut, because cutting would change the set that the
    // indices refer to.
    TransformVertices(count, vertices, mWork.data(), GetTransform(), Velk::PackColor(mDrawState.color));
    DrawWithTextures(image, kind, count, mWork.data(), indices, indexCount);
}

void D3DInterface::DrawFan(Image* image, int kind, int count, const TriVertex* vertices)
{
    const Transform2D& transform = GetTransform();
    const std::uint32_t color = Velk::PackColor(mDrawState.color);
    // Chunks share an edge: each starts with the first vertex and the previous chunk's last.
    for (int start = 1; start + 1 < count;) {
        // A fan of 500 vertices goes in two chunks: the first vertex with 1 to 439, then the first
        // vertex with 439 to 499. That is 438 + 60 = 498 triangles, as many as the whole fan has.
        const int end = std::min(count, start + kFanChunk - 1);
        mPolygon.resize(std::size_t(1 + end - start));
        TransformVertices(1, vertices, mPolygon.data(), transform, color);
        TransformVertices(end - start, vertices + start, mPolygon.data() + 1, transform, color);
        Clipper clipper = MakeClipper();
        // The chunk is clipped as one outline, not triangle by triangle. A chunk wholly outside is
        // skipped and the next still tried.
        if (ClipPolygon(clipper, mPolygon, mScratch) >= 0)
            DrawWithTextures(image, kind, int(mPolygon.size()), mPolygon.data(), nullptr, 0);
        if (end == count)
            break;
        start = end - 1;
    }
}

void D3DInterface::DrawQuads(Image* image, int kind, int count, const TriVertex* vertices)
{
    const Transform2D& transform = GetTransform();
    const std::uint32_t color = Velk::PackColor(mDrawState.color);
    // Swaps the base kind for a fan and keeps the flag bits above it.
    const int fanKind = Velk::PrimTriangleFan | (kind & ~0xFF);
    mWork.clear();
    for (int i = 0; i + 3 < count; i += 4) {
        mPolygon.resize(4);
        TransformVertices(4, vertices + i, mPolygon.data(), transform, color);
        Clipper clipper = MakeClipper();
        const int result = ClipPolygon(clipper, mPolygon, mScratch);
        if (result < 0)
            continue;
        // A cut that leaves four corners still makes a quad and can stay in the collected list;
        // other counts are drawn as a fan.
        if (result == 0 || mPolygon.size() == 4) {
            mWork.insert(mWork.end(), mPolygon.begin(), mPolygon.end());
            if (int(mWork.size()) >= kFanChunk) {
                DrawWithTextures(image, kind, int(mWork.size()), mWork.data(), nullptr, 0);
                mWork.clear();
            }
            continue;
        }
        // Quads collected so far go first, so that the draw order stays.
        if (!mWork.empty()) {
            DrawWithTextures(image, kind, int(mWork.size()), mWork.data(), nullptr, 0);
            mWork.clear();
        }
        DrawWithTextures(image, fanKind, int(mPolygon.size()), mPolygon.data(), nullptr, 0);
    }
    if (!mWork.empty())
        DrawWithTextures(image, kind, int(mWork.size()), mWork.data(), nullptr, 0);
}

void D3DInterface::DrawWithTextures(Image* image, int kind, int count, const TriVertex* vertices,
    const std::uint16_t* indices, int indexCount)
{
    const int base = kind & 0xFF;
    const bool indexed = base == Velk::PrimIndexedTriangleStrip;
    if (!image) {
        // An untextured strip keeps its indices: it has no other order.
        AddPrimitives(
            nullptr, 0, kind, count, vertices, indexed ? indices : nullptr, indexed ? indexCount : 0);
        return;
    }
    auto* memoryImage = dynamic_cast<MemoryImage*>(image);
    if (!memoryImage)
        return;
    // The image's own draw mode holds for this draw only, whatever happens in it.
    struct ModeScope {
        Velk::DrawState& state;
        int saved;
        ~ModeScope() { state.drawMode = saved; }
    } modeScope { mDrawState, mDrawState.drawMode };
    // Zero means the image has no mode of its own, and the one already set stays.
    if (image->mDrawMode != 0)
        mDrawState.drawMode = image->mDrawMode;
    if (!PrepareTextures(*memoryImage))
        return;
    // Read after PrepareTextures has succeeded, since the scales and slots below come from this
    // record.
    auto& record = *static_cast<TextureRecord*>(memoryImage->GetRendererData());
    // With this flag the coordinates are fractions of the whole image, otherwise image pixels.
    // Either scale turns them into units of pieces, so that u = 1.25 lies a quarter of the way
    // into column 1.
    const bool normalised = (kind & 0x100) != 0;
    const float scaleU = normalised ? record.totalU : record.pieces.front().invWidth;
    const float scaleV = normalised ? record.totalV : record.pieces.front().invHeight;
    auto scaled = [&](const TriVertex* first, int n) {
        // Scales a copy, because the caller's vertices are const and strip triangles share them.
        mScaled.assign(first, first + n);
        for (TriVertex& v : mScaled) {
            v.u *= scaleU;
            v.v *= scaleV;
        }
    };

    // One texture holds the whole image, so the primitive goes on uncut, with its indices.
    if (record.pieces.size() == 1) {
        scaled(vertices, count);
        AddPrimitives(image, record.pieces.front().slot, kind, count, mScaled.data(), indices, indexCount);
        return;
    }
    if (base == Velk::PrimLineList || base == Velk::PrimLineStrip) {
        // A line cannot be cut into pieces' polygons: it is drawn untextured.
        AddPrimitives(nullptr, 0, kind, count, vertices, nullptr, 0);
        return;
    }
    const int fanKind = Velk::PrimTriangleFan | (kind & ~0xFF);
    if (indexed) {
        // The strip's triangles are split one by one; degenerate ones are dropped.
        for (int i = 0; i + 2 < indexCount; ++i) {
            const std::uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a == b || b == c || a == c)
                continue;
            const TriVertex triangle[3] = { vertices[a], vertices[b], vertices[c] };
            scaled(triangle, 3);
            DrawAcrossPieces(image, record, fanKind, mScaled);
        }
        return;
    }
    if (base == Velk::PrimTriangleFan) {
        scaled(vertices, count);
        DrawAcrossPieces(image, record, kind, mScaled);
        return;
    }
    // Quads go one at a time, as the split below works on a single polygon.
    for (int i = 0; i + 3 < count; i += 4) {
        scaled(vertices + i, 4);
        DrawAcrossPieces(image, record, kind, mScaled);
    }
}

void D3DInterface::DrawAcrossPieces(
    Image* image, TextureRecord& record, int kind, const std::vector<TriVertex>& polygon)
{
    float minU = polygon.front().u, maxU = minU, minV = polygon.front().v, maxV = minV;
    for (const TriVertex& v : polygon) {
        minU = std::min(minU, v.u);
        maxU = std::max(maxU, v.u);
        minV = std::min(minV, v.v);
        maxV = std::max(maxV, v.v);
    }
    // Coordinates before the image's first piece are sampled from it (clamped), never from a piece
    // that does not exist.
    const int column0 = std::max(int(std::floor(minU)), 0);
    // The end is exclusive: u from 0.5 to 2.25 covers columns 0, 1 and 2, if the image has that
    // many.
    const int column1 = std::min(int(std::ceil(maxU)), record.columns);
    const int row0 = std::max(int(std::floor(minV)), 0);
    const int row1 = std::min(int(std::ceil(maxV)), record.rows);
    if (column1 <= column0 || row1 <= row0)
        return;
    // Inside a single piece nothing is cut and the kind stays, so a quad remains a quad.
    if (column1 - column0 == 1 && row1 - row0 == 1) {
        // AddToPiece rewrites the coordinates in place, so it gets a copy of the const polygon.
        mColumnPart = polygon;
        AddToPiece(image, record, row0, column0, kind, mColumnPart);
        return;
    }
    const int fanKind = Velk::PrimTriangleFan | (kind & ~0xFF);
    mRest = polygon;
    // Peels off one row at a time: mRowPart takes what lies up to row + 1 and the remainder goes
    // back to mRest. What lies past the last row is not drawn.
    for (int row = row0; row < row1 && mRest.size() >= 3; ++row) {
        SplitPolygonAtV(float(row + 1), mRest, mRowPart, mColumnRest);
        // Split clears its outputs, so the remainder is collected in mColumnRest and swapped in;
        // mColumnRest is then free for the column loop.
        mRest.swap(mColumnRest);
        for (int column = column0; column < column1 && mRowPart.size() >= 3; ++column) {
            SplitPolygonAtU(float(column + 1), mRowPart, mColumnPart, mColumnRest);
            // mRowPart keeps what lies right of this column for the next turn.
            mRowPart.swap(mColumnRest);
            if (mColumnPart.size() >= 3)
                AddToPiece(image, record, row, column, fanKind, mColumnPart);
        }
    }
}

void D3DInterface::AddToPiece(
    Image* image, TextureRecord& record, int row, int column, int kind, std::vector<TriVertex>& polygon)
{
    // Pieces are stored row by row: with 3 columns, row 1 and column 2 give entry 5.
    const TexturePiece& piece
        = record.pieces[std::size_t(row) * std::size_t(record.columns) + std::size_t(column)];
    for (TriVertex& v : polygon) {
        // Removing the column leaves the position within the piece, which its factor then scales:
        // u = 2.25 in column 2 becomes 0.25 · uFactor.
        v.u = (v.u - float(column)) * piece.uFactor;
        v.v = (v.v - float(row)) * piece.vFactor;
    }
    AddPrimitives(image, piece.slot, kind, int(polygon.size()), polygon.data(), nullptr, 0);
}

} // namespace Fw
