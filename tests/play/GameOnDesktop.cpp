/*
 * Starts the game as its own process on a virtual desktop and plays it from outside, with pointer
 * input, screenshots and the game's log. The constructor launches the process and finds its
 * window; input then goes to mWindow, while pictures are cut from the desktop at mOriginX and
 * mOriginY, so those three must change together. Actions are confirmed by polling the log or the
 * screen, and repeated when the game missed them. WaitForExit sets mEnded, which tells the
 * destructor whether a process is left to kill before the log is copied.
 */
#include "GameOnDesktop.h"

#include "support/ScopedLog.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <utility>

namespace PlayTest {
namespace {

// How far a player moves the pointer away before clicking again: well past the few pixels that
// clicks at one place may wander.
constexpr int kAsideForAgain = 16;

} // namespace

// The desktop is held by reference and must outlive this object. mLogFile is declared before mLog
// in the class, so the path is ready when the follower is built from it.
GameOnDesktop::GameOnDesktop(const TestSupport::VirtualDesktop& desktop, const TestSupport::TempDir& home,
    const std::string& audioFile, const std::string& outFile, const std::string& workDir,
    const std::vector<std::string>& args, const std::vector<std::string>& env)
    : mDesktop(desktop)
    , mLogFile((home.Path() / "Quorvin" / "The Keeper's Clock" / "quorvin.log").string())
    , mLog(mLogFile)
{
    TestSupport::GameLaunch launch;
    launch.exe = QUORVIN_BINARY_DIR "/quorvin";
    launch.args = args;
    launch.dataHome = home.Str();
    launch.workDir = workDir;
    // The game runs in the caller's locale, as a player's desktop starts it.
    launch.env = { "DISPLAY=" + desktop.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=disk",
        "SDL_DISKAUDIOFILE=" + audioFile };
    launch.env.insert(launch.env.end(), env.begin(), env.end());
    mGame = TestSupport::StartGameProcess(launch, outFile);
    // The wait's result is not reported: if no window comes in time, mWindow stays 0, and a caller
    // can tell by Window().
    WaitFor([this] { return (mWindow = mDesktop.WindowOf(mGame.pid)) != 0; }, kStartPatienceMs);
    mDesktop.WindowOrigin(mWindow, mOriginX, mOriginY);
}

// Divides the processor time gained by the time elapsed, so 1.0 is one core kept busy: 300 more
// ticks at 100 ticks a second over 2 seconds give 1.5.
double GameOnDesktop::ProcessorUse(int ms) const
{
    // utime and stime, in clock ticks, are the 14th and 15th fields; the second, the command's
    // name in parentheses, may hold spaces.
    const std::string stat = "/proc/" + std::to_string(mGame.pid) + "/stat";
    const auto ticks = [&stat]() -> long long {
        const std::string text = TestSupport::ReadFile(stat);
        // The last parenthesis is sought because the name may itself contain one.
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos)
            return -1;
        std::istringstream fields(text.substr(close + 1));
        std::string field;
        long long utime = -1;
        long long stime = -1;
        // What follows the name starts with field 3, hence the count from there.
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                utime = std::atoll(field.c_str());
            if (i == 15)
                stime = std::atoll(field.c_str());
        }
        return utime < 0 || stime < 0 ? -1 : utime + stime;
    };
    const long long before = ticks();
    const auto start = std::chrono::steady_clock::now();
    Rest(ms);
    const long long after = ticks();
    // The measured time is used instead of ms, as the rest and the second reading may take longer
    // than asked.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A process that ended during the rest gives -1 for after, which this comparison catches too.
    if (before < 0 || after < before || seconds <= 0)
        return -1;
    return double(after - before) / double(sysconf(_SC_CLK_TCK)) / seconds;
}

bool GameOnDesktop::FollowTheNewWindow(int timeoutMs)
{
    const unsigned long old = mWindow;
    // Polled into a local, so that a timeout leaves the old window and its origin in use.
    unsigned long shown = 0;
    if (!WaitFor([&] { return (shown = mDesktop.WindowOf(mGame.pid)) != 0 && shown != old; }, timeoutMs))
        return false;
    mWindow = shown;
    mDesktop.WindowOrigin(mWindow, mOriginX, mOriginY);
    return true;
}

GameOnDesktop::~GameOnDesktop()
{
    // Once waited for, the process id may belong to another process, so it must not be signalled
    // again.
    if (!mEnded) {
        kill(mGame.pid, SIGKILL);
        TestSupport::WaitForGame(mGame.pid, 10000);
    }
    // The game's log goes with the screens of the play-through (artefacts/play/<test case>/), one
    // file for each start of the game.
    const std::filesystem::path artefacts = std::filesystem::path(QUORVIN_BINARY_DIR) / "artefacts" / "play"
        / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The error_code overloads keep a failed copy from throwing out of the destructor, which would
    // end the test program.
    std::error_code error;
    std::filesystem::create_directories(artefacts, error);
    // Takes the first free number: with quorvin-1.log there, this log becomes quorvin-2.log. When
    // all 99 are taken, nothing is copied.
    for (int start = 1; start < 100; ++start) {
        const std::filesystem::path kept = artefacts / ("quorvin-" + std::to_string(start) + ".log");
        if (!std::filesystem::exists(kept, error)) {
            std::filesystem::copy_file(mLogFile, kept, error);
            break;
        }
    }
}

std::string GameOnDesktop::Log() const
{
    return TestSupport::ReadFile(mLogFile);
}

std::string GameOnDesktop::Output() const
{
    return TestSupport::ReadFile(mGame.outFile);
}

void GameOnDesktop::MoveAsideFrom(Point at) const
{
    // Steps towards the middle so that the pointer stays in the window: from x = 5 it goes to 21,
    // not to -11.
    Move({ at.x < kScreenWidth / 2 ? at.x + kAsideForAgain : at.x - kAsideForAgain, at.y });
}

void GameOnDesktop::Click(Point at, int restMs) const
{
    for (int given = 0; given < 3; ++given) {
        // A fresh mark for each click keeps the log's answer to the previous one from counting
        // against this one.
        const LogMark before = Mark();
        if (given > 0)
            MoveAsideFrom(at);
        mDesktop.ClickAt(mWindow, at.x, at.y, restMs);
        // restMs is also the time the log has to report a click without effect. After a third such
        // click the method returns without telling the caller.
        if (restMs <= 0 || !LoggedAnyOf(before, kClickThatActedOnNothing))
            return;
    }
}

::testing::AssertionResult GameOnDesktop::ClickUntilLogged(
    Point at, LogMark& mark, const std::string& line, int clicks, int waitMs) const
{
    for (int click = 0; click < clicks; ++click) {
        // Breaks instead of returning, because Logged leaves mark where it is; the AwaitLog after
        // the loop moves it past the line.
        if (Logged(mark, line))
            break;
        Click(at);
        if (AwaitLog(mark, line, waitMs))
            return ::testing::AssertionSuccess();
    }
    if (AwaitLog(mark, line, 0))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << clicks << " clicks at " << at.x << "," << at.y << " did not bring \"" << line
        << "\" into the game's log; after the mark it says:\n"
        << LogAfter(mark);
}

ScreenPicture GameOnDesktop::Screen() const
{
    return mDesktop.ShotOf(mOriginX, mOriginY, kScreenWidth, kScreenHeight);
}

// The part is put back at its place in a full-size picture, so measures made for Screen() work on
// it with the same coordinates.
ScreenPicture GameOnDesktop::ScreenOf(int x, int y, int w, int h) const
{
    const ScreenPicture part = mDesktop.ShotOf(mOriginX + x, mOriginY + y, w, h);
    ScreenPicture screen;
    // A failed shot stays an empty picture, distinct from a black screen.
    if (part.pixels.empty())
        return screen;
    screen.width = kScreenWidth;
    screen.height = kScreenHeight;
    screen.pixels.assign(std::size_t(kScreenWidth) * std::size_t(kScreenHeight), 0xff000000u);
    // Clipped to the screen: with x = -10 and w = 60, columns 0 to 49 are filled from the part's
    // columns 10 to 59.
    for (int row = std::max(y, 0); row < std::min(y + h, kScreenHeight); ++row)
        for (int column = std::max(x, 0); column < std::min(x + w, kScreenWidth); ++column)
            screen.pixels[std::size_t(row) * std::size_t(kScreenWidth) + std::size_t(column)]
                = part.At(column - x, row - y);
    return screen;
}

ScreenPicture GameOnDesktop::ScreenWhen(const Shows& shows, int timeoutMs) const
{
    ScreenPicture screen;
    // The picture judged is the one returned, but a timeout looks the same to the caller, who has
    // to check it again.
    WaitFor([&] { return shows(screen = Screen()); }, timeoutMs);
    return screen;
}

bool GameOnDesktop::ClickUntil(Point at, const Shows& shows, int waitMs) const
{
    for (int tries = 0; tries < 3; ++tries) {
        // Clicks before looking, so at least one click is given even if the screen already shows
        // it.
        Click(at);
        if (WaitFor([&] { return shows(Screen()); }, waitMs))
            return true;
    }
    return false;
}

ScreenPicture GameOnDesktop::StillScreen(int x, int y, int w, int h, int looks, int timeoutMs) const
{
    ScreenPicture before = Screen();
    int stillLooks = 0;
    WaitFor(
        [&] {
            Rest(300);
            ScreenPicture now = Screen();
            // Each look is compared with the one before it, and a change of 0.5% or more starts
            // the count again.
            stillLooks = ChangedShare(before, now, x, y, w, h) < 0.005 ? stillLooks + 1 : 0;
            before = std::move(now);
            return stillLooks == looks;
        },
        timeoutMs);
    return before;
}

void GameOnDesktop::Drag(Point from, Point to) const
{
    // Each move waits until the game has followed it (what is dragged stands still again), as a
    // patient player's hand waits for a slow game.
    const auto followed = [&] {
        // The area spans both ends with 80 pixels around: from (100, 200) to (300, 260) it starts
        // at (20, 120) and is 360 by 220.
        StillScreen(std::min(from.x, to.x) - 80, std::min(from.y, to.y) - 80, std::abs(to.x - from.x) + 160,
            std::abs(to.y - from.y) + 160);
    };
    constexpr int kMoves = 4;
    Move(from);
    followed();
    mDesktop.XdotoolDo({ "mousedown", "1" });
    followed();
    for (int move = 1; move <= kMoves; ++move) {
        // Multiplying before dividing makes the last move land exactly on the target: x from 100
        // to 110 goes 102, 105, 107, 110.
        Move({ from.x + (to.x - from.x) * move / kMoves, from.y + (to.y - from.y) * move / kMoves });
        followed();
    }
    mDesktop.XdotoolDo({ "mouseup", "1" });
}

int GameOnDesktop::CloseWindow()
{
    mDesktop.Close(mWindow);
    return WaitForExit(60000);
}

int GameOnDesktop::WaitForExit(int timeoutMs)
{
    const int code = TestSupport::WaitForGame(mGame.pid, timeoutMs);
    // Set whatever the exit code, since a game that outlasts the wait is killed there.
    mEnded = true;
    return code;
}

} // namespace PlayTest
