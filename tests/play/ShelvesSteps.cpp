#include "ShelvesSteps.h"

#include "LighthouseSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace PlayTest {

namespace {

const std::string kShelves = "shelves";
// The find left for last, on the far side of the shelves from the way out.
const std::string kLastFind = "candle";

// The find clicked where it lies; true once the log says it was taken, its middle has changed, as
// a taken find leaves it, and the list has struck its line out. A find still waiting for its line
// is not taken: the log says nothing, and the player tries it again later.
bool ClickTheFind(const GameOnDesktop& game, const std::string& find)
{
    const Point at = PicturePos(kShelves, find);
    const Point panel = PropertyPoint("GUI_PanelISPYPos");
    const ScreenPicture before = game.Screen();
    game.Click(at);
    if (!game.Await("Find \"" + kShelves + "." + find + "\" taken", 5000))
        return false;
    const Measure taken = ChangeAround(before, at, 12, 12);
    const Measure listed = ChangeFrom(before, panel.x - 250, panel.y - 58, 500, 116);
    const Shows found
        = [&](const ScreenPicture& screen) { return taken(screen) > 0.3 && listed(screen) > 0.001; };
    if (!found(game.ScreenWhen(found, 5000)))
        return false;
    game.StillScreen(panel.x - 250, panel.y - 58, 500, 116);
    return true;
}

// With the candle alone on the list, the hint's sparkles fly to it and burst there; the way out on
// the left stays as it was.
void HintAtTheLastFind(PlayRecord& play, const GameOnDesktop& game)
{
    const ScreenPicture before = game.Screen();
    game.Click(PropertyPoint("GUI_BtnHintPos"));
    const Measure atTheCandle = ChangeAround(before, PicturePos(kShelves, kLastFind), 80, 80);
    // The middle of the way out, where its indicator would show, clear of the HUD's buttons below.
    const Measure atTheExit = ChangeAround(before, ObjectCentre(kShelves, "to_study"), 60, 240);
    const ScreenPicture hinted = play.Step(game, "shelves-hint-candle", Above(atTheCandle, 0.05));
    EXPECT_GT(atTheCandle(hinted), 0.05) << "the hint's sparkles do not land on the candle";
    EXPECT_LT(atTheExit(hinted), 0.005) << "the hint points at the way out";
    Rest(1500);
}

// Arrived is the shelves' screen before any find.
void TakeTheUncoveredLensHalf(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& arrived)
{
    const Point half = AnimaPos(kShelves, "lens_right");
    const Measure shown = ChangeAround(arrived, half, 40, 40);
    const ScreenPicture uncovered = play.Step(game, "shelves-lens-uncovered", Above(shown, 0.2));
    EXPECT_GT(shown(uncovered), 0.2) << "no lens half shows once every find is found";
    game.Click(half);
    const Measure gone = ChangeAround(uncovered, half, 30, 30);
    const Measure packed = ChangeAround(uncovered, PackSlot(1), 50, 50);
    const ScreenPicture taken = play.Step(game, "lens-half-taken",
        [&](const ScreenPicture& screen) { return gone(screen) > 0.2 && packed(screen) > 0.1; });
    EXPECT_GT(gone(taken), 0.2) << "the lens half is still on the shelves";
    EXPECT_GT(packed(taken), 0.1) << "the lens half is not in the pack";
}

} // namespace

void SearchTheKeepersShelves(PlayRecord& play, const GameOnDesktop& game)
{
    const ScreenPicture study = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(ObjectCentre("study", "shelf_door"), "Level \"shelves\" shown"))
        << "the shelf did not lead up to the shelves";
    const Point panel = PropertyPoint("GUI_PanelISPYPos");
    const Measure led = ChangeFrom(study, 0, 60, kScreenWidth, 580);
    const Measure list = ChangeFrom(study, panel.x - 250, panel.y - 58, 500, 116);
    game.ScreenWhen([&](const ScreenPicture& screen) { return led(screen) > 0.3 && list(screen) > 0.2; });
    game.StillScreen(panel.x - 250, panel.y - 58, 500, 116);
    const ScreenPicture shelves = play.Step(game, "shelves");
    EXPECT_GT(led(shelves), 0.3) << "the shelf did not lead up to the shelves";
    EXPECT_GT(list(shelves), 0.2) << "no list on the shelves";
    EXPECT_LT(Brightness(shelves, 100, 60, 900, 540), Brightness(study, 100, 60, 900, 540))
        << "the shelves are no darker than the study";
    LookAtTheTasks(play, game, "shelves-tasks");

    // The finds in the order of the level file, all but the candle and the last three: nine are
    // listed, the others wait for a line, which the finds make as they are struck out.
    const std::vector<std::string> finds = SpyObjects(kShelves);
    ASSERT_GT(finds.size(), 9u) << "the shelves hide no more than the list shows";
    ASSERT_NE(std::find(finds.begin(), finds.end() - 3, kLastFind), finds.end() - 3)
        << "no candle on the list";
    std::vector<std::string> left;
    for (std::size_t i = 0; i + 3 < finds.size(); ++i) {
        if (finds[i] != kLastFind && !ClickTheFind(game, finds[i]))
            left.push_back(finds[i]);
    }
    play.Step(game, "shelves-first-look");
    // A click the busy game missed, or one on a find still waiting for its line, leaves it for
    // later; most are found. The lines struck out make room for the waiting finds.
    EXPECT_LE(left.size(), 3u) << "the listed finds were not found where they lie";
    Rest(3000);
    left.insert(left.end(), finds.end() - 3, finds.end());
    for (const std::string& find : left)
        EXPECT_TRUE(ClickTheFind(game, find)) << find << " was not found where it lies";
    HintAtTheLastFind(play, game);
    EXPECT_TRUE(ClickTheFind(game, kLastFind)) << kLastFind << " was not found where it lies";
    TakeTheUncoveredLensHalf(play, game, shelves);

    const ScreenPicture taken = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(ObjectCentre(kShelves, "to_study"), "Level \"study\" shown"))
        << "the way past the cabinet did not lead back to the study";
    game.ScreenWhen(Above(ChangeFrom(taken, 0, 60, kScreenWidth, 580), 0.3));
    StudyShown(game);
    play.Step(game, "back-from-the-shelves");
}

} // namespace PlayTest
