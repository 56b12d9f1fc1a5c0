// The application on the SDL window system, headless: SDL events pushed into the running main
// loop come out at the widget manager as the framework's input.
#include "platform/VirtualKeys.h"
#include "support/WindowedApp.h"
#include "velk/core/Events.h"
#include "velk/framework/app/LoopEvents.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using TestSupport::RecordingApp;

// Runs one scripted step after every loop pass.
class Script : public Tesk::Subscriber<Velk::AppLoopFinally> {
public:
    explicit Script(std::vector<std::function<void()>> steps)
        : mSteps(std::move(steps))
    {
        Tesk::Generator<Velk::AppLoopFinally>::Instance().Subscribe(this, 0);
    }
    void OnEvent(Velk::AppLoopFinally&) override
    {
        if (mNext < mSteps.size())
            mSteps[mNext++]();
    }

private:
    std::vector<std::function<void()>> mSteps;
    std::size_t mNext = 0;
};

// The application's SDL window: the shown one with its title.
Uint32 MainWindowId(const char* title)
{
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::strcmp(SDL_GetWindowTitle(w), title) == 0)
            return id;
    return 0;
}

struct Pusher {
    Uint32 window;

    void WindowEvent(Uint8 what, int data1 = 0, int data2 = 0) const
    {
        SDL_Event e {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = what;
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }
    void Motion(int x, int y) const
    {
        SDL_Event e {};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void Button(bool down, Uint8 button, Uint8 clicks, int x, int y) const
    {
        SDL_Event e {};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window;
        e.button.button = button;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void Key(bool down, SDL_Keycode key, Uint16 mod = 0) const
    {
        SDL_Event e {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void Text(const char* utf8) const
    {
        SDL_Event e {};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    // A file dropped on the window; the event owns the name once it is queued.
    void Drop(const char* name) const
    {
        SDL_Event e {};
        e.type = SDL_DROPFILE;
        e.drop.windowID = window;
        e.drop.file = SDL_strdup(name);
        if (SDL_PushEvent(&e) != 1)
            SDL_free(e.drop.file);
    }
    void Wheel(int y) const
    {
        SDL_Event e {};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window;
        e.wheel.y = y;
        SDL_PushEvent(&e);
    }
};

TEST(SdlWindowSystemTest, EventsReachTheWidgetManager)
{
    RecordingApp app;
    ASSERT_TRUE(app.Init(0, nullptr));
    ASSERT_NE(app.GetMainWindow(), nullptr);
    EXPECT_EQ(app.GetDisplayMode(), 1);
    EXPECT_TRUE(app.GetDisplay()->mInitialised) << app.GetDisplay()->mErrorText;
    const Pusher push { MainWindowId("FwApp") };
    ASSERT_NE(push.window, 0u);

    auto& calls = app.Manager().calls;
    int muteAfterMinimise = -1;
    bool minimised = false;
    std::vector<std::string> input;
    Script script({
        [&] { push.WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); },
        // The window shows the logical screen in an 800 × 600 client area.
        [&] { push.WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600); },
        [&] {
            calls.clear();
            push.Motion(400, 300);
            push.Button(true, SDL_BUTTON_LEFT, 1, 400, 300);
            push.Button(false, SDL_BUTTON_LEFT, 1, 400, 300);
            push.Button(true, SDL_BUTTON_LEFT, 2, 400, 300);
            push.Button(false, SDL_BUTTON_LEFT, 2, 400, 300);
            push.Button(true, SDL_BUTTON_RIGHT, 1, 0, 599);
            push.Button(false, SDL_BUTTON_RIGHT, 1, 0, 599);
            push.Key(true, SDLK_a);
            push.Key(false, SDLK_a);
            push.Key(true, SDLK_F3);
            push.Key(true, SDLK_LALT);
            push.Key(true, SDLK_RETURN, KMOD_LALT);
            push.Key(true, SDLK_PRINTSCREEN); // no code: dropped
            push.Text("é");
            // The edit keys with Ctrl type control characters (copy, cut, paste, undo); with Alt
            // as well they are system keys and type nothing.
            for (const SDL_Keycode key : { SDLK_c, SDLK_x, SDLK_v, SDLK_z })
                push.Key(true, key, KMOD_LCTRL);
            push.Key(true, SDLK_c, KMOD_LCTRL | KMOD_LALT);
            // Dropped files are not taken (the leak checker sees their names freed).
            push.Drop("/tmp/dropped.txt");
            push.Wheel(-2);
        },
        [&] {
            // The headless desktop has no pointer over the window: the timer tells the manager that
            // the mouse left, between the pushed events.
            for (const std::string& call : calls)
                if (call.rfind("left ", 0) != 0)
                    input.push_back(call);
            calls.clear();
            push.WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        },
        [&] { push.WindowEvent(SDL_WINDOWEVENT_MINIMIZED); },
        [&] {
            muteAfterMinimise = app.GetMuteCount();
            minimised = app.mMinimised;
            push.WindowEvent(SDL_WINDOWEVENT_CLOSE);
        },
    });
    app.Start();

    const std::vector<std::string> expected = { "move 512,384", "move 512,384", "down 1 at 512,384",
        "move 512,384", "up 1 at 512,384", "move 512,384", "down 2 at 512,384", "move 512,384",
        "up 1 at 512,384", "move 0,766", "down -1 at 0,766", "move 0,766", "up -1 at 0,766", "key 65",
        "keyup 65", "key 114", "key 18", "key 13", "char 195", "char 169", "key 67", "char 3", "key 88",
        "char 24", "key 86", "char 22", "key 90", "char 26", "key 67", "wheel -2" };
    EXPECT_EQ(input, expected);
    EXPECT_EQ(calls.front(), "focus lost");
    EXPECT_TRUE(minimised);
    EXPECT_EQ(muteAfterMinimise, 2) << "inactive and minimised";
    EXPECT_TRUE(app.IsShuttingDown()) << "the close request ends the loop";
}

// A press on the window without the focus activates it before the press counts, as a desktop does
// where the activation comes first: the click that gives the focus is not lost to it.
TEST(SdlWindowSystemTest, APressOnAnInactiveWindowActivatesItFirst)
{
    RecordingApp app;
    ASSERT_TRUE(app.Init(0, nullptr));
    const Pusher push { MainWindowId("FwApp") };
    ASSERT_NE(push.window, 0u);
    auto& calls = app.Manager().calls;
    std::vector<std::string> input;
    Script script({
        [&] { push.WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); },
        [&] {
            calls.clear();
            push.Button(true, SDL_BUTTON_LEFT, 1, 400, 300);
            push.Button(false, SDL_BUTTON_LEFT, 1, 400, 300);
        },
        [&] {
            for (const std::string& call : calls)
                if (call.rfind("left ", 0) != 0 && call.rfind("move ", 0) != 0 && call != "invalidate")
                    input.push_back(call.substr(0, call.find(" at ")));
            push.WindowEvent(SDL_WINDOWEVENT_CLOSE);
        },
    });
    app.Start();
    EXPECT_EQ(input, (std::vector<std::string> { "focus gained", "down 1", "up 1" }));
}

TEST(SdlWindowSystemTest, ClipboardRoundTrip)
{
    RecordingApp app;
    ASSERT_TRUE(app.Init(0, nullptr));
    const std::string text = "Grüße, ✓ 漢字";
    app.CopyToClipboard(text);
    EXPECT_EQ(app.GetClipboardText(), text);
    app.CopyToClipboard("");
    EXPECT_EQ(app.GetClipboardText(), "");
}

} // namespace
