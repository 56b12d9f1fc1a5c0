#pragma once

#include "velk/core/Transform2D.h"
#include "velk/framework/render/RenderInterface.h"

#include <cstdint>
#include <vector>

namespace Fw {

// State of one clip run against a rectangle in target pixels. Only edges that some vertex lies
// outside of are clipped against, each at most once.
struct Clipper {
    enum Edge : int { EdgeNone = -1, EdgeLeft = 0, EdgeTop = 1, EdgeRight = 2, EdgeBottom = 3 };

    Clipper(float l, float t, float r, float b)
        : left(l)
        , top(t)
        , right(r)
        , bottom(b)
    {
    }

    // The first edge not yet done (left, top, right, bottom) that v lies outside of; it becomes
    // the current edge and counts as done. EdgeNone when v is inside every remaining edge.
    int FindEdge(const Velk::TriVertex& v);

    int currentEdge = EdgeNone;
    int doneEdges = 0; // bits: 1 left, 2 top, 4 right, 8 bottom
    float left;
    float top;
    float right;
    float bottom;
};

// Result bits of ClipLine.
enum ClipLineResult : int {
    ClipLineInvisible = 0,
    ClipLineFirstMoved = 1,
    ClipLineSecondMoved = 2,
    ClipLineUnmoved = 4,
};

// Maps count vertices through transform into destination; colour 0 becomes stateColor. A
// projective transform divides each vertex's rhw by its w (where w is positive).
void TransformVertices(int count, const Velk::TriVertex* source, Velk::TriVertex* destination,
    const Transform2D& transform, std::uint32_t stateColor);

// The point at the fraction s of the screen-space segment a→b: x, y and rhw move linearly; u, v
// and colour move in perspective (the same fraction when rhw agrees); each colour channel moves by
// the truncated difference when the colours differ.
Velk::TriVertex LerpVertex(const Velk::TriVertex& a, const Velk::TriVertex& b, float t);

// Clips the segment in place: ClipLineInvisible, or bits telling which ends moved (ClipLineUnmoved
// when none did).
int ClipLine(Clipper& clipper, Velk::TriVertex& a, Velk::TriVertex& b);

// Clips the convex polygon in place (Sutherland–Hodgman, one pass per edge crossed): 0 when
// nothing was outside (unchanged), 1 when clipped, −1 when fewer than 3 vertices remain. scratch
// is working space.
int ClipPolygon(
    Clipper& clipper, std::vector<Velk::TriVertex>& polygon, std::vector<Velk::TriVertex>& scratch);

// Cuts the polygon at u = value (or v = value): vertices with u ≤ value go to below, the others to
// above; a crossing edge adds its crossing point to both. The walk starts with the edge from the
// last vertex to the first.
void SplitPolygonAtU(float value, const std::vector<Velk::TriVertex>& polygon,
    std::vector<Velk::TriVertex>& below, std::vector<Velk::TriVertex>& above);
void SplitPolygonAtV(float value, const std::vector<Velk::TriVertex>& polygon,
    std::vector<Velk::TriVertex>& below, std::vector<Velk::TriVertex>& above);

} // namespace Fw
