#include "SkipPlaquePictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

namespace Mkart {

namespace {

using namespace Palette;

constexpr double kRim = 5;

// The plaque with its top left corner at (x, y): the wooden board, then its face, lit or at rest.
void PaintPlaque(ArtCanvas& canvas, double x, double y, bool lit)
{
    cairo_t* cr = canvas.Cr();
    Random random(4401);
    canvas.WoodBoard(x, y, kSkipPlaqueWidth, kSkipPlaqueHeight, 10, random);
    const double fx = x + kRim, fy = y + kRim;
    const double fw = kSkipPlaqueWidth - 2 * kRim, fh = kSkipPlaqueHeight - 2 * kRim;
    canvas.RoundedRectPath(fx, fy, fw, fh, 6);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, fy, 0, fy + fh);
    AddStop(face, 0, lit ? LampGlow : Mix(Brass, LampGlow, 0.45));
    AddStop(face, 1, lit ? LampYellow : Scaled(Brass, 0.8));
    FillWith(cr, face);
    canvas.RoundedRectPath(fx, fy, fw, fh, 6);
    canvas.SetColour(Ink, 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The light catching the face's upper edge.
    canvas.SetColour(LampGlow, lit ? 0.9 : 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, fx + 6, fy + 2);
    cairo_line_to(cr, fx + fw - 6, fy + 2);
    cairo_stroke(cr);
    // Brass nails at the board's ends.
    for (const double nx : { x + kRim / 2 + 1, x + kSkipPlaqueWidth - kRim / 2 - 1 }) {
        canvas.SetColour(Brass);
        cairo_arc(cr, nx, y + kSkipPlaqueHeight / 2.0, 2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

bool DrawRestingPlaque(const std::string& path)
{
    ArtCanvas canvas(kSkipPlaqueWidth, kSkipPlaqueHeight);
    PaintPlaque(canvas, 0, 0, false);
    return canvas.WritePng(path);
}

// Drawn over the resting plaque while the pointer is on it: lamp light over its face.
bool DrawPlaqueHover(const std::string& path)
{
    ArtCanvas canvas(kSkipPlaqueWidth, kSkipPlaqueHeight);
    canvas.RoundedRectPath(kRim, kRim, kSkipPlaqueWidth - 2 * kRim, kSkipPlaqueHeight - 2 * kRim, 6);
    canvas.SetColour(LampGlow, 0.55);
    cairo_fill(canvas.Cr());
    return canvas.WritePng(path);
}

bool DrawClearStrip(const std::string& path)
{
    // Clear: the cut-scenes draw the strip across the middle of every frame, where any light of it
    // shows as a line over the dark scenes and the black between them.
    ArtCanvas canvas(1024, 2);
    return canvas.WritePng(path);
}

} // namespace

void PaintLitSkipPlaque(ArtCanvas& canvas)
{
    PaintPlaque(
        canvas, kSkipPlaqueCentreX - kSkipPlaqueWidth / 2, kSkipPlaqueCentreY - kSkipPlaqueHeight / 2, true);
}

std::vector<Picture> SkipPlaquePictures()
{
    return {
        { "images/loading/bar.png", "the location's loading bar and the cut-scenes' skip button",
            DrawRestingPlaque },
        { "images/loading/bar_hover.png", "cut-scenes: the hovered skip button", DrawPlaqueHover },
        { "images/loading/back_border.png", "cut-scenes: the skip panel's strip", DrawClearStrip },
    };
}

} // namespace Mkart
