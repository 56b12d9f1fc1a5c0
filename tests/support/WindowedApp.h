#pragma once

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/fake/RecordingDevice.h"
#include "support/RecordingMusic.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <deque>
#include <string>
#include <vector>

namespace TestSupport {

// A widget manager that writes down every input call it gets ("move 10,20", "down 1 at 3,4",
// "up -1 at 3,4", "left 5,6", "wheel -2", "key 65", "keyup 65", "char 97", "focus gained",
// "focus lost", "cancel", "invalidate", "syscolor") and keeps the base behaviour.
class RecordingManager : public Fw::WidgetManager {
public:
    void InvalidateAll() override;
    void BroadcastSysColorChange() override;
    void WindowFocusGained() override;
    void WindowFocusLost() override;
    bool MouseMove(int x, int y) override;
    bool MouseDown(int x, int y, int code) override;
    bool MouseUp(int x, int y, int code) override;
    bool MouseLeftWindow(int x, int y) override;
    bool MouseWheel(int delta) override;
    bool CharTyped(int c) override;
    bool KeyDown(int key) override;
    bool KeyUp(int key) override;
    void CancelMouseButtons() override;

    int Count(const std::string& call) const;

    std::vector<std::string> calls;
};

// An application whose input is recorded: its manager is a RecordingManager, the ends of the
// process and the screen-mode changes are written down, and display failures can be scripted.
class RecordingApp : public Fw::AppBase {
public:
    RecordingApp();
    ~RecordingApp() override { WaitForLoadingThread(); }

    RecordingManager& Manager() { return static_cast<RecordingManager&>(*GetWidgetManager()); }

    bool InitGame(int, const char* const*) override { return true; }
    int InitDisplay(bool windowed) override;
    void EndProcess(int code) override { exitCodes.push_back(code); }
    void OnShutdown() override { ++shutdownHooks; }
    void OnScreenModeChanged(int mode, bool aspect, bool maximised) override;
    // A RecordingMusic, kept in music while the application owns it.
    std::unique_ptr<Fw::MusicInterface> CreateMusicInterface() override;

    // Results the next display initialisations answer instead of the display's own.
    std::deque<int> displayFailures;
    std::vector<int> exitCodes;
    int shutdownHooks = 0; // OnShutdown calls
    std::vector<std::string> modeChanges; // "mode aspect maximised"
    RecordingMusic* music = nullptr;

    using AppBase::ApplyCursor;
    using AppBase::CheckDisplay;
    using AppBase::CheckIdle;
    using AppBase::ClearKeyState;
    using AppBase::DrainMessageQueue;
    using AppBase::FitWindow;
    using AppBase::FixedUpdate;
    using AppBase::mActive;
    using AppBase::mAllowMaximise;
    using AppBase::mAspectCorrection;
    using AppBase::mCommandDown;
    using AppBase::mCtrlDown;
    using AppBase::mHasFocus;
    using AppBase::mHidden;
    using AppBase::mIdleMode;
    using AppBase::mInMainLoop;
    using AppBase::mInModalBox;
    using AppBase::mMaximised;
    using AppBase::mMaximiseForced;
    using AppBase::mMinimised;
    using AppBase::mMinimisePending;
    using AppBase::mModifiers;
    using AppBase::mMouseInside;
    using AppBase::mOverlayMode;
    using AppBase::mStartWindowed;
    using AppBase::mStatisticsReset;
    using AppBase::mStepMode;
    using AppBase::mWindowPosition;
    using AppBase::PumpMessages;
    using AppBase::WindowProc;
};

// A recording application on a fake desktop, clock and device: Start() initialises it (a 1024 × 768
// logical screen, windowed unless asked otherwise) with the loop flag set as in the main loop.
struct FakeDesktop {
    explicit FakeDesktop(const Plat::RecordingDevice::Config& config = {})
        : maker(config)
    {
    }

    bool Init();
    // Posts a message to the main window and runs the pump over it.
    void Send(Plat::Msg msg, std::int64_t wParam = 0, std::int64_t lParam = 0);

    Plat::FakeClock clock;
    Plat::FakeMessageBox boxes;
    Plat::FakeWindowSystem windows;
    Plat::RecordingDeviceMaker maker;
    RecordingApp app;
};

} // namespace TestSupport
