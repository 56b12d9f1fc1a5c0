#include "ArtCanvas.h"
#include "ScenePictures.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

constexpr double kWidth = 640, kHeight = 560;
// Where the mended lens lies once its four quarters are fitted (the jigsaw's solved place).
constexpr double kLensX = 320, kLensY = 280;

constexpr Colour Felt { 0.157, 0.255, 0.227 };
constexpr Colour Steel { 0.541, 0.573, 0.600 };

// The bench top: thick planks running across, lit from the upper left, scarred by use.
void BenchTop(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    const int planks = 5;
    const double h = kHeight / planks;
    for (int i = 0; i < planks; ++i)
        canvas.WoodBoard(0, i * h, kWidth, h, 4, random);
    for (int i = 0; i < 24; ++i) {
        const double x = random.Range(10, kWidth - 10), y = random.Range(10, kHeight - 10);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + random.Range(-24, 24), y + random.Range(-6, 6));
        canvas.SetColour(Ink, random.Range(0.15, 0.35));
        cairo_set_line_width(cr, random.Range(0.8, 1.6));
        cairo_stroke(cr);
    }
    // A ring left by a mug of tea, and the warm light of the keeper's lamp from the upper left.
    cairo_arc(cr, 540, 300, 26, 0, 2 * M_PI);
    canvas.SetColour(WoodDark, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_pattern_t* light = cairo_pattern_create_radial(80, 40, 40, 200, 160, 640);
    AddStop(light, 0, LampGlow, 0.25);
    AddStop(light, 1, Ink, 0.35);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
}

// The square of green felt the lens is laid out on, with its chalked circle just round the rim of
// the mended lens (radius 112), so that the lens put together fills it.
void FeltCloth(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_translate(cr, kLensX, kLensY);
    cairo_rotate(cr, -0.03);
    canvas.RoundedRectPath(-170 + 6, -160 + 8, 340, 320, 10);
    canvas.SetColour(Ink, 0.35);
    cairo_fill(cr);
    canvas.RoundedRectPath(-170, -160, 340, 320, 10);
    cairo_pattern_t* felt = cairo_pattern_create_linear(-170, -160, 170, 160);
    AddStop(felt, 0, Mix(Felt, SeaLight, 0.25));
    AddStop(felt, 1, Scaled(Felt, 0.7));
    FillWith(cr, felt);
    const double dashes[] = { 6, 5 };
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_arc(cr, 0, 0, 115, 0, 2 * M_PI);
    canvas.SetColour(Paper, 0.3);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    canvas.RoundedRectPath(-170, -160, 340, 320, 10);
    canvas.SetColour(Scaled(Felt, 0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A small hammer lying across the top edge: the ash handle and the steel head.
void Hammer(ArtCanvas& canvas, double x, double y, double turn)
{
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    canvas.RoundedRectPath(-70 + 4, -5 + 5, 110, 10, 5);
    canvas.SetColour(Ink, 0.35);
    cairo_fill(cr);
    canvas.RoundedRectPath(-70, -5, 110, 10, 5);
    cairo_pattern_t* handle = cairo_pattern_create_linear(0, -5, 0, 5);
    AddStop(handle, 0, Mix(WoodLight, LampGlow, 0.3));
    AddStop(handle, 1, WoodMid);
    FillWith(cr, handle);
    canvas.RoundedRectPath(34, -22, 20, 44, 3);
    cairo_pattern_t* head = cairo_pattern_create_linear(34, -22, 54, 22);
    AddStop(head, 0, Mix(Steel, Paper, 0.5));
    AddStop(head, 1, Scaled(Steel, 0.45));
    FillWith(cr, head);
    cairo_restore(cr);
}

// A screwdriver: a wooden handle with a brass ferrule and a steel blade.
void Screwdriver(ArtCanvas& canvas, double x, double y, double turn)
{
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_rectangle(cr, 10, -2.5, 70, 5);
    cairo_pattern_t* blade = cairo_pattern_create_linear(0, -3, 0, 3);
    AddStop(blade, 0, Mix(Steel, Paper, 0.5));
    AddStop(blade, 1, Scaled(Steel, 0.5));
    FillWith(cr, blade);
    canvas.RoundedRectPath(-50, -8, 52, 16, 7);
    cairo_pattern_t* handle = cairo_pattern_create_linear(0, -8, 0, 8);
    AddStop(handle, 0, Mix(LampAmber, LampGlow, 0.3));
    AddStop(handle, 1, Scaled(LampAmber, 0.5));
    FillWith(cr, handle);
    cairo_rectangle(cr, 2, -5, 9, 10);
    canvas.SetColour(Brass);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Brass dividers, open, for measuring the lens.
void Dividers(ArtCanvas& canvas, double x, double y)
{
    cairo_t* cr = canvas.Cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const double side : { -1.0, 1.0 }) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + side * 26, y + 70);
        canvas.SetColour(Ink, 0.6);
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        canvas.SetColour(Brass);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    canvas.SetColour(Brass);
    cairo_arc(cr, x, y, 7, 0, 2 * M_PI);
    cairo_fill(cr);
    canvas.SetColour(LampGlow, 0.8);
    cairo_arc(cr, x - 2, y - 2, 2.2, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A polishing rag, folded, with a few loose threads.
void Rag(ArtCanvas& canvas, double x, double y)
{
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, x - 40, y - 14);
    cairo_curve_to(cr, x - 10, y - 24, x + 20, y - 18, x + 42, y - 10);
    cairo_curve_to(cr, x + 36, y + 8, x + 40, y + 18, x + 30, y + 24);
    cairo_curve_to(cr, x, y + 16, x - 24, y + 26, x - 44, y + 18);
    cairo_curve_to(cr, x - 36, y + 4, x - 46, y - 6, x - 40, y - 14);
    cairo_close_path(cr);
    cairo_pattern_t* cloth = cairo_pattern_create_linear(x - 40, y - 20, x + 40, y + 24);
    AddStop(cloth, 0, Paper);
    AddStop(cloth, 1, Mix(Paper, WoodMid, 0.5));
    FillWith(cr, cloth);
    cairo_move_to(cr, x - 30, y);
    cairo_curve_to(cr, x - 10, y - 6, x + 10, y + 4, x + 34, y - 2);
    canvas.SetColour(Mix(Paper, WoodMid, 0.6), 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

} // namespace

bool DrawWorkbench(const std::string& path)
{
    ArtCanvas canvas { static_cast<int>(kWidth), static_cast<int>(kHeight) };
    Random random(6401);
    BenchTop(canvas, random);
    FeltCloth(canvas);
    // The tools lie between the places where the loose quarters of the lens wait (the corners).
    Hammer(canvas, 330, 46, 0.05);
    Screwdriver(canvas, 320, 512, -0.08);
    Dividers(canvas, 56, 250);
    Rag(canvas, 590, 270);
    return canvas.WritePng(path);
}

} // namespace Mkart
