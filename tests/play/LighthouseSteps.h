#pragma once

// The lighthouse's steps as a player takes them, each with what the player should see afterwards.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

namespace PlayTest {

// Each step knows the level, its popups, the keeper's words and the HUD's task page from the
// game's log ("Level \"study\" shown", "Popup \"clock\" opened", a monolog's speeches, "Task page
// opens"); a click that leads on is given again, as a player would, until the log says it did.

// Once the log has said the study shows (after a door, or a popup closed over it): waits until it
// has come in: its stairs on the left, where nothing moves, are lit (about 60 once faded in and
// undimmed) and stand still.
void StudyShown(const GameOnDesktop& game);

// The HUD's task page opened with its button and kept as the step's screen, then closed with a
// click: it shows the open tasks, one to a line. The number of lines is returned.
int LookAtTheTasks(PlayRecord& play, const GameOnDesktop& game, const std::string& step);

// One click on the yard's bare sand: a small pale puff answers where it fell, and goes.
void ClickOnceOnTheSand(PlayRecord& play, const GameOnDesktop& game);

// Ten clicks in 0.6 s on the yard's bare sand: the pointer is taken from the player for a while,
// wanders, and a squall round it shows the punishment; then the player has it back.
void ClickHastilyOnTheSand(PlayRecord& play, const GameOnDesktop& game);

// Waits for the keeper's monolog (the file of the level's Dialogs folder) to show in full, keeps
// its screen as the step once his line shows at the bottom of the screen (its box over the middle
// of the bottom edge, unlike before, the screen before the player's action), and lets it run out
// until the log says its last speech has gone. Words gone before a look showed them are noted.
ScreenPicture HearTheKeeper(PlayRecord& play, const GameOnDesktop& game, const std::string& level,
    const std::string& monolog, const ScreenPicture& before, const std::string& step);

// In the study without the key, left on the yard's boat: the drawer tried answers that it is
// locked; the study's door leads back out to the yard, where the key is taken from the boat, and
// the yard's door back in. The study's screen with the key in the pack is returned.
ScreenPicture MissTheKeyAndFetchIt(PlayRecord& play, const GameOnDesktop& game);

// The key opened the drawer: the oil can lying in it is taken into the pack's first slot.
void TakeTheOilCanFromTheDrawer(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& open);

// The other half lies on the dark cellar's floor, seen in the flash light's circle; taken, it
// flies into the pack, where the two halves become the whole lens in one slot.
void TakeTheLensHalfInTheDarkAndMerge(PlayRecord& play, const GameOnDesktop& game);

// The bench, clicked with empty hands while the whole lens is in the pack, has the keeper ask for
// the lens on it (in the log, checked once the game has ended); the lens carried out of the pack onto it
// opens the workbench over the study, where the lens lies in four pieces. Each piece is dragged with the
// held-down pointer to where it belongs, the last one dropped a little short of its place, into which it
// snaps; the lens whole, the workbench closes by itself and gives the mended lens into the pack's third slot.
void LayTheLensOnTheBench(PlayRecord& play, const GameOnDesktop& game);

// In the lamp room with the oil can, the gear and the mended lens in the pack's first three slots:
// the oil can tried on the bare lamp first does not light it (the keeper says what it needs and the
// can goes back); then the gear, the lens and the oil, each seen on the lamp, light it.
void MendAndLightTheLamp(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& lampRoom);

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
