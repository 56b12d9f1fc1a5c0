#include "ArtCanvas.h"
#include "HiddenFind.h"
#include "Shading.h"
#include "YardPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Mkart {

namespace {

using namespace Palette;

constexpr Colour Iron { 0.196, 0.227, 0.259 };
constexpr Colour ShellPink { 0.957, 0.800, 0.690 };
constexpr Colour CrabRed { 0.741, 0.259, 0.122 };
constexpr Colour BottleGreen { 0.204, 0.455, 0.376 };
constexpr Colour StarOrange { 0.886, 0.478, 0.212 };

// A scallop: ribs fanning out from the hinge at the bottom, a wavy rim, the two ears at the hinge.
void Shell(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    const double hingeY = 16, radius = 30;
    cairo_move_to(cr, -7, hingeY);
    for (int i = 0; i <= 14; ++i) {
        const double a = M_PI * (1.15 + 0.7 * i / 14.0);
        const double r = radius + (i % 2 == 0 ? 1.5 : -1);
        cairo_line_to(cr, r * std::cos(a) * 0.85, hingeY + r * std::sin(a) * 0.95);
    }
    cairo_line_to(cr, 7, hingeY);
    cairo_close_path(cr);
    Outline(cr, 1.6);
    FillLit(cr, ShellPink, -22, -14, 20, 18);
    for (int i = 0; i <= 8; ++i) {
        const double a = M_PI * (1.2 + 0.6 * i / 8.0);
        cairo_move_to(cr, 0, hingeY - 2);
        cairo_line_to(cr, radius * 0.82 * std::cos(a) * 0.85, hingeY + radius * 0.95 * std::sin(a) * 0.95);
        Stroke(cr, i < 4 ? Paper : Scaled(ShellPink, 0.55), i < 4 ? 0.7 : 0.6, 1.4);
    }
    for (const double side : { -1.0, 1.0 }) {
        cairo_move_to(cr, 0, hingeY);
        cairo_line_to(cr, side * 11, hingeY - 4);
        cairo_line_to(cr, side * 11, hingeY + 3);
        cairo_close_path(cr);
        Outline(cr, 1.2);
        FillLit(cr, ShellPink, -11, hingeY - 4, 11, hingeY + 3);
    }
    // Growth lines along the rim and the wet gleam on the lit side.
    for (const double r : { 12.0, 20.0 }) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, hingeY, r, M_PI * 1.2, M_PI * 1.8);
        Stroke(cr, Scaled(ShellPink, 0.6), 0.45, 1);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, hingeY, 23, M_PI * 1.3, M_PI * 1.45);
    Stroke(cr, Paper, 0.9, 2);
}

// A coil of hemp rope lying flat, its loose end trailing off to the right.
void Rope(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    const Colour hemp = Mix(WoodLight, LampYellow, 0.3);
    const auto strand = [&](double rx, double ry, double dy) {
        Ellipse(cr, -4, dy, rx, ry);
        Stroke(cr, Ink, 0.75, 9.5);
        Ellipse(cr, -4, dy, rx, ry);
        Stroke(cr, Scaled(hemp, 0.7), 1, 7.5);
        // The lit upper-left half of the turn.
        cairo_save(cr);
        cairo_translate(cr, -4, dy);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, M_PI * 0.9, M_PI * 1.75);
        cairo_restore(cr);
        Stroke(cr, Mix(hemp, LampGlow, 0.3), 1, 5);
        // The twist: short slanting marks round the turn.
        for (int i = 0; i < 28; ++i) {
            const double a = 2 * M_PI * i / 28.0;
            const double x = -4 + rx * std::cos(a), y = dy + ry * std::sin(a);
            cairo_move_to(cr, x - 2.2, y - 2.8);
            cairo_line_to(cr, x + 2.2, y + 2.8);
        }
        Stroke(cr, Scaled(hemp, 0.45), 0.8, 1.1);
    };
    // The loose end first, so the coil lies on it.
    cairo_move_to(cr, 20, 14);
    cairo_curve_to(cr, 32, 22, 38, 10, 42, 20);
    Stroke(cr, Ink, 0.75, 8.5);
    cairo_move_to(cr, 20, 14);
    cairo_curve_to(cr, 32, 22, 38, 10, 42, 20);
    Stroke(cr, hemp, 1, 6.5);
    for (int i = 0; i < 6; ++i) {
        const double x = 40 + i * 0.6, y = 19 + (i % 2) * 2 - 1;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 4, y + (i - 2.5) * 1.2);
    }
    Stroke(cr, Mix(hemp, Paper, 0.4), 0.9, 1);
    strand(30, 18, 4);
    strand(21, 12, 1);
    strand(12, 6.5, -1);
    canvas.SetColour(Scaled(WoodDark, 0.6), 0.85);
    Ellipse(cr, -4, -1, 6, 2.8);
    cairo_fill(cr);
}

// An oar: the round loom with its grip at the bottom, widening into the blade at the top. It is
// drawn with the middle of its blade at the origin, where the find lies, so that its place is on
// the wide blade and not on the thin loom.
void Oar(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_translate(cr, 0, 66);
    cairo_move_to(cr, -4, 88);
    cairo_line_to(cr, -4, -30);
    cairo_curve_to(cr, -13, -48, -13, -80, -10, -96);
    cairo_curve_to(cr, -5, -102, 5, -102, 10, -96);
    cairo_curve_to(cr, 13, -80, 13, -48, 4, -30);
    cairo_line_to(cr, 4, 88);
    cairo_close_path(cr);
    Outline(cr, 1.8, 0.8);
    FillLit(cr, WoodLight, -12, 0, 12, 8);
    // The grip, darkened by hands, and the worn leather where the oar sat in its lock.
    canvas.RoundedRectPath(-5, 70, 10, 22, 4);
    Outline(cr, 1.2);
    FillLit(cr, WoodDark, -5, 70, 5, 92);
    cairo_rectangle(cr, -4.5, 26, 9, 14);
    Outline(cr, 1, 0.6);
    FillLit(cr, Mix(WoodDark, LampAmber, 0.3), -5, 26, 5, 40);
    // Grain along the loom and the blade's ridge, and the light along its left edge.
    cairo_move_to(cr, 0, -92);
    cairo_line_to(cr, 0, -30);
    Stroke(cr, WoodDark, 0.45, 1.4);
    for (const double x : { -6.5, 6.0 }) {
        cairo_move_to(cr, x, -88);
        cairo_curve_to(cr, x * 1.2, -70, x * 1.1, -50, x * 0.5, -34);
        Stroke(cr, WoodDark, 0.3, 0.8);
    }
    cairo_move_to(cr, -2.5, 68);
    cairo_line_to(cr, -2.5, -28);
    Stroke(cr, LampGlow, 0.45, 1.2);
    // Faded paint at the blade's tip.
    cairo_move_to(cr, -11.5, -84);
    cairo_curve_to(cr, -9, -101, 9, -101, 11.5, -84);
    cairo_close_path(cr);
    canvas.SetColour(SeaMid, 0.75);
    cairo_fill(cr);
}

// A gull's feather: the quill curving along it, the grey vane with a dark tip and a few splits.
void Feather(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    const Colour grey = Mix(Paper, SeaLight, 0.25);
    cairo_move_to(cr, -30, 4);
    cairo_curve_to(cr, -14, -10, 12, -12, 34, -4);
    cairo_curve_to(cr, 14, 8, -10, 10, -30, 4);
    cairo_close_path(cr);
    Outline(cr, 1.2, 0.55);
    FillLit(cr, grey, -20, -10, 10, 12);
    // The dark tip of a gull's wing feather.
    cairo_move_to(cr, 18, -9);
    cairo_curve_to(cr, 26, -8, 31, -6, 34, -4);
    cairo_curve_to(cr, 28, 0, 22, 2, 16, 3);
    cairo_close_path(cr);
    canvas.SetColour(Scaled(Iron, 0.8), 0.85);
    cairo_fill(cr);
    // Splits in the vane.
    for (const double x : { -8.0, 6.0 }) {
        cairo_move_to(cr, x, 7);
        cairo_line_to(cr, x + 5, 2);
        Stroke(cr, Scaled(grey, 0.55), 0.8, 1);
    }
    cairo_move_to(cr, -36, 7);
    cairo_curve_to(cr, -14, -1, 12, -5, 34, -4);
    Stroke(cr, Ink, 0.5, 2.4);
    cairo_move_to(cr, -36, 7);
    cairo_curve_to(cr, -14, -1, 12, -5, 34, -4);
    Stroke(cr, Paper, 1, 1.3);
}

// A green glass bottle lying on its side, corked, with a rolled letter inside.
void Bottle(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    const auto body = [cr] {
        cairo_new_path(cr);
        cairo_move_to(cr, -34, -11);
        cairo_line_to(cr, 10, -11);
        cairo_curve_to(cr, 18, -11, 20, -5, 28, -5);
        cairo_line_to(cr, 36, -5);
        cairo_line_to(cr, 36, 5);
        cairo_line_to(cr, 28, 5);
        cairo_curve_to(cr, 20, 5, 18, 11, 10, 11);
        cairo_line_to(cr, -34, 11);
        cairo_curve_to(cr, -38, 11, -38, -11, -34, -11);
        cairo_close_path(cr);
    };
    body();
    Outline(cr, 1.6, 0.8);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, -11, 0, 11);
    AddStop(glass, 0, Mix(BottleGreen, LampGlow, 0.45), 0.9);
    AddStop(glass, 0.35, BottleGreen, 0.82);
    AddStop(glass, 1, Scaled(BottleGreen, 0.4), 0.92);
    FillWith(cr, glass);
    // The letter rolled up inside, seen through the glass, tied with string.
    canvas.RoundedRectPath(-28, -6, 34, 11, 5);
    canvas.SetColour(Mix(Paper, BottleGreen, 0.35), 0.9);
    cairo_fill(cr);
    cairo_move_to(cr, -12, -6);
    cairo_line_to(cr, -12, 5);
    Stroke(cr, Scaled(CrabRed, 0.7), 0.8, 1.4);
    // The cork.
    canvas.RoundedRectPath(33, -4.5, 9, 9, 2);
    Outline(cr, 1);
    FillLit(cr, Mix(WoodLight, LampAmber, 0.3), 33, -4, 42, 5);
    // Highlights along the top of the glass, where the evening light falls.
    cairo_move_to(cr, -30, -7);
    cairo_line_to(cr, 8, -7);
    cairo_curve_to(cr, 15, -7, 18, -3, 26, -2.5);
    Stroke(cr, Paper, 0.75, 2);
    cairo_move_to(cr, -33, 6);
    cairo_line_to(cr, -20, 7);
    Stroke(cr, LampGlow, 0.4, 1.2);
}

// An iron anchor: the ring at the top, the stock across, the shank and the two arms with flukes.
void Anchor(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const auto iron = [&](double width) { Stroke(cr, Ink, 0.9, width + 2.4); };
    const auto shape = [&] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -34, 6.5, 0, 2 * M_PI);
        cairo_move_to(cr, -18, -22);
        cairo_line_to(cr, 18, -22);
        cairo_move_to(cr, 0, -27);
        cairo_line_to(cr, 0, 30);
        cairo_move_to(cr, -26, 12);
        cairo_curve_to(cr, -24, 30, -10, 36, 0, 36);
        cairo_curve_to(cr, 10, 36, 24, 30, 26, 12);
    };
    shape();
    iron(6);
    shape();
    cairo_pattern_t* metal = cairo_pattern_create_linear(-24, -36, 24, 36);
    AddStop(metal, 0, Mix(Iron, SeaLight, 0.5));
    AddStop(metal, 0.5, Iron);
    AddStop(metal, 1, Scaled(Iron, 0.5));
    cairo_set_source(cr, metal);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_pattern_destroy(metal);
    // The flukes: barbed points at the ends of the arms.
    for (const double side : { -1.0, 1.0 }) {
        cairo_move_to(cr, side * 26, 4);
        cairo_line_to(cr, side * 32, 16);
        cairo_line_to(cr, side * 21, 15);
        cairo_close_path(cr);
        Outline(cr, 1.2, 0.9);
        FillLit(cr, Iron, side * 32, 4, side * 21, 16);
    }
    // Rust and the light on the left edges.
    for (const auto& [x, y, r] : { std::array<double, 3> { 1, 6, 3 }, { -14, 30, 2.5 }, { 12, -22, 2 } }) {
        canvas.SetColour(Mix(CrabRed, WoodDark, 0.4), 0.7);
        Ellipse(cr, x, y, r, r * 0.8);
        cairo_fill(cr);
    }
    cairo_move_to(cr, -1.5, -26);
    cairo_line_to(cr, -1.5, 28);
    Stroke(cr, SeaLight, 0.5, 1.2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -34, 6.5, M_PI * 0.9, M_PI * 1.5);
    Stroke(cr, SeaLight, 0.6, 1.4);
}

// A shore crab: the broad shell, eyes on stalks, two claws forward and four legs each side.
void Crab(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const double side : { -1.0, 1.0 }) {
        for (int leg = 0; leg < 4; ++leg) {
            const double y = -1 + leg * 3.5;
            cairo_move_to(cr, side * 10, y);
            cairo_line_to(cr, side * (19 + leg), y - 3 + leg * 2);
            cairo_line_to(cr, side * (25 + leg * 0.5), y + 6 + leg * 2);
            Stroke(cr, Ink, 0.8, 3.8);
            cairo_move_to(cr, side * 10, y);
            cairo_line_to(cr, side * (19 + leg), y - 3 + leg * 2);
            cairo_line_to(cr, side * (25 + leg * 0.5), y + 6 + leg * 2);
            Stroke(cr, Scaled(CrabRed, 0.8), 1, 2.2);
        }
        // The arm and the claw.
        cairo_move_to(cr, side * 9, -6);
        cairo_line_to(cr, side * 16, -12);
        Stroke(cr, Ink, 0.8, 5);
        cairo_move_to(cr, side * 9, -6);
        cairo_line_to(cr, side * 16, -12);
        Stroke(cr, CrabRed, 1, 3);
        cairo_save(cr);
        cairo_translate(cr, side * 17, -15);
        cairo_rotate(cr, side * 0.5);
        cairo_move_to(cr, -4, 3);
        cairo_curve_to(cr, -6, -4, -2, -9, 1, -8);
        cairo_line_to(cr, 0, -3);
        cairo_line_to(cr, 4, -6);
        cairo_curve_to(cr, 6, -1, 4, 4, -4, 3);
        cairo_close_path(cr);
        Outline(cr, 1.2, 0.85);
        FillLit(cr, CrabRed, -6, -9, 6, 4);
        cairo_restore(cr);
    }
    Ellipse(cr, 0, 0, 14, 10);
    Outline(cr, 1.6, 0.85);
    FillLit(cr, CrabRed, -12, -10, 12, 10);
    // The notched front edge, the eyes and the sheen of the wet shell.
    for (const double side : { -1.0, 1.0 }) {
        cairo_move_to(cr, side * 3, -8);
        cairo_line_to(cr, side * 4, -12);
        Stroke(cr, Ink, 0.9, 1.4);
        canvas.SetColour(Ink);
        cairo_arc(cr, side * 4, -12.5, 1.7, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    canvas.SetColour(LampGlow, 0.55);
    Ellipse(cr, -5, -4, 5, 2.5);
    cairo_fill(cr);
    for (const double x : { -6.0, 0.0, 6.0 }) {
        canvas.SetColour(Scaled(CrabRed, 0.55), 0.7);
        cairo_arc(cr, x, 3, 1.3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// A brass storm lantern: the handle loop, the cap, the glass globe round an unlit wick, the base.
void Lantern(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -24, 11, M_PI, 2 * M_PI);
    Stroke(cr, Ink, 0.85, 3.6);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -24, 11, M_PI, 2 * M_PI);
    Stroke(cr, Brass, 1, 1.8);
    // The globe between two guard wires on each side.
    Ellipse(cr, 0, 2, 12, 15);
    Outline(cr, 1.4, 0.7);
    cairo_pattern_t* glass = cairo_pattern_create_radial(-4, -3, 1, 0, 2, 15);
    AddStop(glass, 0, LampGlow, 0.9);
    AddStop(glass, 0.5, Mix(LampYellow, SeaLight, 0.35), 0.75);
    AddStop(glass, 1, Scaled(SeaMid, 0.7), 0.85);
    FillWith(cr, glass);
    cairo_move_to(cr, 0, 12);
    cairo_line_to(cr, 0, 6);
    Stroke(cr, Ink, 0.9, 1.6);
    for (const double x : { -9.0, 9.0 }) {
        cairo_move_to(cr, x * 0.6, -13);
        cairo_curve_to(cr, x * 1.6, -6, x * 1.6, 10, x * 0.7, 17);
        Stroke(cr, Scaled(Brass, 0.6), 1, 1.6);
    }
    // The cap and the base: brass, shaded round.
    cairo_move_to(cr, -9, -12);
    cairo_line_to(cr, -5, -20);
    cairo_line_to(cr, 5, -20);
    cairo_line_to(cr, 9, -12);
    cairo_close_path(cr);
    Outline(cr, 1.2);
    FillLit(cr, Brass, -9, -20, 9, -12);
    canvas.RoundedRectPath(-13, 16, 26, 11, 3);
    Outline(cr, 1.4);
    FillLit(cr, Brass, -13, 16, 13, 27);
    cairo_move_to(cr, -11, 20);
    cairo_line_to(cr, 11, 20);
    Stroke(cr, Scaled(Brass, 0.5), 0.8, 1);
    canvas.SetColour(Paper, 0.85);
    Ellipse(cr, -5, -4, 2, 4);
    cairo_fill(cr);
}

// A wooden bucket of staves and two iron hoops, with a rope handle; the open end shows its dark
// inside.
void Bucket(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, -18, -18);
    cairo_line_to(cr, 18, -18);
    cairo_line_to(cr, 14, 20);
    cairo_curve_to(cr, 8, 23, -8, 23, -14, 20);
    cairo_close_path(cr);
    Outline(cr, 1.6, 0.8);
    FillLit(cr, WoodMid, -18, -10, 18, 10);
    for (int i = 1; i < 6; ++i) {
        const double top = -18 + 36.0 * i / 6, bottom = -14 + 28.0 * i / 6;
        cairo_move_to(cr, top, -18);
        cairo_line_to(cr, bottom, 20.5);
        Stroke(cr, WoodDark, 0.6, 1);
    }
    for (const double y : { -10.0, 12.0 }) {
        const double half = 17.5 - (y + 18) * 0.1;
        cairo_move_to(cr, -half, y);
        cairo_curve_to(cr, -half * 0.5, y + 3, half * 0.5, y + 3, half, y);
        Stroke(cr, Ink, 0.85, 4);
        cairo_move_to(cr, -half, y - 0.6);
        cairo_curve_to(cr, -half * 0.5, y + 2.4, half * 0.5, y + 2.4, half, y - 0.6);
        Stroke(cr, Mix(Iron, SeaLight, 0.3), 1, 1.6);
    }
    // The open mouth: the rim and the dark inside.
    Ellipse(cr, 0, -18, 18, 5);
    Outline(cr, 1.4, 0.85);
    FillLit(cr, WoodLight, -18, -22, 18, -14);
    Ellipse(cr, 0, -17.5, 14.5, 3.4);
    canvas.SetColour(Scaled(WoodDark, 0.45));
    cairo_fill(cr);
    // The rope handle.
    cairo_move_to(cr, -17, -14);
    cairo_curve_to(cr, -26, -36, 26, -36, 17, -14);
    Stroke(cr, Ink, 0.7, 3.4);
    cairo_move_to(cr, -17, -14);
    cairo_curve_to(cr, -26, -36, 26, -36, 17, -14);
    Stroke(cr, Mix(WoodLight, LampYellow, 0.3), 1, 1.8);
}

// A five-armed starfish, the arms curling a little, spotted along its back.
void Starfish(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    const double outer = 22, inner = 8;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : inner;
        const double bend = i % 2 == 0 ? 0.12 : 0;
        const double x = r * std::cos(a + bend), y = r * std::sin(a + bend);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else {
            const double pa = -M_PI / 2 + (i - 0.5) * M_PI / 5;
            const double pr = (outer + inner) * 0.5;
            cairo_curve_to(
                cr, pr * std::cos(pa), pr * std::sin(pa), pr * std::cos(pa), pr * std::sin(pa), x, y);
        }
    }
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Outline(cr, 1.6, 0.8);
    cairo_pattern_t* body = cairo_pattern_create_radial(-5, -5, 2, 0, 0, outer);
    AddStop(body, 0, Mix(StarOrange, LampGlow, 0.45));
    AddStop(body, 0.55, StarOrange);
    AddStop(body, 1, Scaled(StarOrange, 0.5));
    FillWith(cr, body);
    for (int arm = 0; arm < 5; ++arm) {
        const double a = -M_PI / 2 + arm * 2 * M_PI / 5 + 0.06;
        for (int k = 1; k <= 4; ++k) {
            const double r = 3 + k * 4;
            canvas.SetColour(k % 2 == 0 ? Mix(StarOrange, Paper, 0.6) : Scaled(StarOrange, 0.6), 0.85);
            cairo_arc(cr, r * std::cos(a), r * std::sin(a), 1.5 - k * 0.15, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    canvas.SetColour(Mix(StarOrange, Paper, 0.5), 0.9);
    cairo_arc(cr, 0, 0, 2.2, 0, 2 * M_PI);
    cairo_fill(cr);
}

using namespace YardGround;

// Each find small, in a place where things of its colours and shapes already lie: the shell among
// the broken shells, the oar among the driftwood, the feather on the grey rocks, the rope in the
// net's heap, the bottle behind the net, the anchor half buried by the boat, the crab and the
// lantern and the bucket in the shadows of stones and of the tower, the starfish under the water
// of the tide pool.
const std::vector<HiddenFind> kFinds = {
    { "shell", 566, 522, -0.35, 0.48, 0.95, Sand, 0.3, Shell },
    { "rope", 960, 470, 0.1, 0.5, 0.7, NetTwine, 0.45, Rope },
    { "oar", 300, 478, 1.45, 0.5, 0.85, Mix(WoodLight, Paper, 0.4), 0.35, Oar },
    { "feather", 62, 346, 0.45, 0.55, 0.9, Stone, 0.4, Feather },
    { "bottle", 906, 338, -0.3, 0.55, 0.75, Mix(NetTwine, SeaMid, 0.4), 0.35, Bottle },
    { "anchor", 706, 566, 0.35, 0.5, 0.95, WetSand, 0.6, Anchor },
    { "crab", 356, 538, 0.2, 0.5, 0.6, Stone, 0.45, Crab },
    { "lantern", 676, 384, 0.0, 0.55, 0.55, Stone, 0.35, Lantern },
    { "bucket", 752, 428, 1.3, 0.55, 0.75, WetSand, 0.55, Bucket },
    { "starfish", 196, 600, 0.3, 0.55, 0.85, SeaMid, 0.45, Starfish },
};

} // namespace

const std::vector<HiddenFind>& YardFinds()
{
    return kFinds;
}

} // namespace Mkart
