/*
 * Draws a clock dial with its hands and a pendulum, each on a canvas cut to its size, and lists
 * them as two pictures. Each list entry pairs a path with a function that makes a canvas, calls a
 * shared painter and returns the result of writing the PNG. The painters take a centre or pivot,
 * so they can also paint onto a larger canvas.
 */
#include "StudyClockPictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

constexpr double kDialRadius = 40;
// The pendulum hangs from its pivot at the picture's centre, so that the level turns it about the
// pivot: the rod reaches down kRod, the bob hangs at its end, the upper half is clear.
constexpr double kRod = 90;
constexpr double kBob = 13;
constexpr int kPendulumWidth = 32;
// Twice the reach below the pivot keeps the pivot at mid-height: 2 * (90 + 13 + 2) = 210, pivot at
// 105, bob's lower edge at 210. The 2 matches the bob's offset below the rod's end in
// PaintPendulum.
constexpr int kPendulumHeight = 2 * int(kRod + kBob + 2);

bool DrawGoingDial(const std::string& path)
{
    ArtCanvas canvas(2 * int(kDialRadius) + 4, 2 * int(kDialRadius) + 4);
    PaintTallClockDial(canvas, kDialRadius + 2, kDialRadius + 2, 10 + 10.0 / 60);
    return canvas.WritePng(path);
}

bool DrawPendulum(const std::string& path)
{
    ArtCanvas canvas(kPendulumWidth, kPendulumHeight);
    PaintPendulum(canvas, kPendulumWidth / 2.0, kPendulumHeight / 2.0);
    return canvas.WritePng(path);
}

} // namespace

void PaintTallClockDial(ArtCanvas& canvas, double cx, double cy, double hours)
{
    cairo_t* cr = canvas.Cr();
    canvas.SetColour(Brass);
    cairo_arc(cr, cx, cy, kDialRadius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_t* dial = cairo_pattern_create_radial(cx - 10, cy - 10, 4, cx, cy, kDialRadius - 4);
    AddStop(dial, 0, Paper);
    AddStop(dial, 1, Scaled(Paper, 0.8));
    cairo_arc(cr, cx, cy, kDialRadius - 5, 0, 2 * M_PI);
    FillWith(cr, dial);
    canvas.SetColour(Ink);
    for (int hour = 0; hour < 12; ++hour) {
        // Angles run clockwise from twelve; y grows downwards, hence the minus before the cosine.
        const double a = hour * M_PI / 6;
        cairo_move_to(cr, cx + 28 * std::sin(a), cy - 28 * std::cos(a));
        cairo_line_to(cr, cx + 33 * std::sin(a), cy - 33 * std::cos(a));
    }
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double hourAngle = hours * M_PI / 6;
    // The fraction of the hour makes one full turn: 10 + 10/60 puts the minute hand at 60 degrees
    // and the hour hand at 305.
    const double minuteAngle = (hours - std::floor(hours)) * 2 * M_PI;
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 16 * std::sin(hourAngle), cy - 16 * std::cos(hourAngle));
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 26 * std::sin(minuteAngle), cy - 26 * std::cos(minuteAngle));
    cairo_stroke(cr);
}

void PaintPendulum(ArtCanvas& canvas, double pivotX, double pivotY)
{
    cairo_t* cr = canvas.Cr();
    canvas.SetColour(Brass, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, pivotX, pivotY);
    cairo_line_to(cr, pivotX, pivotY + kRod);
    cairo_stroke(cr);
    // The stroke above has emptied the path; otherwise a line would join the rod to this circle.
    cairo_arc(cr, pivotX, pivotY + kRod + 2, kBob, 0, 2 * M_PI);
    cairo_fill(cr);
    canvas.SetColour(LampGlow, 0.7);
    cairo_arc(cr, pivotX - 4, pivotY + kRod - 2, 4, 0, 2 * M_PI);
    cairo_fill(cr);
}

std::vector<Picture> StudyClockPictures()
{
    return {
        { "locations/lighthouse/study/pics/clock_going.png", "study: the clock's dial, going again",
            DrawGoingDial },
        { "locations/lighthouse/study/pics/pendulum.png", "study: the clock's pendulum", DrawPendulum },
    };
}

} // namespace Mkart
