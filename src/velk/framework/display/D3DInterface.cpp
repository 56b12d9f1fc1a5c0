/*
 * Drives the graphics device from adapter probe to presented frame. The constructor probes the
 * adapter and writes limits and sizes into the shared DDInterface, where error texts go too; Init
 * then creates the device, its batch buffers and fixed state. BeginFrame selects a target, resets
 * the drawing state and locks the buffers, and FlushAndSync(true) draws what is queued, ends the
 * scene and presents a screen frame. Screen frames can also pass through mRepeats, which may drop
 * an unchanged present or ask for the same frame a second time, limited to the damaged areas.
 */
#include "velk/framework/display/D3DInterface.h"

#include "platform/Clock.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/Debug.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/display/DDInterface.h"

#include <algorithm>
#include <string>

namespace Fw {
namespace {

// Writes one message to the trace, exactly as streamed.
template <class... Parts> void Log(const Parts&... parts)
{
    Debug::TraceScope scope(__FILE__, __LINE__);
    (Debug::GetTraceStream() << ... << parts);
}

// Preference of display formats; 4 and above is 32-bit colour.
int FormatRank(Plat::PixelFormat format)
{
    switch (format) {
    case Plat::PixelFormat::R8G8B8:
        return 6;
    case Plat::PixelFormat::X8R8G8B8:
        return 5;
    case Plat::PixelFormat::A8R8G8B8:
        return 4;
    case Plat::PixelFormat::A1R5G5B5:
        return 3;
    case Plat::PixelFormat::X1R5G5B5:
        return 2;
    case Plat::PixelFormat::R5G6B5:
        return 1;
    default:
        // Unlisted formats rank 0, so CreateDevice turns them down together with the 16-bit ones,
        // whose ranks 1 to 3 lie under its limit of 4.
        return 0;
    }
}

// Turns position and size into edges, right and bottom exclusive: 10, 20 with size 30 x 40 becomes
// 10, 20, 40, 60.
Plat::DeviceRect ToDeviceRect(const TRect<int>& r)
{
    return { r.mX, r.mY, r.mX + r.mWidth, r.mY + r.mHeight };
}

// The largest texture side the renderer uses, whatever the device allows.
constexpr int kMaxTextureSide = 1024;

} // namespace

// A failure is reported through the display's error text, not thrown. Without a device object
// mDevice stays null, and a later Init returns ResultUnknown.
D3DInterface::D3DInterface(DDInterface* display)
    : mDisplay(display)
{
    Log("\n !! D3DInterface::D3DInterface( ", static_cast<const void*>(display), " )");
    mDevice = Plat::MakeDevice();
    if (!mDevice) {
        Log("\n !! Can't create D3D8 interface");
        mDisplay->mErrorText = "Can't create D3D8 interface";
        return;
    }
    ProbeAdapter();
}

D3DInterface::~D3DInterface()
{
    // Buffers and surfaces are let go before the object that made them.
    ReleaseDevice();
    mDevice.reset();
}

// Reads the adapter before a device exists. The steps build on each other: texture limits first,
// then the desktop mode, then the full-screen mode chosen against it. An early return leaves the
// later values unset; CreateDevice notices a missing desktop mode by mDesktopFormat.
void D3DInterface::ProbeAdapter()
{
    Plat::AdapterIdentifier id;
    if (!Plat::DeviceFailed(mDevice->GetAdapterIdentifier(id))) {
        // The version packs four 16-bit parts, highest first: 0x0006000E000A0001 is logged as
        // 6.14.10.1.
        const std::uint64_t v = id.driverVersion;
        Log("\n D3D Driver: ", id.driver, "\n Description: ", id.description, "\n VendorId: ", id.vendorId,
            "\n DeviceId: ", id.deviceId, "\n Version: ", (v >> 48) & 0xFFFF, ".", (v >> 32) & 0xFFFF, ".",
            (v >> 16) & 0xFFFF, ".", v & 0xFFFF);
        // The key is in upper-case hexadecimal: vendor 4660 and device 22136 give "1234:5678". It
        // is looked up as a substring of each property, and the 20 list is read second, so a
        // device in both lists runs at 20.
        const std::string key = StrFormat("%X:%X", id.vendorId, id.deviceId);
        if (const Velk::AppProps* props = GetAppProps()) {
            const auto* list25 = props->Find<std::string>("Render.25FSFpsByDevice");
            if (list25 && list25->find(key) != std::string::npos)
                mForcedFullScreenRate = 25;
            const auto* list20 = props->Find<std::string>("Render.20FSFpsByDevice");
            if (list20 && list20->find(key) != std::string::npos)
                mForcedFullScreenRate = 20;
        }
    }

    Plat::DeviceCaps caps;
    if (Plat::DeviceFailed(mDevice->GetDeviceCaps(caps))) {
        Log("\n !! Can't get device caps");
        return;
    }
    TextureCapability& limits = mDisplay->mTextureCapability;
    limits.mustBePow2 = !caps.nonPow2Conditional;
    limits.maxWidth = caps.maxTextureWidth;
    limits.maxHeight = caps.maxTextureHeight;
    limits.maxAspectRatio = caps.maxTextureAspectRatio;
    // A width of 0 means that the device told nothing useful. Minimum and maximum then both become
    // 64 with aspect ratio 1, which leaves 64 x 64 as the one permitted size.
    if (limits.maxWidth == 0) {
        limits.maxWidth = limits.maxHeight = limits.minWidth = limits.minHeight = 64;
        limits.maxAspectRatio = 1;
    }
    limits.maxWidth = std::min(limits.maxWidth, kMaxTextureSide);
    limits.maxHeight = std::min(limits.maxHeight, kMaxTextureSide);
    limits.minWidth = std::max(limits.minWidth, 1);
    limits.minHeight = std::max(limits.minHeight, 1);
    // A ratio of zero or less is taken as no limit: with sides from 1 to 1024 no texture can
    // exceed 1024 to 1.
    if (limits.maxAspectRatio <= 0)
        limits.maxAspectRatio = kMaxTextureSide;
    Log("\n gMaxTextureWidth = ", limits.maxWidth, "\n gMaxTextureHeight = ", limits.maxHeight,
        "\n gMinTextureWidth = ", limits.minWidth, "\n gMinTextureHeight = ", limits.minHeight,
        "\n gTextureSizeMustBePow2 = ", limits.mustBePow2 ? 1 : 0,
        "\n gMaxTextureAspectRatio = ", limits.maxAspectRatio);
    mDrawState.smooth = false;

    Plat::DisplayMode desktop;
    if (Plat::DeviceFailed(mDevice->GetAdapterDisplayMode(desktop))
        || desktop.format == Plat::PixelFormat::Unknown) {
        Log("\n !! Can't determine desktop video mode");
        mDisplay->mErrorText = "Can't determine desktop video mode";
        return;
    }
    DisplayHost& app = mDisplay->GetApp();
    mDisplay->mLogicalSize.Set(app.GetAppWidth(), app.GetAppHeight());
    mDisplay->mDesktopSize.Set(desktop.width, desktop.height);
    // The desktop mode is the default for full screen; the mode search below replaces it just when
    // it finds a better match.
    mDisplay->mFullScreenMode = mDisplay->mDesktopSize;
    mDesktopFormat = mFullScreenFormat = desktop.format;
    Log("\nDesktop ", desktop.width, " x ", desktop.height, " [", mDisplay->mDesktopSize.aspectWidth, ":",
        mDisplay->mDesktopSize.aspectHeight, "]");

    const int count = mDevice->GetAdapterModeCount();
    Log("\n==mD3D8->EnumAdapterModes[", count, "]");
    const DisplaySize& logical = mDisplay->mLogicalSize;
    const bool aspectDiffers = !logical.SameAspect(mDisplay->mDesktopSize);
    const int desktopRank = FormatRank(desktop.format);
    int bestRank = -1;
    Plat::DisplayMode best;
    for (int i = 0; i < count; ++i) {
        Plat::DisplayMode mode;
        if (Plat::DeviceFailed(mDevice->EnumAdapterModes(i, mode)))
            continue;
        const int rank = FormatRank(mode.format);
        // A mode must have exactly the logical size and a format ranked no lower than the
        // desktop's. Since the rank must also beat the best so far, the first of several equal
        // modes is kept.
        if (rank < desktopRank || mode.width != logical.width || mode.height != logical.height
            || rank <= bestRank)
            continue;
        bestRank = rank;
        best = mode;
        Log("\n           -----> Mode : ", mode.width, "x", mode.height,
            " Format=", Plat::PixelFormatName(mode.format));
    }
    // The mode changes just for a different aspect ratio: 800 x 600 on a 1920 x 1080 desktop
    // switches to an 800 x 600 mode if one was found, while on 1600 x 1200 the desktop mode stays
    // and the picture is scaled.
    if (aspectDiffers && bestRank >= 0) {
        mDisplay->mFullScreenMode.Set(best.width, best.height);
        mFullScreenFormat = best.format;
    }
}

// The window is stored first because CreateDevice puts it into the present parameters and measures
// its client area. The result is CreateDevice's code; the second argument is ignored.
int D3DInterface::Init(Plat::Window* window, bool)
{
    mWindow = window;
    mDrawState.smooth = true;
    const DisplaySize& logical = mDisplay->mLogicalSize;
    Log("\nApplication requests", logical.width, " x ", logical.height, "[", logical.aspectWidth, ":",
        logical.aspectHeight, "]");
    const int result = CreateDevice();
    Plat::SleepMs(1);
    return result;
}

// Prepares parameters for both modes, takes the set that mWindowed asks for, and creates the
// device and its resources. ResultInvalidColorDepth means a format below 32 bits, ResultUnknown a
// failure in another step; ResultOk is returned once SetupDevice has succeeded.
int D3DInterface::CreateDevice()
{
    // Without a device object or a desktop mode the probe's reason stays in the error text.
    if (!mDevice || mDesktopFormat == Plat::PixelFormat::Unknown)
        return ResultUnknown;
    mDisplay->mErrorText.clear();
    mDisplay->mLastSyncTime = 0;
    const bool vsync = mDisplay->mVSync;
    const Velk::AppProps* props = GetAppProps();
    Plat::PresentParameters windowed;
    // A window's back buffer has the logical size, and presenting stretches it; full screen uses
    // the size of the chosen mode instead.
    windowed.backBufferWidth = mDisplay->mLogicalSize.width;
    windowed.backBufferHeight = mDisplay->mLogicalSize.height;
    windowed.backBufferFormat = mDesktopFormat;
    windowed.swapEffect = vsync ? Plat::SwapEffect::CopyVSync : Plat::SwapEffect::Copy;
    windowed.window = mWindow;
    windowed.windowed = true;
    // Read for the windowed set alone. The flag decides later how FlushAndSync waits: by locking a
    // pixel of the back buffer or by sleeping.
    windowed.lockableBackBuffer = props && props->Get<bool>("Render.LockableBB", false);
    Plat::PresentParameters fullScreen;
    fullScreen.backBufferWidth = mDisplay->mFullScreenMode.width;
    fullScreen.backBufferHeight = mDisplay->mFullScreenMode.height;
    fullScreen.backBufferFormat = mDesktopFormat;
    fullScreen.swapEffect = windowed.swapEffect;
    fullScreen.window = mWindow;
    fullScreen.windowed = false;
    fullScreen.interval = vsync ? Plat::PresentInterval::One : Plat::PresentInterval::Immediate;

    mPresentParameters = mDisplay->mWindowed ? windowed : fullScreen;
    const Plat::PresentParameters& pp = mPresentParameters;
    Log("\n Mode : Fullscreen:", pp.windowed ? 0 : 1, " ", pp.backBufferWidth, "x", pp.backBufferHeight,
        " Format=", Plat::PixelFormatName(pp.backBufferFormat), "\n");
    mDisplay->mLockableBackBuffer = pp.lockableBackBuffer;
    // Tested before an existing device is released, so a refusal here leaves that device in place.
    if (FormatRank(pp.backBufferFormat) < 4) {
        mDisplay->mErrorText = "Please set your desktop color depth to 32 bit";
        return ResultInvalidColorDepth;
    }
    if (mDevice->HasDevice()) {
        {
            Debug::TraceScope scope(__FILE__, __LINE__);
            Debug::GetTraceStream() << "\n A device exists before its creation; releasing it.";
        }
        Debug::MsgBox("DBG_MSGBOX", "!mD3D8Device", false);
        ReleaseDevice();
    }
    if (CheckResult(mDevice->CreateDevice(pp), "Can't create D3D device"))
        return ResultUnknown;

    mDisplay->mDisplaySize.Set(pp.backBufferWidth, pp.backBufferHeight);
    // In a window the client area replaces the back buffer's size as the display size. In full
    // screen a forced rate sets the frame time: 25 gives 40 ms, 20 gives 50 ms.
    if (pp.windowed) {
        int width = 0;
        int height = 0;
        mDevice->GetClientSize(mWindow, width, height);
        mDisplay->mDisplaySize.Set(width, height);
    } else if (mForcedFullScreenRate > 0) {
        mDisplay->mMsPerFrame = 1000 / mForcedFullScreenRate;
    }
    mDisplay->Fit(false);
    if (!SetupDevice())
        return ResultUnknown;
    // The new back buffer holds nothing usable. A zero counter makes the next BeginFrame clear the
    // whole target, and forgetting the recorded frames prevents a comparison with the old device's
    // picture.
    mFrameCounter = 0;
    mRepeats.Forget();
    Plat::DisplayMode mode;
    const bool known = !Plat::DeviceFailed(mDevice->GetAdapterDisplayMode(mode));
    // A failed query or a rate outside 20 to 500, such as a reported 0, falls back to 60.
    // PresentScreen divides 1000 by this value to pace skipped frames.
    mRefreshHz = known && mode.refreshRate >= 20 && mode.refreshRate <= 500 ? mode.refreshRate : 60;
    return ResultOk;
}

// Creates the batch buffers and sets the states that BeginFrame does not repeat. The back buffer
// is kept because SelectRenderTarget and FinishTarget return to it after drawing into an image;
// without it the setup fails.
bool D3DInterface::SetupDevice()
{
    mDevice->GetRenderTarget(mBackBuffer);
    if (CheckResult(mDevice->CreateVertexBuffer(kBatchVertexBufferBytes, mVertexBuffer),
            "Can't create D3D vertex buffer"))
        return false;
    if (CheckResult(mDevice->CreateIndexBuffer(kBatchIndexBufferBytes, mIndexBuffer),
            "Can't create D3D index buffer"))
        return false;
    using Plat::RenderStateType;
    using Plat::TextureStageStateType;
    mDevice->SetRenderState(RenderStateType::Lighting, 0u);
    // Vertices arrive in screen coordinates with their colour already set, so the device neither
    // transforms nor lights them.
    mDevice->SetVertexFormat(Plat::VertexFormat::TransformedColorTex1);
    mDevice->SetStreamSource(0, mVertexBuffer, sizeof(Plat::DeviceVertex));
    mDevice->SetIndices(mIndexBuffer, 0);
    mDevice->SetRenderState(RenderStateType::DitherEnable, 0u);
    mDevice->SetRenderState(RenderStateType::SpecularEnable, 0u);
    mDevice->SetRenderState(RenderStateType::CullMode, Plat::CullMode::None);
    mDevice->SetTextureStageState(0, TextureStageStateType::AddressU, Plat::TextureAddress::Clamp);
    mDevice->SetTextureStageState(0, TextureStageStateType::AddressV, Plat::TextureAddress::Clamp);
    return mBackBuffer != nullptr;
}

// Opens a frame on the screen (null target) or on an image. False means that no frame was opened
// and nothing may be drawn. On success the batch buffers are locked for writing, unless locking
// failed, and clip, target rectangle and scaling are in place.
bool D3DInterface::BeginFrame(Image* target, std::uint32_t clearColor)
{
    // A frame nests no other frame, and nothing is drawn without a device.
    if (IsInFrame() || !mDevice || !mDevice->HasDevice())
        return false;
    const Plat::DeviceResult level = mDevice->TestCooperativeLevel();
    if (level == Plat::kDeviceErrDeviceLost)
        return false;
    // Neither a lost nor a resettable device gets a frame. In a window the desktop format is read
    // again at this point, because the user may have changed the colour depth while the device was
    // lost.
    if (level == Plat::kDeviceErrDeviceNotReset) {
        if (mDisplay->mWindowed) {
            Plat::DisplayMode desktop;
            if (Plat::DeviceFailed(mDevice->GetAdapterDisplayMode(desktop)))
                mDisplay->mErrorText = "Can't determine desktop video mode";
            else
                mDesktopFormat = mPresentParameters.backBufferFormat = desktop.format; // for the next Init
        }
        return false;
    }
    // The target is chosen before BeginScene, so that a failure leaves no scene open.
    if (!SelectRenderTarget(target))
        return false;

    using Plat::RenderStateType;
    using Plat::TextureStageStateType;
    mDevice->BeginScene();
    mDevice->SetRenderState(RenderStateType::AlphaBlendEnable, 1u);
    // Texture colour and alpha are multiplied by those of the vertex; a white, opaque vertex
    // leaves the texture unchanged.
    mDevice->SetTextureStageState(0, TextureStageStateType::ColorOp, Plat::TextureOp::Modulate);
    mDevice->SetTextureStageState(0, TextureStageStateType::ColorArg1, Plat::TextureArg::Texture);
    mDevice->SetTextureStageState(0, TextureStageStateType::ColorArg2, Plat::TextureArg::Diffuse);
    mDevice->SetTextureStageState(0, TextureStageStateType::AlphaOp, Plat::TextureOp::Modulate);
    mDevice->SetTextureStageState(0, TextureStageStateType::AlphaArg1, Plat::TextureArg::Texture);
    mDevice->SetTextureStageState(0, TextureStageStateType::AlphaArg2, Plat::TextureArg::Diffuse);
    mDevice->SetRenderState(RenderStateType::ZWriteEnable, 0u);
    mDevice->SetRenderState(RenderStateType::ZEnable, 0u);

    // The counters must be zero before the mask is set: SetColorWriteMask flushes when records are
    // queued. The mask 0x7 writes red, green and blue and leaves the target's alpha alone.
    mRecordCount = mVertexCount = mIndexCount = 0;
    SetColorWriteMask(0, 0x7);

    mDisplay->mViewportRect
        = target ? TRect<int>(0, 0, target->GetWidth(), target->GetHeight()) : mDisplay->mFitRect;
    std::shared_ptr<Plat::Surface> surface;
    mDevice->GetRenderTarget(surface);
    const int targetWidth = surface ? surface->GetWidth() : 0;
    const int targetHeight = surface ? surface->GetHeight() : 0;
    // The clear covers the whole render target (a target smaller than the back buffer keeps its
    // own size).
    mDevice->SetViewport({ 0, 0, targetWidth, targetHeight, 0, 1 });

    // Frames drawn into an image take no part in the repeat check; they also make mRepeats forget,
    // so the next screen frame starts a new comparison.
    mScreenFrame = target == nullptr && mSkipRepeats;
    // The frame drawn again after its probe is drawn for real, within the damage the probe found.
    const bool redraw = mScreenFrame && mRedrawPass;
    const bool limited = redraw && !mRepeats.WholeDamaged();
    // PresentScreen sets this flag for one frame, so it is used up here whether or not the frame
    // goes to the screen.
    mRedrawPass = false;
    if (mScreenFrame)
        mRepeats.Begin(!redraw);
    else
        mRepeats.Forget();
    mRepeats.AddValue(clearColor);
    mRepeats.AddValue(mDisplay->mViewportRect);
    // A zero counter means a new device or a changed target, whose old contents cannot be relied
    // on. The whole target is cleared then, even in a probing frame; later frames clear just the
    // bars around the viewport.
    if (mFrameCounter == 0) {
        mRepeats.Forget();
        mDevice->Clear(0, nullptr, clearColor, 1.0f, 0);
    } else {
        const TRect<int>& v = mDisplay->mViewportRect;
        const TRect<int>& s = mDisplay->mScreenRect;
        const int vRight = v.mX + v.mWidth;
        const int vBottom = v.mY + v.mHeight;
        const int sRight = s.mX + s.mWidth;
        const int sBottom = s.mY + s.mHeight;
        Plat::DeviceRect bars[4];
        int count = 0;
        // The bars are what the screen rectangle shows beyond the viewport. A viewport at 240, 0
        // of 1440 x 1080 on a 1920 x 1080 screen gives two: x 0 to 240 and x 1680 to 1920.
        if (v.mX > s.mX)
            bars[count++] = { 0, 0, v.mX, targetHeight };
        if (v.mY > s.mY)
            bars[count++] = { v.mX, 0, targetWidth, v.mY };
        if (vRight < sRight)
            bars[count++] = { vRight, 0, sRight, targetHeight };
        if (vBottom < sBottom)
            bars[count++] = { v.mX, vBottom, targetWidth, sBottom };
        mRepeats.Add(bars, sizeof bars[0] * std::size_t(count));
        // A probing frame leaves the picture as it is, and a limited one touches just the damaged
        // areas, so both skip the bars.
        if (count > 0 && !mRepeats.Probing() && !limited)
            mDevice->Clear(count, bars, clearColor, 1.0f, 0);
    }
    ++mFrameCounter;

    // The recorded state and the device must agree at the start of the frame: smooth goes with the
    // linear filter, draw mode 0 with blend mode 0.
    mDrawState.smooth = true;
    mDrawState.drawMode = 0;
    SetFilter(true);
    SetBlendMode(0);
    LockBuffers();
    // Replaces the full-target viewport that the clear needed. It has to come before the damage is
    // cut below, which reads mViewport.
    SetViewport();
    // Only the damaged pixels are drawn anew: FlushBatches draws each batch within the damaged
    // areas it reaches, cut to the viewport. Pixels outside the viewport are never drawn: the
    // damage itself is what was drawn.
    if (limited) {
        // The uncut damage is kept for PresentScreen, which hands it to mRepeats; mDrawAreas gets
        // the cut copy. With a viewport from x 240 to 1680, damage from 100 to 300 becomes 240 to
        // 300, while 0 to 200 shrinks to an empty 240 to 240 and is dropped.
        mDrawnWithin = mRepeats.Damage();
        mDrawAreas.clear();
        for (const RepeatedFrames::Area& damage : mDrawnWithin) {
            const int x1 = std::clamp(damage.x1, int(mViewport.x), int(mViewport.x + mViewport.width));
            const int y1 = std::clamp(damage.y1, int(mViewport.y), int(mViewport.y + mViewport.height));
            const int x2 = std::clamp(damage.x2, x1, int(mViewport.x + mViewport.width));
            const int y2 = std::clamp(damage.y2, y1, int(mViewport.y + mViewport.height));
            if (x2 > x1 && y2 > y1)
                mDrawAreas.push_back({ x1, y1, x2, y2 });
        }
    }
    mLimited = limited;

    const TRect<int>& viewport = mDisplay->mViewportRect;
    PushClipAt({ 0, 0, viewport.mWidth, viewport.mHeight });
    const DisplaySize& logical = mDisplay->mLogicalSize;
    SetTargetRect({ 0, 0, logical.width, logical.height });
    // Screen drawing uses logical coordinates: 800 x 600 on a 1440 x 1080 viewport is scaled by
    // 1.8 both ways. Images are drawn in their own pixels, so no scale is pushed for them.
    if (!target && (viewport.mWidth != logical.width || viewport.mHeight != logical.height)
        && logical.width > 0 && logical.height > 0) {
        const float sx
            = viewport.mWidth == logical.width ? 1.0f : float(viewport.mWidth) / float(logical.width);
        const float sy
            = viewport.mHeight == logical.height ? 1.0f : float(viewport.mHeight) / float(logical.height);
        PushTransform(Transform2D::Scale(0, 0, 0, sx, sy));
    }
    return RenderInterface::BeginFrame(target, clearColor);
}

// Points the device at one of three targets: the back buffer for null, the image's own texture if
// it is flagged as a render target, or else a separate surface that FinishTarget copies into the
// image.
bool D3DInterface::SelectRenderTarget(Image* image)
{
    // A different target resets the counter, which makes BeginFrame clear it whole.
    if (image != mLastTarget.get())
        mFrameCounter = 0;
    mLastTarget = image;
    mTargetSurface.reset();
    mTargetIsTexture = false;
    if (!image)
        return !Plat::DeviceFailed(mDevice->SetRenderTarget(mBackBuffer));
    auto* memoryImage = dynamic_cast<MemoryImage*>(image);
    if ((image->mFlags & Image::FlagRenderTarget) && memoryImage) {
        if (!PrepareTextures(*memoryImage))
            return false;
        auto* record = static_cast<TextureRecord*>(memoryImage->GetRendererData());
        const std::shared_ptr<Plat::Texture> texture = mTextureTable.GetTexture(record->pieces.front().slot);
        if (texture)
            texture->GetSurfaceLevel(0, mTargetSurface);
        // If the texture yields no surface, this stays false and the separate surface below takes
        // over.
        mTargetIsTexture = mTargetSurface != nullptr;
    }
    if (!mTargetSurface
        && CheckResult(mDevice->CreateRenderTarget(image->GetWidth(), image->GetHeight(),
                           Plat::PixelFormat::A8R8G8B8, true, mTargetSurface),
            "Can't create render target surface"))
        return false;
    return !Plat::DeviceFailed(mDevice->SetRenderTarget(mTargetSurface));
}

// Ends the drawing and brings it into the image. A screen frame is done after the flush, as it has
// no target surface.
void D3DInterface::FinishTarget()
{
    if (!IsInFrame())
        return;
    FlushAndSync(true);
    if (!mTargetSurface)
        return;
    // The device goes back to the back buffer first, so the surface is no longer its target while
    // it is copied. A failed copy is noted in the error text and does not stop the clean-up.
    mDevice->SetRenderTarget(mBackBuffer);
    auto* image = dynamic_cast<MemoryImage*>(GetRenderTarget());
    if (image && !mTargetIsTexture && PrepareTextures(*image)) {
        auto* record = static_cast<TextureRecord*>(image->GetRendererData());
        std::shared_ptr<Plat::Surface> destination;
        if (const auto texture = mTextureTable.GetTexture(record->pieces.front().slot))
            texture->GetSurfaceLevel(0, destination);
        if (destination)
            CheckResult(mDevice->CopyRects(*mTargetSurface, *destination), "RenderTarget->CopyRects");
    }
    mTargetSurface.reset();
    mTargetIsTexture = false;
}

// Ends a screen frame in one of three ways: it presents the picture, skips an unchanged one, or
// asks for the frame to be drawn again. Frames outside the repeat check are presented directly.
void D3DInterface::PresentScreen()
{
    const Plat::DeviceRect source = ToDeviceRect(mDisplay->mScreenRect);
    const Plat::DeviceRect destination = ToDeviceRect(mDisplay->mPresentRect);
    const bool screenFrame = mScreenFrame;
    mScreenFrame = false;
    RepeatedFrames::Outcome outcome = RepeatedFrames::Outcome::Present;
    if (screenFrame) {
        mRepeats.AddValue(source);
        mRepeats.AddValue(destination);
        outcome = mRepeats.Finish(mLimited ? &mDrawnWithin : nullptr);
    }
    const std::uint32_t now = Plat::NowMs();
    // A repeated frame is presented once a second all the same, so that a window uncovered
    // meanwhile shows it again.
    constexpr std::uint32_t kShowAgainMs = 1000;
    if (outcome == RepeatedFrames::Outcome::Unchanged && now - mLastShownMs < kShowAgainMs) {
        // It waits as long as a present would have waited for the display, and no longer.
        if (mDisplay->mVSync) {
            // At 60 Hz the period is 16 ms. With the last wait at 1000 and now 1010, it sleeps 6
            // ms and notes 1016, not the real waking time, so that late wake-ups do not add up. At
            // 1030 it does not sleep and starts again from 1030.
            const std::uint32_t period = 1000 / std::uint32_t(std::max(mRefreshHz, 1));
            const std::uint32_t since = now - mLastWaitMs;
            if (since < period)
                Plat::SleepMs(period - since);
            mLastWaitMs = since < period ? mLastWaitMs + period : now;
        }
        return;
    }
    if (outcome == RepeatedFrames::Outcome::DrawAgain) {
        // Nothing is shown yet. The first flag tells the caller, through TakeRedraw, to draw the
        // frame again; the second tells BeginFrame that this is the redraw.
        mRedrawWanted = mRedrawPass = true;
        return;
    }
    mDevice->Present(&source, &destination);
    // The clock is read again because Present may block until the display is ready.
    mLastShownMs = mLastWaitMs = Plat::NowMs();
}

void D3DInterface::SkipRepeatedFrames(bool skip)
{
    mSkipRepeats = skip;
    // Dropping the record keeps a later switch-on from comparing with a frame from before the
    // pause.
    if (!skip)
        mRepeats.Forget();
}

bool D3DInterface::TakeRedraw()
{
    // Reading clears the request, so one request leads to one redraw.
    const bool wanted = mRedrawWanted;
    mRedrawWanted = false;
    return wanted;
}

// Draws the queued batches, then either ends the frame (present) or holds the processor back until
// the device has caught up, leaving the scene open. False means no open frame or a wait by the
// clock alone.
bool D3DInterface::FlushAndSync(bool present)
{
    if (!IsInFrame())
        return false;
    FlushBatches(present);
    if (present) {
        // The device lets go of the last texture, so that one released during the frame goes now.
        mDevice->SetTexture(0, nullptr);
        mDevice->EndScene();
        if (!GetRenderTarget())
            PresentScreen();
        // An image frame had set the viewport to the image's size; the screen's own rectangle is
        // restored here.
        mDisplay->mViewportRect = mDisplay->mFitRect;
        return true;
    }
    if (!mDisplay->mLockableBackBuffer) {
        // Waits for seven eighths of the frame time: at 40 ms that is 35, so 10 ms after the last
        // sync it sleeps 25. A negative frame time counts as 0.
        const std::uint32_t wait = std::uint32_t(std::max(mDisplay->mMsPerFrame, 0)) * 7 / 8;
        const std::uint32_t now = Plat::NowMs();
        const std::uint32_t elapsed = now - mDisplay->mLastSyncTime;
        mDisplay->mLastSyncTime = now;
        if (elapsed < wait)
            Plat::SleepMs(wait - elapsed);
        return false;
    }
    std::shared_ptr<Plat::Surface> backBuffer;
    if (Plat::DeviceFailed(mDevice->GetBackBuffer(0, backBuffer)) || !backBuffer)
        return true;
    // The pixel is not read. Locking it makes the processor wait until the device has finished
    // drawing to the back buffer.
    const Plat::DeviceRect pixel { 0, 0, 1, 1 };
    Plat::LockedRect locked;
    if (!Plat::DeviceFailed(backBuffer->LockRect(locked, &pixel, Plat::LockReadOnly | Plat::LockNoSysLock)))
        backBuffer->UnlockRect();
    return true;
}

// Draws the cursor image over the screen frame, opening one if needed; a frame opened here stays
// open for the caller to end. Frames into an image get no cursor.
void D3DInterface::DrawCursorOverlay()
{
    if (!IsInFrame() && !BeginFrame(nullptr, 0xFF000000))
        return;
    const ImagePtr image = mDisplay->GetCursorImage();
    if (!image || GetRenderTarget())
        return;
    const int cols = std::max<int>(image->mCols, 1);
    const int rows = std::max<int>(image->mRows, 1);
    const int celWidth = image->GetWidth() / cols;
    const int celHeight = image->GetHeight() / rows;
    const TPoint<int> box = mDisplay->mCursorBox;
    // Works out to about minus half the cel, so the image's middle lies on the pointer: box 32 and
    // cel 48 give -8 - 16 = -24.
    const int offsetX = (box.mX - celWidth) / 2 - box.mX / 2;
    const int offsetY = (box.mY - celHeight) / 2 - box.mY / 2;
    // The wait comes before the pointer is read, so the position drawn is not older than the wait.
    FlushAndSync(false);

    // The pointer comes in window pixels. Drawing coordinates are logical screen pixels, which the
    // frame's transform scales onto the viewport, so the pointer is mapped to the logical screen
    // once, through the input rectangle, and drawn there; mCursorPos keeps where that lands on the
    // back buffer.
    int x = 0;
    int y = 0;
    mDevice->GetCursorPosition(mWindow, x, y);
    const TRect<int>& input = mDisplay->mInputRect;
    const TRect<int>& viewport = mDisplay->mViewportRect;
    const DisplaySize& logical = mDisplay->mLogicalSize;
    // With input and viewport at 240, 0 of 1440 x 1080 and a logical 800 x 600, the pointer at
    // 960, 540 maps to 400, 300 and back to 960, 540. If a size is zero the last position stays,
    // which also avoids dividing by zero.
    if (input.mWidth > 0 && input.mHeight > 0 && logical.width > 0 && logical.height > 0) {
        mCursorLogical = { int((std::int64_t(x) - input.mX) * logical.width / input.mWidth),
            int((std::int64_t(y) - input.mY) * logical.height / input.mHeight) };
        mDisplay->mCursorPos
            = { viewport.mX + int(std::int64_t(mCursorLogical.mX) * viewport.mWidth / logical.width),
                  viewport.mY + int(std::int64_t(mCursorLogical.mY) * viewport.mHeight / logical.height) };
    }

    mDrawState.smooth = false;
    mDrawState.drawMode = 0;
    mDrawState.color = Tesk::Color::White;
    // An image without animation shows its first cel.
    int cel = 0;
    if (const Image::AnimPtr& anim = image->GetAnim())
        anim->GetCel(Plat::NowMs(), *image, cel);
    const Image::CelRect r = image->GetCelRect(cel);
    BlitImage(image.get(), mCursorLogical.mX + offsetX, mCursorLogical.mY + offsetY,
        TRect<int>(r.x, r.y, r.w, r.h));
}

// The low three bits pick the blend factors and bit 8 adds the vertex colour to the texture
// instead of multiplying. Mode 9 thus adds colours and blends with SrcAlpha and One. Unlike
// SetColorWriteMask, this does not flush queued batches.
void D3DInterface::SetBlendMode(int drawMode)
{
    using Plat::BlendFactor;
    struct Factors {
        BlendFactor source;
        BlendFactor destination;
    };
    // Kinds 6 and 7 are not valid; they blend as kind 0.
    static const Factors kFactors[8] = {
        { BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha },
        { BlendFactor::SrcAlpha, BlendFactor::One },
        { BlendFactor::SrcAlpha, BlendFactor::InvSrcColor },
        { BlendFactor::DestColor, BlendFactor::Zero },
        { BlendFactor::Zero, BlendFactor::InvSrcColor },
        { BlendFactor::InvDestColor, BlendFactor::Zero },
        { BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha },
        { BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha },
    };
    mDevice->SetTextureStageState(0, Plat::TextureStageStateType::ColorOp,
        (drawMode & 8) ? Plat::TextureOp::Add : Plat::TextureOp::Modulate);
    const Factors& f = kFactors[drawMode & 7];
    mDevice->SetRenderState(Plat::RenderStateType::SrcBlend, f.source);
    mDevice->SetRenderState(Plat::RenderStateType::DestBlend, f.destination);
}

void D3DInterface::SetFilter(bool linear)
{
    const Plat::TextureFilter filter = linear ? Plat::TextureFilter::Linear : Plat::TextureFilter::Point;
    const char* message = linear ? "SetTextureStageState LINEAR" : "SetTextureStageState POINT";
    // A failure is left in the error text and the remaining filters are still set.
    CheckResult(mDevice->SetTextureStageState(0, Plat::TextureStageStateType::MinFilter, filter), message);
    CheckResult(mDevice->SetTextureStageState(0, Plat::TextureStageStateType::MagFilter, filter), message);
    CheckResult(mDevice->SetTextureStageState(0, Plat::TextureStageStateType::MipFilter, filter), message);
}

void D3DInterface::SetViewport()
{
    std::shared_ptr<Plat::Surface> surface;
    mDevice->GetRenderTarget(surface);
    const TRect<int>& r = mDisplay->mViewportRect;
    // A viewport reaching past the render target is cut to it.
    const int width = surface ? surface->GetWidth() : 0;
    const int height = surface ? surface->GetHeight() : 0;
    const int x = std::clamp(r.mX, 0, width);
    const int y = std::clamp(r.mY, 0, height);
    // The lower bound x keeps the width from going negative: on a target 800 wide, x 700 with
    // width 200 is cut to 100. Without a surface the viewport is empty.
    mViewport = { x, y, std::clamp(r.mX + r.mWidth, x, width) - x,
        std::clamp(r.mY + r.mHeight, y, height) - y, 0, 1 };
    mDevice->SetViewport(mViewport);
}

void D3DInterface::SetColorWriteMask(int, std::uint8_t mask)
{
    if (!mDevice || !mDevice->HasDevice())
        return;
    // Batches already queued belong to the old mask, so they are drawn before it changes.
    if (mRecordCount > 0)
        FlushBatches(false);
    mRepeats.AddValue(mask);
    mDevice->SetRenderState(Plat::RenderStateType::ColorWriteEnable, std::uint32_t(mask & 0xF));
}

// Returns true on failure, so callers leave when it answers true. The text joins the message and
// the code in hexadecimal, as in "Can't create D3D device: DIRECTX_ERR_8876086c", and replaces an
// earlier error.
bool D3DInterface::CheckResult(Plat::DeviceResult result, const char* message)
{
    if (!Plat::DeviceFailed(result))
        return false;
    mDisplay->mErrorText = std::string(message) + ": " + StrFormat("DIRECTX_ERR_%x", std::uint32_t(result));
    return true;
}

void D3DInterface::EndDrawing()
{
    if (IsInFrame()) {
        // The queued batches still draw into the target surface, so they are flushed before it is
        // dropped.
        FlushAndSync(true);
        mTargetSurface.reset();
        mTargetIsTexture = false;
        CloseFrame();
    }
    // With the last target forgotten, a later frame into the same image counts as a change of
    // target and clears it whole.
    mLastTarget.reset();
}

// The order matters: an open frame is ended while device and buffers still work, the buffers are
// unlocked, unbound and dropped, and the device goes last. Does nothing if no device object could
// be made.
void D3DInterface::ReleaseDevice()
{
    if (!mDevice)
        return;
    EndDrawing();
    UnlockBuffers();
    if (mDevice->HasDevice()) {
        mDevice->SetStreamSource(0, nullptr, 0);
        mDevice->SetIndices(nullptr, 0);
    }
    mVertexBuffer.reset();
    mIndexBuffer.reset();
    mRecordCount = mVertexCount = mIndexCount = 0;
    mTargetSurface.reset();
    mBackBuffer.reset();
    mDevice->ReleaseDevice();
}

// Maps both batch buffers for writing. The two data pointers are set together or both stay null,
// and mBuffersUnlocked records which case holds.
void D3DInterface::LockBuffers()
{
    mVertexData = nullptr;
    mIndexData = nullptr;
    void* vertices = nullptr;
    void* indices = nullptr;
    const bool vertexLocked = mVertexBuffer && !Plat::DeviceFailed(mVertexBuffer->Lock(0, 0, vertices, 0));
    const bool indexLocked = mIndexBuffer && !Plat::DeviceFailed(mIndexBuffer->Lock(0, 0, indices, 0));
    mBuffersUnlocked = false;
    if (vertexLocked && indexLocked) {
        mVertexData = static_cast<Plat::DeviceVertex*>(vertices);
        mIndexData = static_cast<std::uint16_t*>(indices);
        return;
    }
    // Either both are writable or nothing is queued.
    if (vertexLocked)
        mVertexBuffer->Unlock();
    if (indexLocked)
        mIndexBuffer->Unlock();
    mBuffersUnlocked = true;
}

void D3DInterface::UnlockBuffers()
{
    // The flag makes a second call harmless: buffers that are already unlocked are not unlocked
    // again.
    if (!mBuffersUnlocked) {
        if (mVertexBuffer)
            mVertexBuffer->Unlock();
        if (mIndexBuffer)
            mIndexBuffer->Unlock();
    }
    mBuffersUnlocked = true;
    // The mapped memory is no longer valid after unlocking, so the pointers to it are cleared.
    mVertexData = nullptr;
    mIndexData = nullptr;
}

} // namespace Fw
