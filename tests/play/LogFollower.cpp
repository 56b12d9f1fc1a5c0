/*
 * Reads a growing log file piece by piece into one text and searches it from a mark, which is a
 * byte offset into that text. Each query calls ReadLog first, so it sees the newest whole lines,
 * and the waiting methods repeat their query through WaitFor. The text is shared, mutable state: a
 * reference from ReadLog shows whatever a later read adds or clears.
 */
#include "LogFollower.h"

#include "support/ScopedLog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace PlayTest {

LogFollower::LogFollower(std::string file)
    : mFile(std::move(file))
{
}

const std::string& LogFollower::ReadLog() const
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(mFile, error);
    // With no file to measure, as before the writer creates it, the text read so far stands.
    if (error)
        return mText;
    // A shorter file is another run's: read afresh.
    if (size < mText.size())
        mText.clear();
    // The text's length is also the file offset to go on from. With "ab\ncd" in the file the text
    // keeps 3 bytes, so "cd" is read again next time, together with its ending.
    const std::string rest = TestSupport::ReadFile(mFile, mText.size());
    // Whole lines only: a line being written is read once it has ended.
    const std::size_t end = rest.rfind('\n');
    if (end != std::string::npos)
        mText.append(rest, 0, end + 1);
    return mText;
}

LogMark LogFollower::Mark() const
{
    return { ReadLog().size() };
}

std::string LogFollower::LogAfter(LogMark mark) const
{
    const std::string& log = ReadLog();
    // A mark can lie past the end once a shorter file has replaced the log; substr would throw
    // there.
    return mark.at < log.size() ? log.substr(mark.at) : std::string();
}

bool LogFollower::Logged(LogMark mark, const std::string& line) const
{
    const std::string& log = ReadLog();
    return mark.at <= log.size() && log.find(line, mark.at) != std::string::npos;
}

bool LogFollower::LoggedAnyOf(LogMark mark, const std::vector<std::string>& lines) const
{
    return std::any_of(
        lines.begin(), lines.end(), [&](const std::string& line) { return Logged(mark, line); });
}

int LogFollower::CountLogged(LogMark mark, const std::string& line) const
{
    return Count(LogAfter(mark), line);
}

::testing::AssertionResult LogFollower::AwaitLog(
    LogMark& mark, const std::string& line, int timeoutMs, int nth) const
{
    std::size_t found = std::string::npos;
    const bool came = WaitFor(
        [&] {
            const std::string& log = ReadLog();
            found = mark.at <= log.size() ? mark.at : std::string::npos;
            // Each further search starts behind the previous hit, so hits do not overlap, and two
            // in one line count as two. For nth 2, "Photo gone\nCamera flash\nPhoto gone\n" is
            // found at 0, then at 24.
            for (int n = 0; n < nth && found != std::string::npos; ++n)
                found = log.find(line, n == 0 ? found : found + line.size());
            return found != std::string::npos;
        },
        timeoutMs);
    if (!came) {
        const std::string after = LogAfter(mark);
        return ::testing::AssertionFailure()
            << "the game's log did not say \"" << line << "\"" << (nth > 1 ? " for the " : "")
            << (nth > 1 ? std::to_string(nth) + "th time" : "") << " within " << timeoutMs / 1000
            << " s; after the step's mark it says:\n"
            << (after.size() > 4000 ? "..." + after.substr(after.size() - 4000) : after);
    }
    // Uses the text as the last try left it, since found is an offset into exactly that; a failed
    // wait leaves mark unmoved.
    const std::size_t end = mText.find('\n', found);
    mark.at = end == std::string::npos ? mText.size() : end + 1;
    return ::testing::AssertionSuccess();
}

int LogFollower::AwaitFirstOf(LogMark& mark, const std::vector<std::string>& lines, int timeoutMs) const
{
    int first = -1;
    std::size_t firstAt = std::string::npos;
    WaitFor(
        [&] {
            const std::string& log = ReadLog();
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::size_t at
                    = mark.at <= log.size() ? log.find(lines[i], mark.at) : std::string::npos;
                // npos is the largest value, so a missing line never wins; on a tie the lower
                // index stays.
                if (at < firstAt) {
                    firstAt = at;
                    first = int(i);
                }
            }
            return first >= 0;
        },
        timeoutMs);
    if (first >= 0) {
        const std::size_t end = mText.find('\n', firstAt);
        mark.at = end == std::string::npos ? mText.size() : end + 1;
    }
    return first;
}

ScreenPicture LogFollower::ScreenWhileUp(LogMark mark, const std::vector<std::string>& over,
    const Shows& shows, const Look& look, int timeoutMs) const
{
    ScreenPicture counted;
    WaitFor(
        [&] {
            if (LoggedAnyOf(mark, over))
                return true;
            ScreenPicture screen = look();
            // The game writes its line before it draws the next screen: a look that ended before the
            // line was read showed the screen that was up.
            if (LoggedAnyOf(mark, over))
                return true;
            // Kept even if shows refuses it, so that a timeout still returns the latest look.
            counted = std::move(screen);
            return shows(counted);
        },
        timeoutMs);
    return counted;
}

} // namespace PlayTest
