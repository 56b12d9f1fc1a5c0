#include "ArtCanvas.h"
#include "ScenePictures.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// The things hidden among the rocks, each where the yard's level file puts its click shape.
void DrawFinds(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    const Colour colours[10]
        = { Paper, WoodMid, WoodLight, Paper, SeaLight, Ink, LampAmber, Brass, WoodDark, LampYellow };
    for (int i = 0; i < 10; ++i) {
        const double cx = 120 + 180 * (i % 5);
        const double cy = i < 5 ? 420 : 580;
        canvas.SetColour(Ink, 0.25);
        Ellipse(cr, cx + 4, cy + 14, 34, 9);
        cairo_fill(cr);
        canvas.SetColour(colours[i]);
        Ellipse(cr, cx, cy, 26 - 2 * (i % 3), 16 + 3 * (i % 2));
        cairo_fill(cr);
        canvas.SetColour(LampGlow, 0.5);
        Ellipse(cr, cx - 8, cy - 6, 7, 4);
        cairo_fill(cr);
    }
}

} // namespace

bool DrawYard(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    cairo_t* cr = canvas.Cr();
    Random random(2211);
    canvas.FillVerticalGradient(0, 0, 1024, 300, SeaMid, SkyDusk);
    canvas.FillVerticalGradient(0, 300, 1024, 60, SeaLight, SeaDeep);
    canvas.FillVerticalGradient(0, 360, 1024, 408, WoodLight, WoodMid);
    for (int i = 0; i < 90; ++i) {
        canvas.SetColour(WoodDark, random.Range(0.15, 0.4));
        Ellipse(cr, random.Range(0, 1024), random.Range(370, 768), random.Range(6, 22), random.Range(3, 9));
        cairo_fill(cr);
    }
    // The foot of the lighthouse with its door (the door's click shape: 452..572 x 150..370).
    canvas.FillVerticalGradient(392, 40, 240, 330, Paper, WoodLight);
    canvas.WoodBoard(452, 150, 120, 220, 10, random);
    canvas.SetColour(Brass);
    cairo_arc(cr, 552, 265, 7, 0, 2 * M_PI);
    cairo_fill(cr);
    // The rowing boat; the key lying on it is a picture of its own (DrawYardKey).
    canvas.WoodBoard(800, 610, 200, 60, 28, random);
    DrawFinds(canvas);
    return canvas.WriteJpeg(path, 90);
}

bool DrawYardKey(const std::string& path)
{
    // The brass key as it lies on the boat: an oval in a clear frame, so that only the oval is
    // clicked.
    ArtCanvas canvas(48, 20);
    canvas.SetColour(Palette::Brass);
    Ellipse(canvas.Cr(), 24, 10, 22, 8);
    cairo_fill(canvas.Cr());
    return canvas.WritePng(path);
}

bool DrawYardFindGlow(const std::string& path)
{
    // A warm halo twice as wide as it is high, a little larger than a find's click shape.
    ArtCanvas canvas(128, 88);
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_translate(cr, 64, 44);
    cairo_scale(cr, 1.0, 0.68);
    cairo_pattern_t* halo = cairo_pattern_create_radial(0, 0, 20, 0, 0, 62);
    cairo_pattern_add_color_stop_rgba(halo, 0, LampGlow.r, LampGlow.g, LampGlow.b, 0);
    cairo_pattern_add_color_stop_rgba(halo, 0.35, LampGlow.r, LampGlow.g, LampGlow.b, 0.85);
    cairo_pattern_add_color_stop_rgba(halo, 1, LampYellow.r, LampYellow.g, LampYellow.b, 0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, 0, 0, 62, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    cairo_restore(cr);
    return canvas.WritePng(path);
}

} // namespace Mkart
