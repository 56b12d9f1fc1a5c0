#include "LogoClip.h"

#include "ArtCanvas.h"

#include <algorithm>
#include <cmath>

namespace Mkvideo {

using namespace Mkart;
using namespace Mkart::Palette;

std::vector<std::uint32_t> DrawLogoFrame(int n)
{
    const double t = double(n) / double(kLogoFrames - 1); // 0..1 over the clip
    ArtCanvas canvas(kLogoWidth, kLogoHeight);
    cairo_t* cr = canvas.Cr();
    const double horizon = 250;

    canvas.FillVerticalGradient(0, 0, kLogoWidth, horizon, SeaDeep, SkyDusk);
    canvas.FillVerticalGradient(0, horizon, kLogoWidth, kLogoHeight - horizon, SeaMid, SeaDeep);

    // The lighthouse on a dark rock to the left, lit from the upper left.
    const double towerX = 120;
    const double lampY = 120;
    canvas.SetColour(WoodDark);
    cairo_move_to(cr, 40, horizon + 8);
    cairo_curve_to(cr, 80, horizon - 30, 170, horizon - 34, 210, horizon + 8);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, towerX - 18, horizon - 22);
    cairo_line_to(cr, towerX - 10, lampY + 14);
    cairo_line_to(cr, towerX + 10, lampY + 14);
    cairo_line_to(cr, towerX + 18, horizon - 22);
    cairo_close_path(cr);
    canvas.SetColour(Paper);
    cairo_fill(cr);
    canvas.SetColour(Ink);
    cairo_rectangle(cr, towerX - 13, lampY - 6, 26, 20);
    cairo_fill(cr);

    // The beam: a wedge of light turning from the left, over the sea in front, to the right.
    const double angle = M_PI * (0.95 - 0.9 * t);
    const double spread = 0.13;
    cairo_move_to(cr, towerX, lampY + 4);
    for (const double side : { -spread, spread })
        cairo_line_to(cr, towerX + 700 * std::cos(angle + side), lampY + 4 + 700 * std::sin(angle + side));
    cairo_close_path(cr);
    cairo_pattern_t* beam = cairo_pattern_create_radial(towerX, lampY + 4, 4, towerX, lampY + 4, 520);
    cairo_pattern_add_color_stop_rgba(beam, 0, LampGlow.r, LampGlow.g, LampGlow.b, 0.85);
    cairo_pattern_add_color_stop_rgba(beam, 1, LampGlow.r, LampGlow.g, LampGlow.b, 0);
    cairo_set_source(cr, beam);
    cairo_fill(cr);
    cairo_pattern_destroy(beam);
    canvas.Glow(towerX, lampY + 4, 30, LampYellow, 0.9);

    // The name rises and brightens through the first two thirds, then stands.
    const double rise = std::min(1.0, t * 1.5);
    const double eased = rise * rise * (3 - 2 * rise);
    canvas.CentredText("QUORVIN", kLogoWidth * 0.62, 330 - 30 * eased, "DejaVu Serif", true, 46,
        Colour { LampGlow.r * eased + SeaDeep.r * (1 - eased), LampGlow.g * eased + SeaDeep.g * (1 - eased),
            LampGlow.b * eased + SeaDeep.b * (1 - eased) },
        0.5 * eased);
    return canvas.Pixels();
}

} // namespace Mkvideo
