// The SDL window system on a real X server (Xvfb) with real input (xdotool): a press read late, as
// a busy program reads it, carries the moment the player gave it.
#include "platform/Clock.h"
#include "platform/WindowSystem.h"
#include "play/VirtualDesktop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// How far a press's time may lie outside the span of the xdotool run that gave it.
constexpr std::int32_t kToleranceMs = 100;
// Guards each wait for the window system's record against a fault that loses it; no time is
// judged by it.
constexpr std::uint32_t kGiveUpMs = 60000;

struct Press {
    int x;
    int y;
    std::uint32_t readAfterMs; // how long the program does not read after the press was given
};

class Reader {
public:
    explicit Reader(Plat::WindowSystem& system)
        : mSystem(system)
    {
    }

    // Reads every message there is now.
    void ReadAll()
    {
        for (Plat::WinMessage message; mSystem.PollMessage(message);)
            mRead.push_back(message);
    }

    // Reads until a message satisfies found; false when none came.
    bool ReadUntil(const std::function<bool(const Plat::WinMessage&)>& found)
    {
        const std::uint32_t start = Plat::NowMs();
        for (std::size_t seen = 0; Plat::NowMs() - start < kGiveUpMs;) {
            ReadAll();
            for (; seen < mRead.size(); ++seen)
                if (found(mRead[seen]))
                    return true;
        }
        return false;
    }

    // Runs give on a thread of its own, reading all the while when readMeanwhile; answers the span
    // of the program's clock around it.
    std::pair<std::uint32_t, std::uint32_t> Give(const std::function<void()>& give, bool readMeanwhile)
    {
        const std::uint32_t before = Plat::NowMs();
        std::atomic<bool> finished { false };
        std::thread giver([&] {
            give();
            finished = true;
        });
        // One more read once the giver has finished: what it gave last is in the queue by then.
        for (bool last = false; readMeanwhile && !last;) {
            last = finished;
            ReadAll();
        }
        giver.join();
        return { before, Plat::NowMs() };
    }

    std::vector<Plat::WinMessage>& Read() { return mRead; }

private:
    Plat::WindowSystem& mSystem;
    std::vector<Plat::WinMessage> mRead;
};

bool At(const Plat::WinMessage& message, Plat::Msg msg, int x, int y)
{
    return message.msg == msg && Plat::ParamX(message.lParam) == x && Plat::ParamY(message.lParam) == y;
}

// The pointer moves over the window and the program reads the moves at once; then the player
// presses three times, far enough apart for no double click: the first press is read 0.5 s late,
// with only the moves before it, the second at once, the third 0.5 s late again. Each press is
// placed within the tolerance of the xdotool run that gave it, the late ones too.
TEST(X11PressTimeTest, APressReadLateCarriesTheMomentItWasGiven)
{
    // The desktop outlives the window system, which is made once per process and ends at its exit:
    // a connection whose server has gone would end the program.
    static TestSupport::VirtualDesktop desktop(640, 480);
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    setenv("DISPLAY", desktop.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Plat::WindowSystem& system = Plat::GetWindowSystem();
    Plat::WindowSpec spec;
    spec.title = "Press time";
    spec.width = 320;
    spec.height = 240;
    Plat::Window* window = system.CreateMainWindow(spec);
    ASSERT_NE(window, nullptr) << system.Error();
    system.Show(window, Plat::ShowState::Normal);

    Reader reader(system);
    unsigned long shown = 0;
    for (const std::uint32_t start = Plat::NowMs(); shown == 0 && Plat::NowMs() - start < kGiveUpMs;) {
        reader.ReadAll();
        shown = desktop.WindowOf(int(getpid()));
    }
    ASSERT_NE(shown, 0u) << "the window was never shown";
    const std::string id = std::to_string(shown);

    std::vector<std::string> moves;
    for (int step = 0; step < 10; ++step)
        moves.insert(moves.end(),
            { "mousemove", "--window", id, std::to_string(20 + step * 25), std::to_string(20 + step * 15),
                "sleep", "0.05" });
    reader.Give([&] { desktop.XdotoolDo(moves); }, true);
    ASSERT_TRUE(reader.ReadUntil([&](const Plat::WinMessage& m) {
        return m.window == window && At(m, Plat::Msg::MouseMove, 245, 155);
    })) << "the pointer's moves never reached the window";

    for (const Press& press : { Press { 40, 200, 500 }, Press { 160, 40, 0 }, Press { 280, 200, 500 } }) {
        reader.Read().clear();
        const auto [before, after] = reader.Give(
            [&] {
                desktop.XdotoolDo({ "mousemove", "--window", id, std::to_string(press.x),
                    std::to_string(press.y), "click", "1" });
            },
            press.readAfterMs == 0);
        Plat::SleepMs(press.readAfterMs);
        ASSERT_TRUE(reader.ReadUntil([&](const Plat::WinMessage& m) {
            return m.msg == Plat::Msg::LButtonUp;
        })) << "no release at "
            << press.x << "," << press.y;
        const Plat::WinMessage* down = nullptr;
        for (const Plat::WinMessage& m : reader.Read())
            if (m.window == window && At(m, Plat::Msg::LButtonDown, press.x, press.y))
                down = &m;
        ASSERT_NE(down, nullptr) << "no press at " << press.x << "," << press.y;
        EXPECT_GE(std::int32_t(down->timeMs - before), -kToleranceMs)
            << "read " << press.readAfterMs << " ms late: given from " << before << " to " << after
            << " ms, placed at " << down->timeMs << " ms";
        EXPECT_LE(std::int32_t(down->timeMs - after), kToleranceMs)
            << "read " << press.readAfterMs << " ms late: given from " << before << " to " << after
            << " ms, placed at " << down->timeMs << " ms";
    }
    system.DestroyWindow(window);
}

} // namespace
