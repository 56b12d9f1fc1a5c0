#include "ArtCanvas.h"
#include "HiddenFind.h"
#include "Shading.h"
#include "ShelvesPictures.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Mkart {

namespace {

using namespace Palette;
using namespace ShelvesGround;

constexpr Colour Rug { 0.478, 0.157, 0.118 };
constexpr Colour Moss { 0.267, 0.337, 0.212 };
constexpr Colour Iron { 0.196, 0.227, 0.259 };
constexpr Colour Glass { 0.455, 0.561, 0.510 };
constexpr Colour Tallow { 0.925, 0.867, 0.718 };

// The cabinet: its sides, the cornice above the top board and the boards' thickness.
constexpr double kLeft = 100, kRight = 1000, kTop = 62, kBoard = 18;
// The candle on the top board that lights the shelves, and its flame.
constexpr double kFlameX = 150, kFlameY = 118;

const HiddenFind& Find(std::string_view name)
{
    return *std::find_if(
        ShelvesFinds().begin(), ShelvesFinds().end(), [name](const HiddenFind& f) { return name == f.name; });
}

// Whether (x, y) lies clear of the middle of every find, where the player clicks it: a find taken
// must leave its middle plainly changed.
bool ClearOfFinds(double x, double y)
{
    return std::all_of(ShelvesFinds().begin(), ShelvesFinds().end(),
        [&](const HiddenFind& find) { return std::hypot(x - find.x, y - find.y) > 14; });
}

// A book standing with its spine to the room, its foot on the board at floor: the spine shaded
// round, brass bands, a dark label.
void Book(ArtCanvas& canvas, double x, double floor, double w, double h, const Colour& colour, Random& random)
{
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, x, floor - h, w, h);
    cairo_pattern_t* spine = cairo_pattern_create_linear(x, 0, x + w, 0);
    AddStop(spine, 0, Mix(colour, LampGlow, 0.2));
    AddStop(spine, 0.35, colour);
    AddStop(spine, 1, Scaled(colour, 0.45));
    FillWith(cr, spine);
    canvas.SetColour(Brass, random.Range(0.35, 0.7));
    for (const double band : { 0.12, 0.85 }) {
        cairo_rectangle(cr, x + 1, floor - h * band - 1.5, w - 2, 3);
        cairo_fill(cr);
    }
    if (random.Range(0, 1) < 0.6) {
        canvas.SetColour(Ink, 0.45);
        cairo_rectangle(cr, x + 3, floor - h * 0.62, w - 6, h * 0.16);
        cairo_fill(cr);
    }
    canvas.SetColour(Ink, 0.5);
    cairo_rectangle(cr, x + w - 1, floor - h, 1, h);
    cairo_fill(cr);
}

// A row of books from x0 to x1 on a board, as tall as the room above it lets them be.
void Books(ArtCanvas& canvas, double x0, double x1, double floor, double room, Random& random)
{
    const Colour colours[] = { Scaled(Rug, 0.8), Moss, Scaled(SeaMid, 0.7), Scaled(WoodLight, 0.8),
        Scaled(LampAmber, 0.55), Spine, Scaled(WoodMid, 0.8), Mix(SeaDeep, Moss, 0.5) };
    for (double x = x0; x < x1 - 8;) {
        const double w = std::min(random.Range(12, 26), x1 - x);
        const double h = room * random.Range(0.6, 0.93);
        Book(canvas, x, floor, w, h, colours[int(random.Range(0, 8))], random);
        x += w + random.Range(0, 2);
    }
}

// A glass jar with its lid at (cx, floor), w across and h tall, some of its contents showing.
void Jar(ArtCanvas& canvas, double cx, double floor, double w, double h, const Colour& inside)
{
    cairo_t* cr = canvas.Cr();
    canvas.RoundedRectPath(cx - w / 2, floor - h, w, h, w * 0.2);
    cairo_pattern_t* glass = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    AddStop(glass, 0, Mix(Glass, LampGlow, 0.3), 0.8);
    AddStop(glass, 1, Scaled(Glass, 0.4), 0.8);
    FillWith(cr, glass);
    canvas.SetColour(inside, 0.85);
    cairo_rectangle(cr, cx - w / 2 + 3, floor - h * 0.55, w - 6, h * 0.55 - 3);
    cairo_fill(cr);
    canvas.SetColour(Paper, 0.35);
    cairo_rectangle(cr, cx - w / 2 + 4, floor - h + 8, 3, h - 16);
    cairo_fill(cr);
    canvas.RoundedRectPath(cx - w / 2 - 2, floor - h - 8, w + 4, 10, 2);
    cairo_pattern_t* lid = cairo_pattern_create_linear(0, floor - h - 8, 0, floor - h + 2);
    AddStop(lid, 0, Mix(Brass, LampGlow, 0.3));
    AddStop(lid, 1, Scaled(Brass, 0.5));
    FillWith(cr, lid);
}

// A round tin box, w across and h tall, its lid's rim catching the light.
void Tin(ArtCanvas& canvas, double cx, double floor, double w, double h, const Colour& colour)
{
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, cx - w / 2, floor - h, w, h);
    cairo_pattern_t* side = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    AddStop(side, 0, Mix(colour, LampGlow, 0.25));
    AddStop(side, 1, Scaled(colour, 0.4));
    FillWith(cr, side);
    Ellipse(cr, cx, floor - h, w / 2, 4);
    canvas.SetColour(Mix(colour, Paper, 0.3));
    cairo_fill(cr);
    canvas.SetColour(Ink, 0.4);
    cairo_rectangle(cr, cx - w / 2, floor - h + 6, w, 2);
    cairo_fill(cr);
}

// Something small lying on a board at (x, y), of the finds' own kinds of shape and colour, so that
// the search has something to look through: a spool, a button, a coin, a nail, a bit of twine, a
// cork, a pencil stub.
void ClutterPiece(ArtCanvas& canvas, Random& random, double x, double y)
{
    cairo_t* cr = canvas.Cr();
    const int kind = int(random.Range(0, 7));
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, random.Range(-0.6, 0.6));
    canvas.SetColour(Ink, 0.3);
    Ellipse(cr, 2, 3, 8, 4);
    cairo_fill(cr);
    switch (kind) {
    case 0: // a spool of thread
        canvas.SetColour(Scaled(WoodLight, 0.8));
        cairo_rectangle(cr, -6, -8, 12, 16);
        cairo_fill(cr);
        canvas.SetColour(random.Range(0, 1) < 0.5 ? Rug : Scaled(SeaMid, 0.9));
        cairo_rectangle(cr, -5, -5, 10, 10);
        cairo_fill(cr);
        break;
    case 1: // a button or a coin
        cairo_arc(cr, 0, 0, random.Range(3, 6), 0, 2 * M_PI);
        canvas.SetColour(random.Range(0, 1) < 0.5 ? Scaled(Brass, 0.8) : Mix(Paper, Iron, 0.4));
        cairo_fill(cr);
        break;
    case 2: // a nail
        canvas.SetColour(Iron);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, -9, 0);
        cairo_line_to(cr, 9, 0);
        cairo_stroke(cr);
        break;
    case 3: // a bit of twine
        canvas.SetColour(Mix(WoodLight, Paper, 0.3), 0.85);
        cairo_set_line_width(cr, 1.4);
        cairo_move_to(cr, -12, 0);
        cairo_curve_to(cr, -4, -8, 4, 8, 12, random.Range(-4, 4));
        cairo_stroke(cr);
        break;
    case 4: // a cork
        canvas.SetColour(Mix(LampAmber, WoodMid, 0.6));
        canvas.RoundedRectPath(-6, -4, 12, 8, 2);
        cairo_fill(cr);
        break;
    case 5: // a pencil stub
        canvas.SetColour(Scaled(LampAmber, 0.8));
        cairo_rectangle(cr, -10, -2, 16, 4);
        cairo_fill(cr);
        canvas.SetColour(Tallow);
        cairo_move_to(cr, 6, -2);
        cairo_line_to(cr, 11, 0);
        cairo_line_to(cr, 6, 2);
        cairo_fill(cr);
        break;
    default: // a folded scrap of paper
        canvas.SetColour(Scaled(Paper, 0.75));
        cairo_move_to(cr, -9, -5);
        cairo_line_to(cr, 8, -6);
        cairo_line_to(cr, 9, 5);
        cairo_line_to(cr, -8, 4);
        cairo_fill(cr);
        break;
    }
    cairo_restore(cr);
}

// Rolled sea charts lying stacked, their ends towards the room, from x0 to x1 on a board.
void Charts(ArtCanvas& canvas, double x0, double x1, double floor, Random& random)
{
    cairo_t* cr = canvas.Cr();
    for (int layer = 0; layer < 3; ++layer) {
        const double r = 11;
        for (double x = x0 + r + layer * r; x < x1 - r - layer * r + 1; x += 2 * r + 1) {
            const double y = floor - r - layer * 2 * r * 0.86;
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            cairo_pattern_t* end = cairo_pattern_create_radial(x - 3, y - 3, 1, x, y, r);
            AddStop(end, 0, Mix(Paper, LampGlow, 0.2));
            AddStop(end, 1, Scaled(Paper, random.Range(0.55, 0.7)));
            FillWith(cr, end);
            cairo_arc(cr, x, y, r * 0.5, 0, 2 * M_PI);
            canvas.SetColour(Scaled(Paper, 0.5), 0.7);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    }
}

// Spare candles lying in a bundle from x0 to x1, tied with twine.
void CandleBundle(ArtCanvas& canvas, double x0, double x1, double floor)
{
    cairo_t* cr = canvas.Cr();
    for (int row = 0; row < 4; ++row) {
        const double y = floor - 8 - row * 11;
        const double inset = row * 6;
        canvas.RoundedRectPath(x0 + inset, y - 6, x1 - x0 - 2 * inset, 12, 3);
        cairo_pattern_t* wax = cairo_pattern_create_linear(0, y - 6, 0, y + 6);
        AddStop(wax, 0, Mix(Tallow, LampGlow, 0.3));
        AddStop(wax, 1, Scaled(Tallow, 0.55));
        FillWith(cr, wax);
    }
    canvas.SetColour(Scaled(WoodLight, 0.7));
    cairo_rectangle(cr, (x0 + x1) / 2 - 3, floor - 48, 6, 46);
    cairo_fill(cr);
}

// Cork fishing floats in a heap with their lines, from x0 to x1.
void Floats(ArtCanvas& canvas, double x0, double x1, double floor, Random& random)
{
    cairo_t* cr = canvas.Cr();
    for (int i = 0; i < 9; ++i) {
        const double x = random.Range(x0 + 10, x1 - 10), y = floor - random.Range(8, 40);
        Ellipse(cr, x, y, 12, 8);
        cairo_pattern_t* cork = cairo_pattern_create_linear(x - 12, y - 8, x + 12, y + 8);
        AddStop(cork, 0, Mix(LampAmber, Paper, 0.3));
        AddStop(cork, 1, Scaled(Mix(LampAmber, WoodMid, 0.6), 0.6));
        FillWith(cr, cork);
        canvas.SetColour(Mix(WoodLight, Paper, 0.3), 0.7);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, x + 10, y);
        cairo_curve_to(cr, x + 20, y + 10, x + 10, floor - 4, x + random.Range(-30, 30), floor - 2);
        cairo_stroke(cr);
    }
}

// A brass spyglass lying along a board from x0 to x1.
void Spyglass(ArtCanvas& canvas, double x0, double x1, double floor)
{
    cairo_t* cr = canvas.Cr();
    const double sections[] = { 8, 7, 6 };
    double x = x0;
    for (int i = 0; i < 3; ++i) {
        const double r = sections[i], length = (x1 - x0) / 3;
        cairo_rectangle(cr, x, floor - 2 * r, length, 2 * r);
        cairo_pattern_t* tube = cairo_pattern_create_linear(0, floor - 2 * r, 0, floor);
        AddStop(tube, 0, Mix(Brass, LampGlow, 0.4));
        AddStop(tube, 1, Scaled(Brass, 0.4));
        FillWith(cr, tube);
        canvas.SetColour(Ink, 0.5);
        cairo_rectangle(cr, x + length - 2, floor - 2 * r, 2, 2 * r);
        cairo_fill(cr);
        x += length;
    }
}

// The candlestick on the top board whose flame lights the shelves.
void Candlestick(ArtCanvas& canvas, double floor)
{
    cairo_t* cr = canvas.Cr();
    Ellipse(cr, kFlameX, floor - 4, 22, 6);
    canvas.SetColour(Scaled(Brass, 0.8));
    cairo_fill(cr);
    cairo_rectangle(cr, kFlameX - 4, floor - 30, 8, 26);
    canvas.SetColour(Brass);
    cairo_fill(cr);
    cairo_rectangle(cr, kFlameX - 8, floor - 88, 16, 58);
    cairo_pattern_t* wax = cairo_pattern_create_linear(kFlameX - 8, 0, kFlameX + 8, 0);
    AddStop(wax, 0, Tallow);
    AddStop(wax, 1, Scaled(Tallow, 0.7));
    FillWith(cr, wax);
    canvas.Glow(kFlameX, kFlameY, 60, LampGlow, 0.5);
    Ellipse(cr, kFlameX, kFlameY, 5, 12);
    canvas.SetColour(LampGlow);
    cairo_fill(cr);
    Ellipse(cr, kFlameX, kFlameY + 4, 2.5, 5);
    canvas.SetColour(LampAmber);
    cairo_fill(cr);
}

// The study past the cabinet's left side, lit and open: the way back.
void StudyBeyond(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, 0, 0, kLeft, 768);
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 0, 0, 768);
    AddStop(wall, 0, Scaled(Mix(SkyDusk, WoodMid, 0.5), 0.7));
    AddStop(wall, 0.7, Mix(SkyDusk, WoodMid, 0.4));
    AddStop(wall, 1, Scaled(WoodMid, 0.6));
    FillWith(cr, wall);
    canvas.Glow(30, 300, 160, LampGlow, 0.35);
    // The study's floor boards, the corner of the desk with the lamp's light on it, and the side
    // of the cabinet in front of them.
    canvas.WoodBoard(0, 620, kLeft, 148, 0, random);
    canvas.WoodBoard(0, 500, kLeft - 30, 22, 2, random);
    cairo_rectangle(cr, 0, 522, kLeft - 40, 98);
    canvas.SetColour(Scaled(WoodDark, 0.8));
    cairo_fill(cr);
    canvas.WoodBoard(kLeft - 20, kTop - 22, 24, 620, 3, random);
}

// The back of the cabinet, the cornice, the boards and the base below them.
void Cabinet(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, kLeft, 0, 1024 - kLeft, 768);
    canvas.SetColour(Scaled(WoodDark, 0.35));
    cairo_fill(cr);
    cairo_rectangle(cr, kLeft, kTop, kRight - kLeft, 560);
    cairo_pattern_t* back = cairo_pattern_create_linear(kLeft, kTop, kRight, 620);
    AddStop(back, 0, Scaled(WoodMid, 0.7));
    AddStop(back, 1, Scaled(WoodDark, 0.5));
    FillWith(cr, back);
    for (double x = kLeft + 60; x < kRight; x += 70 + random.Range(0, 30)) {
        canvas.SetColour(Ink, 0.35);
        cairo_rectangle(cr, x, kTop, 2, 560);
        cairo_fill(cr);
    }
    canvas.WoodBoard(kLeft - 20, kTop - 22, kRight - kLeft + 44, 24, 3, random);
    canvas.WoodBoard(kRight, kTop - 22, 24, 620, 3, random);
    for (const double board : kShelfBoards) {
        canvas.SetColour(Ink, 0.45);
        cairo_rectangle(cr, kLeft, board + kBoard, kRight - kLeft, 8);
        cairo_fill(cr);
        canvas.WoodBoard(kLeft, board, kRight - kLeft, kBoard, 2, random);
    }
    // The cupboard under the boards: two doors with sunk panels and brass knobs.
    const double base = kShelfBoards[2] + kBoard + 8;
    canvas.WoodBoard(kLeft, base, kRight - kLeft, 768 - base, 3, random);
    for (const double x : { kLeft + 30, (kLeft + kRight) / 2 + 15 }) {
        const double w = (kRight - kLeft) / 2 - 45;
        cairo_rectangle(cr, x, base + 20, w, 130);
        canvas.SetColour(Ink, 0.35);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 2, base + 152);
        cairo_line_to(cr, x + w + 2, base + 152);
        canvas.SetColour(LampGlow, 0.15);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    for (const double x : { (kLeft + kRight) / 2 - 22, (kLeft + kRight) / 2 + 22 }) {
        cairo_arc(cr, x, base + 60, 6, 0, 2 * M_PI);
        canvas.SetColour(Brass);
        cairo_fill(cr);
    }
}

// What stands on each board, left to right: books filling the rows between the things each find
// hides among.
void Contents(ArtCanvas& canvas, Random& random)
{
    const double top = kShelfBoards[0], middle = kShelfBoards[1], bottom = kShelfBoards[2];
    const double topRoom = top - kTop, middleRoom = middle - top - kBoard,
                 bottomRoom = bottom - middle - kBoard;
    Candlestick(canvas, top);
    Books(canvas, 190, 236, top, topRoom, random);
    for (int i = 0; i < 5; ++i)
        ClutterPiece(canvas, random, 244 + i * 10, top - 6 - (i % 2) * 14);
    Books(canvas, 300, 560, top, topRoom, random);
    // The keeper's log books, alike, their brass lettering in a row.
    for (double x = 560; x < 650; x += 18)
        Book(canvas, x, top, 17, topRoom * 0.85, Scaled(Rug, 0.8), random);
    Books(canvas, 650, 770, top, topRoom, random);
    Charts(canvas, 770, 880, top, random);
    Books(canvas, 880, kRight, top, topRoom, random);

    Tin(canvas, 186, middle, 52, 34, Scaled(Brass, 0.8));
    Books(canvas, 222, 340, middle, middleRoom, random);
    Jar(canvas, 364, middle, 40, 70, Moss);
    Jar(canvas, 412, middle, 36, 96, Scaled(Rug, 0.7));
    Jar(canvas, 452, middle, 30, 58, Tallow);
    // The jar of brushes the spoon stands in.
    cairo_t* cr = canvas.Cr();
    for (const double dx : { -12.0, -4.0, 10.0 }) {
        cairo_move_to(cr, 506 + dx, middle - 40);
        cairo_line_to(cr, 506 + dx * 1.6, middle - 106);
        canvas.SetColour(Scaled(WoodLight, 0.8));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    Jar(canvas, 506, middle, 40, 60, Scaled(WoodLight, 0.6));
    Books(canvas, 530, 590, middle, middleRoom, random);
    Spyglass(canvas, 596, 720, middle);
    Books(canvas, 722, 836, middle, middleRoom, random);
    CandleBundle(canvas, 846, 930, middle);
    Books(canvas, 934, kRight, middle, middleRoom, random);

    Books(canvas, kLeft, 250, bottom, bottomRoom, random);
    for (int i = 0; i < 7; ++i) {
        const double x = 260 + i * 12, y = bottom - 4 - (i % 3) * 10;
        if (ClearOfFinds(x, y))
            ClutterPiece(canvas, random, x, y);
    }
    Books(canvas, 350, 470, bottom, bottomRoom, random);
    Tin(canvas, 494, bottom, 44, 46, Scaled(Rug, 0.6));
    Tin(canvas, 548, bottom, 48, 30, Iron);
    Books(canvas, 580, 690, bottom, bottomRoom, random);
    Floats(canvas, 690, 790, bottom, random);
    Books(canvas, 790, 870, bottom, bottomRoom, random);
    // The dark corner: a chess board's box lying askew.
    cairo_move_to(cr, 880, bottom);
    cairo_line_to(cr, 884, bottom - 40);
    cairo_line_to(cr, 990, bottom - 46);
    cairo_line_to(cr, 996, bottom);
    cairo_close_path(cr);
    canvas.SetColour(Scaled(WoodDark, 0.8));
    cairo_fill(cr);
    // Small things strewn along each board, clear of the middles of the finds.
    for (const double board : kShelfBoards)
        for (int placed = 0, tries = 0; placed < 22 && tries < 400; ++tries) {
            const double x = random.Range(kLeft + 40, kRight - 10), y = board - random.Range(3, 12);
            if (!ClearOfFinds(x, y) || std::abs(x - kFlameX) < 30)
                continue;
            ++placed;
            ClutterPiece(canvas, random, x, y);
        }
}

// The candle's light: the cabinet darkens with the distance from its flame.
void Darken(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, kLeft - 20, 0, 1024, 768);
    cairo_pattern_t* dark = cairo_pattern_create_radial(kFlameX, kFlameY, 40, kFlameX, kFlameY, 1000);
    AddStop(dark, 0, Ink, 0);
    AddStop(dark, 0.3, Ink, 0.42);
    AddStop(dark, 1, Ink, 0.78);
    FillWith(cr, dark);
}

} // namespace

bool DrawShelves(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    Random random(3307);
    StudyBeyond(canvas, random);
    Cabinet(canvas, random);
    Contents(canvas, random);
    Darken(canvas);
    canvas.Glow(kFlameX, kFlameY, 28, LampGlow, 0.8);
    return canvas.WriteJpeg(path, 92);
}

namespace {

// The raised front edge of a board, in front of the feet of what stands on it.
void BoardLip(ArtCanvas& canvas, double board)
{
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, kLeft, board - 5, kRight - kLeft, 9);
    cairo_pattern_t* lip = cairo_pattern_create_linear(0, board - 5, 0, board + 4);
    AddStop(lip, 0, Mix(WoodLight, LampGlow, 0.2));
    AddStop(lip, 0.3, WoodMid);
    AddStop(lip, 1, Scaled(WoodDark, 0.8));
    FillWith(cr, lip);
}

// A bunch of dried herbs hanging head down from a board, its stalks tied at the top.
void Herbs(ArtCanvas& canvas, double x, double top, double length, Random& random)
{
    cairo_t* cr = canvas.Cr();
    for (int stalk = 0; stalk < 14; ++stalk) {
        const double spread = random.Range(-18, 18);
        cairo_move_to(cr, x, top + 8);
        cairo_curve_to(cr, x + spread * 0.3, top + length * 0.4, x + spread, top + length * 0.7,
            x + spread * 1.1, top + length * random.Range(0.8, 1));
        canvas.SetColour(Mix(Moss, WoodLight, random.Range(0, 0.5)), 0.9);
        cairo_set_line_width(cr, random.Range(1.5, 3));
        cairo_stroke(cr);
    }
    canvas.SetColour(Scaled(WoodLight, 0.8));
    cairo_rectangle(cr, x - 5, top, 10, 10);
    cairo_fill(cr);
}

// A cobweb in a corner: threads fanning out from (x, y) with rings across them.
void Cobweb(ArtCanvas& canvas, double x, double y, double reach, double from, double to)
{
    cairo_t* cr = canvas.Cr();
    canvas.SetColour(Paper, 0.3);
    cairo_set_line_width(cr, 0.8);
    for (int thread = 0; thread <= 6; ++thread) {
        const double a = from + (to - from) * thread / 6;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + reach * std::cos(a), y + reach * std::sin(a));
    }
    for (double r = reach * 0.25; r < reach; r += reach * 0.22) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, from, to);
    }
    cairo_stroke(cr);
}

// Loose twine lying in loops round (x, y), clear of its middle.
void Twine(ArtCanvas& canvas, double x, double y, Random& random)
{
    cairo_t* cr = canvas.Cr();
    canvas.SetColour(Mix(WoodLight, Paper, 0.2), 0.9);
    cairo_set_line_width(cr, 2);
    for (int loop = 0; loop < 3; ++loop) {
        const double rx = random.Range(14, 22), ry = random.Range(6, 10);
        Ellipse(cr, x + random.Range(-4, 4), y + 14 + loop * 2, rx, ry);
        cairo_stroke(cr);
    }
}

} // namespace

bool DrawShelvesFront(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    cairo_t* cr = canvas.Cr();
    Random random(5151);
    for (const double board : kShelfBoards)
        BoardLip(canvas, board);
    // Over an edge of each find: a spool before the thimble, a leaning log book against the
    // spectacles, a chart's end beside the quill, the herbs and the tobacco pouch over the pipe, a small
    // bottle beside the padlock, brushes across the spoon's handle, a scrap of paper by the compass, a loose
    // candle beside the bundled one, twine round the scissors, a tin's lid by the matchbox, a float against
    // the whistle and the chess box's lid leaning on the pawn.
    const HiddenFind& thimble = Find("thimble");
    cairo_rectangle(cr, thimble.x + 5, thimble.y + 2, 11, 14);
    FillLit(cr, Scaled(SeaMid, 0.7), thimble.x + 5, thimble.y + 2, thimble.x + 16, thimble.y + 16);
    const HiddenFind& spectacles = Find("spectacles");
    cairo_save(cr);
    cairo_translate(cr, spectacles.x + 34, kShelfBoards[0]);
    cairo_rotate(cr, -0.35);
    cairo_rectangle(cr, -16, -86, 16, 86);
    FillLit(cr, Scaled(Rug, 0.7), -16, -86, 0, 0);
    cairo_restore(cr);
    const HiddenFind& quill = Find("quill");
    cairo_arc(cr, quill.x - 22, quill.y + 14, 10, 0, 2 * M_PI);
    FillLit(cr, Scaled(Paper, 0.7), quill.x - 32, quill.y + 4, quill.x - 12, quill.y + 24);
    const HiddenFind& pipe = Find("pipe");
    Herbs(canvas, pipe.x - 4, kShelfBoards[0] + kBoard, pipe.y - kShelfBoards[0] - kBoard - 4, random);
    Ellipse(cr, pipe.x - 16, pipe.y + 8, 10, 7);
    FillLit(cr, Mix(WoodMid, Rug, 0.3), pipe.x - 26, pipe.y + 1, pipe.x - 6, pipe.y + 15);
    const HiddenFind& padlock = Find("padlock");
    canvas.RoundedRectPath(padlock.x + 6, padlock.y - 14, 16, 32, 4);
    FillLit(cr, Glass, padlock.x + 6, padlock.y - 14, padlock.x + 22, padlock.y + 18, 0.85);
    const HiddenFind& spoon = Find("spoon");
    for (const double dx : { 6.0, 12.0 }) {
        cairo_move_to(cr, spoon.x + dx, kShelfBoards[1] - 56);
        cairo_line_to(cr, spoon.x + dx + 10, spoon.y - 10);
        Stroke(cr, Scaled(WoodLight, 0.7), 1, 4);
    }
    const HiddenFind& compass = Find("compass");
    cairo_move_to(cr, compass.x + 6, compass.y + 10);
    cairo_line_to(cr, compass.x + 24, compass.y + 2);
    cairo_line_to(cr, compass.x + 28, compass.y + 12);
    cairo_close_path(cr);
    FillLit(cr, Scaled(Paper, 0.6), compass.x + 6, compass.y, compass.x + 28, compass.y + 12);
    const HiddenFind& candle = Find("candle");
    canvas.RoundedRectPath(candle.x + 4, candle.y + 1, 40, 10, 3);
    FillLit(cr, Scaled(Tallow, 0.8), candle.x + 4, candle.y + 1, candle.x + 44, candle.y + 11);
    const HiddenFind& scissors = Find("scissors");
    Twine(canvas, scissors.x, scissors.y, random);
    const HiddenFind& matchbox = Find("matchbox");
    Ellipse(cr, matchbox.x + 16, matchbox.y + 6, 8, 12);
    FillLit(cr, Iron, matchbox.x + 8, matchbox.y - 6, matchbox.x + 24, matchbox.y + 18);
    const HiddenFind& whistle = Find("whistle");
    Ellipse(cr, whistle.x + 10, whistle.y + 7, 10, 7);
    FillLit(cr, Mix(LampAmber, WoodMid, 0.6), whistle.x, whistle.y, whistle.x + 20, whistle.y + 14);
    const HiddenFind& pawn = Find("pawn");
    cairo_move_to(cr, pawn.x + 1, kShelfBoards[2]);
    cairo_line_to(cr, pawn.x + 6, kShelfBoards[2] - 50);
    cairo_line_to(cr, pawn.x + 70, kShelfBoards[2] - 44);
    cairo_line_to(cr, pawn.x + 70, kShelfBoards[2]);
    cairo_close_path(cr);
    FillLit(cr, Scaled(WoodDark, 0.7), pawn.x + 1, kShelfBoards[2] - 50, pawn.x + 70, kShelfBoards[2]);
    Cobweb(canvas, kLeft, kTop + 2, 70, 0, M_PI / 2);
    Cobweb(canvas, kRight, kShelfBoards[0] + kBoard, 60, M_PI / 2, M_PI);
    Cobweb(canvas, kRight, kShelfBoards[1] + kBoard, 50, M_PI / 2, M_PI);
    // The candle's light falls on the front as on the rest.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    Darken(canvas);
    return canvas.WritePng(path);
}

} // namespace Mkart
