#include "MainMenuSteps.h"
#include "CutSceneSteps.h"
#include "DialogSteps.h"

#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace PlayTest {

namespace {

namespace fs = std::filesystem;

// The window of the menu's back scene, where the slideshow shows.
constexpr int kWindowX = 50, kWindowY = 150, kWindowW = 500, kWindowH = 360;

// The publisher's first link as its staged file places it: the picture's anchor (centre, bottom)
// and the size of one frame of its logo.
Point LinkLogoCentre()
{
    const std::string text = TestSupport::ReadFile(QUORVIN_BINARY_DIR "/publisher/WebLink0.xml");
    std::smatch found;
    if (!std::regex_search(text, found, std::regex(R"re(ImagePos="(\d+),(\d+)")re")))
        return { -1, -1 };
    return { std::stoi(found[1]), std::stoi(found[2]) - 22 };
}

bool Wooden(std::uint32_t pixel)
{
    const int r = int(pixel >> 16 & 0xff);
    const int g = int(pixel >> 8 & 0xff);
    const int b = int(pixel & 0xff);
    return r > g && g > b && r - b > 40 && r < 170;
}

} // namespace

FakeDesktopOpener::FakeDesktopOpener(const TestSupport::TempDir& scratch)
    : mFolder(scratch.Str() + "/opener")
{
    fs::create_directories(mFolder);
    const std::string script = mFolder + "/xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << mFolder
                          << "/opened.txt'; done\n";
    fs::permissions(script, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    mPath = path != nullptr ? path : "";
    setenv("PATH", (mFolder + ":" + mPath).c_str(), 1);
}

FakeDesktopOpener::~FakeDesktopOpener()
{
    setenv("PATH", mPath.c_str(), 1);
}

std::string FakeDesktopOpener::Opened() const
{
    return TestSupport::ReadFile(mFolder + "/opened.txt");
}

bool MainMenuShown(const ScreenPicture& screen)
{
    if (screen.pixels.empty())
        return false;
    const std::uint32_t lamp = screen.At(930, 225);
    return Wooden(screen.At(40, 300)) && (lamp >> 16 & 0xff) > 200 && (lamp >> 8 & 0xff) > 150;
}

Point MainMenuButton(const std::string& id)
{
    const std::string text
        = TestSupport::ReadFile(QUORVIN_BINARY_DIR "/data/demo-staged/mainmenu/mainmenu.xml");
    std::smatch found;
    if (!std::regex_search(text, found, std::regex("<Button id=\"" + id + R"re("[^>]*rect="(\d+),(\d+))re")))
        return { -1, -1 };
    return { std::stoi(found[1]), std::stoi(found[2]) };
}

void LookAroundTheMainMenu(PlayRecord& play, const GameOnDesktop& game, const FakeDesktopOpener& opener)
{
    const Point playSign = MainMenuButton("Play");
    game.Move({ 980, 740 });
    Rest(600);
    const ScreenPicture rest = play.Step(game, "menu-at-rest");
    game.Move(playSign);
    Rest(800);
    const ScreenPicture lit = play.Step(game, "menu-play-lit");
    // The glow reaches beyond the sign's ends.
    EXPECT_GT(ChangedShare(rest, lit, playSign.x - 60, playSign.y - 48, 120, 18, 8), 0.2)
        << "Play is not lit";
    EXPECT_LT(ChangedShare(rest, lit, 50, 600, 400, 100), 0.05) << "more than the sign changed";
    game.Move({ 980, 740 });
    Rest(800);
    const ScreenPicture dimmed = play.Step(game, "menu-play-dimmed");
    EXPECT_LT(ChangedShare(rest, dimmed, playSign.x - 60, playSign.y - 48, 120, 18, 8), 0.05)
        << "Play stays lit";

    // The slideshow: the window's picture ripples into the next scene within one show and change.
    ScreenPicture before = game.Screen();
    bool changing = false;
    for (int waited = 0; waited < 9000 && !changing; waited += 250) {
        Rest(250);
        const ScreenPicture now = game.Screen();
        changing = ChangedShare(before, now, kWindowX, kWindowY, kWindowW, kWindowH) > 0.3;
        if (changing)
            play.Step(game, "slideshow-changing");
        before = now;
    }
    EXPECT_TRUE(changing) << "the slideshow does not change";
    Rest(2500);
    const ScreenPicture next = play.Step(game, "slideshow-next-scene");
    EXPECT_GT(ChangedShare(rest, next, kWindowX, kWindowY, kWindowW, kWindowH), 0.3) << "the same scene";

    // The publisher's logo lights under the pointer; a click hands its page to the opener.
    const Point logo = LinkLogoCentre();
    game.Move(logo);
    Rest(500);
    const ScreenPicture hovered = play.Step(game, "web-link-hovered");
    EXPECT_GT(ChangedShare(next, hovered, logo.x - 90, logo.y - 18, 180, 36), 0.2)
        << "the logo does not light";
    game.Click(logo);
    EXPECT_TRUE(WaitFor([&] { return !opener.Opened().empty(); }, 5000)) << game.Log();
    EXPECT_EQ(opener.Opened(), "https://example.org/keepers-clock\n");
    game.Move({ 980, 740 });
    Rest(300);
}

void PlayIntoTheYard(PlayRecord& play, const GameOnDesktop& game, const TestSupport::VirtualDesktop& desktop)
{
    ASSERT_NE(game.Window(), 0u) << game.Output();
    ASSERT_TRUE(WaitFor([&] { return MainMenuShown(game.Screen()); }, 60000)) << game.Log();
    desktop.Focus(game.Window());
    Rest(1500);
    game.Click(MainMenuButton("Play"));
    WatchTheIntroAndSkipIt(play, game);
    WatchTheFerrymansExchange(play, game);
    ASSERT_TRUE(WaitFor([&] { return HudShown(game.Screen()); }, 60000)) << game.Log();
}

} // namespace PlayTest
