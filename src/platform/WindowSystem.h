#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Plat {

// A window of the window system; the framework only passes it back to the system that made it.
class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window() = default;
};

struct WinRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const WinRect&) const = default;
};

// The window messages the framework handles. Records carry the framework's own codes: virtual-key
// codes in key messages, client pixels (signed 16-bit) in mouse messages, wheel turns in steps of
// 120, the size kind and client size in Size.
enum class Msg : std::uint32_t {
    Move,
    Size, // wParam: SizeKind; lParam: client width and height (PackPoint)
    Activate, // wParam: 0 the window lost the input focus, else it has it
    Close, // the window's (or the desktop's) request to end the program
    SysColorChange,
    DisplayChange,
    KeyDown, // wParam: virtual-key code
    KeyUp,
    Char, // wParam: character byte
    SysKeyDown, // keys pressed while Alt is held, and Alt itself
    SysKeyUp,
    Timer, // wParam: timer id
    MouseMove, // lParam: client position (PackPoint)
    LButtonDown,
    LButtonUp,
    LButtonDblClk,
    RButtonDown,
    RButtonUp,
    RButtonDblClk,
    MButtonDown,
    MButtonUp,
    MouseWheel, // wParam: signed turn, 120 a step; lParam: position
    Notify, // another copy of the program: wParam 0 asks this one to come to the front
};

enum SizeKind : int { SizeRestored = 0, SizeMinimized = 1, SizeMaximized = 2 };

inline bool IsMouseMsg(Msg msg)
{
    return msg >= Msg::MouseMove && msg <= Msg::MButtonUp;
}

struct WinMessage {
    Window* window = nullptr;
    Msg msg = Msg::Timer;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
    // When the event happened, on the program's clock (NowMs): input may wait in the queue while
    // the program is busy, and what a press meant depends on what the screen showed then.
    std::uint32_t timeMs = 0;
};

// Two coordinates in one parameter as signed 16-bit halves; values outside that range are clamped.
std::int64_t PackPoint(int x, int y);
inline int ParamX(std::int64_t lParam)
{
    return std::int16_t(std::uint16_t(lParam & 0xFFFF));
}
inline int ParamY(std::int64_t lParam)
{
    return std::int16_t(std::uint16_t((lParam >> 16) & 0xFFFF));
}

enum class ShowState { Normal, Maximised, Minimised, Hidden };

// The system cursor shapes. Drag is a closed hand that the window system makes itself.
enum class CursorShape {
    None,
    Arrow,
    Hand,
    Drag,
    IBeam,
    No,
    SizeAll,
    SizeNESW,
    SizeNS,
    SizeNWSE,
    SizeWE,
    Wait
};

// A cursor of the program's own picture, made by WindowSystem::MakeCursor; it lives as long as the
// window system.
using CursorPicture = int;
inline constexpr CursorPicture kNoCursorPicture = 0;

struct WindowSpec {
    std::string title;
    bool fullScreen = false; // covers the desktop at its own mode
    bool maximiseBox = true; // windowed: the window may be maximised
    int x = 0; // windowed: the outer top-left corner, screen pixels
    int y = 0;
    int width = 0; // the client size
    int height = 0;
};

struct Placement {
    WinRect normal; // outer rectangle of the window when neither minimised nor maximised
    ShowState state = ShowState::Normal;
};

// What the system tells about the screen saver and the user's last input (the idle check).
struct IdleInfo {
    int screenSaverTimeoutS = 0;
    bool screenSaverActive = false; // the screen saver is enabled at all
    bool lastInputKnown = false;
    std::uint32_t lastInputMs = 0;
    bool screenSaverRunning = false;
};

// The desktop's windows, input, cursor and clipboard. The framework keeps every rule of the message
// pump itself; a window system only produces message records and carries out requests. All calls
// on the main thread, except StopRequested.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // The desktop's usable area, screen pixels.
    virtual WinRect WorkArea() = 0;
    // The outer size of a window whose client area is width × height.
    virtual void OuterSize(const WindowSpec& spec, int& width, int& height) = 0;
    // Null with Error() telling why when the window cannot be made.
    virtual Window* CreateMainWindow(const WindowSpec& spec) = 0;
    virtual void DestroyWindow(Window* window) = 0;
    virtual void Show(Window* window, ShowState state) = 0;
    virtual void BringToFront(Window* window) = 0;
    // Gives a shown, unminimised window the keyboard focus; a request the desktop may refuse. The
    // window hears of the focus through Msg::Activate, as of any other.
    virtual void TakeFocus(Window* window) = 0;
    // width × height ARGB pixels, top row first.
    virtual void SetIcon(Window* window, const std::uint32_t* argb, int width, int height) = 0;
    virtual bool IsActiveWindow(Window* window) = 0;
    virtual Placement GetPlacement(Window* window) = 0;
    virtual void ClientSize(Window* window, int& width, int& height) = 0;
    // Screen position of the client area's top-left corner.
    virtual void ClientOrigin(Window* window, int& x, int& y) = 0;
    // Makes the window send Msg::Timer with the id about every periodMs.
    virtual void StartTimer(Window* window, int id, int periodMs) = 0;
    virtual std::string Error() const = 0;

    // The next waiting message, false when none is waiting.
    virtual bool PollMessage(WinMessage& out) = 0;

    virtual void SetCapture(Window* window) = 0;
    virtual void ReleaseCapture() = 0;
    // The cursor in screen pixels, and the window under it (null: none of ours).
    virtual void CursorPosition(int& x, int& y) = 0;
    virtual Window* WindowUnderCursor() = 0;
    // A request: some desktops refuse to move the pointer.
    virtual void WarpCursor(Window* window, int clientX, int clientY) = 0;
    // Keeps the cursor inside the client rectangle; null lets it go.
    virtual void ClipCursor(Window* window, const WinRect* rect) = 0;
    virtual void SetCursor(CursorShape shape) = 0;
    // A cursor made from width × height ARGB pixels (top row first) whose hot spot is (hotX, hotY):
    // its id for ShowCursorPicture, or kNoCursorPicture when it cannot be made.
    virtual CursorPicture MakeCursor(const std::uint32_t* argb, int width, int height, int hotX, int hotY)
        = 0;
    virtual void ShowCursorPicture(CursorPicture picture) = 0;

    virtual void SetScreenSaverAllowed(bool allowed) = 0;
    virtual IdleInfo QueryIdle() = 0;

    virtual void SetClipboardText(const std::string& utf8) = 0;
    virtual std::string GetClipboardText() = 0;

    // Single instance, by name: true when this process is the first; a later one may NotifyFirst,
    // which reaches the first as Msg::Notify with wParam 0.
    virtual bool AcquireInstance(const std::string& name) = 0;
    virtual void NotifyFirst(const std::string& name) = 0;
};

// The installed window system: the SDL one unless SetWindowSystem installed another.
WindowSystem& GetWindowSystem();
// Installs a window system for the whole process; nullptr puts the SDL one back. The caller keeps
// ownership and keeps it alive while it is installed.
void SetWindowSystem(WindowSystem* system);

// SIGINT and SIGTERM ask the program to end: after InstallStopSignals they only set a flag that
// StopRequested reads (from any thread).
void InstallStopSignals();
bool StopRequested();

// The exit code of a program whose display was lost.
constexpr int kExitDisplayLost = 4;

// Called once when the connection to the display breaks under the program (its X server ended),
// on the thread that met the loss: the main thread, the only one that talks to the display. The
// cause names the display. It saves what the program keeps at its end without touching the
// display, the windows or the device again, and returns; the process then ends at once with
// kExitDisplayLost (no exit handler runs: those would wait on the dead connection for ever).
using DisplayLostHandler = void (*)(const std::string& cause);
// Installs the handler for the whole process; nullptr removes it (a loss then only ends the process).
void SetDisplayLostHandler(DisplayLostHandler handler);

} // namespace Plat
