#pragma once

#include "velk/core/DLinked.h"
#include "velk/core/Geometry.h"
#include "velk/core/Threads.h"
#include "velk/framework/image/MemoryImage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Plat {
class Window;
}

namespace Velk {
class RenderInterface;
}

namespace Fw {

class D3DInterface;

// The display's base: a marker without operations.
class NativeDisplay { };

// What the display asks of the application that owns it; the framework's application implements
// it.
class DisplayHost {
public:
    // The logical screen the game draws on (1024 × 768 in this game).
    virtual int GetAppWidth() const = 0;
    virtual int GetAppHeight() const = 0;
    // The box the software cursor is centred in.
    virtual TPoint<int> GetCursorBox() const { return { 64, 64 }; }
    // Makes renderer the application's current renderer; null: none.
    virtual void SetCurrentRenderer(Velk::RenderInterface* renderer) = 0;

protected:
    ~DisplayHost() = default;
};

// Results of DDInterface::Init. The device renderer answers ResultOk, ResultInvalidColorDepth or
// ResultUnknown; ResultFail is the base renderer's answer; the others are names only.
enum DisplayResult : int {
    ResultOk = 0,
    ResultFail = 1,
    ResultDdCreateFail = 2,
    ResultSurfaceFail = 3,
    ResultExclusiveFail = 4,
    ResultDispChangeFail = 5,
    ResultInvalidColorDepth = 6,
    ResultUnknown = 7,
};

// The name the application shows for a result ("RESULT_OK" ... "RESULT_UNKNOWN"); codes outside
// 0..7 are named "RESULT_UNKNOWN".
const char* DisplayResultName(int code);

// A size with its aspect ratio reduced by the greatest common divisor (1:1 for an empty size).
struct DisplaySize {
    int width = 0;
    int height = 0;
    int aspectWidth = 1;
    int aspectHeight = 1;

    void Set(int w, int h);
    bool SameAspect(const DisplaySize& other) const
    {
        return aspectWidth == other.aspectWidth && aspectHeight == other.aspectHeight;
    }
};

struct DrawStats {
    DrawStatsBlock untextured;
    DrawStatsBlock textured;
};

// Texture limits of the device; the defaults hold until a device reports its own.
struct TextureCapability {
    int minWidth = 1;
    int minHeight = 1;
    int maxWidth = 64;
    int maxHeight = 64;
    int maxAspectRatio = 1;
    bool mustBePow2 = true;
};

// The application's display: it owns the device renderer, keeps the sizes and rectangles that
// place the logical screen on the display (the fit rule), the frame-pacing values, the list of
// images that have textures, the software-cursor image, the last error text and the draw
// statistics. It hears about every memory image, so that an image's textures go when the image
// goes or its pixels change, and come back into its pixels when they are asked for.
//
// Threads: drawing, Init and ReleaseAll run on the main thread; images are created and destroyed
// on loading threads too. The device lock guards initialisation, release, the texture-record list
// and the cursor image; the texture table has its own lock, taken inside the device lock.
// Lock order (with the image subsystem's): image cache, image lock, device lock, texture table,
// trace lock. Image broadcasts reach this display with the image lock held and take the device
// lock inside. So, while holding the device lock, never destroy an image, commit or ask for its
// pixels, or walk the image list: a rebuild of all images walks them with
// MemoryImage::ForEachImage (image lock) and lets each image's OnBitsChanged take the device lock.
class DDInterface : public NativeDisplay, public ImageListener {
public:
    // Sizes empty, limits at their defaults; makes the device renderer (which probes the adapter)
    // and starts listening to every memory image.
    explicit DDInterface(DisplayHost& app);
    ~DDInterface() override;
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;

    // Makes the device on the window: reads the pacing properties, and on success makes the
    // renderer the application's current one. Returns a DisplayResult; mErrorText tells why a
    // failure happened.
    int Init(Plat::Window* window, bool windowed);
    // Frees every image's textures and the device; the application has no renderer afterwards.
    void ReleaseAll();
    // Places the logical screen on the display: centred, scaled to fill one side when asked and
    // when the aspects differ (a display at most 32 pixels larger than the logical screen on the
    // fitted side shows it unscaled).
    void Fit(bool fitWanted);
    // Sets the software-cursor image (null: none); true when it differs from the previous one.
    bool SetCursorImage(Image* image);
    ImagePtr GetCursorImage();
    // Frees the image's texture record and its textures; nothing when it has none.
    void ReleaseTextureRecord(MemoryImage* image);
    // Adds one batch's counts to the textured block (image given) or the untextured one; a memory
    // image also tells its own listeners (OnImageDrawn).
    void AddDrawStats(Image* image, const DrawStatsBlock& stats);
    DrawStats GetDrawStats() const { return mDrawStats; }
    void ClearDrawStats() { mDrawStats = {}; }

    void OnImageDestroyed(MemoryImage* image) override;
    void OnBitsChanged(MemoryImage* image) override;
    void OnBitsNeeded(MemoryImage* image) override;

    D3DInterface* GetRenderer() const { return mRenderer.get(); }
    DisplayHost& GetApp() const { return mApp; }
    CriticalSection& DeviceLock() { return mDeviceLock; }
    // Head of the texture records (TextureRecord); use under DeviceLock.
    Tesk::DLinkedBase& TextureRecords() { return mTextureRecords; }

    bool mVSync = true;
    int mMinFrameSleep = 1; // ms
    bool mLockableBackBuffer = false;
    DisplaySize mLogicalSize;
    DisplaySize mDesktopSize;
    DisplaySize mDisplaySize; // the back buffer (full screen) or the window's client area
    DisplaySize mFullScreenMode;
    TRect<int> mScreenRect; // the whole display
    TRect<int> mPresentRect; // where the presentation goes on the window
    TRect<int> mFitRect; // where the logical screen is drawn on the display
    TRect<int> mViewportRect; // what the renderer draws into during the frame
    TRect<int> mInputRect; // fitRect in window pixels, for mapping the pointer
    int mMsPerFrame = 10; // frame budget
    std::uint32_t mLastSyncTime = 0; // ms, of the last pacing wait
    bool mWindowed = true;
    int mFailedInits = 0; // consecutive
    int mSuccessfulInits = 0;
    bool mInitialised = false; // a device exists and may draw
    TPoint<int> mCursorBox;
    TPoint<int> mCursorPos; // where the software cursor was last drawn, back-buffer pixels
    std::string mErrorText;
    TextureCapability mTextureCapability;

private:
    DisplayHost& mApp;
    CriticalSection mDeviceLock;
    ImagePtr mCursorImage; // under mDeviceLock
    Tesk::DLinkedBase mTextureRecords; // under mDeviceLock
    DrawStats mDrawStats;
    std::unique_ptr<D3DInterface> mRenderer;
};

} // namespace Fw
