// The game's message boxes on a desktop, as a player reads them: the publisher's two links are
// damaged, and as the main menu is built the game names each in a box, one after the other, while
// it waits for the answer. Each box lies inside the screen, on a desktop of the game's size and in
// full screen on a larger one, its long text broken into lines; the second shows its own text only,
// with nothing of the first box left around it. A damaged pack is named in one box, captioned with
// the maker's name, since the game's title cannot be read from it. A content box answered while a
// location loads gives the focus back to the game, whose loading scene then ends by itself.
#include "ChangedDemo.h"
#include "GameOnDesktop.h"
#include "MainMenuSteps.h"
#include "PlayRecord.h"
#include "PlaySupport.h"
#include "VirtualDesktop.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

namespace {

using namespace PlayTest;
using TestSupport::ReadFile;

constexpr const char* kTitle = "The Keeper's Clock";

struct Box {
    unsigned long window = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t colour = 0; // of its background

    bool Holds(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// A box of the game's beside its window that is placed and drawn: its place stayed the same over
// two looks, and its corners show one colour, not black (the box's own, which no screen of the
// game shows at both places). fits tells which box is looked for. Whether one showed in time.
bool BoxShows(const TestSupport::VirtualDesktop& desktop, unsigned long game,
    const std::function<bool(const Box&)>& fits, Box& box, ScreenPicture& screen)
{
    return WaitFor(
        [&] {
            Box look;
            if ((look.window = desktop.WindowNamed(kTitle, game)) == 0
                || !desktop.WindowOrigin(look.window, look.x, look.y)
                || !desktop.WindowSize(look.window, look.width, look.height) || !fits(look))
                return false;
            const bool same = look.window == box.window && look.x == box.x && look.y == box.y
                && look.width == box.width && look.height == box.height;
            box = look;
            if (!same)
                return false;
            screen = desktop.Shot();
            const int left = std::max(box.x + 2, 0);
            const int right = std::min(box.x + box.width - 3, screen.width - 1);
            const int top = std::max(box.y + 2, 0);
            const int bottom = std::min(box.y + box.height - 3, screen.height - 1);
            if (screen.pixels.empty() || left >= right || top >= bottom)
                return false;
            box.colour = screen.At(left, top);
            return (box.colour & 0xFFFFFFu) != 0 && screen.At(right, bottom) == box.colour;
        },
        kStartPatienceMs);
}

void ExpectInsideTheScreen(const Box& box, const ScreenPicture& screen, const std::string& which)
{
    EXPECT_GE(box.x, 0) << which;
    EXPECT_GE(box.y, 0) << which;
    EXPECT_LE(box.x + box.width, screen.width) << which;
    EXPECT_LE(box.y + box.height, screen.height) << which;
}

// Answers the box with the Return key, as a player who reads it and goes on.
void AnswerOk(const TestSupport::VirtualDesktop& desktop, const Box& box)
{
    desktop.Focus(box.window);
    desktop.XdotoolDo({ "key", "Return" });
}

TEST(MessageBoxPlayTest, LongBoxesFitTheScreenAndEachShowsItsOwnTextOnly)
{
    // The first link's closing tag mistyped as a whole description: its box names the file and
    // the tag in a line far wider than the screen. The second link holds no element: a shorter box,
    // which leaves part of the first one's place uncovered.
    std::string mistyped = ReadFile(QUORVIN_BINARY_DIR "/publisher/WebLink0.xml");
    const std::size_t end = mistyped.find("</Publisher>");
    ASSERT_NE(end, std::string::npos) << mistyped;
    mistyped.replace(end, std::string("</Publisher>").size(),
        "</Publisher_of_the_Keepers_Clock_whose_brass_logo_link_opens_the_games_web_page_from_the_bottom_"
        "of_the_main_menu_beside_the_slideshow_of_the_demo>");
    const ChangedDemo damaged({}, {},
        { { "publisher/WebLink0.xml", mistyped },
            { "publisher/WebLink1.xml", "<?xml version=\"1.0\"?>\n<!-- no link here -->\n" } });
    ASSERT_EQ(damaged.Error(), "");
    PlayRecord play;

    // The game's own screen size, and full screen (a new player's) on a larger desktop.
    for (const auto& [width, height] : { std::pair { 1024, 768 }, std::pair { 1280, 1024 } }) {
        const std::string desktopName = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(desktopName);
        TestSupport::VirtualDesktop desktop { width, height };
        ASSERT_TRUE(desktop.Ok()) << desktop.Error();
        TestSupport::TempDir home;
        TestSupport::TempDir scratch;
        // The publisher's links are read from the changed game's folder; the boxes are shown on the
        // desktop, as a player sees them.
        GameOnDesktop game(desktop, home, scratch.Str() + "/audio.raw", scratch.Str() + "/out.txt",
            damaged.Folder(), { "-ard=cwd" }, { "QUORVIN_MSGBOX=" });
        const unsigned long window = game.Window();
        ASSERT_NE(window, 0u) << game.Output();

        Box first;
        ScreenPicture firstScreen;
        ASSERT_TRUE(BoxShows(
            desktop, window, [](const Box&) { return true; }, first, firstScreen))
            << game.Output();
        play.Keep(firstScreen, desktopName + "-first-box");
        ExpectInsideTheScreen(first, firstScreen, "the first box");

        AnswerOk(desktop, first);
        Box second;
        ScreenPicture secondScreen;
        ASSERT_TRUE(BoxShows(
            desktop, window, [&](const Box& box) { return box.width < first.width; }, second, secondScreen))
            << game.Output();
        play.Keep(secondScreen, desktopName + "-second-box");
        ExpectInsideTheScreen(second, secondScreen, "the second box");
        // Where the first box was and the second is not, nothing of the first box stays.
        int uncovered = 0;
        int left = 0;
        for (int y = std::max(first.y, 0); y < std::min(first.y + first.height, secondScreen.height); ++y)
            for (int x = std::max(first.x, 0); x < std::min(first.x + first.width, secondScreen.width); ++x) {
                if (second.Holds(x, y))
                    continue;
                ++uncovered;
                left += secondScreen.At(x, y) == first.colour;
            }
        ASSERT_GT(uncovered, 0) << "the second box covers the first one's place";
        EXPECT_LT(left, uncovered / 20) << "of the first box's " << uncovered << " uncovered pixels";

        AnswerOk(desktop, second);
        const std::string errors = ReadFile((home.Path() / "Quorvin" / kTitle / "error_list.txt").string());
        EXPECT_EQ(Count(errors, "Web link: "), 2) << errors;
        EXPECT_NE(errors.find("WebLink0.xml"), std::string::npos) << errors;
        EXPECT_NE(errors.find("WebLink1.xml"), std::string::npos) << errors;
        EXPECT_TRUE(WaitFor([&] { return desktop.WindowNamed(kTitle, window) == 0; }, kPatienceMs))
            << "the second box stays";
        EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
    }
}

// A data.pak whose zip comment ends in an end-of-directory record of no entry yields nothing: the
// player sees one box, captioned "Quorvin", that names the pack; answered, the game ends, and it
// has written nothing but its log (no folder for a title it could not read).
TEST(MessageBoxPlayTest, APackThatYieldsNothingIsNamedInOneBoxCaptionedWithTheMakersName)
{
    namespace fs = std::filesystem;
    TestSupport::TempDir game;
    for (const char* file : { "quorvin", "quorvin_msgbox", "quorvin_crashbox", "localized.pak", "main.pak" })
        fs::copy_file(fs::path(QUORVIN_BINARY_DIR) / file, game.Path() / file);
    std::string pack = ReadFile(QUORVIN_BINARY_DIR "/data.pak");
    const std::string comment = "packed by hand " + std::string("PK\5\6") + std::string(18, '\0');
    pack[pack.size() - 2] = static_cast<char>(comment.size());
    pack[pack.size() - 1] = 0;
    game.Write("data.pak", pack + comment);

    TestSupport::VirtualDesktop desktop { 1024, 768 };
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    TestSupport::TempDir home;
    // Started in its own folder, as a player starts it, with the boxes shown on the desktop.
    auto run = std::async(std::launch::async, [&] {
        return desktop.RunOnDisplay("/bin/sh", { "-c", "cd \"$0\" && exec ./quorvin", game.Str() },
            { "XDG_DATA_HOME=" + home.Str(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                "QUORVIN_MSGBOX=" });
    });
    unsigned long box = 0;
    const bool shown = WaitFor([&] { return (box = desktop.WindowNamed("Quorvin")) != 0; }, kStartPatienceMs);
    PlayRecord play;
    play.Keep(desktop.Shot(), "damaged-pack-box");
    if (shown) {
        EXPECT_EQ(desktop.WindowNamed("Quorvin", box), 0u) << "one box";
        AnswerOk(desktop, Box { box });
    }
    const TestSupport::ProgramRun ended = run.get();
    ASSERT_TRUE(shown) << ended.err;
    EXPECT_EQ(ended.status, 3) << ended.err;
    EXPECT_EQ(ended.err.find("Message box"), std::string::npos) << "every box was shown:\n" << ended.err;
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(home.Path()))
        written.push_back(fs::relative(entry.path(), home.Path()).string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string> { "Quorvin", "Quorvin/quorvin.log" }));
    const std::string log = ReadFile((home.Path() / "Quorvin" / "quorvin.log").string());
    EXPECT_NE(
        log.find("The pack \"data.pak\" is damaged: its directory lists no entry. Install the game again "
                 "to replace it."),
        std::string::npos)
        << log;
}

// The pack with 64 bytes in the middle of the data of its entry `name` flipped, the entry's local
// header kept: the entry is listed, but reading it fails its check. Empty when the pack has no
// such entry.
std::string WithDataFlipped(std::string pack, const std::string& name)
{
    constexpr std::size_t kLocalHeader = 30; // bytes before the entry's name
    std::size_t at = pack.find(name);
    while (
        at != std::string::npos && (at < kLocalHeader || pack.compare(at - kLocalHeader, 4, "PK\3\4") != 0))
        at = pack.find(name, at + 1);
    if (at == std::string::npos)
        return {};
    const std::size_t header = at - kLocalHeader;
    const auto u16 = [&pack](std::size_t i) {
        return std::size_t(static_cast<unsigned char>(pack[i]))
            | std::size_t(static_cast<unsigned char>(pack[i + 1])) << 8;
    };
    const std::size_t stored = u16(header + 18) | u16(header + 20) << 16;
    const std::size_t data = at + name.size() + u16(header + 28);
    if (stored < 128 || data + stored > pack.size())
        return {};
    for (std::size_t i = data + stored / 2 - 32; i < data + stored / 2 + 32; ++i)
        pack[i] = static_cast<char>(~pack[i]);
    return pack;
}

// Whether a "Content error: " line of the log names part.
bool ContentErrorNames(const std::string& log, const std::string& part)
{
    const std::string error = "Content error: ";
    for (std::size_t at = log.find(error); at != std::string::npos; at = log.find(error, at + 1)) {
        if (log.substr(at, log.find('\n', at) - at).find(part) != std::string::npos)
            return true;
    }
    return false;
}

// The thimble's picture of the keeper's shelves is damaged in the pack: while the lighthouse loads,
// under its loading scene, the game names it in a content box. The player reads each box and
// answers it, and clicks nothing else: the game takes the focus back from each box it showed, and
// its loading scene ends by itself once the lighthouse has loaded, as it does without a box.
TEST(MessageBoxPlayTest, AfterAContentBoxTheLoadingLocationShowsByItself)
{
    const std::string thimble = "locations/lighthouse/shelves/pics/thimble.png";
    TestSupport::TempDir damaged;
    const std::string pack = WithDataFlipped(ReadFile(QUORVIN_BINARY_DIR "/data.pak"), thimble);
    ASSERT_FALSE(pack.empty()) << "data.pak has no entry " << thimble;
    damaged.Write("data.pak", pack);

    TestSupport::VirtualDesktop desktop { 1024, 768 };
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    TestSupport::TempDir home;
    TestSupport::TempDir scratch;
    PlayRecord play;
    // Started in the folder of the damaged pack, which the game takes before its own, with the
    // boxes shown on the desktop.
    GameOnDesktop game(desktop, home, scratch.Str() + "/audio.raw", scratch.Str() + "/out.txt", damaged.Str(),
        {}, { "QUORVIN_MSGBOX=" });
    const unsigned long window = game.Window();
    ASSERT_NE(window, 0u) << game.Output();
    ASSERT_NO_FATAL_FAILURE(AwaitTheNewPlayerEntry(game));
    desktop.Focus(window);
    Rest(1500);
    ASSERT_NO_FATAL_FAILURE(NameTheFirstPlayer(play, game, desktop, home, "Keeper"));
    ASSERT_TRUE(game.ClickUntilSaid(MainMenuButton("Play"), "Difficulty choice shown"))
        << "Play did not ask for the difficulty";
    ASSERT_NO_FATAL_FAILURE(ChooseTheDifficulty(play, game));
    ASSERT_TRUE(game.Await("Cut-scene \"PX_intro\": its skip button shows")) << "no intro to skip";
    ASSERT_TRUE(game.ClickUntilSaid(PropertyPoint("PX_SkipPos"), "Cut-scene \"PX_intro\" skipped"))
        << "the intro's skip button did not answer";
    ASSERT_TRUE(game.Await("Location \"lighthouse\" loading"))
        << "the lighthouse does not load after the intro";

    // Each box, found by its caption beside the game's window, is given the focus and answered
    // with Return, as a player reads it and goes on; the game's log says when it has the answer.
    // The boxes come one after the other while the lighthouse loads, and none once it shows.
    const std::string shown = "Location \"lighthouse\" shown";
    int answered = 0;
    for (int looks = 0; looks < 8 && !game.Said(shown); ++looks) {
        unsigned long box = 0;
        ASSERT_TRUE(
            WaitFor([&] { return game.Said(shown) || (box = desktop.WindowNamed(kTitle, window)) != 0; },
                2 * kPatienceMs))
            << "neither another box nor the lighthouse came up:\n"
            << game.LogAfter(game.Followed());
        if (box == 0)
            break;
        play.Keep(desktop.Shot(), "content-box-" + std::to_string(answered + 1));
        desktop.Focus(box);
        desktop.XdotoolDo({ "key", "Return" });
        ASSERT_TRUE(game.Await("A message box was answered")) << "the box took no answer";
        ++answered;
    }
    ASSERT_GE(answered, 1) << "no content box came while the lighthouse loaded";
    EXPECT_TRUE(game.Await(shown, 2 * kPatienceMs))
        << "the loading scene stayed after the boxes, though the game has the focus again";
    play.Step(game, "lighthouse-after-the-boxes");
    EXPECT_TRUE(ContentErrorNames(game.Log(), thimble)) << "no box named the damaged picture:\n"
                                                        << game.Log();
    EXPECT_EQ(Count(game.Output(), "Message box \""), 0) << "a box was not shown:\n" << game.Output();
    EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
}

} // namespace
