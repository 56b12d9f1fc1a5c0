#pragma once

// The game started again in the middle of play, as a player does it: the main menu's Play leads
// back to where the player stopped, and what the player finds there is checked on the screen.
#include "GameOnDesktop.h"
#include "PlayRecord.h"
#include "PlaySupport.h"
#include "VirtualDesktop.h"

#include <string>

namespace PlayTest {

// From the first screen of a started game with a player: the main menu once the log says it has
// faded in, the window focused as a player's click focuses it, Play clicked until the log says the
// menu fades out, and the in-level screen up once it says the lighthouse shows.
void PlayOnFromTheMainMenu(const TestSupport::VirtualDesktop& desktop, const GameOnDesktop& game);

// The brightness of the yard's sand, where its finds lie (below the sea, left of the boat, above
// the HUD): it follows the fades of the yard's screen.
Measure YardSandLight();

// The diary opened from the HUD (the log says "Diary opened"), kept as the step's screen once it
// stands still, and closed again by a click beside the book ("Diary closed"). The open diary's
// screen is returned.
ScreenPicture LookIntoTheDiary(PlayRecord& play, const GameOnDesktop& game, const std::string& step);

// After a restart in the yard that the player left with every find taken, the key missed on the
// boat and the diary looked into: the yard comes back as it was left (arrival is its screen when
// the player first came, before any find), its finds stay gone, the key still lies on the boat with
// the pack empty, and the diary shows the same pages. The yard's screen is returned.
ScreenPicture FindTheYardAsItWasLeft(PlayRecord& play, const GameOnDesktop& game,
    const ScreenPicture& arrival, const ScreenPicture& left, const ScreenPicture& diary);

} // namespace PlayTest
