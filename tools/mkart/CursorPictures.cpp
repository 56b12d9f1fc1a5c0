#include "CursorPictures.h"

#include "ArtCanvas.h"

#include <cmath>
#include <functional>

namespace Mkart {

using namespace Palette;

namespace {

constexpr int kSize = 48;
constexpr double kMid = kSize / 2.0;

using Shape = std::function<void(cairo_t*)>;

// The shape's path filled light over a dark outline: drawn twice, wide in ink, then filled.
bool DrawOutlined(const std::string& path, const Shape& shape, const Colour& fill)
{
    ArtCanvas canvas(kSize, kSize);
    cairo_t* cr = canvas.Cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    shape(cr);
    canvas.SetColour(Ink, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    canvas.SetColour(fill);
    cairo_fill(cr);
    return canvas.WritePng(path);
}

// A stroked figure (lines, rings): a wide dark stroke under a narrower light one.
bool DrawStroked(const std::string& path, const Shape& shape, const Colour& colour, double width)
{
    ArtCanvas canvas(kSize, kSize);
    cairo_t* cr = canvas.Cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    shape(cr);
    canvas.SetColour(Ink, 0.9);
    cairo_set_line_width(cr, width + 4);
    cairo_stroke_preserve(cr);
    canvas.SetColour(colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// A thick arrow through the middle, pointing at angle (radians, 0 = right, clockwise as y grows
// down).
void ArrowPath(cairo_t* cr, double angle)
{
    cairo_save(cr);
    cairo_translate(cr, kMid, kMid);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 18, 0);
    cairo_line_to(cr, 2, -14);
    cairo_line_to(cr, 2, -6);
    cairo_line_to(cr, -16, -6);
    cairo_line_to(cr, -16, 6);
    cairo_line_to(cr, 2, 6);
    cairo_line_to(cr, 2, 14);
    cairo_close_path(cr);
    cairo_restore(cr);
}

bool DrawArrow(const std::string& path, double angle)
{
    return DrawOutlined(
        path, [angle](cairo_t* cr) { ArrowPath(cr, angle); }, LampGlow);
}

// The magnifying glass of the close-ups: its lens round the middle, the handle down to the right.
bool DrawZoom(const std::string& path)
{
    ArtCanvas canvas(kSize, kSize);
    cairo_t* cr = canvas.Cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const bool ink : { true, false }) {
        canvas.SetColour(ink ? Ink : Brass, ink ? 0.9 : 1.0);
        cairo_set_line_width(cr, ink ? 10 : 6);
        cairo_move_to(cr, kMid + 10, kMid + 10);
        cairo_line_to(cr, kMid + 17, kMid + 17);
        cairo_stroke(cr);
    }
    cairo_arc(cr, kMid, kMid, 12, 0, 2 * M_PI);
    canvas.SetColour(SeaLight, 0.45);
    cairo_fill_preserve(cr);
    canvas.SetColour(Ink, 0.9);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// A question mark: something to ask about or to act on later.
bool DrawQuest(const std::string& path)
{
    return DrawStroked(
        path,
        [](cairo_t* cr) {
            cairo_arc(cr, kMid, kMid - 7, 8, M_PI, 2.3 * M_PI);
            cairo_line_to(cr, kMid, kMid + 6);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, kMid, kMid + 15);
            cairo_line_to(cr, kMid, kMid + 15.5);
        },
        LampYellow, 5);
}

// A speech bubble: someone to talk to.
bool DrawCharacter(const std::string& path)
{
    return DrawOutlined(
        path,
        [](cairo_t* cr) {
            cairo_new_path(cr);
            cairo_arc(cr, kMid, kMid - 3, 15, M_PI * 0.65, M_PI * 0.45 + 2 * M_PI);
            cairo_line_to(cr, kMid - 8, kMid + 19);
            cairo_close_path(cr);
        },
        Paper);
}

// A chest with its lid raised: something that opens.
bool DrawContainer(const std::string& path)
{
    return DrawOutlined(
        path,
        [](cairo_t* cr) {
            cairo_new_path(cr);
            cairo_rectangle(cr, kMid - 16, kMid - 2, 32, 18);
            cairo_move_to(cr, kMid - 16, kMid - 6);
            cairo_line_to(cr, kMid - 10, kMid - 18);
            cairo_line_to(cr, kMid + 18, kMid - 14);
            cairo_line_to(cr, kMid + 16, kMid - 6);
            cairo_close_path(cr);
        },
        WoodLight);
}

// A ring: a thing that may be pointed at.
bool DrawFree(const std::string& path)
{
    return DrawStroked(
        path, [](cairo_t* cr) { cairo_arc(cr, kMid, kMid, 10, 0, 2 * M_PI); }, LampGlow, 4);
}

// Two chevrons up: the list panel opens further.
bool DrawJumpISpy(const std::string& path)
{
    return DrawStroked(
        path,
        [](cairo_t* cr) {
            for (const double y : { kMid - 2, kMid + 10 }) {
                cairo_move_to(cr, kMid - 12, y);
                cairo_line_to(cr, kMid, y - 12);
                cairo_line_to(cr, kMid + 12, y);
            }
        },
        LampGlow, 5);
}

// A quill, its nib in the middle.
bool DrawPen(const std::string& path)
{
    return DrawOutlined(
        path,
        [](cairo_t* cr) {
            cairo_new_path(cr);
            cairo_move_to(cr, kMid, kMid);
            cairo_line_to(cr, kMid + 4, kMid - 10);
            cairo_curve_to(cr, kMid + 10, kMid - 18, kMid + 18, kMid - 22, kMid + 21, kMid - 21);
            cairo_curve_to(cr, kMid + 22, kMid - 18, kMid + 18, kMid - 10, kMid + 10, kMid - 4);
            cairo_close_path(cr);
        },
        Paper);
}

// A four-pointed sparkle: something that shines.
bool DrawGlow(const std::string& path)
{
    return DrawOutlined(
        path,
        [](cairo_t* cr) {
            cairo_new_path(cr);
            for (int i = 0; i < 8; ++i) {
                const double radius = i % 2 == 0 ? 18 : 5;
                const double angle = i * M_PI / 4 - M_PI / 2;
                const double x = kMid + radius * std::cos(angle);
                const double y = kMid + radius * std::sin(angle);
                i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
        },
        LampYellow);
}

// An open book: a page of the diary to look at.
bool DrawDiary(const std::string& path)
{
    return DrawOutlined(
        path,
        [](cairo_t* cr) {
            cairo_new_path(cr);
            cairo_move_to(cr, kMid, kMid - 10);
            cairo_curve_to(cr, kMid - 6, kMid - 14, kMid - 14, kMid - 14, kMid - 19, kMid - 11);
            cairo_line_to(cr, kMid - 19, kMid + 13);
            cairo_curve_to(cr, kMid - 14, kMid + 10, kMid - 6, kMid + 10, kMid, kMid + 14);
            cairo_curve_to(cr, kMid + 6, kMid + 10, kMid + 14, kMid + 10, kMid + 19, kMid + 13);
            cairo_line_to(cr, kMid + 19, kMid - 11);
            cairo_curve_to(cr, kMid + 14, kMid - 14, kMid + 6, kMid - 14, kMid, kMid - 10);
            cairo_close_path(cr);
        },
        Paper);
}

// Cross hairs in a ring.
bool DrawAim(const std::string& path)
{
    return DrawStroked(
        path,
        [](cairo_t* cr) {
            cairo_arc(cr, kMid, kMid, 12, 0, 2 * M_PI);
            for (const int side : { -1, 1 }) {
                cairo_move_to(cr, kMid + side * 6, kMid);
                cairo_line_to(cr, kMid + side * 20, kMid);
                cairo_move_to(cr, kMid, kMid + side * 6);
                cairo_line_to(cr, kMid, kMid + side * 20);
            }
        },
        LampGlow, 3);
}

// An arched doorway standing open, dark within: a way to another place.
bool DrawDoorway(const std::string& path)
{
    ArtCanvas canvas(kSize, kSize);
    cairo_t* cr = canvas.Cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const auto arch = [cr](double halfWidth, double bottom) {
        cairo_new_path(cr);
        cairo_move_to(cr, kMid - halfWidth, bottom);
        cairo_line_to(cr, kMid - halfWidth, kMid - 4);
        cairo_arc(cr, kMid, kMid - 4, halfWidth, M_PI, 2 * M_PI);
        cairo_line_to(cr, kMid + halfWidth, bottom);
        cairo_close_path(cr);
    };
    arch(14, kMid + 20);
    canvas.SetColour(Ink, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    canvas.SetColour(WoodLight);
    cairo_fill(cr);
    arch(8, kMid + 20);
    canvas.SetColour(SeaDeep);
    cairo_fill(cr);
    return canvas.WritePng(path);
}

// The ordinary pointer: an arrow whose tip is the middle of the picture, leaning up to the left.
bool DrawPointer(const std::string& path)
{
    return DrawOutlined(
        path,
        [](cairo_t* cr) {
            cairo_new_path(cr);
            cairo_move_to(cr, kMid, kMid);
            cairo_line_to(cr, kMid, kMid + 19);
            cairo_line_to(cr, kMid + 5, kMid + 14);
            cairo_line_to(cr, kMid + 9, kMid + 22);
            cairo_line_to(cr, kMid + 13, kMid + 20);
            cairo_line_to(cr, kMid + 9, kMid + 12);
            cairo_line_to(cr, kMid + 15, kMid + 12);
            cairo_close_path(cr);
        },
        Paper);
}

// A hand whose raised forefinger points at the middle of the picture.
bool DrawHand(const std::string& path)
{
    return DrawOutlined(
        path,
        [](cairo_t* cr) {
            cairo_new_path(cr);
            cairo_move_to(cr, kMid - 3, kMid + 2);
            cairo_arc(cr, kMid, kMid + 2, 3, M_PI, 2 * M_PI);
            cairo_line_to(cr, kMid + 3, kMid + 10);
            cairo_line_to(cr, kMid + 13, kMid + 11);
            cairo_curve_to(cr, kMid + 16, kMid + 12, kMid + 16, kMid + 18, kMid + 14, kMid + 21);
            cairo_line_to(cr, kMid + 11, kMid + 23);
            cairo_line_to(cr, kMid - 2, kMid + 23);
            cairo_line_to(cr, kMid - 8, kMid + 16);
            cairo_line_to(cr, kMid - 9, kMid + 12);
            cairo_curve_to(cr, kMid - 9, kMid + 10, kMid - 6, kMid + 10, kMid - 3, kMid + 13);
            cairo_close_path(cr);
        },
        Paper);
}

// A closed hand round the middle of the picture: something is being carried.
bool DrawDraggingHand(const std::string& path)
{
    return DrawOutlined(
        path,
        [](cairo_t* cr) {
            cairo_new_path(cr);
            cairo_move_to(cr, kMid - 11, kMid - 4);
            cairo_curve_to(cr, kMid - 11, kMid - 10, kMid + 11, kMid - 10, kMid + 11, kMid - 4);
            cairo_line_to(cr, kMid + 12, kMid + 6);
            cairo_curve_to(cr, kMid + 12, kMid + 12, kMid + 6, kMid + 14, kMid, kMid + 14);
            cairo_curve_to(cr, kMid - 8, kMid + 14, kMid - 12, kMid + 10, kMid - 12, kMid + 4);
            cairo_close_path(cr);
        },
        Paper);
}

} // namespace

void AppendCursorPictures(std::vector<Picture>& pictures)
{
    struct Cursor {
        std::string name;
        std::string description;
        std::function<bool(const std::string&)> draw;
    };
    std::vector<Cursor> cursors {
        { "free", "a ring, over a thing to point at", DrawFree },
        { "jump", "a doorway, over a way to another place", DrawDoorway },
        { "puzzle", "a magnifying glass, over a close-up", DrawZoom },
        { "quest", "a question mark", DrawQuest },
        { "character", "a speech bubble, over someone to talk to", DrawCharacter },
        { "container", "an open chest, over a thing that opens", DrawContainer },
        { "jump_ispy", "two chevrons up, over the list panel", DrawJumpISpy },
    };
    // The ways in eight directions, clockwise from up.
    const char* const directions[]
        = { "up", "right_up", "right", "right_down", "down", "left_down", "left", "left_up" };
    for (int i = 0; i < 8; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 4;
        cursors.push_back({ std::string("jump_") + directions[i], "an arrow, over a way in that direction",
            [angle](const std::string& path) { return DrawArrow(path, angle); } });
    }
    cursors.push_back({ "pen", "a quill", DrawPen });
    cursors.push_back({ "glowe", "a sparkle", DrawGlow });
    cursors.push_back({ "diary_obj_over", "an open book, over a thing the diary shows", DrawDiary });
    cursors.push_back({ "aim", "cross hairs", DrawAim });
    for (const Cursor& cursor : cursors)
        pictures.push_back(
            { "images/cursors/" + cursor.name + ".png", "pointer: " + cursor.description, cursor.draw });

    // The program's own cursors, by resource number: 130 + the cursor type. The pointer, the hand
    // and the dragging hand stand for the desktop's; the others repeat the level cursors of types
    // 12 to 19, 21, 23 and 25 for players who turn the game's drawn cursors off.
    const auto program = [&pictures](int number, const std::string& description,
                             std::function<bool(const std::string&)> draw) {
        pictures.push_back({ "main/cursors/" + std::to_string(number) + ".png",
            "the program's pointer: " + description, std::move(draw) });
    };
    program(130, "an arrow", DrawPointer);
    program(131, "a pointing hand, over a thing to click", DrawHand);
    program(132, "a closed hand, carrying", DrawDraggingHand);
    for (int type = 12; type <= 19; ++type)
        program(
            130 + type, cursors[std::size_t(type - 12)].description, cursors[std::size_t(type - 12)].draw);
    for (const int type : { 21, 23, 25 })
        program(
            130 + type, cursors[std::size_t(type - 12)].description, cursors[std::size_t(type - 12)].draw);
}

} // namespace Mkart
