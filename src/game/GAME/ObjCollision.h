#pragma once

#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/core/GCRefable.h"
#include "velk/core/Geometry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Graphics;

// The collision shape of a game object: a union of turned rectangles and turned ellipses that
// replaces the object's image-based hit test. A bounding box rejects most points with four
// comparisons; the cosine and sine of each shape are worked out once, when it is added.
// Coordinates are those of the logical screen (y down), angles radians. Filled while the level
// file is read, read-only afterwards.
class ObjCollision : public Tesk::GCRefable, public Tesk::SGxWidgetBase {
public:
    // A rectangle before its turn: top-left corner and size, turned about its centre.
    struct Rect {
        int x;
        int y;
        int w;
        int h;
        float cos;
        float sin;
    };
    // An ellipse turned about its centre, with its half axes.
    struct Ellipse {
        float centreX;
        float centreY;
        float cos;
        float sin;
        float halfWidth;
        float halfHeight;
    };

    // pos: exactly three floats x, y, z (switches the automatic centre off); rect: exactly four
    // integers centre x, centre y, width, height. False at the first of them present with another
    // count (a bad pos leaves rect unread); true otherwise.
    bool ReadAttributes(const std::map<std::string, std::string>& attributes);

    // Adds a rectangle of the given centre and size turned by angle.
    void AddRect(int centreX, int centreY, int width, int height, float angle);
    // Adds an ellipse of the given centre and axes turned by angle; its box is two pixels wider and
    // higher than a rectangle's would be.
    void AddEllipse(int centreX, int centreY, float angle, float width, float height);

    // True when the point lies inside one of the shapes: strictly inside a rectangle (its edges are
    // outside), or inside or on an ellipse. Inline, so that the box test that rejects most points
    // costs no call.
    bool HitTest(int x, int y) const { return mBox.Contains(x, y) && HitShapes(x, y); }

    // Draws every shape, moved by origin, filled with fillColor and outlined with outlineColor
    // (both 0xAARRGGBB), for the developer overlay.
    void DrawDebug(
        Graphics& g, const Fw::TPoint<int>& origin, std::uint32_t fillColor, std::uint32_t outlineColor);

    const std::vector<Rect>& GetRects() const { return mRects; }
    const std::vector<Ellipse>& GetEllipses() const { return mEllipses; }
    // -1, -1, -1, -1 until the first shape is added.
    const Fw::TRect<int>& GetBoundingBox() const { return mBox; }
    // The rect attribute as top-left corner and size; -1 each when absent. For the object's use.
    const Fw::TRect<int>& GetRect() const { return mRect; }
    // The pos attribute, or the centre of the bounding box while the automatic centre is on;
    // -1.0 each before either.
    float GetPosX() const { return mPosX; }
    float GetPosY() const { return mPosY; }
    float GetPosZ() const { return mPosZ; }
    bool IsAutoCentre() const { return mAutoCentre; }
    // Places the shape where its object's visual stands (switches the automatic centre off).
    void SetPos(float x, float y, float z);

private:
    // HitTest for a point inside the bounding box: the shapes one by one.
    bool HitShapes(int x, int y) const;
    // Takes the box of a new shape into the bounding box and moves the automatic centre.
    void AddShapeBox(const Fw::TRect<int>& shape);

    std::vector<Rect> mRects;
    std::vector<Ellipse> mEllipses;
    Fw::TRect<int> mBox { -1, -1, -1, -1 };
    Fw::TRect<int> mRect { -1, -1, -1, -1 };
    float mPosX = -1.0f;
    float mPosY = -1.0f;
    float mPosZ = -1.0f;
    bool mAutoCentre = true;
};
