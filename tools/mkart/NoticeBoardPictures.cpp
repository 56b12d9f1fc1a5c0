/*
 * Draws the menu's notice board and the three states of its button as separate pictures, and lists
 * them with their file names for the caller. The board is built up in layers, from wood through
 * title strip and list recess to the nails. The button states share one drawing function and one
 * shape, so swapping their pictures changes colours and highlight but moves nothing.
 */
#include "NoticeBoardPictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

namespace Mkart {

namespace {

using namespace Palette;

constexpr int kBoardWidth = 312;
constexpr int kBoardHeight = 180;
// The list of days, in the board's own coordinates.
constexpr double kListX = 10, kListY = 32, kListWidth = 160, kListHeight = 140;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 32;

// Chooses the button's colours. DrawButton tests for Lit and Pressed and treats whatever is left
// as Rest, so a new value would look like Rest until it is given its own case.
enum class Look { Rest, Lit, Pressed };

bool DrawBoard(const std::string& path)
{
    ArtCanvas canvas(kBoardWidth, kBoardHeight);
    cairo_t* cr = canvas.Cr();
    Random random(5150);
    canvas.WoodBoard(0, 0, kBoardWidth, kBoardHeight, 8, random);
    // The frame's inner edge and the strip the day's tides are written on.
    canvas.RoundedRectPath(5, 5, kBoardWidth - 10, kBoardHeight - 10, 5);
    canvas.SetColour(Ink, 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    canvas.RoundedRectPath(8, 6, kBoardWidth - 16, 22, 4);
    canvas.SetColour(Ink, 0.45);
    cairo_fill(cr);
    // The recess of the list: dark, shadowed along its upper and left walls, a brass edge round it.
    canvas.RoundedRectPath(kListX, kListY, kListWidth, kListHeight, 4);
    cairo_pattern_t* recess = cairo_pattern_create_linear(0, kListY, 0, kListY + kListHeight);
    AddStop(recess, 0, Scaled(WoodDark, 0.35));
    AddStop(recess, 1, Scaled(WoodDark, 0.6));
    FillWith(cr, recess);
    // The shadow is 4 wide and runs 2 pixels inside the recess, so it covers x 10 to 14, right up
    // to the wall. Drawing both walls as one path keeps the half-transparent ink from doubling at
    // their corner.
    canvas.SetColour(Ink, 0.6);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, kListX + 2, kListY + kListHeight);
    cairo_line_to(cr, kListX + 2, kListY + 2);
    cairo_line_to(cr, kListX + kListWidth, kListY + 2);
    cairo_stroke(cr);
    // Stroking the shadow used up the path, so the outline is built again; coming last, the brass
    // lies over the shadow's outer edge.
    canvas.RoundedRectPath(kListX, kListY, kListWidth, kListHeight, 4);
    canvas.SetColour(Brass, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Brass nails at the corners.
    for (const double x : { 5.0, kBoardWidth - 5.0 }) {
        for (const double y : { 5.0, kBoardHeight - 5.0 }) {
            canvas.SetColour(Brass);
            cairo_arc(cr, x, y, 2.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    return canvas.WritePng(path);
}

// A brass plate screwed to the board; the game writes its label on it in black.
bool DrawButton(const std::string& path, Look look)
{
    ArtCanvas canvas(kButtonWidth, kButtonHeight);
    cairo_t* cr = canvas.Cr();
    canvas.RoundedRectPath(1, 1, kButtonWidth - 2, kButtonHeight - 2, 6);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, 0, 0, kButtonHeight);
    // Pressed starts at the shade where Rest ends, 0.8 of the brass, and darkens to 0.65, so the
    // whole plate looks darker than at rest.
    const Colour top = look == Look::Lit ? LampGlow
        : look == Look::Pressed          ? Scaled(Brass, 0.8)
                                         : Mix(Brass, LampGlow, 0.45);
    const Colour bottom = look == Look::Lit ? LampYellow
        : look == Look::Pressed             ? Scaled(Brass, 0.65)
                                            : Scaled(Brass, 0.8);
    AddStop(face, 0, top);
    AddStop(face, 1, bottom);
    FillWith(cr, face);
    canvas.RoundedRectPath(1, 1, kButtonWidth - 2, kButtonHeight - 2, 6);
    canvas.SetColour(Ink, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A pressed plate loses the light along its upper edge. The line runs from 7 to 113, the
    // straight part between the rounded corners (1 + 6 and 119 - 6), and keeps the 1.5 width set
    // for the outline.
    if (look != Look::Pressed) {
        canvas.SetColour(LampGlow, 0.7);
        cairo_move_to(cr, 7, 3);
        cairo_line_to(cr, kButtonWidth - 7, 3);
        cairo_stroke(cr);
    }
    for (const double x : { 6.0, kButtonWidth - 6.0 }) {
        canvas.SetColour(Scaled(Brass, 0.5));
        cairo_arc(cr, x, kButtonHeight / 2.0, 2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    return canvas.WritePng(path);
}

} // namespace

std::vector<Picture> NoticeBoardPictures()
{
    // Each entry's function is called with the path alone, so the lambdas fix the Look that
    // DrawButton also needs.
    const std::string dir = "images/frontend/";
    return {
        { dir + "notice_board.png", "main menu: the notice board", DrawBoard },
        { dir + "notice_button.png", "notice board: a button",
            [](const std::string& path) { return DrawButton(path, Look::Rest); } },
        { dir + "notice_button_hover.png", "notice board: a button under the pointer",
            [](const std::string& path) { return DrawButton(path, Look::Lit); } },
        { dir + "notice_button_down.png", "notice board: a button pressed",
            [](const std::string& path) { return DrawButton(path, Look::Pressed); } },
    };
}

} // namespace Mkart
