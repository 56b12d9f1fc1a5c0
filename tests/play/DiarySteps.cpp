#include "DiarySteps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace PlayTest {

namespace {

// The open book's pages area and the cover around it, from the staged Diary.xml.
constexpr int kPagesX = 112, kPagesY = 124, kPagesW = 800, kPagesH = 520;

std::string ReadStaged(const std::string& relative)
{
    std::ifstream in(kStaged + "../../" + relative);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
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

Point DiaryButton()
{
    return CentreOf("guis/game_menu/game_buttons.xml", "id", "diary");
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

double WordsChange(const ScreenPicture& a, const ScreenPicture& b, Point words)
{
    return ChangedShare(a, b, words.x - 100, words.y - 20, 200, 40);
}

// On the first spread the sea page lies left (the yard's bottle is found before its lantern); its
// sketch opens the keeper's sea chart over the book, and a click anywhere puts it away.
void LookAtTheSeaChart(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& first)
{
    const Point sketch = CentreOf("locations/!Diary/Diary.xml", "id", "chart");
    game.Click({ kPagesX + sketch.x, kPagesY + sketch.y });
    Rest(800);
    const ScreenPicture chart = play.Step(game, "diary-sea-chart");
    // Drawn as a diary picture of the photo settings: a little above the middle, across both pages.
    EXPECT_GT(ChangedShare(first, chart, 412, 260, 200, 140), 0.5) << "the sea chart did not open";
    EXPECT_LT(ChangedShare(first, chart, kPagesX, 560, kPagesW, 80), 0.02)
        << "the chart is not in the middle";
    game.Click({ 800, 200 });
    Rest(800);
    const ScreenPicture back = play.Step(game, "diary-sea-chart-closed");
    EXPECT_LT(BookChange(first, back), 0.02) << "the chart stayed, or the book changed under it";
}

} // namespace

ScreenPicture ReadTheKeepersDiary(PlayRecord& play, const GameOnDesktop& game)
{
    const ScreenPicture study = game.Screen();
    game.Click(ObjectCentre("study", "diary"));
    Rest(1000);
    const ScreenPicture speaking = play.Step(game, "diary-on-desk");
    // The keeper's voice speaks low on the left, where his note's page lies in the open book.
    const Point words = KeepersWords();
    EXPECT_GT(WordsChange(study, speaking, words), 0.3) << "the keeper's voice did not speak";

    // Opened while he speaks: his words stay over the page that the desk gave.
    game.Click(DiaryButton());
    Rest(1500);
    const ScreenPicture heard = play.Step(game, "diary-keeper-speaks");
    EXPECT_GT(BookChange(study, heard), 0.5) << "the diary did not open over the study";
    // The fade dims the study around the book.
    EXPECT_LT(Brightness(heard, 0, 300, 60, 200) + 10, Brightness(study, 0, 300, 60, 200))
        << "the study is not dimmed behind the diary";
    // A click on his words skips them; the book stays open.
    game.Click(words);
    Rest(1200);
    const ScreenPicture open = play.Step(game, "diary-open");
    EXPECT_GT(WordsChange(heard, open, words), 0.3) << "the keeper's words stayed after the click";
    EXPECT_GT(BookChange(study, open), 0.5) << "the click on the words closed the diary";
    EXPECT_LT(ChangedShare(heard, open, kPagesX, kPagesY, kPagesW, 380), 0.02)
        << "the page under the words changed";

    // The last page found (the desk's, the third) opened the second spread; the brass corner on the
    // left turns back to the first. The page is caught standing up.
    game.Click(Bookmark("prev"), 0);
    Rest(150);
    const ScreenPicture turning = play.Step(game, "diary-turning");
    Rest(120);
    const ScreenPicture turningLater = play.Step(game, "diary-turning-later");
    Rest(1000);
    const ScreenPicture first = play.Step(game, "diary-first-spread");
    EXPECT_GT(BookChange(open, turning), 0.05) << "no page moved";
    EXPECT_GT(BookChange(turning, first), 0.05) << "the page did not move on";
    EXPECT_GT(BookChange(turning, turningLater), 0.02) << "the page stood still while turning";
    EXPECT_GT(BookChange(open, first), 0.3) << "the first spread shows the same as the second";

    LookAtTheSeaChart(play, game, first);

    // The ribbon of the third page jumps back to the second spread.
    game.Click(Bookmark("ribbon_3"));
    Rest(1200);
    const ScreenPicture jumped = play.Step(game, "diary-ribbon-3");
    EXPECT_LT(BookChange(open, jumped), 0.05) << "the ribbon did not lead to the third page";

    // A click beside the book closes it; the study comes back as it was once the fade is out.
    game.Click({ 40, 40 });
    Rest(1800);
    const ScreenPicture closed = play.Step(game, "diary-closed");
    EXPECT_LT(ChangedShare(study, closed, 0, 100, kScreenWidth, 500), 0.05) << "the diary did not close";
    return first;
}

void FindThePagesAgain(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& firstSpread)
{
    game.Click(DiaryButton());
    Rest(1500);
    const ScreenPicture open = play.Step(game, "diary-after-restart");
    EXPECT_LT(BookChange(firstSpread, open), 0.05) << "the diary lost its pages";
    game.Click({ 40, 40 });
    Rest(1800);
    play.Step(game, "diary-closed-again");
}

} // namespace PlayTest
