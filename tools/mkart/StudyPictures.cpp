#include "ScenePictures.h"

#include "ArtCanvas.h"
#include "Shading.h"
#include "StudyClockPictures.h"

#include <algorithm>
#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

constexpr Colour Plaster { 0.545, 0.478, 0.392 };
constexpr Colour Rug { 0.478, 0.157, 0.118 };

// A soft shadow thrown to the lower right (the light comes from the window on the upper left).
void CastShadow(ArtCanvas& canvas, double x, double y, double w, double h)
{
    cairo_t* cr = canvas.Cr();
    for (int i = 0; i < 4; ++i) {
        canvas.RoundedRectPath(x + 6 + i * 3, y + 6 + i * 2, w, h, 6 + i * 2);
        canvas.SetColour(Ink, 0.1);
        cairo_fill(cr);
    }
}

// Panelled walls of dark wood below a plaster band under the ceiling beams, and a plank floor
// from y = 640 down in perspective, with a worn rug before the desk.
void StudyRoom(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    canvas.FillVerticalGradient(0, 0, 1024, 180, Scaled(Plaster, 0.7), Plaster);
    for (int i = 0; i < 200; ++i) {
        canvas.SetColour(random.Range(0, 1) < 0.5 ? Scaled(Plaster, 0.8) : Mix(Plaster, Paper, 0.3), 0.25);
        Ellipse(cr, random.Range(0, 1024), random.Range(30, 175), random.Range(2, 9), random.Range(1, 4));
        cairo_fill(cr);
    }
    // The ceiling beams, lit on their left faces.
    canvas.FillVerticalGradient(0, 0, 1024, 34, Scaled(WoodDark, 0.6), WoodDark);
    for (double x = 60; x < 1024; x += 210) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 40, 0);
        cairo_line_to(cr, x + 36, 34);
        cairo_line_to(cr, x + 4, 34);
        cairo_close_path(cr);
        canvas.SetColour(Scaled(WoodDark, 0.5));
        cairo_fill(cr);
    }
    canvas.FillVerticalGradient(0, 180, 1024, 460, Scaled(WoodMid, 0.95), Scaled(WoodDark, 0.85));
    for (double x = 0; x < 1024; x += 128) {
        canvas.SetColour(Ink, 0.35);
        cairo_rectangle(cr, x, 180, 4, 460);
        cairo_fill(cr);
        // Raised panels: a light bevel on the upper and left edges, a dark one opposite.
        for (const double top : { 204.0, 430.0 }) {
            const double h = top < 300 ? 200 : 190;
            cairo_move_to(cr, x + 16, top + h);
            cairo_line_to(cr, x + 16, top);
            cairo_line_to(cr, x + 114, top);
            canvas.SetColour(WoodLight, 0.3);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_move_to(cr, x + 114, top);
            cairo_line_to(cr, x + 114, top + h);
            cairo_line_to(cr, x + 16, top + h);
            canvas.SetColour(Ink, 0.45);
            cairo_stroke(cr);
        }
    }
    Random grain(2212);
    canvas.WoodBoard(0, 170, 1024, 16, 2, grain);
    canvas.WoodBoard(0, 624, 1024, 18, 2, grain);
    // The floor planks converging to the middle of the far wall.
    canvas.FillVerticalGradient(0, 640, 1024, 128, WoodMid, Scaled(WoodDark, 0.8));
    for (double x = -600; x < 1700; x += 70) {
        cairo_move_to(cr, 512 + (x - 512) * 0.55, 640);
        cairo_line_to(cr, x, 768);
        canvas.SetColour(Ink, 0.45);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 60; ++i) {
        const double y = random.Range(645, 765), x = random.Range(0, 1024);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + random.Range(10, 40), y + random.Range(-1, 1));
        canvas.SetColour(WoodLight, 0.15);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // The rug: faded red with a border of the lamp's yellow.
    cairo_move_to(cr, 330, 652);
    cairo_line_to(cr, 720, 652);
    cairo_line_to(cr, 790, 768);
    cairo_line_to(cr, 260, 768);
    cairo_close_path(cr);
    cairo_pattern_t* rug = cairo_pattern_create_linear(0, 652, 0, 768);
    AddStop(rug, 0, Scaled(Rug, 0.8));
    AddStop(rug, 1, Rug);
    FillWith(cr, rug);
    cairo_move_to(cr, 344, 660);
    cairo_line_to(cr, 706, 660);
    cairo_line_to(cr, 770, 768);
    cairo_line_to(cr, 280, 768);
    cairo_close_path(cr);
    canvas.SetColour(Scaled(LampAmber, 0.8), 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The round window of the tower high on the left, the sea at dusk outside: the room's light.
void SeaWindow(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    const double cx = 300, cy = 110, r = 62;
    canvas.SetColour(Ink, 0.3);
    cairo_arc(cr, cx + 6, cy + 7, r + 14, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r + 14, 0, 2 * M_PI);
    cairo_pattern_t* frame = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    AddStop(frame, 0, WoodLight);
    AddStop(frame, 1, Scaled(WoodDark, 0.7));
    FillWith(cr, frame);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    canvas.FillVerticalGradient(cx - r, cy - r, 2 * r, r * 1.2, SeaMid, SkyDusk);
    canvas.FillVerticalGradient(cx - r, cy + r * 0.2, 2 * r, r * 0.8, SeaMid, SeaDeep);
    canvas.Glow(cx - 30, cy + r * 0.15, 30, LampGlow, 0.9);
    cairo_restore(cr);
    canvas.SetColour(WoodDark);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, cx - r, cy);
    cairo_line_to(cr, cx + r, cy);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx, cy + r);
    cairo_stroke(cr);
    // The evening light falling from it across the room to the lower right.
    cairo_move_to(cr, cx - r * 0.6, cy + r * 0.6);
    cairo_line_to(cr, cx + r * 0.8, cy - r * 0.2);
    cairo_line_to(cr, 900, 768);
    cairo_line_to(cr, 420, 768);
    cairo_close_path(cr);
    cairo_pattern_t* light = cairo_pattern_create_linear(cx, cy, 650, 768);
    AddStop(light, 0, SkyDusk, 0.2);
    AddStop(light, 1, SkyDusk, 0);
    FillWith(cr, light);
}

// The keeper's portrait in a gilt frame between the window and the clock.
void Portrait(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    const double x = 430, y = 230, w = 100, h = 130;
    CastShadow(canvas, x, y, w, h);
    canvas.RoundedRectPath(x, y, w, h, 3);
    cairo_pattern_t* gilt = cairo_pattern_create_linear(x, y, x + w, y + h);
    AddStop(gilt, 0, Mix(Brass, LampGlow, 0.6));
    AddStop(gilt, 1, Scaled(Brass, 0.45));
    FillWith(cr, gilt);
    cairo_rectangle(cr, x + 10, y + 10, w - 20, h - 20);
    canvas.FillVerticalGradient(x + 10, y + 10, w - 20, h - 20, Scaled(SeaDeep, 1.2), Scaled(WoodDark, 0.6));
    // The keeper: a bearded face under a cap, his dark coat.
    cairo_move_to(cr, x + 22, y + h - 10);
    cairo_curve_to(cr, x + 26, y + 84, x + 74, y + 84, x + 78, y + h - 10);
    cairo_close_path(cr);
    canvas.SetColour(Scaled(SeaDeep, 1.4));
    cairo_fill(cr);
    Ellipse(cr, x + 50, y + 58, 17, 21);
    canvas.SetColour(Mix(Paper, LampAmber, 0.35));
    cairo_fill(cr);
    cairo_move_to(cr, x + 34, y + 62);
    cairo_curve_to(cr, x + 36, y + 92, x + 64, y + 92, x + 66, y + 62);
    cairo_curve_to(cr, x + 58, y + 70, x + 42, y + 70, x + 34, y + 62);
    canvas.SetColour(Mix(Paper, Plaster, 0.5));
    cairo_fill(cr);
    cairo_move_to(cr, x + 30, y + 44);
    cairo_curve_to(cr, x + 34, y + 26, x + 66, y + 26, x + 70, y + 44);
    cairo_close_path(cr);
    canvas.SetColour(Scaled(SeaDeep, 1.1));
    cairo_fill(cr);
    for (const double ex : { 43.0, 57.0 }) {
        canvas.SetColour(Ink);
        cairo_arc(cr, x + ex, y + 56, 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// The tall case clock against the wall (centred on 640, 200 where the level clicks it), stopped;
// its pendulum is an object of the level, hung in the dark window below the dial.
void TallClock(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    CastShadow(canvas, 595, 110, 90, 420);
    canvas.WoodBoard(595, 110, 90, 420, 6, random);
    // The hood over the dial and the window onto the pendulum.
    canvas.WoodBoard(588, 100, 104, 22, 4, random);
    canvas.RoundedRectPath(614, 236, 52, 116, 20);
    canvas.SetColour(Scaled(WoodDark, 0.5));
    cairo_fill(cr);
    PaintTallClockDial(canvas, 640, 180, kStoppedHours);
}

// The shelf on the right (centred on 760, 300), its doors shut, bottles and books on top.
void Shelf(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    CastShadow(canvas, 660, 220, 200, 160);
    canvas.WoodBoard(660, 220, 200, 160, 4, random);
    for (const double x : { 672.0, 766.0 }) {
        canvas.RoundedRectPath(x, 232, 82, 136, 3);
        canvas.SetColour(Ink, 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        canvas.RoundedRectPath(x + 1.5, 233.5, 82, 136, 3);
        canvas.SetColour(WoodLight, 0.2);
        cairo_stroke(cr);
    }
    canvas.SetColour(Ink, 0.5);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 760, 226);
    cairo_line_to(cr, 760, 374);
    cairo_stroke(cr);
    canvas.SetColour(Brass);
    cairo_arc(cr, 748, 300, 5, 0, 2 * M_PI);
    cairo_arc(cr, 772, 300, 5, 0, 2 * M_PI);
    cairo_fill(cr);
    const Colour books[] = { SeaMid, LampAmber, WoodLight, SeaLight, Scaled(LampAmber, 0.6), Rug, SeaDeep };
    double x = 672;
    for (const Colour& book : books) {
        const double w = random.Range(12, 20), h = random.Range(40, 60);
        cairo_rectangle(cr, x, 220 - h, w, h);
        cairo_pattern_t* spine = cairo_pattern_create_linear(x, 0, x + w, 0);
        AddStop(spine, 0, Mix(book, LampGlow, 0.3));
        AddStop(spine, 1, Scaled(book, 0.55));
        FillWith(cr, spine);
        canvas.SetColour(Brass, 0.7);
        cairo_rectangle(cr, x + 2, 220 - h + 8, w - 4, 2);
        cairo_fill(cr);
        x += w + 2;
    }
    // A bottle and a ship in it on the shelf's top.
    canvas.RoundedRectPath(800, 176, 40, 44, 8);
    canvas.SetColour(Mix(SeaLight, SeaMid, 0.5), 0.75);
    cairo_fill(cr);
    canvas.SetColour(Paper, 0.6);
    cairo_move_to(cr, 812, 206);
    cairo_line_to(cr, 822, 186);
    cairo_line_to(cr, 830, 206);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The desk with its drawer (drawer centred on 420, 560, the lock at 540, 560) and the diary.
void Desk(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    CastShadow(canvas, 280, 480, 360, 170);
    canvas.WoodBoard(280, 480, 360, 30, 4, random);
    canvas.WoodBoard(300, 510, 320, 140, 2, random);
    canvas.SetColour(Ink, 0.45);
    cairo_set_line_width(cr, 3);
    cairo_rectangle(cr, 332, 532, 176, 56);
    cairo_stroke(cr);
    canvas.SetColour(WoodLight, 0.3);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 333, 587);
    cairo_line_to(cr, 333, 533);
    cairo_line_to(cr, 507, 533);
    cairo_stroke(cr);
    canvas.SetColour(Brass);
    cairo_rectangle(cr, 404, 556, 32, 8);
    cairo_fill(cr);
    cairo_arc(cr, 540, 560, 14, 0, 2 * M_PI);
    cairo_fill(cr);
    canvas.SetColour(LampGlow, 0.6);
    cairo_arc(cr, 536, 555, 4, 0, 2 * M_PI);
    cairo_fill(cr);
    canvas.SetColour(Ink);
    cairo_arc(cr, 540, 556, 4, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_rectangle(cr, 538, 556, 4, 10);
    cairo_fill(cr);
    // The diary on the desk top, tilted: leather cover, paper edges, a ribbon.
    cairo_save(cr);
    cairo_translate(cr, 300, 470);
    cairo_rotate(cr, -10 * M_PI / 180);
    canvas.SetColour(Ink, 0.3);
    cairo_rectangle(cr, -42, -11, 90, 30);
    cairo_fill(cr);
    canvas.SetColour(Paper);
    cairo_rectangle(cr, -44, -13, 88, 28);
    cairo_fill(cr);
    cairo_rectangle(cr, -45, -15, 90, 26);
    cairo_pattern_t* cover = cairo_pattern_create_linear(-45, -15, 45, 11);
    AddStop(cover, 0, Mix(SeaMid, LampGlow, 0.2));
    AddStop(cover, 1, Scaled(SeaMid, 0.5));
    FillWith(cr, cover);
    canvas.SetColour(Brass, 0.8);
    cairo_rectangle(cr, -40, -11, 80, 18);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    canvas.SetColour(Rug);
    cairo_rectangle(cr, 20, 11, 4, 14);
    cairo_fill(cr);
    cairo_restore(cr);
    // The keeper's lamp on the desk, lit.
    canvas.Glow(580, 436, 150, LampGlow, 0.3);
    canvas.SetColour(Brass);
    cairo_rectangle(cr, 570, 450, 20, 30);
    cairo_fill(cr);
    Ellipse(cr, 580, 478, 20, 5);
    cairo_fill(cr);
    cairo_pattern_t* globe = cairo_pattern_create_radial(576, 434, 2, 580, 440, 15);
    AddStop(globe, 0, Paper);
    AddStop(globe, 0.5, LampGlow);
    AddStop(globe, 1, LampYellow);
    cairo_arc(cr, 580, 438, 14, 0, 2 * M_PI);
    FillWith(cr, globe);
}

// The workbench on the lower left (centred on 160, 600) with tools, the stairs up on the left
// (centred on 80, 260) and the trapdoor down on the lower right (centred on 820, 668, clear of the
// belt pack).
void BenchStairsTrapdoor(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    CastShadow(canvas, 50, 560, 230, 110);
    canvas.WoodBoard(50, 560, 230, 26, 3, random);
    canvas.SetColour(WoodDark);
    cairo_rectangle(cr, 64, 586, 18, 90);
    cairo_rectangle(cr, 248, 586, 18, 90);
    cairo_fill(cr);
    // A vice at its end, a lens-shaped glint and a hammer on it.
    canvas.SetColour(Scaled(SeaDeep, 1.5));
    cairo_rectangle(cr, 228, 540, 30, 22);
    cairo_fill(cr);
    canvas.SetColour(SeaLight, 0.8);
    cairo_arc(cr, 150, 548, 14, M_PI, 2 * M_PI);
    cairo_fill(cr);
    canvas.SetColour(LampGlow, 0.8);
    cairo_arc(cr, 145, 544, 3, 0, 2 * M_PI);
    cairo_fill(cr);
    canvas.SetColour(WoodLight);
    cairo_rectangle(cr, 80, 552, 50, 5);
    cairo_fill(cr);
    canvas.SetColour(Scaled(SeaDeep, 1.5));
    cairo_rectangle(cr, 124, 546, 10, 16);
    cairo_fill(cr);
    // The stairs: treads lit on their front edges, a rail along them.
    for (int step = 0; step < 8; ++step) {
        canvas.WoodBoard(24 + step * 4, 400 - step * 36, 112 - step * 8, 16, 2, random);
        canvas.SetColour(Ink, 0.45);
        cairo_rectangle(cr, 24 + step * 4, 416 - step * 36, 112 - step * 8, 8);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 140, 410);
    cairo_line_to(cr, 110, 110);
    canvas.SetColour(WoodDark);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The trapdoor: a hatch let into the floor beside the rug, its iron ring lying flat.
    cairo_move_to(cr, 752, 647);
    cairo_line_to(cr, 884, 647);
    cairo_line_to(cr, 898, 690);
    cairo_line_to(cr, 742, 690);
    cairo_close_path(cr);
    canvas.SetColour(Ink, 0.7);
    cairo_fill(cr);
    canvas.WoodBoard(756, 650, 126, 36, 2, random);
    for (const double x : { 798.0, 840.0 }) {
        cairo_move_to(cr, x, 651);
        cairo_line_to(cr, x, 685);
    }
    canvas.SetColour(Ink, 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    canvas.SetColour(Brass);
    Ellipse(cr, 820, 668, 9, 5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The corners of the room sink into shadow.
void Vignette(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* dark = cairo_pattern_create_radial(512, 400, 300, 512, 400, 760);
    AddStop(dark, 0, Ink, 0);
    AddStop(dark, 1, Ink, 0.55);
    cairo_set_source(cr, dark);
    cairo_paint(cr);
    cairo_pattern_destroy(dark);
}

} // namespace

namespace {

// The study as both its pictures show it.
void PaintStudy(ArtCanvas& canvas)
{
    Random random(2207);
    StudyRoom(canvas, random);
    SeaWindow(canvas);
    Portrait(canvas);
    TallClock(canvas, random);
    Shelf(canvas, random);
    Desk(canvas, random);
    BenchStairsTrapdoor(canvas, random);
    Vignette(canvas);
}

} // namespace

bool DrawStudy(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    PaintStudy(canvas);
    return canvas.WriteJpeg(path, 90);
}

bool DrawStudyWithPendulum(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    PaintStudy(canvas);
    PaintPendulum(canvas, 640, 240);
    return canvas.WriteJpeg(path, 90);
}

bool DrawClockFace(const std::string& path)
{
    ArtCanvas canvas(640, 520);
    cairo_t* cr = canvas.Cr();
    Random random(2208);
    // The clock's case: dark polished wood, a raised moulding round the dial's square, carved
    // corner spandrels in brass, all lit from the upper left.
    canvas.WoodBoard(0, 0, 640, 520, 12, random);
    canvas.RoundedRectPath(56, 16, 528, 488, 10);
    cairo_pattern_t* panel = cairo_pattern_create_linear(56, 16, 584, 504);
    AddStop(panel, 0, Mix(WoodMid, LampAmber, 0.2));
    AddStop(panel, 0.5, WoodDark);
    AddStop(panel, 1, Scaled(WoodDark, 0.55));
    FillWith(cr, panel);
    canvas.RoundedRectPath(56, 16, 528, 488, 10);
    canvas.SetColour(LampGlow, 0.3);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    canvas.RoundedRectPath(66, 26, 508, 468, 8);
    canvas.SetColour(Ink, 0.6);
    cairo_stroke(cr);
    const double cx = 320, cy = 260, r = 210;
    for (const auto& [x, y] :
        { std::pair { 86.0, 46.0 }, { 554.0, 46.0 }, { 86.0, 474.0 }, { 554.0, 474.0 } }) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, x < cx ? 1 : -1, y < cy ? 1 : -1);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 40, -4, 70, 10, 64, 26);
        cairo_curve_to(cr, 50, 14, 30, 20, 22, 36);
        cairo_curve_to(cr, 14, 26, 20, 50, 26, 64);
        cairo_curve_to(cr, 10, 70, -4, 40, 0, 0);
        cairo_close_path(cr);
        cairo_restore(cr);
        cairo_pattern_t* spandrel = cairo_pattern_create_linear(x - 40, y - 40, x + 40, y + 40);
        AddStop(spandrel, 0, Mix(Brass, LampGlow, 0.6));
        AddStop(spandrel, 1, Scaled(Brass, 0.5));
        FillWith(cr, spandrel);
    }
    // The brass bezel: a ring shaded round, bright on the upper left, and its inner step.
    cairo_arc(cr, cx + 4, cy + 6, r + 20, 0, 2 * M_PI);
    canvas.SetColour(Ink, 0.45);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r + 18, 0, 2 * M_PI);
    cairo_pattern_t* bezel = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    AddStop(bezel, 0, Mix(Brass, LampGlow, 0.7));
    AddStop(bezel, 0.45, Brass);
    AddStop(bezel, 1, Scaled(Brass, 0.4));
    FillWith(cr, bezel);
    cairo_arc(cr, cx, cy, r + 4, 0, 2 * M_PI);
    cairo_pattern_t* step = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    AddStop(step, 0, Scaled(Brass, 0.45));
    AddStop(step, 1, Mix(Brass, LampGlow, 0.5));
    FillWith(cr, step);
    // Inside the bezel the dial's bed: the paper dial itself lies cut into the puzzle's nine tiles,
    // which rest in the square well in the middle, so that a tile lifted off shows only the dark
    // seat it lies in, never another dial.
    cairo_pattern_t* well = cairo_pattern_create_radial(cx - 60, cy - 60, 10, cx, cy, r);
    AddStop(well, 0, Scaled(Brass, 0.55));
    AddStop(well, 1, Scaled(Brass, 0.3));
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    FillWith(cr, well);
    constexpr double kBed = 390, kSeat = kBed / 3;
    const double left = cx - kBed / 2, top = cy - kBed / 2;
    cairo_rectangle(cr, left - 3, top - 3, kBed + 6, kBed + 6);
    canvas.SetColour(Ink, 0.9);
    cairo_fill(cr);
    cairo_pattern_t* seat = cairo_pattern_create_linear(left, top, left + kBed, top + kBed);
    AddStop(seat, 0, Scaled(WoodDark, 0.35));
    AddStop(seat, 1, Scaled(WoodDark, 0.6));
    cairo_rectangle(cr, left, top, kBed, kBed);
    FillWith(cr, seat);
    // The shadow the well's upper and left walls cast into it, and the lines between the seats.
    canvas.SetColour(Ink, 0.6);
    cairo_set_line_width(cr, 10);
    cairo_move_to(cr, left + 5, top + kBed);
    cairo_line_to(cr, left + 5, top + 5);
    cairo_line_to(cr, left + kBed, top + 5);
    cairo_stroke(cr);
    canvas.SetColour(Brass, 0.35);
    cairo_set_line_width(cr, 2);
    for (int line = 1; line < 3; ++line) {
        cairo_move_to(cr, left + line * kSeat, top);
        cairo_line_to(cr, left + line * kSeat, top + kBed);
        cairo_move_to(cr, left, top + line * kSeat);
        cairo_line_to(cr, left + kBed, top + line * kSeat);
    }
    cairo_stroke(cr);
    // The arbor the hands turn on, standing up in the middle seat.
    canvas.SetColour(Brass);
    cairo_arc(cr, cx, cy, 8, 0, 2 * M_PI);
    cairo_fill(cr);
    return canvas.WritePng(path);
}

bool DrawStudyHotspotGlow(const std::string& path, int w, int h, double angle)
{
    constexpr int kMargin = 18;
    const double turn = angle * M_PI / 180.0;
    const double c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
    const int width = int(std::ceil(w * c + h * s)) + 2 * kMargin;
    const int height = int(std::ceil(w * s + h * c)) + 2 * kMargin;
    ArtCanvas canvas(width, height);
    cairo_t* cr = canvas.Cr();
    cairo_translate(cr, width / 2.0, height / 2.0);
    cairo_rotate(cr, turn);
    // Rings from the spot's edge outwards, fading; a fainter light just inside the edge.
    for (int ring = -6; ring < kMargin; ++ring) {
        const double fade = ring < 0 ? 0.35 * (1.0 + ring / 6.0) : 1.0 - double(ring) / kMargin;
        canvas.RoundedRectPath(
            -w / 2.0 - ring, -h / 2.0 - ring, w + 2.0 * ring, h + 2.0 * ring, 6 + std::max(ring, 0));
        canvas.SetColour(Palette::LampGlow, 0.75 * fade * fade);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    return canvas.WritePng(path);
}

} // namespace Mkart
