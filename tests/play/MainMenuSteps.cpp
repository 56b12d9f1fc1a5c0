#include "MainMenuSteps.h"

#include "CutSceneSteps.h"
#include "DialogSteps.h"
#include "FrontEndSteps.h"
#include "PhotoSteps.h"

#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <utf8.h>
#include <vector>

namespace PlayTest {

namespace {

namespace fs = std::filesystem;

// The window of the menu's back scene, where the slideshow shows.
constexpr int kWindowX = 50, kWindowY = 150, kWindowW = 500, kWindowH = 360;

// The folder of the players' files below the user data of home.
fs::path UserData(const TestSupport::TempDir& home)
{
    return home.Path() / "Quorvin" / "The Keeper's Clock";
}

// Python's XML reader on each file: one line per file, its name, then the text (white space around
// it dropped) and the attribute values of every element, each followed by "|". A file it refuses
// ends the run with its complaint.
TestSupport::ProgramRun ReadXmlElsewhere(
    const TestSupport::VirtualDesktop& desktop, const std::vector<std::string>& files)
{
    static const char* const kScript = R"py(
import os, sys, xml.etree.ElementTree as tree
for path in sys.argv[1:]:
    values = [os.path.basename(path) + ":"]
    for element in tree.parse(path).iter():
        values += [(element.text or "").strip()] + list(element.attrib.values())
    sys.stdout.buffer.write(("|".join(values) + "|\n").encode("utf-8"))
)py";
    std::vector<std::string> args = { "-c", kScript };
    args.insert(args.end(), files.begin(), files.end());
    return desktop.RunOnDisplay("python3", args);
}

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

// The publisher's second link, a text alone: its block is centred on its anchor.
Point TextLinkCentre()
{
    const std::string text = TestSupport::ReadFile(QUORVIN_BINARY_DIR "/publisher/WebLink1.xml");
    std::smatch found;
    if (!std::regex_search(text, found, std::regex(R"re(ImagePos="(\d+),(\d+)")re")))
        return { -1, -1 };
    return { std::stoi(found[1]), std::stoi(found[2]) };
}

bool Wooden(std::uint32_t pixel)
{
    const int r = int(pixel >> 16 & 0xff);
    const int g = int(pixel >> 8 & 0xff);
    const int b = int(pixel & 0xff);
    return r > g && g > b && r - b > 40 && r < 170;
}

// The players' dialog, the options, the credits and the quit question, where the game places
// their buttons.
constexpr Point kNewPlayer { 512, 282 };
constexpr Point kFirstListedPlayer { 512, 346 };
constexpr Point kPlayerListOk { 512, 688 };
constexpr Point kNewPlayerOk { 512, 416 };
constexpr Point kEasyBox { 488, 337 };
constexpr Point kOptionsCredits { 512, 529 };
constexpr Point kQuitOk { 512, 402 };
constexpr Point kQuitCancel { 512, 447 };

// The player's name on the menu, over the lighthouse's sky, and the left edge of the lighthouse
// beside it.
constexpr int kNameX = 610, kNameY = 176, kNameW = 300, kNameH = 40;
constexpr int kLighthouseX = 893;

// The width (or with height set, the height) of a picture of the staged demo, from its PNG header;
// 0 when it is not one.
int PictureWidth(const std::string& file, bool height = false)
{
    const std::string head = TestSupport::ReadFile(QUORVIN_BINARY_DIR "/data/demo-staged/" + file);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0)
        return 0;
    const std::size_t at = height ? 20 : 16;
    return int(std::uint8_t(head[at])) << 24 | int(std::uint8_t(head[at + 1])) << 16
        | int(std::uint8_t(head[at + 2])) << 8 | int(std::uint8_t(head[at + 3]));
}

// The share of the area's pixels in the brown of wood.
double WoodenShare(const ScreenPicture& screen, int x0, int y0, int w, int h)
{
    int count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            count += Wooden(screen.At(x, y)) ? 1 : 0;
    return count / double(w * h);
}

// The menu dimmed by its overlay: the lighthouse's lamp is dark.
bool MenuDimmed(const ScreenPicture& screen)
{
    return !screen.pixels.empty() && Brightness(screen, 920, 215, 20, 20) < 90;
}

// The new player's name as it is typed into the entry.
constexpr int kEntryX = 370, kEntryY = 320, kEntryW = 284, kEntryH = 35;

// How far the end of a typed name moves while it stands still: the caret, two pixels wide right
// after the name, blinks there. A letter typed moves the end on by its width.
constexpr int kCaretBlinkPx = 4;

// The right end of the name typed into the entry: the last column of the entry that differs from
// the entry as asked for.
int TypedEnd(const ScreenPicture& asked, const ScreenPicture& now)
{
    for (int x = kEntryX + kEntryW - 1; x >= kEntryX; --x)
        if (ChangedShare(asked, now, x, kEntryY, 1, kEntryH) > 0)
            return x;
    return kEntryX;
}

// Types text into the game's window, as a player does on the keyboard, and waits until the entry
// shows it all.
void TypeText(const GameOnDesktop& game, const TestSupport::VirtualDesktop& desktop, const std::string& text)
{
    // A letter missing from the keyboard's layout is typed through a key that xdotool maps to it
    // for a moment, and a busy game reads that key after the mapping is gone. Letters beyond ASCII
    // are typed with a layout that has them (Czech: é, á, ě, š, č, ř, ž), as a player with it would.
    const bool beyondAscii = std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
    if (beyondAscii) {
        desktop.RunOnDisplay("setxkbmap", { "cz" });
        Rest(1000);
    }
    const ScreenPicture before = game.Screen();
    desktop.XdotoolDo({ "type", "--delay", "150", text });
    // The game reads the keys with the layout set when it takes them: the layout stays until the
    // name has stopped growing, its end standing within the caret's blink for three looks.
    game.ScreenWhen(Above(NameTyped(before), 0.02));
    int end = TypedEnd(before, game.Screen());
    int stillLooks = 0;
    WaitFor(
        [&] {
            Rest(300);
            const int now = TypedEnd(before, game.Screen());
            stillLooks = std::abs(now - end) <= kCaretBlinkPx ? stillLooks + 1 : 0;
            end = now;
            return stillLooks == 3;
        },
        kPatienceMs);
    if (beyondAscii) {
        desktop.RunOnDisplay("setxkbmap", { "us" });
        Rest(500);
    }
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
    // The glow reaches beyond the sign's ends.
    const Measure glow = ChangeFrom(rest, playSign.x - 60, playSign.y - 48, 120, 18, 8);
    const ScreenPicture lit = play.Step(game, "menu-play-lit", Above(glow, 0.2));
    EXPECT_GT(glow(lit), 0.2) << "Play is not lit";
    EXPECT_LT(ChangedShare(rest, lit, 50, 600, 400, 100), 0.05) << "more than the sign changed";
    game.Move({ 980, 740 });
    const ScreenPicture dimmed = play.Step(game, "menu-play-dimmed", Below(glow, 0.05));
    EXPECT_LT(glow(dimmed), 0.05) << "Play stays lit";

    // The slideshow: the window's picture ripples into the next scene within one show and change.
    ScreenPicture before = game.Screen();
    bool changing = false;
    WaitFor(
        [&] {
            Rest(250);
            const ScreenPicture now = game.Screen();
            changing = ChangedShare(before, now, kWindowX, kWindowY, kWindowW, kWindowH) > 0.3;
            if (changing)
                play.Step(game, "slideshow-changing");
            before = now;
            return changing;
        },
        kPatienceMs);
    EXPECT_TRUE(changing) << "the slideshow does not change";
    game.StillScreen(kWindowX, kWindowY, kWindowW, kWindowH);
    const ScreenPicture next = play.Step(game, "slideshow-next-scene");
    EXPECT_GT(ChangedShare(rest, next, kWindowX, kWindowY, kWindowW, kWindowH), 0.3) << "the same scene";

    // The publisher's logo lights under the pointer; a click hands its page to the opener.
    const Point logo = LinkLogoCentre();
    game.Move(logo);
    const Measure logoLight = ChangeFrom(next, logo.x - 90, logo.y - 18, 180, 36);
    const ScreenPicture hovered = play.Step(game, "web-link-hovered", Above(logoLight, 0.2));
    EXPECT_GT(logoLight(hovered), 0.2) << "the logo does not light";
    game.Click(logo);
    EXPECT_TRUE(WaitFor([&] { return !opener.Opened().empty(); }, kPatienceMs)) << game.Log();
    EXPECT_EQ(opener.Opened(), "https://example.org/keepers-clock\n");
    game.Move({ 980, 740 });
    Rest(300);
}

void AwaitTheMainMenu(const GameOnDesktop& game)
{
    ASSERT_TRUE(game.Await("Main menu shown", kStartPatienceMs)) << "no main menu";
    ASSERT_TRUE(game.Await("Main menu: faded in", kStartPatienceMs)) << "the main menu did not fade in";
    ASSERT_TRUE(MainMenuShown(game.ScreenWhen(MainMenuShown))) << "the main menu does not show";
}

void AwaitTheNewPlayerEntry(const GameOnDesktop& game)
{
    ASSERT_TRUE(game.Await("Main menu: the new-player entry shows", kStartPatienceMs))
        << "no new-player entry at the first start";
    // The menu fades in under the entry; its buttons answer once it has.
    ASSERT_TRUE(game.Await("Main menu: faded in", kStartPatienceMs)) << "the main menu did not fade in";
    ASSERT_TRUE(NewPlayerAsked(game.ScreenWhen(NewPlayerAsked))) << "the new-player entry does not show";
}

bool NewPlayerAsked(const ScreenPicture& screen)
{
    if (!MenuDimmed(screen))
        return false;
    // The small frame's wooden edge and its blue board right of the name.
    const std::uint32_t board = screen.At(600, 340);
    return Wooden(screen.At(345, 337)) && int(board & 0xff) > int(board >> 16 & 0xff) + 20;
}

Measure NameTyped(const ScreenPicture& asked)
{
    return ChangeFrom(asked, kEntryX, kEntryY, kEntryW, kEntryH);
}

std::string PlayerFile(const TestSupport::TempDir& home, const std::string& name)
{
    // The file is ASCII: a character outside it stands as its decimal character reference.
    std::string written;
    for (auto it = name.begin(); it != name.end();) {
        const std::uint32_t code = utf8::next(it, name.end());
        written += code < 0x80 ? std::string(1, char(code)) : "&#" + std::to_string(code) + ";";
    }
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(UserData(home), error)) {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string text = TestSupport::ReadFile(entry.path().string());
        if (text.find("<Name>" + written + "</Name>") != std::string::npos)
            return text;
    }
    return {};
}

void NameTheFirstPlayer(PlayRecord& play, const GameOnDesktop& game,
    const TestSupport::VirtualDesktop& desktop, const TestSupport::TempDir& home, const std::string& name)
{
    const ScreenPicture asked = game.ScreenWhen(NewPlayerAsked);
    ASSERT_TRUE(NewPlayerAsked(asked)) << "no new-player entry at the first start";
    TypeText(game, desktop, name);
    const ScreenPicture typed = play.Step(game, "new-player-typed");
    EXPECT_GT(NameTyped(asked)(typed), 0.02) << "the name does not show as it is typed";
    ASSERT_TRUE(game.ClickUntilSaid(kNewPlayerOk, "Main menu: its dialogs closed")) << "the entry stays";
    ASSERT_TRUE(MainMenuShown(game.ScreenWhen(MainMenuShown))) << "the menu stays dimmed";
    const Measure nameShown = ChangeFrom(asked, kNameX, kNameY, kNameW, kNameH);
    const ScreenPicture named = play.Step(game, "new-player-named", Above(nameShown, 0.05));
    EXPECT_GT(nameShown(named), 0.05) << "the menu shows no name";
    // The player's file is written a moment later, later still on a loaded machine.
    EXPECT_TRUE(WaitFor([&] { return !PlayerFile(home, name).empty(); }, kPatienceMs))
        << "no player's file holds the name";
    // Another program's XML reader takes the players' index and the player's file and reads the
    // name from both.
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(UserData(home), error))
        if (entry.path().extension() == ".xml")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    const TestSupport::ProgramRun read = ReadXmlElsewhere(desktop, files);
    EXPECT_EQ(read.status, 0) << read.err;
    std::vector<std::string> holding;
    std::istringstream lines(read.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("|" + name + "|") != std::string::npos)
            holding.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(holding, (std::vector<std::string> { "0.xml", "Profiles.xml" })) << read.out;
}

void ChooseTheDifficulty(PlayRecord& play, const GameOnDesktop& game)
{
    ASSERT_TRUE(MenuDimmed(game.ScreenWhen(MenuDimmed)))
        << "the difficulty choice is not over the dimmed menu";
    game.StillScreen(300, 300, 424, 260);
    const ScreenPicture choice = play.Step(game, "difficulty-choice");
    // A click given before the dialog had been on view for a moment acts on nothing: the player
    // clicks again.
    const Measure described = ChangeFrom(choice, 300, 360, 424, 120);
    EXPECT_TRUE(game.ClickUntil(kEasyBox, Above(described, 0.01))) << "the easy box did not take the clicks";
    const ScreenPicture easy = play.Step(game, "difficulty-easy", Above(described, 0.01));
    EXPECT_GT(described(easy), 0.01) << "the easy difficulty is not described";
    // OK takes the dialog away, and the menu fades out.
    ASSERT_TRUE(game.ClickUntilSaid(kDifficultyOk, "Main menu: fades out")) << "the difficulty dialog stayed";
}

void MeetASecondPlayer(PlayRecord& play, const GameOnDesktop& game,
    const TestSupport::VirtualDesktop& desktop, const TestSupport::TempDir& home,
    const std::string& takenName, const std::string& name)
{
    const ScreenPicture menu = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(MainMenuButton("NotYou"), "Main menu: the players' list shows"))
        << "\"not you?\" opened no players' dialog";
    const Measure list = ChangeFrom(menu, 370, 334, 286, 300);
    const ScreenPicture players = play.Step(game, "players",
        [&](const ScreenPicture& screen) { return MenuDimmed(screen) && list(screen) > 0.3; });
    EXPECT_TRUE(MenuDimmed(players)) << "the players' dialog is not over the dimmed menu";
    EXPECT_GT(list(players), 0.3) << "no players' list";
    // The list's frame goes on below its OK button.
    EXPECT_GT(WoodenShare(players, kPlayerListOk.x - 60, kPlayerListOk.y + 28, 120, 6), 0.8)
        << "OK is not inside the players' frame";
    ASSERT_TRUE(game.ClickUntilSaid(kNewPlayer, "Main menu: the new-player entry shows"))
        << "no new-player entry";
    ASSERT_TRUE(NewPlayerAsked(game.ScreenWhen(NewPlayerAsked))) << "the new-player entry does not show";
    // A name already taken: the red line shows above the name's frame, clear of its border.
    TypeText(game, desktop, takenName);
    const auto red = [](const ScreenPicture& screen, int y, int h) {
        int count = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int x = 362; x < 662; ++x) {
                const std::uint32_t pixel = screen.At(x, yy);
                count
                    += (pixel >> 16 & 0xff) > 200 && (pixel >> 8 & 0xff) < 90 && (pixel & 0xff) < 90 ? 1 : 0;
            }
        return count;
    };
    const ScreenPicture taken = play.Step(
        game, "name-taken", [&](const ScreenPicture& screen) { return red(screen, 280, 31) > 40; });
    EXPECT_GT(red(taken, 280, 31), 40) << "no red line for a taken name";
    EXPECT_EQ(red(taken, kEntryY - 9, 12), 0) << "the red line lies on the name's frame";
    std::vector<std::string> erase { "key", "--delay", "150" };
    erase.insert(erase.end(), takenName.size(), "BackSpace");
    desktop.XdotoolDo(erase);
    game.ScreenWhen([&](const ScreenPicture& screen) { return red(screen, 280, 31) == 0; });
    TypeText(game, desktop, name);
    play.Step(game, "second-player-typed");
    ASSERT_TRUE(game.ClickUntilSaid(kNewPlayerOk, "Main menu: its dialogs closed")) << "the entry stays";
    ASSERT_TRUE(MainMenuShown(game.ScreenWhen(MainMenuShown))) << "the menu stays dimmed";
    const Measure renamed = ChangeFrom(menu, kNameX, kNameY, kNameW, kNameH);
    const ScreenPicture second = play.Step(game, "second-player-named", Above(renamed, 0.05));
    EXPECT_GT(renamed(second), 0.05) << "the new name does not show";
    // However long, the name keeps clear of the lighthouse on the right.
    EXPECT_LT(ChangedShare(menu, second, kLighthouseX, kNameY, 30, kNameH), 0.05)
        << "the name runs into the lighthouse";
    EXPECT_TRUE(WaitFor([&] { return !PlayerFile(home, name).empty(); }, kPatienceMs))
        << "no player's file holds " << name;

    ASSERT_TRUE(game.ClickUntilSaid(MainMenuButton("NotYou"), "Main menu: the players' list shows"))
        << "\"not you?\" opened no players' dialog";
    game.ScreenWhen(Above(ChangeFrom(second, 370, 334, 286, 300), 0.3));
    game.Click(kFirstListedPlayer);
    Rest(500);
    play.Step(game, "first-player-chosen");
    ASSERT_TRUE(game.ClickUntilSaid(kPlayerListOk, "Main menu: its dialogs closed"))
        << "the players' dialog stays";
    ASSERT_TRUE(MainMenuShown(game.ScreenWhen(MainMenuShown))) << "the menu stays dimmed";
    const Measure back = ChangeFrom(second, kNameX, kNameY, kNameW, kNameH);
    const ScreenPicture first = play.Step(game, "first-player-again", Above(back, 0.05));
    EXPECT_GT(back(first), 0.05) << "the name did not change back";
}

void SeeTheLampRoomSlide(PlayRecord& play, const GameOnDesktop& game)
{
    // The slide of the lamp room lies centred in the window, so the lamp's glass comes to
    // (300, 290): lit, it is lamp yellow there.
    const Measure lampLight = [](const ScreenPicture& screen) {
        int count = 0;
        for (int y = 250; y < 330; ++y)
            for (int x = 270; x < 330; ++x) {
                const std::uint32_t pixel = screen.At(x, y);
                count += (pixel >> 16 & 0xff) > 200 && (pixel >> 8 & 0xff) > 160 && (pixel & 0xff) < 190 ? 1
                                                                                                         : 0;
            }
        return count / (60.0 * 80.0);
    };
    // The room itself is dark: the night behind its glass at the window's left (the other slides
    // are lit there, and brighten further while they give way).
    const Measure nightLeft = BrightnessOf(kWindowX + 10, kWindowY + 50, 60, 60);
    const Shows lampRoom = [&](const ScreenPicture& screen) {
        return Below(nightLeft, 60)(screen) && lampLight(screen) > 0.2;
    };
    // The four slides take six seconds each: the lamp room comes round within one turn.
    game.ScreenWhen(Below(nightLeft, 60), 2 * kPatienceMs);
    game.StillScreen(kWindowX, kWindowY, kWindowW, kWindowH);
    const ScreenPicture slide = play.Step(game, "slideshow-lamp-room", lampRoom);
    EXPECT_TRUE(lampRoom(slide)) << "the lamp room's slide shows no lamp";
}

void SeeTheLocationLoad(PlayRecord& play, const GameOnDesktop& game)
{
    // The location loads under a picture of the lighthouse at dusk; its bar is the brass plaque in
    // the lower right corner with a black caption on it (the loading's, then the skip button's).
    const Point bar = PropertyPoint("PX_SkipPos");
    const Measure face = BrightnessOf(bar.x - 90, bar.y - 12, 180, 24);
    const Measure dusk = BrightnessOf(0, 380, 600, 80);
    const auto letters = [bar](const ScreenPicture& screen) {
        return 180 * 24 - BrightPixels(screen, bar.x - 90, bar.y - 12, 180, 24, 60);
    };
    ASSERT_TRUE(game.Await("Location \"lighthouse\" loading")) << "the lighthouse does not load";
    ASSERT_TRUE(game.Await("Cut-scene \"PX_loading\": scene 1 begins"))
        << "no picture while the location loads";
    const std::vector<std::string> over = { "Cut-scene \"PX_loading\" skipped",
        "Cut-scene \"PX_loading\" ended", "Location \"lighthouse\" shown" };
    const Shows shown = [&](const ScreenPicture& screen) {
        return dusk(screen) > 60 && face(screen) > 100 && letters(screen) > 20;
    };
    const ScreenPicture loading = game.ScreenWhileUp(over, shown);
    // A lighthouse loaded at once ends the scene before a look showed it lit: the player missed it.
    if (!shown(loading)) {
        play.Note("SeeTheLocationLoad: the loading scene was over before a look showed it whole");
        if (!loading.pixels.empty())
            play.Keep(loading, "location-loading-missed");
        return;
    }
    play.Keep(loading, "location-loading");
    EXPECT_GT(dusk(loading), 60) << "no picture while the location loads";
    EXPECT_GT(face(loading), 100) << "no loading bar";
    EXPECT_GT(letters(loading), 20) << "no caption on the loading bar";
}

void OpenTheOptionsAndTheCredits(PlayRecord& play, const GameOnDesktop& game)
{
    const ScreenPicture menu = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(MainMenuButton("Options"), "Options shown")) << "no options";
    const Measure slider = ChangeFrom(menu, 362, 265, 300, 40);
    game.ScreenWhen([&](const ScreenPicture& screen) { return MenuDimmed(screen) && slider(screen) > 0.3; });
    // Looked at clear of the slideshow, which goes on changing behind the options.
    game.StillScreen(570, 265, 90, 100);
    const ScreenPicture options = play.Step(game, "menu-options");
    EXPECT_TRUE(MenuDimmed(options)) << "the options are not over the dimmed menu";
    EXPECT_GT(slider(options), 0.3) << "no music slider";
    ASSERT_TRUE(game.ClickUntilSaid(kOptionsCredits, "Credits shown")) << "the options' credits did not open";
    const Measure credited = ChangeFrom(options, 322, 214, 380, 450);
    const ScreenPicture credits = play.Step(game, "menu-options-credits", Above(credited, 0.3));
    EXPECT_GT(credited(credits), 0.3) << "no credits";
    ASSERT_TRUE(game.ClickUntilSaid(kCreditsBack, "Credits closed")) << "the credits stay";
    // The options as they were, looked at clear of the slideshow, which goes on changing behind them.
    const Measure panel = ChangeFrom(options, 570, 265, 90, 100);
    const Measure optionsBack = ChangeFrom(options, 430, 565, 165, 50);
    const ScreenPicture again = play.Step(game, "menu-options-again",
        [&](const ScreenPicture& screen) { return panel(screen) < 0.05 && optionsBack(screen) < 0.05; });
    EXPECT_LT(panel(again), 0.05) << "the credits did not come back to the options";
    EXPECT_LT(optionsBack(again), 0.05) << "the options' Back is not there again";
    ASSERT_TRUE(game.ClickUntilSaid(kOptionsBack, "Main menu: its dialogs closed")) << "the options stay";
    ASSERT_TRUE(MainMenuShown(game.ScreenWhen(MainMenuShown))) << "the menu does not show again";

    ASSERT_TRUE(game.ClickUntilSaid(MainMenuButton("Credits"), "Credits shown")) << "no credits";
    const Measure ownCredited = ChangeFrom(menu, 322, 214, 380, 450);
    const ScreenPicture ownCredits = play.Step(game, "menu-credits", Above(ownCredited, 0.3));
    EXPECT_GT(ownCredited(ownCredits), 0.3) << "no credits";
    ASSERT_TRUE(game.ClickUntilSaid(kCreditsBack, "Credits closed"))
        << "the credits did not close into the options";
    const ScreenPicture closed = play.Step(game, "menu-credits-closed", Below(panel, 0.05));
    EXPECT_LT(panel(closed), 0.05) << "the credits did not close into the options";
    ASSERT_TRUE(game.ClickUntilSaid(kOptionsBack, "Main menu: its dialogs closed")) << "the options stay";
    ASSERT_TRUE(MainMenuShown(game.ScreenWhen(MainMenuShown))) << "the menu does not show again";
    Rest(500);
}

void AnswerTheQuitQuestion(PlayRecord& play, const GameOnDesktop& game, bool quit)
{
    const ScreenPicture menu = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(MainMenuButton("Exit"), "Question \"CAPTION_CONFIRM_QUIT\" shown"))
        << "Exit did not ask";
    const Measure question = ChangeFrom(menu, 362, 186, 300, 300);
    const ScreenPicture asked
        = play.Step(game, quit ? "quit-asked-again" : "quit-asked", Above(question, 0.2));
    EXPECT_GT(question(asked), 0.2) << "Exit did not ask";
    // The question dims the menu as every other dialog of the menu does: the title and "not you?"
    // beside the box darken with the rest.
    const Point notYou = MainMenuButton("NotYou");
    const double title = Brightness(menu, 300, 40, 430, 50);
    const double notYouLit = Brightness(menu, notYou.x - 40, notYou.y - 10, 80, 20);
    // The dimming fades in: a slowed game is looked at until both have darkened, or the patience
    // runs out.
    const ScreenPicture dimmed = game.ScreenWhen([&](const ScreenPicture& screen) {
        return Brightness(screen, 300, 40, 430, 50) < title * 0.4
            && Brightness(screen, notYou.x - 40, notYou.y - 10, 80, 20) < notYouLit * 0.5;
    });
    EXPECT_LT(Brightness(dimmed, 300, 40, 430, 50), title * 0.4) << "the quit question does not dim the menu";
    EXPECT_LT(Brightness(dimmed, notYou.x - 40, notYou.y - 10, 80, 20), notYouLit * 0.5)
        << "\"not you?\" stays bright under the quit question";
    if (quit) {
        game.Click(kQuitOk);
        return;
    }
    ASSERT_TRUE(game.ClickUntilSaid(kQuitCancel, "Question \"CAPTION_CONFIRM_QUIT\" gone"))
        << "the quit question stays";
    ASSERT_TRUE(MainMenuShown(game.ScreenWhen(MainMenuShown))) << "the menu does not show again";
    Rest(500);
}

void StartANewGame(PlayRecord& play, const GameOnDesktop& game, const TestSupport::TempDir& home)
{
    const std::string photos = PhotoFolder(home);
    ASSERT_FALSE(photos.empty()) << "no photo left of the game";
    const ScreenPicture menu = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(MainMenuButton("Play"), "Question \"CAPTION_CONFIRM_NEW_GAME\" shown"))
        << "Play did not ask for a new game";
    const Measure question = ChangeFrom(menu, 312, 370, 400, 60);
    const ScreenPicture asked = play.Step(game, "new-game-asked",
        [&](const ScreenPicture& screen) { return MenuDimmed(screen) && question(screen) > 0.2; });
    EXPECT_TRUE(MenuDimmed(asked)) << "the question is not over the dimmed menu";
    EXPECT_GT(question(asked), 0.2) << "Play did not ask for a new game";
    // OK is the left one of the two buttons under the caption, 30 pixels lower than an in-game
    // confirmation's first button under the same caption.
    const Point below = InGameConfirmationOk("CAPTION_CONFIRM_NEW_GAME");
    ASSERT_GT(below.y, 370);
    ASSERT_TRUE(
        game.ClickUntilSaid({ 512 - PictureWidth("images/frontend/button_mini.png") / 2, below.y + 30 },
            "Difficulty choice shown"))
        << "OK did not start a new game";
    ChooseTheDifficulty(play, game);
    WatchTheIntroAndSkipIt(play, game);
    ASSERT_TRUE(game.Await("Location \"lighthouse\" shown", 2 * kPatienceMs)) << "the yard did not show";
    WatchTheFerrymansExchange(play, game);
    ASSERT_TRUE(HudShown(game.ScreenWhen(HudShown, 2 * kPatienceMs))) << "no HUD in the yard";
    play.Step(game, "new-game-yard");
    for (const std::string& folder : { photos, photos + "thumbs/" }) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            EXPECT_NE(entry.path().filename().string().rfind("photo_", 0), 0u)
                << "a photo of the game before stayed: " << entry.path();
    }
}

void PlayIntoTheYard(PlayRecord& play, const GameOnDesktop& game, const TestSupport::VirtualDesktop& desktop,
    const TestSupport::TempDir& home)
{
    ASSERT_NE(game.Window(), 0u) << game.Output();
    ASSERT_NO_FATAL_FAILURE(AwaitTheNewPlayerEntry(game));
    desktop.Focus(game.Window());
    Rest(1500);
    ASSERT_NO_FATAL_FAILURE(NameTheFirstPlayer(play, game, desktop, home, "Keeper"));
    ASSERT_TRUE(game.ClickUntilSaid(MainMenuButton("Play"), "Difficulty choice shown"))
        << "Play did not ask for the difficulty";
    ASSERT_NO_FATAL_FAILURE(ChooseTheDifficulty(play, game));
    ASSERT_NO_FATAL_FAILURE(WatchTheIntroAndSkipIt(play, game));
    ASSERT_NO_FATAL_FAILURE(ClickThePlaqueAsTheYardLoads(play, game));
    ASSERT_NO_FATAL_FAILURE(WatchTheFerrymansExchange(play, game));
    ASSERT_TRUE(HudShown(game.ScreenWhen(HudShown, 2 * kPatienceMs))) << "no HUD in the yard";
}

void ClickTheTextLink(PlayRecord& play, const GameOnDesktop& game, const FakeDesktopOpener& opener)
{
    const Point link = TextLinkCentre();
    ASSERT_GE(link.x, 0) << "no second link";
    game.Move(link);
    Rest(300);
    play.Step(game, "text-link");
    game.Click(link);
    EXPECT_TRUE(WaitFor([&] { return !opener.Opened().empty(); }, kPatienceMs)) << game.Log();
    EXPECT_EQ(opener.Opened(), "https://example.org/keepers-clock\n");
    game.Move({ 980, 740 });
    Rest(300);
}

void OpenTheExtraPagesAndCloseThem(PlayRecord& play, const GameOnDesktop& game, Point button)
{
    // The panel as the viewer places an 800 x 600 page, and its close button in the top right corner.
    constexpr int kPanelX = 112, kPanelY = 84, kPanelW = 800, kPanelH = 600;
    const int closeW = PictureWidth("images/hud/close.png");
    const int closeH = PictureWidth("images/hud/close.png", true);
    ASSERT_GT(closeW, 0) << "no close button picture";
    const Point close { kPanelX + kPanelW - closeW / 2, kPanelY + closeH / 2 };
    const ScreenPicture menu = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(button, "Main menu: the extra pages open"))
        << "the guide button opened nothing";
    const Measure panel = ChangeFrom(menu, kPanelX, kPanelY, kPanelW, kPanelH);
    game.ScreenWhen(Above(panel, 0.5));
    game.StillScreen(kPanelX, kPanelY, kPanelW, kPanelH);
    const ScreenPicture pages = play.Step(game, "extra-pages");
    EXPECT_GT(panel(pages), 0.5) << "the guide button opened no viewer";
    EXPECT_GT(ChangedShare(pages, menu, close.x - closeW / 2, close.y - closeH / 2, closeW, closeH), 0.2)
        << "no close button in the panel's corner";
    ASSERT_TRUE(game.ClickUntilSaid(close, "Main menu: its dialogs closed")) << "the viewer stays";
    const Measure back = ChangeFrom(menu, kPanelX + kPanelW / 2, kPanelY, kPanelW / 2, 100);
    ASSERT_TRUE(
        WaitFor([&] { return MainMenuShown(game.Screen()) && back(game.Screen()) < 0.1; }, kPatienceMs))
        << "the viewer stays";
    play.Step(game, "extra-pages-closed");
}

void ChooseTheNormalPlay(PlayRecord& play, const GameOnDesktop& game)
{
    const int cardHeight = PictureWidth("images/frontend/choice_normal.png", true);
    ASSERT_GT(cardHeight, 0) << "no card picture";
    // The normal play's card is centred at x = 313, the extra play's at x = 710.
    const Point normalOk { 313, 375 + cardHeight / 2 };
    const ScreenPicture menu = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(MainMenuButton("Play"), "Play-mode choice shown"))
        << "Play did not offer the play modes";
    const Measure cards = ChangeFrom(menu, 143, 120, 740, 500);
    game.ScreenWhen([&](const ScreenPicture& screen) { return MenuDimmed(screen) && cards(screen) > 0.3; });
    game.StillScreen(143, 120, 740, 500);
    const ScreenPicture choice = play.Step(game, "play-mode-choice");
    EXPECT_TRUE(MenuDimmed(choice)) << "the choice is not over the dimmed menu";
    EXPECT_GT(cards(choice), 0.3) << "Play did not offer the play modes";
    ASSERT_TRUE(game.ClickUntilSaid(normalOk, "Difficulty choice shown"))
        << "the normal play's OK did not lead on to the difficulty";
}

} // namespace PlayTest
