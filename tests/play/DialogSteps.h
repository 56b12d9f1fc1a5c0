#pragma once

// The dialogs as a player meets them.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

namespace PlayTest {

// The ferryman's exchange at the yard's first start, followed by the game's log, which says as each
// speech comes up, shows in full, goes on from text to text, leaves and has gone, and whether a
// click or its time moved it on: the yard darkens around the two speakers, the ferryman slides in
// on the left and his words show in a text box beside him; the player answers on the right. The
// player clicks on each speech at a moment drawn from a seed (noted in the record;
// QUORVIN_PLAY_SEED plays it again): once while it comes up or as it leaves, or, while it shows, on
// each of its texts from one drawn on; on its words or on a find of the darkened yard. Every speech
// must show in full, in the dialog's order, each of its texts in turn, each one's words seen on the
// screen unless it left before a look could show them; a click on a text shown in full moves its
// speech on by one text, as the log's next line on it says, unless the log says it came too soon
// after the text showed in full and acted on nothing, when the player clicks again (AnswerToClick);
// no click reaches the yard (no find is taken). Ends once the log says the last speech has gone, with the
// yard as bright as before.
void WatchTheFerrymansExchange(PlayRecord& play, const GameOnDesktop& game);

} // namespace PlayTest
