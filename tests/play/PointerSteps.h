#pragma once

// What the pointer shows in a level: the game's own picture over a way to another place, and the
// glow and the tooltip of a thing it rests on.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

#include <string>
#include <vector>

namespace PlayTest {

// The pointer onto a way to another place (a hotspot that moves the player on): the game draws
// its pointer there into its frame (the system's pointer is hidden), so the screen round the
// pointer follows it when it moves a little within the hotspot; nothing is clicked.
void ThePointerShowsOverAWay(PlayRecord& play, const GameOnDesktop& game, Point way);

// The pointer onto a thing to use of a level at `at`: it glows, and once the pointer has rested
// there its tooltip shows under the pointer in the demo's tooltip colour; nothing is clicked.
void AFindGlowsAndShowsItsTooltip(PlayRecord& play, const GameOnDesktop& game, Point at);

// The pointer swept over the finds of a hidden-object level, resting on each: nothing round a find
// changes but the pointer itself (no glow), no tooltip names it, and nothing is found; nothing is
// clicked.
void ASweepOfThePointerFindsNothing(
    PlayRecord& play, const GameOnDesktop& game, const std::vector<Point>& finds);

} // namespace PlayTest
