#include "BeltPackLockPictures.h"

#include "ArtCanvas.h"

#include <cmath>

namespace Mkart {

using namespace Palette;

namespace {

// The padlock; an open shackle is lifted and swung to the left.
bool DrawLock(const std::string& path, bool open)
{
    ArtCanvas canvas(40, 40);
    cairo_t* cr = canvas.Cr();
    cairo_arc(cr, 20, 20, 18, 0, 2 * M_PI);
    canvas.SetColour(WoodDark, 0.92);
    cairo_fill_preserve(cr);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The shackle: an arch over the body.
    cairo_save(cr);
    if (open) {
        cairo_translate(cr, 14, 15);
        cairo_rotate(cr, -0.5);
        cairo_translate(cr, -14, -20);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 20, 17, 6, M_PI, 2 * M_PI);
    cairo_line_to(cr, 26, 20);
    cairo_move_to(cr, 14, 17);
    cairo_line_to(cr, 14, 20);
    canvas.SetColour(Paper);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The body, lit from the upper left, and its keyhole.
    canvas.RoundedRectPath(11, 19, 18, 13, 2);
    cairo_pattern_t* body = cairo_pattern_create_linear(11, 19, 29, 32);
    cairo_pattern_add_color_stop_rgb(body, 0, LampYellow.r, LampYellow.g, LampYellow.b);
    cairo_pattern_add_color_stop_rgb(body, 1, Brass.r * 0.7, Brass.g * 0.7, Brass.b * 0.7);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_arc(cr, 20, 24, 1.8, 0, 2 * M_PI);
    cairo_rectangle(cr, 19.3, 24, 1.4, 4);
    canvas.SetColour(Ink);
    cairo_fill(cr);
    return canvas.WritePng(path);
}

} // namespace

bool DrawBeltPackBar(const std::string& path)
{
    ArtCanvas canvas(300, 68);
    cairo_t* cr = canvas.Cr();
    Random grain(41);
    // The tray reaches the bottom of its picture (and of the screen): its rounded top edge alone
    // shows while the pack is slid away.
    canvas.WoodBoard(2, 2, 296, 80, 10, grain);
    // A recess for each of the four slots, and a darker one under the lock in the fifth place.
    for (int slot = 0; slot < 5; ++slot) {
        canvas.RoundedRectPath(slot * 60 + 5, 6, 50, 50, 7);
        canvas.SetColour(Ink, slot < 4 ? 0.35 : 0.5);
        cairo_fill(cr);
    }
    canvas.RoundedRectPath(2, 2, 296, 80, 10);
    canvas.SetColour(Brass, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

bool DrawBeltPackLock(const std::string& path)
{
    return DrawLock(path, false);
}

bool DrawBeltPackUnlock(const std::string& path)
{
    return DrawLock(path, true);
}

} // namespace Mkart
