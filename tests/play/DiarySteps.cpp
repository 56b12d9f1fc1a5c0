#include "DiarySteps.h"
#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace PlayTest {

namespace {

// The open book's pages area and the cover around it, from the staged Diary.xml.
constexpr int kPagesX = 112, kPagesY = 124, kPagesW = 800, kPagesH = 520;

std::string ReadStaged(const std::string& relative)
{
    return TestSupport::ReadFile(kStaged + "../../" + relative);
}

// The centre of a rectangle attribute (centre form) of the element whose attribute key has value.
Point CentreOf(const std::string& file, const std::string& key, const std::string& value)
{
    const std::regex element(
        "<[A-Za-z]+[^>]*\\b" + key + "=\"" + value + "\"[^>]*\\brect=\"(-?\\d+) (-?\\d+) \\d+ \\d+\"");
    std::smatch match;
    const std::string text = ReadStaged(file);
    if (!std::regex_search(text, match, element))
        return {};
    return { std::stoi(match[1]), std::stoi(match[2]) };
}

Point Bookmark(const std::string& name)
{
    return CentreOf("locations/!Diary/Diary.xml", "name", name);
}

double BookChange(const ScreenPicture& a, const ScreenPicture& b)
{
    return ChangedShare(a, b, kPagesX, kPagesY, kPagesW, kPagesH);
}

// The middle of the keeper's words in the diary's monolog: its box hangs above the text's anchor,
// centred on it ("CB"), one or two lines high.
Point KeepersWords()
{
    const std::regex anchor("pos=\"(\\d+),(\\d+)\"");
    std::smatch match;
    const std::string text = ReadStaged("locations/lighthouse/study/Dialogs/Keeper_diary_monolog.xml");
    if (!std::regex_search(text, match, anchor))
        return {};
    return { std::stoi(match[1]), std::stoi(match[2]) - 25 };
}

// The share of the keeper's words' box that is blue: their box is dark blue, unlike the book's
// pages and cover and the study around it.
double BlueShare(const ScreenPicture& screen, Point words)
{
    if (screen.pixels.empty())
        return 0;
    int blue = 0;
    int all = 0;
    for (int y = words.y - 20; y < words.y + 20; y += 2)
        for (int x = words.x - 100; x < words.x + 100; x += 2) {
            const std::uint32_t pixel = screen.At(x, y);
            blue += int(pixel & 0xff) > int(pixel >> 16 & 0xff) + 20 ? 1 : 0;
            ++all;
        }
    return double(blue) / all;
}

// On the first spread the sea page lies left (the yard's bottle is found before its lantern); its
// sketch opens the keeper's sea chart over the book, and a click anywhere puts it away.
void LookAtTheSeaChart(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& first)
{
    const Point sketch = CentreOf("locations/!Diary/Diary.xml", "id", "chart");
    game.Click({ kPagesX + sketch.x, kPagesY + sketch.y });
    const Measure opened = ChangeFrom(first, 412, 260, 200, 140);
    const ScreenPicture chart = play.Step(game, "diary-sea-chart", Above(opened, 0.5));
    // Drawn as a diary picture of the photo settings: a little above the middle, across both pages.
    EXPECT_GT(opened(chart), 0.5) << "the sea chart did not open";
    EXPECT_LT(ChangedShare(first, chart, kPagesX, 560, kPagesW, 80), 0.02)
        << "the chart is not in the middle";
    game.Click({ 800, 200 });
    const Measure book = ChangeFrom(first, kPagesX, kPagesY, kPagesW, kPagesH);
    const ScreenPicture back = play.Step(game, "diary-sea-chart-closed", Below(book, 0.02));
    EXPECT_LT(book(back), 0.02) << "the chart stayed, or the book changed under it";
}

} // namespace

ScreenPicture ReadTheKeepersDiary(PlayRecord& play, const GameOnDesktop& game)
{
    // The study as it stands once what came before (the task page, a new task's sparkle by the
    // HUD's buttons) has settled: the diary button's notice is measured against it.
    const ScreenPicture study = game.StillScreen(0, 440, 140, 328);
    game.Click(ObjectCentre("study", "diary"));
    // The keeper's words as the log names them: one speech.
    const std::string monolog = "study/Dialogs/Keeper_diary_monolog.xml\": speech 1 of 1 (keeper) ";
    const std::vector<std::string> spoke = { monolog + "leaves", monolog + "has gone" };
    if (const auto spoken = game.Await(monolog + "shows in full"); !spoken) {
        ADD_FAILURE() << "the keeper's voice did not speak: " << spoken.message();
        return {};
    }
    // The keeper's voice speaks low on the left, where his note's page lies in the open book.
    const Point words = KeepersWords();
    const Measure spoken = ChangeFrom(study, words.x - 100, words.y - 20, 200, 40);
    // The page come lights the HUD's diary button with its notice.
    const Measure notice = ChangeAround(study, HudButton("diary"), 72, 72);
    const LogMark talking = game.Followed();
    const ScreenPicture speaking = play.Keep(
        game.ScreenWhileUp(talking, spoke,
            [&](const ScreenPicture& screen) { return spoken(screen) > 0.3 && notice(screen) > 0.15; }),
        "diary-on-desk");
    EXPECT_GT(spoken(speaking), 0.3) << "the keeper's voice did not speak";
    EXPECT_GT(notice(speaking), 0.15) << "the diary button shows no notice of the page that came";

    // Opened while he speaks: his words stay over the page that the desk gave. He speaks for some
    // seconds only: the player opens the book and clicks his words at once.
    const bool stillSpeaking = !game.LoggedAnyOf(talking, spoke);
    game.Click(HudButton("diary"), 0);
    LogMark book = talking;
    if (const auto open = game.AwaitLog(book, "Diary opened"); !open) {
        ADD_FAILURE() << "the HUD's diary button opened nothing: " << open.message();
        return {};
    }
    const Measure opened = ChangeFrom(study, kPagesX, kPagesY, kPagesW, kPagesH);
    // The fade dims the study around the book.
    const Measure side = BrightnessOf(0, 300, 60, 200);
    // His words lie in their blue box below the pages' text.
    const Measure wordsShown = [words](const ScreenPicture& screen) { return BlueShare(screen, words); };
    const ScreenPicture heard = game.ScreenWhileUp(talking, spoke, [&](const ScreenPicture& screen) {
        return opened(screen) > 0.5 && side(screen) + 10 < side(study) && wordsShown(screen) > 0.4;
    });
    if (!stillSpeaking || heard.pixels.empty()) {
        play.Note("ReadTheKeepersDiary: the keeper had ended his words before a look showed them over the "
                  "open diary");
    } else {
        play.Keep(heard, "diary-keeper-speaks");
        EXPECT_GT(opened(heard), 0.5) << "the diary did not open over the study";
        EXPECT_LT(side(heard) + 10, side(study)) << "the study is not dimmed behind the diary";
        EXPECT_GT(wordsShown(heard), 0.4) << "the keeper's words did not stay over the open diary";
    }
    // A click on his words skips them, while the log says they show; the book stays open.
    if (!game.LoggedAnyOf(talking, spoke)) {
        game.Click(words, 0);
        // Sent off, his words leave, or go at once (within a frame, their leaving unseen).
        LogMark left = talking;
        EXPECT_GE(game.AwaitFirstOf(left, spoke), 0) << "the keeper's words stay after the click on them";
    }
    LogMark gone = talking;
    if (const auto ended = game.AwaitLog(gone, monolog + "has gone"); !ended) {
        ADD_FAILURE() << "the keeper's words stay: " << ended.message();
        return {};
    }
    game.Followed().at = std::max(gone.at, book.at);
    game.ScreenWhen(Below(wordsShown, 0.05));
    game.StillScreen(kPagesX, kPagesY, kPagesW, kPagesH);
    const ScreenPicture open = play.Step(game, "diary-open");
    EXPECT_LT(wordsShown(open), 0.05) << "the keeper's words stayed after the click";
    EXPECT_GT(BookChange(study, open), 0.5) << "the click on the words closed the diary";

    // The last page found (the desk's, the third) opened the second spread; the brass corner on the
    // left turns back to the first. The page is caught standing up.
    game.Click(Bookmark("prev"), 0);
    const ScreenPicture turning
        = play.Step(game, "diary-turning", Above(ChangeFrom(open, kPagesX, kPagesY, kPagesW, kPagesH), 0.05));
    // Looked at again a moment on: a turn already over at the first look moves no more.
    const ScreenPicture turningLater = play.Step(game, "diary-turning-later",
        Above(ChangeFrom(turning, kPagesX, kPagesY, kPagesW, kPagesH), 0.02), kPatienceMs / 6);
    game.StillScreen(kPagesX, kPagesY, kPagesW, kPagesH);
    const ScreenPicture first = play.Step(game, "diary-first-spread");
    EXPECT_GT(BookChange(open, turning), 0.05) << "no page moved";
    // A frame of a slowed game (a sanitizer build, a busy machine) can take longer than the whole
    // turn: the page is then only ever seen turned, and the turn itself is left to the diary's
    // page-turn tests.
    if (BookChange(turning, first) > 0.05) {
        EXPECT_GT(BookChange(turning, turningLater), 0.02) << "the page stood still while turning";
    }
    EXPECT_GT(BookChange(open, first), 0.3) << "the first spread shows the same as the second";

    LookAtTheSeaChart(play, game, first);

    // The ribbon of the third page jumps back to the second spread.
    game.Click(Bookmark("ribbon_3"));
    const Measure unlikeThird = ChangeFrom(open, kPagesX, kPagesY, kPagesW, kPagesH);
    const ScreenPicture jumped = play.Step(game, "diary-ribbon-3", Below(unlikeThird, 0.05));
    EXPECT_LT(unlikeThird(jumped), 0.05) << "the ribbon did not lead to the third page";

    // A click beside the book closes it; the study comes back as it was once the fade is out, and
    // the diary button's notice, read, fades with it.
    EXPECT_TRUE(game.ClickUntilSaid({ 40, 40 }, "Diary closed")) << "a click beside the book left it open";
    const Measure unlikeStudy = ChangeFrom(study, 0, 100, kScreenWidth, 500);
    const ScreenPicture closed = play.Step(game, "diary-closed",
        [&](const ScreenPicture& screen) { return unlikeStudy(screen) < 0.05 && notice(screen) < 0.05; });
    EXPECT_LT(unlikeStudy(closed), 0.05) << "the diary did not close";
    EXPECT_LT(notice(closed), 0.05) << "the notice stays once the diary has been read";
    return first;
}

void FindThePagesAgain(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& firstSpread)
{
    const ScreenPicture study = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(HudButton("diary"), "Diary opened")) << "the diary did not open";
    const Measure unlike = ChangeFrom(firstSpread, kPagesX, kPagesY, kPagesW, kPagesH);
    const ScreenPicture open = play.Step(game, "diary-after-restart", Below(unlike, 0.05));
    EXPECT_LT(unlike(open), 0.05) << "the diary lost its pages";
    EXPECT_TRUE(game.ClickUntilSaid({ 40, 40 }, "Diary closed")) << "a click beside the book left it open";
    play.Step(game, "diary-closed-again", Below(ChangeFrom(study, 0, 100, kScreenWidth, 500), 0.05));
}

} // namespace PlayTest
