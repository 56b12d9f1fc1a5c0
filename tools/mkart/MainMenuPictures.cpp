#include "MainMenuPictures.h"

#include "ArtCanvas.h"
#include "ScenePictures.h"
#include "YardPictures.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

// The window of the back scene, through which the slideshow shows.
constexpr double kWindowX = 50, kWindowY = 150, kWindowW = 500, kWindowH = 360;

// The lighthouse at dusk over the whole screen, the window on the left cut out and framed in wood,
// 1024 x 768 with alpha.
bool DrawMenuBack(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    cairo_t* cr = canvas.Cr();
    Random random(7607);
    const double horizon = 520;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, horizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, SeaDeep.r * 0.5, SeaDeep.g * 0.5, SeaDeep.b * 0.7);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, SeaMid.r, SeaMid.g, SeaMid.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, SkyDusk.r, SkyDusk.g, SkyDusk.b);
    cairo_rectangle(cr, 0, 0, 1024, horizon);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    for (int i = 0; i < 70; ++i) {
        canvas.SetColour(LampGlow, random.Range(0.2, 0.8));
        cairo_arc(
            cr, random.Range(0, 1024), random.Range(0, horizon * 0.4), random.Range(0.6, 1.5), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    canvas.FillVerticalGradient(0, horizon, 1024, 768 - horizon, SeaMid, SeaDeep);
    for (int i = 0; i < 110; ++i) {
        const double y = horizon + std::pow(random.Range(0, 1), 1.5) * (768 - horizon);
        const double x = random.Range(-20, 1024);
        const double length = 14 + (y - horizon) * random.Range(0.1, 0.3);
        canvas.SetColour(i % 3 == 0 ? SkyDusk : SeaLight, 0.2 + 0.25 * (1 - (y - horizon) / (768 - horizon)));
        cairo_set_line_width(cr, 1 + (y - horizon) / 110);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + length / 3, y - 2, x + 2 * length / 3, y - 2, x + length, y);
        cairo_stroke(cr);
    }
    // The cliff and the tower on the right, the lamp lit and its beam over the sea.
    cairo_move_to(cr, 1024, 470);
    cairo_line_to(cr, 900, 480);
    cairo_line_to(cr, 820, 560);
    cairo_line_to(cr, 760, 768);
    cairo_line_to(cr, 1024, 768);
    cairo_close_path(cr);
    canvas.SetColour(Ink);
    cairo_fill(cr);
    const double cx = 930, baseY = 478, topY = 250;
    cairo_move_to(cr, cx - 40, baseY);
    cairo_line_to(cr, cx - 26, topY);
    cairo_line_to(cr, cx + 26, topY);
    cairo_line_to(cr, cx + 40, baseY);
    cairo_close_path(cr);
    cairo_pattern_t* wall = cairo_pattern_create_linear(cx - 40, 0, cx + 40, 0);
    cairo_pattern_add_color_stop_rgb(wall, 0, Paper.r, Paper.g, Paper.b);
    cairo_pattern_add_color_stop_rgb(wall, 1, Paper.r * 0.5, Paper.g * 0.5, Paper.b * 0.55);
    cairo_set_source(cr, wall);
    cairo_fill(cr);
    for (int band = 0; band < 2; ++band) {
        canvas.SetColour(WoodMid, 0.9);
        cairo_rectangle(cr, cx - 36 + band * 3, topY + 50 + band * 90, 72 - band * 6, 24);
        cairo_fill(cr);
    }
    canvas.Glow(cx, topY - 26, 130, LampGlow, 0.6);
    canvas.SetColour(LampYellow);
    cairo_rectangle(cr, cx - 20, topY - 44, 40, 36);
    cairo_fill(cr);
    canvas.SetColour(WoodDark);
    cairo_move_to(cr, cx - 28, topY - 44);
    cairo_line_to(cr, cx, topY - 72);
    cairo_line_to(cr, cx + 28, topY - 44);
    cairo_close_path(cr);
    cairo_fill(cr);

    // The window: cut out, then framed.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, kWindowX, kWindowY, kWindowW, kWindowH);
    cairo_fill(cr);
    cairo_restore(cr);
    canvas.WoodBoard(kWindowX - 18, kWindowY - 18, kWindowW + 36, 18, 4, random);
    canvas.WoodBoard(kWindowX - 18, kWindowY + kWindowH, kWindowW + 36, 22, 4, random);
    canvas.WoodBoard(kWindowX - 18, kWindowY, 18, kWindowH, 2, random);
    canvas.WoodBoard(kWindowX + kWindowW, kWindowY, 18, kWindowH, 2, random);
    return canvas.WritePng(path);
}

// A wooden sign of the menu's buttons, 240 x 56 with alpha (the label is the scene's text).
bool DrawMenuSign(const std::string& path)
{
    ArtCanvas canvas(240, 56);
    Random random(4421);
    canvas.WoodBoard(2, 2, 236, 52, 10, random);
    canvas.SetColour(Brass);
    for (const double x : { 14.0, 226.0 }) {
        cairo_arc(canvas.Cr(), x, 28, 4, 0, 2 * M_PI);
        cairo_fill(canvas.Cr());
    }
    return canvas.WritePng(path);
}

// The lamp light round a sign under the pointer, 360 x 140 with alpha: bright enough to show
// well beyond the sign's edges.
bool DrawMenuSignGlow(const std::string& path)
{
    ArtCanvas canvas(360, 140);
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_scale(cr, 360.0 / 140.0, 1.0);
    canvas.Glow(70, 70, 70, LampGlow, 1.0);
    canvas.Glow(70, 70, 45, LampYellow, 0.8);
    cairo_restore(cr);
    return canvas.WritePng(path);
}

// The publisher's link logo: a brass plate with the link's name, its normal frame and its
// lit hover frame side by side, 2 x 200 x 44 with alpha.
bool DrawLinkLogo(const std::string& path)
{
    ArtCanvas canvas(400, 44);
    cairo_t* cr = canvas.Cr();
    for (int frame = 0; frame < 2; ++frame) {
        const double x = frame * 200;
        canvas.RoundedRectPath(x + 2, 2, 196, 40, 8);
        canvas.SetColour(frame == 0 ? Brass : LampYellow);
        cairo_fill_preserve(cr);
        canvas.SetColour(WoodDark);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        canvas.CentredText("example.org", x + 100, 29, "DejaVu Sans", true, 16, Ink, 0.0);
    }
    return canvas.WritePng(path);
}

} // namespace

std::vector<Picture> MainMenuPictures()
{
    return {
        { "mainmenu/pics/menu_back.png", "main menu: the lighthouse at dusk, a window on the left",
            DrawMenuBack },
        { "mainmenu/pics/sign.png", "main menu: a button's wooden sign", DrawMenuSign },
        { "mainmenu/pics/sign_glow.png", "main menu: the lamp light round a sign", DrawMenuSignGlow },
        { "images/publisher/link_logo.png", "the publisher's link logo, 2 frames", DrawLinkLogo },
        { "mainmenu/slides/yard.jpg", "main-menu slide: the yard", DrawYard },
        { "mainmenu/slides/study.jpg", "main-menu slide: the keeper's study", DrawStudyWithPendulum },
        { "mainmenu/slides/cellar.jpg", "main-menu slide: the cellar", DrawCellar },
        { "mainmenu/slides/lamp_room.jpg", "main-menu slide: the lamp room, its lamp lit",
            DrawLampRoomWithLamp },
    };
}

} // namespace Mkart
