#include "FrontEndPictures.h"

#include "ArtCanvas.h"

#include <cmath>
#include <string>

namespace Mkart {

namespace {

using namespace Palette;

// The look of a menu button: at rest, hovered (lit by the lamp), pressed (sunk) or disabled (grey).
enum class Look { Rest, Hover, Down, Disabled };

// A wooden plank with a brass edge, lit from the upper left.
bool DrawMenuButtonPlank(const std::string& path, int width, int height, Look look)
{
    ArtCanvas canvas(width, height);
    cairo_t* cr = canvas.Cr();
    Random random(std::uint32_t(width * 7 + height));
    const double radius = height * 0.3;
    canvas.WoodBoard(1, 1, width - 2, height - 2, radius, random);
    if (look == Look::Hover)
        canvas.Glow(width * 0.5, height * 0.5, width * 0.55, LampGlow, 0.45);
    if (look == Look::Down) {
        canvas.RoundedRectPath(1, 1, width - 2, height - 2, radius);
        canvas.SetColour(Ink, 0.35);
        cairo_fill(cr);
    }
    if (look == Look::Disabled) {
        canvas.RoundedRectPath(1, 1, width - 2, height - 2, radius);
        canvas.SetColour({ 0.45, 0.45, 0.45 }, 0.7);
        cairo_fill(cr);
    }
    canvas.RoundedRectPath(1.5, 1.5, width - 3, height - 3, radius);
    canvas.SetColour(look == Look::Hover ? LampYellow : Brass, look == Look::Disabled ? 0.3 : 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// The plate under a volume slider. The game writes the slider's label from the picture's left
// edge, so the left part is left clear for the label to stand on the options' panel; the wooden
// plate on the right holds the groove the thumb runs in, from x = 183 to x = 280.
bool DrawVolumePlate(const std::string& path)
{
    ArtCanvas canvas(300, 44);
    cairo_t* cr = canvas.Cr();
    Random random(300 * 7 + 44);
    canvas.WoodBoard(160, 4, 138, 36, 12, random);
    canvas.RoundedRectPath(176, 17, 111, 10, 5);
    canvas.SetColour(Ink, 0.7);
    cairo_fill(cr);
    canvas.SetColour(LampYellow, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 183, 22);
    cairo_line_to(cr, 280, 22);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// The slider's thumb: a brass knob.
bool DrawSliderThumb(const std::string& path)
{
    ArtCanvas canvas(18, 32);
    cairo_t* cr = canvas.Cr();
    canvas.RoundedRectPath(1, 1, 16, 30, 6);
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, 0, 18, 32);
    cairo_pattern_add_color_stop_rgb(shine, 0, LampGlow.r, LampGlow.g, LampGlow.b);
    cairo_pattern_add_color_stop_rgb(shine, 1, Brass.r * 0.6, Brass.g * 0.6, Brass.b * 0.6);
    cairo_set_source(cr, shine);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shine);
    canvas.SetColour(Ink, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// A paper square in a brass rim at (x, y), ticked in lamp yellow when checked; hovered, the rim
// glows.
void DrawCheckSquare(ArtCanvas& canvas, double x, double y, int size, bool checked, bool hover)
{
    cairo_t* cr = canvas.Cr();
    if (hover)
        canvas.Glow(x + size / 2.0, y + size / 2.0, size * 0.7, LampGlow, 0.6);
    const double inset = size * 0.12;
    canvas.RoundedRectPath(x + inset, y + inset, size - 2 * inset, size - 2 * inset, size * 0.12);
    canvas.SetColour(Paper);
    cairo_fill_preserve(cr);
    canvas.SetColour(hover ? LampYellow : Brass);
    cairo_set_line_width(cr, std::max(1.5, size / 12.0));
    cairo_stroke(cr);
    if (checked) {
        canvas.SetColour(WoodDark);
        cairo_set_line_width(cr, size / 7.0);
        cairo_move_to(cr, x + size * 0.28, y + size * 0.52);
        cairo_line_to(cr, x + size * 0.45, y + size * 0.70);
        cairo_line_to(cr, x + size * 0.74, y + size * 0.30);
        cairo_stroke(cr);
    }
}

// A check box alone, as the play-mode choice draws its label beside it.
bool DrawCheckbox(const std::string& path, int size, bool checked, bool hover)
{
    ArtCanvas canvas(size, size);
    DrawCheckSquare(canvas, 0, 0, size, checked, hover);
    return canvas.WritePng(path);
}

// A menu check box: the game writes its label from the left edge, so the picture is a dark band
// wide enough for the label with the box at its right end.
bool DrawMenuCheckbox(const std::string& path, bool checked, bool hover)
{
    constexpr int kWidth = 190;
    constexpr int kHeight = 36;
    constexpr int kBox = 28;
    ArtCanvas canvas(kWidth, kHeight);
    cairo_t* cr = canvas.Cr();
    canvas.RoundedRectPath(1, 1, kWidth - 2, kHeight - 2, 10);
    canvas.SetColour(Ink, 0.5);
    cairo_fill_preserve(cr);
    canvas.SetColour(hover ? LampYellow : Brass, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    DrawCheckSquare(canvas, kWidth - kBox - 4, (kHeight - kBox) / 2.0, kBox, checked, hover);
    return canvas.WritePng(path);
}

// The play-mode card's picture and the paper sheet in it: the OK button (40 high) below the sheet
// lies beside the don't-ask box between the cards.
constexpr int kPlayCardHeight = 528;
constexpr int kPlayCardSheet = kPlayCardHeight - 38;

// A wooden frame around a window of the deep sea blue (clear at opacity 0), brass nails at its
// corners.
bool DrawWoodFrame(const std::string& path, int width, int height, double border, double windowOpacity)
{
    ArtCanvas canvas(width, height);
    cairo_t* cr = canvas.Cr();
    Random random(std::uint32_t(width * 31 + height));
    canvas.WoodBoard(0, 0, width, height, border * 0.6, random);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    canvas.RoundedRectPath(border, border, width - 2 * border, height - 2 * border, border * 0.3);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    canvas.RoundedRectPath(border, border, width - 2 * border, height - 2 * border, border * 0.3);
    if (windowOpacity > 0) {
        canvas.SetColour(SeaDeep, windowOpacity);
        cairo_fill_preserve(cr);
    }
    canvas.SetColour(Ink, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const double nail = border * 0.22, inset = border / 2;
    for (const double x : { inset, width - inset }) {
        for (const double y : { inset, height - inset }) {
            canvas.SetColour(Brass);
            cairo_arc(cr, x, y, nail, 0, 2 * M_PI);
            cairo_fill(cr);
            canvas.SetColour(LampGlow, 0.8);
            cairo_arc(cr, x - nail * 0.3, y - nail * 0.3, nail * 0.35, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    return canvas.WritePng(path);
}

// The board behind the quit and tutorial questions: a night-blue panel in a wooden frame, a
// lighthouse beam across its top.
bool DrawConfirmBackground(const std::string& path)
{
    ArtCanvas canvas(440, 310);
    cairo_t* cr = canvas.Cr();
    Random random(440 * 31 + 310);
    canvas.WoodBoard(0, 0, 440, 310, 16, random);
    canvas.RoundedRectPath(16, 16, 408, 278, 8);
    cairo_pattern_t* night = cairo_pattern_create_linear(0, 16, 0, 294);
    cairo_pattern_add_color_stop_rgb(night, 0, SeaMid.r, SeaMid.g, SeaMid.b);
    cairo_pattern_add_color_stop_rgb(night, 1, SeaDeep.r, SeaDeep.g, SeaDeep.b);
    cairo_set_source(cr, night);
    cairo_fill(cr);
    cairo_pattern_destroy(night);
    canvas.Glow(220, 40, 160, LampGlow, 0.25);
    canvas.SetColour(Brass, 0.8);
    cairo_set_line_width(cr, 2);
    canvas.RoundedRectPath(16, 16, 408, 278, 8);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// A play-mode card: a paper sheet with a picture of the lighthouse (normal play) or of the lamp
// room (extra play) in its upper half; the disabled card is faded grey. The game centres the card's
// OK button 10 pixels above the picture's bottom edge, so the sheet ends a band higher and the
// button sits below it.
bool DrawPlayCard(const std::string& path, bool extra, bool disabled)
{
    ArtCanvas canvas(340, kPlayCardHeight);
    cairo_t* cr = canvas.Cr();
    canvas.RoundedRectPath(2, 2, 336, kPlayCardSheet - 4, 12);
    canvas.SetColour(Paper);
    cairo_fill_preserve(cr);
    canvas.SetColour(WoodMid);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    canvas.FillVerticalGradient(35, 70, 270, 250, extra ? WoodDark : SeaMid, extra ? LampAmber : SeaDeep);
    if (extra) {
        canvas.Glow(170, 190, 110, LampGlow, 0.9);
    } else {
        canvas.SetColour(Paper);
        cairo_move_to(cr, 155, 300);
        cairo_line_to(cr, 162, 150);
        cairo_line_to(cr, 178, 150);
        cairo_line_to(cr, 185, 300);
        cairo_close_path(cr);
        cairo_fill(cr);
        canvas.Glow(170, 140, 50, LampGlow, 0.9);
    }
    if (disabled) {
        canvas.RoundedRectPath(2, 2, 336, kPlayCardSheet - 4, 12);
        canvas.SetColour({ 0.5, 0.5, 0.5 }, 0.6);
        cairo_fill(cr);
    }
    return canvas.WritePng(path);
}

// The credits as a picture taller than their window (and no taller than a texture may be): the
// game's title, then what the game is made of and with, each library with its licence.
bool DrawCreditsText(const std::string& path)
{
    const char* const lines[] = { "#The Keeper's Clock", "", "A demo game of the Quorvin engine", "",
        "#Made with", "Story, code, pictures, sounds", "and letters by the project,",
        "drawn and played by its own tools:", "mkart, mksound, mkfont, mkvideo,", "mkparticles and mkpak", "",
        "#Libraries", "SDL 2 - zlib licence", "FreeType - FreeType licence", "Fontconfig - MIT licence",
        "libpng - libpng licence", "libjpeg-turbo - IJG and BSD licences", "OpenJPEG - BSD licence",
        "zlib and minizip - zlib licence", "Ogg, Vorbis, Theora - BSD licence", "mpg123 - LGPL 2.1",
        "libopenmpt - BSD licence", "TinyXML - zlib licence", "Boost - Boost licence",
        "UTF8-CPP - Boost licence", "Squirrel 3 - MIT licence", "cairo (tools) - LGPL 2.1",
        "GoogleTest - BSD licence", "", "#Fonts", "DejaVu - Bitstream Vera licence", "",
        "Thank you for playing" };
    constexpr int kLine = 28;
    const int height = 40 + int(std::size(lines)) * kLine;
    ArtCanvas canvas(340, height);
    double y = 40;
    for (const char* line : lines) {
        if (*line == '#')
            canvas.CentredText(line + 1, 170, y, "DejaVu Serif", true, 21, LampYellow, 0.8);
        else if (*line)
            canvas.CentredText(line, 170, y, "DejaVu Sans", false, 15, Paper, 0.8);
        y += kLine;
    }
    return canvas.WritePng(path);
}

} // namespace

std::vector<Picture> FrontEndPictures()
{
    const std::string dir = "images/frontend/";
    std::vector<Picture> pictures;
    struct Size {
        const char* name;
        int width, height;
    };
    for (const Size& size :
        { Size { "mini", 150, 40 }, Size { "midle", 230, 38 }, Size { "big", 300, 52 } }) {
        const std::string name = size.name;
        const int w = size.width, h = size.height;
        pictures.push_back({ dir + "button_" + name + ".png", "menu button (" + name + ")",
            [w, h](const std::string& path) { return DrawMenuButtonPlank(path, w, h, Look::Rest); } });
        pictures.push_back({ dir + "button_" + name + "_hover.png", "menu button (" + name + "), hovered",
            [w, h](const std::string& path) { return DrawMenuButtonPlank(path, w, h, Look::Hover); } });
        pictures.push_back({ dir + "button_" + name + "_on.png", "menu button (" + name + "), pressed",
            [w, h](const std::string& path) { return DrawMenuButtonPlank(path, w, h, Look::Down); } });
        pictures.push_back({ dir + "button_" + name + "_dis.png", "menu button (" + name + "), disabled",
            [w, h](const std::string& path) { return DrawMenuButtonPlank(path, w, h, Look::Disabled); } });
    }
    pictures.push_back(
        { dir + "volume_plate.png", "options: the plate of a volume slider", DrawVolumePlate });
    pictures.push_back({ dir + "slider.png", "options: the slider's thumb", DrawSliderThumb });
    for (const bool checked : { false, true }) {
        for (const bool hover : { false, true }) {
            const std::string name = std::string(checked ? "on" : "off") + (hover ? "_hover" : "");
            pictures.push_back({ dir + "checkbox_" + name + ".png", "check box, " + name,
                [checked, hover](
                    const std::string& path) { return DrawMenuCheckbox(path, checked, hover); } });
        }
        pictures.push_back({ dir + "checkbox_small_" + std::string(checked ? "on" : "off") + ".png",
            "small check box of the play-mode choice",
            [checked](const std::string& path) { return DrawCheckbox(path, 20, checked, false); } });
    }
    pictures.push_back(
        { dir + "confirm_background.png", "board behind the quit question", DrawConfirmBackground });
    // The player list's frame holds New player at its top and Delete and OK at its bottom.
    pictures.push_back({ "images/profile/frame_big.png", "large frame of the profile dialog",
        [](const std::string& path) { return DrawWoodFrame(path, 360, 536, 16, 0.85); } });
    // The name's frame fits round the name field (y 320 to 355), clear of the red "name taken"
    // line above it (baseline 305).
    pictures.push_back({ "images/profile/frame_small.png", "small frame of the profile dialogs",
        [](const std::string& path) { return DrawWoodFrame(path, 340, 52, 8, 0.85); } });
    // The panels behind the options, the in-game menu and the difficulty choice, each round the
    // places the game gives their controls.
    pictures.push_back({ dir + "panel_options.png", "panel behind the options",
        [](const std::string& path) { return DrawWoodFrame(path, 420, 420, 16, 0.92); } });
    pictures.push_back({ dir + "panel_game_menu.png", "panel behind the in-game menu",
        [](const std::string& path) { return DrawWoodFrame(path, 380, 230, 16, 0.92); } });
    pictures.push_back({ dir + "panel_difficulty.png", "panel behind the difficulty choice",
        [](const std::string& path) { return DrawWoodFrame(path, 500, 440, 16, 0.92); } });
    // The credits' window is opaque: the options it opens over do not show through the text.
    pictures.push_back({ dir + "frame_credits.png", "frame of the credits",
        [](const std::string& path) { return DrawWoodFrame(path, 380, 450, 13, 1.0); } });
    pictures.push_back({ "images/text/credits.png", "the credits", DrawCreditsText });
    pictures.push_back({ dir + "choice_normal.png", "play-mode card: the normal play",
        [](const std::string& path) { return DrawPlayCard(path, false, false); } });
    pictures.push_back({ dir + "choice_extra.png", "play-mode card: the extra play",
        [](const std::string& path) { return DrawPlayCard(path, true, false); } });
    pictures.push_back({ dir + "choice_extra_dis.png", "play-mode card: the extra play, not open",
        [](const std::string& path) { return DrawPlayCard(path, true, true); } });
    return pictures;
}

} // namespace Mkart
