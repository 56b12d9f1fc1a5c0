// The main window: creating it for each display mode, fitting the logical screen into it, display
// loss and errors, cursors, modal boxes, the clipboard and the single-instance rule.
#include "velk/framework/app/AppBase.h"

#include "platform/Clock.h"
#include "platform/NativeFs.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/AppPaths.h"
#include "velk/core/BoxCaption.h"
#include "velk/core/Utf8Files.h"
#include "velk/framework/app/CrashHandler.h"
#include "velk/framework/app/WindowFitting.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/resources/ResourceManager.h"

#include <cstdio>
#include <cstdlib>

namespace Fw {
namespace {

constexpr int kTimerId = 100;
constexpr int kTimerPeriodMs = 10;
// A display that failed is tried again this many times before its error ends the program.
constexpr int kDisplayRetries = 8;
// CheckDisplay leaves more than this between two resets of a lost display; the sleep below is the
// pause after a failure that still has retries left.
constexpr std::uint32_t kRetryGapMs = 1000;
constexpr std::uint32_t kRetrySleepMs = 100;
// The program's icon, searched in main.pak first.
constexpr const char* kIconFile = "IDI_MAIN_ICON";
// The program's own cursor pictures, searched in main.pak first.
constexpr const char* kCursorFolder = "cursors/";

void NoteWindow(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

Plat::WinRect ToWinRect(const TRect<int>& r)
{
    return { r.mX, r.mY, r.mWidth, r.mHeight };
}

// The lock file of the single-instance rule: "<title>Mutex.lock" in the user-data folder.
std::string InstanceLockPath(const AppPaths& paths)
{
    // Separators in the title would name folders, so they are replaced: the title A/B gives
    // A_BMutex.lock.
    std::string file = paths.title + "Mutex";
    for (char& c : file)
        if (c == '/' || c == '\\')
            c = '_';
    return Plat::NativePath(paths.userDataDir + file + ".lock");
}

} // namespace

// Records the main thread first, since OnMainThread and Shutdown compare against it, and settles
// the instance rule before a window or sound exists. False means that the start is to be given up.
bool AppBase::InitWindow(int argc, const char* const* argv)
{
    mMainThread.store(std::this_thread::get_id());
    if (mShuttingDown.load())
        return false;
    if (!mSkipCommandLine && !ProcessCommandLine(argc, argv))
        return false;
    if (!mStartDirectory.empty() && !HandleChangeDirectory(mStartDirectory)) {
        // A folder that cannot be entered leaves the working directory as it is.
        if (Utf8ChDir(mStartDirectory))
            NoteWindow("Working directory: " + Utf8GetCwd());
        else
            NoteWindow("Working directory \"" + mStartDirectory + "\" cannot be entered; staying in "
                + Utf8GetCwd());
    }
    // Mounted ahead of the cursors and the window icon, which are looked up in it.
    if (VFS::MP* files = VFS::MP::Instance())
        files->Mount("main.pak", "");

    // Without application paths there is no user-data folder to hold the lock, and no instance
    // rule.
    const AppPaths* paths = GetAppPaths();
    mInstanceName = paths ? InstanceLockPath(*paths) : std::string();
    if (!mInstanceName.empty() && !Plat::GetWindowSystem().AcquireInstance(mInstanceName)) {
        // This can return with the program still running, when mNotifyOtherInstance is off; the
        // second copy then carries on without the lock unless a shutdown has begun.
        OnAlreadyRunning();
        if (mShuttingDown.load())
            return false;
    }

    mCursorTable = MakeCursorTable();
    LoadProgramCursors(mCursorTable, kCursorFolder);
    OnCursorsLoaded();
    // A one-to-one mapping until FitWindow knows where the picture really lies.
    mWidgetManager->SetMouseMapping({ 0, 0, mWidth, mHeight }, { 0, 0, mWidth, mHeight });
    if (!CreateAppWindow())
        return false;
    if (mSoundManager)
        mSoundManager->SetWindow(mMainWindow, mDisplayMode == 1);
    SetSoundVolume(mSoundVolume);
    mMusicInterface = CreateMusicInterface();
    SetMusicVolume(mMusicVolume);
    mPacing = FramePacing::Read(GetAppProps());
    return true;
}

void AppBase::OnAlreadyRunning()
{
    if (!mNotifyOtherInstance)
        return;
    NoteWindow("The program runs already: that copy is asked to come to the front, this one ends");
    Plat::GetWindowSystem().NotifyFirst(mInstanceName);
    ExitApplication(0);
}

void AppBase::DestroyMainWindow()
{
    if (!mMainWindow)
        return;
    // The device lets go of the window before it goes.
    if (mDisplay)
        mDisplay->ReleaseAll();
    Plat::GetWindowSystem().DestroyWindow(mMainWindow);
    mMainWindow = nullptr;
}

// Makes the window anew for the current display mode and sets the display up on it. The result
// tells whether there is a window, not whether the display works: after a failed reset with
// retries left it is true, and CheckDisplay tries again later.
bool AppBase::CreateAppWindow()
{
    // -1 means that no mode has been chosen yet; the first creation settles it.
    if (mDisplayMode == -1)
        mDisplayMode = mStartWindowed ? 1 : 0;
    BeforeCreateWindow();
    Plat::WindowSystem& ws = Plat::GetWindowSystem();
    if (mMainWindow) {
        DestroyMainWindow();
        Plat::SleepMs(10);
    }
    Plat::WindowSpec spec;
    spec.title = mTitle;
    spec.width = mWidth;
    spec.height = mHeight;
    if (mDisplayMode == 1) {
        spec.maximiseBox = mAllowMaximise;
        int outerWidth = 0;
        int outerHeight = 0;
        ws.OuterSize(spec, outerWidth, outerHeight);
        const WindowPlace place = PlaceWindow(ws.WorkArea(), outerWidth, outerHeight, mWidth, mHeight);
        // Only an undecided state (-1) is overridden. The flag remembers that the work area forced
        // it, and ChangeDisplayMode reads it when it is asked to keep the maximised state.
        if (mMaximised == -1 && place.maximiseForced) {
            mMaximised = 1;
            mMaximiseForced = true;
        }
        mWindowPosition = place.position;
        spec.x = place.window.mX;
        spec.y = place.window.mY;
    } else {
        spec.fullScreen = true;
    }
    mMainWindow = ws.CreateMainWindow(spec);
    if (!mMainWindow) {
        // Without a window there is nothing to show the game in: the display's error ends it.
        const std::string text = std::string("Failed to initialize Direct3D: ")
            + DisplayResultName(ResultFail) + " The window cannot be made: " + ws.Error();
        NoteWindow(text);
        ShowFatalError(text);
        ExitApplication(1);
        return false;
    }
    // The crash report's run block tells full screen from windowed.
    SetCrashFullscreen(mDisplayMode == 0);
    SetWindowIcon();
    // The display object is made once and outlives its windows; ResetDisplay binds it to each new
    // one.
    if (!mDisplay)
        mDisplay = std::make_unique<DDInterface>(*this);

    if (const int r = ResetDisplay(); r != ResultOk) {
        // Full screen that is refused falls back to a window. ChangeDisplayMode enters this method
        // again with mode 1, so this branch cannot be taken a second time, and the inner call has
        // already done the steps below.
        if (mDisplay->mFailedInits <= kDisplayRetries && mDisplayMode == 0
            && (r == ResultExclusiveFail || r == ResultDispChangeFail)) {
            ChangeDisplayMode(1, mAspectCorrection, mMaximised);
            return mMainWindow != nullptr;
        }
        HandleDisplayError(r);
        return true;
    }
    mMinimisePending = false;
    // The focus is asked of the system because the window is new; UpdateActivation runs only where
    // the focus or the minimised state really changed.
    const bool hadFocus = mHasFocus;
    mHasFocus = ws.IsActiveWindow(mMainWindow);
    if (mMinimised) {
        if (mMuteWhenInactive)
            Unmute(true);
        mMinimised = false;
        UpdateActivation();
    }
    if (mHasFocus != hadFocus)
        UpdateActivation();
    // ResetDisplay dropped the images' native data, so they are restored for the new device before
    // anything is drawn.
    RestoreAllImages();
    mWidgetManager->InvalidateAll();
    ws.StartTimer(mMainWindow, kTimerId, kTimerPeriodMs);
    AfterCreateWindow();
    ws.Show(mMainWindow, Plat::ShowState::Normal);
    if (mMaximised == 1)
        ws.Show(mMainWindow, Plat::ShowState::Maximised);
    return true;
}

void AppBase::SetWindowIcon()
{
    ImageLib::ImageBits icon;
    int flags = 0;
    // The icon is optional: if it does not load, the window keeps the one it has.
    if (!ImageLib::LoadImageByExtension(icon, ".png", flags, kIconFile))
        return;
    if (const std::uint32_t* pixels = icon.LockBits(true))
        Plat::GetWindowSystem().SetIcon(mMainWindow, pixels, icon.GetWidth(), icon.GetHeight());
}

int AppBase::InitDisplay(bool windowed)
{
    return mDisplay->Init(mMainWindow, windowed);
}

// Native image data goes before the device is initialised again. On success the window is fitted
// to the new display size, but the images are not restored: the caller does that with
// RestoreAllImages.
int AppBase::ResetDisplay()
{
    OnBeforeDisplayReset();
    ReleaseAllImageCaches();
    const int r = InitDisplay(mDisplayMode == 1);
    if (r == ResultOk) {
        FitWindow();
        OnAfterDisplayReset();
    }
    return r;
}

bool AppBase::DisplayAspectDiffers() const
{
    return mDisplay && !mDisplay->mLogicalSize.SameAspect(mDisplay->mDisplaySize);
}

// Works out where the logical screen appears and maps the mouse from that rectangle back to
// logical coordinates. It has to run after each change of the display size, the mode or the aspect
// setting, or clicks land beside what is drawn.
void AppBase::FitWindow()
{
    if (!mDisplay)
        return;
    DDInterface& d = *mDisplay;
    Plat::WindowSystem& ws = Plat::GetWindowSystem();
    TRect<int> picture;
    if (mDisplayMode == 0) {
        // An old clip is lifted first, so it cannot outlast the picture it was made for.
        ws.ClipCursor(mMainWindow, nullptr);
        d.Fit(mAspectCorrection && DisplayAspectDiffers());
        picture = d.mInputRect;
        // With a picture smaller than the screen, the pointer is kept inside it, off the unused
        // borders.
        if (!d.mWindowed && !(d.mFitRect == d.mScreenRect)) {
            const Plat::WinRect clip = ToWinRect(d.mInputRect);
            ws.ClipCursor(mMainWindow, &clip);
        }
    } else {
        // The back buffer holds the logical screen; the presentation scales it into the client area.
        picture = FitPicture(d.mDisplaySize.width, d.mDisplaySize.height, mWidth, mHeight, mAspectCorrection);
        d.mScreenRect = d.mFitRect = d.mViewportRect = { 0, 0, mWidth, mHeight };
        d.mPresentRect = d.mInputRect = picture;
    }
    mWidgetManager->SetMouseMapping({ 0, 0, mWidth, mHeight }, picture);
    mWidgetManager->InvalidateAll();
}

// A mode or maximised state of -1 keeps the current one, and a call that changes nothing returns
// early. A change within the same mode only shows and fits the window again; a change of mode
// builds a new window.
void AppBase::ChangeDisplayMode(int mode, bool aspect, int maximised)
{
    if (mode == -1)
        mode = mDisplayMode;
    if (maximised == -1)
        maximised = mMaximiseForced ? 1 : mMaximised;
    if (mode == mDisplayMode && aspect == mAspectCorrection && maximised == mMaximised)
        return;
    // Held buttons are cancelled while the old window and mapping still stand, as their release
    // may never reach the new window.
    mWidgetManager->CancelMouseButtons();
    const int oldMode = mDisplayMode;
    const int oldMaximised = mMaximised;
    mDisplayMode = mode;
    mAspectCorrection = aspect;
    mMaximised = maximised;
    Plat::WindowSystem& ws = Plat::GetWindowSystem();
    if (mode == oldMode && mDisplay) {
        if (mode == 1 && maximised != oldMaximised)
            ws.Show(mMainWindow, maximised == 1 ? Plat::ShowState::Maximised : Plat::ShowState::Normal);
        FitWindow();
    } else {
        // Without a window the change is dropped here, before OnScreenModeChanged could announce
        // it.
        if (!CreateAppWindow())
            return;
        // The sound manager holds on to a window, and the old one is gone.
        if (mSoundManager)
            mSoundManager->SetWindow(mMainWindow, mDisplayMode == 1);
        ws.BringToFront(mMainWindow);
    }
    mLastDisplayChange = Plat::NowMs();
    ClearKeyState();
    OnScreenModeChanged(mode, aspect, maximised == 1);
}

// Steps through the modes: window, maximised, maximised with aspect correction, full screen with
// correction, full screen stretched, and back to the plain window. If the display has the logical
// screen's aspect, the two steps that differ only in correction drop out, leaving window,
// maximised, full screen.
void AppBase::ToggleFullScreen()
{
    const bool differs = DisplayAspectDiffers();
    if (mDisplayMode == 1) {
        if (mMaximised != 1)
            ChangeDisplayMode(1, false, 1);
        else if (differs && !mAspectCorrection)
            ChangeDisplayMode(1, true, 1);
        else
            ChangeDisplayMode(0, true, mMaximised);
    } else if (differs && mAspectCorrection) {
        ChangeDisplayMode(0, false, mMaximised);
    } else {
        ChangeDisplayMode(1, false, 0);
    }
}

void AppBase::ForceWindowed()
{
    if (mDisplayMode == 0)
        ChangeDisplayMode(1, mAspectCorrection, -1);
}

void AppBase::Minimize()
{
    if (mMainWindow)
        Plat::GetWindowSystem().Show(mMainWindow, Plat::ShowState::Minimised);
}

// A frame drawn on an initialised display marks it as healthy; otherwise it counts as lost and is
// reset here. Resets wait until the window has the focus and is not minimised.
void AppBase::CheckDisplay(bool drawn)
{
    if (mDrawing || mShuttingDown.load() || mIdleMode)
        return;
    if (drawn && mDisplay && mDisplay->mInitialised) {
        mDisplayLost = false;
        // Zero lets the next loss be tried at once instead of waiting out the gap.
        mLastResetAttempt = 0;
        return;
    }
    mDisplayLost = true;
    if (!mMainWindow || mDisplayMode == -1 || !mDisplay)
        return;
    Plat::WindowSystem& ws = Plat::GetWindowSystem();
    const Plat::Placement placement = ws.GetPlacement(mMainWindow);
    const std::uint32_t now = Plat::NowMs();
    // The unsigned difference stays right when the millisecond clock wraps. With a last attempt at
    // 4500, a call at 5500 still waits and one at 5501 tries.
    if (!mHasFocus || now - mLastResetAttempt <= kRetryGapMs || placement.state == Plat::ShowState::Minimised
        || mMinimised)
        return;
    mLastResetAttempt = now;
    if (const int r = ResetDisplay(); r != ResultOk) {
        HandleDisplayError(r);
        return;
    }
    mDisplayLost = false;
    RestoreAllImages();
    mWidgetManager->InvalidateAll();
    mLastDisplayChange = Plat::NowMs();
}

// While the display's count of failed inits is at most 8, this only pauses and returns, leaving
// the next attempt to CheckDisplay. A wrong colour depth is not retried, and neither is a missing
// display object: both end the program with the error.
void AppBase::HandleDisplayError(int code)
{
    if (mDisplay && mDisplay->mFailedInits <= kDisplayRetries && code != ResultInvalidColorDepth) {
        Plat::SleepMs(kRetrySleepMs);
        return;
    }
    const std::string text = std::string("Failed to initialize Direct3D: ") + DisplayResultName(code) + " "
        + (mDisplay ? mDisplay->mErrorText : std::string());
    NoteWindow(text);
    ShowFatalError(text);
    ExitApplication(1);
}

void AppBase::ReleaseAllImageCaches()
{
    MemoryImage::ForEachImage([](MemoryImage& image) { image.DeleteNativeData(); });
}

void AppBase::RebuildAllImages()
{
    MemoryImage::ForEachImage([](MemoryImage& image) { image.NotifyBitsChanged(); });
}

void AppBase::RestoreAllImages()
{
    MemoryImage::ForEachImage([](MemoryImage& image) { image.RestoreImage(); });
}

void AppBase::SetCustomCursorsEnabled(bool on)
{
    mCustomCursorsEnabled = on;
    ApplyCursor();
}

// An index out of range is ignored. An empty image clears the slot, and ApplyCursor falls back to
// the cursor table.
void AppBase::SetCursorImage(int index, const ImagePtr& image)
{
    if (index < 0 || index >= kCursorTypes)
        return;
    mCursorImages[std::size_t(index)] = image;
    ApplyCursor();
}

// Chooses the pointer in this order: the program's image drawn by the display, the table's
// picture, the table's system shape. It has to run after a change to any state it reads, such as
// mCursorType, mHidden or mMouseInside.
void AppBase::ApplyCursor()
{
    Plat::WindowSystem& ws = Plat::GetWindowSystem();
    if (!mDisplay) {
        ws.SetCursor(Plat::CursorShape::Arrow);
        return;
    }
    if (mHidden || !mMouseInside) {
        ws.SetCursor(Plat::CursorShape::Arrow);
        mDisplay->SetCursorImage(nullptr);
        return;
    }
    // An unknown type becomes kCursorTypes, one past the images, so mCursorTable needs an entry at
    // that index too.
    const int type = mCursorType >= 0 && mCursorType < kCursorTypes ? mCursorType : kCursorTypes;
    const ImagePtr image = type < kCursorTypes ? mCursorImages[std::size_t(type)] : ImagePtr();
    // kCursorCustom shows its image even with custom cursors switched off. The system cursor is
    // hidden meanwhile, or two pointers would show.
    if (image && (mCustomCursorsEnabled || type == kCursorCustom)) {
        mDisplay->SetCursorImage(image.get());
        ws.SetCursor(Plat::CursorShape::None);
        return;
    }
    mDisplay->SetCursorImage(nullptr);
    CursorEntry entry = mCursorTable[std::size_t(type)];
    // A custom type has no system cursor: without its picture the pointer would vanish.
    if (entry.shape == Plat::CursorShape::None && entry.picture == Plat::kNoCursorPicture
        && type >= kCursorCustom && type < kCursorTypes) {
        entry = mCursorTable[0];
        // Noted once for each type, since this runs at every cursor change; a type whose image is
        // merely switched off is not reported.
        if (!image && !mMissingCursorsNoted.test(std::size_t(type))) {
            mMissingCursorsNoted.set(std::size_t(type));
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "The cursor " << CursorName(type)
                                    << " has no picture: the arrow shows\n";
        }
    }
    if (entry.picture != Plat::kNoCursorPicture)
        ws.ShowCursorPicture(entry.picture);
    else
        ws.SetCursor(entry.shape);
}

std::string AppBase::CursorName(int type) const
{
    return "type " + std::to_string(type);
}

int AppBase::ShowMessageBox(const std::string& text, const std::string& caption, Plat::MsgButtons buttons)
{
    // Reports of the loading threads show their box plainly: the bracket belongs to the main thread.
    if (!OnMainThread())
        return Plat::ShowMessageBox(text, caption, buttons);
    EnterSystemDialog();
    const int answer = Plat::ShowMessageBox(text, caption, buttons);
    LeaveSystemDialog();
    return answer;
}

// The box is left out once a shutdown has begun, though the error is still bracketed as a system
// dialog on the main thread.
void AppBase::ShowFatalError(const std::string& text)
{
    const bool bracket = OnMainThread();
    if (bracket)
        EnterSystemDialog();
    if (!mShuttingDown.load())
        ShowMessageBox(text, GetBoxCaption(), Plat::MsgButtons::Ok);
    if (bracket)
        LeaveSystemDialog();
}

// Until InitWindow has stored the id, each thread counts as the main one.
bool AppBase::OnMainThread() const
{
    const std::thread::id main = mMainThread.load();
    return main == std::thread::id() || main == std::this_thread::get_id();
}

void AppBase::ReportResourceFailure(bool exit)
{
    ShowFatalError(mResourceManager ? mResourceManager->GetErrorText() : std::string());
    if (exit)
        ExitApplication(0);
}

// mInModalBox is a flag and not a count, so with nested brackets the first LeaveSystemDialog
// clears it.
void AppBase::EnterSystemDialog()
{
    if (mDisplayMode == 0 && mDisplay)
        mInModalBox = true;
}

void AppBase::LeaveSystemDialog()
{
    if (mDisplayMode == 0)
        mInModalBox = false;
    // The time spent in the box must not count as played time, and keys or buttons let go over the
    // box never reported their release here, so their state is cleared.
    ResetTimer();
    ClearKeyState();
    if (mWidgetManager->mHeldButtons != 0) {
        mWidgetManager->CancelMouseButtons();
        Plat::GetWindowSystem().ReleaseCapture();
    }
    mWidgetManager->WindowFocusGained();
}

void AppBase::ExitApplication(int code)
{
    NoteWindow("The program ends with exit code " + std::to_string(code));
    // The framework's threads stop before the process ends under them; the game's shutdown
    // (OnShutdown) does not run: the program ends here as it is.
    mShuttingDown = true;
    // Both flags are set before the waits: the cursor thread leaves its loop only when it sees
    // mShuttingDown.
    mEndLoopPass = true;
    WaitForCursorThread();
    WaitForLoadingThread();
    EndProcess(code);
}

// The process ends without the C library's exit handlers: the application object and the
// display stay alive in main's frame, and destroying the program's statics under them could crash
// on the way out. The log is flushed first.
void AppBase::EndProcess(int code)
{
    Debug::FlushLog();
    // _Exit need not write out buffered streams, so all open output streams are flushed by hand.
    std::fflush(nullptr);
    std::_Exit(code);
}

void AppBase::CopyToClipboard(const std::string& text)
{
    Plat::GetWindowSystem().SetClipboardText(text);
}

std::string AppBase::GetClipboardText()
{
    return Plat::GetWindowSystem().GetClipboardText();
}

} // namespace Fw
