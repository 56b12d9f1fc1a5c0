#include "ScenePictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

using namespace Palette;

// The desk's drawer pulled out towards the viewer. The picture is 220 x 120, placed with its centre
// at 420, 575 in the study: its top part covers the drawer's closed front (332..508 x 532..588 in
// the study) with the dark opening, its front stands lower and wider, nearer the viewer.
bool DrawDrawerOpen(const std::string& path)
{
    ArtCanvas canvas(220, 120);
    cairo_t* cr = canvas.Cr();
    Random random(5317);
    constexpr double holeLeft = 22, holeRight = 198, holeTop = 17, holeBottom = 73;
    constexpr double frontLeft = 12, frontRight = 208, frontTop = 50, frontBottom = 112;
    // The opening in the desk the drawer came out of.
    cairo_rectangle(cr, holeLeft, holeTop, holeRight - holeLeft, holeBottom - holeTop);
    canvas.SetColour(Scaled(Ink, 0.6));
    cairo_fill(cr);
    // The drawer's inside seen from above: its floor between the side walls, running back into the
    // opening.
    cairo_move_to(cr, holeLeft + 4, holeTop + 4);
    cairo_line_to(cr, holeRight - 4, holeTop + 4);
    cairo_line_to(cr, frontRight - 8, frontTop);
    cairo_line_to(cr, frontLeft + 8, frontTop);
    cairo_close_path(cr);
    cairo_pattern_t* floor = cairo_pattern_create_linear(0, holeTop, 0, frontTop);
    AddStop(floor, 0, Scaled(WoodDark, 0.5));
    AddStop(floor, 1, WoodMid);
    FillWith(cr, floor);
    // A folded letter and a pencil lying in it.
    cairo_move_to(cr, 70, 30);
    cairo_line_to(cr, 120, 28);
    cairo_line_to(cr, 124, 46);
    cairo_line_to(cr, 64, 48);
    cairo_close_path(cr);
    canvas.SetColour(Paper, 0.85);
    cairo_fill(cr);
    canvas.SetColour(Ink, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, 95, 29);
    cairo_line_to(cr, 94, 47);
    cairo_stroke(cr);
    canvas.SetColour(LampAmber);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 140, 34);
    cairo_line_to(cr, 176, 40);
    cairo_stroke(cr);
    // The side walls' top edges.
    cairo_set_line_width(cr, 5);
    for (const double side : { -1.0, 1.0 }) {
        const double hole = side < 0 ? holeLeft + 2 : holeRight - 2;
        const double front = side < 0 ? frontLeft + 5 : frontRight - 5;
        cairo_move_to(cr, hole, holeTop + 2);
        cairo_line_to(cr, front, frontTop);
        canvas.SetColour(side < 0 ? WoodLight : WoodMid);
        cairo_stroke(cr);
    }
    // Its shadow on the desk's front below, then the front board with its brass pull.
    canvas.SetColour(Ink, 0.35);
    cairo_rectangle(cr, frontLeft + 6, frontBottom, frontRight - frontLeft - 6, 6);
    cairo_fill(cr);
    canvas.WoodBoard(frontLeft, frontTop, frontRight - frontLeft, frontBottom - frontTop, 2, random);
    canvas.SetColour(Ink, 0.45);
    cairo_set_line_width(cr, 3);
    cairo_rectangle(
        cr, frontLeft + 1.5, frontTop + 1.5, frontRight - frontLeft - 3, frontBottom - frontTop - 3);
    cairo_stroke(cr);
    canvas.SetColour(WoodLight, 0.4);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, frontLeft + 3, frontTop + 3);
    cairo_line_to(cr, frontRight - 3, frontTop + 3);
    cairo_stroke(cr);
    canvas.SetColour(Brass);
    cairo_rectangle(cr, 110 - 18, 80, 36, 9);
    cairo_fill(cr);
    canvas.SetColour(LampGlow, 0.5);
    cairo_rectangle(cr, 110 - 18, 80, 36, 2);
    cairo_fill(cr);
    return canvas.WritePng(path);
}

} // namespace Mkart
