/*
 * Drives the renderer against a recording device, which logs clears, draws, copies and presents
 * instead of showing them, and checks that log. A RecordingDisplay ties display, renderer, device
 * and a settable clock together; Init must succeed before a frame can begin. Between BeginFrame
 * and EndFrame draws are queued, and the tests look at the device once the frame has ended. Later
 * tests turn on the skipping of repeated frames, where a frame may have to be drawn a second time
 * when TakeRedraw asks for it.
 */
#include "velk/framework/display/D3DInterface.h"

#include "platform/Clock.h"
#include "support/CaseName.h"
#include "support/DeviceFixtures.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/Debug.h"
#include "velk/core/Threads.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Plat::DeviceRect;
using Plat::RecordingDevice;
using TestSupport::MakeImage;
using TestSupport::RecordingDisplay;

namespace {

// Installs its own properties for the length of a test. Declare it before the display, so that the
// display is destroyed while the properties still exist. The destructor sets null and does not
// bring back earlier properties, so two of these must not overlap.
class ScopedProps {
public:
    ScopedProps() { SetAppProps(&props); }
    ~ScopedProps() { SetAppProps(nullptr); }
    Velk::AppProps props;
};

struct CapsCase {
    Plat::DeviceCaps caps;
    Fw::TextureCapability limits;
};

class D3DInterfaceCapsTest : public testing::TestWithParam<CapsCase> { };

// The limits are there once the display is constructed: the test reads them without calling Init.
TEST_P(D3DInterfaceCapsTest, DeviceCapsBecomeTextureLimits)
{
    RecordingDevice::Config config;
    config.caps = GetParam().caps;
    RecordingDisplay r(config);
    const Fw::TextureCapability& got = r.display.mTextureCapability;
    const Fw::TextureCapability& want = GetParam().limits;
    EXPECT_EQ(got.minWidth, want.minWidth);
    EXPECT_EQ(got.minHeight, want.minHeight);
    EXPECT_EQ(got.maxWidth, want.maxWidth);
    EXPECT_EQ(got.maxHeight, want.maxHeight);
    EXPECT_EQ(got.maxAspectRatio, want.maxAspectRatio);
    EXPECT_EQ(got.mustBePow2, want.mustBePow2);
}

INSTANTIATE_TEST_SUITE_P(Caps, D3DInterfaceCapsTest,
    testing::Values(CapsCase { { false, 0, 0, 0 }, { 64, 64, 64, 64, 1, true } },
        CapsCase { { false, 2048, 2048, 0 }, { 1, 1, 1024, 1024, 1024, true } },
        CapsCase { { true, 512, 256, 8 }, { 1, 1, 512, 256, 8, false } }),
    [](const testing::TestParamInfo<CapsCase>& info) {
        const Plat::DeviceCaps& caps = info.param.caps;
        return TestSupport::CaseName(caps.nonPow2Conditional ? "any size " : "powers of two ",
            caps.maxTextureWidth, "x", caps.maxTextureHeight, " aspect ", caps.maxTextureAspectRatio);
    });

// The properties list adapters as vendor:device in hexadecimal, with or without a blank behind the
// comma. A match sets the length of a full-screen frame; a window keeps its 10 ms.
TEST(D3DInterfaceTest, ForcedFullScreenRateByAdapterKey)
{
    ScopedProps scoped;
    scoped.props.Set("Render.25FSFpsByDevice", "1002:4E48, 10DE:611,8086:2572");
    {
        RecordingDisplay r;
        EXPECT_EQ(r.Renderer().GetForcedFullScreenRate(), 25);
        ASSERT_EQ(r.Init(false), Fw::ResultOk);
        // 1000 / 25 = 40 ms.
        EXPECT_EQ(r.display.mMsPerFrame, 40);
        ASSERT_EQ(r.Init(true), Fw::ResultOk);
        EXPECT_EQ(r.display.mMsPerFrame, 10);
    }
    // The list for 25 still names this adapter, so it is now in both lists, and the lower rate
    // wins: 1000 / 20 = 50 ms.
    scoped.props.Set("Render.20FSFpsByDevice", "10DE:611");
    {
        RecordingDisplay r;
        ASSERT_EQ(r.Init(false), Fw::ResultOk);
        EXPECT_EQ(r.display.mMsPerFrame, 50);
    }
    RecordingDevice::Config other;
    // Device 612 is in neither list, and 0 means that no rate is forced.
    other.identifier.deviceId = 0x612;
    scoped.props.Set("Render.20FSFpsByDevice", "10DE:6110");
    RecordingDisplay r(other);
    EXPECT_EQ(r.Renderer().GetForcedFullScreenRate(), 0);
}

TEST(D3DInterfaceTest, FullScreenModeIsTheLogicalSizeWhenTheDesktopAspectDiffers)
{
    RecordingDevice::Config config; // desktop 1280 × 1024 (5:4)
    // The desktop is 5:4 and the logical screen 4:3, so the desktop's mode would distort the
    // picture. Three of these modes have the logical size; the checks look at the size and leave
    // open which of the three was taken.
    config.modes
        = { { 1024, 768, 60, Plat::PixelFormat::R5G6B5 }, { 1024, 768, 60, Plat::PixelFormat::A8R8G8B8 },
              { 1024, 768, 75, Plat::PixelFormat::X8R8G8B8 }, { 800, 600, 60, Plat::PixelFormat::X8R8G8B8 } };
    RecordingDisplay r(config);
    EXPECT_EQ(r.display.mDesktopSize.width, 1280);
    EXPECT_EQ(r.display.mFullScreenMode.width, 1024);
    ASSERT_EQ(r.Init(false), Fw::ResultOk);
    EXPECT_EQ(r.Device().presentParameters.backBufferWidth, 1024);
    EXPECT_EQ(r.Device().presentParameters.backBufferHeight, 768);
    EXPECT_FALSE(r.Device().presentParameters.windowed);
    EXPECT_EQ(r.Device().presentParameters.interval, Plat::PresentInterval::One);
    EXPECT_EQ(r.display.mDisplaySize.width, 1024);

    // 1600 × 1200 is 4:3 like the logical screen, so the desktop's mode is kept although the list
    // above does not contain it.
    config.desktop = { 1600, 1200, 60, Plat::PixelFormat::X8R8G8B8 };
    RecordingDisplay same(config);
    EXPECT_EQ(same.display.mFullScreenMode.width, 1600);
}

TEST(D3DInterfaceTest, WindowedPresentParameters)
{
    ScopedProps scoped;
    scoped.props.Set("Render.LockableBB", true);
    RecordingDevice::Config config;
    config.clientWidth = 1040;
    config.clientHeight = 800;
    RecordingDisplay r(config);
    ASSERT_EQ(r.Init(true), Fw::ResultOk);
    const Plat::PresentParameters& pp = r.Device().presentParameters;
    // The back buffer keeps the logical size whatever the window measures. Stretching to the 1040
    // × 800 client area is left to the present, and the fit rectangle covers that whole area.
    EXPECT_EQ(pp.backBufferWidth, 1024);
    EXPECT_EQ(pp.backBufferHeight, 768);
    EXPECT_EQ(pp.backBufferFormat, Plat::PixelFormat::X8R8G8B8);
    EXPECT_EQ(pp.swapEffect, Plat::SwapEffect::CopyVSync);
    EXPECT_TRUE(pp.windowed);
    EXPECT_TRUE(pp.lockableBackBuffer);
    EXPECT_TRUE(r.display.mLockableBackBuffer);
    // The display is the window's client area.
    EXPECT_EQ(r.display.mDisplaySize.width, 1040);
    EXPECT_EQ(r.display.mFitRect, Fw::TRect<int>(0, 0, 1040, 800));
}

// The log names the chosen mode: the full-screen flag, then the back buffer's size and format.
TEST(D3DInterfaceTest, ModeLineNamesTheFlagTheSizeAndTheFormat)
{
    TestSupport::ScopedLog log("D3DInterfaceTest");
    RecordingDevice::Config config;
    config.desktop = { 1600, 1200, 60, Plat::PixelFormat::X8R8G8B8 }; // full screen keeps the desktop's mode
    {
        RecordingDisplay windowed(config);
        ASSERT_EQ(windowed.Init(true), Fw::ResultOk);
        RecordingDisplay fullScreen(config);
        ASSERT_EQ(fullScreen.Init(false), Fw::ResultOk);
    }
    // Both must be flushed before Content reads the file, or lines still held back would be
    // missing from it.
    Debug::FlushTrace();
    Debug::FlushLog();
    const std::string content = log.Content();
    // The line breaks at both ends make the search match a whole line, so extra text before or
    // after the mode would fail the test.
    EXPECT_NE(content.find("\n Mode : Fullscreen:0 1024x768 Format=X8R8G8B8\n"), std::string::npos)
        << content;
    EXPECT_NE(content.find("\n Mode : Fullscreen:1 1600x1200 Format=X8R8G8B8\n"), std::string::npos)
        << content;
}

// One way for device set-up to fail. configure is a plain function pointer, so the lambdas given
// for it cannot capture anything. name becomes part of the test's name and must consist of letters
// and digits.
struct SetupFailure {
    const char* name;
    void (*configure)(RecordingDevice::Config&);
    const char* error;
};

class D3DInterfaceSetupTest : public testing::TestWithParam<SetupFailure> { };

// Each case breaks a single step, so the error text shows which step stopped Init. The caller gets
// the same ResultUnknown for all of them and has to read mErrorText for the cause.
TEST_P(D3DInterfaceSetupTest, DeviceSetUpFailuresAreReported)
{
    RecordingDevice::Config config;
    GetParam().configure(config);
    RecordingDisplay r(config);
    EXPECT_EQ(r.Init(), Fw::ResultUnknown);
    EXPECT_EQ(r.display.mErrorText, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Failures, D3DInterfaceSetupTest,
    testing::Values(
        SetupFailure { "device",
            [](RecordingDevice::Config& c) { c.createDeviceResult = Plat::kDeviceErrNotAvailable; },
            "Can't create D3D device: DIRECTX_ERR_8c5e0002" },
        SetupFailure { "vertices",
            [](RecordingDevice::Config& c) { c.vertexBufferResult = Plat::kDeviceErrOutOfMemory; },
            "Can't create D3D vertex buffer: DIRECTX_ERR_8c5e0003" },
        SetupFailure { "indices",
            [](RecordingDevice::Config& c) { c.indexBufferResult = Plat::kDeviceErrOutOfMemory; },
            "Can't create D3D index buffer: DIRECTX_ERR_8c5e0003" },
        SetupFailure { "desktop",
            [](RecordingDevice::Config& c) { c.desktopResult = Plat::kDeviceErrNotAvailable; },
            "Can't determine desktop video mode" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(D3DInterfaceTest, FirstFrameClearsAllLaterFramesOnlyTheBars)
{
    RecordingDevice::Config config;
    config.desktop = { 1920, 1080, 60, Plat::PixelFormat::X8R8G8B8 };
    config.modes = { { 1920, 1080, 60, Plat::PixelFormat::X8R8G8B8 } };
    RecordingDisplay r(config);
    ASSERT_EQ(r.Init(false), Fw::ResultOk);
    r.display.Fit(true);
    // At a height of 1080 a 4:3 picture is 1440 wide, which leaves (1920 - 1440) / 2 = 240 at each
    // side. These bars are outside the picture, so drawing doesn't cover them and each frame has
    // to clear them.
    ASSERT_EQ(r.display.mFitRect, Fw::TRect<int>(240, 0, 1440, 1080));

    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
        r.Renderer().EndFrame();
    }
    const auto& clears = r.Device().clears;
    ASSERT_EQ(clears.size(), 2u);
    // Device rectangles hold left, top, right and bottom, unlike the fit rectangle with its width
    // and height: the right bar starts at 240 + 1440 = 1680 and ends at 1920.
    EXPECT_EQ(clears[0].rects, (std::vector<DeviceRect> { { 0, 0, 1920, 1080 } }));
    EXPECT_EQ(clears[1].rects, (std::vector<DeviceRect> { { 0, 0, 240, 1080 }, { 1680, 0, 1920, 1080 } }));
    EXPECT_EQ(clears[1].color, 0xFF000000u);

    // Drawing is scaled from the logical screen into the fit rectangle.
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    Fw::ImagePtr image = MakeImage(16, 16, 0xFFFFFFFFu);
    r.Renderer().BlitImage(image.get(), 0, 0, { 0, 0, 16, 16 });
    r.Renderer().EndFrame();
    ASSERT_EQ(r.Device().draws.size(), 1u);
    const auto& vertices = r.Device().draws[0].vertices;
    // The scale is 1440 / 1024 = 1.40625, so 16 logical pixels become 22.5. Positions are moved by
    // half a pixel, which makes the left edge 240 - 0.5.
    EXPECT_FLOAT_EQ(vertices[0].x, 239.5f);
    EXPECT_FLOAT_EQ(vertices[3].x, 239.5f + 16 * 1.40625f);
    EXPECT_EQ(r.Device().draws[0].viewport, (Plat::Viewport { 240, 0, 1440, 1080, 0, 1 }));
    // Callers still see the logical screen as the target; scale and bars stay inside the renderer.
    EXPECT_EQ(r.Renderer().GetTargetRect(), Fw::TRect<int>(0, 0, 1024, 768));
}

TEST(D3DInterfaceTest, FrameWithFitCoveringTheDisplayClearsNothingAfterTheFirst)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF102030));
        r.Renderer().EndFrame();
    }
    // Here the picture covers the whole display, so there are no bars and the one clear is that of
    // the first frame after Init.
    EXPECT_EQ(r.Device().clears.size(), 1u);
    ASSERT_EQ(r.Device().presents.size(), 3u);
    const auto& present = r.Device().presents.back();
    EXPECT_TRUE(present.hasSource && present.hasDestination);
    EXPECT_EQ(present.source, (DeviceRect { 0, 0, 1024, 768 }));
    EXPECT_EQ(present.destination, (DeviceRect { 0, 0, 1024, 768 }));
    EXPECT_EQ(r.Device().scenesBegun, 3);
    EXPECT_EQ(r.Device().scenesEnded, 3);
    // The recording device counts calls it regards as misuse, so zero means that scenes and
    // presents came in a valid order.
    EXPECT_EQ(r.Device().invalidCalls, 0);
}

TEST(D3DInterfaceTest, LostOrUnresetDeviceSkipsTheFrame)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    // A lost device cannot be drawn to yet, so the frame is refused. Once the device reports that
    // it can be reset, BeginFrame tries the set-up itself; the failing desktop query makes that
    // attempt fail and leaves its own error text. In both cases no scene is begun, so the caller
    // must not draw or end the frame.
    r.Device().config.cooperativeLevel = Plat::kDeviceErrDeviceLost;
    EXPECT_FALSE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Device().config.cooperativeLevel = Plat::kDeviceErrDeviceNotReset;
    r.Device().config.desktopResult = Plat::kDeviceErrNotAvailable;
    EXPECT_FALSE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    EXPECT_EQ(r.display.mErrorText, "Can't determine desktop video mode");
    EXPECT_FALSE(r.Renderer().IsInFrame());
    EXPECT_EQ(r.Device().scenesBegun, 0);

    // Re-initialising brings drawing back.
    r.Device().config.cooperativeLevel = Plat::kDeviceOk;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    EXPECT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Renderer().EndFrame();
}

TEST(D3DInterfaceTest, FramesNeedADeviceAndDoNotNest)
{
    RecordingDisplay r;
    // Before Init there is no device, and the call returns false instead of failing hard.
    EXPECT_FALSE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    // A second begin is refused and leaves the open frame as it was. The second EndFrame finds no
    // frame and does nothing, so one scene and one present are counted.
    EXPECT_FALSE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Renderer().EndFrame();
    r.Renderer().EndFrame();
    EXPECT_EQ(r.Device().scenesBegun, 1);
    EXPECT_EQ(r.Device().presents.size(), 1u);
}

struct BlendCase {
    int drawMode;
    Plat::BlendFactor source;
    Plat::BlendFactor destination;
    Plat::TextureOp op;
};

class D3DInterfaceBlendTest : public testing::TestWithParam<BlendCase> { };

// The mode is set outside a frame and must reach the device's states at once, without a draw to
// bring it there.
TEST_P(D3DInterfaceBlendTest, DrawModeSetsTheBlendFactors)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    r.Renderer().SetBlendMode(GetParam().drawMode);
    RecordingDevice& d = r.Device();
    EXPECT_EQ(d.RenderStateValue(Plat::RenderStateType::SrcBlend), std::uint32_t(GetParam().source));
    EXPECT_EQ(d.RenderStateValue(Plat::RenderStateType::DestBlend), std::uint32_t(GetParam().destination));
    EXPECT_EQ(d.StageStateValue(Plat::TextureStageStateType::ColorOp), std::uint32_t(GetParam().op));
}

using Plat::BlendFactor;
INSTANTIATE_TEST_SUITE_P(Modes, D3DInterfaceBlendTest,
    testing::Values(
        BlendCase { 0, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, Plat::TextureOp::Modulate },
        BlendCase { 1, BlendFactor::SrcAlpha, BlendFactor::One, Plat::TextureOp::Modulate },
        BlendCase { 2, BlendFactor::SrcAlpha, BlendFactor::InvSrcColor, Plat::TextureOp::Modulate },
        BlendCase { 3, BlendFactor::DestColor, BlendFactor::Zero, Plat::TextureOp::Modulate },
        BlendCase { 4, BlendFactor::Zero, BlendFactor::InvSrcColor, Plat::TextureOp::Modulate },
        BlendCase { 5, BlendFactor::InvDestColor, BlendFactor::Zero, Plat::TextureOp::Modulate },
        BlendCase { 8, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, Plat::TextureOp::Add },
        BlendCase { 9, BlendFactor::SrcAlpha, BlendFactor::One, Plat::TextureOp::Add },
        BlendCase { 6, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, Plat::TextureOp::Modulate }),
    [](const testing::TestParamInfo<BlendCase>& info) {
        return TestSupport::CaseName("mode ", info.param.drawMode);
    });

// BeginFrame sets these states anew, so code that draws can rely on them whatever was set before.
TEST(D3DInterfaceTest, FrameStartStates)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    RecordingDevice& d = r.Device();
    EXPECT_EQ(d.RenderStateValue(Plat::RenderStateType::AlphaBlendEnable), 1u);
    EXPECT_EQ(d.RenderStateValue(Plat::RenderStateType::ColorWriteEnable), 0x7u);
    EXPECT_EQ(d.StageStateValue(Plat::TextureStageStateType::MinFilter),
        std::uint32_t(Plat::TextureFilter::Linear));
    EXPECT_EQ(d.StageStateValue(Plat::TextureStageStateType::MipFilter),
        std::uint32_t(Plat::TextureFilter::Linear));
    EXPECT_EQ(
        d.StageStateValue(Plat::TextureStageStateType::AddressU), std::uint32_t(Plat::TextureAddress::Clamp));
    EXPECT_EQ(d.RenderStateValue(Plat::RenderStateType::CullMode), std::uint32_t(Plat::CullMode::None));
    EXPECT_TRUE(r.Renderer().mDrawState.smooth);
    // Changing the filter inside a frame takes effect at once. It holds for what is drawn
    // afterwards.
    r.Renderer().SetFilter(false);
    EXPECT_EQ(
        d.StageStateValue(Plat::TextureStageStateType::MagFilter), std::uint32_t(Plat::TextureFilter::Point));
    r.Renderer().EndFrame();
}

// The result is true for a failure, so callers write "if CheckResult, give up". Codes of zero and
// above count as success, 1 included; a code with the top bit set is negative as a signed number
// and so a failure.
TEST(D3DInterfaceTest, CheckResultFormatsTheFailure)
{
    RecordingDisplay r;
    EXPECT_FALSE(r.Renderer().CheckResult(Plat::kDeviceOk, "fine"));
    EXPECT_FALSE(r.Renderer().CheckResult(1, "fine"));
    EXPECT_TRUE(r.Renderer().CheckResult(std::int32_t(0x8876086Cu), "Texture Unlock"));
    EXPECT_EQ(r.display.mErrorText, "Texture Unlock: DIRECTX_ERR_8876086c");
}

TEST(D3DInterfaceTest, RenderTargetImageIsDrawnIntoItsOwnTexture)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    Fw::ImagePtr target = MakeImage(1024, 768, 0u);
    // The flag decides how BeginFrame sets up the image's texture, so it has to be set before the
    // frame.
    target->mFlags |= Fw::Image::FlagRenderTarget;
    Fw::ImagePtr sprite = MakeImage(8, 8, 0xFFFFFFFFu);
    ASSERT_TRUE(r.Renderer().BeginFrame(target.get(), 0xFF204060));
    EXPECT_EQ(r.display.mViewportRect, Fw::TRect<int>(0, 0, 1024, 768));
    r.Renderer().BlitImage(sprite.get(), 4, 4, { 0, 0, 8, 8 });
    r.Renderer().EndFrame();

    RecordingDevice& d = r.Device();
    const auto& made = d.texturesMade;
    ASSERT_GE(made.size(), 1u);
    EXPECT_EQ(made[0].width, 1024);
    EXPECT_EQ(made[0].height, 768);
    EXPECT_EQ(made[0].usage, Plat::TextureUsage::RenderTarget);
    EXPECT_EQ(made[0].pool, Plat::MemoryPool::Default);
    ASSERT_EQ(d.draws.size(), 1u);
    // With the flag, the image's own texture is the target: the draw and the clear go there,
    // nothing is copied and nothing presented. Afterwards the back buffer has to be the target
    // again, or the next screen frame would be drawn into the image.
    EXPECT_NE(d.draws[0].targetId, d.BackBufferId());
    EXPECT_TRUE(d.presents.empty());
    EXPECT_TRUE(d.copies.empty());
    EXPECT_EQ(d.renderTargets.back(), d.BackBufferId());
    EXPECT_EQ(d.clears.at(0).targetId, d.draws[0].targetId);

    // The texture is the picture: its pixels, cleared by the frame, are read back from it.
    auto& memory = static_cast<Fw::MemoryImage&>(*target);
    // Dropping the pixels in memory forces GetBits to fetch them from the texture. The image was
    // made with zeros, so the clear colour can have come only from there. Each pixel has it, also
    // where the sprite was put: the recording device logs draws without painting them.
    memory.PurgeBits();
    ASSERT_FALSE(memory.HasBits());
    const std::uint32_t* pixels = memory.GetBits();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(std::count(pixels, pixels + 1024 * 768, 0xFF204060u), 1024 * 768);
}

TEST(D3DInterfaceTest, OtherImageTargetsAreDrawnAsideAndCopiedIn)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    Fw::ImagePtr target = MakeImage(100, 50, 0xFF000000u);
    ASSERT_TRUE(r.Renderer().BeginFrame(target.get(), 0xFF336699u));
    r.Renderer().EndFrame();
    RecordingDevice& d = r.Device();
    ASSERT_EQ(d.copies.size(), 1u);
    // Without the flag the image keeps a normal texture, which is no render target. The frame goes
    // to a surface of its own, and EndFrame copies from it: the copy's source is the surface that
    // was cleared.
    EXPECT_EQ(d.copies[0].first, d.clears.at(0).targetId);
    ASSERT_EQ(d.texturesMade.size(), 1u);
    EXPECT_EQ(d.texturesMade[0].usage, Plat::TextureUsage::Normal);

    // The copied picture replaces the texture's top-left part.
    std::shared_ptr<Plat::Surface> surface;
    auto texture = r.Renderer().GetTextureTable().GetTexture(1);
    ASSERT_TRUE(texture);
    texture->GetSurfaceLevel(0, surface);
    // The image was black, so this colour shows that the copy reached the texture.
    EXPECT_EQ(RecordingDevice::PixelsOf(*surface)[0], 0xFF336699u);
}

TEST(D3DInterfaceTest, RenderTargetSurfaceFailure)
{
    RecordingDevice::Config config;
    // Affects only frames on images that need the extra surface, so Init succeeds all the same.
    // The failed begin must leave no frame open, or the screen's frame below would be refused as
    // nested.
    config.renderTargetResult = Plat::kDeviceErrOutOfMemory;
    RecordingDisplay r(config);
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    Fw::ImagePtr target = MakeImage(100, 50, 0xFF000000u);
    EXPECT_FALSE(r.Renderer().BeginFrame(target.get(), 0));
    EXPECT_EQ(r.display.mErrorText, "Can't create render target surface: DIRECTX_ERR_8c5e0003");
    // The screen still works.
    EXPECT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Renderer().EndFrame();
}

TEST(D3DInterfaceTest, SoftwareCursorIsCentredOnThePointerAfterThePacingWait)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    Fw::ImagePtr cursor = MakeImage(64, 32, 0xFFFFFFFFu);
    cursor->mCols = 2; // two 32 × 32 cels
    r.display.SetCursorImage(cursor.get());
    r.Device().cursorX = 100;
    r.Device().cursorY = 50;
    r.clock.Set(5000);
    // 7/8 of a 10 ms frame is 8.75, cut to 8 ms, so the wait ends at 4998 + 8 = 5006. The clock
    // starts at 5000, which leaves 6 ms to wait.
    r.display.mLastSyncTime = 4998;

    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Renderer().EndFrame();
    // 10 ms frames: the wait ends 7/8 of a frame (8 ms) after the last one.
    EXPECT_EQ(r.clock.NowMs(), 5000u + 6u);
    EXPECT_EQ(r.display.mCursorPos, Fw::TPoint<int>(100, 50));
    ASSERT_EQ(r.Device().draws.size(), 1u);
    const auto& draw = r.Device().draws[0];
    EXPECT_EQ(draw.minFilter, std::uint32_t(Plat::TextureFilter::Point));
    // The 32 × 32 cel's top-left is 16 pixels up and left of the pointer.
    EXPECT_FLOAT_EQ(draw.vertices[0].x, 84 - 0.5f);
    EXPECT_FLOAT_EQ(draw.vertices[0].y, 34 - 0.5f);
    EXPECT_FLOAT_EQ(draw.vertices[3].u, 0.5f);

    // A frame on an image draws no cursor; outside a frame the cursor opens one.
    Fw::ImagePtr target = MakeImage(10, 10, 0u);
    ASSERT_TRUE(r.Renderer().BeginFrame(target.get(), 0));
    r.Renderer().EndFrame();
    EXPECT_EQ(r.Device().draws.size(), 1u);
    r.Renderer().DrawCursorOverlay();
    EXPECT_TRUE(r.Renderer().IsInFrame());
    // One quad of four vertices waits in the queue. The call has opened a screen frame, so the
    // caller must end it, which gives the second present; the frame on the image gave none.
    EXPECT_EQ(r.Renderer().GetQueuedVertices(), 4);
    r.Renderer().EndFrame();
    EXPECT_EQ(r.Device().presents.size(), 2u);
}

struct FullScreenCursorCase {
    int width;
    int height;
    bool fit;
    int pointerX;
    int pointerY;
    float left; // the drawn cel's top-left on the back buffer, before the half-pixel shift
    float top;
};

class D3DInterfaceFullScreenCursorTest : public testing::TestWithParam<FullScreenCursorCase> { };

// mCursorPos stays in display pixels, as the device gave it, while drawing works in logical ones.
// The cursor has to be converted on the way, or it would drift away from the pointer on displays
// larger than the logical screen.
TEST_P(D3DInterfaceFullScreenCursorTest, CursorIsDrawnUnderThePointerOnLargerDisplays)
{
    const FullScreenCursorCase& c = GetParam();
    RecordingDevice::Config config;
    config.desktop = { c.width, c.height, 60, Plat::PixelFormat::X8R8G8B8 };
    config.modes = { config.desktop };
    RecordingDisplay r(config);
    ASSERT_EQ(r.Init(false), Fw::ResultOk);
    r.display.Fit(c.fit);
    Fw::ImagePtr cursor = MakeImage(32, 32, 0xFFFFFFFFu);
    r.display.SetCursorImage(cursor.get());
    r.Device().cursorX = c.pointerX;
    r.Device().cursorY = c.pointerY;

    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Renderer().EndFrame();
    EXPECT_EQ(r.display.mCursorPos, Fw::TPoint<int>(c.pointerX, c.pointerY));
    ASSERT_EQ(r.Device().draws.size(), 1u);
    const auto& draw = r.Device().draws[0];
    EXPECT_FLOAT_EQ(draw.vertices[0].x, c.left - 0.5f);
    EXPECT_FLOAT_EQ(draw.vertices[0].y, c.top - 0.5f);
}

// The 32 × 32 cel is centred on the pointer and scaled with the logical screen: 1600 / 1024 =
// 1.5625 on a 1600 × 1200 display, 1440 / 1024 = 1.40625 in the 1920 × 1080 pillarbox.
INSTANTIATE_TEST_SUITE_P(Displays, D3DInterfaceFullScreenCursorTest,
    testing::Values(FullScreenCursorCase { 1600, 1200, true, 800, 600, 800 - 25, 600 - 25 },
        FullScreenCursorCase { 1600, 1200, false, 100, 1000, 100 - 25, 1000 - 25 },
        FullScreenCursorCase { 1920, 1080, true, 960, 540, 960 - 22.5f, 540 - 22.5f }),
    [](const testing::TestParamInfo<FullScreenCursorCase>& info) {
        const FullScreenCursorCase& c = info.param;
        return std::to_string(c.width) + "x" + std::to_string(c.height) + (c.fit ? "Fitted" : "")
            + "PointerAt" + std::to_string(c.pointerX) + "_" + std::to_string(c.pointerY);
    });

TEST(D3DInterfaceTest, LockableBackBufferWaitsOnTheDeviceInsteadOfSleeping)
{
    ScopedProps scoped;
    scoped.props.Set("Render.LockableBB", true);
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    r.clock.Set(5000);
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    EXPECT_TRUE(r.Renderer().FlushAndSync(false));
    r.Renderer().EndFrame();
    // The clock has not moved, so no sleep took place, neither in FlushAndSync nor at the end of
    // the frame.
    EXPECT_EQ(r.clock.NowMs(), 5000u);
    // This call differs from the one above in its argument and in coming after the frame's end, so
    // the two results do not show what either one does alone.
    EXPECT_FALSE(r.Renderer().FlushAndSync(true));
}

TEST(D3DInterfaceTest, ReleasingTheDeviceMidFrameDrawsWhatIsQueued)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    // Tells whether the display's device lock was held when the image died. Only this thread
    // uses the lock here, so its depth tells.
    class DestroyProbe final : public Fw::ImageListener {
    public:
        explicit DestroyProbe(CriticalSection& lock)
            : mLock(lock)
        {
        }
        void OnImageDestroyed(Fw::MemoryImage*) override { lockDepth = mLock.Depth(); }
        // -1 means not called, so the check for 0 below also proves that the image was destroyed.
        int lockDepth = -1;

    private:
        CriticalSection& mLock;
    };
    DestroyProbe probe(r.display.DeviceLock());
    Fw::ImagePtr cursor = MakeImage(32, 32, 0xFFFFFFFFu);
    // Set so that an ordinary end of frame would draw it. The counts below then show that a
    // release leaves it out.
    r.display.SetCursorImage(cursor.get());
    Fw::ImagePtr image = MakeImage(8, 8, 0xFFFFFFFFu);
    probe.AttachTo(static_cast<Fw::MemoryImage&>(*image));
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Renderer().BlitImage(image.get(), 0, 0, { 0, 0, 8, 8 });
    image.reset(); // the queued draw holds the last reference
    // Ends the open frame first, which draws the queue and presents once, then lets go of the
    // device and its textures.
    r.display.ReleaseAll();
    EXPECT_EQ(r.Device().draws.size(), 1u) << "the queued draw only: no cursor on a device going away";
    EXPECT_EQ(r.Device().texturesMade.size(), 1u) << "no texture made for the cursor";
    EXPECT_EQ(r.Device().presents.size(), 1u);
    EXPECT_FALSE(r.Renderer().IsInFrame());
    EXPECT_EQ(probe.lockDepth, 0) << "the image died outside the device lock";
    EXPECT_FALSE(r.Device().HasDevice());
    EXPECT_EQ(r.Device().liveTextures, 0);
    EXPECT_EQ(r.Device().invalidCalls, 0);
}

} // namespace

// The screen's frames with repeats skipped, each drawing the image at x; what the device drew and
// presented is counted by the caller.
class RepeatedFramesTest : public testing::Test {
protected:
    // Counts are kept from here, so the tests see just what their own frames add. Repeats are
    // skipped once the device exists, and the frame at x = 0 becomes the one shown.
    void SetUp() override
    {
        ASSERT_EQ(r.Init(), Fw::ResultOk);
        r.Renderer().SkipRepeatedFrames(true);
        // The first frame on a new device clears it all; the frames counted follow it.
        Frame(0);
        mFirstDraws = r.Device().draws.size();
        mFirstPresents = r.Device().presents.size();
    }
    // One frame as the application draws it: again when the renderer asks for it. The number of
    // passes.
    int Frame(int x)
    {
        int passes = 0;
        // With skipping on, the first pass may be a mere probe: its draws are compared with the
        // shown frame and not carried out. If they differ, TakeRedraw returns true and the same
        // frame has to be issued again. The limit of 3 stops a renderer that would ask forever;
        // the checks on the number of passes then fail instead of the test hanging.
        do {
            ++passes;
            EXPECT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
            r.Renderer().BlitImage(image.get(), x, 0, { 0, 0, 16, 16 });
            r.Renderer().EndFrame();
        } while (r.Renderer().TakeRedraw() && passes < 3);
        return passes;
    }
    std::size_t Draws() { return r.Device().draws.size() - mFirstDraws; }
    std::size_t Presents() { return r.Device().presents.size() - mFirstPresents; }

    // Declared before the image and so destroyed after it: the image dies while display and device
    // still exist.
    RecordingDisplay r;
    Fw::ImagePtr image = MakeImage(16, 16, 0xFF336699u);

private:
    std::size_t mFirstDraws = 0;
    std::size_t mFirstPresents = 0;
};

TEST_F(RepeatedFramesTest, AFrameRepeatingTheShownOneIsNeitherDrawnNorPresented)
{
    // The first frame cleared the whole device, the second only its bars: the second differs.
    EXPECT_EQ(Frame(0), 2);
    // Two passes but one draw: the probe itself draws and presents nothing.
    ASSERT_EQ(Draws(), 1u);
    ASSERT_EQ(Presents(), 1u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Frame(0), 1);
    EXPECT_EQ(Draws(), 1u);
    EXPECT_EQ(Presents(), 1u);
    EXPECT_EQ(r.Device().invalidCalls, 0);

    // A change is found at the frame's end: the frame is drawn again, within the pixels the image
    // left and those it reached (a pixel more all round), and presented.
    EXPECT_EQ(Frame(4), 2);
    ASSERT_EQ(Draws(), 2u);
    EXPECT_EQ(Presents(), 2u);
    EXPECT_FLOAT_EQ(r.Device().draws.back().vertices[0].x, 3.5f);
    EXPECT_EQ(r.Device().draws.back().viewport, (Plat::Viewport { 0, 0, 21, 17, 0, 1 }));
    EXPECT_EQ(Frame(4), 1);
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(Presents(), 2u);
}

TEST_F(RepeatedFramesTest, ARedrawDrawsEachBatchOnlyInTheDamagedAreasItReaches)
{
    Fw::ImagePtr far = MakeImage(16, 16, 0xFF993366u);
    // ASSERT returns from the function it stands in, here the lambda, so the test itself goes on
    // after a failure. Each pass must issue both images in the same order, since the comparison is
    // made on the draws.
    const auto frame = [&](int x, int farX) {
        do {
            ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
            r.Renderer().BlitImage(image.get(), x, 0, { 0, 0, 16, 16 });
            r.Renderer().BlitImage(far.get(), farX, 300, { 0, 0, 16, 16 });
            r.Renderer().EndFrame();
        } while (r.Renderer().TakeRedraw());
    };
    frame(0, 500);
    // Repeats the frame above, so what is shown is settled before the draws are counted.
    frame(0, 500);
    const std::size_t drawn = Draws();
    // The near image moves: only its batch is drawn, within its old and new places.
    frame(4, 500);
    ASSERT_EQ(Draws(), drawn + 1);
    EXPECT_EQ(r.Device().draws.back().viewport, (Plat::Viewport { 0, 0, 21, 17, 0, 1 }));
    // Both move: each batch is drawn within its own area, not over the screen between them.
    frame(8, 504);
    ASSERT_EQ(Draws(), drawn + 3);
    const auto& draws = r.Device().draws;
    // The near image moved from 4 to 8. Its vertices run from 3.5 to 23.5 over both places;
    // rounded outwards and widened by a pixel that is 2 to 25, a width of 23. The far one runs
    // from 499.5 to 519.5 across, which gives 498 to 521, and from 299.5 to 315.5 down, which
    // gives 298 to 317.
    EXPECT_EQ(draws[draws.size() - 2].viewport, (Plat::Viewport { 2, 0, 23, 17, 0, 1 }));
    EXPECT_EQ(draws.back().viewport, (Plat::Viewport { 498, 298, 23, 19, 0, 1 }));
    // Four frames but three presents: the second repeated the first.
    EXPECT_EQ(Presents(), 3u);
}

TEST_F(RepeatedFramesTest, ARedrawDifferingOutsideItsDamageMakesTheNextFrameDrawnWhole)
{
    Frame(0);
    Frame(0);
    ASSERT_EQ(Draws(), 1u);
    // The probe finds the image moved; the frame drawn again has moved on elsewhere too, as a
    // picture driven by the clock does between the two.
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Renderer().BlitImage(image.get(), 4, 0, { 0, 0, 16, 16 });
    r.Renderer().EndFrame();
    ASSERT_TRUE(r.Renderer().TakeRedraw());
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Renderer().BlitImage(image.get(), 4, 0, { 0, 0, 16, 16 });
    r.Renderer().BlitImage(image.get(), 500, 300, { 0, 0, 16, 16 });
    r.Renderer().EndFrame();
    // A redraw does not ask for another one, even though it differs from its probe. Otherwise a
    // picture that changes all the time would keep the caller drawing the same frame forever.
    EXPECT_FALSE(r.Renderer().TakeRedraw());
    // The image at 500 was outside the damage found by the probe, so it has not been drawn. The
    // screen is now behind the frame's contents, which is why the next frame cannot be compared
    // and has to be drawn whole.
    ASSERT_EQ(Draws(), 2u);
    EXPECT_EQ(r.Device().draws.back().viewport, (Plat::Viewport { 0, 0, 21, 17, 0, 1 }));
    // The same frame again is drawn whole, without a probe.
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    r.Renderer().BlitImage(image.get(), 4, 0, { 0, 0, 16, 16 });
    r.Renderer().BlitImage(image.get(), 500, 300, { 0, 0, 16, 16 });
    r.Renderer().EndFrame();
    EXPECT_FALSE(r.Renderer().TakeRedraw());
    // Both blits use the same image and come out as one draw.
    ASSERT_EQ(Draws(), 3u);
    EXPECT_EQ(r.Device().draws.back().viewport, (Plat::Viewport { 0, 0, 1024, 768, 0, 1 }));
}

TEST_F(RepeatedFramesTest, ARepeatWaitsForTheDisplayAndIsPresentedAgainOnceASecond)
{
    Frame(0);
    const std::uint32_t start = Plat::NowMs();
    Frame(0);
    // One period of the display's 60 Hz, as a present would have waited.
    EXPECT_EQ(Plat::NowMs() - start, 16u);
    ASSERT_EQ(Presents(), 1u);
    // More than a second has now passed since the last present. The repeat presents what the back
    // buffer still holds, so the presents go up and the draws do not.
    r.clock.Advance(1000);
    Frame(0);
    EXPECT_EQ(Presents(), 2u);
    EXPECT_EQ(Draws(), 1u);
}

TEST_F(RepeatedFramesTest, NewPixelsOrARenderTargetFrameMakeTheWholeNextFrameDrawn)
{
    Frame(0);
    Frame(0);
    ASSERT_EQ(Draws(), 1u);
    // The image's pixels change: equal draws show something else.
    const std::vector<std::uint32_t> pixels(16 * 16, 0xFFFF0000u);
    // Position and image stay the same, so the draws alone compare as equal. The upload during the
    // probe is what gives the change away; it does not tell which part of the screen is affected,
    // hence the whole viewport below.
    image->SetBits(pixels.data(), 16, 16, true);
    static_cast<Fw::MemoryImage&>(*image).CommitBits();
    // The probed frame uploads them: it is drawn again, whole.
    EXPECT_EQ(Frame(0), 2);
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(Presents(), 2u);
    EXPECT_EQ(r.Device().draws.back().viewport, (Plat::Viewport { 0, 0, 1024, 768, 0, 1 }));

    // Shown again without a draw: once the new pixels are on the screen, skipping works as before.
    Frame(0);
    ASSERT_EQ(Draws(), 2u);
    // A frame drawn into an image between two frames of the screen.
    Fw::ImagePtr target = MakeImage(16, 16, 0xFF000000u);
    target->mFlags |= Fw::Image::FlagRenderTarget;
    // This frame draws nothing and only clears its target, so the third draw counted below belongs
    // to the screen. The screen might show the changed target, and equal draws would not reveal
    // that, so the next frame is drawn without comparing.
    ASSERT_TRUE(r.Renderer().BeginFrame(target.get(), 0xFF000000));
    r.Renderer().EndFrame();
    // The screen's next frame is not probed: it is drawn at once.
    EXPECT_EQ(Frame(0), 1);
    EXPECT_EQ(Draws(), 3u);
    EXPECT_EQ(Presents(), 3u);
}

// Skipping has to be asked for. Without it equal frames are drawn and presented each time, and
// TakeRedraw stays false, so a caller that doesn't know about redraws can ignore it.
TEST(D3DInterfaceTest, FramesAreAllDrawnUnlessRepeatsAreSkipped)
{
    RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    Fw::ImagePtr image = MakeImage(16, 16, 0xFF336699u);
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
        r.Renderer().BlitImage(image.get(), 0, 0, { 0, 0, 16, 16 });
        r.Renderer().EndFrame();
        EXPECT_FALSE(r.Renderer().TakeRedraw());
    }
    EXPECT_EQ(r.Device().draws.size(), 4u);
    EXPECT_EQ(r.Device().presents.size(), 4u);
}
