/*
 * Two entries are added to the caller's picture list, each joining an output path and a short
 * description to the function that paints it; nothing is painted at that point. Each painter
 * builds its own canvas, lays shapes from back to front with cairo, and returns the result of
 * writing the PNG. They share no state, so they can run in either order.
 */
#include "TaskPagePictures.h"

#include "ArtCanvas.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

// The task page, 560 x 440 with alpha: a sheet of the keeper's paper with a shadow, darker at its
// edges, and a rule under its title.
bool DrawTaskPage(const std::string& path)
{
    ArtCanvas canvas(560, 440);
    cairo_t* cr = canvas.Cr();
    Random random(3301);
    canvas.SetColour(Ink, 0.35);
    // The shadow has the sheet's size but sits 8 pixels further right and down, ending at 554 x
    // 434, just inside the canvas.
    canvas.RoundedRectPath(14, 14, 540, 420, 10);
    cairo_fill(cr);
    canvas.SetColour(Paper);
    canvas.RoundedRectPath(6, 6, 540, 420, 10);
    cairo_fill(cr);
    // Centred on the sheet: clear within 120 pixels, about 0.25 opaque at the middle of the left
    // and right edges (270 pixels out), and the full 0.35 at the corners.
    cairo_pattern_t* age = cairo_pattern_create_radial(276, 216, 120, 276, 216, 330);
    cairo_pattern_add_color_stop_rgba(age, 0, WoodMid.r, WoodMid.g, WoodMid.b, 0);
    cairo_pattern_add_color_stop_rgba(age, 1, WoodMid.r, WoodMid.g, WoodMid.b, 0.35);
    canvas.RoundedRectPath(6, 6, 540, 420, 10);
    cairo_set_source(cr, age);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(age);
    for (int i = 0; i < 120; ++i) {
        canvas.SetColour(WoodLight, random.Range(0.05, 0.15));
        // These ranges keep each speck inside the sheet, off the transparent margin.
        cairo_arc(cr, random.Range(20, 530), random.Range(20, 410), random.Range(1, 4), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    canvas.SetColour(WoodDark, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 120, 96);
    cairo_line_to(cr, 432, 96);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// The HUD's task-list button, 72 x 72 with alpha: a folded note on a dark wooden disc.
bool DrawTaskListButton(const std::string& path)
{
    ArtCanvas canvas(72, 72);
    cairo_t* cr = canvas.Cr();
    cairo_arc(cr, 36, 36, 34, 0, 2 * M_PI);
    canvas.SetColour(WoodDark, 0.85);
    cairo_fill(cr);
    canvas.SetColour(Paper);
    cairo_move_to(cr, 20, 16);
    cairo_line_to(cr, 44, 16);
    // The slanted edge cuts off the upper right corner as the note's fold.
    cairo_line_to(cr, 52, 24);
    cairo_line_to(cr, 52, 56);
    cairo_line_to(cr, 20, 56);
    cairo_close_path(cr);
    cairo_fill(cr);
    canvas.SetColour(Ink, 0.7);
    cairo_set_line_width(cr, 2);
    // Four lines, at y = 28, 35, 42 and 49, gathered into one path and stroked together.
    for (double y = 28; y < 52; y += 7) {
        cairo_move_to(cr, 25, y);
        cairo_line_to(cr, 47, y);
    }
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

} // namespace

void AppendTaskPagePictures(std::vector<Picture>& pictures)
{
    pictures.push_back(
        { "locations/!Ruvo_TaskList/page.png", "the task page of the HUD with the diary", DrawTaskPage });
    pictures.push_back({ "guis/game_menu/task_list.png", "the HUD's task-list button", DrawTaskListButton });
}

} // namespace Mkart
