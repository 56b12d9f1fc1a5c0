#pragma once

// The main menu as a player meets it: the new player named at the first start, its scene buttons
// under the pointer, its slideshow and the publisher's link, opened through a stand-in of the
// desktop's opener; the players' dialog, the options, the credits, the difficulty choice, the quit
// question and the new-game question after the last step.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

#include "VirtualDesktop.h"
#include "support/TempDir.h"

#include <string>

namespace PlayTest {

// Puts an "xdg-open" of its own first on the PATH that the games started while it lives inherit:
// it opens nothing and writes each argument it is given on a line of a file.
class FakeDesktopOpener {
public:
    explicit FakeDesktopOpener(const TestSupport::TempDir& scratch);
    ~FakeDesktopOpener();
    FakeDesktopOpener(const FakeDesktopOpener&) = delete;
    FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

    // What the games asked it to open, one argument a line.
    std::string Opened() const;

private:
    std::string mFolder;
    std::string mPath;
};

// The main menu is up once its fade-in is over: the window's wooden frame on the left and the
// lighthouse's lamp on the right show.
bool MainMenuShown(const ScreenPicture& screen);

// Each step knows the main menu and its dialogs from the game's log ("Main menu shown", "Main
// menu: faded in", "Options shown", "Main menu: its dialogs closed", "Question
// ... shown" and so on) and judges the screen once the log has named it. A step that clicks awaits
// the line its click should bring.

// After a start of the game with a player: the log says the main menu shows and has faded in
// (its buttons answer then), and the screen shows it.
void AwaitTheMainMenu(const GameOnDesktop& game);

// After the first start: the log says the new-player entry shows over the main menu and the menu
// has faded in, and the screen shows the entry.
void AwaitTheNewPlayerEntry(const GameOnDesktop& game);

// The centre of a main-menu button (its rect in the staged mainmenu.xml).
Point MainMenuButton(const std::string& id);

// The new-player entry of a first start is up: its wooden frame over the dimmed menu.
bool NewPlayerAsked(const ScreenPicture& screen);

// How much of the entry's name field differs from the entry as asked: above 0.02 once a name shows.
Measure NameTyped(const ScreenPicture& asked);

// The player's file (below the user data of home) that holds the name; empty when there is none.
std::string PlayerFile(const TestSupport::TempDir& home, const std::string& name);

// At a first start, in the new-player entry over the dimmed menu (see AwaitTheNewPlayerEntry): the
// name typed on the keyboard and OK clicked; the menu shows the name, and the player's file holds
// it byte for byte.
void NameTheFirstPlayer(PlayRecord& play, const GameOnDesktop& game,
    const TestSupport::VirtualDesktop& desktop, const TestSupport::TempDir& home, const std::string& name);

// Once the log has said the difficulty choice opens (after Play for a player without a
// difficulty): the choice over the dimmed menu; the easy box clicked, then OK, and the menu fades
// out.
void ChooseTheDifficulty(PlayRecord& play, const GameOnDesktop& game);

// In the main menu: "not you?" opens the players' dialog (its OK inside its frame); New player, and
// a taken name typed shows the red line above the name's frame; the name erased, the new name typed
// and OK make a second player, whose name the menu shows clear of the lighthouse; then "not you?"
// again, the first player (listed first) chosen and OK, and the menu shows the first name again.
void MeetASecondPlayer(PlayRecord& play, const GameOnDesktop& game,
    const TestSupport::VirtualDesktop& desktop, const TestSupport::TempDir& home,
    const std::string& takenName, const std::string& name);

// After Play in the main menu: the location loads under a picture of the lighthouse and its bar,
// the caption inside it; judged while the log says the loading scene is up (a scene over before a
// look showed it whole is noted in the record).
void SeeTheLocationLoad(PlayRecord& play, const GameOnDesktop& game);

// In the main menu: the slideshow comes to the lamp room, whose lamp stands lit on its pedestal.
void SeeTheLampRoomSlide(PlayRecord& play, const GameOnDesktop& game);

// In the main menu: the options open and their credits come back to the options; Back; then the
// menu's own credits, which close into the options; Back again to the menu.
void OpenTheOptionsAndTheCredits(PlayRecord& play, const GameOnDesktop& game);

// In the main menu: Exit asks whether to leave; quit answers OK (the game ends), else Cancel (the
// menu is back).
void AnswerTheQuitQuestion(PlayRecord& play, const GameOnDesktop& game, bool quit);

// Back in the main menu after the last step: Play asks whether to start a new game; OK and the
// difficulty chosen start the game from its beginning (the intro, the ferryman in the yard), and
// the photos of the game before are gone from the player's folder.
void StartANewGame(PlayRecord& play, const GameOnDesktop& game, const TestSupport::TempDir& home);

// The pointer over Play lights its sign and moving off dims it again; the slideshow in the window
// changes to the next scene; the publisher's logo lights under the pointer and a click hands the
// game's page to the desktop's opener.
void LookAroundTheMainMenu(PlayRecord& play, const GameOnDesktop& game, const FakeDesktopOpener& opener);

// From a fresh start to the lighthouse's yard by the pointer and the keyboard: the first player
// named, Play, the difficulty chosen, the intro skipped once it may be, the plaque clicked in a
// hurry as the yard loads and the ferryman's exchange clicked through, until the yard waits with
// its HUD.
void PlayIntoTheYard(PlayRecord& play, const GameOnDesktop& game, const TestSupport::VirtualDesktop& desktop,
    const TestSupport::TempDir& home);

// The publisher's second link, a line of text under the slideshow: a click hands the game's page
// to the desktop's opener.
void ClickTheTextLink(PlayRecord& play, const GameOnDesktop& game, const FakeDesktopOpener& opener);

// In the main menu of a game with extra content: its guide button (at button) opens the guide
// viewer with the extra pages, a black framed panel of 800 x 600 over the dimmed menu; the close
// button in the panel's top right corner closes it, and the menu is back.
void OpenTheExtraPagesAndCloseThem(PlayRecord& play, const GameOnDesktop& game, Point button);

// Play in a game with extra content, whose extra play is not open yet: the play-mode choice of
// two cards over the dimmed menu; the normal play's OK leads on to the difficulty choice.
void ChooseTheNormalPlay(PlayRecord& play, const GameOnDesktop& game);

} // namespace PlayTest
