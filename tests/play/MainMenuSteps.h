#pragma once

// The main menu as a player meets it: its scene buttons under the pointer, its slideshow and the
// publisher's link, opened through a stand-in of the desktop's opener.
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

// The centre of a main-menu button (its rect in the staged mainmenu.xml).
Point MainMenuButton(const std::string& id);

// The pointer over Play lights its sign and moving off dims it again; the slideshow in the window
// changes to the next scene; the publisher's logo lights under the pointer and a click hands the
// game's page to the desktop's opener.
void LookAroundTheMainMenu(PlayRecord& play, const GameOnDesktop& game, const FakeDesktopOpener& opener);

// From a fresh start to the lighthouse's yard by the pointer: the main menu, Play, the intro skipped
// once it may be and the ferryman's exchange clicked through, until the yard waits with its HUD.
void PlayIntoTheYard(PlayRecord& play, const GameOnDesktop& game, const TestSupport::VirtualDesktop& desktop);

} // namespace PlayTest
