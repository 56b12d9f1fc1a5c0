#include "velk/framework/display/DDInterface.h"

#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/D3DTexture.h"
#include "velk/framework/display/FramePacing.h"

#include <algorithm>
#include <numeric>

namespace Fw {
namespace {

// How far the display may exceed the logical screen along the fitted side and still show it
// unscaled, with thin bars.
constexpr int kNativeFitMargin = 32;

} // namespace

const char* DisplayResultName(int code)
{
    static const char* const kNames[] = { "RESULT_OK", "RESULT_FAIL", "RESULT_DD_CREATE_FAIL",
        "RESULT_SURFACE_FAIL", "RESULT_EXCLUSIVE_FAIL", "RESULT_DISPCHANGE_FAIL", "RESULT_INVALID_COLORDEPTH",
        "RESULT_UNKNOWN" };
    return code >= 0 && code < int(std::size(kNames)) ? kNames[code] : "RESULT_UNKNOWN";
}

void DisplaySize::Set(int w, int h)
{
    width = w;
    height = h;
    const int divisor = std::gcd(w, h);
    aspectWidth = divisor > 0 ? w / divisor : 1;
    aspectHeight = divisor > 0 ? h / divisor : 1;
}

DDInterface::DDInterface(DisplayHost& app)
    : mCursorBox(app.GetCursorBox())
    , mApp(app)
{
    mRenderer = std::make_unique<D3DInterface>(this);
    CriticalSectionLock lock(MemoryImage::ImageLock());
    AttachTo(MemoryImage::GlobalListeners());
}

DDInterface::~DDInterface()
{
    ReleaseAll();
    mRenderer.reset();
    CriticalSectionLock lock(MemoryImage::ImageLock());
    Detach();
}

int DDInterface::Init(Plat::Window* window, bool windowed)
{
    ReleaseAll(); // before the device lock is taken (see ReleaseAll)
    CriticalSectionLock lock(mDeviceLock);
    mApp.SetCurrentRenderer(nullptr);
    ++mFailedInits;
    mInitialised = false;
    mLogicalSize.Set(mApp.GetAppWidth(), mApp.GetAppHeight());
    mDisplaySize = mLogicalSize;
    Fit(false);
    mLockableBackBuffer = false;
    mLastSyncTime = 0;
    const FramePacing pacing = FramePacing::Read(GetAppProps());
    mVSync = pacing.vsync;
    mMsPerFrame = pacing.msPerFrame;
    mMinFrameSleep = pacing.minFrameSleep;
    mWindowed = windowed;
    const int result = mRenderer->Init(window, windowed);
    if (result == ResultOk) {
        ++mSuccessfulInits;
        mInitialised = true;
        mFailedInits = 0;
        mApp.SetCurrentRenderer(mRenderer.get());
    }
    return result;
}

void DDInterface::ReleaseAll()
{
    // The open frame ends before the device lock is taken: the renderer lets go of the images it
    // drew there, and one that goes with them takes the image lock, which comes first.
    mRenderer->EndDrawing();
    CriticalSectionLock lock(mDeviceLock);
    mApp.SetCurrentRenderer(nullptr);
    mInitialised = false;
    for (Tesk::DLinkedBase* node = mTextureRecords.next; node != &mTextureRecords;) {
        Tesk::DLinkedBase* next = node->next;
        ReleaseTextureRecord(Tesk::DLinked<TextureRecord>::FromNode(node)->image);
        node = next;
    }
    mRenderer->ReleaseDevice();
}

void DDInterface::Fit(bool fitWanted)
{
    const int wl = mLogicalSize.width;
    const int hl = mLogicalSize.height;
    const int wd = mDisplaySize.width;
    const int hd = mDisplaySize.height;
    mScreenRect = mPresentRect = mFitRect = { 0, 0, wd, hd };
    int w = wd;
    int h = hd;
    if (fitWanted && !mLogicalSize.SameAspect(mDisplaySize) && wl > 0 && hl > 0) {
        if (std::int64_t(hd) * wl < std::int64_t(wd) * hl) {
            h = hl < hd && hd - hl <= kNativeFitMargin ? hl : hd;
            w = int(std::int64_t(h) * wl / hl);
        } else if (std::int64_t(wd) * hl < std::int64_t(hd) * wl) {
            w = wl < wd && wd - wl <= kNativeFitMargin ? wl : wd;
            h = int(std::int64_t(w) * hl / wl);
        }
    }
    mFitRect = { (wd - w) / 2, (hd - h) / 2, w, h };
    mViewportRect = mFitRect;
    // The screen rectangle is the whole display, so the mapping is the identity unless the
    // display is empty; an empty one maps nothing (no division by zero).
    const int sw = mScreenRect.mWidth;
    const int sh = mScreenRect.mHeight;
    if (sw > 0 && sh > 0)
        mInputRect = { int(std::int64_t(wd) * mFitRect.mX / sw), int(std::int64_t(hd) * mFitRect.mY / sh),
            int(std::int64_t(wd) * mFitRect.mWidth / sw), int(std::int64_t(hd) * mFitRect.mHeight / sh) };
    else
        mInputRect = mFitRect;
}

bool DDInterface::SetCursorImage(Image* image)
{
    CriticalSectionLock lock(mDeviceLock);
    const bool changed = mCursorImage.get() != image;
    mCursorImage = image;
    return changed;
}

ImagePtr DDInterface::GetCursorImage()
{
    CriticalSectionLock lock(mDeviceLock);
    return mCursorImage;
}

void DDInterface::ReleaseTextureRecord(MemoryImage* image)
{
    // The whole release is one step under the lock, so that two threads releasing the same
    // image's record (its destruction and a device release) never free it twice.
    CriticalSectionLock lock(mDeviceLock);
    auto* record = static_cast<TextureRecord*>(image ? image->GetRendererData() : nullptr);
    if (!record)
        return;
    image->SetRendererData(nullptr);
    Tesk::DLinked<TextureRecord>::NodeOf(*record).Unlink();
    mRenderer->ReleaseImageTextures(record);
    delete record;
}

void DDInterface::AddDrawStats(Image* image, const DrawStatsBlock& stats)
{
    DrawStatsBlock& block = image ? mDrawStats.textured : mDrawStats.untextured;
    block.drawCalls += stats.drawCalls;
    block.primitives += stats.primitives;
    block.vertices += stats.vertices;
    block.indices += stats.indices;
    block.pixels += stats.pixels;
    if (auto* memoryImage = dynamic_cast<MemoryImage*>(image))
        memoryImage->Broadcast(&ImageListener::OnImageDrawn, memoryImage, stats);
}

void DDInterface::OnImageDestroyed(MemoryImage* image)
{
    ReleaseTextureRecord(image);
}

void DDInterface::OnBitsChanged(MemoryImage* image)
{
    ReleaseTextureRecord(image);
}

void DDInterface::OnBitsNeeded(MemoryImage* image)
{
    if (image)
        mRenderer->ReadBackImage(*image);
}

} // namespace Fw
