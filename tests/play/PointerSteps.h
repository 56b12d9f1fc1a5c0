#pragma once

// What the pointer shows in a level: the glow and the tooltip of a thing it rests on.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

#include <string>

namespace PlayTest {

// The pointer onto a find of a hidden-object level (its picture at `at`): the find glows, and once
// the pointer has rested there its tooltip shows under the pointer in the demo's tooltip colour;
// nothing is clicked.
void AFindGlowsAndShowsItsTooltip(PlayRecord& play, const GameOnDesktop& game, Point at);

} // namespace PlayTest
