#pragma once

// The dialogs as a player meets them.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

namespace PlayTest {

// The ferryman's exchange at the yard's first start: the yard darkens around the two speakers, the
// ferryman slides in on the left and his words show in a text box beside him; the player answers
// on the right once he has said them. From the player's answer on, one click on the words of each
// speech sends that speech off and brings the next, none left out, until the player's last word
// has gone and the yard shows as before. Every speech is followed as it comes, not by the clock: a
// busy machine slows the game.
void WatchTheFerrymansExchange(PlayRecord& play, const GameOnDesktop& game);

} // namespace PlayTest
