#pragma once

// The dialogs as a player meets them.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

namespace PlayTest {

// The ferryman's exchange at the yard's first start: the yard darkens around the two speakers, the
// ferryman slides in on the left and his words show in a text box beside him; a click sends him
// off and the player answers on the right; two more clicks skip two more speeches, and the last
// one ends by itself, after which the yard shows as before.
void WatchTheFerrymansExchange(PlayRecord& play, const GameOnDesktop& game);

} // namespace PlayTest
