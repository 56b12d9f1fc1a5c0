#include "platform/Clock.h"
#include "platform/InstanceLock.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowSystem.h"
#include "platform/gl/GlDevice.h"
#include "platform/sdl/MainWindowRect.h"
#include "platform/sdl/NoDisplayNote.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/ServerEventClock.h"
#include "platform/sdl/X11DisplayLoss.h"
#include "platform/sdl/X11EventTime.h"
#include "platform/sdl/X11WindowBackground.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace Plat {
namespace {

class SdlWindow final : public Window {
public:
    explicit SdlWindow(SDL_Window* window)
        : handle(window)
    {
    }
    ~SdlWindow() override { SDL_DestroyWindow(handle); }

    SDL_Window* handle;
    // The focus as the posted activation messages last told it.
    bool focused = (SDL_GetWindowFlags(handle) & SDL_WINDOW_INPUT_FOCUS) != 0;
    int timerId = 0;
    std::uint32_t timerPeriodMs = 0;
    std::uint32_t lastTimerMs = 0;
};

SDL_Window* Handle(Window* window)
{
    return window ? static_cast<SdlWindow*>(window)->handle : nullptr;
}

// The closed hand shown while dragging: 32 × 32, hot spot (15, 10). 'X' black, '.' white.
constexpr const char* kDragHand[] = {
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "           XX XX XX             ",
    "          X..X..X..XX           ",
    "          X..X..X..X.X          ",
    "        XXX..X..X..X.X          ",
    "       X..X........X.X          ",
    "       X..X..........X          ",
    "       X.............X          ",
    "        X............X          ",
    "        X...........X           ",
    "         X..........X           ",
    "         X.........X            ",
    "          X........X            ",
    "          X........X            ",
    "          XXXXXXXXXX            ",
};

SDL_Cursor* MakeDragCursor()
{
    std::array<Uint8, 32 * 4> data {};
    std::array<Uint8, 32 * 4> mask {};
    for (int y = 0; y < int(std::size(kDragHand)); ++y)
        for (int x = 0; x < 32; ++x) {
            const char c = kDragHand[y][x];
            const int byte = y * 4 + x / 8;
            const Uint8 bit = Uint8(0x80 >> (x % 8));
            if (c == 'X') {
                data[byte] |= bit;
                mask[byte] |= bit;
            } else if (c == '.') {
                mask[byte] |= bit;
            }
        }
    return SDL_CreateCursor(data.data(), mask.data(), 32, 32, 15, 10);
}

class SdlWindowSystem final : public WindowSystem {
public:
    SdlWindowSystem()
    {
        // SDL leaves SIGINT and SIGTERM alone once the program has handlers of its own
        // (InstallStopSignals). No hint is set here: the audio thread may be reading SDL's hints.
        mVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!mVideo)
            mError = SDL_GetError();
        else if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
            WatchX11Display();
            // The X events themselves tell when the player pressed and moved (InputTime).
            SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
            SDL_AddEventWatch(NoteExtensionInputTime, this);
            mWatchingEvents = true;
        }
        // A player who starts the game without a display would otherwise see nothing happen.
        if (mVideo) {
            const std::string note = NoDisplayNote(SDL_getenv("SDL_VIDEODRIVER"), SDL_GetCurrentVideoDriver(),
                SDL_getenv("DISPLAY"), SDL_getenv("WAYLAND_DISPLAY"));
            if (!note.empty())
                std::fprintf(stderr, "%s\n", note.c_str());
        }
        // Only windows of this system have an SDL window behind them.
        SetGlWindowResolver([](Window* window) {
            auto* sdl = dynamic_cast<SdlWindow*>(window);
            return sdl ? sdl->handle : nullptr;
        });
    }

    ~SdlWindowSystem() override
    {
        SetGlWindowResolver(nullptr);
        for (SDL_Cursor* cursor : mCursors)
            if (cursor)
                SDL_FreeCursor(cursor);
        for (SDL_Cursor* cursor : mPictureCursors)
            SDL_FreeCursor(cursor);
        if (mWatchingEvents)
            SDL_DelEventWatch(NoteExtensionInputTime, this);
        if (mVideo)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    WinRect WorkArea() override
    {
        SDL_Rect r { 0, 0, 1024, 768 };
        if (mVideo && SDL_GetDisplayUsableBounds(0, &r) != 0)
            SDL_GetDisplayBounds(0, &r);
        return { r.x, r.y, r.w, r.h };
    }

    // SDL sizes and places windows by their client area; the frame is the desktop's business.
    void OuterSize(const WindowSpec& spec, int& width, int& height) override
    {
        width = spec.width;
        height = spec.height;
    }

    Window* CreateMainWindow(const WindowSpec& spec) override
    {
        if (!mVideo)
            return nullptr;
        SetGlWindowAttributes();
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
        std::optional<WinRect> screen;
        if (spec.fullScreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(0, &bounds) == 0)
                screen = WinRect { bounds.x, bounds.y, bounds.w, bounds.h };
        } else if (spec.maximiseBox) {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        const WinRect rect = MainWindowRect(spec, screen);
        SDL_Window* window
            = SDL_CreateWindow(spec.title.c_str(), rect.x, rect.y, rect.width, rect.height, flags);
        if (!window) {
            mError = SDL_GetError();
            return nullptr;
        }
        PaintUncoveredPartsBlack(window);
        if (mWatchingEvents && mXInputOpcode < 0)
            mXInputOpcode = X11InputExtension(window);
        mWindows.push_back(std::make_unique<SdlWindow>(window));
        return mWindows.back().get();
    }

    void DestroyWindow(Window* window) override
    {
        std::erase_if(mWindows, [window](const auto& w) { return w.get() == window; });
    }

    void Show(Window* window, ShowState state) override
    {
        SDL_Window* w = Handle(window);
        if (!w)
            return;
        switch (state) {
        case ShowState::Normal:
            SDL_ShowWindow(w);
            SDL_RestoreWindow(w);
            break;
        case ShowState::Maximised:
            SDL_ShowWindow(w);
            SDL_MaximizeWindow(w);
            break;
        case ShowState::Minimised:
            SDL_MinimizeWindow(w);
            break;
        case ShowState::Hidden:
            SDL_HideWindow(w);
            break;
        }
    }

    void BringToFront(Window* window) override
    {
        if (SDL_Window* w = Handle(window)) {
            SDL_RestoreWindow(w);
            SDL_RaiseWindow(w);
        }
    }

    void TakeFocus(Window* window) override
    {
        SDL_Window* w = Handle(window);
        if (w && (SDL_GetWindowFlags(w) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0)
            SDL_SetWindowInputFocus(w);
    }

    void SetIcon(Window* window, const std::uint32_t* argb, int width, int height) override
    {
        SDL_Window* w = Handle(window);
        SDL_Surface* icon = w ? SDL_CreateRGBSurfaceFrom(const_cast<std::uint32_t*>(argb), width, height, 32,
                                width * 4, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u)
                              : nullptr;
        if (icon) {
            SDL_SetWindowIcon(w, icon);
            SDL_FreeSurface(icon);
        }
    }

    bool IsActiveWindow(Window* window) override
    {
        SDL_Window* w = Handle(window);
        return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS) != 0;
    }

    Placement GetPlacement(Window* window) override
    {
        Placement placement;
        SDL_Window* w = Handle(window);
        if (!w)
            return placement;
        SDL_GetWindowPosition(w, &placement.normal.x, &placement.normal.y);
        SDL_GetWindowSize(w, &placement.normal.width, &placement.normal.height);
        const Uint32 flags = SDL_GetWindowFlags(w);
        placement.state = (flags & SDL_WINDOW_MINIMIZED) ? ShowState::Minimised
            : (flags & SDL_WINDOW_MAXIMIZED)             ? ShowState::Maximised
            : (flags & SDL_WINDOW_HIDDEN)                ? ShowState::Hidden
                                                         : ShowState::Normal;
        return placement;
    }

    void ClientSize(Window* window, int& width, int& height) override
    {
        width = height = 0;
        if (SDL_Window* w = Handle(window))
            SDL_GetWindowSize(w, &width, &height);
    }

    void ClientOrigin(Window* window, int& x, int& y) override
    {
        x = y = 0;
        if (SDL_Window* w = Handle(window))
            SDL_GetWindowPosition(w, &x, &y);
    }

    void StartTimer(Window* window, int id, int periodMs) override
    {
        auto* w = static_cast<SdlWindow*>(window);
        if (!w)
            return;
        w->timerId = id;
        w->timerPeriodMs = std::uint32_t(std::max(periodMs, 1));
        w->lastTimerMs = NowMs();
    }

    std::string Error() const override { return mError; }

    bool PollMessage(WinMessage& out) override
    {
        if (!mPending.empty()) {
            out = mPending.front();
            mPending.pop_front();
            return true;
        }
        SDL_Event event;
        while (mVideo && SDL_PollEvent(&event)) {
            Translate(event);
            if (!mPending.empty())
                return PollMessage(out);
        }
        if (mInstance.PollNotify() && !mWindows.empty()) {
            out = { mWindows.front().get(), Msg::Notify, 0, 0, NowMs() };
            return true;
        }
        const std::uint32_t now = NowMs();
        for (const auto& w : mWindows)
            if (w->timerPeriodMs > 0 && now - w->lastTimerMs >= w->timerPeriodMs) {
                w->lastTimerMs = now;
                out = { w.get(), Msg::Timer, w->timerId, 0, now };
                return true;
            }
        return false;
    }

    void SetCapture(Window*) override { SDL_CaptureMouse(SDL_TRUE); }
    void ReleaseCapture() override { SDL_CaptureMouse(SDL_FALSE); }

    void CursorPosition(int& x, int& y) override { SDL_GetGlobalMouseState(&x, &y); }

    Window* WindowUnderCursor() override
    {
        SDL_Window* focus = SDL_GetMouseFocus();
        for (const auto& w : mWindows)
            if (w->handle == focus)
                return w.get();
        return nullptr;
    }

    void WarpCursor(Window* window, int clientX, int clientY) override
    {
        if (SDL_Window* w = Handle(window))
            SDL_WarpMouseInWindow(w, clientX, clientY);
    }

    void ClipCursor(Window* window, const WinRect* rect) override
    {
        SDL_Window* w = Handle(window);
        if (!w)
            return;
        if (rect) {
            const SDL_Rect r { rect->x, rect->y, rect->width, rect->height };
            SDL_SetWindowMouseRect(w, &r);
        } else {
            SDL_SetWindowMouseRect(w, nullptr);
        }
    }

    void SetCursor(CursorShape shape) override
    {
        if (shape == CursorShape::None) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        SDL_Cursor*& cursor = mCursors[std::size_t(shape)];
        if (!cursor)
            cursor
                = shape == CursorShape::Drag ? MakeDragCursor() : SDL_CreateSystemCursor(SystemCursor(shape));
        if (cursor)
            SDL_SetCursor(cursor);
        SDL_ShowCursor(SDL_ENABLE);
    }

    CursorPicture MakeCursor(const std::uint32_t* argb, int width, int height, int hotX, int hotY) override
    {
        if (!mVideo || argb == nullptr || width <= 0 || height <= 0)
            return kNoCursorPicture;
        // SDL reads the pixels while it makes the cursor and keeps a copy of its own.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(argb), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr)
            return kNoCursorPicture;
        SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
        SDL_FreeSurface(surface);
        if (cursor == nullptr)
            return kNoCursorPicture;
        mPictureCursors.push_back(cursor);
        return CursorPicture(mPictureCursors.size());
    }

    void ShowCursorPicture(CursorPicture picture) override
    {
        if (picture <= kNoCursorPicture || std::size_t(picture) > mPictureCursors.size())
            return;
        SDL_SetCursor(mPictureCursors[std::size_t(picture) - 1]);
        SDL_ShowCursor(SDL_ENABLE);
    }

    void SetScreenSaverAllowed(bool allowed) override
    {
        if (allowed)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    }

    // The desktop's screen-saver settings and idle time are not known here: the screen saver counts
    // as not active, so the program never enters idle mode.
    IdleInfo QueryIdle() override { return {}; }

    void SetClipboardText(const std::string& utf8) override { SDL_SetClipboardText(utf8.c_str()); }

    std::string GetClipboardText() override
    {
        if (!SDL_HasClipboardText())
            return {};
        char* text = SDL_GetClipboardText();
        std::string result = text ? text : "";
        SDL_free(text);
        return result;
    }

    bool AcquireInstance(const std::string& name) override { return mInstance.Acquire(name); }
    void NotifyFirst(const std::string& name) override { InstanceLock::NotifyFirst(name); }

private:
    static SDL_SystemCursor SystemCursor(CursorShape shape)
    {
        switch (shape) {
        case CursorShape::Hand:
            return SDL_SYSTEM_CURSOR_HAND;
        case CursorShape::IBeam:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case CursorShape::No:
            return SDL_SYSTEM_CURSOR_NO;
        case CursorShape::SizeAll:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        case CursorShape::SizeNESW:
            return SDL_SYSTEM_CURSOR_SIZENESW;
        case CursorShape::SizeNS:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorShape::SizeNWSE:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
        case CursorShape::SizeWE:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorShape::Wait:
            return SDL_SYSTEM_CURSOR_WAIT;
        default:
            return SDL_SYSTEM_CURSOR_ARROW;
        }
    }

    Window* Find(Uint32 windowId)
    {
        SDL_Window* handle = SDL_GetWindowFromID(windowId);
        for (const auto& w : mWindows)
            if (w->handle == handle)
                return w.get();
        return nullptr;
    }

    void Post(Window* window, Msg msg, std::int64_t wParam = 0, std::int64_t lParam = 0)
    {
        if (window)
            mPending.push_back({ window, msg, wParam, lParam, mEventMs });
    }

    void TranslateWindowEvent(const SDL_WindowEvent& e)
    {
        Window* window = Find(e.windowID);
        SDL_Window* handle = Handle(window);
        int w = 0;
        int h = 0;
        if (handle)
            SDL_GetWindowSize(handle, &w, &h);
        switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetFocused(window, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetFocused(window, false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Post(window, Msg::Size, SizeMinimized, PackPoint(w, h));
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            Post(window, Msg::Size, SizeMaximized, PackPoint(w, h));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            Post(window, Msg::Size, SizeRestored, PackPoint(w, h));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            const bool maximised = handle && (SDL_GetWindowFlags(handle) & SDL_WINDOW_MAXIMIZED);
            Post(window, Msg::Size, maximised ? SizeMaximized : SizeRestored, PackPoint(e.data1, e.data2));
            break;
        }
        case SDL_WINDOWEVENT_MOVED:
            Post(window, Msg::Move, 0, PackPoint(e.data1, e.data2));
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Post(window, Msg::Close);
            break;
        default:
            break;
        }
    }

    void TranslateKey(const SDL_KeyboardEvent& e)
    {
        Window* window = Find(e.windowID);
        const int vk = SdlKeyToVk(e.keysym.sym);
        if (!window || vk == 0)
            return;
        const bool down = e.type == SDL_KEYDOWN;
        // Keys pressed with Alt (and Alt itself) are system keys.
        const bool system = (e.keysym.mod & KMOD_ALT) != 0 || vk == Vk::kMenu;
        const Msg msg
            = down ? (system ? Msg::SysKeyDown : Msg::KeyDown) : (system ? Msg::SysKeyUp : Msg::KeyUp);
        Post(window, msg, vk);
        // The control characters that these keys type; the text events bring the others. Ctrl with
        // a letter types control characters 1 to 26 (Ctrl+C copies, Ctrl+V pastes, ...), for which
        // no text event comes.
        if (down && !system && (vk == Vk::kBack || vk == Vk::kTab || vk == Vk::kReturn || vk == Vk::kEscape))
            Post(window, Msg::Char, vk);
        else if (down && !system && (e.keysym.mod & KMOD_CTRL) != 0 && vk >= 'A' && vk <= 'Z')
            Post(window, Msg::Char, vk - 'A' + 1);
    }

    void TranslateButton(const SDL_MouseButtonEvent& e)
    {
        if (e.which == SDL_TOUCH_MOUSEID)
            return;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const bool twice = down && e.clicks >= 2 && e.clicks % 2 == 0;
        Msg msg;
        switch (e.button) {
        case SDL_BUTTON_LEFT:
            msg = down ? (twice ? Msg::LButtonDblClk : Msg::LButtonDown) : Msg::LButtonUp;
            break;
        case SDL_BUTTON_RIGHT:
            msg = down ? (twice ? Msg::RButtonDblClk : Msg::RButtonDown) : Msg::RButtonUp;
            break;
        case SDL_BUTTON_MIDDLE:
            msg = down ? Msg::MButtonDown : Msg::MButtonUp;
            break;
        default:
            return;
        }
        Window* window = Find(e.windowID);
        // A press activates the window it lands on before it counts, as where the desktop sends the
        // activation first. Under X11 the focus may come after the press and the release, and the
        // click that should have given it would be lost: buttons take clicks only with the focus.
        auto* sdl = static_cast<SdlWindow*>(window);
        if (down && sdl != nullptr && !sdl->focused) {
            SDL_SetWindowInputFocus(sdl->handle);
            SetFocused(window, true);
        }
        Post(window, msg, 0, PackPoint(e.x, e.y));
    }

    void SetFocused(Window* window, bool focused)
    {
        if (window == nullptr)
            return;
        static_cast<SdlWindow*>(window)->focused = focused;
        Post(window, Msg::Activate, focused ? 1 : 0);
    }

    // When SDL read the event from the system, on the program's clock.
    static std::uint32_t ReadTime(const SDL_Event& event)
    {
        return NowMs() - (SDL_GetTicks() - event.common.timestamp);
    }

    // Under X11 the pointer's moves may come as events of the X input extension, whose times SDL
    // frees before they reach the queue: they are read as SDL reads them, here, so that the moves
    // read at once give the gap between the clocks before the first press needs it. Called on the
    // thread that adds an event to the queue, which for window-manager events is the main thread.
    static int SDLCALL NoteExtensionInputTime(void* system, SDL_Event* event)
    {
        if (event->type != SDL_SYSWMEVENT)
            return 1;
        auto* self = static_cast<SdlWindowSystem*>(system);
        std::uint32_t serverMs = 0;
        if (X11ExtensionInputTime(*event, self->mXInputOpcode, serverMs))
            self->mServerClock.Observe(serverMs, ReadTime(*event));
        return 1;
    }

    // SDL stamps an event when it reads it, which on a busy machine is long after it happened. Under
    // X11 a window-manager event with the X event, and so with the server's time of it, comes just
    // before the events SDL makes of it.
    void InputTime(const SDL_Event& event)
    {
        std::uint32_t serverMs = 0;
        mHasServerTime = X11InputEventTime(event, serverMs);
        if (mHasServerTime)
            mServerTimeMs = mServerClock.EventTime(serverMs, ReadTime(event));
    }

    void Translate(const SDL_Event& event)
    {
        if (event.type == SDL_SYSWMEVENT) {
            InputTime(event);
            return;
        }
        mEventMs = mHasServerTime ? mServerTimeMs : ReadTime(event);
        switch (event.type) {
        case SDL_QUIT:
            // The desktop's request to end the program is the main window's close request.
            if (!mWindows.empty())
                Post(mWindows.front().get(), Msg::Close);
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event.key);
            break;
        case SDL_TEXTINPUT:
            if (Window* window = Find(event.text.windowID))
                for (const char* c = event.text.text; *c != '\0'; ++c)
                    Post(window, Msg::Char, std::uint8_t(*c));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                Post(Find(event.motion.windowID), Msg::MouseMove, 0,
                    PackPoint(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateButton(event.button);
            break;
        case SDL_MOUSEWHEEL: {
            int turn = event.wheel.y * 120;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                turn = -turn;
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            Post(Find(event.wheel.windowID), Msg::MouseWheel, std::clamp(turn, -32768, 32767),
                PackPoint(x, y));
            break;
        }
        case SDL_DISPLAYEVENT:
            if (!mWindows.empty())
                Post(mWindows.front().get(), Msg::DisplayChange);
            break;
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
            // The program takes no dropped files or text; the name SDL made for the event is ours
            // to free.
            SDL_free(event.drop.file);
            break;
        default:
            break;
        }
    }

    bool mVideo = false;
    std::string mError;
    std::deque<std::unique_ptr<SdlWindow>> mWindows;
    std::deque<WinMessage> mPending;
    std::uint32_t mEventMs = 0; // when the event being translated happened
    ServerEventClock mServerClock;
    bool mWatchingEvents = false; // NoteExtensionInputTime is installed
    int mXInputOpcode = -1; // the X input extension's, once a window shows its display
    bool mHasServerTime = false; // the last window-manager event told an input event's time
    std::uint32_t mServerTimeMs = 0; // that time, on the program's clock
    std::array<SDL_Cursor*, std::size_t(CursorShape::Wait) + 1> mCursors {};
    std::vector<SDL_Cursor*> mPictureCursors; // CursorPicture n is element n - 1
    InstanceLock mInstance;
};

std::atomic<WindowSystem*> gInstalled { nullptr };

} // namespace

std::int64_t PackPoint(int x, int y)
{
    const auto half = [](int v) { return std::uint16_t(std::int16_t(std::clamp(v, -32768, 32767))); };
    return std::int64_t(half(x)) | (std::int64_t(half(y)) << 16);
}

WindowSystem& GetWindowSystem()
{
    if (WindowSystem* system = gInstalled.load())
        return *system;
    static SdlWindowSystem sdl;
    return sdl;
}

void SetWindowSystem(WindowSystem* system)
{
    gInstalled.store(system);
}

} // namespace Plat
