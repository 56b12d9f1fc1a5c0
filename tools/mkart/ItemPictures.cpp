/*
 * Paints small objects of brass, glass and tin, each on its own 48 x 48 canvas, and returns what
 * WritePng reports for the path. The main shapes follow one sequence: lay the path, stroke a dark
 * outline that keeps the path, then fill over it with a gradient. Later shapes cover earlier ones,
 * so the drawing order decides what lies on top. The whole lens and its two halves share the same
 * glass, and both halves are cut along one list of break points.
 */
#include "ItemPictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

// This sets the canvas alone: the drawings use fixed coordinates such as the centre 24, so they
// would not grow with it.
constexpr int kSize = 48;

// The two points are the corners of the shape to be filled, lit end first; every caller passes
// upper left, then lower right, so the brass pieces agree on where the light comes from.
cairo_pattern_t* BrassGradient(double x0, double y0, double x1, double y1)
{
    cairo_pattern_t* brass = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStop(brass, 0, Mix(Brass, LampGlow, 0.7));
    AddStop(brass, 0.5, Brass);
    AddStop(brass, 1, Scaled(Brass, 0.5));
    return brass;
}

// A dark outline around the current path, kept for filling.
void Outline(ArtCanvas& canvas, double width)
{
    // Callers outline before they fill, so the fill covers the inner half of the stroke: at width
    // 2 about one pixel stays fully dark outside the shape.
    canvas.SetColour(Ink, 0.85);
    cairo_set_line_width(canvas.Cr(), width);
    cairo_stroke_preserve(canvas.Cr());
}

// The jagged break through the lens, from top to bottom at x about the middle.
void BreakLine(cairo_t* cr, bool downwards)
{
    static constexpr double kPoints[][2]
        = { { 25, 4 }, { 21, 14 }, { 27, 22 }, { 20, 31 }, { 26, 38 }, { 23, 44 } };
    // Must match the number of points above, as the reversed walk counts back from it: i = 0 gives
    // index 5, the bottom point (23, 44).
    constexpr int kCount = 6;
    for (int i = 0; i < kCount; ++i) {
        const auto& p = kPoints[downwards ? i : kCount - 1 - i];
        cairo_line_to(cr, p[0], p[1]);
    }
}

// The glass of the small lens inside the current path, with its ribs on the given side (-1 left,
// 1 right, 0 both) and a highlight.
void LensGlass(ArtCanvas& canvas, int side)
{
    cairo_t* cr = canvas.Cr();
    const double c = 24;
    cairo_pattern_t* glass = cairo_pattern_create_radial(c - 8, c - 8, 2, c, c, 20);
    AddStop(glass, 0, Mix(SeaLight, LampGlow, 0.5), 0.95);
    AddStop(glass, 0.6, SeaLight, 0.85);
    AddStop(glass, 1, SeaMid, 0.9);
    FillWith(cr, glass);
    canvas.SetColour(LampGlow, 0.5);
    cairo_set_line_width(cr, 1.2);
    for (const double rib : { 7.0, 13.0 }) {
        for (const int s : { -1, 1 }) {
            if (side != 0 && s != side)
                continue;
            // Without a new subpath cairo would join the arc to any current point with a straight
            // line.
            cairo_new_sub_path(cr);
            // Both calls get the same end angles, but the negative arc goes round by the left and
            // the other by the right. With side 0 the two strokes therefore complete each ring.
            if (s < 0)
                cairo_arc_negative(cr, c, c, rib, -M_PI / 2 + 0.3, M_PI / 2 - 0.3);
            else
                cairo_arc(cr, c, c, rib, -M_PI / 2 + 0.3, M_PI / 2 - 0.3);
            cairo_stroke(cr);
        }
    }
    canvas.SetColour(Paper, 0.8);
    // On the right half the highlight moves from x = 14 to 32, because 14 lies beyond the break,
    // outside that half's glass.
    cairo_arc(cr, side > 0 ? 32 : 14, 14, 2.5, 0, 2 * M_PI);
    cairo_fill(cr);
}

bool DrawLensHalf(const std::string& path, bool left)
{
    ArtCanvas canvas(kSize, kSize);
    cairo_t* cr = canvas.Cr();
    const double c = 24, r = 20;
    // The half disc: the rim arc on its own side, closed by the break.
    if (left) {
        // Both arcs start at the top and end at the bottom, so the break has to be walked upwards
        // to come back to the start. Walked downwards, it would first draw a line across the half
        // disc.
        cairo_arc_negative(cr, c, c, r, -M_PI / 2 + 0.05, M_PI / 2 - 0.05);
        BreakLine(cr, false);
    } else {
        cairo_arc(cr, c, c, r, -M_PI / 2 + 0.05, M_PI / 2 - 0.05);
        BreakLine(cr, false);
    }
    cairo_close_path(cr);
    Outline(canvas, 2.5);
    LensGlass(canvas, left ? -1 : 1);
    return canvas.WritePng(path);
}

} // namespace

bool DrawKeyItem(const std::string& path)
{
    ArtCanvas canvas(kSize, kSize);
    cairo_t* cr = canvas.Cr();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Bow with its hole, shank and bit, laid diagonally from the upper left.
    cairo_translate(cr, 24, 24);
    // A positive angle turns clockwise here, as y points down: the bow's centre (24, 10) lands
    // near (34, 14). The gradient and the highlight are set under the same turn, so they follow
    // the key.
    cairo_rotate(cr, M_PI / 4);
    cairo_translate(cr, -24, -24);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 24, 10, 8, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 24, 10, 4, 0, 2 * M_PI);
    cairo_rectangle(cr, 22, 17, 4, 26);
    // The bit's two pieces start at x = 26, exactly where the shank ends; an overlap would count
    // twice under the even-odd rule and become a hole.
    cairo_rectangle(cr, 26, 34, 7, 3);
    cairo_rectangle(cr, 26, 39, 5, 4);
    Outline(canvas, 2);
    FillWith(cr, BrassGradient(14, 2, 34, 44));
    canvas.SetColour(LampGlow, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, 23, 19);
    cairo_line_to(cr, 23, 41);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

bool DrawOilCanItem(const std::string& path)
{
    ArtCanvas canvas(kSize, kSize);
    cairo_t* cr = canvas.Cr();
    // The spout, drawn first so the body covers its root.
    cairo_move_to(cr, 28, 24);
    cairo_line_to(cr, 45, 6);
    cairo_line_to(cr, 46, 9);
    cairo_line_to(cr, 32, 28);
    cairo_close_path(cr);
    Outline(canvas, 1.5);
    FillWith(cr, BrassGradient(28, 6, 46, 28));
    // The body: a rounded tin with a darker band.
    canvas.RoundedRectPath(6, 22, 28, 22, 5);
    Outline(canvas, 2);
    cairo_pattern_t* tin = cairo_pattern_create_linear(6, 0, 34, 0);
    AddStop(tin, 0, Mix(SeaLight, Paper, 0.4));
    AddStop(tin, 0.45, SeaLight);
    AddStop(tin, 1, SeaMid);
    FillWith(cr, tin);
    canvas.SetColour(SeaDeep, 0.6);
    cairo_rectangle(cr, 7, 34, 26, 3);
    cairo_fill(cr);
    // The cap and the handle.
    cairo_rectangle(cr, 15, 16, 10, 6);
    Outline(canvas, 1.5);
    FillWith(cr, BrassGradient(15, 16, 25, 22));
    canvas.SetColour(WoodDark);
    cairo_set_line_width(cr, 2.5);
    // Runs from (6, 39) round by the left to (6, 27), so both ends meet the body's left edge at x
    // = 6.
    cairo_arc(cr, 6, 33, 6, M_PI / 2, 3 * M_PI / 2);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

bool DrawGearItem(const std::string& path)
{
    ArtCanvas canvas(kSize, kSize);
    cairo_t* cr = canvas.Cr();
    const double c = 24;
    constexpr int kTeeth = 10;
    const double pitch = 2 * M_PI / kTeeth;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_sub_path(cr);
    for (int i = 0; i < kTeeth; ++i) {
        const double a = i * pitch - M_PI / 2;
        // Cairo joins successive arcs with straight lines, which form the tooth's flanks. Ten
        // teeth give a pitch of 36 degrees: the flank spans 0.25 to 0.12 of it, from 9 to about 4
        // degrees off the tooth's middle. Each tooth ends at the angle where the next begins.
        cairo_arc(cr, c, c, 17, a - 0.5 * pitch, a - 0.25 * pitch);
        cairo_arc(cr, c, c, 22, a - 0.12 * pitch, a + 0.12 * pitch);
        cairo_arc(cr, c, c, 17, a + 0.25 * pitch, a + 0.5 * pitch);
    }
    cairo_close_path(cr);
    // Keeps the hole apart from the rim's outline; the even-odd rule then leaves it empty.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, 5, 0, 2 * M_PI);
    Outline(canvas, 1.5);
    FillWith(cr, BrassGradient(4, 4, 44, 44));
    canvas.SetColour(Scaled(Brass, 0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, c, c, 11, 0, 2 * M_PI);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

bool DrawLensItem(const std::string& path)
{
    ArtCanvas canvas(kSize, kSize);
    cairo_t* cr = canvas.Cr();
    cairo_arc(cr, 24, 24, 20, 0, 2 * M_PI);
    Outline(canvas, 2.5);
    LensGlass(canvas, 0);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 3);
    // Drawn after the glass, the ring covers radii 19.5 to 22.5 and so hides the glass's edge at
    // 20.
    cairo_arc(cr, 24, 24, 21, 0, 2 * M_PI);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

bool DrawLensLeftItem(const std::string& path)
{
    return DrawLensHalf(path, true);
}

bool DrawLensRightItem(const std::string& path)
{
    return DrawLensHalf(path, false);
}

bool DrawLampLensItem(const std::string& path)
{
    ArtCanvas canvas(kSize, kSize);
    cairo_t* cr = canvas.Cr();
    // The barrel of prism glass, taller than wide.
    canvas.RoundedRectPath(10, 8, 28, 32, 6);
    Outline(canvas, 2);
    cairo_pattern_t* glass = cairo_pattern_create_radial(20, 18, 2, 24, 24, 22);
    AddStop(glass, 0, Mix(SeaLight, LampGlow, 0.6));
    AddStop(glass, 0.6, SeaLight);
    AddStop(glass, 1, SeaMid);
    FillWith(cr, glass);
    canvas.SetColour(Paper, 0.6);
    cairo_set_line_width(cr, 1);
    // The ribs leave the rows between 17 and 31 free for the bright spot, which spans 19 to 29.
    for (const double y : { 13.0, 17.0, 31.0, 35.0 }) {
        cairo_move_to(cr, 11, y);
        cairo_curve_to(cr, 18, y + 2, 30, y + 2, 37, y);
    }
    cairo_stroke(cr);
    cairo_arc(cr, 24, 24, 5, 0, 2 * M_PI);
    canvas.SetColour(Paper, 0.9);
    cairo_fill(cr);
    // The brass bands at its top and bottom.
    for (const double y : { 4.0, 38.0 }) {
        // The bands cover rows 4 to 10 and 38 to 44, overlapping the barrel (8 to 40) by two at
        // either end, so they must come last to hide its rounded ends.
        cairo_rectangle(cr, 8, y, 32, 6);
        Outline(canvas, 1.5);
        FillWith(cr, BrassGradient(8, y, 40, y + 6));
    }
    return canvas.WritePng(path);
}

} // namespace Mkart
