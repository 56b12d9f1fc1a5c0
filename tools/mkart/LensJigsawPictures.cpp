/*
 * Paints the entire lens for every piece and shifts it so that the wanted quarter lands on a
 * piece-sized canvas, which makes the picture run on from piece to piece. The crack is then added
 * in the piece's own coordinates. The key outline is separate and shares only the canvas and
 * palette.
 */
#include "LensJigsawPictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

constexpr int kPieceWidth = 120;
constexpr int kPieceHeight = 116;
// The centre is the corner where the four pieces meet. A radius of 112 leaves 8 pixels free at the
// sides and 4 above and below.
constexpr double kCentreX = kPieceWidth;
constexpr double kCentreY = kPieceHeight;
constexpr double kRadius = 112;

// The whole lens on the 240 x 232 board of the assembled puzzle: a brass rim around ribbed glass,
// lit from the upper left.
void DrawWholeLens(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_arc(cr, kCentreX, kCentreY, kRadius, 0, 2 * M_PI);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 2 * kCentreX, 2 * kCentreY);
    AddStop(rim, 0, Mix(Brass, LampGlow, 0.5));
    AddStop(rim, 0.5, Brass);
    AddStop(rim, 1, Scaled(Brass, 0.45));
    FillWith(cr, rim);
    cairo_arc(cr, kCentreX, kCentreY, kRadius - 10, 0, 2 * M_PI);
    cairo_pattern_t* glass
        = cairo_pattern_create_radial(kCentreX - 40, kCentreY - 40, 6, kCentreX, kCentreY, kRadius);
    AddStop(glass, 0, Mix(SeaLight, LampGlow, 0.55), 0.95);
    AddStop(glass, 0.6, SeaLight, 0.9);
    AddStop(glass, 1, SeaMid, 0.95);
    FillWith(cr, glass);
    canvas.SetColour(LampGlow, 0.45);
    cairo_set_line_width(cr, 2);
    for (double rib = 22; rib < kRadius - 12; rib += 18) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, kCentreX, kCentreY, rib, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    canvas.SetColour(Paper, 0.75);
    cairo_arc(cr, kCentreX - 48, kCentreY - 50, 9, 0, 2 * M_PI);
    cairo_fill(cr);
}

} // namespace

bool DrawLensPiece(const std::string& path, int column, int row)
{
    ArtCanvas canvas(kPieceWidth, kPieceHeight);
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    // Column 1, row 0 shifts by -120, 0, so board x 120 to 240 lands on 0 to 120. The restore
    // below must come before the crack is drawn.
    cairo_translate(cr, -column * kPieceWidth, -row * kPieceHeight);
    DrawWholeLens(canvas);
    cairo_restore(cr);
    // The cut edges show as a thin dark crack.
    canvas.SetColour(Ink, 0.55);
    cairo_set_line_width(cr, 2);
    // Column 0 is cut on its right, at 119, the other on its left, at 1; the line, 2 wide, then
    // ends flush with the canvas edge.
    const double x = column == 0 ? kPieceWidth - 1 : 1;
    const double y = row == 0 ? kPieceHeight - 1 : 1;
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, kPieceHeight);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, kPieceWidth, y);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

bool DrawKeySlotOutline(const std::string& path)
{
    ArtCanvas canvas(48, 48);
    cairo_t* cr = canvas.Cr();
    // Turns the key about the canvas centre: points pass through these calls last to first, so the
    // upright key's head swings to the upper right.
    cairo_translate(cr, 24, 24);
    cairo_rotate(cr, M_PI / 4);
    cairo_translate(cr, -24, -24);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 24, 10, 8, 0, 2 * M_PI);
    cairo_rectangle(cr, 22, 17, 4, 26);
    cairo_rectangle(cr, 26, 34, 7, 3);
    cairo_rectangle(cr, 26, 39, 5, 4);
    canvas.SetColour(Ink, 0.45);
    cairo_fill_preserve(cr);
    canvas.SetColour(Paper, 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

} // namespace Mkart
