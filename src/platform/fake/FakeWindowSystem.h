#pragma once

#include "platform/Clock.h"
#include "platform/WindowSystem.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Plat {

// A window system for tests: a desktop with a settable work area and window frame, windows that are
// records, messages that the test posts, and a log of every request. Installs itself for its
// lifetime.
class FakeWindowSystem final : public WindowSystem {
public:
    struct FakeWindow : Window {
        WindowSpec spec;
        ShowState state = ShowState::Hidden;
        int clientWidth = 0;
        int clientHeight = 0;
        int timerPeriodMs = 0;
    };

    FakeWindowSystem() { SetWindowSystem(this); }
    ~FakeWindowSystem() override { SetWindowSystem(nullptr); }

    WinRect WorkArea() override { return workArea; }
    void OuterSize(const WindowSpec& spec, int& width, int& height) override;
    Window* CreateMainWindow(const WindowSpec& spec) override;
    void DestroyWindow(Window* window) override;
    void Show(Window* window, ShowState state) override;
    void BringToFront(Window*) override { requests.push_back("front"); }
    void TakeFocus(Window*) override { requests.push_back("focus"); }
    void SetIcon(Window*, const std::uint32_t*, int width, int height) override
    {
        requests.push_back("icon " + std::to_string(width) + "x" + std::to_string(height));
    }
    bool IsActiveWindow(Window* window) override { return window != nullptr && window == active; }
    Placement GetPlacement(Window* window) override;
    void ClientSize(Window* window, int& width, int& height) override;
    void ClientOrigin(Window*, int& x, int& y) override
    {
        x = clientOrigin.x;
        y = clientOrigin.y;
    }
    void StartTimer(Window* window, int id, int periodMs) override;
    std::string Error() const override { return "no display"; }
    bool PollMessage(WinMessage& out) override;
    void SetCapture(Window*) override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    void CursorPosition(int& x, int& y) override
    {
        x = cursor.x;
        y = cursor.y;
    }
    Window* WindowUnderCursor() override { return underCursor; }
    void WarpCursor(Window*, int clientX, int clientY) override;
    void ClipCursor(Window*, const WinRect* rect) override;
    void SetCursor(CursorShape shape) override
    {
        cursorShape = shape;
        cursorPicture = kNoCursorPicture;
    }
    CursorPicture MakeCursor(const std::uint32_t* argb, int width, int height, int hotX, int hotY) override;
    void ShowCursorPicture(CursorPicture picture) override
    {
        cursorShape = CursorShape::None;
        cursorPicture = picture;
    }
    void SetScreenSaverAllowed(bool allowed) override { screenSaverAllowed = allowed; }
    IdleInfo QueryIdle() override { return idle; }
    void SetClipboardText(const std::string& utf8) override { clipboard = utf8; }
    std::string GetClipboardText() override { return clipboard; }
    bool AcquireInstance(const std::string& name) override;
    void NotifyFirst(const std::string& name) override { requests.push_back("notify " + name); }

    // The last window made (null: none).
    FakeWindow* Main() const { return windows.empty() ? nullptr : windows.back().get(); }
    // The message happens now, on the installed clock.
    void Post(Msg msg, std::int64_t wParam = 0, std::int64_t lParam = 0)
    {
        messages.push_back({ Main(), msg, wParam, lParam, NowMs() });
    }

    WinRect workArea { 0, 0, 1920, 1080 };
    int frameWidth = 8; // added to the client width for the outer size
    int frameHeight = 30;
    bool failCreate = false;
    bool instanceTaken = false; // another process holds the instance
    Window* active = nullptr;
    Window* underCursor = nullptr;
    WinRect clientOrigin { 100, 50, 0, 0 };
    WinRect cursor;
    bool captured = false;
    CursorShape cursorShape = CursorShape::Arrow;
    // The picture shown in place of a shape; kNoCursorPicture while a shape shows.
    CursorPicture cursorPicture = kNoCursorPicture;
    struct MadeCursor {
        int width = 0;
        int height = 0;
        int hotX = 0;
        int hotY = 0;
    };
    // Every cursor made, the first with id 1; failMakeCursor refuses them all.
    std::vector<MadeCursor> madeCursors;
    bool failMakeCursor = false;
    bool screenSaverAllowed = false;
    IdleInfo idle;
    std::string clipboard;
    std::deque<WinMessage> messages;
    std::vector<std::unique_ptr<FakeWindow>> windows;
    int created = 0;
    // "show normal", "show maximised", "focus", "warp 10,20", "clip 0,0,10,10", "clip none", ...
    std::vector<std::string> requests;
};

} // namespace Plat
