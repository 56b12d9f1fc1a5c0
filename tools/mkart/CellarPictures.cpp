#include "ScenePictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

constexpr Colour Stone { 0.353, 0.345, 0.314 };
constexpr Colour Moss { 0.227, 0.306, 0.184 };

// Rough stone blocks in courses over the whole wall, each shaded from its lit upper left.
void StoneWall(ArtCanvas& canvas, double height, Random& random)
{
    cairo_t* cr = canvas.Cr();
    constexpr double course = 64;
    for (int row = 0; row * course < height; ++row) {
        const double y = row * course;
        double x = row % 2 == 0 ? -40 : -90;
        while (x < canvas.Width()) {
            const double w = random.Range(90, 150);
            const double shade = random.Range(0.75, 1.1);
            cairo_pattern_t* block = cairo_pattern_create_linear(x, y, x + w, y + course);
            AddStop(block, 0, Scaled(Stone, shade * 1.15));
            AddStop(block, 1, Scaled(Stone, shade * 0.7));
            canvas.RoundedRectPath(x + 3, y + 3, w - 6, course - 6, 9);
            FillWith(cr, block);
            x += w;
        }
    }
}

struct Stop {
    Colour colour;
    double alpha;
};

// Paints the whole picture with a radial gradient about (cx, cy): inner up to r0, outer from r1.
void PaintRadial(
    cairo_t* cr, double cx, double cy, double r0, double r1, const Stop& inner, const Stop& outer)
{
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    AddStop(pattern, 0, inner.colour, inner.alpha);
    AddStop(pattern, 1, outer.colour, outer.alpha);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
}

} // namespace

void FloatingKey(ArtCanvas& canvas, double x, double y, double scale)
{
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_rotate(cr, -0.3);
    cairo_set_line_width(cr, 9);
    canvas.SetColour(Palette::Brass);
    cairo_arc(cr, -38, 0, 18, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_rectangle(cr, -20, -5, 70, 10);
    cairo_rectangle(cr, 34, 5, 8, 14);
    cairo_rectangle(cr, 46, 5, 6, 10);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool DrawCellar(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    cairo_t* cr = canvas.Cr();
    Random random(0xCE11A2);
    canvas.SetColour(Ink);
    cairo_paint(cr);
    StoneWall(canvas, 520, random);

    // The flooded tank: dark water with lighter ripples, its brick rim in front.
    canvas.FillVerticalGradient(0, 380, 1024, 388, SeaMid, SeaDeep);
    for (int i = 0; i < 40; ++i) {
        const double y = random.Range(400, 740);
        const double x = random.Range(-50, 1000);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 20, y - 6, x + 50, y + 6, x + 80, y);
        canvas.SetColour(SeaLight, random.Range(0.15, 0.35));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    Random planks(7);
    canvas.WoodBoard(0, 360, 1024, 26, 4, planks);

    // The net and the floating key are objects of their own, drawn over this picture: the
    // player takes the one and catches the other, so neither is painted in.

    // The stairs up to the study on the right.
    for (int step = 0; step < 6; ++step) {
        canvas.WoodBoard(880 + step * 12, 470 - step * 50, 144 - step * 12, 22, 3, planks);
    }
    // Moss along the waterline.
    for (int i = 0; i < 60; ++i) {
        canvas.Glow(random.Range(0, 1024), random.Range(340, 372), random.Range(6, 14), Moss, 0.6);
    }
    return canvas.WriteJpeg(path, 90);
}

bool DrawCellarDark(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    // Near black, a little less dense in the middle, where the eyes make out the shapes.
    PaintRadial(canvas.Cr(), 512, 420, 80, 700, { { 0.02, 0.03, 0.06 }, 0.93 }, { { 0, 0, 0.02 }, 0.98 });
    return canvas.WritePng(path);
}

bool DrawOrbMask(const std::string& path)
{
    ArtCanvas canvas(128, 128);
    canvas.SetColour({ 1, 1, 1 });
    cairo_paint(canvas.Cr());
    // Black opens the window: a round hole with a soft rim.
    PaintRadial(canvas.Cr(), 64, 64, 30, 63, { { 0, 0, 0 }, 1 }, { { 0, 0, 0 }, 0 });
    return canvas.WritePng(path);
}

bool DrawColorOrb(const std::string& path)
{
    ArtCanvas canvas(128, 128);
    // White (tinted by the overlay's colour when drawn), see-through in a soft round hole.
    PaintRadial(canvas.Cr(), 64, 64, 30, 64, { { 1, 1, 1 }, 0 }, { { 1, 1, 1 }, 1 });
    return canvas.WritePng(path);
}

bool DrawRay(const std::string& path)
{
    // A vertical beam 512 long, centred on the picture: narrow at the emitter (bottom), wide at
    // the orb (top), brightest along its axis.
    ArtCanvas canvas(96, 512);
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, 44, 512);
    cairo_line_to(cr, 52, 512);
    cairo_line_to(cr, 90, 0);
    cairo_line_to(cr, 6, 0);
    cairo_close_path(cr);
    cairo_pattern_t* across = cairo_pattern_create_linear(6, 0, 90, 0);
    AddStop(across, 0, LampGlow, 0);
    AddStop(across, 0.5, LampGlow, 0.5);
    AddStop(across, 1, LampGlow, 0);
    FillWith(cr, across);
    return canvas.WritePng(path);
}

bool DrawOrb(const std::string& path)
{
    ArtCanvas canvas(64, 64);
    canvas.Glow(32, 32, 32, LampYellow, 0.7);
    canvas.Glow(32, 32, 14, LampGlow, 1);
    return canvas.WritePng(path);
}

} // namespace Mkart
