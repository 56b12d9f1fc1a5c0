#include "LighthouseSteps.h"

#include "PointerSteps.h"

#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace PlayTest {

namespace {

// Where the keeper's spoken lines show: their box over the middle of the screen's bottom edge,
// above the belt pack.
constexpr int kLineX = 212, kLineY = 540, kLineW = 600, kLineH = 130;

// Where the task page writes its tasks, one under the other: below its title, on the paper in the
// middle of the screen.
constexpr int kTasksX = 292, kTasksY = 276, kTasksW = 440, kTasksH = 300;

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
// belong, the first where the skip would fly it; each one let go beside its neighbour snaps to it,
// the last one dropped a little short of its place.
void FitTheLensTogether(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& open)
{
    LensJigsaw jigsaw = LensJigsaw::Read();
    ASSERT_EQ(jigsaw.order.size(), 4u) << "the workbench's jigsaw is not the lens of four pieces";
    ASSERT_EQ(jigsaw.at.size(), 4u) << "a piece of the lens has no picture";
    for (std::size_t dragged = 0; dragged < jigsaw.order.size(); ++dragged) {
        const std::string& piece = jigsaw.order[dragged];
        const Point from = jigsaw.OnScreen(jigsaw.at[piece]);
        const Point home = jigsaw.OnScreen(jigsaw.place[piece]);
        const bool last = dragged + 1 == jigsaw.order.size();
        const Point drop = last ? Point { home.x + 30, home.y + 25 } : home;
        const ScreenPicture before = game.Screen();
        game.Drag(from, drop);
        // The piece has left where it lay and lies where it was let go; a drag the busy game did
        // not follow leaves the piece where it was, and the player drags it again.
        const Measure left = ChangeAround(before, from, 30, 30);
        const Measure arrived = ChangeAround(before, home, 60, 60);
        const Shows moved
            = [&](const ScreenPicture& screen) { return left(screen) > 0.3 && arrived(screen) > 0.3; };
        if (!moved(game.ScreenWhen(moved, 5000)) && left(game.Screen()) < 0.05)
            game.Drag(from, drop);
        jigsaw.at[piece] = jigsaw.place[piece];
        if (dragged == 0) {
            const ScreenPicture shown = play.Step(game, "lens-piece-dragged", moved);
            EXPECT_GT(ChangeAround(open, home, 60, 60)(shown), 0.3)
                << "the dragged piece is not where it was let go";
        }
    }
    // The four pieces make one lens in the middle of the felt: its rim runs round where the pieces meet.
    const Point middle = jigsaw.OnScreen(jigsaw.Middle());
    const Measure lens = ChangeAround(open, middle, 200, 200);
    const ScreenPicture fitted = play.Step(game, "lens-fitted", Above(lens, 0.3));
    EXPECT_GT(lens(fitted), 0.3) << "no lens on the felt";
}

// A tile of the clock's dial moved by the player: the one at from picked up, which shows it lifted,
// then put down on to. With a record, the lifted tile's screen is kept and checked. Returns once
// the tile was put down.
void MoveTile(const GameOnDesktop& game, Point from, Point to, PlayRecord* play, const ScreenPicture& open)
{
    const ScreenPicture before = game.Screen();
    game.Click(from);
    const Measure lifted = ChangeAround(before, from, 120, 120);
    game.ScreenWhen(Above(lifted, 0.3));
    if (play != nullptr) {
        const ScreenPicture kept = play->Step(game, "dial-tile-picked", Above(lifted, 0.3));
        EXPECT_GT(ChangeAround(open, from, 120, 120)(kept), 0.3) << "the picked-up tile does not show it";
    }
    game.Click(to);
}

// Two tiles of the dial swapped (see MoveTile), and the dial left to settle before the next swap.
void SwapTiles(const GameOnDesktop& game, Point from, Point to, PlayRecord* play, const ScreenPicture& open)
{
    const ScreenPicture before = game.Screen();
    MoveTile(game, from, to, play, open);
    game.ScreenWhen(Above(ChangeAround(before, to, 120, 120), 0.3));
    game.StillScreen(std::min(from.x, to.x) - 65, std::min(from.y, to.y) - 65, std::abs(from.x - to.x) + 130,
        std::abs(from.y - to.y) + 130);
}

Point SkipButton(const std::string& popup)
{
    // A popup's skip button: centred under the popup, 30 pixels above its bottom edge.
    const std::string level = TestSupport::ReadFile(kStaged + popup + "/gameobjects.xml");
    std::smatch found;
    if (!std::regex_search(level, found, std::regex(R"re(<GameObjects rect="(\d+),(\d+),(\d+),(\d+)")re")))
        return {};
    return { std::stoi(found[1]), std::stoi(found[2]) + std::stoi(found[4]) / 2 - 30 };
}

bool SkipChargeGrew(const ScreenPicture& earlier, const ScreenPicture& later, Point skip)
{
    // The lit plank covers the dark one from the left as the charge grows: the left part of the
    // button changes while the right end stays dark.
    return ChangeAround(earlier, { skip.x - 30, skip.y }, 50, 30)(later) > 0.1;
}
} // namespace

void ClickOnceOnTheSand(PlayRecord& play, const GameOnDesktop& game)
{
    const Point sand { 480, 610 };
    game.Move(sand);
    Rest(500);
    const ScreenPicture calm = game.Screen();
    // The log says the click was answered; the puff lives for two thirds of a second of the game's
    // time: it is looked for in its own small area, which is read quickly. A busy machine may end
    // it before a look shows it.
    const int side = 60;
    const Measure puff = ChangeAround(calm, sand, side, side);
    const auto look = [&] { return game.ScreenOf(sand.x - side / 2, sand.y - side / 2, side, side); };
    LogMark clicked = game.Mark();
    game.Click(sand, 0);
    ASSERT_TRUE(game.AwaitLog(clicked, "A click on nothing answered where it fell"))
        << "a click on nothing is not answered";
    ScreenPicture answered;
    WaitFor(
        [&] {
            answered = look();
            return puff(answered) > 0.03;
        },
        kPatienceMs / 3);
    play.KeepShortLived(answered, Above(puff, 0.03), "missed-click-answered",
        "ClickOnceOnTheSand: the puff where the click fell was over before a look showed it");
    EXPECT_TRUE(WaitFor([&] { return puff(look()) < 0.01; }, kPatienceMs)) << "the answer stays";
    // Apart from the hasty clicks after it, by more than the second that counts them together.
    Rest(1500);
}

void ClickHastilyOnTheSand(PlayRecord& play, const GameOnDesktop& game)
{
    // Bare sand between the crab and the anchor, above the hidden-object list.
    const Point sand { 480, 610 };
    game.Move(sand);
    Rest(500);
    const ScreenPicture calm = game.Screen();
    // The pointer circles round a point left of the clicks, drifting away from them. A game slowed
    // by a busy machine may take the clicks of one burst in fewer frames than it counts: the hasty
    // player goes on clicking until the squall comes.
    // The squall blows round the pointer for a few seconds and drifts off with it: it is looked for
    // in its area alone, which is read quickly enough to see it on a busy machine too. Its screen is
    // kept as read, the rest of it black.
    const int squallX = sand.x - 260, squallY = sand.y - 170, squallW = 420, squallH = 340;
    const Measure squall = ChangeFrom(calm, squallX, squallY, squallW, squallH);
    // Each click's own small answer is no squall: the squall is the one that comes with the
    // pointer taken.
    const auto takenAway = [&] {
        const Point at = game.Pointer();
        return std::abs(at.x - sand.x) + std::abs(at.y - sand.y) > 20;
    };
    ScreenPicture punished;
    bool blown = false;
    LogMark bursts = game.Mark();
    for (int burst = 0; burst < 3 && !blown; ++burst) {
        game.ClickHastily(sand, 10, 60);
        blown = WaitFor(
            [&] {
                punished = game.ScreenOf(squallX, squallY, squallW, squallH);
                return Above(squall, 0.02)(punished) && takenAway();
            },
            kPatienceMs / 3);
    }
    play.Keep(punished, "hasty-clicks-punished");
    const Point taken = game.Pointer();
    EXPECT_GT(squall(punished), 0.02) << "the hasty clicks went unpunished, or unseen";
    EXPECT_GT(std::abs(taken.x - sand.x) + std::abs(taken.y - sand.y), 20) << "the pointer was not taken";
    // Some seconds on (of the game's time, which a busy machine slows), the squall has blown over and
    // the game says the pointer is the player's again: moved back onto the sand, it stays there.
    EXPECT_TRUE(game.AwaitLog(bursts, "Hasty clicks: the pointer is the player's again", 4 * kPatienceMs))
        << "the squall did not blow over";
    ScreenPicture over;
    const auto onTheSand = [&] {
        const Point at = game.Pointer();
        return std::abs(at.x - sand.x) + std::abs(at.y - sand.y) < 4;
    };
    WaitFor(
        [&] {
            game.Move(sand);
            Rest(300);
            over = game.Screen();
            return squall(over) < 0.01 && onTheSand();
        },
        kPatienceMs);
    play.Keep(over, "hasty-clicks-over");
    EXPECT_LT(squall(over), 0.01) << "the squall stays";
    const Point back = game.Pointer();
    EXPECT_LT(std::abs(back.x - sand.x) + std::abs(back.y - sand.y), 4) << "the pointer is not given back";
}

int LookAtTheTasks(PlayRecord& play, const GameOnDesktop& game, const std::string& step)
{
    const ScreenPicture before = game.Screen();
    EXPECT_TRUE(game.ClickUntilSaid(HudButton("task_list"), "Task page opens"))
        << "the task page did not open";
    const Measure page = ChangeFrom(before, 0, 0, kScreenWidth, kScreenHeight);
    game.ScreenWhen(Above(page, 0.2));
    game.StillScreen(kTasksX, kTasksY, kTasksW, kTasksH);
    const ScreenPicture open = play.Step(game, step);
    EXPECT_GT(page(open), 0.2) << "the task page did not open";
    // The lines of dark ink on the page's light paper, counted from row to row: a row well inked
    // (more than the tails of letters below a line) after at least a few without starts a line.
    int lines = 0;
    int blank = kTasksH;
    for (int y = kTasksY; y < kTasksY + kTasksH; ++y) {
        int ink = 0;
        for (int x = kTasksX; x < kTasksX + kTasksW; ++x)
            ink += Brightness(open, x, y, 1, 1) < 110 ? 1 : 0;
        if (ink >= 10) {
            lines += blank >= 4 ? 1 : 0;
            blank = 0;
        } else {
            ++blank;
        }
    }
    EXPECT_TRUE(game.ClickUntilSaid({ 512, 384 }, "Task page closes")) << "the task page stays";
    EXPECT_TRUE(WaitFor([&] { return page(game.Screen()) < 0.05; }, kPatienceMs)) << "the task page stays";
    return lines;
}

ScreenPicture HearTheKeeper(PlayRecord& play, const GameOnDesktop& game, const std::string& level,
    const std::string& monolog, const ScreenPicture& before, const std::string& step)
{
    // The monolog's speeches as the log names them.
    const std::string file = level + "/Dialogs/" + monolog;
    const int speeches = Count(TestSupport::ReadFile(kStaged + file), "<Speaker ");
    const auto speech = [&](int n, const char* state) {
        return file + "\": speech " + std::to_string(n) + " of " + std::to_string(speeches) + " (keeper) "
            + state;
    };
    ScreenPicture said;
    LogMark full = game.Followed();
    EXPECT_TRUE(game.AwaitLog(full, speech(1, "shows in full"))) << "the keeper said nothing at " << step;
    const Measure line = ChangeFrom(before, kLineX, kLineY, kLineW, kLineH);
    said = game.ScreenWhileUp(full, { speech(1, "leaves"), speech(1, "has gone") }, Above(line, 0.05));
    if (said.pixels.empty()) {
        play.Note("HearTheKeeper: the keeper's words at " + step + " had gone before a look showed them");
    } else {
        play.Keep(said, step);
        EXPECT_GT(line(said), 0.05) << "the keeper's words at " << step << " do not show";
    }
    // The monolog runs out.
    EXPECT_TRUE(game.Await(speech(speeches, "has gone"), 2 * kPatienceMs))
        << "the keeper's words stay at " << step;
    // The words' place clears as it was before them, but for the tooltip of what was clicked, which
    // may reach into it (a few hundredths of it; the words took more than 0.05 of it).
    WaitFor([&] { return line(game.Screen()) < 0.05; }, kPatienceMs);
    return said;
}

ScreenPicture MissTheKeyAndFetchIt(PlayRecord& play, const GameOnDesktop& game)
{
    const Point drawer = ObjectCentre("study", "drawer");
    const ScreenPicture study = game.Screen();
    game.Click({ drawer.x - 60, drawer.y + 15 });
    HearTheKeeper(play, game, "study", "Keeper_drawer_locked.xml", study, "drawer-locked");
    // Judged once the keeper's line, drawn across the drawer, has gone and the pointer has left the
    // drawer's glow: a slowed game may still show either for a while.
    game.Move({ 512, 150 });
    const Measure drawerArea = ChangeAround(study, drawer, 160, 40);
    EXPECT_TRUE(WaitFor([&] { return drawerArea(game.Screen()) < 0.05; }, kPatienceMs))
        << "the drawer opened without its key";
    // Back out to the yard, where the key still lies on the boat.
    EXPECT_TRUE(game.ClickUntilSaid(ObjectCentre("study", "yard_door"), "Level \"yard\" shown"))
        << "the study's door did not lead out";
    const Measure left = ChangeFrom(study, 0, 60, kScreenWidth, 580);
    game.ScreenWhen(Above(left, 0.3));
    const Point key = AnimaPos("yard", "key");
    game.StillScreen(key.x - 40, key.y - 40, 80, 80);
    const ScreenPicture yard = play.Step(game, "back-in-the-yard");
    EXPECT_GT(left(yard), 0.3) << "the study did not lead back to the yard";
    // The key's tooltip reaches over the hint button; it lies on top, readable.
    TheTooltipCoversTheHud(play, game, key, yard, "key-tooltip-over-the-hint");
    game.Click(key);
    const Measure packed = ChangeAround(yard, PackSlot(0), 50, 50);
    const ScreenPicture taken = play.Step(game, "key-in-pack", Above(packed, 0.1));
    EXPECT_GT(packed(taken), 0.1) << "the key is not in the pack";
    Rest(1000);
    EXPECT_TRUE(game.ClickUntilSaid(ObjectCentre("yard", "door"), "Level \"study\" shown"))
        << "the yard's door did not lead in";
    game.ScreenWhen(Above(ChangeFrom(taken, 0, 60, kScreenWidth, 580), 0.3));
    StudyShown(game);
    return play.Step(game, "study-with-the-key");
}

void TakeTheOilCanFromTheDrawer(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& open)
{
    // The lock is still busy with the key for a moment: the player clicks again should the first
    // click come too soon.
    const Point can = AnimaPos("study", "oil_can");
    const Measure gone = ChangeAround(open, can, 30, 30);
    Rest(1000);
    EXPECT_TRUE(game.ClickUntil(can, Above(gone, 0.2), 3000))
        << "TakeTheOilCanFromTheDrawer: three clicks on the oil can did not take it";
    const Measure packed = ChangeAround(open, PackSlot(0), 50, 50);
    const ScreenPicture taken = play.Step(game, "oil-can-taken",
        [&](const ScreenPicture& screen) { return gone(screen) > 0.2 && packed(screen) > 0.1; });
    EXPECT_GT(gone(taken), 0.2) << "the oil can is still in the drawer";
    EXPECT_GT(packed(taken), 0.1) << "the oil can is not in the pack";
}

void MendAndLightTheLamp(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& lampRoom)
{
    const Point lamp = ObjectCentre("lamp_room", "lamp");
    // The lamp's picture: its clockwork shows in the collar below the glass, its lens in the middle.
    const Point picture = AnimaPos("lamp_room", "lamp_bare");
    const Measure clockwork = ChangeAround(lampRoom, { picture.x, picture.y + 111 }, 40, 40);
    const Measure glass = ChangeAround(lampRoom, { picture.x, picture.y + 24 }, 100, 120);
    const Measure glow = BrightnessOf(lamp.x - 40, lamp.y - 70, 80, 100);
    const Point aside { 760, 200 };
    // The shortcut: the oil can on the bare lamp. It does not take it.
    game.Click(PackSlot(0));
    const ScreenPicture carried
        = play.Step(game, "oil-can-carried", Above(ChangeAround(lampRoom, PackSlot(0), 50, 50), 0.1));
    game.Click(lamp);
    game.Move(aside);
    HearTheKeeper(play, game, "lamp_room", "Keeper_lamp_gear.xml", carried, "lamp-refuses-the-oil");
    const ScreenPicture refused = game.Screen();
    EXPECT_LT(clockwork(refused), 0.05) << "the lamp changed without its gear";
    EXPECT_LT(glow(refused), glow(lampRoom) + 8) << "the lamp lit with the oil can alone";
    // The can goes back to its slot: by itself, or put back as a player puts it.
    const Measure canAway = ChangeAround(lampRoom, PackSlot(0), 50, 50);
    if (!WaitFor([&] { return canAway(game.Screen()) < 0.1; }, 3000))
        game.Click(PackSlot(0));
    game.Move(aside);
    EXPECT_TRUE(WaitFor([&] { return canAway(game.Screen()) < 0.1; }, kPatienceMs)) << "the oil can was lost";

    // The gear, then the lens (in the gear's slot once the gear is used), then the oil.
    const struct {
        int slot;
        const char* step;
        const Measure& seen;
        const char* fault;
    } steps[] = {
        { 1, "lamp-geared", clockwork, "the gear does not show in the lamp" },
        { 1, "lamp-lens-fitted", glass, "the lens does not show in the lamp" },
    };
    for (const auto& step : steps) {
        const ScreenPicture before = game.Screen();
        game.Click(PackSlot(step.slot));
        game.ScreenWhen(Above(ChangeAround(before, PackSlot(step.slot), 50, 50), 0.1));
        game.Click(lamp);
        game.Move(aside);
        const ScreenPicture shown = play.Step(game, step.step, Above(step.seen, 0.15));
        EXPECT_GT(step.seen(shown), 0.15) << step.fault;
        Rest(1500);
    }
    const ScreenPicture mended = game.Screen();
    game.Click(PackSlot(0));
    game.ScreenWhen(Above(ChangeAround(mended, PackSlot(0), 50, 50), 0.1));
    game.Click(lamp);
    game.Move(aside);
    // The lamp's glow comes up over a moment, later on a slow machine: the screen is taken once it shows.
    const ScreenPicture oiled = play.Step(game, "lamp-oiled", Above(glow, glow(mended) + 8));
    EXPECT_GT(glow(oiled), glow(mended) + 8) << "the lamp does not glow";
}

void TakeTheLensHalfInTheDarkAndMerge(PlayRecord& play, const GameOnDesktop& game)
{
    const Point half = AnimaPos("cellar", "lens_left");
    const ScreenPicture dark = game.Screen();
    game.Move(half);
    const ScreenPicture lit
        = play.Step(game, "lens-half-in-the-light", Above(ChangeAround(dark, half, 60, 60), 0.3));
    game.Click(half);
    const Measure gone = ChangeAround(lit, half, 30, 30);
    play.Step(game, "lens-halves-meet", Above(gone, 0.2));
    // The slot of the first half then holds the whole lens; the slot after it is empty.
    const Measure lens = ChangeAround(lit, PackSlot(1), 50, 50);
    const Measure after = ChangeAround(lit, PackSlot(2), 50, 50);
    const ScreenPicture merged = play.Step(game, "lens-merged", [&](const ScreenPicture& screen) {
        return gone(screen) > 0.2 && lens(screen) > 0.1 && after(screen) < 0.05;
    });
    EXPECT_GT(gone(merged), 0.2) << "the lens half still lies there";
    EXPECT_GT(lens(merged), 0.1) << "the halves did not merge";
    EXPECT_LT(after(merged), 0.05) << "the second half stayed in a slot of its own";
}

void StudyShown(const GameOnDesktop& game)
{
    game.ScreenWhen(Above(BrightnessOf(20, 140, 120, 280), 45));
    game.StillScreen(20, 140, 120, 280);
}

void LayTheLensOnTheBench(PlayRecord& play, const GameOnDesktop& game)
{
    const Point bench = ObjectCentre("study", "bench");
    const ScreenPicture study = game.Screen();
    game.Click(bench);
    // With the lens whole in the pack, the keeper asks for it on the bench.
    HearTheKeeper(play, game, "study", "Keeper_bench_lens_whole.xml", study, "bench-asks-for-the-lens");
    const Measure popup = ChangeFrom(study, 192, 104, 640, 560);
    EXPECT_LT(popup(game.Screen()), 0.2) << "the bench opened without the lens";
    // The keeper's word on the empty bench shows in its box; pointed at near its right end, where
    // the bench's tooltip reaches into the box, the tooltip shows over it.
    game.Move({ bench.x, bench.y - 200 });
    const ScreenPicture box = play.Step(game, "bench-box");
    TheTooltipShowsOverTheBox(play, game, { bench.x + 90, bench.y - 52 }, box, "bench-tooltip-over-the-box");
    game.Click(PackSlot(1));
    play.Step(game, "lens-carried", Above(ChangeAround(study, PackSlot(1), 50, 50), 0.1));
    ASSERT_TRUE(game.ClickUntilSaid(bench, "Popup \"workbench\" opened")) << "the workbench did not open";
    game.ScreenWhen(Above(popup, 0.3));
    game.StillScreen(192, 104, 640, 560);
    const ScreenPicture open = play.Step(game, "workbench-open");
    EXPECT_GT(popup(open), 0.3) << "the workbench did not open";
    // The charge grows with the game's time, which a busy machine slows: the player looks until it
    // has grown.
    const Point skip = SkipButton("workbench");
    const ScreenPicture charging = play.Step(game, "workbench-skip-charging",
        [&](const ScreenPicture& screen) { return SkipChargeGrew(open, screen, skip); });
    EXPECT_TRUE(SkipChargeGrew(open, charging, skip)) << "the bench's skip button shows no charge filling";
    FitTheLensTogether(play, game, open);
    // The fitted lens closes the bench by itself and gives the lamp's lens, after the oil can and
    // the gear.
    const bool closed = game.Await("Popup \"workbench\" closed")
        && WaitFor([&] { return ChangedShare(study, game.Screen(), 192, 104, 640, 520) < 0.2; }, kPatienceMs);
    const Measure given = ChangeAround(open, PackSlot(2), 50, 50); // empty while the bench is open
    const ScreenPicture after = play.Step(game, "workbench-closed", Above(given, 0.1));
    EXPECT_TRUE(closed) << "the workbench did not close\n" << game.Log();
    EXPECT_GT(given(after), 0.1) << "the mended lens is not in the pack";
}

void SlideThePackAwayAndBack(PlayRecord& play, const GameOnDesktop& game)
{
    const Point lock = PackSlot(4);
    const Point slot = PackSlot(0);
    // The pack's slots, from the first to the lock.
    const auto packStill = [&] { game.StillScreen(slot.x - 25, slot.y - 30, lock.x - slot.x + 50, 60); };
    packStill();
    const ScreenPicture shown = game.Screen();
    const Measure moved = ChangeAround(shown, slot, 50, 50);
    // The lock's picture shows it open, then shut again.
    const Measure unlocked = ChangeAround(shown, lock, 30, 30);
    EXPECT_TRUE(game.ClickUntil(lock, Above(unlocked, 0.2)))
        << "SlideThePackAwayAndBack: three clicks on the pack's lock did not open it";
    game.Move({ 512, 300 });
    const ScreenPicture away = play.Step(game, "pack-slid-away", Above(moved, 0.2));
    EXPECT_GT(moved(away), 0.2) << "the pack did not slide";
    packStill();
    // The pointer at the screen's edge brings the pack back; it stays while the pointer is in it,
    // also moved along the edge.
    game.Move({ lock.x, kScreenHeight - 1 });
    game.ScreenWhen(Below(moved, 0.1));
    packStill();
    game.Move({ slot.x, kScreenHeight - 1 });
    Rest(1200);
    const ScreenPicture alongTheEdge = play.Step(game, "pack-back-along-the-edge");
    EXPECT_LT(moved(alongTheEdge), 0.1) << "the pack slid away under the pointer at the edge";
    game.Move(lock);
    const ScreenPicture back = play.Step(game, "pack-back", Below(moved, 0.1));
    EXPECT_LT(moved(back), 0.1) << "the pack did not come back";
    packStill();
    // The tooltip of a thing in the pack runs from its slot to the right, below the hint lamp.
    game.Move(PackSlot(2));
    Rest(1000);
    play.Step(game, "pack-item-tooltip");
    EXPECT_TRUE(game.ClickUntil(lock, Below(unlocked, 0.05)))
        << "SlideThePackAwayAndBack: three clicks on the pack's lock did not shut it";
    game.Move({ 512, 300 });
    Rest(3500);
    const ScreenPicture kept = play.Step(game, "pack-locked");
    EXPECT_LT(moved(kept), 0.1) << "the locked pack slid";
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
        // The fish swim in the game's time, which a busy machine slows.
        const Measure swum = ChangeFrom(first, lit.x - 50, lit.y - 40, 100, 80);
        const ScreenPicture later = play.Step(game, name + "-later", Above(swum, 0.01), 8000);
        changed = swum(later);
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
    if (const auto open = game.ClickUntilSaid(ObjectCentre("study", "clock"), "Popup \"clock\" opened");
        !open) {
        ADD_FAILURE() << "the clock did not open: " << open.message();
        return {};
    }
    const Measure opened = ChangeFrom(study, x, y, w, h);
    game.ScreenWhen(Above(opened, 0.3));
    game.StillScreen(x, y, w, h);
    const ScreenPicture open = play.Step(game, "clock-open");
    EXPECT_GT(opened(open), 0.3) << "the clock's dial did not open";
    const int misplaced = dial.Misplaced();
    for (int swap = 0; swap < 2; ++swap) {
        Point from, to;
        if (!dial.NextSwap(from, to)) {
            ADD_FAILURE() << "the dial is solved already";
            break;
        }
        SwapTiles(game, from, to, swap == 0 ? &play : nullptr, open);
    }
    // Some seconds on, the skip button's charge has grown; the game's time runs slower on a busy
    // machine, and the player looks until it has.
    const Point skip = SkipButton("clock");
    const ScreenPicture half = play.Step(game, "dial-half-set",
        [&](const ScreenPicture& screen) { return SkipChargeGrew(open, screen, skip); });
    EXPECT_TRUE(SkipChargeGrew(open, half, skip)) << "the skip button shows no charge filling";
    EXPECT_LT(dial.Misplaced(), misplaced);
    EXPECT_GT(ChangedShare(open, half, x, y, w, h), 0.05) << "the tiles did not swap";
    // Beside the popup: it closes.
    EXPECT_TRUE(game.ClickUntilSaid({ 980, 420 }, "Popup \"clock\" closed")) << "the clock's popup stays";
    play.Step(game, "clock-closed", Below(ChangeFrom(study, x, y, w, h), 0.05));
    return half;
}

void FinishTheClocksDial(
    PlayRecord& play, const GameOnDesktop& game, DialPuzzle& dial, const ScreenPicture& half)
{
    int x = 0, y = 0, w = 0, h = 0;
    dial.Area(x, y, w, h);
    const ScreenPicture study = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(ObjectCentre("study", "clock"), "Popup \"clock\" opened"))
        << "the clock did not open";
    const Measure unlikeHalf = ChangeFrom(half, x, y, w, h);
    const ScreenPicture again = play.Step(game, "clock-again", Below(unlikeHalf, 0.02));
    EXPECT_LT(unlikeHalf(again), 0.02) << "the tiles are not where they were left";
    Point from, to;
    ASSERT_TRUE(dial.NextSwap(from, to)) << "the dial is solved already";
    Point nextFrom, nextTo;
    while (dial.NextSwap(nextFrom, nextTo)) {
        SwapTiles(game, from, to, nullptr, again);
        from = nextFrom;
        to = nextTo;
    }
    const Measure unlikeStudy = ChangeFrom(study, x, y, w, h);
    // The last swap mends the dial, which stays to be seen, with its fanfare, before the popup
    // closes: it is looked at from the tile put down on until the log says the popup closed. A busy
    // machine may close it before a look shows it.
    MoveTile(game, from, to, nullptr, again);
    const std::string closedLine = "Popup \"clock\" closed";
    const Shows dialSet = [&](const ScreenPicture& screen) {
        return unlikeStudy(screen) > 0.2 && ChangedShare(again, screen, x, y, w, h) > 0.05;
    };
    play.KeepShortLived(game.ScreenWhileUp({ closedLine }, dialSet), dialSet, "dial-set",
        "FinishTheClocksDial: the clock's popup had closed before a look showed the mended dial");
    ASSERT_TRUE(game.Await(closedLine)) << "the clock's popup stays";
    const Point slot = PackSlot(2); // after the oil can and the lens
    const Measure gear = ChangeAround(again, slot, 40, 40);
    const Measure closed = ChangeFrom(again, x, y, w, h);
    game.ScreenWhen(
        [&](const ScreenPicture& screen) { return gear(screen) > 0.2 && unlikeStudy(screen) < 0.05; });
    StudyShown(game);
    const ScreenPicture given = play.Step(game, "gear-given");
    EXPECT_GT(gear(given), 0.2) << "no gear in the pack";
    EXPECT_GT(closed(given), 0.3) << "the clock's popup did not close";
    // Mended, the study's clock goes again: its dial shows another time than the hour it stopped
    // at, and its pendulum swings.
    const Point dialPos = AnimaPos("study", "clock_going");
    EXPECT_GT(ChangeAround(study, dialPos, 40, 40)(given), 0.08)
        << "the study's clock shows the hour it stopped at";
    const Point bob = AnimaPos("study", "pendulum");
    const Measure swing = ChangeAround(given, { bob.x, bob.y + 90 }, 60, 30);
    EXPECT_GT(swing(game.ScreenWhen(Above(swing, 0.05))), 0.05) << "the study clock's pendulum hangs still";
}

void SkipTheClocksDial(PlayRecord& play, const GameOnDesktop& game)
{
    DialPuzzle dial = DialPuzzle::Read();
    int x = 0, y = 0, w = 0, h = 0;
    dial.Area(x, y, w, h);
    const Point skip = SkipButton("clock");
    const ScreenPicture study = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(ObjectCentre("study", "clock"), "Popup \"clock\" opened"))
        << "the clock did not open";
    game.ScreenWhen(Above(ChangeFrom(study, x, y, w, h), 0.3));
    game.StillScreen(x, y, w, h);
    const ScreenPicture open = play.Step(game, "clock-open-to-skip");
    // The button has filled after a second; it is looked at with the pointer on it. A second of the
    // game's time lasts longer on a busy machine: should the tiles not move at the click, the
    // button had not filled yet, and the player clicks it again.
    Rest(2000);
    game.Move(skip);
    Rest(500);
    play.Step(game, "skip-filled");
    const Point slot = PackSlot(0);
    const Measure gear = ChangeAround(open, slot, 40, 40);
    const Measure unlikeStudy = ChangeFrom(study, x, y, w, h);
    EXPECT_TRUE(game.ClickUntil(skip, Above(ChangeFrom(open, x, y, w, h), 0.05)))
        << "SkipTheClocksDial: three clicks on the skip button moved no tile";
    ASSERT_TRUE(game.Await("Popup \"clock\" closed")) << "the clock's popup stays";
    game.ScreenWhen(
        [&](const ScreenPicture& screen) { return gear(screen) > 0.2 && unlikeStudy(screen) < 0.05; });
    StudyShown(game);
    const ScreenPicture given = play.Step(game, "skipped-gear-given");
    EXPECT_GT(gear(given), 0.2) << "the skip gave no gear";
    EXPECT_LT(unlikeStudy(given), 0.05) << "the clock's popup did not close";
}

} // namespace PlayTest
