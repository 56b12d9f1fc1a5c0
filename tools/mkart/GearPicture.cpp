#include "ScenePictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

// The gear as even-odd subpaths: the toothed rim, the gaps between the four spokes and the hole
// of the hub, about the centre (c, c).
void GearPath(cairo_t* cr, double c)
{
    constexpr int kTeeth = 12;
    constexpr double tip = 46, root = 38.5, rimInner = 30, hub = 13, hole = 5.5, halfSpoke = 4;
    const double pitch = 2 * M_PI / kTeeth;
    cairo_new_sub_path(cr);
    for (int i = 0; i < kTeeth; ++i) {
        const double a = i * pitch - M_PI / 2;
        cairo_arc(cr, c, c, root, a - 0.5 * pitch, a - 0.27 * pitch);
        cairo_arc(cr, c, c, tip, a - 0.14 * pitch, a + 0.14 * pitch);
        cairo_arc(cr, c, c, root, a + 0.27 * pitch, a + 0.5 * pitch);
    }
    cairo_close_path(cr);
    // Each gap runs between two spokes; its straight sides keep the spokes the same width all along.
    const double outerCut = std::asin(halfSpoke / rimInner), innerCut = std::asin(halfSpoke / hub);
    for (int i = 0; i < 4; ++i) {
        const double s0 = i * M_PI / 2 + M_PI / 4, s1 = s0 + M_PI / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, c, c, rimInner, s0 + outerCut, s1 - outerCut);
        cairo_arc_negative(cr, c, c, hub, s1 - innerCut, s0 + innerCut);
        cairo_close_path(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, hole, 0, 2 * M_PI);
}

} // namespace

bool DrawGear(const std::string& path)
{
    ArtCanvas canvas(96, 96);
    cairo_t* cr = canvas.Cr();
    const double c = 48;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    GearPath(cr, c);
    cairo_pattern_t* brass = cairo_pattern_create_linear(8, 8, 88, 88);
    AddStop(brass, 0, Mix(Brass, LampGlow, 0.7));
    AddStop(brass, 0.4, Brass);
    AddStop(brass, 0.8, Scaled(Brass, 0.6));
    AddStop(brass, 1, Scaled(Brass, 0.45));
    FillWith(cr, brass);

    // Bevels: the gear's outside shifted against the light marks the edges that face it, shifted
    // with the light those that face away; both are drawn only on the gear.
    cairo_save(cr);
    GearPath(cr, c);
    cairo_clip(cr);
    const struct {
        double shift;
        Colour colour;
        double alpha;
    } bevels[] = { { 2.2, LampGlow, 0.5 }, { 1, LampGlow, 0.5 }, { -2.2, WoodDark, 0.45 }, { -1, Ink, 0.5 } };
    for (const auto& bevel : bevels) {
        cairo_save(cr);
        cairo_translate(cr, bevel.shift, bevel.shift);
        cairo_rectangle(cr, -10, -10, 116, 116);
        GearPath(cr, c);
        canvas.SetColour(bevel.colour, bevel.alpha);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // A groove round the rim and one round the hub: dark on the side towards the light, lit opposite.
    for (const double r : { 34.0, 9.0 }) {
        cairo_set_line_width(cr, 1.2);
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
        canvas.SetColour(Ink, 0.45);
        cairo_stroke(cr);
        cairo_arc(cr, c + 0.9, c + 0.9, r, 0, 2 * M_PI);
        canvas.SetColour(LampGlow, 0.3);
        cairo_stroke(cr);
    }
    canvas.Glow(c - 14, c - 14, 26, LampGlow, 0.3);
    cairo_restore(cr);
    return canvas.WritePng(path);
}

} // namespace Mkart
