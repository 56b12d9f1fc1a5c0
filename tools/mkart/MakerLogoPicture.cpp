/*
 * Paints the maker's logo from back to front on one full-screen canvas: ground and glow, then the
 * emblem, then two lines of text. Later strokes cover earlier ones, so the order matters.
 */
#include "ScenePictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

using namespace Palette;

bool DrawMakerLogo(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    cairo_t* cr = canvas.Cr();
    const double cx = 512, cy = 330;

    // Deep sea-blue ground, lighter behind the emblem.
    cairo_rectangle(cr, 0, 0, 1024, 768);
    cairo_pattern_t* ground = cairo_pattern_create_radial(cx, cy, 40, cx, cy, 620);
    AddStop(ground, 0, SeaMid);
    AddStop(ground, 1, Scaled(SeaDeep, 0.6));
    FillWith(cr, ground);
    canvas.Glow(cx, cy, 260, LampGlow, 0.25);

    // The emblem: a brass ring crossed by a quill-like stroke, the ring's gap at the lower right.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Angles grow clockwise here, so the gap runs from -0.15 to 0.55 radians; the stroke below, at
    // 45 degrees or 0.79, crosses the ring just past it.
    cairo_arc(cr, cx, cy, 118, 0.55, 2 * M_PI - 0.15);
    // The dark stroke, 30 wide, goes first and keeps its path; the brass one, 22 wide, then leaves
    // a dark border of 4 pixels on either side.
    cairo_set_line_width(cr, 30);
    canvas.SetColour(WoodDark, 0.8);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* brass = cairo_pattern_create_linear(cx - 130, cy - 130, cx + 130, cy + 130);
    AddStop(brass, 0, Mix(Brass, LampGlow, 0.7));
    AddStop(brass, 0.5, Brass);
    AddStop(brass, 1, Scaled(Brass, 0.55));
    cairo_set_source(cr, brass);
    cairo_set_line_width(cr, 22);
    cairo_stroke(cr);
    cairo_pattern_destroy(brass);
    cairo_move_to(cr, cx + 60, cy + 60);
    cairo_line_to(cr, cx + 150, cy + 150);
    canvas.SetColour(LampYellow);
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);
    canvas.SetColour(LampGlow);
    cairo_arc(cr, cx, cy, 26, 0, 2 * M_PI);
    cairo_fill(cr);

    canvas.CentredText("QUORVIN", cx, 560, "DejaVu Serif", true, 72, LampGlow, 0.7);
    canvas.CentredText("a game engine of its own", cx, 610, "DejaVu Sans", false, 22, Paper, 0.6);
    return canvas.WritePng(path);
}

} // namespace Mkart
