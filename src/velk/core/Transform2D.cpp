/*
 * Builds, applies, combines and inverts 3x3 mappings of the plane that carry a separate depth
 * offset. The factories set the matrix together with its kind flags, Multiply merges the flags,
 * and Invert picks the cheapest formula that the flags allow. A matrix edited without its flags
 * would therefore be inverted wrongly, or not divided by w in TransformPoint.
 */
#include "velk/core/Transform2D.h"

#include <cmath>
#include <utility>

namespace {

// Determinants below this magnitude count as singular.
constexpr float kSingular = 1e-10f;

} // namespace

Transform2D Transform2D::Translation(float x, float y, float z)
{
    Transform2D t;
    t.tx = x;
    t.ty = y;
    t.tz = z;
    return t;
}

Transform2D Transform2D::Scale(float x, float y, float z, float sx, float sy)
{
    Transform2D t = Translation(x, y, z);
    t.kind = KindScale;
    t.m00 = sx;
    t.m11 = sy;
    return t;
}

Transform2D Transform2D::Rotation(float x, float y, float z, float c, float s)
{
    Transform2D t = Translation(x, y, z);
    t.kind = KindLinear;
    t.m00 = c;
    t.m01 = -s;
    t.m10 = s;
    t.m11 = c;
    return t;
}

Transform2D Transform2D::FromQuad(Point q0, Point q1, Point q2, Point q3)
{
    Transform2D t = Translation(q0.x, q0.y);
    // The two flags together match none of the single-kind shortcuts in Invert, so the general 2x2
    // inverse is used.
    t.kind = KindScale | KindLinear;
    t.m00 = q3.x - q0.x;
    t.m10 = q3.y - q0.y;
    t.m01 = q1.x - q0.x;
    t.m11 = q1.y - q0.y;

    // (l, m) is how far the fourth corner lies from where a parallelogram would put it.
    const float l = q0.x - q3.x + q2.x - q1.x;
    const float m = q0.y - q3.y + q2.y - q1.y;
    if (l * l + m * m <= 1e-10f)
        return t;

    t.kind |= KindProjective;
    const float tt = q1.y - q2.y;
    const float u = q3.x - q2.x;
    const float v = q1.x - q2.x;
    const float o = q3.y - q2.y;
    const float d = tt * u - v * o;
    // The outer corners give no solvable system. With p0 and p1 still 0, clearing p2 makes w = 0
    // everywhere, so TransformPoint skips the division and sends each point to (0, 0).
    if (d * d < 1e-20f) {
        t.m00 = t.m01 = t.m10 = t.m11 = 0;
        t.tx = t.ty = 0;
        t.p2 = 0;
        return t;
    }
    // Example: q0 (0,0), q1 (0,1), q2 (2,2), q3 (1,0) give l = m = 1, d = -3 and p0 = p1 = -1/3.
    // Then m00 = m11 = 2/3, and (1,1) maps to (2/3) / (1/3) = 2 on both axes, which is q2.
    t.p0 = (l * tt - m * v) / d;
    t.p1 = (m * u - l * o) / d;
    // At (1,0) the divisor is 1 + p0, so the column grows by p0 * q3 to make the quotient come out
    // as q3 again. The second column does the same for q1.
    t.m00 += t.p0 * q3.x;
    t.m10 += t.p0 * q3.y;
    t.m01 += t.p1 * q1.x;
    t.m11 += t.p1 * q1.y;
    return t;
}

void Transform2D::TransformPoint(float& x, float& y) const
{
    // Both rows and w need the incoming x and y, so nothing is written back until all three are
    // known.
    const float nx = m00 * x + m01 * y + tx;
    const float ny = m10 * x + m11 * y + ty;
    const float w = p0 * x + p1 * y + p2;
    x = nx;
    y = ny;
    // A point that maps to infinity (w = 0, or every point of a degenerate quad mapping) keeps
    // finite coordinates rather than turning into inf or NaN.
    if ((kind & KindProjective) && w != 0) {
        x /= w;
        y /= w;
    }
}

void Transform2D::TransformPoint3(float& x, float& y, float& z) const
{
    TransformPoint(x, y);
    z += tz;
}

Transform2D Transform2D::Multiply(const Transform2D& o) const
{
    Transform2D r;
    // The union keeps the shortcuts valid: two rotations stay a rotation, while a scale with a
    // rotation gets both flags and takes the general inverse.
    r.kind = kind | o.kind;
    r.m00 = o.m00 * m00 + o.m01 * m10 + o.tx * p0;
    r.m01 = o.m00 * m01 + o.m01 * m11 + o.tx * p1;
    r.tx = o.m00 * tx + o.m01 * ty + o.tx * p2;
    r.m10 = o.m10 * m00 + o.m11 * m10 + o.ty * p0;
    r.m11 = o.m10 * m01 + o.m11 * m11 + o.ty * p1;
    r.ty = o.m10 * tx + o.m11 * ty + o.ty * p2;
    r.p0 = o.p0 * m00 + o.p1 * m10 + o.p2 * p0;
    r.p1 = o.p0 * m01 + o.p1 * m11 + o.p2 * p1;
    r.p2 = o.p0 * tx + o.p1 * ty + o.p2 * p2;
    r.tz = 0;
    return r;
}

bool Transform2D::Invert()
{
    if (kind == KindTranslation) {
        tx = -tx;
        ty = -ty;
        tz = -tz;
        return true;
    }
    if (kind == KindScale) {
        if (m00 == 0 || m11 == 0)
            return false;
        m00 = 1 / m00;
        m11 = 1 / m11;
        // Uses the reciprocal just stored: scale 2 with tx = 6 becomes scale 0.5 with tx = -3,
        // which takes 8 back to 1.
        tx = -tx * m00;
        ty = -ty * m11;
        tz = -tz;
        return true;
    }
    if (kind == KindLinear) {
        // A rotation: its inverse is its transpose.
        const float ntx = -(m00 * tx + m10 * ty);
        const float nty = -(m01 * tx + m11 * ty);
        std::swap(m01, m10);
        tx = ntx;
        ty = nty;
        tz = -tz;
        return true;
    }

    const float det = m00 * m11 - m01 * m10;
    if (std::fabs(det) < kSingular)
        return false;
    const float i00 = m11 / det;
    const float i01 = -m01 / det;
    const float i10 = -m10 / det;
    const float i11 = m00 / det;
    // (a, b) = (linear part)^-1 x translation.
    const float a = i00 * tx + i01 * ty;
    const float b = i10 * tx + i11 * ty;

    if (!(kind & KindProjective)) {
        m00 = i00;
        m01 = i01;
        m10 = i10;
        m11 = i11;
        tx = -a;
        ty = -b;
        tz = -tz;
        return true;
    }

    // For p = (0, 0, 1) this yields d = r = -1, hence p2 = 1 and tx = -a, the same as the affine
    // branch. The members are first written after this last test, so a failure leaves the
    // transform as it was.
    const float d = p0 * a + p1 * b - p2;
    if (d * d < 1e-20f)
        return false;
    const float r = 1 / d;
    const float e = p0 * i00 + p1 * i10;
    const float f = p0 * i01 + p1 * i11;
    p0 = r * e;
    p1 = r * f;
    p2 = -r;
    m00 = i00 - a * p0;
    m01 = i01 - a * p1;
    m10 = i10 - b * p0;
    m11 = i11 - b * p1;
    tx = a * r;
    ty = b * r;
    return true;
}
