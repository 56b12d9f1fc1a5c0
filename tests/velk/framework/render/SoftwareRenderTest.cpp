/*
 * Checks that MemoryImageRender draws images, quads and rotated pictures into an image in memory
 * with exact pixel results, and that it survives bad or unsupported input. A test constructs the
 * renderer on a target, which clears it, may then repaint it with Paint, draws directly or through
 * a Graphics context, and inspects the target's pixels. Colour and mode travel in the renderer's
 * mDrawState and positions through its transform stack, so both carry over from one draw to the
 * next until reset. The report tests also switch a global developer flag, and the last test
 * compares a whole scene with a stored picture.
 */
#include "velk/framework/render/SoftwareRender.h"

#include "platform/fake/FakeMessageBox.h"
#include "support/GoldenImage.h"
#include "support/ImageFixtures.h"
#include "support/ScopedLog.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace SoftwareRenderTest {

using Fw::MemoryImage;
using Fw::MemoryImageRender;
using Fw::TRect;

namespace {

using ImagePtr = TestSupport::MemoryImagePtr;
using TestSupport::MakeFilled;
using TestSupport::MakeImage;

std::vector<std::uint32_t> Pixels(MemoryImage& image)
{
    // The two pointers select the vector's iterator constructor, so this is a copy that later
    // drawing does not alter.
    return { image.GetBits(), image.GetBits() + std::size_t(image.GetWidth()) * image.GetHeight() };
}

std::uint32_t SoftwarePixelAt(MemoryImage& image, int x, int y)
{
    // Row-major lookup without a bounds check; callers pass coordinates inside the image.
    return image.GetBits()[std::size_t(y) * image.GetWidth() + x];
}

// Fills the target after the renderer cleared it, and tells it what its alpha now is.
void Paint(MemoryImage& target, std::uint32_t pixel)
{
    std::uint32_t* bits = target.LockBits(false);
    std::fill_n(bits, std::size_t(target.GetWidth()) * target.GetHeight(), pixel);
    // The clear left the target marked as transparent, and blending depends on that mark. Without
    // this call an opaque background could still be blended as a transparent one.
    target.CheckAlpha();
}

// The pixels that differ from value, as (x, y) pairs.
std::vector<std::pair<int, int>> Changed(MemoryImage& image, std::uint32_t value)
{
    // Scanning row by row sorts the pairs by y, then x. Tests that compare against a written list
    // rely on this order, not on the order of drawing.
    std::vector<std::pair<int, int>> changed;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (SoftwarePixelAt(image, x, y) != value)
                changed.emplace_back(x, y);
    return changed;
}

} // namespace

TEST(SoftwareRenderTest, ConstructionClearsTheTargetAndClipsToIt)
{
    ImagePtr target = MakeFilled(5, 4, 0xFF336699);
    // Starting from an opaque target with neither flag set proves that the transparent flag seen
    // below comes from the constructor.
    ASSERT_EQ(target->mState & (MemoryImage::StateHasTransparent | MemoryImage::StateHasPartialAlpha), 0);
    MemoryImageRender render(*target);
    // 5 × 4 pixels, each cleared to 0, alpha included.
    EXPECT_EQ(Pixels(*target), std::vector<std::uint32_t>(20, 0));
    EXPECT_EQ(render.GetTargetRect(), TRect<int>(0, 0, 5, 4));
    EXPECT_EQ(render.GetClipTop(), 0);
    EXPECT_EQ(render.GetTransformTop(), 0);
    EXPECT_FALSE(render.mDrawState.smooth);
    // The cleared target counts as transparent: a half-transparent pixel keeps its alpha.
    EXPECT_NE(target->mState & MemoryImage::StateHasTransparent, 0);
    ImagePtr source = MakeFilled(1, 1, 0x80FF0000);
    render.BlitImage(source.get(), 1, 1, { 0, 0, 1, 1 });
    // Alpha 0x80 survives, while red loses one step in the blend: 255 × 255 >> 8 = 254.
    EXPECT_EQ(SoftwarePixelAt(*target, 1, 1), 0x80FE0000u);
}

TEST(SoftwareRenderTest, PositionsNearWholePixelsBlitOthersGoSubPixel)
{
    struct Case {
        const char* name;
        float x, y;
        int drawMode;
        std::uint32_t expected; // at (10, 20)
    };
    // Both paths reach pixel (10, 20), so the value found there tells which one ran. Mode 2
    // separates them most sharply: the whole-pixel blit leaves the cleared target alone, the
    // sub-pixel path adds colour.
    const Case cases[] = {
        // Whole pixels: the transparent-target blend of 0x80FF0000 (k = 255).
        { "whole", 10, 20, 0, 0x80FE0000 },
        { "within 0.01", 10.004f, 20.004f, 0, 0x80FE0000 },
        // Sub-pixel: A = 127, red 126 × 256 / 127.
        { "half pixel", 10.5f, 20, 0, 0x7EFD0000 },
        { "mode 2 at whole pixels", 10, 20, 2, 0x00000000 },
        // Additive sub-pixel: 255 × 127 >> 8 added to black; alpha stays 0.
        { "mode 2 at a half pixel", 10.5f, 20, 2, 0x007E0000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr target = MakeFilled(32, 32, 0);
        MemoryImageRender render(*target);
        render.mDrawState.drawMode = c.drawMode;
        ImagePtr source = MakeFilled(2, 2, 0x80FF0000);
        const float position[2] = { c.x, c.y };
        // A null source rectangle stands for the whole image, and a null destination keeps the
        // image's own size at the given position.
        render.DrawImageScaled(source.get(), position, nullptr, false, nullptr);
        EXPECT_EQ(SoftwarePixelAt(*target, 10, 20), c.expected)
            << std::hex << SoftwarePixelAt(*target, 10, 20);
    }
}

TEST(SoftwareRenderTest, StretchedWhenSizesDifferOrMirrored)
{
    // One flat colour hides the reversal of columns, so the mirrored case is recognised by the
    // path it takes: the stretch turns 0xC8 into 200 × 255 >> 8 = 0xC7, where the plain copy keeps
    // 0xC8.
    ImagePtr source = MakeFilled(2, 2, 0xFFC86432);
    for (bool mirror : { false, true }) {
        SCOPED_TRACE(mirror);
        ImagePtr target = MakeFilled(8, 8, 0);
        MemoryImageRender render(*target);
        Paint(*target, 0xFF000000);
        const float position[2] = { 1, 2 };
        // Equal in size to the source, so mirroring alone decides between copy and stretch. Moved
        // by position (1, 2), its corner (2, 3) comes to (3, 5), the pixel read below.
        const TRect<int> same(2, 3, 2, 2);
        render.DrawImageScaled(source.get(), position, nullptr, mirror, &same);
        // Opaque onto opaque: the whole-pixel blit copies, the stretch blends with k = 255.
        EXPECT_EQ(SoftwarePixelAt(*target, 3, 5), mirror ? 0xFFC76331u : 0xFFC86432u);
    }

    ImagePtr target = MakeFilled(8, 8, 0);
    MemoryImageRender render(*target);
    // Fractions this close to one tell truncation from rounding, which would put the corner at (2,
    // 1) instead of (1, 0).
    const float position[2] = { 1.9f, 0.9f };
    const TRect<int> bigger(0, 0, 4, 4);
    render.DrawImageScaled(source.get(), position, nullptr, false, &bigger);
    // Destination moved by the position, each coordinate truncated: (1, 0, 4, 4).
    EXPECT_EQ(Changed(*target, 0).size(), 16u);
    // The first and last corners of the 4 × 4 destination, (1, 0) and (1 + 3, 0 + 3).
    EXPECT_EQ(SoftwarePixelAt(*target, 1, 0), 0xFFC76331u);
    EXPECT_EQ(SoftwarePixelAt(*target, 4, 3), 0xFFC76331u);
}

TEST(SoftwareRenderTest, QuadsAreDrawnOnlyWhollyInsideTheTarget)
{
    struct Case {
        const char* name;
        int x, y;
        bool drawn;
    };
    // A 16 × 16 quad on a 1024 × 64 target.
    const Case cases[] = {
        { "inside", 1007, 0, true },
        { "ending at the right edge", 1008, 0, true },
        { "past the right edge", 1009, 0, false },
        { "ending at the bottom edge", 0, 48, true },
        { "past the bottom edge", 0, 49, false },
        { "left of the target", -1, 0, false },
        { "above the target", 0, -1, false },
    };
    ImagePtr source = MakeFilled(16, 16, 0xFF00FF00);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr target = MakeFilled(1024, 64, 0);
        MemoryImageRender render(*target);
        Paint(*target, 0xFF000000);
        render.BlitImage(source.get(), c.x, c.y, { 0, 0, 16, 16 });
        // Either the full 16 × 16 = 256 pixels change or none does, so a partly drawn quad fails
        // in both kinds of case.
        EXPECT_EQ(Changed(*target, 0xFF000000).size(), c.drawn ? 256u : 0u);
        if (c.drawn) {
            EXPECT_EQ(SoftwarePixelAt(*target, c.x, c.y), 0xFF00FF00u);
            EXPECT_EQ(SoftwarePixelAt(*target, c.x + 15, c.y + 15), 0xFF00FF00u);
        }
    }
}

TEST(SoftwareRenderTest, QuadsUseTheTranslationAndTheFirstVertexColour)
{
    ImagePtr source = MakeImage(2, 1, { 0xFFFF0000, 0xFF0000FF });
    ImagePtr target = MakeFilled(16, 16, 0);
    MemoryImageRender render(*target);
    Paint(*target, 0xFF000000);
    // Quad corner (1, 1) plus this translation gives target (6, 7), where the first changed pixel
    // is expected.
    render.PushTransform(Transform2D::Translation(5, 6));
    render.PushTransform(Transform2D::Scale(0, 0, 0, 3, 3)); // only the translation counts
    // Texture coordinates are in source pixels and give the quad its size: from (0, 0) to (2, 1)
    // makes 2 × 1. The stray position (9, 9) and the odd colours on later vertices must have no
    // effect, since the first vertex supplies place and colour.
    const Velk::TriVertex quads[9] = {
        // Whole source at (1, 1), white.
        { 1, 1, 0, 0, 0xFFFFFFFF },
        { 1, 2, 0, 1, 0x12345678 },
        { 9, 9, 2, 1, 0x12345678 },
        { 3, 1, 2, 0, 0x12345678 },
        // Its right pixel at (1, 3), with colour alpha 0: nothing.
        { 1, 3, 1, 0, 0x00FFFFFF },
        { 1, 4, 1, 1, 0xFFFFFFFF },
        { 2, 4, 2, 1, 0xFFFFFFFF },
        { 2, 3, 2, 0, 0xFFFFFFFF },
        // An incomplete group: not read.
        { 1, 5, 0, 0, 0xFFFFFFFF },
    };
    // An unusual context colour shows that vertex colours replace it while quads are drawn, and
    // that it is put back afterwards.
    render.mDrawState.color = Tesk::Color(1, 2, 3, 4);
    render.DrawPrimitives(source.get(), Velk::PrimQuadList, 9, quads, nullptr, 0);
    EXPECT_EQ(render.mDrawState.color, Tesk::Color(1, 2, 3, 4));
    EXPECT_EQ(Changed(*target, 0xFF000000), (std::vector<std::pair<int, int>> { { 6, 7 }, { 7, 7 } }));
    EXPECT_EQ(SoftwarePixelAt(*target, 6, 7), 0xFFFF0000u);
    EXPECT_EQ(SoftwarePixelAt(*target, 7, 7), 0xFF0000FFu);
}

TEST(SoftwareRenderTest, OnlyMemoryImagesAreDrawn)
{
    ImagePtr target = MakeFilled(8, 8, 0);
    MemoryImageRender render(*target);
    Graphics g(&render);
    g.FillRect(0, 0, 8, 8); // untextured
    boost::intrusive_ptr<ImageLib::ImageBits> plain(new ImageLib::ImageBits);
    plain->Create(2, 2);
    // Opaque white would show on the cleared target if an image that is not a MemoryImage were
    // drawn after all.
    std::fill_n(plain->LockBits(false), 4, 0xFFFFFFFF);
    g.DrawImage(plain.get(), 0, 0);
    const float at[2] = { 0.5f, 0.5f };
    render.DrawImageRotated(plain.get(), at, 1, nullptr, nullptr);
    render.DrawImageScaled(nullptr, at, nullptr, false, nullptr);
    EXPECT_TRUE(Changed(*target, 0).empty());

    // A MemoryImage without pixels has the right type, yet must still draw nothing.
    ImagePtr empty(new MemoryImage);
    g.DrawImage(empty.get(), 0, 0);
    EXPECT_TRUE(Changed(*target, 0).empty());
}

TEST(SoftwareRenderTest, DrawingThroughGraphicsUsesTheContextsColourAndMode)
{
    ImagePtr source = MakeFilled(4, 4, 0xFF808080);
    ImagePtr target = MakeFilled(32, 32, 0);
    MemoryImageRender render(*target);
    Paint(*target, 0xFF101010);
    {
        // The context pushes one clip entry, and its destructor pops it and restores the draw
        // state. The inner scope makes that happen before the checks below.
        Graphics g(&render);
        g.SetDrawMode(1);
        g.SetColor(Tesk::Color(255, 0, 0, 255));
        g.DrawImage(source.get(), 2, 3);
        EXPECT_EQ(render.GetClipTop(), 1);
    }
    EXPECT_EQ(render.GetClipTop(), 0);
    EXPECT_EQ(render.mDrawState, Velk::DrawState({ Tesk::Color::White, 0, false }));
    EXPECT_EQ(Changed(*target, 0xFF101010).size(), 16u);
    // Additive, coloured: red 0x10 + (0x80 × 255 >> 8).
    EXPECT_EQ(SoftwarePixelAt(*target, 2, 3), 0xFF8F1010u);
}

// A child context translated to a widget's place: images drawn through it land there, plain and
// stretched, as quads and text do.
TEST(SoftwareRenderTest, ImagesDrawnThroughATranslatedContextLandInPlace)
{
    ImagePtr source = MakeFilled(2, 2, 0xFFFFFFFF);
    ImagePtr target = MakeFilled(32, 32, 0);
    MemoryImageRender render(*target);
    {
        Graphics root(&render);
        // Declared after root, so it is destroyed first and the contexts unwind in the reverse of
        // the order they were made.
        Graphics placed(root);
        placed.SetOrigin({ 10, 20 });
        placed.DrawImage(source.get(), 1, 2);
        placed.DrawImageStretched(source.get(), 5, 0, 4, 2);
    }
    // The plain image lands at (10 + 1, 20 + 2) and the stretched one at (10 + 5, 20 + 0), 4 × 2
    // in size. The stretched pixels come first in the list because their rows lie higher.
    EXPECT_EQ(Changed(*target, 0),
        (std::vector<std::pair<int, int>> { { 15, 20 }, { 16, 20 }, { 17, 20 }, { 18, 20 }, { 15, 21 },
            { 16, 21 }, { 17, 21 }, { 18, 21 }, { 11, 22 }, { 12, 22 }, { 11, 23 }, { 12, 23 } }));
}

TEST(SoftwareRenderTest, RotatedDrawTurnsAboutThePivot)
{
    ImagePtr source = MakeFilled(4, 2, 0xFFFFFFFF);
    ImagePtr target = MakeFilled(32, 32, 0);
    MemoryImageRender render(*target);
    const float position[2] = { 10.5f, 10.5f };
    render.DrawImageRotated(source.get(), position, 0, nullptr, nullptr);
    // At angle 0 the rectangle keeps its place whatever the pivot.
    std::vector<std::pair<int, int>> expected;
    // Built row by row to match the order Changed returns: 4 × 2 pixels from (10, 10), the half in
    // the position cancelling out.
    for (int y = 10; y < 12; ++y)
        for (int x = 10; x < 14; ++x)
            expected.emplace_back(x, y);
    EXPECT_EQ(Changed(*target, 0), expected);
}

TEST(SoftwareRenderTest, BadInputDrawsNothingOutsideAndNeverCrashes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ImagePtr source = MakeFilled(4, 4, 0xFFFFFFFF);
    ImagePtr target = MakeFilled(16, 16, 0);
    MemoryImageRender render(*target);
    const float nanPosition[2] = { nan, 1 };
    // 3e9 is finite but larger than a 32-bit int can hold, so a plain conversion to int would be
    // undefined.
    const float farPosition[2] = { 3e9f, -3e9f };
    const float infPosition[2] = { inf, inf };
    const TRect<int> outside(100, 100, 4, 4);
    const TRect<int> negative(0, 0, -4, 4);
    // Its left edge lies near the lower limit of int and its size near the upper one. Moved down
    // by -3e9, its top comes to -5e9, which must not be computed in int.
    const TRect<int> hugeDestination(-2000000000, -2000000000, 2100000000, 2100000000);
    render.DrawImageScaled(source.get(), nanPosition, nullptr, false, nullptr);
    render.DrawImageScaled(source.get(), farPosition, nullptr, false, nullptr);
    render.DrawImageScaled(source.get(), infPosition, nullptr, true, nullptr);
    render.DrawImageScaled(source.get(), farPosition, nullptr, false, &hugeDestination);
    const float zero[2] = { 0, 0 };
    render.DrawImageScaled(source.get(), zero, &outside, false, nullptr);
    render.DrawImageScaled(source.get(), zero, &negative, false, nullptr);
    render.DrawImageScaled(source.get(), zero, nullptr, false, &negative);
    render.DrawImageRotated(source.get(), nanPosition, 1, nullptr, nullptr);
    render.DrawImageRotated(source.get(), zero, nan, nullptr, nullptr);
    render.DrawImageRotated(source.get(), zero, 1, &negative, nullptr);

    render.PushTransform(Transform2D::Translation(nan, 0));
    render.BlitImage(source.get(), 0, 0, { 0, 0, 4, 4 });
    // Left on the stack, the NaN translation would also apply to the quads that follow, and they
    // would draw nothing for the wrong reason.
    render.PopTransform();
    // The position is ordinary; the texture coordinates are the bad part, so the quad's size
    // cannot be worked out from them.
    const Velk::TriVertex wild[4] = {
        { 1, 1, -1e30f, nan, 0xFFFFFFFF },
        { 1, 1, 0, 0, 0 },
        { 1, 1, 1e30f, inf, 0 },
        { 1, 1, 0, 0, 0 },
    };
    render.DrawPrimitives(source.get(), Velk::PrimQuadList, 4, wild, nullptr, 0);
    render.DrawPrimitives(source.get(), Velk::PrimQuadList, 4, nullptr, nullptr, 0);
    // A negative vertex count must mean no quads and must not turn into a huge unsigned number.
    render.DrawPrimitives(source.get(), Velk::PrimQuadList, -4, wild, nullptr, 0);
    // One check serves the whole run of calls above, since they share a target that nothing
    // repaints in between.
    EXPECT_TRUE(Changed(*target, 0).empty());

    // A source rectangle reaching past the image draws the image's part where it belongs.
    const TRect<int> past(2, 2, 10, 10);
    render.DrawImageScaled(source.get(), zero, &past, false, nullptr);
    EXPECT_EQ(
        Changed(*target, 0), (std::vector<std::pair<int, int>> { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } }));
}

namespace {

// Runs a test with Velk::gDeveloperMode on and a fake message box collecting the reports. The flag
// is global, so TearDown must clear it or later tests would run with it set.
class SoftwareRenderReportTest : public ::testing::Test {
protected:
    void SetUp() override { Velk::gDeveloperMode = true; }
    void TearDown() override { Velk::gDeveloperMode = false; }

    // Answers Retry, so each report returns and its site keeps reporting.
    TestSupport::ScopedLog log;
    Plat::FakeMessageBox box { Plat::kMsgRetry };
};

} // namespace

TEST_F(SoftwareRenderReportTest, UnsupportedOperationsReportAndGoOn)
{
    ImagePtr source = MakeFilled(2, 2, 0xFF00FF00);
    ImagePtr target = MakeFilled(16, 16, 0);
    MemoryImageRender render(*target);

    render.DrawCursorOverlay();
    render.FinishTarget();
    render.Flush();
    render.SetColorWriteMask(0, 0xF);
    const Velk::TriVertex fan[3] = {};
    render.DrawPrimitives(source.get(), Velk::PrimTriangleFan, 3, fan, nullptr, 0);
    render.PushTransform(Transform2D::Scale(3.5f, 4, 0, 5, 5));
    render.DrawImageTransformed(source.get(), nullptr, true);

    const std::vector<Plat::FakeMessageBox::Box> boxes = box.Boxes();
    ASSERT_EQ(boxes.size(), 6u);
    // Six unsupported calls give six boxes in the order of the calls. Index 3 therefore belongs to
    // SetColorWriteMask, the one with a different expression.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].caption, "Assertion Failed!");
        EXPECT_NE(boxes[i].text.find("File: MemoryImage.Draw\n"), std::string::npos) << boxes[i].text;
        const char* expression = i == 3 ? "Expression: !\"RTNEVER\"\n" : "Expression: false\n";
        EXPECT_NE(boxes[i].text.find(expression), std::string::npos) << boxes[i].text;
    }
    // The transformed draw went on, unscaled and not centred, at the translation (3.5, 4).
    EXPECT_EQ(Changed(*target, 0).size(), 4u);
    EXPECT_NE(SoftwarePixelAt(*target, 3, 4), 0u);

    // A frame begun on this renderer ends with two reports.
    render.BeginFrame(nullptr, 0);
    render.EndFrame();
    // The box keeps its earlier reports, so two new ones bring the count from 6 to 8. The second
    // EndFrame finds no open frame and adds none.
    EXPECT_EQ(box.Boxes().size(), 8u);
    render.EndFrame();
    EXPECT_EQ(box.Boxes().size(), 8u);
}

namespace {

// Pictures of the golden scene, made here so the fixture depends on nothing else.
ImagePtr SoftDisc(int size)
{
    std::vector<std::uint32_t> pixels;
    const float centre = float(size - 1) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) - centre, float(y) - centre);
            // Alpha is full up to 3 pixels inside the radius and falls to 0 at the radius. For
            // size 16, distance 5 gives 1 and distance 8 gives 0; pixel (0, 7), about 7.52 from
            // the centre, gets alpha 41.
            const float edge = std::clamp((float(size) / 2 - d) / 3, 0.0f, 1.0f);
            const std::uint32_t alpha = std::uint32_t(edge * 255);
            pixels.push_back(alpha << 24 | std::uint32_t(x * 255 / size) << 16
                | std::uint32_t(y * 255 / size) << 8 | 200u);
        }
    return MakeImage(size, size, pixels);
}

ImagePtr Checker()
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back((x + y) % 2 ? 0xFF30405Au : 0xFFC8B48Cu);
    return MakeImage(8, 6, pixels);
}

ImagePtr Glow(int size)
{
    std::vector<std::uint32_t> pixels;
    const float centre = float(size - 1) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) - centre, float(y) - centre) / (float(size) / 2);
            // Brightness falls linearly from the centre to 0 at the radius while alpha stays full.
            // Added to a target, the black rim changes nothing, so the glow fades out without an
            // edge. For size 12 the middle pixels get v = 224, green 168 and blue 74.
            const std::uint32_t v = std::uint32_t(std::clamp(1 - d, 0.0f, 1.0f) * 255);
            pixels.push_back(0xFF000000u | v << 16 | (v * 3 / 4) << 8 | v / 3);
        }
    return MakeImage(size, size, pixels);
}

// Blits, stretches both ways, a rotation, sub-pixel and additive drawing and quads, with colours.
void DrawScene(MemoryImage& target)
{
    ImagePtr disc = SoftDisc(16);
    ImagePtr checker = Checker();
    ImagePtr glow = Glow(12);
    MemoryImageRender render(target);
    const float origin[2] = { 0, 0 };
    const TRect<int> background(0, 0, 96, 64);
    // Covers the 96 × 64 target with opaque squares, so later draws blend onto opaque pixels. It
    // must come first or it would hide them. The 8 × 6 source grows by 12 across and by 64 / 6,
    // not a whole number, down.
    render.DrawImageScaled(checker.get(), origin, nullptr, false, &background);

    const float blitAt[2] = { 4, 4 };
    render.DrawImageScaled(disc.get(), blitAt, nullptr, false, nullptr);
    render.mDrawState.color = Tesk::Color(255, 128, 128, 200);
    const float tintedAt[2] = { 22, 6 };
    render.DrawImageScaled(disc.get(), tintedAt, nullptr, false, nullptr);
    // The colour stays in the renderer until changed, so it goes back to white before the
    // stretches.
    render.mDrawState.color = Tesk::Color::White;

    const TRect<int> shrunk(40, 4, 10, 9);
    render.DrawImageScaled(disc.get(), origin, nullptr, false, &shrunk);
    const TRect<int> grown(4, 30, 28, 28);
    const TRect<int> discPart(4, 4, 8, 8);
    // The disc's middle 8 × 8 pixels are enlarged 3.5 times to 28 × 28.
    render.DrawImageScaled(disc.get(), origin, &discPart, false, &grown);

    const float rotatedAt[2] = { 56, 16 };
    const TRect<int> band(1, 5, 14, 6);
    render.DrawImageRotated(disc.get(), rotatedAt, 0.6f, &band, nullptr);
    const float subPixelAt[2] = { 36.5f, 40.25f };
    render.DrawImageScaled(disc.get(), subPixelAt, nullptr, false, nullptr);

    render.mDrawState.drawMode = 1;
    const float glowAt[2] = { 60, 40 };
    render.DrawImageScaled(glow.get(), glowAt, nullptr, false, nullptr);
    render.mDrawState.color = Tesk::Color(128, 255, 255, 255);
    const float glowSubPixelAt[2] = { 78.5f, 44.5f };
    render.DrawImageScaled(glow.get(), glowSubPixelAt, nullptr, false, nullptr);
    // Resets colour and mode together; otherwise the closing blits would be additive and tinted.
    render.mDrawState = Velk::DrawState();

    render.PushTransform(Transform2D::Translation(70, 2));
    render.BlitImage(disc.get(), 0, 0, { 0, 0, 8, 16 });
    // The disc's right half starts 14 pixels from the left one, which is 8 wide, leaving a gap of
    // 6. With the translation it spans x 84 to 91 and y 2 to 17, wholly inside the target, as a
    // quad must be to be drawn.
    render.BlitImage(disc.get(), 14, 0, { 8, 0, 8, 16 });
    render.PopTransform();
}

} // namespace

TEST(SoftwareRenderGoldenTest, SceneMatchesTheExpectedPicture)
{
    ImagePtr target = MakeFilled(96, 64, 0);
    DrawScene(*target);
    // Draws overlap and blend, so a changed order, place or colour in DrawScene alters the picture
    // and the stored one has to be renewed with it.
    TestSupport::ExpectMatchesGolden(*target, "software_render_scene.png");
}

} // namespace SoftwareRenderTest
