#include "ScenePictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

// A doorway's frame of dark boards round its opening, w x h, lit on its left posts.
void DoorFrame(ArtCanvas& canvas, double w, double h, Random& random)
{
    canvas.WoodBoard(0, 0, w, 16, 2, random);
    canvas.WoodBoard(0, 0, 14, h, 2, random);
    canvas.WoodBoard(w - 14, 0, 14, h, 2, random);
    canvas.SetColour(LampGlow, 0.25);
    cairo_rectangle(canvas.Cr(), 0, 0, 3, h);
    cairo_fill(canvas.Cr());
}

} // namespace

bool DrawLampRoomStairs(const std::string& path)
{
    constexpr int w = 120, h = 220;
    ArtCanvas canvas(w, h);
    cairo_t* cr = canvas.Cr();
    Random random(3301);
    // The stairwell behind the doorway: dark, lighter where the treads catch the lamp room's light.
    canvas.FillVerticalGradient(14, 16, w - 28, h - 16, Scaled(SeaDeep, 0.6), Ink);
    // The top treads of the winding stair going down, each narrower and darker than the one above.
    for (int step = 0; step < 6; ++step) {
        const double y = 110 + step * 18, inset = 16 + step * 6;
        const double shade = 1 - step * 0.14;
        canvas.SetColour(Scaled(WoodLight, shade));
        cairo_rectangle(cr, inset, y, w - 2 * inset, 6);
        cairo_fill(cr);
        canvas.SetColour(Scaled(WoodDark, shade));
        cairo_rectangle(cr, inset, y + 6, w - 2 * inset, 10);
        cairo_fill(cr);
    }
    // The iron rail curving down on the left.
    cairo_move_to(cr, 22, 60);
    cairo_curve_to(cr, 26, 120, 40, 170, 52, h);
    canvas.SetColour(Ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, 21, 60);
    cairo_curve_to(cr, 25, 120, 39, 170, 51, h);
    canvas.SetColour(Brass, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    DoorFrame(canvas, w, h, random);
    // An arrow of brass nails on the lintel pointing down.
    canvas.SetColour(Brass);
    for (const double dx : { -12.0, -6.0, 0.0, 6.0, 12.0 }) {
        cairo_arc(cr, w / 2 + dx, 5 + std::abs(dx) * -0.3 + 6, 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    return canvas.WritePng(path);
}

bool DrawStudyYardDoor(const std::string& path)
{
    constexpr int w = 110, h = 230;
    ArtCanvas canvas(w, h);
    cairo_t* cr = canvas.Cr();
    Random random(3307);
    // The yard's daylight through the door standing ajar: sky over the sea.
    canvas.FillVerticalGradient(14, 16, w - 28, h - 16, SkyDusk, SeaLight);
    canvas.SetColour(SeaMid);
    cairo_rectangle(cr, 14, 130, w - 28, h - 130);
    cairo_fill(cr);
    // The door leaf swung inward, covering the opening but for a wide strip on the right.
    for (int plank = 0; plank < 3; ++plank)
        canvas.WoodBoard(14 + plank * 18, 16, 18, h - 16, 1, random);
    canvas.SetColour(Ink, 0.5);
    cairo_rectangle(cr, 68, 16, 4, h - 16);
    cairo_fill(cr);
    // Iron hinges and the ring.
    canvas.SetColour(Ink, 0.85);
    for (const double y : { 44.0, 190.0 }) {
        cairo_rectangle(cr, 14, y, 46, 7);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, 58, 120, 7, 0, 2 * M_PI);
    cairo_stroke(cr);
    DoorFrame(canvas, w, h, random);
    // The light of the day falling in over the threshold.
    canvas.Glow(80, h - 8, 40, SkyDusk, 0.5);
    return canvas.WritePng(path);
}

} // namespace Mkart
