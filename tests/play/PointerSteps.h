#pragma once

// What the pointer shows: the program's own pointers in place of the desktop's, the game's picture
// over a way to another place, pointing the way it leads, the glow and the tooltip of a thing it
// rests on, and that tooltip lying over whatever is drawn there. Nothing is clicked: the pointer
// only rests on a screen the steps before have recognised, and the log says no find was taken
// under it.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

#include <string>
#include <vector>

namespace PlayTest {

// The pointer onto `at`, where the desktop shows the program's own pointer picture
// main/cursors/<number>.png (130 the arrow, 131 the hand), pointing with its middle, in place of the
// desktop's pointer; nothing is clicked.
void TheProgramsPointerShows(const GameOnDesktop& game, Point at, int number);

// The pointer onto a way to another place (a hotspot that moves the player on): the game draws
// its pointer there into its frame (the system's pointer is hidden), the arrow of the picture
// images/cursors/<picture>.png that points where the way leads; the screen round the pointer
// follows it when it moves a little within the hotspot; nothing is clicked.
void ThePointerShowsOverAWay(
    PlayRecord& play, const GameOnDesktop& game, Point way, const std::string& picture);

// The pointer onto `at`, a thing whose tooltip reaches over the HUD: the tooltip's dark plate lies
// over the bright HUD button that the screen `under` (taken before, with the pointer elsewhere)
// shows where the first letters of the tooltip stand.
void TheTooltipCoversTheHud(PlayRecord& play, const GameOnDesktop& game, Point at, const ScreenPicture& under,
    const std::string& step);

// The pointer onto `at`, a thing whose tooltip reaches into a dialog's box: the tooltip's letters
// show there in full colour, over the box that the screen `under` shows.
void TheTooltipShowsOverTheBox(PlayRecord& play, const GameOnDesktop& game, Point at,
    const ScreenPicture& under, const std::string& step);

// The pointer onto a thing to use of a level at `at`: it glows, and once the pointer has rested
// there its tooltip shows under the pointer in the demo's tooltip colour; nothing is clicked.
void AFindGlowsAndShowsItsTooltip(PlayRecord& play, const GameOnDesktop& game, Point at);

// The pointer swept over the finds of a hidden-object level, resting on each: nothing round a find
// changes but the pointer itself (no glow), no tooltip names it, and nothing is found; nothing is
// clicked.
void ASweepOfThePointerFindsNothing(
    PlayRecord& play, const GameOnDesktop& game, const std::vector<Point>& finds);

} // namespace PlayTest
