/*
 * Paints the pictures of the diary and its button with cairo and lists them for the tool.
 * AppendDiaryPictures pairs a path and a description with a drawing function; nothing is painted
 * until that function is called with a path. The drawers here each make their own canvas, paint
 * from back to front, since later shapes cover earlier ones, and return the result of WritePng.
 * They share no canvas or random state, so they can run in any order. The sketches and the chart
 * take their line style from InkPen.
 */
#include "DiaryPictures.h"

#include "ArtCanvas.h"
#include "HudPictures.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

constexpr Colour Leather { 0.365, 0.184, 0.118 };
constexpr Colour Sepia { 0.294, 0.196, 0.118 };
constexpr Colour Ribbon { 0.620, 0.122, 0.118 };

// The cover behind the open book, 880 x 600: dark leather with a stitched border, a ribbon tab on
// its right edge for each bookmark that jumps (at y 190, 280, 370), and a brass corner at each end
// of the bottom edge where the previous and next page are turned.
bool DrawDiaryCover(const std::string& path)
{
    ArtCanvas canvas(880, 600);
    cairo_t* cr = canvas.Cr();
    Random random(2711);
    // The tabs are painted before the leather, whose right edge at x = 852 then hides their first
    // 12 pixels, so they seem to come out from under the cover. For i = 1, y is 265 and the tab
    // spans 265 to 295, centred on 280.
    for (int i = 0; i < 3; ++i) {
        const double y = 175 + 90 * i;
        canvas.SetColour(Ribbon);
        cairo_move_to(cr, 840, y);
        cairo_line_to(cr, 878, y);
        // This point lies 10 pixels further in than the two corners beside it, which cuts the
        // notch in the ribbon's end.
        cairo_line_to(cr, 868, y + 15);
        cairo_line_to(cr, 878, y + 30);
        cairo_line_to(cr, 840, y + 30);
        cairo_close_path(cr);
        cairo_fill(cr);
        // The tabs read 1, 3 and 5.
        canvas.CentredText(std::to_string(1 + 2 * i), 862, y + 21, "DejaVu Serif", true, 14, Paper, 0.4);
    }
    canvas.RoundedRectPath(8, 8, 844, 584, 22);
    // The light falls from the upper left: leather's red goes from 0.365 * 1.3 = 0.47 in that
    // corner to 0.22 in the opposite one. A lighter leather must keep its components times 1.3 at
    // or below 1.
    cairo_pattern_t* hide = cairo_pattern_create_linear(0, 0, 880, 600);
    cairo_pattern_add_color_stop_rgb(hide, 0, Leather.r * 1.3, Leather.g * 1.3, Leather.b * 1.3);
    cairo_pattern_add_color_stop_rgb(hide, 1, Leather.r * 0.6, Leather.g * 0.6, Leather.b * 0.6);
    cairo_set_source(cr, hide);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this only
    // gives up ours.
    cairo_pattern_destroy(hide);
    // Alternating dark and light flecks give the hide its grain. Their ranges keep them inside the
    // leather, even at its rounded corners.
    for (int i = 0; i < 900; ++i) {
        canvas.SetColour(i % 2 ? Ink : WoodLight, 0.08);
        cairo_arc(cr, random.Range(20, 840), random.Range(20, 580), random.Range(0.5, 2.0), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    canvas.SetColour(SkyDusk, 0.55);
    cairo_set_line_width(cr, 2);
    const double dashes[] = { 7, 5 };
    cairo_set_dash(cr, dashes, 2, 0);
    // The stitching runs 14 pixels inside the leather's edge on all four sides.
    canvas.RoundedRectPath(22, 22, 816, 556, 14);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (double x : { 30.0, 790.0 }) {
        canvas.SetColour(Brass);
        cairo_move_to(cr, x, 585);
        cairo_line_to(cr, x + 40, 585);
        // The upright side is the outer one: at x = 30 on the left corner, at 830 on the right.
        // The comparison is exact because x is the unchanged literal.
        cairo_line_to(cr, x == 30 ? x : x + 40, 545);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    return canvas.WritePng(path);
}

// The open double page, 800 x 520: aged paper, darker towards its edges and into the gutter at the
// middle, with faint ruled lines.
bool DrawDiaryBook(const std::string& path)
{
    ArtCanvas canvas(800, 520);
    cairo_t* cr = canvas.Cr();
    Random random(2713);
    canvas.SetColour(Paper);
    cairo_rectangle(cr, 0, 0, 800, 520);
    cairo_fill(cr);
    for (int side = 0; side < 2; ++side) {
        const double x0 = side * 400.0;
        cairo_pattern_t* age = cairo_pattern_create_linear(x0, 0, x0 + 400, 0);
        // The end of the page's gradient that lies at the gutter: 1 for the left page, 0 for the
        // right. That end gets the stronger shade, 0.45 against 0.25, and both fade out within 48
        // pixels.
        const double gutter = side == 0 ? 1 : 0;
        cairo_pattern_add_color_stop_rgba(age, 0, WoodMid.r, WoodMid.g, WoodMid.b, gutter ? 0.25 : 0.45);
        cairo_pattern_add_color_stop_rgba(age, 0.12, WoodMid.r, WoodMid.g, WoodMid.b, 0);
        cairo_pattern_add_color_stop_rgba(age, 0.88, WoodMid.r, WoodMid.g, WoodMid.b, 0);
        cairo_pattern_add_color_stop_rgba(age, 1, WoodMid.r, WoodMid.g, WoodMid.b, gutter ? 0.45 : 0.25);
        cairo_rectangle(cr, x0, 0, 400, 520);
        cairo_set_source(cr, age);
        cairo_fill(cr);
        cairo_pattern_destroy(age);
        canvas.SetColour(SeaMid, 0.18);
        cairo_set_line_width(cr, 1);
        for (double y = 96; y < 490; y += 26) {
            // The half pixel centres a line of width 1 on a pixel row, which keeps it sharp
            // instead of spread over two rows.
            cairo_move_to(cr, x0 + 36, y + 0.5);
            cairo_line_to(cr, x0 + 364, y + 0.5);
        }
        cairo_stroke(cr);
    }
    for (int i = 0; i < 260; ++i) {
        canvas.SetColour(WoodLight, random.Range(0.05, 0.15));
        cairo_arc(cr, random.Range(0, 800), random.Range(0, 520), random.Range(1, 5), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    canvas.SetColour(WoodDark, 0.6);
    cairo_set_line_width(cr, 3);
    // A line of width 3 centred 1.5 inside the edge lies wholly on the canvas.
    cairo_rectangle(cr, 1.5, 1.5, 797, 517);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// Sets the pen for strokes that follow. Cairo applies colour and width when the path is stroked,
// not when it is built, so stroke the pending path before calling this again.
void InkPen(ArtCanvas& canvas, double width, double alpha = 0.9)
{
    canvas.SetColour(Sepia, alpha);
    cairo_set_line_width(canvas.Cr(), width);
    cairo_set_line_cap(canvas.Cr(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(canvas.Cr(), CAIRO_LINE_JOIN_ROUND);
}

// The ink sketches on the pages, 220 x 160 with alpha.
bool DrawSketchLamp(const std::string& path)
{
    ArtCanvas canvas(220, 160);
    cairo_t* cr = canvas.Cr();
    // The glow goes down first so that the ink stays crisp on top of it.
    canvas.Glow(110, 62, 70, LampYellow, 0.35);
    InkPen(canvas, 2.5);
    cairo_rectangle(cr, 80, 40, 60, 50);
    cairo_move_to(cr, 70, 40);
    cairo_line_to(cr, 110, 14);
    cairo_line_to(cr, 150, 40);
    cairo_close_path(cr);
    cairo_move_to(cr, 90, 90);
    cairo_line_to(cr, 84, 140);
    cairo_move_to(cr, 130, 90);
    cairo_line_to(cr, 136, 140);
    cairo_stroke(cr);
    InkPen(canvas, 1.5, 0.6);
    // The rays spread as they go: their starts are 4 pixels apart in height, their ends at x = 215
    // are 10 apart.
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 140 + 10 * i, 60 - 4 * i);
        cairo_line_to(cr, 215, 40 - 10 * i);
    }
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

bool DrawSketchClock(const std::string& path)
{
    ArtCanvas canvas(220, 160);
    cairo_t* cr = canvas.Cr();
    InkPen(canvas, 2.5);
    cairo_arc(cr, 110, 80, 62, 0, 2 * M_PI);
    cairo_stroke(cr);
    InkPen(canvas, 2);
    for (int h = 0; h < 12; ++h) {
        // Angles run clockwise from twelve, hence sine for x and minus cosine for y, which grows
        // downwards. For h = 3 the mark runs from (160, 80) to (168, 80).
        const double a = h * M_PI / 6;
        cairo_move_to(cr, 110 + 50 * std::sin(a), 80 - 50 * std::cos(a));
        cairo_line_to(cr, 110 + 58 * std::sin(a), 80 - 58 * std::cos(a));
    }
    cairo_move_to(cr, 110, 80);
    // 2.2 radians is about 126 degrees, a little past the four; the hand ends near (134, 98).
    cairo_line_to(cr, 110 + 30 * std::sin(2.2), 80 - 30 * std::cos(2.2));
    cairo_move_to(cr, 110, 80);
    cairo_line_to(cr, 110, 36);
    cairo_stroke(cr);
    InkPen(canvas, 1.5, 0.7);
    // Ten teeth, 36 degrees apart, reach from radius 14 to 20.
    for (int t = 0; t < 10; ++t) {
        const double a = t * M_PI / 5;
        cairo_move_to(cr, 180 + 14 * std::sin(a), 130 - 14 * std::cos(a));
        cairo_line_to(cr, 180 + 20 * std::sin(a), 130 - 20 * std::cos(a));
    }
    cairo_arc(cr, 180, 130, 14, 0, 2 * M_PI);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

bool DrawSketchSea(const std::string& path)
{
    ArtCanvas canvas(220, 160);
    cairo_t* cr = canvas.Cr();
    InkPen(canvas, 2);
    for (int row = 0; row < 5; ++row) {
        const double y = 60 + row * 20;
        cairo_move_to(cr, 8, y);
        // Each wave starts where the last one ended, so a row needs a single move. The ninth runs
        // from x = 200 to 224 and is cut off by the canvas edge at 220.
        for (double x = 8; x < 212; x += 24)
            cairo_curve_to(cr, x + 6, y - 8, x + 18, y - 8, x + 24, y);
    }
    cairo_stroke(cr);
    InkPen(canvas, 2.5);
    cairo_move_to(cr, 40, 40);
    cairo_line_to(cr, 70, 28);
    cairo_line_to(cr, 100, 40);
    cairo_move_to(cr, 120, 30);
    cairo_line_to(cr, 146, 20);
    cairo_line_to(cr, 172, 30);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

bool DrawSketchTower(const std::string& path)
{
    ArtCanvas canvas(220, 160);
    cairo_t* cr = canvas.Cr();
    InkPen(canvas, 2.5);
    cairo_move_to(cr, 92, 150);
    cairo_line_to(cr, 100, 40);
    cairo_line_to(cr, 120, 40);
    cairo_line_to(cr, 128, 150);
    cairo_move_to(cr, 96, 40);
    cairo_line_to(cr, 110, 18);
    cairo_line_to(cr, 124, 40);
    cairo_move_to(cr, 20, 150);
    cairo_line_to(cr, 200, 150);
    cairo_stroke(cr);
    InkPen(canvas, 1.5, 0.6);
    // Four courses, at y 70, 94, 118 and 142.
    for (double y = 70; y < 150; y += 24) {
        cairo_move_to(cr, 97, y);
        cairo_line_to(cr, 123, y);
    }
    cairo_stroke(cr);
    // Here the glow comes last, so its light lies over the inked lantern.
    canvas.Glow(110, 32, 24, LampYellow, 0.5);
    return canvas.WritePng(path);
}

// The sea chart that the sea page's sketch opens, 480 x 360: the island, the soundings and the
// course to the mainland.
bool DrawSeaChart(const std::string& path)
{
    ArtCanvas canvas(480, 360);
    cairo_t* cr = canvas.Cr();
    Random random(2719);
    canvas.SetColour(Paper);
    canvas.RoundedRectPath(0, 0, 480, 360, 8);
    cairo_fill(cr);
    canvas.SetColour(SeaLight, 0.35);
    cairo_rectangle(cr, 16, 16, 448, 328);
    cairo_fill(cr);
    canvas.SetColour(WoodLight);
    cairo_move_to(cr, 120, 180);
    cairo_curve_to(cr, 130, 120, 210, 110, 230, 160);
    // The second curve returns to the starting point (120, 180), which closes the island's
    // outline.
    cairo_curve_to(cr, 250, 220, 160, 250, 120, 180);
    cairo_fill(cr);
    canvas.SetColour(WoodLight);
    cairo_rectangle(cr, 400, 16, 64, 328);
    cairo_fill(cr);
    InkPen(canvas, 1.5, 0.5);
    for (int i = 0; i < 40; ++i) {
        // With a mark 6 long, x ends at 396 at most, short of the mainland at 400.
        const double x = random.Range(30, 390), y = random.Range(30, 330);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 6, y);
    }
    cairo_stroke(cr);
    InkPen(canvas, 2);
    const double dashes[] = { 8, 6 };
    // The pen's round caps add 1 pixel to both ends of a dash, so 8 on and 6 off show as 10 and 4.
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, 220, 170);
    cairo_curve_to(cr, 290, 120, 340, 240, 400, 190);
    cairo_stroke(cr);
    // Without this reset the frame stroked below would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    canvas.Glow(175, 165, 18, LampYellow, 0.8);
    canvas.CentredText("N", 440, 60, "DejaVu Serif", true, 22, Sepia, 0);
    // Sets colour and width afresh after the glow and the lettering. The frame is drawn last to
    // cover the outer edges of the sea and the mainland.
    InkPen(canvas, 3);
    cairo_rectangle(cr, 16, 16, 448, 328);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// The HUD's diary button, 72 x 72 with alpha: the keeper's leather diary on a dark wooden disc.
bool DrawDiaryButton(const std::string& path)
{
    ArtCanvas canvas(72, 72);
    cairo_t* cr = canvas.Cr();
    cairo_arc(cr, 36, 36, 34, 0, 2 * M_PI);
    canvas.SetColour(WoodDark, 0.85);
    cairo_fill(cr);
    canvas.SetColour(Paper);
    // The cover painted next ends at x = 50, which leaves a strip of pages 4 pixels wide showing
    // on the right.
    cairo_rectangle(cr, 20, 18, 34, 38);
    cairo_fill(cr);
    canvas.SetColour(Leather);
    canvas.RoundedRectPath(16, 14, 34, 42, 4);
    cairo_fill(cr);
    canvas.SetColour(SkyDusk, 0.7);
    cairo_set_line_width(cr, 1.5);
    canvas.RoundedRectPath(19, 17, 28, 36, 3);
    cairo_stroke(cr);
    canvas.SetColour(Ribbon);
    // The ribbon hangs 6 pixels below the cover, which ends at y = 56.
    cairo_rectangle(cr, 40, 50, 5, 12);
    cairo_fill(cr);
    return canvas.WritePng(path);
}

} // namespace

// Entries already in the list stay in front and are not checked for duplicates, so a second call
// would list the diary twice.
void AppendDiaryPictures(std::vector<Picture>& pictures)
{
    const std::vector<Picture> diary = {
        { "locations/!Diary/pics/cover.png", "diary: the leather cover with its bookmark ribbons",
            DrawDiaryCover },
        { "locations/!Diary/pics/book.png", "diary: the open double page", DrawDiaryBook },
        { "locations/!Diary/pics/lamp.png", "diary sketch: the lamp and its beam", DrawSketchLamp },
        { "locations/!Diary/pics/clock.png", "diary sketch: the clock and its gear", DrawSketchClock },
        { "locations/!Diary/pics/sea.png", "diary sketch: the sea and the gulls", DrawSketchSea },
        { "locations/!Diary/pics/tower.png", "diary sketch: the lighthouse", DrawSketchTower },
        { "locations/!Diary/pics/chart.png", "diary: the sea chart of the sea page", DrawSeaChart },
        { "guis/game_menu/diary.png", "the HUD's diary button", DrawDiaryButton },
        { "guis/game_menu/diary_notice.png", "the HUD's diary button: a page has come", DrawDiaryNotice },
    };
    // The source is a separate vector, so its iterators stay valid if the insertion makes the
    // target reallocate.
    pictures.insert(pictures.end(), diary.begin(), diary.end());
}

} // namespace Mkart
