/*
 * Exercises the display object from screen fitting and frame pacing through device creation to
 * release, on a recording device instead of a real one. Most tests prepare properties or the
 * device configuration, call Init, and then compare the display's members with the device's
 * counters. Textures are made by drawing, so the tests about releasing them draw a frame first and
 * then destroy images, commit new pixels or call ReleaseAll. The fitting and cursor tests work
 * without Init.
 */
#include "velk/framework/display/DDInterface.h"

#include "support/CaseName.h"
#include "support/DeviceFixtures.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/D3DTexture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using Fw::TRect;
using TestSupport::MakeImage;
using TestSupport::RecordingDisplay;

namespace {

// Installs application properties for the scope.
class DDScopedProps {
public:
    DDScopedProps() { SetAppProps(&props); }
    // Clears the global pointer before props is destroyed. It does not restore an earlier object,
    // so two of these scopes must not be nested.
    ~DDScopedProps() { SetAppProps(nullptr); }
    Velk::AppProps props;
};

struct FitCase {
    int width;
    int height;
    // Given as x, y, width and height, not as two corners.
    TRect<int> fit;
};

class DDInterfaceFitTest : public testing::TestWithParam<FitCase> { };

TEST_P(DDInterfaceFitTest, PlacesTheLogicalScreenOnTheDisplay)
{
    RecordingDisplay r;
    Fw::DDInterface& d = r.display;
    d.mLogicalSize.Set(1024, 768);
    d.mDisplaySize.Set(GetParam().width, GetParam().height);
    // Fit works from the logical and display sizes alone, so both must be set before it, while a
    // device is not needed.
    d.Fit(true);
    EXPECT_EQ(d.mFitRect, GetParam().fit);
    EXPECT_EQ(d.mViewportRect, GetParam().fit);
    EXPECT_EQ(d.mInputRect, GetParam().fit);
    const TRect<int> whole(0, 0, GetParam().width, GetParam().height);
    EXPECT_EQ(d.mScreenRect, whole);
    EXPECT_EQ(d.mPresentRect, whole);

    // Without fitting the picture is stretched over the whole display, whatever its aspect.
    d.Fit(false);
    EXPECT_EQ(d.mFitRect, whole);
}

// The logical 1024 x 768 is scaled by the side that limits it, and the rest is split evenly. At
// 1280 x 1024 the width limits: 768 * 1.25 = 960, leaving (1024 - 960) / 2 = 32 above and below.
// Where the limiting side exceeds the logical one by 32 pixels or less, the size stays native:
// 1040 is just 16 wider than 1024, so the 232 spare rows do not matter and the offsets are 8 and
// 116.
INSTANTIATE_TEST_SUITE_P(Displays, DDInterfaceFitTest,
    testing::Values(FitCase { 1280, 1024, { 0, 32, 1280, 960 } }, // taller, far larger: scaled
        FitCase { 1050, 800, { 13, 16, 1024, 768 } }, // taller, within 32 pixels: native size
        FitCase { 1920, 1080, { 240, 0, 1440, 1080 } }, // wider: pillarbox
        FitCase { 1600, 1200, { 0, 0, 1600, 1200 } }, // same aspect: no fitting
        FitCase { 1040, 1000, { 8, 116, 1024, 768 } }), // wider only by 16 pixels: native size
    [](const testing::TestParamInfo<FitCase>& info) {
        return TestSupport::CaseName("display ", info.param.width, "x", info.param.height);
    });

TEST(DDInterfaceTest, ReducesAspectsByTheGreatestCommonDivisor)
{
    Fw::DisplaySize size;
    size.Set(1920, 1080);
    // The divisor of 1920 and 1080 is 120, which gives 16 : 9.
    EXPECT_EQ(size.aspectWidth, 16);
    EXPECT_EQ(size.aspectHeight, 9);
    // The greatest common divisor of 0 and 0 is 0, so an empty size needs its own result of 1 : 1
    // rather than a division.
    size.Set(0, 0);
    EXPECT_EQ(size.aspectWidth, 1);
    EXPECT_EQ(size.aspectHeight, 1);
}

TEST(DDInterfaceTest, ResultNames)
{
    // The position in this array is the numeric result code, so its order has to follow the codes.
    const char* const names[] = { "RESULT_OK", "RESULT_FAIL", "RESULT_DD_CREATE_FAIL", "RESULT_SURFACE_FAIL",
        "RESULT_EXCLUSIVE_FAIL", "RESULT_DISPCHANGE_FAIL", "RESULT_INVALID_COLORDEPTH", "RESULT_UNKNOWN" };
    for (int code = 0; code < 8; ++code)
        EXPECT_STREQ(Fw::DisplayResultName(code), names[code]);
    // Codes just outside both ends of the table must get the unknown name instead of reading past
    // it.
    EXPECT_STREQ(Fw::DisplayResultName(8), "RESULT_UNKNOWN");
    EXPECT_STREQ(Fw::DisplayResultName(-1), "RESULT_UNKNOWN");
}

struct PacingCase {
    // Empty means that the property is not set at all, which differs from a value of 0.
    std::optional<int> maxFps;
    int msPerFrame;
};

class DDInterfacePacingTest : public testing::TestWithParam<PacingCase> { };

TEST_P(DDInterfacePacingTest, FrameBudgetFromMaxFps)
{
    DDScopedProps scoped;
    // Has to come before Init, which reads the property. The unset case leaves it absent so that
    // the default applies.
    if (GetParam().maxFps)
        scoped.props.Set("Render.MaxFPS", *GetParam().maxFps);
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    EXPECT_EQ(r.display.mMsPerFrame, GetParam().msPerFrame);
}

// The budget is 1000 / fps in whole milliseconds, so 60 gives 16. It stays between 2 and 100: 1000
// fps would give 1 and is raised to 2, while 0 and -5 end at 100 like 10 fps. Without the property
// it is 10.
INSTANTIATE_TEST_SUITE_P(MaxFps, DDInterfacePacingTest,
    testing::Values(PacingCase { std::nullopt, 10 }, PacingCase { 60, 16 }, PacingCase { 1000, 2 },
        PacingCase { 500, 2 }, PacingCase { 0, 100 }, PacingCase { -5, 100 }, PacingCase { 10, 100 }),
    [](const testing::TestParamInfo<PacingCase>& info) {
        const std::optional<int>& maxFps = info.param.maxFps;
        return maxFps ? TestSupport::CaseName("max fps ", *maxFps) : std::string("max_fps_unset");
    });

TEST(DDInterfaceTest, ReadsPacingPropertiesOnlyWhenTheyExist)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    EXPECT_TRUE(r.display.mVSync);
    EXPECT_EQ(r.display.mMsPerFrame, 10);
    EXPECT_EQ(r.display.mMinFrameSleep, 1);

    // Installed after the first Init, so the values checked above are the defaults; the second
    // Init picks up the new ones.
    DDScopedProps scoped;
    scoped.props.Set("Render.VSync", false);
    scoped.props.Set("Render.MinFrameSleep", 3);
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    EXPECT_FALSE(r.display.mVSync);
    EXPECT_EQ(r.display.mMinFrameSleep, 3);
    // With VSync off, the device is created with the copy swap effect.
    EXPECT_EQ(r.Device().presentParameters.swapEffect, Plat::SwapEffect::Copy);
}

TEST(DDInterfaceTest, SuccessfulInitMakesTheRendererCurrent)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    EXPECT_TRUE(r.display.mInitialised);
    EXPECT_EQ(r.display.mSuccessfulInits, 1);
    EXPECT_EQ(r.display.mFailedInits, 0);
    EXPECT_EQ(r.host.current, r.display.GetRenderer());
    EXPECT_EQ(r.display.mLogicalSize.width, 1024);
    EXPECT_EQ(r.display.mLogicalSize.aspectWidth, 4);

    // Releasing also takes the renderer away from the host, which would otherwise keep a pointer
    // to a renderer without a device.
    r.display.ReleaseAll();
    EXPECT_FALSE(r.display.mInitialised);
    EXPECT_EQ(r.host.current, nullptr);
    EXPECT_FALSE(r.Device().HasDevice());

    // A second Init releases and makes the device again.
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    // ReleaseAll does not reset this count, so it covers the Init at the top as well as the two
    // above.
    EXPECT_EQ(r.display.mSuccessfulInits, 3);
    EXPECT_EQ(r.Device().devicesCreated, 3);
    // One device was released by ReleaseAll and one by the last Init; the third is still alive.
    EXPECT_EQ(r.Device().devicesReleased, 2);
}

TEST(DDInterfaceTest, FailedInitCountsAndKeepsTheErrorText)
{
    Plat::RecordingDevice::Config config;
    config.createDeviceResult = Plat::kDeviceErrOutOfMemory;
    RecordingDisplay r(config);
    EXPECT_EQ(r.Init(), Fw::ResultUnknown);
    EXPECT_EQ(r.display.mErrorText, "Can't create D3D device: DIRECTX_ERR_8c5e0003");
    EXPECT_EQ(r.Init(), Fw::ResultUnknown);
    // The failures add up over repeated calls, until a successful Init sets the count back to 0
    // and clears the error text.
    EXPECT_EQ(r.display.mFailedInits, 2);
    EXPECT_FALSE(r.display.mInitialised);
    EXPECT_EQ(r.host.current, nullptr);

    r.Device().config.createDeviceResult = Plat::kDeviceOk;
    EXPECT_EQ(r.Init(), Fw::ResultOk);
    EXPECT_EQ(r.display.mFailedInits, 0);
    EXPECT_EQ(r.display.mErrorText, "");
}

TEST(DDInterfaceTest, DesktopBelow32BitsIsTheColourDepthResult)
{
    Plat::RecordingDevice::Config config;
    config.desktop.format = Plat::PixelFormat::R5G6B5;
    RecordingDisplay r(config);
    EXPECT_EQ(r.Init(), Fw::ResultInvalidColorDepth);
    EXPECT_EQ(r.display.mErrorText, "Please set your desktop color depth to 32 bit");
    // The desktop format is checked before a device is made, so there is nothing to release on
    // this path.
    EXPECT_EQ(r.Device().devicesCreated, 0);
}

TEST(DDInterfaceTest, WithoutAGraphicsSystemEveryInitFails)
{
    Plat::FakeClock clock;
    Plat::RecordingDeviceMaker maker;
    // Must be set before the display is constructed, because the constructor already asks for the
    // graphics system and records the error. The clock and the maker are declared first and so
    // outlive the display.
    maker.failMaking = true;
    TestSupport::TestDisplayHost host;
    Fw::DDInterface display(host);
    EXPECT_EQ(display.mErrorText, "Can't create D3D8 interface");
    EXPECT_EQ(display.Init(nullptr, true), Fw::ResultUnknown);
    EXPECT_EQ(display.Init(nullptr, false), Fw::ResultUnknown);
    EXPECT_EQ(host.current, nullptr);
}

TEST(DDInterfaceTest, DestroyingAnImageFreesItsRecordAndSlots)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    Fw::ImagePtr image = MakeImage(1500, 700, 0xFF204060u);
    Fw::ImagePtr other = MakeImage(16, 16, 0xFF000000u);
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Renderer().BlitImage(image.get(), 0, 0, { 0, 0, 1500, 700 });
    r.Renderer().BlitImage(other.get(), 0, 0, { 0, 0, 16, 16 });
    r.Renderer().EndFrame();
    EXPECT_FALSE(r.display.TextureRecords().IsEmpty());
    // Two slots for the 1500-pixel image, which is split at 1024, and one for the small image.
    EXPECT_EQ(r.Renderer().GetTextureTable().UsedCount(), 3);
    EXPECT_EQ(image->GetTexturePieceCount(), 2);
    const std::int64_t memory = Fw::TextureMemoryTotal();

    // Dropping this pointer has to destroy the image, so the renderer must not hold a reference to
    // it once the frame has ended.
    image.reset();
    EXPECT_EQ(r.Renderer().GetTextureTable().UsedCount(), 1);
    EXPECT_EQ(r.Renderer().GetTextureTable().FreeCount(), 2);
    EXPECT_EQ(r.Device().liveTextures, 1);
    // Falls by the whole textures of 1024 x 1024 and 512 x 1024 at four bytes a pixel, not by the
    // image's own 1500 x 700.
    EXPECT_EQ(Fw::TextureMemoryTotal(), memory - (1024 * 1024 + 512 * 1024) * 4);

    other.reset();
    EXPECT_TRUE(r.display.TextureRecords().IsEmpty());
    EXPECT_EQ(r.Device().liveTextures, 0);
}

TEST(DDInterfaceTest, NewPixelsDropTheTexturesUntilTheNextDraw)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    Fw::ImagePtr image = MakeImage(32, 32, 0xFF112233u);
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Renderer().BlitImage(image.get(), 0, 0, { 0, 0, 32, 32 });
    r.Renderer().EndFrame();
    ASSERT_EQ(image->GetTexturePieceCount(), 1);

    // Committing drops the textures at once, before any further draw, unlike a change made between
    // LockBits and UnlockBits, which is uploaded into the existing texture.
    static_cast<Fw::MemoryImage&>(*image).CommitBits();
    EXPECT_EQ(image->GetTexturePieceCount(), 0);
    EXPECT_EQ(r.Device().liveTextures, 0);
}

TEST(DDInterfaceTest, ReleaseAllFreesEveryImagesTextures)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    Fw::ImagePtr a = MakeImage(32, 32, 0xFF112233u);
    Fw::ImagePtr b = MakeImage(64, 8, 0xFF445566u);
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Renderer().BlitImage(a.get(), 0, 0, { 0, 0, 32, 32 });
    r.Renderer().BlitImage(b.get(), 0, 0, { 0, 0, 64, 8 });
    r.Renderer().EndFrame();

    r.display.ReleaseAll();
    EXPECT_TRUE(r.display.TextureRecords().IsEmpty());
    // The images outlive their records, so asking them for pieces must still work and give 0.
    EXPECT_EQ(a->GetTexturePieceCount(), 0);
    EXPECT_EQ(b->GetTexturePieceCount(), 0);
    EXPECT_EQ(r.Device().liveTextures, 0);
}

TEST(DDInterfaceTest, CursorImageReportsAChange)
{
    RecordingDisplay r;
    Fw::ImagePtr a = MakeImage(8, 8, 0xFFFFFFFFu);
    // The result tells whether the image differs from the current one, so setting the same pointer
    // again, null included, gives false.
    EXPECT_TRUE(r.display.SetCursorImage(a.get()));
    EXPECT_FALSE(r.display.SetCursorImage(a.get()));
    EXPECT_TRUE(r.display.SetCursorImage(nullptr));
    EXPECT_FALSE(r.display.SetCursorImage(nullptr));
}

TEST(DDInterfaceTest, DrawStatisticsPerBlock)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    // Hears the batches that drew its image.
    class DrawnProbe final : public Fw::ImageListener {
    public:
        void OnImageDrawn(Fw::MemoryImage* image, const Fw::DrawStatsBlock& stats) override
        {
            // Stores a copy of the counts, so they can be compared after the frame. The image
            // pointer is kept without a reference.
            drawn.push_back(stats);
            lastImage = image;
        }
        std::vector<Fw::DrawStatsBlock> drawn;
        Fw::MemoryImage* lastImage = nullptr;
    };
    Fw::ImagePtr image = MakeImage(16, 16, 0xFFFFFFFFu);
    DrawnProbe probe;
    probe.AttachTo(static_cast<Fw::MemoryImage&>(*image));
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Renderer().BlitImage(image.get(), 0, 0, { 0, 0, 16, 16 });
    r.Renderer().BlitImage(image.get(), 20, 0, { 0, 0, 16, 16 });
    const Velk::TriVertex line[2] = { { 0, 0, 0, 0, 0 }, { 30, 40, 0, 0, 0 } };
    // Drawn without an image, so it counts as untextured and the probe does not hear it.
    r.Renderer().DrawPrimitives(nullptr, Velk::PrimLineList, 2, line, nullptr, 0);
    r.Renderer().EndFrame();

    // The image's own listeners hear each batch that drew it, with that batch's counts.
    ASSERT_EQ(probe.drawn.size(), 1u);
    EXPECT_EQ(probe.lastImage, image.get());
    EXPECT_EQ(probe.drawn[0].drawCalls, 1);
    EXPECT_EQ(probe.drawn[0].primitives, 8);
    EXPECT_EQ(probe.drawn[0].vertices, 8);
    // Two quads of four indices plus two that join them give 10, and a strip of 10 indices makes 8
    // triangles, the degenerate ones included.
    EXPECT_EQ(probe.drawn[0].indices, 10);
    EXPECT_EQ(probe.drawn[0].pixels, 2 * 2 * 256);

    const Fw::DrawStats stats = r.display.GetDrawStats();
    EXPECT_EQ(stats.textured.drawCalls, 1);
    EXPECT_EQ(stats.textured.primitives, 8);
    EXPECT_EQ(stats.textured.vertices, 8);
    EXPECT_EQ(stats.textured.indices, 10);
    EXPECT_EQ(stats.textured.pixels, 2 * 2 * 256);
    EXPECT_EQ(stats.untextured.drawCalls, 1);
    EXPECT_EQ(stats.untextured.primitives, 1);
    // The line spans 30 by 40, so its length is estimated as 40 + 0.4 * 30 = 52, close to the true
    // 50, and then doubled to 104.
    EXPECT_EQ(stats.untextured.pixels, 2 * (40 + 12)); // 2 · (max + 0.4 · min)

    r.display.ClearDrawStats();
    EXPECT_EQ(r.display.GetDrawStats().textured.drawCalls, 0);
}

} // namespace
