#include "ScenePictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace Mkart {

namespace {

using namespace Palette;

// Multiplies everything inside the current clip by the pattern (white keeps, dark darkens), then
// releases the pattern.
void MultiplyBy(cairo_t* cr, cairo_pattern_t* pattern)
{
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_destroy(pattern);
}

// The lamp room is a polygon round the lamp, seen from inside with the eye at the horizon. Heights are
// given as they appear on the two far facets straight ahead; the nearer facets towards the sides show
// them further from the horizon, by the scale at each facet edge.
constexpr double kHorizon = 420;
constexpr double kVanishX = 512;
struct FacetEdge {
    double x, scale;
};
constexpr FacetEdge kFacetEdges[] = { { 0, 1.3 }, { 144, 1.15 }, { 256, 1.06 }, { 392, 1 }, { 632, 1 },
    { 768, 1.06 }, { 880, 1.15 }, { 1024, 1.3 } };
constexpr double kGlassLeft = 144, kGlassRight = 880;
constexpr double kBeamTop = 107, kWindowTop = 125, kSill = 548, kRail = 598, kFloor = 612;

// Where a height given on the far facets appears at x.
double RoomY(double x, double y)
{
    std::size_t i = 1;
    while (i + 1 < std::size(kFacetEdges) && x > kFacetEdges[i].x)
        ++i;
    const FacetEdge& a = kFacetEdges[i - 1];
    const FacetEdge& b = kFacetEdges[i];
    const double scale = a.scale + (b.scale - a.scale) * (x - a.x) / (b.x - a.x);
    return kHorizon + (y - kHorizon) * scale;
}

// The x positions from x0 to x1 where a height line bends: the ends and the facet edges between.
std::vector<double> Bends(double x0, double x1)
{
    std::vector<double> xs { x0 };
    for (const FacetEdge& edge : kFacetEdges) {
        if (edge.x > x0 && edge.x < x1)
            xs.push_back(edge.x);
    }
    xs.push_back(x1);
    return xs;
}

// Adds the height line y from x0 to x1 as an open subpath.
void RoomLine(cairo_t* cr, double x0, double x1, double y)
{
    cairo_new_sub_path(cr);
    for (const double x : Bends(x0, x1))
        cairo_line_to(cr, x, RoomY(x, y));
}

// Adds the band of the room between the heights top and bottom, from x0 to x1, as a closed subpath.
void RoomBand(cairo_t* cr, double x0, double x1, double top, double bottom)
{
    const std::vector<double> xs = Bends(x0, x1);
    cairo_new_sub_path(cr);
    for (const double x : xs)
        cairo_line_to(cr, x, RoomY(x, top));
    for (auto x = xs.rbegin(); x != xs.rend(); ++x)
        cairo_line_to(cr, *x, RoomY(*x, bottom));
    cairo_close_path(cr);
}

// Where a point on the floor at (x, y) appears when moved straight ahead or back to the depth of row y2.
double AtDepth(double x, double y, double y2)
{
    return kVanishX + (x - kVanishX) * (y2 - kHorizon) / (y - kHorizon);
}

// Grain along a horizontal board of the room between the heights top and bottom.
void BoardGrain(ArtCanvas& canvas, double x0, double x1, double top, double bottom, Random& random)
{
    cairo_t* cr = canvas.Cr();
    for (int i = 0; i < int((bottom - top) / 3); ++i) {
        const double y = random.Range(top, bottom);
        const bool dark = random.Range(0, 1) < 0.7;
        canvas.SetColour(dark ? WoodDark : WoodLight, dark ? 0.4 : 0.2);
        cairo_set_line_width(cr, random.Range(0.6, 1.4));
        cairo_new_sub_path(cr);
        for (double x = x0; x <= x1; x += 24)
            cairo_line_to(cr, x, RoomY(x, y) + random.Range(-1, 1));
        cairo_stroke(cr);
    }
}

// The night outside: sky with a few stars and the moon high on the left, the dark sea with faint
// moonlit swell and the moon's glitter on it. The centre, where the lens stands, is kept clear.
void DrawNight(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHorizon);
    AddStop(sky, 0, Scaled(SeaDeep, 0.3));
    AddStop(sky, 0.6, Scaled(SeaDeep, 0.7));
    AddStop(sky, 1, Scaled(SeaMid, 0.7));
    cairo_rectangle(cr, 0, 0, 1024, kHorizon);
    FillWith(cr, sky);

    const double moonX = 300, moonY = 190, lensX = 512, lensY = 330;
    canvas.Glow(moonX, moonY, 120, SeaLight, 0.3);
    for (int i = 0; i < 70; ++i) {
        const double x = random.Range(kGlassLeft, kGlassRight), y = random.Range(kWindowTop, kHorizon - 30);
        const double size = random.Range(0.5, 1.5), alpha = random.Range(0.3, 0.85);
        if (std::hypot(x - lensX, y - lensY) < 150 || std::hypot(x - moonX, y - moonY) < 60)
            continue;
        if (size > 1.3)
            canvas.Glow(x, y, 6, LampGlow, 0.35);
        canvas.SetColour(Paper, alpha);
        cairo_arc(cr, x, y, size, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_pattern_t* moon = cairo_pattern_create_radial(moonX - 7, moonY - 7, 2, moonX, moonY, 19);
    AddStop(moon, 0, Paper);
    AddStop(moon, 1, Mix(Paper, SeaLight, 0.4));
    cairo_arc(cr, moonX, moonY, 19, 0, 2 * M_PI);
    FillWith(cr, moon);
    const double patches[][3] = { { 5, -4, 5 }, { -6, 6, 3.5 }, { 7, 8, 2.5 } }; // dx, dy, radius
    for (const auto& patch : patches) {
        canvas.SetColour(SeaLight, 0.25);
        cairo_arc(cr, moonX + patch[0], moonY + patch[1], patch[2], 0, 2 * M_PI);
        cairo_fill(cr);
    }

    cairo_pattern_t* sea = cairo_pattern_create_linear(0, kHorizon, 0, 768);
    AddStop(sea, 0, Scaled(SeaMid, 0.5));
    AddStop(sea, 0.35, Scaled(SeaDeep, 0.8));
    AddStop(sea, 1, Scaled(SeaDeep, 0.45));
    cairo_rectangle(cr, 0, kHorizon, 1024, 768 - kHorizon);
    FillWith(cr, sea);
    canvas.SetColour(SeaLight, 0.3);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 0, kHorizon);
    cairo_line_to(cr, 1024, kHorizon);
    cairo_stroke(cr);

    const double seaDepth = kSill - kHorizon;
    for (int i = 0; i < 180; ++i) {
        const double y = kHorizon + 3 + std::pow(random.Range(0, 1), 1.4) * seaDepth;
        const double x = random.Range(kGlassLeft - 40, kGlassRight);
        const double length = 10 + (y - kHorizon) * random.Range(0.15, 0.5);
        if (std::hypot(x + length / 2 - lensX, y - lensY) < 135)
            continue;
        canvas.SetColour(SeaLight, 0.06 + 0.1 * random.Range(0, 1));
        cairo_set_line_width(cr, 0.8 + (y - kHorizon) / 80);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + length / 3, y - 1.5, x + 2 * length / 3, y - 1.5, x + length, y);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 90; ++i) {
        const double depth = std::pow(random.Range(0, 1), 1.2);
        const double y = kHorizon + 2 + depth * seaDepth;
        const double spread = 4 + depth * 40;
        const double x = moonX + random.Range(-spread, spread) * random.Range(0.3, 1);
        const double length = 2 + depth * random.Range(4, 14);
        canvas.SetColour(i % 4 == 0 ? LampGlow : Paper, random.Range(0.2, 0.55) * (1 - 0.5 * depth));
        cairo_set_line_width(cr, 0.8 + depth * 1.4);
        cairo_move_to(cr, x - length / 2, y);
        cairo_line_to(cr, x + length / 2, y);
        cairo_stroke(cr);
    }
}

// Faint sheen of the moonlight on the panes beside the lens: diagonal streaks rising to the right.
void DrawGlassSheen(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    const double panes[][2] = { { kGlassLeft, 256 }, { 256, 392 }, { 632, 768 }, { 768, kGlassRight } };
    for (const auto& [x0, x1] : panes) {
        cairo_save(cr);
        RoomBand(cr, x0, x1, kWindowTop, kSill);
        cairo_clip(cr);
        for (const double offset : { 0.25, 0.6 }) {
            const double x = x0 + (x1 - x0) * offset;
            cairo_move_to(cr, x, kWindowTop - 20);
            cairo_line_to(cr, x + 36, kWindowTop - 20);
            cairo_line_to(cr, x - 180, kSill + 40);
            cairo_line_to(cr, x - 200, kSill + 40);
            cairo_close_path(cr);
            canvas.SetColour(SeaLight, 0.05);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
}

// A side wall of upright weathered planks from x0 to x1, from the ceiling to the floor.
void DrawSideWall(ArtCanvas& canvas, double x0, double x1, Random& random)
{
    cairo_t* cr = canvas.Cr();
    const int planks = 6;
    const double width = (x1 - x0) / planks;
    cairo_save(cr);
    RoomBand(cr, x0, x1, kBeamTop, kFloor);
    cairo_clip(cr);
    for (int i = 0; i < planks; ++i) {
        const double left = x0 + i * width, right = left + width;
        RoomBand(cr, left, right, kBeamTop, kFloor);
        canvas.SetColour(Scaled(WoodMid, random.Range(0.75, 1.0)));
        cairo_fill(cr);
        for (int g = 0; g < 6; ++g) {
            const double x = random.Range(left, right);
            const bool dark = random.Range(0, 1) < 0.7;
            canvas.SetColour(dark ? WoodDark : WoodLight, dark ? 0.45 : 0.2);
            cairo_set_line_width(cr, random.Range(0.6, 1.4));
            for (double y = -40; y <= 780; y += 40)
                cairo_line_to(cr, x + random.Range(-1.2, 1.2), y);
            cairo_stroke(cr);
        }
        for (const double y : { 230.0, 500.0 }) {
            canvas.SetColour(Ink, 0.7);
            cairo_arc(cr, left + width / 2, RoomY(left + width / 2, y), 2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // The joint: a dark groove with its far lip catching the light from the left.
        cairo_set_line_width(cr, 2);
        canvas.SetColour(Ink, 0.75);
        cairo_move_to(cr, left, 0);
        cairo_line_to(cr, left, 768);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1);
        canvas.SetColour(WoodLight, 0.25);
        cairo_move_to(cr, left + 1.8, 0);
        cairo_line_to(cr, left + 1.8, 768);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The ceiling of dark boards, the beam over the windows, the side walls, the panelling under the
// sill and the sill itself.
void DrawWoodwork(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    RoomBand(cr, 0, 1024, -2000, kBeamTop);
    canvas.SetColour(Scaled(WoodDark, 0.9));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.2);
    for (double y = kBeamTop - 16; y > -200; y -= 18) {
        RoomLine(cr, 0, 1024, y);
        canvas.SetColour(Ink, 0.35);
        cairo_stroke(cr);
    }

    DrawSideWall(canvas, 0, kGlassLeft, random);
    DrawSideWall(canvas, kGlassRight, 1024, random);

    RoomBand(cr, 0, 1024, kBeamTop, kWindowTop);
    canvas.SetColour(WoodMid);
    cairo_fill(cr);
    BoardGrain(canvas, 0, 1024, kBeamTop, kWindowTop, random);
    cairo_set_line_width(cr, 2);
    RoomLine(cr, 0, 1024, kWindowTop);
    canvas.SetColour(Ink, 0.8);
    cairo_stroke(cr);
    RoomLine(cr, 0, 1024, kBeamTop + 1.5);
    canvas.SetColour(WoodLight, 0.4);
    cairo_stroke(cr);

    const double boards[] = { kSill, kSill + 22, kSill + 43, kFloor };
    for (std::size_t i = 0; i + 1 < std::size(boards); ++i) {
        RoomBand(cr, kGlassLeft, kGlassRight, boards[i], boards[i + 1]);
        canvas.SetColour(Scaled(WoodMid, random.Range(0.7, 0.9)));
        cairo_fill(cr);
        BoardGrain(canvas, kGlassLeft, kGlassRight, boards[i], boards[i + 1], random);
        cairo_set_line_width(cr, 1.5);
        RoomLine(cr, kGlassLeft, kGlassRight, boards[i + 1]);
        canvas.SetColour(Ink, 0.7);
        cairo_stroke(cr);
    }

    // The sill: its top lit by the moon through the glass, its front in shadow.
    RoomBand(cr, kGlassLeft, kGlassRight, kSill - 5, kSill + 2);
    canvas.SetColour(WoodLight);
    cairo_fill(cr);
    RoomBand(cr, kGlassLeft, kGlassRight, kSill + 2, kSill + 12);
    canvas.SetColour(Scaled(WoodMid, 0.85));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    RoomLine(cr, kGlassLeft, kGlassRight, kSill + 12);
    canvas.SetColour(Ink, 0.8);
    cairo_stroke(cr);
}

// The floor of planks running away from the viewer towards the horizon.
void DrawFloor(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    RoomBand(cr, 0, 1024, kFloor, 2000);
    cairo_clip(cr);
    constexpr double kPlank = 30, kFar = 2000;
    for (int i = -14; i < 14; ++i) {
        const double x0 = kVanishX + i * kPlank, x1 = x0 + kPlank;
        cairo_move_to(cr, kVanishX, kHorizon);
        cairo_line_to(cr, AtDepth(x0, kFloor, kFar), kFar);
        cairo_line_to(cr, AtDepth(x1, kFloor, kFar), kFar);
        cairo_close_path(cr);
        canvas.SetColour(Scaled(WoodMid, random.Range(0.75, 1.0)));
        cairo_fill(cr);
        // Grain runs along the plank, towards the vanishing point like its edges.
        for (int g = 0; g < 3; ++g) {
            const double x = random.Range(x0, x1);
            canvas.SetColour(WoodDark, 0.35);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, kVanishX, kHorizon);
            cairo_line_to(cr, AtDepth(x, kFloor, kFar), kFar);
            cairo_stroke(cr);
        }
        // A butt joint somewhere along the plank.
        const double y = random.Range(kFloor + 8, 740);
        canvas.SetColour(Ink, 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, AtDepth(x0, kFloor, y), y);
        cairo_line_to(cr, AtDepth(x1, kFloor, y), y);
        cairo_stroke(cr);
        canvas.SetColour(Ink, 0.7);
        cairo_move_to(cr, kVanishX, kHorizon);
        cairo_line_to(cr, AtDepth(x0, kFloor, kFar), kFar);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_set_line_width(cr, 2);
    RoomLine(cr, 0, 1024, kFloor);
    canvas.SetColour(Ink, 0.9);
    cairo_stroke(cr);
}

// The brass handrail along the panelling, on short brackets; the pedestal hides its middle.
void DrawHandrail(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    for (const double x : { 200.0, 324.0, 700.0, 824.0 }) {
        const double y = RoomY(x, kRail);
        canvas.SetColour(Scaled(Brass, 0.5));
        cairo_rectangle(cr, x - 2, y, 4, 10);
        cairo_fill(cr);
        canvas.SetColour(Brass);
        cairo_arc(cr, x, y + 11, 4, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const struct {
        double lift, width;
        Colour colour;
        double alpha;
    } layers[] = { { 0, 8, Scaled(Brass, 0.4), 1 }, { 0.8, 5.5, Brass, 1 }, { 2, 1.6, LampGlow, 0.8 } };
    for (const auto& layer : layers) {
        RoomLine(cr, kGlassLeft, kGlassRight, kRail - layer.lift);
        canvas.SetColour(layer.colour, layer.alpha);
        cairo_set_line_width(cr, layer.width);
        cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// The small workbench to the right, its top plain where the gear lies on it.
void DrawWorkbench(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    constexpr double left = 730, right = 912, front = 606, back = 580, apron = 620, foot = 672;
    constexpr double legWidth = 12;
    for (const double x : { left + 4, right - 4 - legWidth }) {
        const double backFoot = kHorizon + (foot - kHorizon) * (back - kHorizon) / (front - kHorizon);
        canvas.SetColour(Scaled(WoodDark, 0.7));
        cairo_rectangle(cr, AtDepth(x, front, back), back, legWidth * 0.85, backFoot - back);
        cairo_fill(cr);
    }
    cairo_move_to(cr, AtDepth(left, front, back), back);
    cairo_line_to(cr, AtDepth(right, front, back), back);
    cairo_line_to(cr, right, front);
    cairo_line_to(cr, left, front);
    cairo_close_path(cr);
    cairo_pattern_t* top = cairo_pattern_create_linear(0, back, 0, front);
    AddStop(top, 0, WoodMid);
    AddStop(top, 1, WoodLight);
    FillWith(cr, top);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < 6; ++i) {
        const double y = random.Range(back + 2, front - 2);
        canvas.SetColour(WoodDark, 0.3);
        cairo_move_to(cr, AtDepth(left, front, y), y);
        cairo_line_to(cr, AtDepth(right, front, y), y);
        cairo_stroke(cr);
    }
    canvas.WoodBoard(left, front, right - left, apron - front, 2, random);
    for (const double x : { left + 4, right - 4 - legWidth }) {
        cairo_pattern_t* leg = cairo_pattern_create_linear(x, 0, x + legWidth, 0);
        AddStop(leg, 0, WoodLight);
        AddStop(leg, 1, WoodDark);
        cairo_rectangle(cr, x, apron, legWidth, foot - apron);
        FillWith(cr, leg);
    }
}

// Light of the room at night, multiplied over everything but the glass: moonlight from the upper
// left falling on the middle, the corners and the floor near the viewer in deep shadow.
void LightRoom(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, 1024, 768);
    RoomBand(cr, kGlassLeft, kGlassRight, kWindowTop, kSill - 5);
    cairo_clip(cr);
    cairo_pattern_t* moonlight = cairo_pattern_create_radial(400, 470, 0, 400, 470, 760);
    AddStop(moonlight, 0, { 0.75, 0.78, 0.9 });
    AddStop(moonlight, 0.45, { 0.45, 0.47, 0.6 });
    AddStop(moonlight, 1, { 0.16, 0.16, 0.22 });
    MultiplyBy(cr, moonlight);
    cairo_pattern_t* nearFloor = cairo_pattern_create_linear(0, 625, 0, 768);
    AddStop(nearFloor, 0, { 1, 1, 1 });
    AddStop(nearFloor, 0.5, { 0.55, 0.55, 0.6 });
    AddStop(nearFloor, 1, { 0.3, 0.3, 0.36 });
    MultiplyBy(cr, nearFloor);
    cairo_restore(cr);
}

// The mullions between the panes, dark against the sky, their left faces in the moonlight; stouter
// posts where the glass meets the walls.
void DrawMullions(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    for (const FacetEdge& edge : kFacetEdges) {
        if (edge.x < kGlassLeft || edge.x > kGlassRight)
            continue;
        const bool post = edge.x == kGlassLeft || edge.x == kGlassRight;
        const double half = post ? 7 : 3.5;
        const double top = RoomY(edge.x, kWindowTop), bottom = RoomY(edge.x, kSill - 5);
        canvas.SetColour(Scaled(Ink, 0.8));
        cairo_rectangle(cr, edge.x - half, top, 2 * half, bottom - top);
        cairo_fill(cr);
        canvas.SetColour(SeaLight, 0.35);
        cairo_rectangle(cr, edge.x - half, top, 1.2, bottom - top);
        cairo_fill(cr);
    }
}

// A round drum of the pedestal seen from above: its side shaded round from the left, where the
// moonlight comes from, and its top face. The ellipses flatten towards the horizon.
void Drum(ArtCanvas& canvas, double cx, double top, double bottom, double rxTop, double rxBottom,
    const Colour& shade, const Colour& lit)
{
    cairo_t* cr = canvas.Cr();
    const double ryTop = rxTop * (top - kHorizon) / 900, ryBottom = rxBottom * (bottom - kHorizon) / 900;
    const double rx = std::max(rxTop, rxBottom);
    cairo_move_to(cr, cx - rxTop, top);
    cairo_line_to(cr, cx - rxBottom, bottom);
    cairo_save(cr);
    cairo_translate(cr, cx, bottom);
    cairo_scale(cr, rxBottom, ryBottom);
    cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
    cairo_restore(cr);
    cairo_line_to(cr, cx + rxTop, top);
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, rxTop, ryTop);
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
    cairo_pattern_t* side = cairo_pattern_create_linear(cx - rx, 0, cx + rx, 0);
    AddStop(side, 0, Mix(shade, lit, 0.5));
    AddStop(side, 0.25, lit);
    AddStop(side, 0.6, shade);
    AddStop(side, 1, Scaled(shade, 0.4));
    FillWith(cr, side);

    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, rxTop, ryTop);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* face = cairo_pattern_create_linear(cx - rxTop, top - ryTop, cx + rxTop, top + ryTop);
    AddStop(face, 0, lit);
    AddStop(face, 1, shade);
    FillWith(cr, face);
}

// The lamp's pedestal: a fluted iron column on a stepped base, trimmed with brass, its top plate at
// y 470 and its foot at y 620, and its shadow cast forward and to the right on the floor.
void DrawPedestal(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    const double cx = 512;
    for (int i = 0; i < 5; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx + 40 + i * 6, 640 + i * 4);
        cairo_scale(cr, 110 - i * 12, 22 - i * 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        canvas.SetColour(Ink, 0.12);
        cairo_fill(cr);
    }
    const Colour iron = Mix(Ink, SeaDeep, 0.4), ironLit = Mix(iron, SeaLight, 0.3);
    const Colour brass = Scaled(Brass, 0.5), brassLit = Scaled(Mix(Brass, LampGlow, 0.3), 0.85);
    Drum(canvas, cx, 606, 620, 88, 92, iron, ironLit);
    cairo_save(cr);
    cairo_translate(cr, cx, 606);
    cairo_scale(cr, 88, 88 * (606 - kHorizon) / 900);
    cairo_arc(cr, 0, 0, 1, M_PI * 0.05, M_PI * 0.95);
    cairo_restore(cr);
    canvas.SetColour(brassLit, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Drum(canvas, cx, 592, 606, 70, 74, iron, ironLit);
    Drum(canvas, cx, 582, 592, 52, 56, brass, brassLit);
    Drum(canvas, cx, 490, 582, 34, 46, iron, ironLit);
    cairo_set_line_width(cr, 1.2);
    for (double f = -0.75; f <= 0.76; f += 0.25) {
        cairo_move_to(cr, cx + f * 34, 492);
        cairo_line_to(cr, cx + f * 46, 582);
        canvas.SetColour(Ink, 0.55);
        cairo_stroke(cr);
        cairo_move_to(cr, cx + f * 34 - 1.5, 492);
        cairo_line_to(cr, cx + f * 46 - 1.5, 582);
        canvas.SetColour(SeaLight, f < 0 ? 0.3 : 0.1);
        cairo_stroke(cr);
    }
    Drum(canvas, cx, 480, 490, 42, 38, brass, brassLit);
    Drum(canvas, cx, 470, 480, 74, 74, brass, brassLit);
}

void PaintLampRoom(ArtCanvas& canvas)
{
    Random random(2207);
    DrawNight(canvas, random);
    DrawGlassSheen(canvas);
    DrawWoodwork(canvas, random);
    DrawFloor(canvas, random);
    DrawHandrail(canvas);
    DrawWorkbench(canvas, random);
    LightRoom(canvas);
    DrawMullions(canvas);
    DrawPedestal(canvas);
}

} // namespace

bool DrawLampRoom(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    PaintLampRoom(canvas);
    return canvas.WriteJpeg(path, 88);
}

bool DrawLampRoomWithLamp(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    PaintLampRoom(canvas);
    PaintLampInRoom(canvas, LampStage::Lit);
    return canvas.WriteJpeg(path, 88);
}

} // namespace Mkart
