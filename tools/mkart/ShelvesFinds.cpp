#include "ArtCanvas.h"
#include "HiddenFind.h"
#include "Shading.h"
#include "ShelvesPictures.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

constexpr Colour Iron { 0.196, 0.227, 0.259 };
constexpr Colour Silver { 0.690, 0.710, 0.729 };
constexpr Colour Tallow { 0.925, 0.867, 0.718 };
constexpr Colour Briar { 0.361, 0.200, 0.118 };

// A brass thimble standing on its rim: the dimpled dome, the rolled band at the bottom.
void Thimble(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, -15, 20);
    cairo_line_to(cr, -12, -8);
    cairo_curve_to(cr, -11, -22, 11, -22, 12, -8);
    cairo_line_to(cr, 15, 20);
    cairo_close_path(cr);
    Outline(cr, 1.4);
    FillLit(cr, Brass, -14, -20, 14, 20);
    for (int row = 0; row < 4; ++row)
        for (int col = -3; col <= 3; ++col) {
            cairo_arc(cr, col * 3.6 + (row % 2) * 1.8, -10 + row * 6, 1.1, 0, 2 * M_PI);
            canvas.SetColour(Scaled(Brass, 0.45), 0.8);
            cairo_fill(cr);
        }
    canvas.RoundedRectPath(-16, 15, 32, 7, 3);
    Outline(cr, 1);
    FillLit(cr, Mix(Brass, LampGlow, 0.2), -16, 15, 16, 22);
}

// Round spectacles folded: two wire rims with their glass, the bridge between them and the
// folded arms behind. The left glass is at the origin.
void Spectacles(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, -14, -4);
    cairo_line_to(cr, 48, -8);
    cairo_move_to(cr, -12, 4);
    cairo_line_to(cr, 46, 0);
    Stroke(cr, Scaled(Brass, 0.7), 0.9, 2);
    for (const double x : { 0.0, 34.0 }) {
        Ellipse(cr, x, 0, 14, 13);
        cairo_pattern_t* glass = cairo_pattern_create_linear(x - 14, -13, x + 14, 13);
        AddStop(glass, 0, Mix(Paper, SeaLight, 0.4), 0.95);
        AddStop(glass, 1, Scaled(SeaMid, 0.6), 0.9);
        FillWith(cr, glass);
        Ellipse(cr, x, 0, 14, 13);
        Stroke(cr, Brass, 1, 2.6);
        cairo_move_to(cr, x - 8, -6);
        cairo_line_to(cr, x - 3, -9);
        Stroke(cr, Paper, 0.8, 1.6);
    }
    cairo_move_to(cr, 14, -2);
    cairo_curve_to(cr, 17, -7, 17, -7, 20, -2);
    Stroke(cr, Brass, 1, 2.4);
}

// A goose quill: the long vane along a curving shaft, its cut nib dark with ink. The middle of
// the vane is at the origin.
void Quill(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, -46, 10);
    cairo_curve_to(cr, -20, -8, 14, -16, 40, -12);
    cairo_curve_to(cr, 18, 2, -14, 8, -34, 12);
    cairo_close_path(cr);
    Outline(cr, 1.1, 0.6);
    FillLit(cr, Mix(Paper, Tallow, 0.5), -30, -14, 20, 12);
    for (const double x : { -20.0, -2.0, 16.0 }) {
        cairo_move_to(cr, x, -6 - x * 0.1);
        cairo_line_to(cr, x + 6, 4 - x * 0.1);
        Stroke(cr, Scaled(Tallow, 0.6), 0.8, 1);
    }
    cairo_move_to(cr, -46, 10);
    cairo_curve_to(cr, -20, -2, 14, -10, 42, -12);
    Stroke(cr, Scaled(Tallow, 0.5), 1, 1.4);
    cairo_move_to(cr, -46, 10);
    cairo_line_to(cr, -58, 17);
    Stroke(cr, Ink, 0.9, 2.4);
}

// A clay pipe with a briar bowl: the bowl upright at the origin, the stem running off to the left.
void Pipe(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, -8, 4);
    cairo_curve_to(cr, -24, 8, -40, 10, -52, 8);
    Stroke(cr, Ink, 0.8, 7);
    cairo_move_to(cr, -8, 4);
    cairo_curve_to(cr, -24, 8, -40, 10, -52, 8);
    Stroke(cr, Mix(Tallow, WoodLight, 0.4), 1, 4.6);
    cairo_move_to(cr, -12, -16);
    cairo_line_to(cr, 12, -16);
    cairo_curve_to(cr, 12, 4, 8, 14, 0, 14);
    cairo_curve_to(cr, -8, 14, -12, 4, -12, -16);
    cairo_close_path(cr);
    Outline(cr, 1.4);
    FillLit(cr, Briar, -12, -16, 12, 14);
    Ellipse(cr, 0, -16, 12, 3.5);
    canvas.SetColour(Ink, 0.9);
    cairo_fill(cr);
}

// A padlock: the iron body with its keyhole and the shackle above it.
void Padlock(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -8, 11, M_PI, 2 * M_PI);
    Stroke(cr, Ink, 0.8, 6.5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -8, 11, M_PI, 2 * M_PI);
    Stroke(cr, Silver, 1, 4);
    canvas.RoundedRectPath(-16, -8, 32, 26, 5);
    Outline(cr, 1.5);
    FillLit(cr, Iron, -16, -8, 16, 18);
    cairo_arc(cr, 0, 2, 3.2, 0, 2 * M_PI);
    cairo_move_to(cr, -1.6, 3);
    cairo_line_to(cr, -2.4, 11);
    cairo_line_to(cr, 2.4, 11);
    cairo_line_to(cr, 1.6, 3);
    canvas.SetColour(Ink);
    cairo_fill(cr);
}

// A pocket compass: the brass case, the pale card with its points, the needle.
void Compass(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_arc(cr, 0, 0, 20, 0, 2 * M_PI);
    Outline(cr, 1.6);
    FillLit(cr, Brass, -20, -20, 20, 20);
    cairo_arc(cr, 0, 0, 15, 0, 2 * M_PI);
    FillLit(cr, Paper, -15, -15, 15, 15);
    for (int point = 0; point < 8; ++point) {
        const double a = point * M_PI / 4;
        cairo_move_to(cr, 11 * std::cos(a), 11 * std::sin(a));
        cairo_line_to(cr, 14 * std::cos(a), 14 * std::sin(a));
    }
    Stroke(cr, Ink, 0.8, 1.2);
    cairo_move_to(cr, -3, 0);
    cairo_line_to(cr, 0, -12);
    cairo_line_to(cr, 3, 0);
    cairo_close_path(cr);
    canvas.SetColour(Mix(LampAmber, Ink, 0.3));
    cairo_fill(cr);
    cairo_move_to(cr, -3, 0);
    cairo_line_to(cr, 0, 12);
    cairo_line_to(cr, 3, 0);
    cairo_close_path(cr);
    canvas.SetColour(Iron);
    cairo_fill(cr);
    cairo_arc(cr, 0, -22, 4, M_PI, 2 * M_PI);
    Stroke(cr, Brass, 1, 2.4);
}

// A spare candle lying on its side, its wick at the right.
void CandleStub(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    canvas.RoundedRectPath(-34, -7, 64, 14, 3);
    Outline(cr, 1.2, 0.6);
    FillLit(cr, Tallow, -34, -7, -30, 7);
    cairo_move_to(cr, 30, 0);
    cairo_line_to(cr, 38, -2);
    Stroke(cr, Ink, 0.9, 1.8);
    cairo_move_to(cr, -20, -7);
    cairo_curve_to(cr, -18, -2, -16, 2, -17, 6);
    Stroke(cr, Mix(Tallow, Paper, 0.5), 0.8, 2);
}

// A spoon lying with its bowl at the origin and its handle running off down to the right.
void Spoon(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, 8, 8);
    cairo_curve_to(cr, 20, 20, 34, 34, 46, 44);
    Stroke(cr, Ink, 0.8, 7.5);
    cairo_move_to(cr, 8, 8);
    cairo_curve_to(cr, 20, 20, 34, 34, 46, 44);
    Stroke(cr, Silver, 1, 5);
    cairo_save(cr);
    cairo_rotate(cr, M_PI / 4);
    Ellipse(cr, 0, 0, 16, 10);
    cairo_restore(cr);
    Outline(cr, 1.3);
    FillLit(cr, Silver, -10, -10, 10, 10);
}

// A pair of scissors, half open, their pivot at the origin.
void Scissors(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    for (const double side : { -1.0, 1.0 }) {
        cairo_save(cr);
        cairo_rotate(cr, side * 0.28);
        cairo_move_to(cr, -4, -3);
        cairo_line_to(cr, 44, 0);
        cairo_line_to(cr, -4, 4);
        cairo_close_path(cr);
        Outline(cr, 1.2);
        FillLit(cr, Silver, -4, -3, 44, 4);
        cairo_new_sub_path(cr);
        Ellipse(cr, -20, 0, 12, 8);
        Stroke(cr, Ink, 0.8, 5.5);
        Ellipse(cr, -20, 0, 12, 8);
        Stroke(cr, Iron, 1, 3.5);
        cairo_restore(cr);
    }
    cairo_arc(cr, 0, 0, 3.5, 0, 2 * M_PI);
    canvas.SetColour(Brass);
    cairo_fill(cr);
}

// A small box of matches, its drawer pushed half out.
void Matchbox(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, 6, -9, 26, 16);
    Outline(cr, 1.2);
    FillLit(cr, Mix(WoodLight, Paper, 0.3), 6, -9, 32, 7);
    for (int match = 0; match < 4; ++match) {
        cairo_arc(cr, 28, -6 + match * 4, 1.8, 0, 2 * M_PI);
        canvas.SetColour(Mix(LampAmber, Ink, 0.4));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, -22, -12, 34, 22);
    Outline(cr, 1.4);
    FillLit(cr, Mix(SeaMid, Ink, 0.3), -22, -12, 12, 10);
    cairo_rectangle(cr, -16, -6, 22, 10);
    canvas.SetColour(Paper, 0.8);
    cairo_fill(cr);
    cairo_rectangle(cr, -12, -3, 14, 4);
    canvas.SetColour(LampAmber, 0.8);
    cairo_fill(cr);
}

// A bosun's whistle: the round buoy at the origin, the pipe curving off to the left and the keel
// below with its ring.
void Whistle(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, -6, -4);
    cairo_curve_to(cr, -20, -10, -34, -12, -44, -8);
    Stroke(cr, Ink, 0.8, 6.5);
    cairo_move_to(cr, -6, -4);
    cairo_curve_to(cr, -20, -10, -34, -12, -44, -8);
    Stroke(cr, Silver, 1, 4);
    cairo_move_to(cr, -8, 6);
    cairo_curve_to(cr, -20, 14, -30, 12, -38, 4);
    Stroke(cr, Scaled(Silver, 0.6), 1, 3);
    cairo_arc(cr, 0, 0, 11, 0, 2 * M_PI);
    Outline(cr, 1.4);
    FillLit(cr, Silver, -11, -11, 11, 11);
    cairo_arc(cr, 3, -2, 3.4, 0, 2 * M_PI);
    canvas.SetColour(Ink, 0.85);
    cairo_fill(cr);
    cairo_arc(cr, -24, 16, 4, 0, 2 * M_PI);
    Stroke(cr, Silver, 1, 1.8);
}

// A turned boxwood pawn off the keeper's chess board: the ball head, the collar and the round foot.
void Pawn(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, -16, 24);
    cairo_curve_to(cr, -16, 16, -10, 14, -7, 10);
    cairo_curve_to(cr, -5, 2, -5, -4, -8, -8);
    cairo_line_to(cr, 8, -8);
    cairo_curve_to(cr, 5, -4, 5, 2, 7, 10);
    cairo_curve_to(cr, 10, 14, 16, 16, 16, 24);
    cairo_close_path(cr);
    Outline(cr, 1.4);
    FillLit(cr, Mix(WoodLight, Tallow, 0.5), -16, -8, 16, 24);
    canvas.RoundedRectPath(-10, -11, 20, 5, 2);
    Outline(cr, 1);
    FillLit(cr, Mix(WoodLight, Tallow, 0.5), -10, -11, 10, -6);
    cairo_arc(cr, 0, -19, 9, 0, 2 * M_PI);
    Outline(cr, 1.4);
    FillLit(cr, Mix(WoodLight, Tallow, 0.5), -9, -28, 9, -10);
    cairo_arc(cr, -3, -22, 2.4, 0, 2 * M_PI);
    canvas.SetColour(LampGlow, 0.35);
    cairo_fill(cr);
}

using namespace ShelvesGround;

// Each smaller than the yard's finds and in less light, among things of its own colours and
// shapes: the thimble among the spools of thread, the spectacles before the brass-lettered log
// books, the quill before the books by the rolled charts, the pipe by the tobacco tin under the
// herbs, the padlock among the jars, the spoon in the jar of brushes, the compass among the brass
// of the spyglass, the candle by the bundle of spare candles, the scissors in the tangle of twine,
// the matchbox among the tins, the whistle among the fishing floats, the pawn by the dark corner.
const std::vector<HiddenFind> kFinds = {
    { "thimble", 262, 208, 0.25, 0.46, 0.6, Dust, 0.45, Thimble },
    { "spectacles", 598, 212, -0.15, 0.44, 0.6, Dust, 0.45, Spectacles },
    { "quill", 716, 186, -0.55, 0.46, 0.55, Spine, 0.45, Quill },
    { "pipe", 182, 392, 0.2, 0.48, 0.6, Shadow, 0.4, Pipe },
    { "padlock", 394, 386, -0.2, 0.46, 0.45, Shadow, 0.5, Padlock },
    { "spoon", 506, 306, -0.3, 0.44, 0.55, Dust, 0.5, Spoon },
    { "compass", 646, 392, 0.3, 0.46, 0.5, Candle, 0.5, Compass },
    { "candle", 806, 390, -0.1, 0.48, 0.55, Candle, 0.45, CandleStub },
    { "scissors", 300, 570, 0.7, 0.44, 0.6, Dust, 0.35, Scissors },
    { "matchbox", 520, 574, -0.25, 0.46, 0.45, Shadow, 0.45, Matchbox },
    { "whistle", 738, 568, 0.4, 0.48, 0.4, Shadow, 0.45, Whistle },
    { "pawn", 868, 562, 0.15, 0.48, 0.5, Shadow, 0.4, Pawn },
};

} // namespace

const std::vector<HiddenFind>& ShelvesFinds()
{
    return kFinds;
}

} // namespace Mkart
