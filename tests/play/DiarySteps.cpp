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

} // namespace

ScreenPicture ReadTheKeepersDiary(PlayRecord& play, const GameOnDesktop& game)
{
    game.Click(ObjectCentre("study", "diary"));
    Rest(1000);
    const ScreenPicture study = play.Step(game, "diary-on-desk");

    game.Click(DiaryButton());
    Rest(1500);
    const ScreenPicture open = play.Step(game, "diary-open");
    EXPECT_GT(BookChange(study, open), 0.5) << "the diary did not open over the study";
    // The fade dims the study around the book.
    EXPECT_LT(Brightness(open, 0, 300, 60, 200) + 10, Brightness(study, 0, 300, 60, 200))
        << "the study is not dimmed behind the diary";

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
