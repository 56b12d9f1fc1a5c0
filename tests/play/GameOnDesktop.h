#pragma once

#include "LogFollower.h"
#include "PlaySupport.h"
#include "VirtualDesktop.h"

#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PlayTest {

// One start of the game on the desktop: its process, its window and what it wrote.
class GameOnDesktop {
public:
    // Starts the built game with its user data under home, its sound written to audioFile and
    // its output to outFile, and waits for its window. A workDir to start it in may hold packs that
    // the game takes before those beside it; args are the game's command-line arguments, env
    // variables ("NAME=value") set for it besides the desktop's.
    GameOnDesktop(const TestSupport::VirtualDesktop& desktop, const TestSupport::TempDir& home,
        const std::string& audioFile, const std::string& outFile, const std::string& workDir = {},
        const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {});
    // A game still running is killed; its log is kept beside the screens of the play-through.
    ~GameOnDesktop();
    GameOnDesktop(const GameOnDesktop&) = delete;
    GameOnDesktop& operator=(const GameOnDesktop&) = delete;

    unsigned long Window() const { return mWindow; }
    // The game makes a new window when it changes between full screen and a window: waits until
    // its process shows another window than the one followed so far and follows that one (Screen
    // and the clicks are then counted from its corner); whether one came within timeoutMs.
    bool FollowTheNewWindow(int timeoutMs = kPatienceMs);
    std::string Log() const;
    std::string Output() const;

    // The game's log tells which screen is up: what it begins and ends showing (see NoteScreen).
    // Its follower (see LogFollower): marks in it, what the game wrote after them, and waits for
    // its lines.
    LogMark Mark() const { return mLog.Mark(); }
    std::string LogAfter(LogMark mark) const { return mLog.LogAfter(mark); }
    bool Logged(LogMark mark, const std::string& line) const { return mLog.Logged(mark, line); }
    int CountLogged(LogMark mark, const std::string& line) const { return mLog.CountLogged(mark, line); }
    ::testing::AssertionResult AwaitLog(
        LogMark& mark, const std::string& line, int timeoutMs = kPatienceMs, int nth = 1) const
    {
        return mLog.AwaitLog(mark, line, timeoutMs, nth);
    }
    int AwaitFirstOf(LogMark& mark, const std::vector<std::string>& lines, int timeoutMs = kPatienceMs) const
    {
        return mLog.AwaitFirstOf(mark, lines, timeoutMs);
    }
    // A click at `at` on the screen the log has named, given again until the log after mark holds
    // line, as a player clicks again what a busy game missed: at most clicks times, each given
    // waitMs to answer (the log is read once more right before each click again). mark then lies
    // just after the line.
    ::testing::AssertionResult ClickUntilLogged(
        Point at, LogMark& mark, const std::string& line, int clicks = 3, int waitMs = kPatienceMs / 3) const;
    // The play's own place in the log: how far the steps have followed it, from the game's start
    // on. The same calls on it:
    LogMark& Followed() const { return mFollowed; }
    bool Said(const std::string& line) const { return Logged(mFollowed, line); }
    ::testing::AssertionResult Await(const std::string& line, int timeoutMs = kPatienceMs) const
    {
        return AwaitLog(mFollowed, line, timeoutMs);
    }
    ::testing::AssertionResult ClickUntilSaid(Point at, const std::string& line, int clicks = 3) const
    {
        return ClickUntilLogged(at, mFollowed, line, clicks);
    }
    // The game's screen: the window's part of the desktop.
    ScreenPicture Screen() const;
    // The game's screen with only the w x h rectangle from (x, y) read, the rest black: a look
    // quick enough on a busy machine for what shows for a frame or two.
    ScreenPicture ScreenOf(int x, int y, int w, int h) const;
    // The first screen that shows what shows looks for; once the time is up, the last one looked at.
    ScreenPicture ScreenWhen(const Shows& shows, int timeoutMs = kPatienceMs) const;
    // The same for a screen that the log says is up until it says one of over (after the play's
    // place): only a look that ended before the log said it counts. Once the time is up or the
    // screen is over, the last look that counted; an empty picture when none did.
    ScreenPicture ScreenWhileUp(
        const std::vector<std::string>& over, const Shows& shows, int timeoutMs = kPatienceMs) const
    {
        return ScreenWhileUp(mFollowed, over, shows, timeoutMs);
    }
    // The same with the lines of over looked for after mark.
    ScreenPicture ScreenWhileUp(LogMark mark, const std::vector<std::string>& over, const Shows& shows,
        int timeoutMs = kPatienceMs) const
    {
        return mLog.ScreenWhileUp(
            mark, over, shows, [this] { return Screen(); }, timeoutMs);
    }
    bool LoggedAnyOf(LogMark mark, const std::vector<std::string>& lines) const
    {
        return mLog.LoggedAnyOf(mark, lines);
    }
    bool SaidAnyOf(const std::vector<std::string>& lines) const { return LoggedAnyOf(mFollowed, lines); }
    // A click at `at`, then restMs of rest. A screen takes clicks only a moment after it first
    // showed, and clicks at one place go on acting on nothing while they follow one begun before
    // that: when the log says by then that the click acted on nothing, it is given again, after
    // the pointer moved aside and back, as a player clicks again when nothing happened (at most
    // twice more). A hasty click (no rest) is given once: its step judges what became of it.
    void Click(Point at, int restMs = 200) const;
    void RightClick(Point at) const { mDesktop.RightClickAt(mWindow, at.x, at.y); }
    // A left click where the pointer is, without moving it first: the quickest answer a player
    // gives to something that does not stay long.
    void ClickInPlace() const { mDesktop.XdotoolDo({ "click", "1" }); }
    // count clicks at `at` in a hurry, delayMs apart.
    void ClickHastily(Point at, int count, int delayMs) const
    {
        mDesktop.ClickRepeatedlyAt(mWindow, at.x, at.y, count, delayMs);
    }
    // Where the pointer is in the window; (-1, -1) when it cannot be told.
    Point Pointer() const
    {
        Point at { -1, -1 };
        mDesktop.PointerIn(mWindow, at.x, at.y);
        return at;
    }
    void Move(Point at) const { mDesktop.MoveTo(mWindow, at.x, at.y); }
    // Moves the pointer a little aside from `at`, as a player whose click there did nothing does
    // before clicking again: a click at the same place at once would go on the clicks that acted
    // on nothing.
    void MoveAsideFrom(Point at) const;
    // The pointer's picture as the desktop shows it now.
    TestSupport::PointerPicture PointerShown() const { return mDesktop.Pointer(); }
    // The left button pressed at from, the pointer carried to `to` in a few moves, and released
    // there; each step waits until the game has followed it.
    void Drag(Point from, Point to) const;
    // Clicks at `at` until the screen shows what shows looks for, at most three times: a click the
    // busy game missed is given again, as a player would. Whether it showed. For a change within
    // a screen that the log has named, which the log does not tell (a tile lifted, a lock shut).
    bool ClickUntil(Point at, const Shows& shows, int waitMs = kPatienceMs / 3) const;
    // The first screen on which a rectangle has stopped changing: it stayed the same over `looks`
    // looks 300 ms apart (three: longer than a frame of a slowed game). Once the time is up, the
    // last one looked at.
    ScreenPicture StillScreen(int x, int y, int w, int h, int looks = 3, int timeoutMs = kPatienceMs) const;
    // The cores the game's process (all its threads: the driver draws on threads of its own) kept
    // busy on average over the next ms, from its processor time in /proc; -1 when that cannot be
    // read.
    double ProcessorUse(int ms) const;
    // Closes the window as a player does; the game's exit code, -1 when it did not end.
    int CloseWindow();
    // Waits for the game to end by itself (at most timeoutMs, then it is killed); its exit code, -1
    // when it did not end.
    int WaitForExit(int timeoutMs);

private:
    const TestSupport::VirtualDesktop& mDesktop;
    std::string mLogFile;
    LogFollower mLog;
    mutable LogMark mFollowed;
    TestSupport::StartedGame mGame;
    unsigned long mWindow = 0;
    int mOriginX = 0;
    int mOriginY = 0;
    bool mEnded = false;
};

} // namespace PlayTest
