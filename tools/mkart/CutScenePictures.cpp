/*
 * Paints the layers of an intro and a closing scene with cairo. Each public function makes its own
 * canvas, draws from back to front, since later shapes cover earlier ones, and returns the result
 * of writing the file. Stars, swell and tower come from shared helpers that draw on the caller's
 * canvas. Pictures with scattered detail each build their own Random from a different fixed
 * number, so no generator passes between them; within a picture, an extra draw shifts the details
 * after it.
 */
#include "CutScenePictures.h"

#include "ArtCanvas.h"

#include <cmath>

namespace Mkart {

using namespace Palette;

namespace {

// Stars over the upper part of the canvas.
void CutSceneStars(ArtCanvas& canvas, Random& random, int count, double height)
{
    cairo_t* cr = canvas.Cr();
    for (int i = 0; i < count; ++i) {
        canvas.SetColour(LampGlow, random.Range(0.3, 0.9));
        cairo_arc(cr, random.Range(0, canvas.Width()), random.Range(0, height), random.Range(0.6, 1.8), 0,
            2 * M_PI);
        // Filling also clears the path, so the next arc starts afresh instead of being joined to
        // this star by a line.
        cairo_fill(cr);
    }
}

// Wave crests across the band from top to bottom, paler and thinner towards the horizon.
void CutSceneSwell(ArtCanvas& canvas, Random& random, double top, double bottom, int count)
{
    cairo_t* cr = canvas.Cr();
    for (int i = 0; i < count; ++i) {
        // The power crowds the crests towards the horizon: a draw of 0.5 gives a depth of about
        // 0.38, which between 24 and 236 lands near y 104. Depth then also sets length, opacity
        // and line width.
        const double depth = std::pow(random.Range(0, 1), 1.4);
        const double y = top + depth * (bottom - top);
        const double length = 20 + depth * random.Range(30, 90);
        const double x = random.Range(-40, canvas.Width());
        canvas.SetColour(SeaLight, 0.25 + 0.4 * depth);
        cairo_set_line_width(cr, 1 + depth * 3);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + length / 3, y - 3, x + 2 * length / 3, y - 3, x + length, y);
        cairo_stroke(cr);
    }
}

// A lighthouse tower with its base at (cx, baseY), height h; lit draws the lamp burning.
void CutSceneTower(ArtCanvas& canvas, double cx, double baseY, double h, bool lit)
{
    cairo_t* cr = canvas.Cr();
    // h measures the walls only; the lamp room and roof rise to 1.32 h. With the base at 432 and h
    // 120, the walls end at 312 and the roof's tip is near 274.
    const double topY = baseY - h;
    const double baseHalf = h * 0.2;
    const double topHalf = h * 0.13;
    cairo_move_to(cr, cx - baseHalf, baseY);
    cairo_line_to(cr, cx - topHalf, topY);
    cairo_line_to(cr, cx + topHalf, topY);
    cairo_line_to(cr, cx + baseHalf, baseY);
    cairo_close_path(cr);
    cairo_pattern_t* wall = cairo_pattern_create_linear(cx - baseHalf, 0, cx + baseHalf, 0);
    cairo_pattern_add_color_stop_rgb(wall, 0, Paper.r * 0.7, Paper.g * 0.7, Paper.b * 0.8);
    cairo_pattern_add_color_stop_rgb(wall, 1, Paper.r * 0.3, Paper.g * 0.3, Paper.b * 0.4);
    cairo_set_source(cr, wall);
    cairo_fill(cr);
    // The context holds its own reference to its source, so this gives up only the one from
    // creation.
    cairo_pattern_destroy(wall);
    if (lit)
        canvas.Glow(cx, topY - h * 0.12, h * 0.6, LampGlow, 0.6);
    canvas.SetColour(lit ? LampYellow : WoodDark);
    cairo_rectangle(cr, cx - topHalf * 0.8, topY - h * 0.2, topHalf * 1.6, h * 0.18);
    cairo_fill(cr);
    canvas.SetColour(Ink);
    cairo_move_to(cr, cx - topHalf, topY - h * 0.2);
    cairo_line_to(cr, cx, topY - h * 0.32);
    cairo_line_to(cr, cx + topHalf, topY - h * 0.2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

} // namespace

bool DrawIntroSky(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    Random random(6601);
    canvas.FillVerticalGradient(
        0, 0, 1024, 560, Colour { SeaDeep.r * 0.5, SeaDeep.g * 0.5, SeaDeep.b * 0.7 }, SkyDusk);
    // The two gradients meet at 560 and together fill all 768 rows, as a JPEG keeps no
    // transparency.
    canvas.FillVerticalGradient(0, 560, 1024, 208, SeaMid, SeaDeep);
    CutSceneStars(canvas, random, 90, 300);
    return canvas.WriteJpeg(path, 88);
}

bool DrawIntroClouds(const std::string& path)
{
    // Soft, long banks of dusk cloud low over the horizon (screen y 190 to 265 where the board
    // places the picture), clear of the title above them: each puff a wide, flat glow.
    ArtCanvas canvas(1600, 260);
    cairo_t* cr = canvas.Cr();
    Random random(6602);
    for (int bank = 0; bank < 7; ++bank) {
        const double cx = 120 + bank * 230 + random.Range(-40, 40);
        const double cy = 212 + random.Range(-8, 14);
        for (int puff = 0; puff < 7; ++puff) {
            cairo_save(cr);
            cairo_translate(cr, cx + random.Range(-90, 90), cy + random.Range(-6, 6));
            // Flattens the puff only, after its offset is set: a radius of 90 becomes 27 high. The
            // save and restore keep the scales from multiplying from puff to puff.
            cairo_scale(cr, 1, 0.3);
            canvas.Glow(0, 0, random.Range(50, 90), puff % 3 == 0 ? SkyDusk : SeaLight, 0.22);
            cairo_restore(cr);
        }
    }
    return canvas.WritePng(path);
}

bool DrawIntroCliffs(const std::string& path)
{
    ArtCanvas canvas(1400, 520);
    cairo_t* cr = canvas.Cr();
    Random random(6603);
    cairo_move_to(cr, 0, 520);
    cairo_line_to(cr, 0, 330);
    // A bell-shaped rise on a ridge at y 300: it peaks near 210 at x 760, where the tower is
    // placed, and has all but vanished at both ends.
    for (double x = 0; x <= 1400; x += 50)
        cairo_line_to(cr, x, 300 - 90 * std::exp(-std::pow((x - 760) / 260, 2)) + random.Range(-12, 12));
    cairo_line_to(cr, 1400, 520);
    cairo_close_path(cr);
    cairo_pattern_t* rock = cairo_pattern_create_linear(0, 200, 0, 520);
    cairo_pattern_add_color_stop_rgb(rock, 0, WoodMid.r * 0.6, WoodMid.g * 0.6, WoodMid.b * 0.8);
    cairo_pattern_add_color_stop_rgb(rock, 1, Ink.r, Ink.g, Ink.b);
    cairo_set_source(cr, rock);
    cairo_fill(cr);
    cairo_pattern_destroy(rock);
    CutSceneTower(canvas, 760, 215, 190, false);
    return canvas.WritePng(path);
}

bool DrawIntroSea(const std::string& path)
{
    ArtCanvas canvas(1700, 240);
    Random random(6604);
    canvas.FillVerticalGradient(0, 20, 1700, 220, SeaMid, SeaDeep);
    // Crests bulge just over 2 pixels above their ends, so starting at 24 keeps them below the
    // water's edge at 20.
    CutSceneSwell(canvas, random, 24, 236, 260);
    return canvas.WritePng(path);
}

bool DrawEndingSea(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    Random random(6605);
    const double horizon = 430;
    canvas.FillVerticalGradient(0, 0, 1024, horizon, Colour { 0.01, 0.03, 0.08 }, SeaDeep);
    CutSceneStars(canvas, random, 160, horizon * 0.8);
    canvas.FillVerticalGradient(0, horizon, 1024, 768 - horizon, SeaDeep, Colour { 0.01, 0.04, 0.09 });
    CutSceneSwell(canvas, random, horizon + 4, 760, 220);
    // Drawn last, so that its foot at 432 covers the horizon line and any crests there.
    CutSceneTower(canvas, 820, horizon + 2, 120, true);
    return canvas.WriteJpeg(path, 88);
}

bool DrawEndingLamp(const std::string& path)
{
    const int cel = 256;
    ArtCanvas canvas(cel * 8, cel);
    cairo_t* cr = canvas.Cr();
    for (int i = 0; i < 8; ++i) {
        const double cx = i * cel + cel / 2.0;
        const double cy = cel / 2.0;
        // Eight steps of 22.5 degrees make half a turn. The two beams are opposite, so a ninth cel
        // would match the first and the strip can loop.
        const double turn = i * M_PI / 8;
        // The beam: two cones through the lamp, turning.
        for (int side = 0; side < 2; ++side) {
            const double a = turn + side * M_PI;
            cairo_move_to(cr, cx, cy);
            // Reaching 128 across but only 40 up and down makes the turn look seen from the side,
            // and 128 is half a cel, so no beam enters its neighbour.
            cairo_line_to(cr, cx + std::cos(a - 0.22) * 128, cy + std::sin(a - 0.22) * 40);
            cairo_line_to(cr, cx + std::cos(a + 0.22) * 128, cy + std::sin(a + 0.22) * 40);
            cairo_close_path(cr);
            cairo_pattern_t* beam = cairo_pattern_create_radial(cx, cy, 4, cx, cy, 128);
            cairo_pattern_add_color_stop_rgba(beam, 0, LampGlow.r, LampGlow.g, LampGlow.b, 0.8);
            cairo_pattern_add_color_stop_rgba(beam, 1, LampGlow.r, LampGlow.g, LampGlow.b, 0);
            cairo_set_source(cr, beam);
            cairo_fill(cr);
            cairo_pattern_destroy(beam);
        }
        canvas.Glow(cx, cy, 60, LampYellow, 0.9);
    }
    return canvas.WritePng(path);
}

} // namespace Mkart
