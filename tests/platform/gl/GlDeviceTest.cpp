/*
 * Draws small scenes through the OpenGL device and the renderer on top of it, reads the pixels
 * back and compares them with values worked out on the CPU. The fixture's tests follow one path:
 * BeginFrame, state and draw calls, EndFrame, then ReadBack or the target image's own bits. The
 * expected pixels come from BlendReference, from the software renderer drawing the same thing, or
 * from numbers written out in the test. The tests outside the fixture call the device itself, to
 * check which calls it refuses and how fast it presents. Without an OpenGL context the tests skip
 * themselves.
 */
#include "platform/gl/GlDevice.h"
#include "platform/gl/RetracePacer.h"

#include "platform/fake/FakeClock.h"
#include "support/DeviceFixtures.h"
#include "support/OffscreenVideo.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>

using TestSupport::MakeImage;

namespace {

// Channels of 0xAARRGGBB.
int R(std::uint32_t c)
{
    return int((c >> 16) & 0xFF);
}
int G(std::uint32_t c)
{
    return int((c >> 8) & 0xFF);
}
int B(std::uint32_t c)
{
    return int(c & 0xFF);
}
int A(std::uint32_t c)
{
    return int(c >> 24);
}

// The largest difference of red, green or blue between two pixels (the back buffer keeps no
// alpha: the frame writes colour only).
int RgbDistance(std::uint32_t a, std::uint32_t b)
{
    return std::max({ std::abs(R(a) - R(b)), std::abs(G(a) - G(b)), std::abs(B(a) - B(b)) });
}

// Registered during static initialization, so it is in place before main runs the tests.
// GoogleTest owns the object and deletes it.
const testing::Environment* const gVideo = testing::AddGlobalTestEnvironment(new TestSupport::OffscreenVideo);

// Members are destroyed in reverse order, so the display goes first, while the host it was built
// with and the fake clock still exist. Keep it declared last.
class GlDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        display = std::make_unique<Fw::DDInterface>(host);
        // A missing device means there is no context here, which skips the test. A failing Init
        // with a device present is a real failure. Either way the test body does not run.
        if (!display->GetRenderer()->GetDevice())
            GTEST_SKIP() << "no OpenGL context: " << display->mErrorText;
        ASSERT_EQ(display->Init(nullptr, true), Fw::ResultOk) << display->mErrorText;
    }

    Fw::D3DInterface& Renderer() { return *display->GetRenderer(); }

    // The back buffer's pixels inside (0, 0, width, height).
    std::vector<std::uint32_t> ReadBack(int width, int height)
    {
        std::shared_ptr<Plat::Surface> backBuffer;
        EXPECT_FALSE(Plat::DeviceFailed(Renderer().GetDevice()->GetBackBuffer(0, backBuffer)));
        Plat::LockedRect locked;
        const Plat::DeviceRect area { 0, 0, width, height };
        std::vector<std::uint32_t> pixels;
        // A failed lock gives back an empty vector, so check the size before indexing into the
        // result.
        if (Plat::DeviceFailed(backBuffer->LockRect(locked, &area, Plat::LockReadOnly)))
            return pixels;
        for (int y = 0; y < height; ++y) {
            // Rows lie pitch bytes apart, which may be more than width * 4, so each row's start is
            // computed in bytes before the cast to pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(locked.bits) + std::size_t(y) * std::size_t(locked.pitch));
            pixels.insert(pixels.end(), row, row + width);
        }
        backBuffer->UnlockRect();
        return pixels;
    }

    Plat::FakeClock clock; // the pacing waits cost nothing
    TestSupport::TestDisplayHost host;
    std::unique_ptr<Fw::DDInterface> display;
};

std::uint32_t Background(int x, int y)
{
    // Opaque, with red 4x, green 4y and blue 2(x + y): pixel (10, 20) is 0xFF28503C. The channels
    // fit in 8 bits only for coordinates up to 63, where they reach 252, so callers with larger
    // areas wrap their coordinates first.
    return 0xFF000000u | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 4) << 8 | std::uint32_t((x + y) * 2);
}

std::uint32_t Source(int x, int y)
{
    // 4x + y runs through all 256 alpha values within a 64 by 64 image, so each blend mode meets
    // transparent, partly transparent and opaque pixels. The sum reaches 315 and is cut to its low
    // 8 bits.
    const std::uint32_t alpha = std::uint32_t((x * 4 + y) & 0xFF);
    return alpha << 24 | std::uint32_t(y * 4) << 16 | std::uint32_t(255 - x * 4) << 8
        | std::uint32_t((x * y) & 0xFF);
}

// What the blend table of a draw mode gives for a source pixel over a destination pixel, with
// the vertex colour added (colour-add) or multiplied.
std::uint32_t BlendReference(std::uint32_t s, std::uint32_t d, int drawMode, std::uint32_t vertex)
{
    // Bit 3 of the draw mode chooses adding the vertex colour, and the low three bits choose the
    // blend: 9 is blend 1 with the colour added.
    const bool add = (drawMode & 8) != 0;
    // The two alphas are multiplied even when the colours are added.
    const double fa = A(s) / 255.0 * (A(vertex) / 255.0);
    std::uint32_t out = 0xFF000000u;
    for (int shift : { 16, 8, 0 }) {
        const double sc = ((s >> shift) & 0xFF) / 255.0;
        const double vc = ((vertex >> shift) & 0xFF) / 255.0;
        const double f = add ? std::min(sc + vc, 1.0) : sc * vc;
        const double dc = ((d >> shift) & 0xFF) / 255.0;
        double c = 0;
        // Blends 3 to 5 leave alpha out altogether. For blend 0, a source channel of 200 with
        // alpha 128 over 100 gives 200 * 0.502 + 100 * 0.498 = 150.2, stored as 150.
        switch (drawMode & 7) {
        case 0:
            c = f * fa + dc * (1 - fa);
            break;
        case 1:
            c = f * fa + dc;
            break;
        case 2:
            c = f * fa + dc * (1 - f);
            break;
        case 3:
            c = f * dc;
            break;
        case 4:
            c = dc * (1 - f);
            break;
        case 5:
            c = f * (1 - dc);
            break;
        }
        // Blend 1 can go past full intensity: 0.8 + 0.5 is held at 1.0 and stored as 255.
        out |= std::uint32_t(std::lround(std::clamp(c, 0.0, 1.0) * 255)) << shift;
    }
    return out;
}

TEST_F(GlDeviceTest, BlendModesOverKnownPixelsMatchTheirReference)
{
    Fw::ImagePtr background = MakeImage(64, 64, Background);
    Fw::ImagePtr source = MakeImage(64, 64, Source);
    struct Case {
        int drawMode;
        Tesk::Color color;
    };
    // The last two cases add a vertex colour that drives some channels past 255, which tests the
    // limit on the sum. The alpha of 230 in the first of them also weakens the source's own alpha.
    const Case cases[] = { { 0, Tesk::Color::White }, { 1, Tesk::Color::White }, { 2, Tesk::Color::White },
        { 3, Tesk::Color::White }, { 4, Tesk::Color::White }, { 5, Tesk::Color::White },
        { 8, Tesk::Color(40, 80, 200, 230) }, { 9, Tesk::Color(100, 0, 50, 255) } };
    for (const Case& c : cases) {
        ASSERT_TRUE(Renderer().BeginFrame(nullptr, 0xFF000000));
        Renderer().BlitImage(background.get(), 0, 0, { 0, 0, 64, 64 });
        Renderer().mDrawState.drawMode = c.drawMode;
        Renderer().mDrawState.color = c.color;
        Renderer().BlitImage(source.get(), 0, 0, { 0, 0, 64, 64 });
        Renderer().EndFrame();
        const std::vector<std::uint32_t> got = ReadBack(64, 64);
        ASSERT_EQ(got.size(), 64u * 64u);

        // Every mode against the blend table computed exactly: within 1 per channel (rounding).
        auto worstAgainst = [&](const std::vector<std::uint32_t>& expected, std::string& where) {
            // Only a strictly larger difference replaces the text, so it names the first pixel
            // with the worst error. With no difference at all the text of an earlier call remains,
            // but it is printed only when a comparison fails, and then it has been set anew.
            int worst = 0;
            for (std::size_t i = 0; i < got.size(); ++i) {
                const int distance = RgbDistance(got[i], expected[i]);
                if (distance > worst) {
                    worst = distance;
                    std::ostringstream text;
                    text << std::hex << got[i] << " instead of " << expected[i] << " at pixel " << std::dec
                         << i;
                    where = text.str();
                }
            }
            return worst;
        };
        std::vector<std::uint32_t> exact(got.size());
        // Pixels are stored row by row: index 130 is x = 130 % 64 = 2, y = 130 / 64 = 2.
        for (int i = 0; i < 64 * 64; ++i)
            exact[std::size_t(i)] = BlendReference(
                Source(i % 64, i / 64), Background(i % 64, i / 64), c.drawMode, Velk::PackColor(c.color));
        std::string where;
        EXPECT_LE(worstAgainst(exact, where), 1) << "draw mode " << c.drawMode << ": " << where;

        // Modes 0 and 1 uncoloured are what the software renderer draws too. Its integer blend
        // divides by 256 and truncates (up to 3 below the exact value), hence 3 here.
        if (c.drawMode > 1)
            continue;
        // It skips quads that reach its target's edge: its target is larger, and only the drawn
        // corner is compared.
        Fw::MemoryImage target;
        target.Create(128, 128);
        Fw::MemoryImageRender software(target);
        std::vector<std::uint32_t> pixels(128 * 128);
        // The 64-pixel pattern repeats over the larger target. Index 200 lies at (72, 1), which
        // takes its colour from Background(8, 1).
        for (int i = 0; i < 128 * 128; ++i)
            pixels[std::size_t(i)] = Background(i % 128 % 64, i / 128 % 64);
        target.SetBits(pixels.data(), 128, 128, true);
        software.mDrawState.drawMode = c.drawMode;
        software.BlitImage(source.get(), 0, 0, { 0, 0, 64, 64 });
        std::vector<std::uint32_t> drawn(got.size());
        // Picks the top left quarter out of rows that are 128 wide: index 65 of the result, at (1,
        // 1), is index 129 of the target.
        for (int i = 0; i < 64 * 64; ++i)
            drawn[std::size_t(i)] = target.GetBits()[(i / 64) * 128 + i % 64];
        EXPECT_LE(worstAgainst(drawn, where), 3) << "draw mode " << c.drawMode << ": " << where;
    }
}

TEST_F(GlDeviceTest, PointAndLinearFilteringAndTheColourWriteMask)
{
    Fw::ImagePtr ramp = MakeImage(2, 1, [](int x, int) { return x ? 0xFFFFFFFFu : 0xFF000000u; });
    const Fw::TRect<int> wide(0, 0, 4, 1);
    const float origin[2] = { 0, 0 };
    for (bool linear : { false, true }) {
        ASSERT_TRUE(Renderer().BeginFrame(nullptr, 0xFF000000));
        Renderer().mDrawState.smooth = linear;
        Renderer().DrawImageScaled(ramp.get(), origin, nullptr, false, &wide);
        Renderer().EndFrame();
        const std::vector<std::uint32_t> row = ReadBack(4, 1);
        // Point filtering takes the texel that the position lies in, so the step comes between
        // 0.75 and 1.25. Linear filtering blends between the texel centres at 0.5 and 1.5: at 0.75
        // the white texel weighs a quarter, which gives 64, and at 1.25 three quarters, which
        // gives 191.
        ASSERT_EQ(row.size(), 4u);
        // Pixel centres fall on texel positions 0.25, 0.75, 1.25 and 1.75 (edges clamped).
        const int expected[2][4] = { { 0, 0, 255, 255 }, { 0, 64, 191, 255 } };
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(G(row[std::size_t(i)]), expected[linear][i], 1)
                << (linear ? "linear " : "point ") << i;
    }

    Fw::ImagePtr white = MakeImage(4, 4, 0xFFFFFFFFu);
    Fw::ImagePtr black = MakeImage(4, 4, 0xFF000000u);
    ASSERT_TRUE(Renderer().BeginFrame(nullptr, 0xFF000000));
    Renderer().BlitImage(white.get(), 0, 0, { 0, 0, 4, 4 });
    // Bit 0 stands for red alone, so the black image clears red and leaves the green and blue of
    // the white one: 0x00FFFF.
    Renderer().SetColorWriteMask(0, 0x1);
    Renderer().BlitImage(black.get(), 0, 0, { 0, 0, 4, 4 });
    // Puts all three channels back, so that the mask does not outlast this check.
    Renderer().SetColorWriteMask(0, 0x7);
    Renderer().EndFrame();
    EXPECT_EQ(ReadBack(1, 1)[0] & 0xFFFFFFu, 0x00FFFFu);
}

TEST_F(GlDeviceTest, UntexturedShapesAndClipping)
{
    ASSERT_TRUE(Renderer().BeginFrame(nullptr, 0xFF000000));
    Renderer().mDrawState.color = Tesk::Color(255, 0, 0, 255);
    Renderer().PushClip({ 0, 0, 3, 8 }, 0, 0);
    // Covers pixels 1 to 4 in both directions, as the edges at 5 are exclusive. There is no image
    // and the other vertex fields are 0, so the red comes from the draw state's colour.
    const Velk::TriVertex quad[4]
        = { { 1, 1, 0, 0, 0 }, { 1, 5, 0, 0, 0 }, { 5, 5, 0, 0, 0 }, { 5, 1, 0, 0, 0 } };
    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, 4, quad, nullptr, 0);
    Renderer().PopClip();
    Renderer().EndFrame();
    const std::vector<std::uint32_t> pixels = ReadBack(8, 8);
    // Drops the alpha byte, which the back buffer does not keep.
    auto at = [&](int x, int y) { return pixels[std::size_t(y) * 8 + std::size_t(x)] & 0xFFFFFFu; };
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(1, 1), 0xFF0000u);
    EXPECT_EQ(at(2, 4), 0xFF0000u);
    EXPECT_EQ(at(3, 1), 0u); // clipped at x = 3
    EXPECT_EQ(at(1, 5), 0u);
}

TEST_F(GlDeviceTest, ProjectiveTransformMapsTexelsInPerspectiveWithoutASeam)
{
    // Column x of the image has green 4x: the texel drawn at a pixel tells where it was sampled.
    Fw::ImagePtr columns
        = MakeImage(64, 64, [](int x, int) { return 0xFF000000u | std::uint32_t(x * 4) << 8; });
    // Both quads list their corners in the same order, so they share one source space. Inverting
    // this one leads from image pixels into that space, and toQuad leads on from there to the
    // screen.
    Transform2D fromSource = Transform2D::FromQuad({ 0, 0 }, { 0, 64 }, { 64, 64 }, { 64, 0 });
    ASSERT_TRUE(fromSource.Invert());
    // The right edge stands much shorter than the left: a strongly receding page.
    const Transform2D toQuad = Transform2D::FromQuad({ 0, 0 }, { 0, 64 }, { 64, 44 }, { 64, 20 });
    const Transform2D warp = fromSource.Multiply(toQuad);
    // The inverse answers the question the check asks: which image position belongs to a given
    // screen pixel.
    Transform2D back = warp;
    ASSERT_TRUE(back.Invert());

    ASSERT_TRUE(Renderer().BeginFrame(nullptr, 0xFF000000));
    Renderer().mDrawState.smooth = false;
    Renderer().PushTransform(warp);
    Renderer().DrawImageTransformed(columns.get(), nullptr, false);
    Renderer().PopTransform();
    Renderer().EndFrame();
    const std::vector<std::uint32_t> pixels = ReadBack(64, 64);
    ASSERT_EQ(pixels.size(), 64u * 64u);
    // The short right edge spans y = 20 to 44, so these three rows stay inside the quad all the
    // way across.
    for (int py : { 26, 32, 38 }) {
        for (int px = 4; px < 60; px += 4) {
            float sx = float(px), sy = float(py);
            back.TransformPoint(sx, sy);
            // At px = 32 the perspective gives sx = 17.45, hence column 17 and green 68, whereas a
            // mapping without perspective would show column 32 with green 128. The tolerance of 5
            // lets the device land one column off, which is a step of 4.
            const int expected = int(sx) * 4;
            EXPECT_NEAR(G(pixels[std::size_t(py) * 64 + std::size_t(px)]), expected, 5)
                << "pixel (" << px << ", " << py << ") shows source column " << sx;
        }
    }
}

TEST_F(GlDeviceTest, RenderTargetImageIsDrawnAndReadBack)
{
    Fw::ImagePtr target = MakeImage(32, 16, 0u);
    // The flag has to be set before BeginFrame is given the image as its target.
    target->mFlags |= Fw::Image::FlagRenderTarget;
    Fw::ImagePtr sprite = MakeImage(8, 8, 0xFF00FF00u);
    ASSERT_TRUE(Renderer().BeginFrame(target.get(), 0xFF0000FFu));
    Renderer().BlitImage(sprite.get(), 4, 2, { 0, 0, 8, 8 });
    Renderer().EndFrame();

    auto& memory = static_cast<Fw::MemoryImage&>(*target);
    // The image was made with zeros. After the purge GetBits has to deliver what the device drew,
    // which the values below tell apart from those zeros.
    memory.PurgeBits();
    const std::uint32_t* bits = memory.GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], 0xFF0000FFu);
    // The sprite's first pixel, at (4, 2). The first and last pixels of the image lie outside the
    // sprite and keep the clear colour.
    EXPECT_EQ(bits[2 * 32 + 4] & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(bits[15 * 32 + 31], 0xFF0000FFu);
}

TEST(GlDeviceDirectTest, DeviceCallsAndBadInput)
{
    Plat::GlDevice device;
    if (!device.Usable())
        GTEST_SKIP() << "no OpenGL context";
    // Capabilities and the desktop mode can be asked for before CreateDevice, while creating
    // resources has to wait for it.
    Plat::DeviceCaps caps;
    ASSERT_EQ(device.GetDeviceCaps(caps), Plat::kDeviceOk);
    EXPECT_GE(caps.maxTextureWidth, 1024);
    Plat::DisplayMode desktop;
    EXPECT_EQ(device.GetAdapterDisplayMode(desktop), Plat::kDeviceOk);

    std::shared_ptr<Plat::Texture> texture;
    EXPECT_EQ(device.CreateTexture(8, 8, 1, Plat::TextureUsage::Normal, Plat::PixelFormat::A8R8G8B8,
                  Plat::MemoryPool::Managed, texture),
        Plat::kDeviceErrInvalidCall); // no device yet

    Plat::PresentParameters pp;
    pp.backBufferWidth = 64;
    pp.backBufferHeight = 32;
    pp.backBufferFormat = Plat::PixelFormat::X8R8G8B8;
    ASSERT_EQ(device.CreateDevice(pp), Plat::kDeviceOk);
    // A second CreateDevice is refused while the first device exists.
    EXPECT_EQ(device.CreateDevice(pp), Plat::kDeviceErrInvalidCall);
    EXPECT_EQ(device.TestCooperativeLevel(), Plat::kDeviceOk);
    EXPECT_EQ(device.CreateTexture(caps.maxTextureWidth * 2, 4, 1, Plat::TextureUsage::Normal,
                  Plat::PixelFormat::A8R8G8B8, Plat::MemoryPool::Managed, texture),
        Plat::kDeviceErrInvalidCall);
    EXPECT_EQ(device.CreateTexture(8, 8, 1, Plat::TextureUsage::Normal, Plat::PixelFormat::YUY2,
                  Plat::MemoryPool::Default, texture),
        Plat::kDeviceErrNotAvailable);

    // A texture round trip through a lock, and into a surface by copy.
    ASSERT_EQ(device.CreateTexture(8, 4, 1, Plat::TextureUsage::Normal, Plat::PixelFormat::A8R8G8B8,
                  Plat::MemoryPool::Managed, texture),
        Plat::kDeviceOk);
    Plat::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), Plat::kDeviceOk);
    // Only the second pixel is written. After the copy its neighbour must still read 0, so a
    // shifted or smeared copy would show.
    static_cast<std::uint32_t*>(locked.bits)[1] = 0x80123456u;
    ASSERT_EQ(texture->UnlockRect(0), Plat::kDeviceOk);
    std::shared_ptr<Plat::Surface> target;
    ASSERT_EQ(device.CreateRenderTarget(8, 4, Plat::PixelFormat::A8R8G8B8, true, target), Plat::kDeviceOk);
    std::shared_ptr<Plat::Surface> level;
    ASSERT_EQ(texture->GetSurfaceLevel(0, level), Plat::kDeviceOk);
    ASSERT_EQ(device.CopyRects(*level, *target), Plat::kDeviceOk);
    ASSERT_EQ(target->LockRect(locked, nullptr, Plat::LockReadOnly), Plat::kDeviceOk);
    EXPECT_EQ(static_cast<const std::uint32_t*>(locked.bits)[1], 0x80123456u);
    EXPECT_EQ(static_cast<const std::uint32_t*>(locked.bits)[0], 0u);
    target->UnlockRect();

    // Draws need a scene, an unlocked stream and indices that stay inside the buffers.
    std::shared_ptr<Plat::VertexBuffer> vertices;
    std::shared_ptr<Plat::IndexBuffer> indices;
    // Four vertices of 28 bytes, the stride given to SetStreamSource, and four indices of 2 bytes.
    // The range checks below depend on these sizes.
    ASSERT_EQ(device.CreateVertexBuffer(28 * 4, vertices), Plat::kDeviceOk);
    ASSERT_EQ(device.CreateIndexBuffer(2 * 4, indices), Plat::kDeviceOk);
    device.SetStreamSource(0, vertices, 28);
    device.SetIndices(indices, 0);
    EXPECT_EQ(device.DrawPrimitive(Plat::PrimitiveType::TriangleStrip, 0, 2), Plat::kDeviceErrInvalidCall);
    ASSERT_EQ(device.BeginScene(), Plat::kDeviceOk);
    void* data = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, data, 0), Plat::kDeviceOk);
    EXPECT_EQ(device.DrawPrimitive(Plat::PrimitiveType::TriangleStrip, 0, 2), Plat::kDeviceErrInvalidCall);
    vertices->Unlock();
    // A strip of two triangles needs four vertices, here 0 to 3, which just fits. Starting at
    // vertex 2 would need 2 to 5 and is refused.
    EXPECT_EQ(device.DrawPrimitive(Plat::PrimitiveType::TriangleStrip, 0, 2), Plat::kDeviceOk);
    EXPECT_EQ(device.DrawPrimitive(Plat::PrimitiveType::TriangleStrip, 2, 2), Plat::kDeviceErrInvalidCall);
    // Two triangles from index 1 need indices 1 to 4, but the buffer ends at index 3.
    EXPECT_EQ(device.DrawIndexedPrimitive(Plat::PrimitiveType::TriangleStrip, 0, 4, 1, 2),
        Plat::kDeviceErrInvalidCall);
    EXPECT_EQ(device.SetRenderState(Plat::RenderStateType::ZEnable, 1u), Plat::kDeviceErrInvalidCall);
    // One pixel wider than the 64-pixel back buffer.
    EXPECT_EQ(device.SetViewport({ 0, 0, 65, 32, 0, 1 }), Plat::kDeviceErrInvalidCall);
    ASSERT_EQ(device.EndScene(), Plat::kDeviceOk);
    EXPECT_EQ(device.Present(nullptr, nullptr), Plat::kDeviceOk);

    // Objects outliving the device are harmless to release.
    device.ReleaseDevice();
    EXPECT_FALSE(device.HasDevice());
    texture.reset();
    target.reset();
}

// A device that asked for the vertical retrace shows at most one frame per refresh period, also
// where the swap itself does not wait (here the offscreen driver, as under a virtual X server).
TEST(GlDeviceDirectTest, VsyncPresentsArePacedToTheDisplaysRate)
{
    // This test stays outside the fixture because the fixture's fake clock would let the pacing
    // waits pass without real time, and real time is what is measured.
    Plat::GlDevice device;
    if (!device.Usable())
        GTEST_SKIP() << "no OpenGL context";
    Plat::DisplayMode desktop;
    device.GetAdapterDisplayMode(desktop);
    Plat::PresentParameters pp;
    pp.backBufferWidth = 64;
    pp.backBufferHeight = 32;
    pp.backBufferFormat = Plat::PixelFormat::X8R8G8B8;
    pp.swapEffect = Plat::SwapEffect::CopyVSync;
    ASSERT_EQ(device.CreateDevice(pp), Plat::kDeviceOk);
    constexpr int kPresents = 13;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPresents; ++i)
        ASSERT_EQ(device.Present(nullptr, nullptr), Plat::kDeviceOk);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Thirteen presents enclose twelve full periods, since the first need not wait. At 60 Hz that
    // is about 200 ms, and the factor 7/8 lowers the limit to about 175 ms to allow for timing
    // jitter.
    EXPECT_GE(elapsed, (kPresents - 1) * Plat::RetracePacer::PeriodOf(desktop.refreshRate) * 7 / 8)
        << desktop.refreshRate << " Hz";
}

// A scene of sprites drawn headless through the device into the 1024 × 768 frame, written as a
// PNG, and compared with the software renderer's picture of the same scene.
TEST_F(GlDeviceTest, SpriteSceneMatchesTheSoftwareRenderer)
{
    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    Fw::ImagePtr background = MakeImage(kWidth, kHeight, [](int x, int y) {
        return 0xFF000000u | std::uint32_t(x * 255 / kWidth) << 16 | std::uint32_t(y * 255 / kHeight) << 8
            | 0x40u;
    });
    std::vector<Fw::ImagePtr> sprites;
    for (int k = 0; k < 4; ++k) {
        sprites.push_back(MakeImage(64, 64, [k](int x, int y) {
            // A disc around the image's centre: opaque up to radius 24, then fading out until
            // radius 30. At a distance of 27 the alpha is 0.5, stored as 128. The colour is not
            // multiplied by the alpha.
            const double d = std::hypot(x - 31.5, y - 31.5);
            const double a = std::clamp((30 - d) / 6, 0.0, 1.0);
            const std::uint32_t rgb[4] = { 0xFF4020u, 0x20FF80u, 0x4060FFu, 0xFFE020u };
            return std::uint32_t(std::lround(a * 255)) << 24 | rgb[k];
        }));
    }
    struct Placement {
        int sprite, x, y, mode;
    };
    std::vector<Placement> scene;
    // The fixed seed gives the same scene on every run. The generator relies on unsigned
    // wrap-around, and its lowest 8 bits are dropped because they repeat after short periods.
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % std::uint32_t(range));
    };
    // Positions go up to 958 across, so a 64-pixel sprite ends at 1022 at most, short of the right
    // edge where the software renderer would skip it; the same holds for the bottom. Braces
    // evaluate left to right, which fixes that x is drawn from the generator before y. Every third
    // sprite is additive.
    for (int i = 0; i < 120; ++i)
        scene.push_back({ i % 4, next(kWidth - 65), next(kHeight - 65), i % 3 == 2 ? 1 : 0 });

    // Taking the common interface sends both renderers through the same Graphics calls in the same
    // order.
    auto drawSprites = [&](Velk::RenderInterface& renderer) {
        Graphics g(&renderer);
        for (const Placement& p : scene) {
            g.SetDrawMode(p.mode);
            g.DrawImage(sprites[std::size_t(p.sprite)].get(), p.x, p.y);
        }
    };

    ASSERT_TRUE(Renderer().BeginFrame(nullptr, 0xFF000000));
    Renderer().BlitImage(background.get(), 0, 0, { 0, 0, kWidth, kHeight });
    drawSprites(Renderer());
    Renderer().EndFrame();
    const std::vector<std::uint32_t> frame = ReadBack(kWidth, kHeight);
    ASSERT_EQ(frame.size(), std::size_t(kWidth * kHeight));

    // The software renderer draws no quad that reaches its target's edge, so its background is
    // set as pixels.
    Fw::MemoryImage software;
    software.Create(kWidth, kHeight);
    {
        Fw::MemoryImageRender renderer(software);
        auto& pixels = static_cast<Fw::MemoryImage&>(*background);
        software.SetBits(pixels.GetBits(), kWidth, kHeight, true);
        drawSprites(renderer);
    }

    // The device's frame goes through a PNG file and back before the comparison.
    TestSupport::TempDir dir;
    Fw::MemoryImage shot;
    // The alpha read from the back buffer means nothing, so it is set to opaque before the picture
    // is written.
    std::vector<std::uint32_t> opaque(frame);
    for (std::uint32_t& p : opaque)
        p |= 0xFF000000u;
    shot.SetBits(opaque.data(), kWidth, kHeight, false);
    const std::string path = dir.Str() + "/device_scene.png";
    ASSERT_TRUE(ImageLib::WritePNG(path, shot));
    // These two pictures are written to the build directory, where they can be viewed side by side
    // when the comparison fails.
    ASSERT_TRUE(ImageLib::WritePNG(std::string(QUORVIN_BINARY_DIR) + "/device_scene.png", shot));
    ASSERT_TRUE(ImageLib::WritePNG(std::string(QUORVIN_BINARY_DIR) + "/software_scene.png", software));
    const std::string png = TestSupport::ReadFile(path);
    const std::vector<std::uint8_t> bytes(png.begin(), png.end());
    Fw::MemoryImage decoded;
    std::string error;
    ASSERT_TRUE(ImageLib::DecodePNG(bytes.data(), bytes.size(), decoded, error)) << error;
    ASSERT_EQ(decoded.GetWidth(), kWidth);

    // Tolerance: the software renderer's integer blend comes out up to 3 below the exact value
    // for each sprite a pixel shows, and up to 1 above; the device rounds to nearest. So every
    // colour channel lies within 6 of the software picture, and at most 5% of the pixels differ
    // by more than 1.
    const std::uint32_t* a = decoded.GetBits();
    const std::uint32_t* b = software.GetBits();
    int worst = 0;
    int differing = 0;
    int beyondOne = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const int distance = RgbDistance(a[i], b[i]);
        worst = std::max(worst, distance);
        differing += distance > 0;
        beyondOne += distance > 1;
    }
    EXPECT_LE(worst, 6);
    EXPECT_LE(beyondOne, kWidth * kHeight / 20);

    // Against the scene composed exactly, rounded to 8 bits after each sprite as a frame buffer
    // is: within 2 everywhere (a layer may round 1 apart, and what shows through a sprite's
    // partly transparent rim carries the layer below's difference).
    std::vector<std::uint32_t> exact(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            exact[std::size_t(y) * kWidth + std::size_t(x)]
                = static_cast<Fw::MemoryImage&>(*background)
                      .GetBits()[std::size_t(y) * kWidth + std::size_t(x)];
    // The order of the scene matters, because each sprite blends over the rounded result of those
    // before it.
    for (const Placement& p : scene) {
        const std::uint32_t* sprite
            = static_cast<Fw::MemoryImage&>(*sprites[std::size_t(p.sprite)]).GetBits();
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // A reference, so the pixel is both the destination that is read and the place the
                // result goes. The placement limits keep the index inside the frame.
                std::uint32_t& d = exact[std::size_t(p.y + y) * kWidth + std::size_t(p.x + x)];
                // A white vertex colour multiplies by 1 and leaves the sprite unchanged.
                d = BlendReference(sprite[y * 64 + x], d, p.mode, 0xFFFFFFFFu);
            }
        }
    }
    int worstExact = 0;
    for (int i = 0; i < kWidth * kHeight; ++i)
        worstExact = std::max(worstExact, RgbDistance(a[i], exact[std::size_t(i)]));
    EXPECT_LE(worstExact, 2);
    // Kept in the test report for information; no limit applies to it.
    RecordProperty("differing_pixels", differing);
}

} // namespace
