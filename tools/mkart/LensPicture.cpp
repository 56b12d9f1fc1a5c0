#include "ScenePictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>
#include <vector>

namespace Mkart {

namespace {

using namespace Palette;

// The lens body is a barrel of glass rings; the ring edges bow upwards a little, as circles above
// the eye do.
constexpr double kLensX = 90, kGlassTop = 44, kGlassBottom = 200, kBeltTop = 100, kBeltBottom = 144;
constexpr double kRingBow = 3;
constexpr int kRingsEachSide = 5; // prism rings above the belt and as many below

double LensHalfWidth(double y)
{
    const double t = (2 * y - kGlassTop - kGlassBottom) / (kGlassBottom - kGlassTop);
    return 76 - 16 * t * t;
}

// Adds a curve across the lens at height y, half wide each side, its middle raised by bow: the front
// of a circle a little above the eye. Runs from left to right or back.
void BowedCurve(cairo_t* cr, double y, double half, double bow, bool leftToRight)
{
    for (int i = 0; i <= 24; ++i) {
        const double u = (leftToRight ? i : 24 - i) / 12.0 - 1;
        cairo_line_to(cr, kLensX + u * half, y - bow * (1 - u * u));
    }
}

// Adds the ring edge at height y across the glass, from left to right or back.
void LensCurve(cairo_t* cr, double y, bool leftToRight)
{
    BowedCurve(cr, y, LensHalfWidth(y), kRingBow, leftToRight);
}

// Adds the band of the lens between two ring edges as a closed subpath, its sides following the
// barrel.
void LensBand(cairo_t* cr, double top, double bottom)
{
    cairo_new_sub_path(cr);
    LensCurve(cr, top, true);
    for (double y = top; y < bottom; y += 4)
        cairo_line_to(cr, kLensX + LensHalfWidth(y), y);
    LensCurve(cr, bottom, false);
    for (double y = bottom; y > top; y -= 4)
        cairo_line_to(cr, kLensX - LensHalfWidth(y), y);
    cairo_close_path(cr);
}

// A brass ring of the lens frame seen a little from below: both edges bow upwards, lit from the left.
void BrassRing(ArtCanvas& canvas, double top, double bottom, double half, double bow)
{
    cairo_t* cr = canvas.Cr();
    cairo_new_sub_path(cr);
    BowedCurve(cr, top, half, bow, true);
    BowedCurve(cr, bottom, half, bow, false);
    cairo_close_path(cr);
    cairo_pattern_t* brass = cairo_pattern_create_linear(kLensX - half, 0, kLensX + half, 0);
    AddStop(brass, 0, Scaled(Brass, 0.75));
    AddStop(brass, 0.28, Mix(Brass, LampGlow, 0.6));
    AddStop(brass, 0.6, Brass);
    AddStop(brass, 1, WoodDark);
    FillWith(cr, brass);
    cairo_set_line_width(cr, 1);
    cairo_new_sub_path(cr);
    BowedCurve(cr, top + 1.2, half, bow, true);
    cairo_pattern_t* rim = cairo_pattern_create_linear(kLensX - half, 0, kLensX + half, 0);
    AddStop(rim, 0.1, LampGlow, 0.8);
    AddStop(rim, 0.55, LampGlow, 0);
    cairo_set_source(cr, rim);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    cairo_new_sub_path(cr);
    BowedCurve(cr, bottom - 0.5, half, bow, true);
    canvas.SetColour(Ink, 0.6);
    cairo_stroke(cr);
}

// The glass, ring by ring, each a prism: the rings above the belt bright at their lower edge, those
// below at their upper edge, the belt bright across its middle. Glass alpha stays within 0.45..0.8.
void DrawLensGlass(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    std::vector<double> edges; // edges[kRingsEachSide] and the next bound the belt
    for (int i = 0; i <= kRingsEachSide; ++i)
        edges.push_back(kGlassTop + i * (kBeltTop - kGlassTop) / kRingsEachSide);
    for (int i = 0; i <= kRingsEachSide; ++i)
        edges.push_back(kBeltBottom + i * (kGlassBottom - kBeltBottom) / kRingsEachSide);
    const std::size_t belt = kRingsEachSide;
    const Colour dim = Mix(LampGlow, LampYellow, 0.55), bright = Mix(LampGlow, { 1, 1, 1 }, 0.55);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const double top = edges[i], bottom = edges[i + 1];
        LensBand(cr, top, bottom);
        cairo_pattern_t* prism = cairo_pattern_create_linear(0, top - kRingBow, 0, bottom);
        if (i == belt) {
            AddStop(prism, 0, dim, 0.6);
            AddStop(prism, 0.3, bright, 0.75);
            AddStop(prism, 0.5, bright, 0.8);
            AddStop(prism, 0.7, bright, 0.75);
            AddStop(prism, 1, dim, 0.6);
        } else if (i < belt) {
            AddStop(prism, 0, dim, 0.45);
            AddStop(prism, 0.75, bright, 0.78);
            AddStop(prism, 1, LampGlow, 0.6);
        } else {
            AddStop(prism, 0, LampGlow, 0.6);
            AddStop(prism, 0.25, bright, 0.78);
            AddStop(prism, 1, dim, 0.45);
        }
        FillWith(cr, prism);
    }

    // Shading over the glass that leaves its alpha alone: round from the upper left, grooves
    // between the rings, a tall highlight and a glint on each ring on the lit side.
    cairo_save(cr);
    LensBand(cr, kGlassTop, kGlassBottom);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_pattern_t* round = cairo_pattern_create_linear(kLensX - 76, 0, kLensX + 76, 0);
    AddStop(round, 0, Paper, 0.1);
    AddStop(round, 0.3, bright, 0.35);
    AddStop(round, 0.55, Paper, 0);
    AddStop(round, 1, Scaled(LampAmber, 0.5), 0.4);
    cairo_set_source(cr, round);
    cairo_paint(cr);
    cairo_pattern_destroy(round);
    cairo_set_line_width(cr, 1.2);
    for (const double y : edges) {
        cairo_new_sub_path(cr);
        LensCurve(cr, y, true);
        canvas.SetColour(Scaled(LampAmber, 0.6), 0.7);
        cairo_stroke(cr);
    }
    cairo_pattern_t* edgeLight = cairo_pattern_create_linear(kLensX - 76, 0, kLensX + 76, 0);
    cairo_pattern_add_color_stop_rgba(edgeLight, 0, 1, 1, 1, 0.3);
    cairo_pattern_add_color_stop_rgba(edgeLight, 0.3, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(edgeLight, 1, 1, 1, 1, 0.1);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        if (i == belt)
            continue;
        const double y = i < belt ? edges[i + 1] - 2 : edges[i] + 2;
        cairo_new_sub_path(cr);
        LensCurve(cr, y, true);
        cairo_set_source(cr, edgeLight);
        cairo_stroke(cr);
        const double x = kLensX - LensHalfWidth(y) * 0.55;
        canvas.SetColour({ 1, 1, 1 }, 0.9);
        cairo_set_line_width(cr, 1.8);
        cairo_move_to(cr, x - 5, y - kRingBow * 0.7);
        cairo_line_to(cr, x + 5, y - kRingBow * 0.8);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.2);
    }
    cairo_pattern_destroy(edgeLight);
    cairo_save(cr);
    cairo_translate(cr, kLensX - 34, 92);
    cairo_scale(cr, 8, 44);
    cairo_pattern_t* streak = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(streak, 0, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(streak, 1, 1, 1, 1, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    FillWith(cr, streak);
    cairo_restore(cr);
}

// The brass frame: two uprights following the barrel, the top cap (a dome with a finial on a rim
// over the glass), and the bottom ring over a collar and a flange that sits on the pedestal.
void DrawLensFrame(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    for (const double side : { -0.62, 0.62 }) {
        cairo_new_sub_path(cr);
        for (double y = kGlassTop - 2; y <= kGlassBottom + 2; y += 4)
            cairo_line_to(cr, kLensX + side * LensHalfWidth(y), y);
        canvas.SetColour(Scaled(Brass, side < 0 ? 0.8 : 0.5));
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        canvas.SetColour(side < 0 ? LampGlow : Brass, side < 0 ? 0.8 : 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, kLensX - 56, 38);
    cairo_curve_to(cr, kLensX - 52, 20, kLensX - 28, 14, kLensX, 14);
    cairo_curve_to(cr, kLensX + 28, 14, kLensX + 52, 20, kLensX + 56, 38);
    cairo_close_path(cr);
    cairo_pattern_t* dome = cairo_pattern_create_radial(kLensX - 24, 18, 2, kLensX - 10, 26, 66);
    AddStop(dome, 0, LampGlow);
    AddStop(dome, 0.3, Brass);
    AddStop(dome, 0.75, Scaled(Brass, 0.55));
    AddStop(dome, 1, WoodDark);
    FillWith(cr, dome);
    cairo_rectangle(cr, kLensX - 2.5, 8, 5, 8);
    canvas.SetColour(Scaled(Brass, 0.7));
    cairo_fill(cr);
    cairo_pattern_t* knob = cairo_pattern_create_radial(kLensX - 2, 7, 0.5, kLensX, 9, 6);
    AddStop(knob, 0, LampGlow);
    AddStop(knob, 0.5, Brass);
    AddStop(knob, 1, WoodDark);
    cairo_arc(cr, kLensX, 9, 5.5, 0, 2 * M_PI);
    FillWith(cr, knob);
    BrassRing(canvas, 36, 47, 68, 3);

    BrassRing(canvas, 214, 230, 56, 2);
    BrassRing(canvas, 228, 236, 64, 2);
    BrassRing(canvas, 198, 215, 70, 3);
}

} // namespace

bool DrawLens(const std::string& path)
{
    ArtCanvas canvas(180, 240);
    DrawLensGlass(canvas);
    DrawLensFrame(canvas);
    return canvas.WritePng(path);
}

} // namespace Mkart
