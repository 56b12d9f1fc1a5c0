#pragma once

// The lighthouse's steps as a player takes them, each with what the player should see afterwards.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

namespace PlayTest {

// Waits until the study has come in (after a door, or a popup closed over it): its stairs on the
// left, where nothing moves, are lit (about 60 once faded in and undimmed) and stand still.
void StudyShown(const GameOnDesktop& game);

// The half of the small lens that lies beside the oil can on the open shelf goes into the pack.
void TakeTheLensHalfFromTheShelf(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& shelf);

// The other half lies on the dark cellar's floor, seen in the flash light's circle; taken, it
// flies into the pack, where the two halves become the whole lens in one slot.
void TakeTheLensHalfInTheDarkAndMerge(PlayRecord& play, const GameOnDesktop& game);

// The bench, clicked with empty hands, has the keeper say what is missing (in the log, checked
// once the game has ended); the lens carried out of the pack onto it opens the workbench over the
// study, where the lens lies in four pieces. Each piece is dragged with the held-down pointer to
// where it belongs; the lens whole, the workbench closes by itself.
void LayTheLensOnTheBench(PlayRecord& play, const GameOnDesktop& game);

// The pack's lock opened lets the pack slide below the screen's edge once the pointer leaves
// it; the pointer at the edge brings it back, and the lock shut again keeps it.
void SlideThePackAwayAndBack(PlayRecord& play, const GameOnDesktop& game);

// The cellar's tank under the flash light: two screens some time apart differ where the light
// falls on the fish. The light goes off again and the pointer goes to `after`.
void WatchTheFishSwim(PlayRecord& play, const GameOnDesktop& game, Point flashLight, Point after);

// The study's clock opened by the pointer and its dial half set: two swaps of tiles, each tile
// picked up where it lies and dropped on the tile in its place; then the popup closed by a click
// beside it. The screen with the half-set dial is returned.
ScreenPicture SetHalfTheClocksDial(PlayRecord& play, const GameOnDesktop& game, DialPuzzle& dial);

// After a restart: the clock opened again shows the tiles where they were left; the rest of the
// swaps set the dial, and the clock gives the gear, which flies into the belt pack.
void FinishTheClocksDial(
    PlayRecord& play, const GameOnDesktop& game, DialPuzzle& dial, const ScreenPicture& half);

// With the clock's skip button filling at once (a changed demo's settings): the clock opened by
// the pointer, its skip button pressed once it has filled; the tiles go home by themselves, the
// popup closes and the clock gives the gear, which flies into the empty belt pack.
void SkipTheClocksDial(PlayRecord& play, const GameOnDesktop& game);

} // namespace PlayTest
