// The message pump and input: the window procedure, the queue, activation and minimising, the
// keyboard with its developer keys, pointer warping and the idle check.
#include "velk/framework/app/AppBase.h"

#include "platform/Clock.h"
#include "platform/VirtualKeys.h"
#include "velk/_tesk/input/KbdBinds.h"
#include "velk/core/DeveloperMode.h"

#include <algorithm>

namespace Fw {
namespace {

// Wheel movement arrives in units of 120 to a step. The division in HandleQueued drops any
// remainder, so 240 gives 2 and 100 gives 0.
constexpr int kWheelStep = 120;

void NoteInput(const char* text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}
// The shortest time between two readings of the screen saver's settings in CheckIdle, which itself
// runs more often than that.
constexpr std::uint32_t kIdleSettingsMs = 10000;

bool IsKeyMsg(Plat::Msg msg)
{
    return msg == Plat::Msg::KeyDown || msg == Plat::Msg::KeyUp || msg == Plat::Msg::SysKeyDown
        || msg == Plat::Msg::SysKeyUp;
}

bool IsCommandKey(int key)
{
    return key == Plat::Vk::kLeftCommand || key == Plat::Vk::kRightCommand;
}

// The application's code of a key: both command keys are one.
int AppKey(std::int64_t key)
{
    return IsCommandKey(int(key)) ? Plat::Vk::kCommand : int(key);
}

} // namespace

// Moves everything the window system holds through WindowProc into mQueue, then handles the queue
// on the same call. The result is true only if messages are still queued afterwards, and LoopStep
// then pumps again before it runs a frame. A shutdown begun by a message stops the polling.
bool AppBase::PumpMessages()
{
    Plat::WindowSystem& ws = Plat::GetWindowSystem();
    // SIGINT and SIGTERM are the program's close request.
    if (Plat::StopRequested() && !mStopHandled) {
        // Set before the close is carried out, so that a stop request, which stays raised, is
        // acted on once and not on every pump.
        mStopHandled = true;
        NoteInput("Asked by a signal to end: the main window closes");
        if (mMainWindow)
            WindowProc({ mMainWindow, Plat::Msg::Close, 0, 0 });
        else
            Shutdown();
    }
    TakeFocusAfterBoxes();
    Plat::WinMessage message;
    while (!mShuttingDown.load() && ws.PollMessage(message))
        WindowProc(message);
    return DrainMessageQueue(false);
}

void AppBase::TakeFocusAfterBoxes()
{
    // A box is a window of its own, and closing it hands the focus to whatever the desktop picks;
    // without a window manager that is nothing, and the program would stay inactive (muted, and
    // paused wherever the application pauses while inactive) until the player clicks it. The box
    // belonged to the program, as a modal box belongs to its owner, so the focus comes back here.
    // Boxes of the loading threads count: the main thread asks for the focus on their behalf.
    const unsigned answered = Plat::AnsweredMessageBoxes();
    if (answered == mBoxesAnswered)
        return;
    // Remembered before the checks below, so an answer that comes while the window is hidden or
    // minimised is used up and does not pull the focus later. Several boxes answered between two
    // pumps lead to one request.
    mBoxesAnswered = answered;
    if (mMainWindow == nullptr || mHidden || mMinimised || mShuttingDown.load())
        return;
    NoteInput("A message box was answered: the main window takes the keyboard focus back");
    // Written out at once, as the screens' notes are: whoever follows the log learns that the box
    // is over without waiting for the next line.
    Debug::FlushTrace();
    Plat::GetWindowSystem().TakeFocus(mMainWindow);
}

// First stage of a message, run on arrival: it records what must be known at once and appends the
// rest to mQueue for HandleQueued. Messages for any window but the main one are dropped.
void AppBase::WindowProc(const Plat::WinMessage& message)
{
    using Plat::Msg;
    if (message.window == nullptr || message.window != mMainWindow)
        return;
    // Handled entirely here and never queued, so it works under a modal box too.
    if (message.msg == Msg::Notify) {
        if (message.wParam == 0) {
            NoteInput("Another copy of the program asked this one to come to the front");
            Plat::GetWindowSystem().BringToFront(mMainWindow);
        }
        return;
    }
    // The focus flag follows the window even under a modal box, because this comes before the
    // return below. The effects of a change wait for UpdateActivation.
    if (message.msg == Msg::Activate)
        mHasFocus = message.wParam != 0;
    if (mInModalBox)
        return;
    // The modifier flags change on arrival, ahead of the queue, and KeyDown or KeyUp sets them
    // again when the message is taken out. The key is still the raw code here, hence the test for
    // both command keys instead of AppKey.
    if (IsKeyMsg(message.msg)) {
        const bool down = message.msg == Msg::KeyDown || message.msg == Msg::SysKeyDown;
        const int key = int(message.wParam);
        if (key == Plat::Vk::kControl)
            mCtrlDown = down;
        else if (key == Plat::Vk::kMenu)
            mAltDown = down;
        else if (IsCommandKey(key))
            mCommandDown = down;
    }
    if (!mQueue.Append(message))
        return;
    // Drawing has to stop as soon as the window is being minimised, not when the queued message is
    // reached: DrawAndPresent draws nothing while this flag is set. A later size message of
    // another kind clears it.
    if (message.msg == Msg::Size)
        mMinimisePending = message.wParam == Plat::SizeMinimized;
    else if (message.msg == Msg::Close)
        OnCloseRequest();
}

// Handles one message or, with one false, goes on until the queue gives nothing more, including
// messages appended by the handlers meanwhile. Returns whether any are left.
bool AppBase::DrainMessageQueue(bool one)
{
    Plat::WinMessage message;
    while (mQueue.Take(message)) {
        HandleQueued(message);
        if (one)
            break;
    }
    return !mQueue.Empty();
}

void AppBase::HandleQueued(const Plat::WinMessage& message)
{
    using Plat::Msg;
    switch (message.msg) {
    case Msg::Move:
        // Only a plain window's position is worth remembering. In full screen, maximised or
        // minimised the coordinates are not the ones to restore, so the last normal position
        // stays.
        if (mDisplayMode == 1 && mMaximised != 1) {
            const Plat::Placement placement = Plat::GetWindowSystem().GetPlacement(mMainWindow);
            if (placement.state == Plat::ShowState::Normal)
                mWindowPosition = { placement.normal.x, placement.normal.y };
        }
        break;
    case Msg::Size:
        HandleSize(message);
        break;
    case Msg::Activate:
        // WindowProc has already set mHasFocus. The redraw is asked for on every gain of focus,
        // even where UpdateActivation finds no change.
        if (!mHidden && !mShuttingDown.load()) {
            UpdateActivation();
            if (mHasFocus)
                mWidgetManager->InvalidateAll();
        }
        break;
    case Msg::Close:
        NoteInput("The main window was closed: the program ends");
        Shutdown();
        break;
    case Msg::SysColorChange:
    case Msg::DisplayChange:
        mWidgetManager->BroadcastSysColorChange();
        mWidgetManager->InvalidateAll();
        break;
    case Msg::KeyDown:
    case Msg::SysKeyDown:
        // Input is stamped with the last timer tick rather than a fresh clock reading, so
        // mLastInput is only as fine as the timer. CheckIdle measures idleness from it.
        mLastInput = mLastTimerTick;
        KeyDown(AppKey(message.wParam));
        break;
    case Msg::KeyUp:
    case Msg::SysKeyUp:
        mLastInput = mLastTimerTick;
        KeyUp(AppKey(message.wParam));
        break;
    case Msg::Char:
        mLastInput = mLastTimerTick;
        mWidgetManager->CharTyped(int(message.wParam));
        break;
    case Msg::Timer:
        HandleTimer();
        break;
    case Msg::MouseWheel:
        mWidgetManager->MouseWheel(int(message.wParam / kWheelStep));
        break;
    case Msg::Notify:
        break;
    default:
        if (Plat::IsMouseMsg(message.msg))
            HandleMouse(message);
        break;
    }
}

// Works in two parts: a change between minimised and shown updates sound and activation, then any
// size that is not minimised is taken over as the new display size. The second part runs for plain
// resizes as well.
void AppBase::HandleSize(const Plat::WinMessage& message)
{
    if (mShuttingDown.load())
        return;
    const bool minimised = message.wParam == Plat::SizeMinimized;
    if (minimised != mMinimised) {
        mMinimised = minimised;
        if (minimised && mMuteWhenInactive)
            Mute(true);
        if (!minimised) {
            if (mMuteWhenInactive)
                Unmute(true);
            mWidgetManager->InvalidateAll();
        }
        // Must follow the change of mMinimised, since a window counts as active only when it has
        // the focus and is not minimised.
        UpdateActivation();
    }
    if (minimised || !mDisplay)
        return;
    const int width = Plat::ParamX(message.lParam);
    const int height = Plat::ParamY(message.lParam);
    // An empty size would leave nothing to fit the picture into, so the previous one is kept.
    if (width <= 0 || height <= 0)
        return;
    mDisplay->mDisplaySize.Set(width, height);
    mDisplay->mPresentRect = { 0, 0, width, height };
    FitWindow();
    OnScreenModeChanged(-1, mAspectCorrection, message.wParam == Plat::SizeMaximized);
}

// Refreshes the tick that input is stamped with and polls whether the pointer is over the picture.
// Polling is what notices the pointer leaving, as HandleMouse can only turn mMouseInside on.
void AppBase::HandleTimer()
{
    if (mHidden || !mInMainLoop)
        return;
    mLastTimerTick = Plat::NowMs();
    Plat::WindowSystem& ws = Plat::GetWindowSystem();
    int x = 0;
    int y = 0;
    ws.CursorPosition(x, y);
    int originX = 0;
    int originY = 0;
    ws.ClientOrigin(mMainWindow, originX, originY);
    const TRect<int>& picture = mWidgetManager->mMouseMapFrom;
    // The picture's rectangle is relative to the client area while the cursor is in screen
    // coordinates. With the client origin at 100, 50 and the picture at 0, 60, it begins at 100,
    // 110 on the screen; bars around the picture count as outside.
    const Plat::WinRect onScreen { originX + picture.mX, originY + picture.mY, picture.mWidth,
        picture.mHeight };
    const bool inside = ws.WindowUnderCursor() == mMainWindow && onScreen.Contains(x, y);
    if (inside == mMouseInside)
        return;
    if (!inside) {
        const TPoint<int> at = mWidgetManager->MapWindowPoint(x - originX, y - originY);
        mWidgetManager->MouseLeftWindow(at.mX, at.mY);
    }
    mMouseInside = inside;
    ApplyCursor();
}

// Maps the window position to the application's, reports it as a move, then reports the button if
// there is one. The codes are 1 left, -1 right and 3 middle, with 2 and -2 for double clicks.
// Everything after BeginInput must reach EndInput, so no early return belongs between them.
void AppBase::HandleMouse(const Plat::WinMessage& message)
{
    using Plat::Msg;
    if (mHidden)
        return;
    const TPoint<int> at
        = mWidgetManager->MapWindowPoint(Plat::ParamX(message.lParam), Plat::ParamY(message.lParam));
    const int x = at.mX;
    const int y = at.mY;
    mLastInput = mLastTimerTick;
    // The widget manager judges a press by when it happened: it may have been meant for a screen
    // that has gone since.
    mWidgetManager->BeginInput(message.timeMs);
    mWidgetManager->MouseMove(x, y);
    if (!mMouseInside) {
        mMouseInside = true;
        ApplyCursor();
    }
    Plat::WindowSystem& ws = Plat::GetWindowSystem();
    const auto down = [&](int code) {
        ws.SetCapture(mMainWindow);
        mWidgetManager->MouseDown(x, y, code);
    };
    // The capture ends when no button but the one released is held.
    const auto up = [&](int code, int bit) {
        // The held bits are 1 left, 2 right and 4 middle. With left and right held the value is 3:
        // releasing left leaves 2 and keeps the capture, and releasing right then leaves 0 and
        // ends it. Masking out the bit is needed because MouseUp has not run yet.
        if ((mWidgetManager->mHeldButtons & ~bit) == 0)
            ws.ReleaseCapture();
        mWidgetManager->MouseUp(x, y, code);
    };
    switch (message.msg) {
    case Msg::LButtonDown:
        down(1);
        break;
    case Msg::LButtonDblClk:
        down(2);
        break;
    case Msg::RButtonDown:
        down(-1);
        break;
    case Msg::RButtonDblClk:
        down(-2);
        break;
    case Msg::MButtonDown:
        down(3);
        break;
    case Msg::LButtonUp:
        up(1, 1);
        break;
    case Msg::RButtonUp:
        up(-1, 2);
        break;
    case Msg::MButtonUp:
        up(3, 4);
        break;
    default:
        break;
    }
    mWidgetManager->EndInput();
}

// Derives mActive from the focus and the minimised state, and runs the effects only when it
// changes, so callers may call it freely once they have set either one.
void AppBase::UpdateActivation()
{
    const bool active = mHasFocus && !mMinimised;
    if (active == mActive)
        return;
    mActive = active;
    if (active) {
        if (mMuteWhenInactive)
            Unmute(true);
        mWidgetManager->WindowFocusGained();
        OnAppActivated();
        ClearKeyState();
        ApplyCursor();
    } else {
        if (mMuteWhenInactive)
            Mute(true);
        mWidgetManager->WindowFocusLost();
        // Keys released while another window has the focus send no message here, so they would
        // otherwise stay held.
        ClearKeyState();
        OnAppDeactivated();
        Plat::GetWindowSystem().ReleaseCapture();
        mWidgetManager->CancelMouseButtons();
    }
}

// Key state lives in three places, the widget manager's table, the four flags and the modifier
// bits, and they must be cleared together. No KeyUp is sent for the keys dropped.
void AppBase::ClearKeyState()
{
    mWidgetManager->mKeysHeld.fill(false);
    mCtrlDown = mAltDown = mShiftDown = mCommandDown = false;
    mModifiers = 0;
}

// Updates the modifiers, then offers the key to the developer keys, the key bindings and the
// widgets in that order. True means a developer key took it and the other two never saw it.
bool AppBase::KeyDown(int key)
{
    using namespace Plat::Vk;
    if (key == kShift) {
        mShiftDown = true;
        mModifiers |= Velk::KbdBinds::kShift;
    } else if (key == kControl) {
        mCtrlDown = true;
        mModifiers |= Velk::KbdBinds::kCtrl;
    } else if (key == kMenu) {
        mAltDown = true;
        mModifiers |= Velk::KbdBinds::kAlt;
    } else if (key == kCommand) {
        mCommandDown = true;
        mModifiers |= Velk::KbdBinds::kMeta;
    }
    // These combinations leave full screen, yet the key still goes on through the steps below.
    if ((key == kTab && mCommandDown) || (key == kEscape && mCommandDown && mAltDown))
        ForceWindowed();
    if (Velk::gDeveloperMode.load() && DeveloperKey(key))
        return true;
    const WidgetManager& wm = *mWidgetManager;
    if (Velk::KbdBinds* binds = Velk::GetKbdBinds()) {
        // Read before the widget manager is told of this key, from its own table and not from
        // mModifiers.
        const int flags = (wm.IsKeyDown(kMenu) ? Velk::KbdBinds::kAlt : 0)
            | (wm.IsKeyDown(kShift) ? Velk::KbdBinds::kShift : 0)
            | (wm.IsKeyDown(kControl) ? Velk::KbdBinds::kCtrl : 0)
            | (wm.IsKeyDown(kCommand) ? Velk::KbdBinds::kMeta : 0);
        binds->OnKey(key, flags);
    }
    mWidgetManager->KeyDown(key);
    return false;
}

// Returns true for a key it claims, which keeps it from the bindings and widgets.
bool AppBase::DeveloperKey(int key)
{
    using namespace Plat::Vk;
    const bool shift = mWidgetManager->IsKeyDown(kShift);
    const bool ctrl = mWidgetManager->IsKeyDown(kControl);
    if (key == kF3) {
        // Plain F3 switches the overlay between 0 and 1, and turns mode 2 off. With shift it
        // alternates between 2 and 1, so from 0 it goes to 2 first.
        if (shift)
            mOverlayMode = mOverlayMode == 2 ? 1 : 2;
        else
            mOverlayMode = mOverlayMode == 0 ? 1 : 0;
        mStatisticsReset = true;
        return true;
    }
    if (key == 'Q' && shift) {
        mOverlayMode = (mOverlayMode + 1) % 3;
        mStatisticsReset = true;
        return true;
    }
    if (key == 'Q' && ctrl) {
        mOverlayBox = NextOverlayCorner(mOverlayBox, mWidth, mHeight);
        return true;
    }
    if (key == 'M' && shift) {
        WarpMouse(mWidgetManager->mPointerX, mWidgetManager->mPointerY);
        return true;
    }
    if (key == kF10) {
        // F10 asks LoopStep for a single step, after which the program stands still; shift with
        // F10 resumes. The timer is reset on resuming so that the time spent standing still is not
        // caught up. With control held the key is claimed but does nothing.
        if (!mCtrlDown) {
            if (shift) {
                mStepMode = 0;
                ResetTimer();
            } else {
                mStepMode = 1;
            }
        }
        return true;
    }
    return false;
}

bool AppBase::KeyUp(int key)
{
    using namespace Plat::Vk;
    if (key == kShift) {
        mShiftDown = false;
        mModifiers &= ~Velk::KbdBinds::kShift;
    } else if (key == kControl) {
        mCtrlDown = false;
        mModifiers &= ~Velk::KbdBinds::kCtrl;
    } else if (key == kMenu) {
        mAltDown = false;
        mModifiers &= ~Velk::KbdBinds::kAlt;
    } else if (key == kCommand) {
        mCommandDown = false;
        mModifiers &= ~Velk::KbdBinds::kMeta;
    }
    mWidgetManager->KeyUp(key);
    return true;
}

// Switching on also shows the overlay if it was off; switching off leaves the overlay mode as it
// is.
void AppBase::ToggleDevMode()
{
    const bool on = !Velk::gDeveloperMode.load();
    Velk::gDeveloperMode = on;
    if (on && mOverlayMode == 0) {
        mOverlayMode = 1;
        mStatisticsReset = true;
    }
}

void AppBase::WarpMouse(int x, int y)
{
    if (!mDisplay || !mMainWindow || mWidth <= 0 || mHeight <= 0)
        return;
    const TRect<int>& target = mDisplay->mInputRect;
    // Scales from the application's size to the input rectangle, then adds its offset. With mWidth
    // 800 and a rectangle 1200 wide at 100, x 400 gives 600 + 100 = 700. Multiplying first keeps
    // the precision, and 64 bits keep the product from overflowing.
    const int wx = int(std::int64_t(x) * target.mWidth / mWidth) + target.mX;
    const int wy = int(std::int64_t(y) * target.mHeight / mHeight) + target.mY;
    Plat::GetWindowSystem().WarpCursor(mMainWindow, wx, wy);
}

// Decides whether the program idles in place of the screen saver. Idle mode stops the fixed
// updates and drawing, but DrawAndPresent calls this before it tests the mode, so the program can
// wake again.
void AppBase::CheckIdle(std::uint32_t now)
{
    Plat::WindowSystem& ws = Plat::GetWindowSystem();
    // The desktop's screen saver may start once loading is over and only in a window.
    ws.SetScreenSaverAllowed(mLoadingDoneHandled.load() && mDisplayMode == 1);
    if (mDisplayMode != 1)
        return;
    const Plat::IdleInfo info = ws.QueryIdle();
    if (now - mIdleSettingsRead > kIdleSettingsMs) {
        mIdleSettingsRead = now;
        const int t = info.screenSaverTimeoutS;
        // Idling starts two seconds ahead of the screen saver: a timeout of 10 s gives 8000 ms.
        // Below 3 s the subtraction would reach zero or less, so 1000 ms is the floor.
        mIdleTimeoutMs = t >= 3 ? std::uint32_t(t - 2) * 1000 : 1000;
        mScreenSaverActive = info.screenSaverActive;
        if (!mScreenSaverActive)
            mIdleMode = false;
    }
    // Capped at now because the differences below are unsigned: a time slightly ahead would wrap
    // into a huge idle time.
    if (info.lastInputKnown)
        mLastInput = std::min(info.lastInputMs, now);
    if (!mScreenSaverActive)
        return;
    if (mIdleMode) {
        if (!info.screenSaverRunning && now - mLastInput < mIdleTimeoutMs) {
            mIdleMode = false;
            mWidgetManager->InvalidateAll();
        }
    } else if (now - mLastInput > mIdleTimeoutMs) {
        mIdleMode = true;
    }
}

} // namespace Fw
