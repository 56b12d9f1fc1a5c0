/*
 * Paints the popup frame's sides and corner, the round close and help buttons, the three states of
 * the skip button and the title plate with cairo. The public functions for sides, discs and planks
 * only choose arguments for three shared helpers, while the corner and the title plate paint
 * themselves. Each call builds its own canvas, paints from the bottom layer up and returns the
 * result of WritePng, so the functions share no state and can run in any order.
 */
#include "PopupPictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

using namespace Palette;

namespace {

// The moulding across a 16-pixel strip: dark wood at the outer edge, a brass bead in the middle.
bool DrawFrameSide(const std::string& path, bool vertical)
{
    ArtCanvas canvas(16, 16);
    cairo_t* cr = canvas.Cr();
    // The colour changes only across the strip, along x for a vertical side and y for a horizontal
    // one, so tiles laid end to end join without a seam. The brass peaks at 0.45 * 16 = 7.2
    // pixels.
    cairo_pattern_t* wood
        = vertical ? cairo_pattern_create_linear(0, 0, 16, 0) : cairo_pattern_create_linear(0, 0, 0, 16);
    cairo_pattern_add_color_stop_rgb(wood, 0, WoodLight.r, WoodLight.g, WoodLight.b);
    cairo_pattern_add_color_stop_rgb(wood, 0.45, Brass.r, Brass.g, Brass.b);
    cairo_pattern_add_color_stop_rgb(wood, 0.55, WoodMid.r, WoodMid.g, WoodMid.b);
    cairo_pattern_add_color_stop_rgb(wood, 1, WoodDark.r, WoodDark.g, WoodDark.b);
    cairo_rectangle(cr, 0, 0, 16, 16);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this gives up only the one from
    // creation.
    cairo_pattern_destroy(wood);
    return canvas.WritePng(path);
}

// A brass disc with a rim, lit from the upper left; mark draws the sign on it.
bool DrawBrassDisc(const std::string& path, void (*mark)(cairo_t*))
{
    ArtCanvas canvas(40, 40);
    cairo_t* cr = canvas.Cr();
    // The inner circle sits up and left of the disc's centre, which puts the highlight there. The
    // outer radius of 19 encloses the whole disc of radius 18.
    cairo_pattern_t* disc = cairo_pattern_create_radial(14, 14, 2, 20, 20, 19);
    cairo_pattern_add_color_stop_rgb(disc, 0, LampGlow.r, LampGlow.g, LampGlow.b);
    cairo_pattern_add_color_stop_rgb(disc, 1, Brass.r * 0.7, Brass.g * 0.7, Brass.b * 0.7);
    cairo_arc(cr, 20, 20, 18, 0, 2 * M_PI);
    cairo_set_source(cr, disc);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
    canvas.SetColour(WoodDark);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, 20, 20, 18, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The mark inherits this colour, width and round cap, and must stroke or fill its own path,
    // since nothing is painted after it.
    canvas.SetColour(Ink);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    mark(cr);
    return canvas.WritePng(path);
}

void Cross(cairo_t* cr)
{
    cairo_move_to(cr, 13, 13);
    cairo_line_to(cr, 27, 27);
    cairo_move_to(cr, 27, 13);
    cairo_line_to(cr, 13, 27);
    cairo_stroke(cr);
}

void Question(cairo_t* cr)
{
    // Angles grow clockwise because y points down: the hook starts at the left (14, 16), passes
    // over the top and ends 36 degrees below the right, near (24.9, 19.5).
    cairo_arc(cr, 20, 16, 6, M_PI, 2.2 * M_PI);
    cairo_line_to(cr, 20, 24);
    // Stroking clears the path; otherwise the dot's arc would be joined to the stem by a line.
    cairo_stroke(cr);
    cairo_arc(cr, 20, 30, 2, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The shades go on before the rim and the lettering, so both keep their full colour when the plank
// is pressed.
bool DrawSkipPlank(const std::string& path, bool lit, bool pressed)
{
    ArtCanvas canvas(120, 40);
    cairo_t* cr = canvas.Cr();
    // Starting from the same seed in every state keeps the grain from depending on what was drawn
    // before.
    Random random(61);
    canvas.WoodBoard(2, 2, 116, 36, 10, random);
    if (lit)
        canvas.Glow(60, 20, 56, LampGlow, 0.45);
    // Still charging, the plank lies in shadow: the lit plank drawn over it shows the charge.
    if (!lit) {
        canvas.RoundedRectPath(2, 2, 116, 36, 10);
        canvas.SetColour(Ink, 0.45);
        cairo_fill(cr);
    }
    if (pressed) {
        canvas.RoundedRectPath(2, 2, 116, 36, 10);
        canvas.SetColour(Ink, 0.35);
        cairo_fill(cr);
    }
    // Half of the 3-pixel line falls outside the path, reaching 0.5 pixels from the canvas edge,
    // so the 2-pixel inset keeps it from being cut off.
    canvas.RoundedRectPath(2, 2, 116, 36, 10);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    canvas.CentredText("Skip", 60, 27, "DejaVu Serif", true, 18, lit ? LampGlow : Scaled(Paper, 0.6), 0.6);
    return canvas.WritePng(path);
}

} // namespace

bool DrawFrameSideVertical(const std::string& path)
{
    return DrawFrameSide(path, true);
}

bool DrawFrameSideHorizontal(const std::string& path)
{
    return DrawFrameSide(path, false);
}

bool DrawFrameCorner(const std::string& path)
{
    ArtCanvas canvas(24, 24);
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* boss = cairo_pattern_create_radial(9, 9, 1, 12, 12, 12);
    cairo_pattern_add_color_stop_rgb(boss, 0, LampGlow.r, LampGlow.g, LampGlow.b);
    cairo_pattern_add_color_stop_rgb(boss, 1, WoodDark.r, WoodDark.g, WoodDark.b);
    cairo_arc(cr, 12, 12, 11, 0, 2 * M_PI);
    cairo_set_source(cr, boss);
    cairo_fill(cr);
    cairo_pattern_destroy(boss);
    return canvas.WritePng(path);
}

bool DrawCloseButton(const std::string& path)
{
    return DrawBrassDisc(path, Cross);
}

bool DrawHelpButton(const std::string& path)
{
    return DrawBrassDisc(path, Question);
}

bool DrawSkipButton(const std::string& path)
{
    return DrawSkipPlank(path, false, false);
}

bool DrawSkipButtonFilled(const std::string& path)
{
    return DrawSkipPlank(path, true, false);
}

bool DrawSkipButtonFilledDown(const std::string& path)
{
    return DrawSkipPlank(path, true, true);
}

bool DrawTitlePlate(const std::string& path)
{
    ArtCanvas canvas(480, 52);
    cairo_t* cr = canvas.Cr();
    canvas.RoundedRectPath(3, 3, 474, 46, 16);
    cairo_pattern_t* paper = cairo_pattern_create_linear(0, 3, 0, 49);
    cairo_pattern_add_color_stop_rgb(paper, 0, Paper.r, Paper.g, Paper.b);
    cairo_pattern_add_color_stop_rgb(paper, 1, Paper.r * 0.85, Paper.g * 0.82, Paper.b * 0.75);
    cairo_set_source(cr, paper);
    // Keeps the outline for the brass stroke below, which would otherwise have no path to draw.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(paper);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

} // namespace Mkart
