/*
 * Checks the 2D transform: its factories, point mapping, products, inversion and the mapping of
 * the unit square onto four corners. Results are mostly judged by where sample points land, with
 * the kind field checked beside them, since it tells plain, affine and projective transforms
 * apart. The depth offset tz is followed separately because mapping a 2D point does not show it.
 * Failed inversions are compared field by field.
 */
#include "velk/core/Transform2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Point = Transform2D::Point;

// Takes the point by value, because TransformPoint overwrites its arguments; the caller's point
// stays usable as the expected value.
Point Map(const Transform2D& t, Point p)
{
    t.TransformPoint(p.x, p.y);
    return p;
}

// A tolerance of 0 demands exact equality, which the callers use where small whole numbers leave
// no rounding.
void ExpectNear(Point actual, Point expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// Compares exactly, without tolerance, since it serves to show that nothing was written at all.
bool SameFields(const Transform2D& a, const Transform2D& b)
{
    return a.kind == b.kind && a.m00 == b.m00 && a.m01 == b.m01 && a.m10 == b.m10 && a.m11 == b.m11
        && a.p0 == b.p0 && a.p1 == b.p1 && a.p2 == b.p2 && a.tx == b.tx && a.ty == b.ty && a.tz == b.tz;
}

// An invertible affine sample: its determinant is 2 * 3 - 1 * 0.5 = 5.5. The kind is set by hand
// because the matrix fields are written directly and not through a factory.
Transform2D Affine()
{
    Transform2D t;
    t.kind = Transform2D::KindScale | Transform2D::KindLinear;
    t.m00 = 2;
    t.m01 = 1;
    t.m10 = 0.5f;
    t.m11 = 3;
    t.tx = 7;
    t.ty = -2;
    t.tz = 4;
    return t;
}

// A trapezoid, so the mapping is projective.
Transform2D Trapezoid()
{
    return Transform2D::FromQuad({ 10, 10 }, { 0, 110 }, { 120, 110 }, { 60, 10 });
}

TEST(Transform2DTest, FactoriesAndPointMapping)
{
    const Transform2D identity;
    EXPECT_EQ(identity.kind, 0);
    ExpectNear(Map(identity, { 3, -4 }), { 3, -4 }, 0, "identity");

    const Transform2D move = Transform2D::Translation(5, 6);
    EXPECT_EQ(move.kind, Transform2D::KindTranslation);
    EXPECT_EQ(move.tz, 0);
    ExpectNear(Map(move, { 1, 1 }), { 6, 7 }, 0, "translation");

    float x = 1, y = 2, z = 3;
    // The third argument is the depth offset, 0 when left out: 3 + 10 = 13.
    Transform2D::Translation(1, 1, 10).TransformPoint3(x, y, z);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(z, 13);

    const Transform2D scale = Transform2D::Scale(1, 2, 0, 3, 4);
    EXPECT_EQ(scale.kind, Transform2D::KindScale);
    // The factors act about the origin and the offset is added afterwards: 1 * 3 + 1 = 4 and 1 * 4
    // + 2 = 6.
    ExpectNear(Map(scale, { 1, 1 }), { 4, 6 }, 0, "scale");

    // The last two arguments are the cosine and the sine, so 0 and 1 make an exact quarter turn
    // that carries the x axis onto the y axis.
    const Transform2D quarterTurn = Transform2D::Rotation(0, 0, 0, 0, 1);
    EXPECT_EQ(quarterTurn.kind, Transform2D::KindLinear);
    ExpectNear(Map(quarterTurn, { 1, 0 }), { 0, 1 }, 0, "rotation");
    ExpectNear(Map(quarterTurn, { 0, 1 }), { -1, 0 }, 0, "rotation");
}

TEST(Transform2DTest, MultiplyAppliesThisFirst)
{
    const Transform2D move = Transform2D::Translation(10, 0, 5);
    const Transform2D scale = Transform2D::Scale(0, 0, 7, 2, 2);
    const Transform2D moveThenScale = move.Multiply(scale);
    // Order matters: (1 + 10) * 2 = 22 here, while scaling first gives 1 * 2 + 10 = 12 below.
    ExpectNear(Map(moveThenScale, { 1, 0 }), { 22, 0 }, 0, "move then scale");
    EXPECT_EQ(moveThenScale.kind, Transform2D::KindScale);
    // The factors have depths 5 and 7, yet the product has 0: a product does not carry depth over.
    EXPECT_EQ(moveThenScale.tz, 0);
    ExpectNear(Map(scale.Multiply(move), { 1, 0 }), { 12, 0 }, 0, "scale then move");

    // With a projective factor the product still maps as the two in a row.
    const Transform2D quad = Trapezoid();
    const Transform2D affine = Affine();
    for (const Transform2D& product : { quad.Multiply(affine), affine.Multiply(quad) }) {
        // One projective factor, on either side, makes the product projective.
        EXPECT_EQ(product.kind, 7);
    }
    for (Point p : std::vector<Point> { { 0.25f, 0.5f }, { 1, 1 }, { 0.9f, 0.1f } }) {
        ExpectNear(Map(quad.Multiply(affine), p), Map(affine, Map(quad, p)), 1e-3f, "quad then affine");
        // The affine step first carries the points far outside the unit square, with x above 7,
        // and this comparison allows a wider error than the one before.
        ExpectNear(Map(affine.Multiply(quad), p), Map(quad, Map(affine, p)), 1e-2f, "affine then quad");
    }
}

TEST(Transform2DTest, InvertByKind)
{
    const float angle = 0.6f;
    struct Case {
        std::string name;
        Transform2D t;
        // Whether the inverse has the opposite depth offset; the translation with tz = 5 must come
        // back with -5.
        bool depthNegated;
    } cases[] = {
        { "translation", Transform2D::Translation(3, -4, 5), true },
        { "scale", Transform2D::Scale(1, 2, 3, 2, -0.5f), true },
        { "rotation", Transform2D::Rotation(4, 5, 6, std::cos(angle), std::sin(angle)), true },
        { "affine", Affine(), true },
        { "projective", Trapezoid(), false },
    };
    const std::vector<Point> samples { { 0, 0 }, { 1, 0 }, { 0.3f, 0.7f }, { 0.8f, 0.9f }, { -0.5f, 0.25f } };
    for (const Case& c : cases) {
        // Invert works in place, so a copy is inverted and the original stays for the comparison.
        Transform2D inverse = c.t;
        ASSERT_TRUE(inverse.Invert()) << c.name;
        EXPECT_EQ(inverse.kind, c.t.kind) << c.name;
        EXPECT_EQ(inverse.tz, c.depthNegated ? -c.t.tz : c.t.tz) << c.name;
        // Multiply applies its left side first, so this product should map each sample back onto
        // itself. It checks the product and the inverse together, beside mapping the points in two
        // steps.
        const Transform2D roundTrip = c.t.Multiply(inverse);
        for (Point p : samples) {
            ExpectNear(Map(inverse, Map(c.t, p)), p, 1e-4f, c.name + " inverse after transform");
            ExpectNear(Map(roundTrip, p), p, 1e-4f, c.name + " product");
        }
    }
}

TEST(Transform2DTest, FailedInversionLeavesTransformUnchanged)
{
    // The x factor is 0, so every point falls onto one vertical line and no inverse exists.
    Transform2D flat = Transform2D::Scale(1, 2, 3, 0, 2);

    Transform2D singular;
    // The rows are multiples of one another: 1 * 4 - 2 * 2 = 0.
    singular.kind = Transform2D::KindScale | Transform2D::KindLinear;
    singular.m00 = 1;
    singular.m01 = 2;
    singular.m10 = 2;
    singular.m11 = 4;

    Transform2D projectiveSingular = singular;
    // Same zero determinant, but now with the projective kind, so that this kind of inversion has
    // to refuse it as well.
    projectiveSingular.kind |= Transform2D::KindProjective;
    projectiveSingular.p0 = 0.1f;

    // Identity linear part and translation (1, 0): d = p0 * 1 + p1 * 0 - p2 = 0.
    Transform2D projectiveFlat = Transform2D::Translation(1, 0);
    projectiveFlat.kind = 7;
    projectiveFlat.p0 = 1;

    for (Transform2D t : { flat, singular, projectiveSingular, projectiveFlat }) {
        // A caller may go on using a transform that could not be inverted, so a refusal must come
        // before the first field is changed.
        const Transform2D before = t;
        EXPECT_FALSE(t.Invert());
        EXPECT_TRUE(SameFields(t, before));
    }
}

TEST(Transform2DTest, QuadMappingHitsTheCorners)
{
    // Listed in the order in which FromQuad takes its corners, so index i means the same corner in
    // both arrays.
    const std::vector<Point> unit { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
    struct Case {
        std::string name;
        Point q[4];
        // 3 for a parallelogram, where opposite corners have equal sums: 10 + 115 = 15 + 110 and
        // 20 + 70 = 60 + 30. The trapezoid has 10 + 120 against 0 + 60 and needs the projective 7.
        int kind;
    } cases[] = {
        { "square onto itself", { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } }, 3 },
        { "parallelogram", { { 10, 20 }, { 15, 60 }, { 115, 70 }, { 110, 30 } }, 3 },
        { "trapezoid", { { 10, 10 }, { 0, 110 }, { 120, 110 }, { 60, 10 } }, 7 },
        { "irregular", { { 100, 50 }, { 80, 300 }, { 400, 380 }, { 350, 20 } }, 7 },
    };
    for (const Case& c : cases) {
        const Transform2D t = Transform2D::FromQuad(c.q[0], c.q[1], c.q[2], c.q[3]);
        EXPECT_EQ(t.kind, c.kind) << c.name;
        EXPECT_EQ(t.tz, 0) << c.name;
        for (int i = 0; i < 4; ++i)
            ExpectNear(Map(t, unit[i]), c.q[i], 1e-3f, c.name + " corner " + std::to_string(i));

        // A projective mapping keeps incidence: the square's centre goes to where the diagonals cross.
        const Point a = c.q[0], b = c.q[2], p = c.q[1], q = c.q[3];
        // Cross product of the two diagonals; it is zero only if they are parallel, which none of
        // these quads has.
        const float denom = (b.x - a.x) * (q.y - p.y) - (b.y - a.y) * (q.x - p.x);
        // Fraction of the way from a to b at which the diagonals cross. For the trapezoid it is
        // -5000 / -17000, about 0.294, which gives roughly (42.4, 39.4). The mean of its corners
        // would be (47.5, 60), so a mapping that is merely bilinear fails here.
        const float s = ((p.x - a.x) * (q.y - p.y) - (p.y - a.y) * (q.x - p.x)) / denom;
        ExpectNear(Map(t, { 0.5f, 0.5f }), { a.x + s * (b.x - a.x), a.y + s * (b.y - a.y) }, 1e-3f,
            c.name + " centre");

        Transform2D inverse = t;
        ASSERT_TRUE(inverse.Invert()) << c.name;
        for (int i = 0; i < 4; ++i)
            ExpectNear(Map(inverse, c.q[i]), unit[i], 1e-4f, c.name + " inverse corner " + std::to_string(i));
    }
}

TEST(Transform2DTest, DegenerateQuadCollapsesToTheOrigin)
{
    // Four points on a line that do not form a parallelogram.
    const Transform2D t = Transform2D::FromQuad({ 0, 0 }, { 1, 0 }, { 5, 0 }, { 2, 0 });
    EXPECT_EQ(t.kind, 7);
    EXPECT_EQ(t.m00, 0);
    EXPECT_EQ(t.m11, 0);
    EXPECT_EQ(t.tx, 0);
    EXPECT_EQ(t.p2, 0);
    // With these fields at zero the mapping must still give a plain (0, 0) and not the NaN of a
    // division of zero by zero.
    const Point p = Map(t, { 0.5f, 0.5f });
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);

    Transform2D inverse = t;
    EXPECT_FALSE(inverse.Invert());
}

} // namespace
