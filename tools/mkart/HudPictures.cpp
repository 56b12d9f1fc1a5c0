#include "HudPictures.h"

#include "ArtCanvas.h"

#include <cmath>

namespace Mkart {

using namespace Palette;

namespace {

// A plank with a brass rim; light adds the lamp's warm glow, pressed darkens it and moves the
// light edge to the bottom.
bool DrawPlank(const std::string& path, bool lit, bool pressed)
{
    ArtCanvas canvas(120, 40);
    cairo_t* cr = canvas.Cr();
    Random random(38);
    canvas.WoodBoard(2, 2, 116, 36, 10, random);
    if (lit)
        canvas.Glow(60, 20, 56, LampGlow, 0.45);
    if (pressed) {
        canvas.RoundedRectPath(2, 2, 116, 36, 10);
        canvas.SetColour(Ink, 0.35);
        cairo_fill(cr);
    }
    canvas.RoundedRectPath(2, 2, 116, 36, 10);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    canvas.SetColour(LampGlow, 0.6);
    cairo_set_line_width(cr, 1);
    const double edge = pressed ? 35.5 : 5.5;
    cairo_move_to(cr, 12, edge);
    cairo_line_to(cr, 108, edge);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// The lamp glass: a round bulb on a brass foot.
void LampPath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_arc(cr, 48, 42, 30, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_rectangle(cr, 30, 72, 36, 16);
}

// A notice on a 72 x 72 HUD button: a ring of lamp light round the button, its middle clear so
// the button shows through, and an amber seal at its upper right, where the caller marks what the
// notice is about.
void DrawNoticeRing(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* ring = cairo_pattern_create_radial(36, 36, 26, 36, 36, 36);
    cairo_pattern_add_color_stop_rgba(ring, 0, LampGlow.r, LampGlow.g, LampGlow.b, 0);
    cairo_pattern_add_color_stop_rgba(ring, 0.6, LampGlow.r, LampGlow.g, LampGlow.b, 0.95);
    cairo_pattern_add_color_stop_rgba(ring, 1, LampYellow.r, LampYellow.g, LampYellow.b, 0);
    cairo_set_source(cr, ring);
    cairo_arc(cr, 36, 36, 36, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
    cairo_arc(cr, 58, 14, 12, 0, 2 * M_PI);
    canvas.SetColour(LampAmber);
    cairo_fill_preserve(cr);
    canvas.SetColour(Ink, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

} // namespace

bool DrawMenuButton(const std::string& path)
{
    return DrawPlank(path, false, false);
}

bool DrawMenuButtonHover(const std::string& path)
{
    return DrawPlank(path, true, false);
}

bool DrawMenuButtonDown(const std::string& path)
{
    return DrawPlank(path, true, true);
}

bool DrawHintButton(const std::string& path)
{
    ArtCanvas canvas(96, 96);
    cairo_t* cr = canvas.Cr();
    LampPath(cr);
    canvas.SetColour(SeaDeep, 0.85);
    cairo_fill_preserve(cr);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    canvas.SetColour(SeaLight, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, 48, 42, 22, 3.6, 4.6);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

bool DrawHintButtonFilled(const std::string& path)
{
    ArtCanvas canvas(96, 96);
    cairo_t* cr = canvas.Cr();
    LampPath(cr);
    cairo_clip(cr);
    canvas.FillVerticalGradient(0, 0, 96, 96, LampGlow, LampAmber);
    canvas.Glow(48, 42, 30, LampGlow, 0.9);
    cairo_reset_clip(cr);
    LampPath(cr);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

bool DrawFlashLightButton(const std::string& path)
{
    ArtCanvas canvas(72, 72);
    cairo_t* cr = canvas.Cr();
    cairo_arc(cr, 36, 36, 33, 0, 2 * M_PI);
    canvas.SetColour(WoodDark, 0.92);
    cairo_fill_preserve(cr);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The cone of light from the lens towards the upper right.
    cairo_move_to(cr, 40, 32);
    cairo_line_to(cr, 62, 12);
    cairo_line_to(cr, 66, 30);
    cairo_close_path(cr);
    canvas.SetColour(LampGlow, 0.55);
    cairo_fill(cr);
    // The lamp's body, lying from the lower left, and its wider head.
    cairo_save(cr);
    cairo_translate(cr, 30, 40);
    cairo_rotate(cr, -M_PI / 4);
    canvas.RoundedRectPath(-22, -6, 26, 12, 3);
    canvas.SetColour(Brass);
    cairo_fill(cr);
    canvas.RoundedRectPath(4, -10, 10, 20, 2);
    canvas.SetColour(LampAmber);
    cairo_fill(cr);
    cairo_rectangle(cr, 13, -8, 3, 16);
    canvas.SetColour(LampGlow);
    cairo_fill(cr);
    cairo_restore(cr);
    return canvas.WritePng(path);
}

bool DrawButtonHover(const std::string& path)
{
    ArtCanvas canvas(72, 72);
    cairo_t* cr = canvas.Cr();
    // A faint warm wash over the whole button, brightening to a rim of lamp light at its edge.
    cairo_pattern_t* light = cairo_pattern_create_radial(36, 36, 0, 36, 36, 36);
    cairo_pattern_add_color_stop_rgba(light, 0, LampGlow.r, LampGlow.g, LampGlow.b, 0.2);
    cairo_pattern_add_color_stop_rgba(light, 0.75, LampGlow.r, LampGlow.g, LampGlow.b, 0.2);
    cairo_pattern_add_color_stop_rgba(light, 0.88, LampGlow.r, LampGlow.g, LampGlow.b, 0.95);
    cairo_pattern_add_color_stop_rgba(light, 1, LampYellow.r, LampYellow.g, LampYellow.b, 0);
    cairo_set_source(cr, light);
    cairo_arc(cr, 36, 36, 36, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
    return canvas.WritePng(path);
}

bool DrawDiaryNotice(const std::string& path)
{
    ArtCanvas canvas(72, 72);
    DrawNoticeRing(canvas);
    cairo_t* cr = canvas.Cr();
    canvas.SetColour(Paper);
    cairo_rectangle(cr, 53, 7, 10, 13);
    cairo_fill(cr);
    canvas.SetColour(Ink, 0.7);
    cairo_set_line_width(cr, 1);
    for (const double y : { 11.0, 14.0, 17.0 }) {
        cairo_move_to(cr, 55, y);
        cairo_line_to(cr, 61, y);
    }
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

bool DrawPhotoNotice(const std::string& path)
{
    ArtCanvas canvas(72, 72);
    DrawNoticeRing(canvas);
    cairo_t* cr = canvas.Cr();
    canvas.SetColour(Ink, 0.8);
    canvas.RoundedRectPath(51, 9, 14, 10, 2);
    cairo_fill(cr);
    cairo_arc(cr, 58, 14, 3.5, 0, 2 * M_PI);
    canvas.SetColour(Paper);
    cairo_fill(cr);
    return canvas.WritePng(path);
}

} // namespace Mkart
