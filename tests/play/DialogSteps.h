#pragma once

// The dialogs as a player meets them.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

namespace PlayTest {

// The ferryman's exchange at the yard's first start: the yard darkens around the two speakers, the
// ferryman slides in on the left and his words show in a text box beside him; the player answers
// on the right once he has said them; a click sends the ferryman's second speech off, and one more
// the player's last word, after which the yard shows as before. Every speech is followed as it
// comes, not by the clock: a busy machine slows the game.
void WatchTheFerrymansExchange(PlayRecord& play, const GameOnDesktop& game);

} // namespace PlayTest
