/*
 * Runs an application against fake platform parts and records what reaches it. FakeDesktop::Send
 * posts a message and pumps it through the application; the input calls that reach
 * RecordingManager are noted as text and then passed to the base class. RecordingApp likewise
 * notes mode changes and can replay scripted display failures. Init has to come before Send, since
 * it sets up the application and its main window.
 */
#include "support/WindowedApp.h"

#include <algorithm>

namespace TestSupport {
namespace {

std::string At(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

} // namespace

// Only recorded; this call and the colour change below are not passed on to the base class.
void RecordingManager::InvalidateAll()
{
    calls.push_back("invalidate");
}

void RecordingManager::BroadcastSysColorChange()
{
    calls.push_back("syscolor");
}

// The note is made before the base runs, so any recorded calls the base makes in turn are listed
// after their cause.
void RecordingManager::WindowFocusGained()
{
    calls.push_back("focus gained");
    WidgetManager::WindowFocusGained();
}

void RecordingManager::WindowFocusLost()
{
    calls.push_back("focus lost");
    WidgetManager::WindowFocusLost();
}

bool RecordingManager::MouseMove(int x, int y)
{
    calls.push_back("move " + At(x, y));
    return WidgetManager::MouseMove(x, y);
}

bool RecordingManager::MouseDown(int x, int y, int code)
{
    calls.push_back("down " + std::to_string(code) + " at " + At(x, y));
    return WidgetManager::MouseDown(x, y, code);
}

bool RecordingManager::MouseUp(int x, int y, int code)
{
    calls.push_back("up " + std::to_string(code) + " at " + At(x, y));
    return WidgetManager::MouseUp(x, y, code);
}

bool RecordingManager::MouseLeftWindow(int x, int y)
{
    calls.push_back("left " + At(x, y));
    return WidgetManager::MouseLeftWindow(x, y);
}

bool RecordingManager::MouseWheel(int delta)
{
    calls.push_back("wheel " + std::to_string(delta));
    return WidgetManager::MouseWheel(delta);
}

bool RecordingManager::CharTyped(int c)
{
    calls.push_back("char " + std::to_string(c));
    return WidgetManager::CharTyped(c);
}

bool RecordingManager::KeyDown(int key)
{
    calls.push_back("key " + std::to_string(key));
    return WidgetManager::KeyDown(key);
}

bool RecordingManager::KeyUp(int key)
{
    calls.push_back("keyup " + std::to_string(key));
    return WidgetManager::KeyUp(key);
}

void RecordingManager::CancelMouseButtons()
{
    calls.push_back("cancel");
    WidgetManager::CancelMouseButtons();
}

// Matches the whole text of a call: "move 1" does not count "move 10,20".
int RecordingManager::Count(const std::string& call) const
{
    return int(std::count(calls.begin(), calls.end(), call));
}

RecordingApp::RecordingApp()
    : AppBase(std::make_unique<RecordingManager>())
{
    mWidth = 1024;
    mHeight = 768;
    SetSkipCommandLine(true);
}

int RecordingApp::InitDisplay(bool windowed)
{
    if (displayFailures.empty())
        return AppBase::InitDisplay(windowed);
    // Each attempt uses up one scripted code and leaves the display marked as failed, without
    // running the real initialisation. With two codes queued, the third attempt is the first real
    // one.
    const int code = displayFailures.front();
    displayFailures.pop_front();
    ++GetDisplay()->mFailedInits;
    GetDisplay()->mInitialised = false;
    return code;
}

void RecordingApp::OnScreenModeChanged(int mode, bool aspect, bool maximised)
{
    modeChanges.push_back(
        std::to_string(mode) + " " + std::to_string(int(aspect)) + " " + std::to_string(int(maximised)));
}

std::unique_ptr<Fw::MusicInterface> RecordingApp::CreateMusicInterface()
{
    // The application owns the object; music is a plain pointer to the latest one made and must
    // not be used after the application lets go of it.
    auto made = std::make_unique<RecordingMusic>();
    music = made.get();
    return made;
}

bool FakeDesktop::Init()
{
    const bool ok = app.Init(0, nullptr);
    // The main window is read only after Init, then made both the active window and the one under
    // the cursor. The loop flag is set before the activation message, so the pump handles that
    // message as it would in the main loop.
    windows.active = app.GetMainWindow();
    windows.underCursor = app.GetMainWindow();
    app.mInMainLoop = true;
    if (ok)
        Send(Plat::Msg::Activate, 1);
    return ok;
}

void FakeDesktop::Send(Plat::Msg msg, std::int64_t wParam, std::int64_t lParam)
{
    windows.Post(msg, wParam, lParam);
    app.PumpMessages();
}

} // namespace TestSupport
