#include "ScenePictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

// The lamp stands with its base on the pedestal's top plate and the middle of its lens where the
// beam turns: the picture is 200 x 280, placed with its centre at 512, 340 in the lamp room.
constexpr double kCx = 100, kLensY = 160, kGlassTop = 92, kGlassBottom = 236, kHalfWidth = 58;

// The brass parts round the glass: the base ring and collar below, the domed cap with its vent and
// finial above, and the frame bars holding the panes. Lit, the brass catches the lamp's own light.
void DrawHousing(ArtCanvas& canvas, bool lit)
{
    cairo_t* cr = canvas.Cr();
    const Colour shade = Scaled(Brass, lit ? 0.7 : 0.35),
                 light = lit ? Mix(Brass, LampGlow, 0.5) : Scaled(Brass, 0.75);
    const auto brassAcross = [&](double x0, double x1) {
        cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, 0, x1, 0);
        AddStop(pattern, 0, Mix(shade, light, 0.5));
        AddStop(pattern, 0.3, light);
        AddStop(pattern, 0.7, shade);
        AddStop(pattern, 1, Scaled(shade, 0.6));
        return pattern;
    };
    // The base ring standing on the plate, and the collar above it.
    cairo_save(cr);
    cairo_translate(cr, kCx, 268);
    cairo_scale(cr, 66, 9);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    FillWith(cr, brassAcross(kCx - 66, kCx + 66));
    cairo_rectangle(cr, kCx - 50, kGlassBottom, 100, 30);
    FillWith(cr, brassAcross(kCx - 50, kCx + 50));
    cairo_rectangle(cr, kCx - kHalfWidth - 4, kGlassBottom - 4, 2 * kHalfWidth + 8, 8);
    FillWith(cr, brassAcross(kCx - kHalfWidth - 4, kCx + kHalfWidth + 4));
    // The cap: a dome over the glass, the vent ring, the finial.
    cairo_move_to(cr, kCx - kHalfWidth - 4, kGlassTop + 4);
    cairo_curve_to(cr, kCx - kHalfWidth, 50, kCx + kHalfWidth, 50, kCx + kHalfWidth + 4, kGlassTop + 4);
    cairo_close_path(cr);
    FillWith(cr, brassAcross(kCx - kHalfWidth - 4, kCx + kHalfWidth + 4));
    cairo_rectangle(cr, kCx - 16, 46, 32, 14);
    FillWith(cr, brassAcross(kCx - 16, kCx + 16));
    canvas.SetColour(Ink, 0.6);
    for (double x = kCx - 12; x <= kCx + 12; x += 6) {
        cairo_rectangle(cr, x - 1, 49, 2, 8);
        cairo_fill(cr);
    }
    cairo_move_to(cr, kCx - 6, 46);
    cairo_line_to(cr, kCx, 18);
    cairo_line_to(cr, kCx + 6, 46);
    cairo_close_path(cr);
    FillWith(cr, brassAcross(kCx - 6, kCx + 6));
    cairo_arc(cr, kCx, 18, 4, 0, 2 * M_PI);
    canvas.SetColour(light);
    cairo_fill(cr);
    // The frame bars between the panes, curving round the barrel of the glass.
    cairo_set_line_width(cr, 4);
    for (const double f : { -1.0, -0.55, 0.0, 0.55, 1.0 }) {
        const double x = kCx + f * kHalfWidth;
        cairo_move_to(cr, x, kGlassTop);
        cairo_line_to(cr, x, kGlassBottom);
        canvas.SetColour(f < 0 ? light : shade);
        cairo_stroke(cr);
    }
}

// The glass of the lens: a barrel of prism rings round a bull's eye at the beam's height. Dark, it
// shows the night and a cold glint of the moon; lit, it glows from within.
void DrawGlass(ArtCanvas& canvas, bool lit)
{
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, kCx - kHalfWidth, kGlassTop, 2 * kHalfWidth, kGlassBottom - kGlassTop);
    cairo_pattern_t* glass = cairo_pattern_create_radial(kCx, kLensY, 6, kCx, kLensY, 90);
    if (lit) {
        AddStop(glass, 0, Paper);
        AddStop(glass, 0.35, LampGlow);
        AddStop(glass, 1, LampAmber);
    } else {
        AddStop(glass, 0, Mix(SeaMid, SeaLight, 0.4));
        AddStop(glass, 0.5, SeaMid);
        AddStop(glass, 1, Scaled(SeaDeep, 0.7));
    }
    FillWith(cr, glass);
    // The prism rings above and below the bull's eye.
    cairo_set_line_width(cr, 2);
    for (double y = kGlassTop + 8; y < kGlassBottom - 4; y += 11) {
        if (std::abs(y - kLensY) < 30)
            continue;
        cairo_move_to(cr, kCx - kHalfWidth, y);
        cairo_curve_to(cr, kCx - kHalfWidth / 2, y + 3, kCx + kHalfWidth / 2, y + 3, kCx + kHalfWidth, y);
        canvas.SetColour(lit ? Paper : SeaLight, lit ? 0.7 : 0.35);
        cairo_stroke(cr);
        cairo_move_to(cr, kCx - kHalfWidth, y + 2.5);
        cairo_curve_to(
            cr, kCx - kHalfWidth / 2, y + 5.5, kCx + kHalfWidth / 2, y + 5.5, kCx + kHalfWidth, y + 2.5);
        canvas.SetColour(lit ? LampAmber : Ink, lit ? 0.5 : 0.45);
        cairo_stroke(cr);
    }
    // The bull's eye and its rings.
    for (const double radius : { 28.0, 20.0, 12.0 }) {
        cairo_arc(cr, kCx, kLensY, radius, 0, 2 * M_PI);
        canvas.SetColour(lit ? Paper : SeaLight, lit ? 0.8 : 0.4);
        cairo_stroke(cr);
    }
    cairo_arc(cr, kCx, kLensY, 6, 0, 2 * M_PI);
    canvas.SetColour(lit ? Paper : Mix(SeaLight, Paper, 0.4), lit ? 1 : 0.6);
    cairo_fill(cr);
    // A glint on the left, where the moon is.
    cairo_move_to(cr, kCx - kHalfWidth + 10, kGlassTop + 10);
    cairo_line_to(cr, kCx - kHalfWidth + 18, kGlassTop + 10);
    cairo_line_to(cr, kCx - kHalfWidth + 14, kGlassBottom - 10);
    cairo_line_to(cr, kCx - kHalfWidth + 8, kGlassBottom - 10);
    cairo_close_path(cr);
    canvas.SetColour(Paper, lit ? 0.3 : 0.2);
    cairo_fill(cr);
}

// The clockwork that turns the lamp shows through a round opening in the collar: empty, a dark
// hollow with the bare axle; with its gear set, the brass gear on the axle.
void DrawClockwork(ArtCanvas& canvas, bool geared, bool lit)
{
    cairo_t* cr = canvas.Cr();
    constexpr double cy = kGlassBottom + 15, opening = 22;
    cairo_arc(cr, kCx, cy, opening, 0, 2 * M_PI);
    canvas.SetColour(Ink, 0.9);
    cairo_fill(cr);
    if (!geared) {
        cairo_arc(cr, kCx, cy, 3, 0, 2 * M_PI);
        canvas.SetColour(Scaled(Brass, 0.5));
        cairo_fill(cr);
        return;
    }
    constexpr int kTeeth = 12;
    cairo_new_sub_path(cr);
    for (int i = 0; i < kTeeth; ++i) {
        const double a = i * 2 * M_PI / kTeeth;
        cairo_arc(cr, kCx, cy, 15, a, a + 0.25);
        cairo_arc(cr, kCx, cy, 20, a + 0.3, a + 0.5);
    }
    cairo_close_path(cr);
    cairo_pattern_t* brass = cairo_pattern_create_linear(kCx - 20, cy - 20, kCx + 20, cy + 20);
    AddStop(brass, 0, Mix(Brass, LampGlow, lit ? 0.8 : 0.5));
    AddStop(brass, 1, Scaled(Brass, 0.55));
    FillWith(cr, brass);
    cairo_arc(cr, kCx, cy, 5, 0, 2 * M_PI);
    canvas.SetColour(Ink, 0.8);
    cairo_fill(cr);
}

// The housing without its glass: the burner stands bare on its plate between the frame bars.
void DrawEmptyHousing(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, kCx - kHalfWidth, kGlassTop, 2 * kHalfWidth, kGlassBottom - kGlassTop);
    canvas.SetColour(Ink, 0.35);
    cairo_fill(cr);
    canvas.SetColour(Scaled(Brass, 0.45));
    cairo_rectangle(cr, kCx - 6, kLensY, 12, kGlassBottom - kLensY);
    cairo_fill(cr);
    Ellipse(cr, kCx, kLensY, 12, 5);
    cairo_fill(cr);
}

// The lamp at stage with the top left of its 200 x 280 box at the canvas's origin.
void PaintLamp(ArtCanvas& canvas, LampStage stage)
{
    const bool lit = stage == LampStage::Lit;
    if (lit)
        canvas.Glow(kCx, kLensY, 100, LampGlow, 0.6);
    if (stage == LampStage::Bare || stage == LampStage::Geared)
        DrawEmptyHousing(canvas);
    else
        DrawGlass(canvas, lit);
    DrawHousing(canvas, lit);
    DrawClockwork(canvas, stage != LampStage::Bare, lit);
}

} // namespace

bool DrawLampStage(const std::string& path, LampStage stage)
{
    ArtCanvas canvas(200, 280);
    PaintLamp(canvas, stage);
    return canvas.WritePng(path);
}

void PaintLampInRoom(ArtCanvas& canvas, LampStage stage)
{
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_translate(cr, 512 - 100, 340 - 140);
    PaintLamp(canvas, stage);
    cairo_restore(cr);
}

} // namespace Mkart
