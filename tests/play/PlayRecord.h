#pragma once

#include "GameOnDesktop.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace PlayTest {

// The screens of one play-through, kept as numbered artefacts in artefacts/play/<test case>/ of the
// build folder, so that what the player saw at each step can be looked at afterwards. The files are
// written on a thread of the record's own, so that the player's next step does not wait for them.
class PlayRecord {
public:
    // Starts a record of the running test case: the screens of its earlier run are removed.
    PlayRecord();
    // Waits until every screen kept is written; the running test fails for each one that was not.
    ~PlayRecord();
    PlayRecord(const PlayRecord&) = delete;
    PlayRecord& operator=(const PlayRecord&) = delete;

    // Keeps the game's screen of this step as an artefact and returns it.
    ScreenPicture Step(const GameOnDesktop& game, const std::string& name);
    // The same, with the screen taken once it shows what shows looks for (or the time is up): the
    // player looks when the game has answered, however slowly it runs.
    ScreenPicture Step(
        const GameOnDesktop& game, const std::string& name, const Shows& shows, int timeoutMs = kPatienceMs);

    // Keeps a picture taken otherwise (such as a full-screen window brought to the game's size) as
    // this step's artefact and returns it. An empty picture (no screen was read) fails the test,
    // naming the step.
    ScreenPicture Keep(ScreenPicture screen, const std::string& name);

    // A screen that may be short-lived (a flight, a fade, a flash), as the step looked at it while
    // the log said it was up (see ScreenWhileUp): kept under name when the look shows what shows
    // looks for. Otherwise the screen was over before a look showed it, as a player on a busy
    // machine misses it too: the step's missed text goes into the notes, the last look that
    // counted (if one did) is kept as "<name>-missed", and the step goes on. Whether it was seen.
    bool KeepShortLived(
        const ScreenPicture& screen, const Shows& shows, const std::string& name, const std::string& missed);

    // Writes what a step has to say of its play-through (a short-lived screen it missed, the seed
    // of its moments) into notes.txt beside the screens and to the test's output.
    void Note(const std::string& text);

private:
    void WriteScreens();

    std::filesystem::path mArtefacts;
    int mSteps = 0;
    // The screens kept and not yet written, with their files; why files could not be written. Both
    // belong to mLock.
    std::mutex mLock;
    std::condition_variable mKept;
    std::deque<std::pair<ScreenPicture, std::string>> mUnwritten;
    std::vector<std::string> mFailed;
    bool mDone = false;
    std::thread mWriter;
};

} // namespace PlayTest
