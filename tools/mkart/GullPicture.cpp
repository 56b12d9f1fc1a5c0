/*
 * Paints a gull's wing beat as three poses side by side in one 192 x 40 strip, with the same two
 * curves in each pose, moving just the wing tips and the control points next to them.
 */
#include "ScenePictures.h"

#include "ArtCanvas.h"

#include <cmath>

namespace Mkart {

using namespace Palette;

bool DrawGulls(const std::string& path)
{
    // Three cels of 64 x 40: wings up, level and down; white bodies with a dark wing edge.
    constexpr int kCel = 64;
    constexpr int kHeight = 40;
    ArtCanvas canvas(kCel * 3, kHeight);
    cairo_t* cr = canvas.Cr();
    // Added to the tips' height; y grows downwards, so a negative value raises them. With cy = 22
    // the tips lie at 8, 22 and 32.
    const double lift[3] = { -14, 0, 10 };
    for (int cel = 0; cel < 3; ++cel) {
        const double cx = cel * kCel + kCel / 2.0;
        const double cy = kHeight / 2.0 + 2;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, cx - 28, cy + lift[cel]);
        cairo_curve_to(cr, cx - 18, cy + lift[cel] * 0.6 - 6, cx - 8, cy - 4, cx, cy);
        cairo_curve_to(cr, cx + 8, cy - 4, cx + 18, cy + lift[cel] * 0.6 - 6, cx + 28, cy + lift[cel]);
        cairo_set_line_width(cr, 5);
        canvas.SetColour(Paper);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        canvas.SetColour(Ink, 0.8);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy + 1, 3.5, 0, 2 * M_PI);
        canvas.SetColour(Paper);
        cairo_fill(cr);
    }
    return canvas.WritePng(path);
}

} // namespace Mkart
