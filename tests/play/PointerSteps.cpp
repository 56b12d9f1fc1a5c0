#include "PointerSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace PlayTest {
namespace {

// The demo's tooltip colour (GUI_TooltipColor of its properties).
constexpr int kTooltipRed = 255;
constexpr int kTooltipGreen = 236;
constexpr int kTooltipBlue = 200;

// The pixels of a rectangle within a few steps of the tooltip colour in every channel.
int TooltipPixels(const ScreenPicture& screen, int x, int y, int w, int h)
{
    int count = 0;
    for (int row = std::max(y, 0); row < std::min(y + h, screen.height); ++row)
        for (int column = std::max(x, 0); column < std::min(x + w, screen.width); ++column) {
            const std::uint32_t c = screen.At(column, row);
            const int r = int(c >> 16 & 0xFF);
            const int g = int(c >> 8 & 0xFF);
            const int b = int(c & 0xFF);
            count += std::abs(r - kTooltipRed) <= 16 && std::abs(g - kTooltipGreen) <= 16
                    && std::abs(b - kTooltipBlue) <= 16
                ? 1
                : 0;
        }
    return count;
}

} // namespace

void ThePointerShowsOverAWay(PlayRecord& play, const GameOnDesktop& game, Point way)
{
    game.Move(way);
    Rest(800);
    const ScreenPicture over = play.Step(game, "pointer-over-a-way");
    // The pointer's picture is 48 pixels wide, drawn round the pointer: moved by 12 pixels, most of
    // the square round the first place changes.
    game.Move({ way.x + 12, way.y + 12 });
    const Measure followed = ChangeAround(over, way, 48, 48);
    const ScreenPicture moved = play.Step(game, "pointer-moved-over-the-way", Above(followed, 0.08), 8000);
    EXPECT_GT(followed(moved), 0.08) << "no pointer is seen over the way at " << way.x << "," << way.y;
}

void AFindGlowsAndShowsItsTooltip(PlayRecord& play, const GameOnDesktop& game, Point at)
{
    // The pointer waits in the sky first, where nothing glows.
    game.Move({ 512, 90 });
    Rest(1000);
    const ScreenPicture before = game.Screen();
    game.Move(at);
    const Measure glow = ChangeAround(before, at, 120, 120);
    const auto tooltip = [&](const ScreenPicture& screen) {
        return TooltipPixels(screen, at.x, at.y + 16, 200, 40)
            - TooltipPixels(before, at.x, at.y + 16, 200, 40);
    };
    const ScreenPicture hovered = play.Step(
        game, "find-hovered",
        [&](const ScreenPicture& screen) { return glow(screen) > 0.05 && tooltip(screen) > 20; }, 8000);
    EXPECT_GT(glow(hovered), 0.05) << "the find at " << at.x << "," << at.y << " does not glow";
    EXPECT_GT(tooltip(hovered), 20) << "the find at " << at.x << "," << at.y << " shows no tooltip";
    game.Move({ 512, 90 });
    const ScreenPicture left = play.Step(game, "find-left", Below(glow, 0.02), 8000);
    EXPECT_LT(glow(left), 0.02) << "the glow stays after the pointer has gone";
}

void ASweepOfThePointerFindsNothing(
    PlayRecord& play, const GameOnDesktop& game, const std::vector<Point>& finds)
{
    // The game draws its pointer round the pointer's place, 48 pixels wide: round each find, what
    // lies outside that square is watched for a glow or a tooltip.
    const auto changedBesideThePointer = [](const ScreenPicture& before, const ScreenPicture& now, Point at) {
        const double box = ChangedShare(before, now, at.x - 70, at.y - 70, 140, 140) * 140 * 140;
        const double pointer = ChangedShare(before, now, at.x - 30, at.y - 30, 60, 60) * 60 * 60;
        return (box - pointer) / (140 * 140 - 60 * 60);
    };
    game.Move({ 512, 90 });
    Rest(1000);
    const ScreenPicture before = game.Screen();
    for (const Point& at : finds) {
        game.Move(at);
        // Longer than any glow takes to light and the tooltip waits for.
        Rest(1500);
        const ScreenPicture resting = game.Screen();
        EXPECT_LT(changedBesideThePointer(before, resting, at), 0.01)
            << "the find at " << at.x << "," << at.y << " shows itself round the pointer";
        EXPECT_LE(TooltipPixels(resting, at.x - 40, at.y + 16, 240, 60)
                - TooltipPixels(before, at.x - 40, at.y + 16, 240, 60),
            5)
            << "a tooltip names the find at " << at.x << "," << at.y;
    }
    game.Move({ 512, 90 });
    const ScreenPicture swept = play.Step(game, "finds-swept-over");
    // Every find still lies where it lay: the sweep found nothing.
    for (const Point& at : finds)
        EXPECT_LT(ChangedShare(before, swept, at.x - 6, at.y - 6, 12, 12), 0.1)
            << "the find at " << at.x << "," << at.y << " was taken by the pointer alone";
}

} // namespace PlayTest
