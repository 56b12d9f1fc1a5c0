#pragma once

// The dialogs as a player meets them.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

namespace PlayTest {

// The ferryman's exchange at the yard's first start, followed by the game's log, which says as each
// speech comes up, shows in full, leaves and has gone: the yard darkens around the two speakers,
// the ferryman slides in on the left and his words show in a text box beside him; the player
// answers on the right. The player clicks once on each speech at a moment drawn from a seed (noted
// in the record; QUORVIN_PLAY_SEED plays it again): while it comes up, while it shows or as it
// leaves, on its words or on a find of the darkened yard. Every speech must show in full, in the
// dialog's order, each one's words seen on the screen; a click while a speech shows sends it off
// soon; no click reaches the yard (no find is taken). Ends once the log says the last speech has
// gone, with the yard as bright as before.
void WatchTheFerrymansExchange(PlayRecord& play, const GameOnDesktop& game);

} // namespace PlayTest
