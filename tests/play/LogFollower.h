#pragma once

#include "PlaySupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace PlayTest {

// A place in the game's log: a step follows what the game wrote after it.
struct LogMark {
    std::size_t at = 0;
};

// A look at the screen: the picture it read (empty when none was read).
using Look = std::function<ScreenPicture()>;

// Follows a log file that its writer only appends to, line by line: what was written after a
// mark, waiting for a line, and looks at a screen that the log says is up. The whole-game steps
// follow the game's log with it; it needs no game, so that its own tests write the file by hand.
class LogFollower {
public:
    explicit LogFollower(std::string file);

    // The log's end now: what is written from now on lies after it.
    LogMark Mark() const;
    // What was written after mark.
    std::string LogAfter(LogMark mark) const;
    // Whether the log after mark holds line (a part of a line as it is written).
    bool Logged(LogMark mark, const std::string& line) const;
    // Whether the log after mark holds one of lines.
    bool LoggedAnyOf(LogMark mark, const std::vector<std::string>& lines) const;
    // How often the log after mark holds line.
    int CountLogged(LogMark mark, const std::string& line) const;
    // Waits until the log after mark holds line for the nth time; mark then lies just after that
    // line, so that the step follows on from there. The failure names the line and shows what was
    // written instead.
    ::testing::AssertionResult AwaitLog(
        LogMark& mark, const std::string& line, int timeoutMs = kPatienceMs, int nth = 1) const;
    // Waits until the log after mark holds one of lines; the index of the one written first, -1
    // when none came within timeoutMs. With one found, mark then lies just after it.
    int AwaitFirstOf(LogMark& mark, const std::vector<std::string>& lines, int timeoutMs = kPatienceMs) const;
    // Looks at a screen that the log says is up until it says one of over (after mark), until a
    // look shows what shows looks for: only a look that ended before the log said it counts.
    // Once the time is up or the screen is over, the last look that counted; an empty picture
    // when none did (the screen had gone before a look could show it).
    ScreenPicture ScreenWhileUp(LogMark mark, const std::vector<std::string>& over, const Shows& shows,
        const Look& look, int timeoutMs = kPatienceMs) const;

private:
    // The log as read so far: whole lines only.
    const std::string& ReadLog() const;

    std::string mFile;
    mutable std::string mText;
};

} // namespace PlayTest
