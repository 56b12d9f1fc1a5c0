/*
 * Builds a hit shape from rectangles and ellipses, tests points against it and draws it for
 * debugging. Each added shape is stored with its cosine and sine, and its upright box is merged
 * into a common bounding box that HitTest checks before HitShapes looks at single shapes. The
 * position follows the centre of that box until a pos attribute or SetPos fixes it. The rect
 * attribute is kept apart and plays no part in hit tests.
 */
#include "game/GAME/ObjCollision.h"

#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/scene/SGxPrimitive.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>
#include <cmath>

namespace {

// Returns a pointer into the map, valid only while that entry lives, or null when the name is
// absent.
const std::string* FindAttribute(const std::map<std::string, std::string>& attributes, const char* name)
{
    const auto found = attributes.find(name);
    return found == attributes.end() ? nullptr : &found->second;
}

// Coordinates and sizes of shapes are kept within ±kLimit, far beyond any screen, so that the
// corners and boxes worked out from them never overflow an int (a level file may hold any number).
constexpr int kLimit = 1 << 20;

int Bound(int value)
{
    return std::clamp(value, -kLimit, kLimit);
}

float Bound(float value)
{
    // NaN would pass through clamp unchanged, and converting it to int is undefined, so it becomes
    // 0. Infinities end at the limits.
    return std::isnan(value) ? 0.0f
                             : std::clamp(value, -static_cast<float>(kLimit), static_cast<float>(kLimit));
}

int Trunc(float value)
{
    return static_cast<int>(value);
}

// Draws one primitive at once, turned by (c, s) and centred at (x, y).
void DrawTurned(Graphics& g, Tesk::SGxPrim2d& primitive, float x, float y, float c, float s)
{
    Velk::RenderInterface* renderer = g.GetRenderer();
    if (renderer == nullptr) {
        return;
    }
    Tesk::SGxContext context;
    context.transform = Transform2D::Rotation(x, y, 0, c, s);
    // The primitive is rendered through the renderer and not through g, so g's clip is pushed to
    // it first.
    g.PushClipToRender();
    primitive.Render(*renderer, context);
}

} // namespace

bool ObjCollision::ReadAttributes(const std::map<std::string, std::string>& attributes)
{
    if (const std::string* pos = FindAttribute(attributes, "pos")) {
        // One more than wanted, so that a longer list shows.
        float values[4] = {};
        if (ParseFloatList(*pos, values, 4) != 3) {
            return false;
        }
        mPosX = values[0];
        mPosY = values[1];
        mPosZ = values[2];
        mAutoCentre = false;
    }
    if (const std::string* rect = FindAttribute(attributes, "rect")) {
        int values[5] = {};
        if (ParseIntList(*rect, values, 5) != 4) {
            return false;
        }
        for (int& value : values) {
            value = Bound(value);
        }
        // The attribute gives a centre, while mRect holds the top-left corner: 100, 50, 40, 20
        // becomes 80, 40, 40, 20.
        mRect = { values[0] - values[2] / 2, values[1] - values[3] / 2, values[2], values[3] };
    }
    return true;
}

void ObjCollision::AddRect(int centreX, int centreY, int width, int height, float angle)
{
    centreX = Bound(centreX);
    centreY = Bound(centreY);
    width = Bound(width);
    height = Bound(height);
    // An infinite or NaN angle would make the cosine and sine NaN, so such a shape is left
    // unturned.
    angle = std::isfinite(angle) ? angle : 0.0f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The shape must be stored before AddShapeBox runs, which recognises the first shape by the
    // number stored.
    mRects.push_back({ centreX - width / 2, centreY - height / 2, width, height, c, s });
    const float halfWidth = static_cast<float>(width / 2);
    const float halfHeight = static_cast<float>(height / 2);
    // Half the extents of the upright box around the turned rectangle. A 100 by 40 rectangle gives
    // 50 and 20 unturned, and about 20 and 50 after a quarter turn.
    const float ex = std::fabs(halfWidth * c) + std::fabs(s * halfHeight);
    const float ey = std::fabs(halfWidth * s) + std::fabs(halfHeight * c);
    AddShapeBox({ centreX - Trunc(ex), centreY - Trunc(ey), Trunc(2 * ex), Trunc(2 * ey) });
}

void ObjCollision::AddEllipse(int centreX, int centreY, float angle, float width, float height)
{
    centreX = Bound(centreX);
    centreY = Bound(centreY);
    width = Bound(width);
    height = Bound(height);
    angle = std::isfinite(angle) ? angle : 0.0f;
    const float a = width * 0.5f;
    const float b = height * 0.5f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    mEllipses.push_back({ static_cast<float>(centreX), static_cast<float>(centreY), c, s, a, b });
    // The furthest reach of a turned ellipse along each axis, which is less than that of its
    // turned bounding rectangle unless the turn is a multiple of a quarter.
    const float ex = std::sqrt((a * c) * (a * c) + (b * s) * (b * s));
    const float ey = std::sqrt((a * s) * (a * s) + (b * c) * (b * c));
    // The corner is not moved for the two extra pixels, so they extend the box only to the right
    // and downwards.
    AddShapeBox({ centreX - Trunc(ex), centreY - Trunc(ey), Trunc(2 * ex) + 2, Trunc(2 * ey) + 2 });
}

void ObjCollision::AddShapeBox(const Fw::TRect<int>& shape)
{
    // The first shape replaces the initial box of -1 values, which would otherwise pull the union
    // towards the screen's corner.
    if (mRects.size() + mEllipses.size() == 1) {
        mBox = shape;
    } else {
        // The far edges are taken before mX and mY change, since they depend on the old corner.
        // Boxes at x 10 with width 20 and at x 50 with width 10 join to x 10, width 50.
        const int right = std::max(mBox.mX + mBox.mWidth, shape.mX + shape.mWidth);
        const int bottom = std::max(mBox.mY + mBox.mHeight, shape.mY + shape.mHeight);
        mBox.mX = std::min(mBox.mX, shape.mX);
        mBox.mY = std::min(mBox.mY, shape.mY);
        mBox.mWidth = right - mBox.mX;
        mBox.mHeight = bottom - mBox.mY;
    }
    if (mAutoCentre) {
        mPosX = static_cast<float>(mBox.mX + mBox.mWidth / 2);
        mPosY = static_cast<float>(mBox.mY + mBox.mHeight / 2);
    }
}

bool ObjCollision::HitShapes(int x, int y) const
{
    for (const Rect& rect : mRects) {
        const float dx = static_cast<float>(x - (rect.x + rect.w / 2));
        const float dy = static_cast<float>(y - (rect.y + rect.h / 2));
        // The offset from the centre is turned back by the shape's angle, then measured from the
        // unturned left and top edges. For a 100 by 40 rectangle after a quarter turn, a point 45
        // below the centre gives u 95 and v 20, a hit. A width or height of zero or less can never
        // be hit.
        const float u = static_cast<float>(rect.w / 2) + rect.cos * dx + rect.sin * dy;
        const float v = static_cast<float>(rect.h / 2) + rect.cos * dy - rect.sin * dx;
        if (u > 0 && u < static_cast<float>(rect.w) && v > 0 && v < static_cast<float>(rect.h)) {
            return true;
        }
    }
    for (const Ellipse& ellipse : mEllipses) {
        const float dx = static_cast<float>(x) - ellipse.centreX;
        const float dy = static_cast<float>(y) - ellipse.centreY;
        const float u = ellipse.cos * dx + ellipse.sin * dy;
        const float v = ellipse.cos * dy - ellipse.sin * dx;
        const float a2 = ellipse.halfWidth * ellipse.halfWidth;
        const float b2 = ellipse.halfHeight * ellipse.halfHeight;
        // The ellipse equation multiplied by both squared half axes, which avoids dividing by an
        // axis of zero.
        if (u * u * b2 + v * v * a2 <= a2 * b2) {
            return true;
        }
    }
    return false;
}

void ObjCollision::DrawDebug(
    Graphics& g, const Fw::TPoint<int>& origin, std::uint32_t fillColor, std::uint32_t outlineColor)
{
    for (const Rect& rect : mRects) {
        Tesk::SGxRect shape(0, 0, rect.w, rect.h, fillColor, 0, outlineColor);
        DrawTurned(g, shape, static_cast<float>(rect.x + rect.w / 2 + origin.mX),
            static_cast<float>(rect.y + rect.h / 2 + origin.mY), rect.cos, rect.sin);
    }
    for (const Ellipse& ellipse : mEllipses) {
        // Larger ellipses get more segments: half axes of 50 and 30 give 80 / 30 + 5 = 7.
        const int segments = Trunc(ellipse.halfWidth + ellipse.halfHeight) / 30 + 5;
        Tesk::SGxEllipse shape({ ellipse.halfWidth, ellipse.halfHeight }, segments, outlineColor, fillColor);
        DrawTurned(g, shape, ellipse.centreX + static_cast<float>(origin.mX),
            ellipse.centreY + static_cast<float>(origin.mY), ellipse.cos, ellipse.sin);
    }
}

// Changes only the reported position; the shapes and the bounding box stay where they are, and
// shapes added later no longer move it.
void ObjCollision::SetPos(float x, float y, float z)
{
    mPosX = x;
    mPosY = y;
    mPosZ = z;
    mAutoCentre = false;
}
