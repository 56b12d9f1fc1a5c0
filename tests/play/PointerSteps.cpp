#include "PointerSteps.h"

#include "support/ScopedLog.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"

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

// A picture of the staged demo, its pixels 0xAARRGGBB; empty when it cannot be read.
ScreenPicture StagedPicture(const std::string& file)
{
    const std::string png = TestSupport::ReadFile(QUORVIN_BINARY_DIR "/data/demo-staged/" + file);
    const std::vector<std::uint8_t> bytes(png.begin(), png.end());
    Fw::MemoryImage image;
    std::string error;
    ScreenPicture picture;
    if (!ImageLib::DecodePNG(bytes.data(), bytes.size(), image, error))
        return picture;
    const std::uint32_t* bits = image.LockBits(true);
    if (bits == nullptr)
        return picture;
    picture.width = image.GetWidth();
    picture.height = image.GetHeight();
    picture.pixels.assign(bits, bits + std::size_t(picture.width) * std::size_t(picture.height));
    return picture;
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (const int shift : { 16, 8, 0 })
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

// The share of the picture's opaque pixels that the screen shows in their colour with the picture's
// top left corner at (x, y).
double OpaqueMatch(const ScreenPicture& screen, const ScreenPicture& picture, int x, int y)
{
    int opaque = 0;
    int matched = 0;
    for (int row = 0; row < picture.height; ++row)
        for (int column = 0; column < picture.width; ++column) {
            const std::uint32_t p = picture.At(column, row);
            if (p >> 24 != 0xFF)
                continue;
            ++opaque;
            const int sx = x + column;
            const int sy = y + row;
            if (sx >= 0 && sy >= 0 && sx < screen.width && sy < screen.height
                && Near(screen.At(sx, sy), p, 40))
                ++matched;
        }
    return opaque == 0 ? 0.0 : matched / double(opaque);
}

} // namespace

void TheProgramsPointerShows(const GameOnDesktop& game, Point at, int number)
{
    const std::string file = "main/cursors/" + std::to_string(number) + ".png";
    const ScreenPicture picture = StagedPicture(file);
    ASSERT_GT(picture.width, 0) << "no picture " << file;
    game.Move(at);
    TestSupport::PointerPicture shown;
    const bool same = WaitFor(
        [&] {
            shown = game.PointerShown();
            return shown.width == picture.width && shown.height == picture.height
                && OpaqueMatch(shown, picture, 0, 0) > 0.95;
        },
        kPatienceMs);
    EXPECT_TRUE(same) << "at " << at.x << "," << at.y << " the pointer is " << shown.width << " x "
                      << shown.height << ", not the program's " << file;
    EXPECT_EQ(shown.hotX, picture.width / 2) << file;
    EXPECT_EQ(shown.hotY, picture.height / 2) << file;
}

void ThePointerShowsOverAWay(
    PlayRecord& play, const GameOnDesktop& game, Point way, const std::string& picture)
{
    const std::string file = "images/cursors/" + picture + ".png";
    const ScreenPicture arrow = StagedPicture(file);
    ASSERT_GT(arrow.width, 0) << "no picture " << file;
    game.Move(way);
    Rest(800);
    // The game draws its pointer picture round the pointer's place.
    const auto drawn = [&](const ScreenPicture& screen) {
        return OpaqueMatch(screen, arrow, way.x - arrow.width / 2, way.y - arrow.height / 2);
    };
    const ScreenPicture over = play.Step(game, "pointer-over-a-way-" + picture,
        [&](const ScreenPicture& screen) { return drawn(screen) > 0.8; });
    EXPECT_GT(drawn(over), 0.8) << "the pointer over the way at " << way.x << "," << way.y << " is not "
                                << file;
    // Nothing of the desktop's own pointer shows over it.
    const TestSupport::PointerPicture system = game.PointerShown();
    EXPECT_TRUE(std::all_of(system.pixels.begin(), system.pixels.end(), [](std::uint32_t p) {
        return p >> 24 == 0;
    })) << "the desktop's pointer shows over the game's";
    // The pointer's picture is 48 pixels wide, drawn round the pointer: moved by 12 pixels, most of
    // the square round the first place changes.
    game.Move({ way.x + 12, way.y + 12 });
    const Measure followed = ChangeAround(over, way, 48, 48);
    const ScreenPicture moved
        = play.Step(game, "pointer-moved-over-the-way-" + picture, Above(followed, 0.08));
    EXPECT_GT(followed(moved), 0.08) << "no pointer is seen over the way at " << way.x << "," << way.y;
}

void TheTooltipCoversTheHud(PlayRecord& play, const GameOnDesktop& game, Point at, const ScreenPicture& under,
    const std::string& step)
{
    // The tooltip's first line stands 8 pixels right of the pointer with its baseline 44 below it;
    // just below the baseline lies its plate, where the letters hardly reach. The bright pixels of
    // the screen before (the HUD's lamp) are watched there.
    std::vector<Point> bright;
    for (int y = at.y + 46; y < at.y + 49; ++y)
        for (int x = at.x + 8; x < at.x + 80; ++x) {
            const std::uint32_t c = under.At(x, y);
            if (((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3 > 150)
                bright.push_back({ x, y });
        }
    ASSERT_GE(bright.size(), 20u) << "nothing bright lies under the tooltip's place at " << at.x << ","
                                  << at.y;
    const auto covered = [&](const ScreenPicture& screen) {
        int dark = 0;
        for (const Point& p : bright) {
            const std::uint32_t c = screen.At(p.x, p.y);
            dark += ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3 < 100 ? 1 : 0;
        }
        return dark / double(bright.size());
    };
    game.Move(at);
    const ScreenPicture shown = play.Step(game, step, Above(covered, 0.9));
    EXPECT_GT(covered(shown), 0.9) << "the tooltip at " << at.x << "," << at.y
                                   << " does not lie over the HUD";
}

void TheTooltipShowsOverTheBox(PlayRecord& play, const GameOnDesktop& game, Point at,
    const ScreenPicture& under, const std::string& step)
{
    // The letters of the tooltip's first line, 8 pixels right of the pointer and up to its
    // baseline 44 below it, in the tooltip's colour where the box showed none.
    const int x = at.x + 8;
    const int y = at.y + 44 - 12;
    const auto letters = [&](const ScreenPicture& screen) {
        return TooltipPixels(screen, x, y, 72, 12) - TooltipPixels(under, x, y, 72, 12);
    };
    game.Move(at);
    const ScreenPicture shown
        = play.Step(game, step, [&](const ScreenPicture& screen) { return letters(screen) > 30; });
    EXPECT_GT(letters(shown), 30) << "the tooltip at " << at.x << "," << at.y << " is not seen over the box";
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
    const ScreenPicture hovered = play.Step(game, "find-hovered",
        [&](const ScreenPicture& screen) { return glow(screen) > 0.05 && tooltip(screen) > 20; });
    EXPECT_GT(glow(hovered), 0.05) << "the find at " << at.x << "," << at.y << " does not glow";
    EXPECT_GT(tooltip(hovered), 20) << "the find at " << at.x << "," << at.y << " shows no tooltip";
    game.Move({ 512, 90 });
    const ScreenPicture left = play.Step(game, "find-left", Below(glow, 0.02));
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
    const LogMark sweeping = game.Mark();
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
    // Every find still lies where it lay: the sweep found nothing, and the log says no find was taken.
    EXPECT_FALSE(game.Logged(sweeping, "Find \"")) << "the pointer alone took a find:\n"
                                                   << game.LogAfter(sweeping);
    for (const Point& at : finds)
        EXPECT_LT(ChangedShare(before, swept, at.x - 6, at.y - 6, 12, 12), 0.1)
            << "the find at " << at.x << "," << at.y << " was taken by the pointer alone";
}

} // namespace PlayTest
