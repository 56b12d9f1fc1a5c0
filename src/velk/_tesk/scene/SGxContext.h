#pragma once

#include "velk/_tesk/scene/Vectors.h"
#include "velk/core/Color.h"
#include "velk/core/Geometry.h"
#include "velk/core/Transform2D.h"

#include <memory>
#include <vector>

namespace Fw {
class Font;
}

namespace Tesk {

// The drawing context carried down a scene tree and stored with every drawable leaf: where the
// leaf lands (transform and depth tz), its colour, its font and its clip.
struct SGxContext {
    using Polygon = std::vector<TVector2<float>>;

    // Clip polygon in screen space, shared by the records collected below one clip link; null for
    // none. No leaf of the engine clips to it; it is carried for game leaves.
    std::shared_ptr<const Polygon> clipPolygon;
    // Clip rectangle in screen space; a negative width means none.
    Fw::TRect<int> clipRect { 0, 0, -1, -1 };
    // Maps a point (x, y, z) to (x', y') on the screen and to the depth tz + z.
    Transform2D transform;
    Fw::Font* font = nullptr; // not owned: fonts outlive the scenes that use them
    Color color = Color::White;

    int ClipPointCount() const { return clipPolygon ? static_cast<int>(clipPolygon->size()) : 0; }
    bool HasClipRect() const { return clipRect.mWidth >= 0; }
    // The depth by which records are sorted.
    float Depth() const { return transform.tz; }
    // The translation (tx, ty, tz) becomes the transform applied to p.
    void MoveTo(const Vector3& p);
};

inline void SGxContext::MoveTo(const Vector3& p)
{
    float x = p.x;
    float y = p.y;
    float z = p.z;
    transform.TransformPoint3(x, y, z);
    transform.tx = x;
    transform.ty = y;
    transform.tz = z;
}

} // namespace Tesk
