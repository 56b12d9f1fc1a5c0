#include "LighthouseSteps.h"

#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace PlayTest {

namespace {

// The workbench's lens jigsaw as its level file gives it: the popup's top left corner on the
// screen, where each piece lies (the centre of its picture, from the popup's corner) and where it
// belongs once the lens is whole: the piece the skip would fly in first goes where the skip puts
// it, and each neighbour beside it as its Neighboor entry says.
struct LensJigsaw {
    Point origin;
    std::map<std::string, Point> at;
    std::map<std::string, Point> place;
    std::vector<std::string> order; // the first piece, then the others as they join it

    static LensJigsaw Read()
    {
        LensJigsaw jigsaw;
        const std::string text = TestSupport::ReadFile(kStaged + "workbench/gameobjects.xml");
        std::smatch found;
        if (std::regex_search(text, found, std::regex(R"re(<GameObjects rect="(\d+),(\d+),(\d+),(\d+)")re")))
            jigsaw.origin = { std::stoi(found[1]) - std::stoi(found[3]) / 2,
                std::stoi(found[2]) - std::stoi(found[4]) / 2 };
        std::map<std::string, std::vector<std::pair<std::string, Point>>> neighbours;
        const std::regex piece(
            R"re(<GameObject name="([^"]+)" type="JigsawPuzzleObj">([\s\S]*?)</GameObject>)re");
        const std::regex neighbour(R"re(<Neighboor name="([^"]+)" point="(-?\d+),(-?\d+)")re");
        for (std::sregex_iterator it(text.begin(), text.end(), piece), end; it != end; ++it) {
            const std::string name = (*it)[1];
            // The piece's picture: its pos gives the depth after the place.
            std::smatch pos;
            if (std::regex_search(
                    text, pos, std::regex("<Anima name=\"" + name + R"re("[^>]*pos="(\d+),(\d+))re")))
                jigsaw.at[name] = { std::stoi(pos[1]), std::stoi(pos[2]) };
            const std::string body = (*it)[2];
            for (std::sregex_iterator n(body.begin(), body.end(), neighbour); n != end; ++n)
                neighbours[name].push_back({ (*n)[1], { std::stoi((*n)[2]), std::stoi((*n)[3]) } });
        }
        if (!std::regex_search(text, found,
                std::regex(R"re(auto_solve_obj_name="([^"]+)" auto_solve_obj_pos="(\d+),(\d+))re")))
            return jigsaw;
        jigsaw.place[found[1]] = { std::stoi(found[2]), std::stoi(found[3]) };
        jigsaw.order.push_back(found[1]);
        for (std::size_t next = 0; next < jigsaw.order.size(); ++next) {
            const std::string joined = jigsaw.order[next];
            for (const auto& [name, offset] : neighbours[joined]) {
                if (jigsaw.place.count(name) != 0)
                    continue;
                jigsaw.place[name] = { jigsaw.place[joined].x + offset.x, jigsaw.place[joined].y + offset.y };
                jigsaw.order.push_back(name);
            }
        }
        return jigsaw;
    }

    Point OnScreen(Point inPopup) const { return { origin.x + inPopup.x, origin.y + inPopup.y }; }

    // The middle of the whole lens: halfway between the pieces' places.
    Point Middle() const
    {
        Point sum;
        for (const auto& [name, at] : place) {
            sum.x += at.x;
            sum.y += at.y;
        }
        const int pieces = std::max(int(place.size()), 1);
        return { sum.x / pieces, sum.y / pieces };
    }
};

// The lens's four pieces dragged with the held-down pointer from where they lie to where they
// belong, the first where the skip would fly it; each one let go beside its neighbour snaps to it.
void FitTheLensTogether(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& open)
{
    LensJigsaw jigsaw = LensJigsaw::Read();
    ASSERT_EQ(jigsaw.order.size(), 4u) << "the workbench's jigsaw is not the lens of four pieces";
    ASSERT_EQ(jigsaw.at.size(), 4u) << "a piece of the lens has no picture";
    for (std::size_t dragged = 0; dragged < jigsaw.order.size(); ++dragged) {
        const std::string& piece = jigsaw.order[dragged];
        game.Drag(jigsaw.OnScreen(jigsaw.at[piece]), jigsaw.OnScreen(jigsaw.place[piece]));
        jigsaw.at[piece] = jigsaw.place[piece];
        if (dragged == 0) {
            Rest(300);
            const ScreenPicture moved = play.Step(game, "lens-piece-dragged");
            const Point home = jigsaw.OnScreen(jigsaw.place[piece]);
            EXPECT_GT(ChangedShare(open, moved, home.x - 30, home.y - 30, 60, 60), 0.3)
                << "the dragged piece is not where it was let go";
        }
    }
    Rest(300);
    const ScreenPicture fitted = play.Step(game, "lens-fitted");
    // The four pieces make one lens in the middle of the felt: its rim runs round where the pieces meet.
    const Point middle = jigsaw.OnScreen(jigsaw.Middle());
    EXPECT_GT(ChangedShare(open, fitted, middle.x - 100, middle.y - 100, 200, 200), 0.3)
        << "no lens on the felt";
}

} // namespace

void TakeTheLensHalfFromTheShelf(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& shelf)
{
    const Point half = InContainer("study", "shelf", "lens_right");
    game.Click(half);
    Rest(2500);
    const ScreenPicture taken = play.Step(game, "lens-half-taken");
    EXPECT_GT(ChangedShare(shelf, taken, half.x - 15, half.y - 15, 30, 30), 0.2)
        << "the lens half is still on the shelf";
    EXPECT_GT(ChangedShare(shelf, taken, PackSlot(1).x - 25, PackSlot(1).y - 25, 50, 50), 0.1)
        << "the lens half is not in the pack";
}

void TakeTheLensHalfInTheDarkAndMerge(PlayRecord& play, const GameOnDesktop& game)
{
    const Point half = AnimaPos("cellar", "lens_left");
    game.Move(half);
    Rest(1000);
    const ScreenPicture lit = play.Step(game, "lens-half-in-the-light");
    game.Click(half);
    Rest(1500);
    play.Step(game, "lens-halves-meet");
    Rest(2500);
    const ScreenPicture merged = play.Step(game, "lens-merged");
    EXPECT_GT(ChangedShare(lit, merged, half.x - 15, half.y - 15, 30, 30), 0.2)
        << "the lens half still lies there";
    // The slot of the first half now holds the whole lens; the slot after it is empty.
    const Point lens = PackSlot(1);
    const Point after = PackSlot(2);
    EXPECT_GT(ChangedShare(lit, merged, lens.x - 25, lens.y - 25, 50, 50), 0.1) << "the halves did not merge";
    EXPECT_LT(ChangedShare(lit, merged, after.x - 25, after.y - 25, 50, 50), 0.05)
        << "the second half stayed in a slot of its own";
}

void LayTheLensOnTheBench(PlayRecord& play, const GameOnDesktop& game)
{
    const Point bench = ObjectCentre("study", "bench");
    const ScreenPicture study = game.Screen();
    game.Click(bench);
    Rest(1000);
    EXPECT_LT(ChangedShare(study, game.Screen(), 192, 104, 640, 560), 0.2)
        << "the bench opened without the lens";
    game.Click(PackSlot(1));
    Rest(800);
    play.Step(game, "lens-carried");
    game.Click(bench);
    Rest(2500);
    const ScreenPicture open = play.Step(game, "workbench-open");
    EXPECT_GT(ChangedShare(study, open, 192, 104, 640, 560), 0.3) << "the workbench did not open";
    FitTheLensTogether(play, game, open);
    // The fitted lens closes the bench by itself.
    const bool closed
        = WaitFor([&] { return ChangedShare(study, game.Screen(), 192, 104, 640, 520) < 0.2; }, 10000);
    play.Step(game, "workbench-closed");
    EXPECT_TRUE(closed) << "the workbench did not close\n" << game.Log();
}

void SlideThePackAwayAndBack(PlayRecord& play, const GameOnDesktop& game)
{
    const Point lock = PackSlot(4);
    const Point slot = PackSlot(0);
    const ScreenPicture shown = game.Screen();
    game.Click(lock);
    game.Move({ 512, 300 });
    Rest(3500);
    const ScreenPicture away = play.Step(game, "pack-slid-away");
    EXPECT_GT(ChangedShare(shown, away, slot.x - 25, slot.y - 25, 50, 50), 0.2) << "the pack did not slide";
    game.Move({ lock.x, kScreenHeight - 1 });
    Rest(1500);
    game.Move(lock); // inside the pack, which stays while the pointer is in it
    Rest(1000);
    const ScreenPicture back = play.Step(game, "pack-back");
    EXPECT_LT(ChangedShare(shown, back, slot.x - 25, slot.y - 25, 50, 50), 0.1)
        << "the pack did not come back";
    game.Click(lock);
    game.Move({ 512, 300 });
    Rest(3500);
    const ScreenPicture kept = play.Step(game, "pack-locked");
    EXPECT_LT(ChangedShare(shown, kept, slot.x - 25, slot.y - 25, 50, 50), 0.1) << "the locked pack slid";
}

void WatchTheFishSwim(PlayRecord& play, const GameOnDesktop& game, Point flashLight, Point after)
{
    const Point tank = TankCentre("cellar");
    ASSERT_GE(tank.x, 0) << "the cellar has no tank";
    game.Click(flashLight);
    // Where the light falls the fish show; should none swim there, the light moves along the tank.
    double changed = 0;
    const int along[] = { 0, -130, 130, -230, 230 };
    for (int spot = 0; spot < 5 && changed <= 0.01; ++spot) {
        const Point lit { tank.x + along[spot], tank.y };
        game.Move(lit);
        Rest(1200);
        const std::string name = "fish-" + std::to_string(spot + 1);
        const ScreenPicture first = play.Step(game, name);
        Rest(1500);
        const ScreenPicture later = play.Step(game, name + "-later");
        changed = ChangedShare(first, later, lit.x - 50, lit.y - 40, 100, 80);
    }
    EXPECT_GT(changed, 0.01) << "no fish moves in the lit tank";
    game.Click(flashLight);
    game.Move(after);
    Rest(1200);
}

ScreenPicture SetHalfTheClocksDial(PlayRecord& play, const GameOnDesktop& game, DialPuzzle& dial)
{
    int x = 0, y = 0, w = 0, h = 0;
    dial.Area(x, y, w, h);
    const ScreenPicture study = game.Screen();
    game.Click(ObjectCentre("study", "clock"));
    Rest(2500);
    const ScreenPicture open = play.Step(game, "clock-open");
    EXPECT_GT(ChangedShare(study, open, x, y, w, h), 0.3) << "the clock's dial did not open";
    const int misplaced = dial.Misplaced();
    for (int swap = 0; swap < 2; ++swap) {
        Point from, to;
        if (!dial.NextSwap(from, to)) {
            ADD_FAILURE() << "the dial is solved already";
            break;
        }
        game.Click(from);
        Rest(600);
        if (swap == 0) {
            const ScreenPicture picked = play.Step(game, "dial-tile-picked");
            EXPECT_GT(ChangedShare(open, picked, from.x - 60, from.y - 60, 120, 120), 0.3)
                << "the picked-up tile does not show it";
        }
        game.Click(to);
        Rest(1500);
    }
    const ScreenPicture half = play.Step(game, "dial-half-set");
    EXPECT_LT(dial.Misplaced(), misplaced);
    EXPECT_GT(ChangedShare(open, half, x, y, w, h), 0.05) << "the tiles did not swap";
    game.Click({ 980, 420 }); // beside the popup: it closes
    Rest(2000);
    play.Step(game, "clock-closed");
    return half;
}

void FinishTheClocksDial(
    PlayRecord& play, const GameOnDesktop& game, DialPuzzle& dial, const ScreenPicture& half)
{
    int x = 0, y = 0, w = 0, h = 0;
    dial.Area(x, y, w, h);
    game.Click(ObjectCentre("study", "clock"));
    Rest(2500);
    const ScreenPicture again = play.Step(game, "clock-again");
    EXPECT_LT(ChangedShare(half, again, x, y, w, h), 0.02) << "the tiles are not where they were left";
    Point from, to;
    while (dial.NextSwap(from, to)) {
        game.Click(from);
        Rest(600);
        game.Click(to);
        Rest(1200);
    }
    const ScreenPicture set = play.Step(game, "dial-set");
    EXPECT_GT(ChangedShare(again, set, x, y, w, h), 0.05) << "the tiles did not swap";
    Rest(3500);
    const ScreenPicture given = play.Step(game, "gear-given");
    const Point slot = PackSlot(2); // after the oil can and the lens
    EXPECT_GT(ChangedShare(again, given, slot.x - 20, slot.y - 20, 40, 40), 0.2) << "no gear in the pack";
    EXPECT_GT(ChangedShare(set, given, x, y, w, h), 0.3) << "the clock's popup did not close";
}

} // namespace PlayTest
