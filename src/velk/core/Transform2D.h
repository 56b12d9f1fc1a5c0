#pragma once

// A 2D affine or projective mapping with a depth offset:
//   x' = (m00 x + m01 y + tx) / w,  y' = (m10 x + m11 y + ty) / w,  w = p0 x + p1 y + p2
// where the division happens only for projective transforms, and z' = z + tz. The kind flags say
// which shortcuts are valid, so the matrix must agree with them (kind 0 has the identity linear part
// and p = (0, 0, 1)).
class Transform2D {
public:
    enum Kind : int {
        KindTranslation = 0,
        KindScale = 1,
        KindLinear = 2, // rotation, or any linear part when combined with KindScale
        KindProjective = 4,
    };

    struct Point {
        float x = 0;
        float y = 0;
    };

    int kind = KindTranslation;
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    float p0 = 0, p1 = 0, p2 = 1;
    float tx = 0, ty = 0;
    float tz = 0;

    // The identity.
    Transform2D() = default;

    static Transform2D Translation(float x, float y, float z = 0);
    // Scales by (sx, sy), then moves by (x, y, z).
    static Transform2D Scale(float x, float y, float z, float sx, float sy);
    // Turns by the angle whose cosine is c and sine is s, then moves by (x, y, z).
    static Transform2D Rotation(float x, float y, float z, float c, float s);
    // Maps the unit square's corners (0,0), (0,1), (1,1), (1,0) onto q0, q1, q2, q3: affine when the
    // quadrilateral is a parallelogram, projective otherwise, all zero when it is degenerate.
    static Transform2D FromQuad(Point q0, Point q1, Point q2, Point q3);

    // Maps (x, y) in place. A projective point with w = 0 keeps the undivided values.
    void TransformPoint(float& x, float& y) const;
    void TransformPoint3(float& x, float& y, float& z) const;

    // The transform that applies this one first and then other (the matrix product other x this).
    // Its kind is the union of both kinds; its depth offset is 0.
    Transform2D Multiply(const Transform2D& other) const;

    // Inverts in place, using the kind's shortcut. False, and nothing changed, when the transform
    // cannot be inverted.
    bool Invert();
};
