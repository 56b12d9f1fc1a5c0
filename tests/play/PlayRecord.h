#pragma once

#include "GameOnDesktop.h"

#include <filesystem>
#include <string>

namespace PlayTest {

// The screens of one play-through, kept as numbered artefacts in artefacts/play/<test case>/ of the
// build folder, so that what the player saw at each step can be looked at afterwards.
class PlayRecord {
public:
    // Starts a record of the running test case: the screens of its earlier run are removed.
    PlayRecord();

    // Keeps the game's screen of this step as an artefact and returns it.
    ScreenPicture Step(const GameOnDesktop& game, const std::string& name);
    // The same, with the screen taken once it shows what shows looks for (or the time is up): the
    // player looks when the game has answered, however slowly it runs.
    ScreenPicture Step(
        const GameOnDesktop& game, const std::string& name, const Shows& shows, int timeoutMs = kPatienceMs);

    // Keeps a picture taken otherwise (such as a full-screen window brought to the game's size) as
    // this step's artefact and returns it.
    ScreenPicture Keep(ScreenPicture screen, const std::string& name);

private:
    std::filesystem::path mArtefacts;
    int mSteps = 0;
};

} // namespace PlayTest
