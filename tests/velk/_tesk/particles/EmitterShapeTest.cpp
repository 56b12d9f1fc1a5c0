/*
 * Checks the shapes that choose where particles appear: ellipse, rectangle and image mask. Info
 * and MakeMask build the input for CreateEmitterShape, which returns a shape or throws with a
 * message. RandomPoint then draws points around the centre from one shared generator, and
 * GetColorAt gives the tint at a point. The fixture seeds that generator before each test, so the
 * random points are repeatable.
 */
#include "velk/_tesk/particles/EmitterShape.h"

#include "velk/_tesk/particles/ParticleRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

namespace {

using Tesk::Color;
using Tesk::emitter_shape_info;
using Tesk::emitter_shape_ptr;

// A mask whose pixels encode their place: red = column, green = row, alpha from alphaAt.
Tesk::ImageBitsPtr MakeMask(int width, int height, const std::function<int(int, int)>& alphaAt)
{
    Tesk::ImageBitsPtr mask = new ImageLib::ImageBits;
    mask->Create(width, height);
    std::uint32_t* pixels = mask->LockBits(false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels[y * width + x]
                = (std::uint32_t(alphaAt(x, y)) << 24) | (std::uint32_t(x) << 16) | (std::uint32_t(y) << 8);
    }
    return mask;
}

// The size is the full width and height, so 100 by 50 gives half sizes of 50 and 25. The path is
// set even without a mask because the error message quotes it.
emitter_shape_info Info(float w, float h, float hollow = 0, Tesk::ImageBitsPtr mask = nullptr)
{
    emitter_shape_info info;
    info.size = { w, h };
    info.hollow = hollow;
    info.maskPath = "particles/mask.png";
    info.mask = std::move(mask);
    return info;
}

class EmitterShapeTest : public ::testing::Test {
protected:
    void SetUp() override { Tesk::ParticleGenerator().SetState(Tesk::kParticleGeneratorSeed); }
};

TEST_F(EmitterShapeTest, CreationFailsWithTheShapesMessages)
{
    // Type names are case-sensitive: "Mask" is unknown even with a good mask. An image without
    // pixels fails just like a null one.
    struct Case {
        const char* type;
        Tesk::ImageBitsPtr mask;
        const char* message;
    } cases[] = {
        { "Mask", MakeMask(4, 4, [](int, int) { return 255; }), "Unknown emitter type \"Mask\"" },
        { "circle", nullptr, "Unknown emitter type \"circle\"" },
        { "", nullptr, "Unknown emitter type \"\"" },
        { "mask", nullptr, "cant open mask file : \"particles/mask.png\"" },
        { "mask", new ImageLib::ImageBits, "cant open mask file : \"particles/mask.png\"" }, // no pixels
    };
    for (const Case& c : cases) {
        try {
            // Reaching the line after this call means that nothing was thrown, which is itself a
            // failure.
            Tesk::CreateEmitterShape(c.type, Info(100, 50, 0, c.mask));
            ADD_FAILURE() << "made a shape of type \"" << c.type << "\"";
        } catch (const Tesk::emitter_shape_creation_exception& failure) {
            EXPECT_STREQ(failure.what(), c.message);
        }
    }
}

TEST_F(EmitterShapeTest, FullShapesStayInsideTheirOutline)
{
    const emitter_shape_ptr ellipse = Tesk::CreateEmitterShape("ellipse", Info(100, 50));
    const emitter_shape_ptr rectangle = Tesk::CreateEmitterShape("rectangle", Info(100, 50));
    float widest = 0;
    for (int i = 0; i < 2000; ++i) {
        const TVector2<float> e = ellipse->RandomPoint();
        // The ellipse equation with half axes 50 and 25; the extra 0.0001 allows for float
        // rounding.
        EXPECT_LE((e.x / 50) * (e.x / 50) + (e.y / 25) * (e.y / 25), 1.0001f);
        const TVector2<float> r = rectangle->RandomPoint();
        EXPECT_LE(std::fabs(r.x), 50);
        EXPECT_LE(std::fabs(r.y), 25);
        widest = std::max(widest, std::fabs(r.x));
    }
    EXPECT_GT(widest, 49); // the whole width is reached
    for (const emitter_shape_ptr& shape : { ellipse, rectangle }) {
        EXPECT_EQ(shape->GetHalfSize(), TVector2<float>(50, 25));
        EXPECT_EQ(shape->GetColorAt({ 3, 4 }), Color::White); // no tint
    }
}

TEST_F(EmitterShapeTest, HollowShapesLeaveTheMiddleEmpty)
{
    const emitter_shape_ptr rectangle = Tesk::CreateEmitterShape("rectangle", Info(100, 50, 0.5f));
    const emitter_shape_ptr ellipse = Tesk::CreateEmitterShape("ellipse", Info(100, 50, 0.5f));
    for (int i = 0; i < 2000; ++i) {
        // Both coordinates avoid the inner band at once: only the corner areas emit.
        const TVector2<float> r = rectangle->RandomPoint();
        EXPECT_GE(std::fabs(r.x), 25);
        EXPECT_LE(std::fabs(r.x), 50);
        EXPECT_GE(std::fabs(r.y), 12.5f);
        EXPECT_LE(std::fabs(r.y), 25);
        const TVector2<float> e = ellipse->RandomPoint();
        // With hollow 0.5 the inner ellipse has half axes 25 and 12.5. A point must lie within the
        // outer one and outside the inner one.
        const float outer = (e.x / 50) * (e.x / 50) + (e.y / 25) * (e.y / 25);
        const float inner = (e.x / 25) * (e.x / 25) + (e.y / 12.5f) * (e.y / 12.5f);
        EXPECT_LE(outer, 1.0001f);
        EXPECT_GE(inner, 0.9999f);
    }
    EXPECT_EQ(rectangle->GetHalfSize(), TVector2<float>(50, 25));
}

TEST_F(EmitterShapeTest, MaskColourIsThePixelUnderThePoint)
{
    // 64 pixels on a width of 100: 0.63 pixels per unit around column 32.
    const emitter_shape_ptr shape
        = Tesk::CreateEmitterShape("mask", Info(100, 100, 0, MakeMask(64, 64, [](int, int) { return 200; })));
    // For (10, -10) the offset is 6.3 pixels, rounded to 6: column 32 + 6 = 38 and row 32 - 6 =
    // 26. The value 1e30 does not fit an int, and converting it unclamped would be undefined.
    struct Case {
        float x, y;
        int column, row;
    } cases[] = {
        { 0, 0, 32, 32 }, { 50, 0, 63, 32 }, // 32 + 32 (31.5 rounds to even) = 64, clamped to 63
        { -50, 0, 0, 32 }, // 32 - 32
        { 1e30f, -1e30f, 63, 0 }, // far away: clamped
        { 10, -10, 38, 26 }, // 6.3 rounds to 6
    };
    for (const Case& c : cases) {
        const Color color = shape->GetColorAt({ c.x, c.y });
        EXPECT_EQ(color.r, c.column) << c.x << ", " << c.y;
        EXPECT_EQ(color.g, c.row) << c.x << ", " << c.y;
        EXPECT_EQ(color.a, 200);
    }
}

TEST_F(EmitterShapeTest, MaskPointsGatherOnOpaquePixels)
{
    // Only the right half of the mask is opaque.
    const emitter_shape_ptr shape = Tesk::CreateEmitterShape(
        "mask", Info(100, 100, 0, MakeMask(65, 65, [](int x, int) { return x > 32 ? 255 : 0; })));
    int right = 0;
    for (int i = 0; i < 500; ++i)
        right += shape->RandomPoint().x > 0 ? 1 : 0;
    // A point lands on the left only if all ten samples miss the opaque half, roughly one time in
    // 1024. That is about half a point in 500, so 495 leaves ample room.
    EXPECT_GE(right, 495);
}

TEST_F(EmitterShapeTest, TransparentMaskStillYieldsItsFirstSample)
{
    const emitter_shape_ptr shape
        = Tesk::CreateEmitterShape("mask", Info(100, 50, 0, MakeMask(8, 8, [](int, int) { return 0; })));
    // Starts from the seed that SetUp gave the shared generator and repeats its draws: x first,
    // then y. The 18 further numbers stand for the other nine samples, so equal states at the end
    // prove that exactly 20 were drawn.
    Tesk::ParticleRandom reference(Tesk::kParticleGeneratorSeed);
    const float x = reference.Uniform(-50, 50);
    const float y = reference.Uniform(-25, 25);
    for (int i = 2; i < 20; ++i)
        reference.Next15();

    const TVector2<float> point = shape->RandomPoint();
    EXPECT_FLOAT_EQ(point.x, x);
    EXPECT_FLOAT_EQ(point.y, y);
    // Ten samples of two numbers each were drawn before giving up.
    EXPECT_EQ(Tesk::ParticleGenerator().GetState(), reference.GetState());
}

TEST_F(EmitterShapeTest, SetSizeResizesEveryKindAndClonesAreIndependent)
{
    const Tesk::ImageBitsPtr mask = MakeMask(16, 16, [](int, int) { return 255; });
    for (const char* type : { "ellipse", "rectangle", "mask" }) {
        const emitter_shape_ptr shape = Tesk::CreateEmitterShape(type, Info(100, 50, 0.25f, mask));
        const emitter_shape_ptr copy = shape->Clone();
        // Only the copy is resized, so the original must keep 50 by 25.
        copy->SetSize({ 200, 200 });
        EXPECT_EQ(copy->GetHalfSize(), TVector2<float>(100, 100)) << type;
        EXPECT_EQ(shape->GetHalfSize(), TVector2<float>(50, 25)) << type;
        for (int i = 0; i < 200; ++i) {
            const TVector2<float> p = copy->RandomPoint();
            EXPECT_LE(std::fabs(p.x), 100) << type;
            EXPECT_LE(std::fabs(p.y), 100) << type;
        }
    }
    // A clone of a mask shape shares the mask image.
    const emitter_shape_ptr shape = Tesk::CreateEmitterShape("mask", Info(100, 50, 0, mask));
    const emitter_shape_ptr copy = shape->Clone();
    // The cast is valid because type "mask" makes exactly this template instance. Comparing
    // pointers shows that only the image is shared, while the size belongs to each clone.
    EXPECT_EQ(static_cast<Tesk::emitter_shape_t<Tesk::mask_random>&>(*copy).random.mask, mask);
}

TEST_F(EmitterShapeTest, ZeroSizedMaskEmitsAtItsCentre)
{
    // A zero size leaves no scale from units to pixels, yet the lookup must still find the middle.
    // In a 9 by 9 mask that is pixel (4, 4), the only opaque one, so alpha 255 proves the right
    // pixel was read.
    const emitter_shape_ptr shape = Tesk::CreateEmitterShape(
        "mask", Info(0, 0, 0, MakeMask(9, 9, [](int x, int y) { return x == 4 && y == 4 ? 255 : 0; })));
    const TVector2<float> point = shape->RandomPoint();
    EXPECT_EQ(point, TVector2<float>(0, 0));
    EXPECT_EQ(shape->GetColorAt(point).a, 255);
}

} // namespace
