#include "ScenePictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

constexpr Colour Plaster { 0.545, 0.478, 0.392 };

// Panelled walls of dark wood below a plaster band, and a plank floor from y = 640 down.
void StudyRoom(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    canvas.FillVerticalGradient(0, 0, 1024, 180, Scaled(Plaster, 0.7), Plaster);
    canvas.FillVerticalGradient(0, 180, 1024, 460, Scaled(WoodMid, 0.9), Scaled(WoodDark, 0.9));
    for (double x = 0; x < 1024; x += 128) {
        canvas.SetColour(Ink, 0.35);
        cairo_rectangle(cr, x, 180, 4, 460);
        cairo_fill(cr);
        canvas.SetColour(WoodLight, 0.18);
        cairo_rectangle(cr, x + 14, 200, 100, 420);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    canvas.SetColour(WoodDark);
    cairo_rectangle(cr, 0, 172, 1024, 12);
    cairo_fill(cr);
    for (double y = 640; y < 768; y += 32)
        canvas.WoodBoard(-10, y, 1044, 30, 2, random);
}

// The round window of the tower on the upper right, the sea at dusk outside.
void SeaWindow(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    const double cx = 880, cy = 150, r = 80;
    canvas.SetColour(WoodDark);
    cairo_arc(cr, cx, cy, r + 12, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    canvas.FillVerticalGradient(cx - r, cy - r, 2 * r, r * 1.2, SeaMid, SkyDusk);
    canvas.FillVerticalGradient(cx - r, cy + r * 0.2, 2 * r, r * 0.8, SeaMid, SeaDeep);
    cairo_restore(cr);
    canvas.SetColour(WoodDark);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, cx - r, cy);
    cairo_line_to(cr, cx + r, cy);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx, cy + r);
    cairo_stroke(cr);
}

// The tall case clock against the wall (centred on 640, 200 where the level clicks it).
void TallClock(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    canvas.WoodBoard(595, 110, 90, 420, 6, random);
    canvas.SetColour(Paper);
    cairo_arc(cr, 640, 180, 34, 0, 2 * M_PI);
    cairo_fill(cr);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 5);
    cairo_arc(cr, 640, 180, 36, 0, 2 * M_PI);
    cairo_stroke(cr);
    canvas.SetColour(Ink);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 640, 180);
    cairo_line_to(cr, 640, 154);
    cairo_move_to(cr, 640, 180);
    cairo_line_to(cr, 658, 190);
    cairo_stroke(cr);
    canvas.SetColour(Brass, 0.9);
    cairo_move_to(cr, 640, 230);
    cairo_line_to(cr, 640, 330);
    cairo_stroke(cr);
    cairo_arc(cr, 640, 340, 14, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The shelf on the right (centred on 760, 300), its doors shut, bottles and books on top.
void Shelf(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    canvas.WoodBoard(660, 220, 200, 160, 4, random);
    canvas.SetColour(Ink, 0.5);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 760, 226);
    cairo_line_to(cr, 760, 374);
    cairo_stroke(cr);
    canvas.SetColour(Brass);
    cairo_arc(cr, 748, 300, 5, 0, 2 * M_PI);
    cairo_arc(cr, 772, 300, 5, 0, 2 * M_PI);
    cairo_fill(cr);
    const Colour books[] = { SeaMid, LampAmber, WoodLight, SeaLight, Scaled(LampAmber, 0.6) };
    double x = 672;
    for (const Colour& book : books) {
        const double w = random.Range(14, 24), h = random.Range(40, 60);
        canvas.SetColour(book);
        cairo_rectangle(cr, x, 220 - h, w, h);
        cairo_fill(cr);
        x += w + 3;
    }
}

// The desk with its drawer (drawer centred on 420, 560, the lock at 540, 560) and the diary.
void Desk(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    canvas.WoodBoard(280, 480, 360, 30, 4, random);
    canvas.WoodBoard(300, 510, 320, 140, 2, random);
    canvas.SetColour(Ink, 0.45);
    cairo_set_line_width(cr, 3);
    cairo_rectangle(cr, 332, 532, 176, 56);
    cairo_stroke(cr);
    canvas.SetColour(Brass);
    cairo_rectangle(cr, 404, 556, 32, 8);
    cairo_fill(cr);
    cairo_arc(cr, 540, 560, 14, 0, 2 * M_PI);
    cairo_fill(cr);
    canvas.SetColour(Ink);
    cairo_arc(cr, 540, 556, 4, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_rectangle(cr, 538, 556, 4, 10);
    cairo_fill(cr);
    // The diary on the desk top, tilted.
    cairo_save(cr);
    cairo_translate(cr, 300, 470);
    cairo_rotate(cr, -10 * M_PI / 180);
    canvas.SetColour(Scaled(SeaMid, 0.7));
    cairo_rectangle(cr, -45, -15, 90, 30);
    cairo_fill(cr);
    canvas.SetColour(Paper);
    cairo_rectangle(cr, -41, -15, 82, 4);
    cairo_fill(cr);
    cairo_restore(cr);
    // The keeper's lamp on the desk, lit.
    canvas.Glow(580, 440, 90, LampGlow, 0.35);
    canvas.SetColour(Brass);
    cairo_rectangle(cr, 570, 450, 20, 30);
    cairo_fill(cr);
    canvas.SetColour(LampYellow);
    cairo_arc(cr, 580, 440, 12, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The workbench on the lower left (centred on 160, 600) with tools, the stairs up on the left
// (centred on 80, 260) and the trapdoor down on the lower right (centred on 900, 700).
void BenchStairsTrapdoor(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    canvas.WoodBoard(50, 560, 230, 26, 3, random);
    canvas.SetColour(WoodDark);
    cairo_rectangle(cr, 64, 586, 18, 90);
    cairo_rectangle(cr, 248, 586, 18, 90);
    cairo_fill(cr);
    canvas.SetColour(SeaLight, 0.8);
    cairo_arc(cr, 150, 548, 14, M_PI, 2 * M_PI);
    cairo_fill(cr);
    for (int step = 0; step < 8; ++step)
        canvas.WoodBoard(24 + step * 4, 400 - step * 36, 112 - step * 8, 16, 2, random);
    canvas.SetColour(Ink, 0.6);
    cairo_rectangle(cr, 820, 672, 160, 58);
    cairo_fill(cr);
    canvas.WoodBoard(826, 676, 148, 50, 2, random);
    canvas.SetColour(Brass);
    cairo_arc(cr, 900, 700, 8, 0, 2 * M_PI);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

} // namespace

bool DrawStudy(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    Random random(2207);
    StudyRoom(canvas, random);
    SeaWindow(canvas);
    TallClock(canvas, random);
    Shelf(canvas, random);
    Desk(canvas, random);
    BenchStairsTrapdoor(canvas, random);
    return canvas.WriteJpeg(path, 88);
}

bool DrawClockFace(const std::string& path)
{
    ArtCanvas canvas(640, 520);
    cairo_t* cr = canvas.Cr();
    Random random(2208);
    canvas.WoodBoard(0, 0, 640, 520, 12, random);
    const double cx = 320, cy = 260, r = 210;
    canvas.SetColour(Brass);
    cairo_arc(cr, cx, cy, r + 14, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_t* face = cairo_pattern_create_radial(cx - 60, cy - 60, 10, cx, cy, r);
    AddStop(face, 0, Paper);
    AddStop(face, 1, Scaled(Paper, 0.8));
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    FillWith(cr, face);
    canvas.SetColour(Ink);
    for (int hour = 0; hour < 12; ++hour) {
        const double a = hour * M_PI / 6;
        const double inner = hour % 3 == 0 ? r - 36 : r - 22;
        cairo_set_line_width(cr, hour % 3 == 0 ? 8 : 4);
        cairo_move_to(cr, cx + inner * std::sin(a), cy - inner * std::cos(a));
        cairo_line_to(cr, cx + (r - 8) * std::sin(a), cy - (r - 8) * std::cos(a));
        cairo_stroke(cr);
    }
    // The hands stopped at the hour the keeper vanished.
    cairo_set_line_width(cr, 10);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 100 * std::sin(4.3), cy - 100 * std::cos(4.3));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 160 * std::sin(0.9), cy - 160 * std::cos(0.9));
    cairo_stroke(cr);
    canvas.SetColour(Brass);
    cairo_arc(cr, cx, cy, 12, 0, 2 * M_PI);
    cairo_fill(cr);
    return canvas.WritePng(path);
}

} // namespace Mkart
