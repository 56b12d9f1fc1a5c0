#pragma once

// What the pointer shows in a level: the game's own picture over a way to another place, and the
// glow and the tooltip of a thing it rests on.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

#include <string>

namespace PlayTest {

// The pointer onto a way to another place (a hotspot that moves the player on): the game draws
// its pointer there into its frame (the system's pointer is hidden), so the screen round the
// pointer follows it when it moves a little within the hotspot; nothing is clicked.
void ThePointerShowsOverAWay(PlayRecord& play, const GameOnDesktop& game, Point way);

// The pointer onto a thing of a level at `at` (a find of a hidden-object level, or a thing to use):
// it glows, and once the pointer has rested there its tooltip shows under the pointer in the demo's
// tooltip colour; nothing is clicked.
void AFindGlowsAndShowsItsTooltip(PlayRecord& play, const GameOnDesktop& game, Point at);

} // namespace PlayTest
