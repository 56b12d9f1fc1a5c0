#include "ClockDialPuzzlePictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>
#include <string>

namespace Mkart {

namespace {

using namespace Palette;

constexpr int kTile = 130;
constexpr double kCentre = kTile * 1.5; // the dial's centre in the whole 390 x 390 picture
constexpr double kRadius = 180;

// The whole dial, drawn with its top left corner at the context's origin.
void DrawDial(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    const double c = kCentre;
    // The brass plate the dial is set in, lit from the upper left.
    cairo_pattern_t* plate = cairo_pattern_create_linear(0, 0, 3 * kTile, 3 * kTile);
    AddStop(plate, 0, Mix(Brass, LampGlow, 0.25));
    AddStop(plate, 1, Scaled(Brass, 0.55));
    cairo_rectangle(cr, 0, 0, 3 * kTile, 3 * kTile);
    FillWith(cr, plate);
    canvas.SetColour(Scaled(Brass, 0.45));
    cairo_set_line_width(cr, 6);
    cairo_arc(cr, c, c, kRadius + 4, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The paper dial, yellowed towards its rim.
    cairo_pattern_t* paper = cairo_pattern_create_radial(c - 50, c - 50, 10, c, c, kRadius);
    AddStop(paper, 0, Paper);
    AddStop(paper, 1, Mix(Paper, LampAmber, 0.22));
    cairo_arc(cr, c, c, kRadius, 0, 2 * M_PI);
    FillWith(cr, paper);
    // Minute ticks, longer at the hours.
    canvas.SetColour(Ink);
    for (int minute = 0; minute < 60; ++minute) {
        const double a = minute * M_PI / 30;
        const bool hour = minute % 5 == 0;
        const double inner = hour ? kRadius - 18 : kRadius - 9;
        cairo_set_line_width(cr, hour ? 4 : 1.5);
        cairo_move_to(cr, c + inner * std::sin(a), c - inner * std::cos(a));
        cairo_line_to(cr, c + (kRadius - 3) * std::sin(a), c - (kRadius - 3) * std::cos(a));
        cairo_stroke(cr);
    }
    // The twelve numerals.
    for (int hour = 1; hour <= 12; ++hour) {
        const double a = hour * M_PI / 6;
        const double r = kRadius - 44;
        canvas.CentredText(std::to_string(hour), c + r * std::sin(a), c - r * std::cos(a) + 13,
            "DejaVu Serif", true, 36, Ink, 0.25);
    }
    // The hands at ten past ten: the hour hand short and broad, the minute hand long.
    const auto hand = [&](double angle, double length, double width, const Colour& colour) {
        canvas.SetColour(colour);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, c - 18 * std::sin(angle), c + 18 * std::cos(angle));
        cairo_line_to(cr, c + length * std::sin(angle), c - length * std::cos(angle));
        cairo_stroke(cr);
    };
    hand((10 + 10.0 / 60) * M_PI / 6, 95, 12, Ink);
    hand(10 * M_PI / 30, 150, 7, Scaled(SeaDeep, 0.8));
    canvas.SetColour(Brass);
    cairo_arc(cr, c, c, 13, 0, 2 * M_PI);
    cairo_fill(cr);
    canvas.SetColour(Scaled(Brass, 0.5));
    cairo_arc(cr, c, c, 5, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A bevel along the tile's edges: light on the upper and left edges, dark on the others.
void Bevel(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_set_line_width(cr, 3);
    canvas.SetColour(LampGlow, 0.55);
    cairo_move_to(cr, 1.5, kTile);
    cairo_line_to(cr, 1.5, 1.5);
    cairo_line_to(cr, kTile, 1.5);
    cairo_stroke(cr);
    canvas.SetColour(Ink, 0.7);
    cairo_move_to(cr, kTile - 1.5, 0);
    cairo_line_to(cr, kTile - 1.5, kTile - 1.5);
    cairo_line_to(cr, 0, kTile - 1.5);
    cairo_stroke(cr);
}

} // namespace

bool DrawClockDialTile(const std::string& path, int row, int column)
{
    ArtCanvas canvas(kTile, kTile);
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_translate(cr, -column * kTile, -row * kTile);
    DrawDial(canvas);
    cairo_restore(cr);
    Bevel(canvas);
    return canvas.WritePng(path);
}

} // namespace Mkart
