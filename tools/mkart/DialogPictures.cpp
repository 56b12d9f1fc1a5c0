#include "DialogPictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

constexpr int kSpeakerWidth = 220;
constexpr int kSpeakerHeight = 300;

// Head, neck and shoulders of a speaker, in the lower middle of the picture.
void Bust(ArtCanvas& canvas, const Colour& coat, const Colour& skin)
{
    cairo_t* cr = canvas.Cr();
    const double cx = kSpeakerWidth / 2.0;
    // Shoulders and coat, shaded from the light on the left.
    cairo_move_to(cr, 10, kSpeakerHeight);
    cairo_curve_to(cr, 12, 215, 50, 190, cx, 188);
    cairo_curve_to(cr, 170, 190, 208, 215, 210, kSpeakerHeight);
    cairo_close_path(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(10, 0, 210, 0);
    cairo_pattern_add_color_stop_rgb(shade, 0, coat.r * 1.2, coat.g * 1.2, coat.b * 1.2);
    cairo_pattern_add_color_stop_rgb(shade, 1, coat.r * 0.6, coat.g * 0.6, coat.b * 0.6);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // Neck and head.
    canvas.SetColour(Scaled(skin, 0.8));
    cairo_rectangle(cr, cx - 16, 160, 32, 34);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, 120);
    cairo_scale(cr, 46, 56);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* face = cairo_pattern_create_radial(cx - 18, 100, 6, cx, 120, 60);
    cairo_pattern_add_color_stop_rgb(face, 0, skin.r * 1.1, skin.g * 1.1, skin.b * 1.1);
    cairo_pattern_add_color_stop_rgb(face, 1, skin.r * 0.7, skin.g * 0.7, skin.b * 0.7);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    // Eyes.
    canvas.SetColour(Ink);
    for (const double dx : { -16.0, 16.0 }) {
        cairo_arc(cr, cx + dx, 116, 3.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Lets the bust fade out towards the bottom of the picture, so that a speaker talking above the
// HUD's panels ends softly instead of at a cut.
void FadeOutBelow(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 215, 0, kSpeakerHeight);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 1);
    cairo_set_source(cr, fade);
    cairo_rectangle(cr, 0, 215, kSpeakerWidth, kSpeakerHeight - 215);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    cairo_restore(cr);
}

// The ferryman: a weathered man in an oilskin coat and a sou'wester, with a grey beard.
bool DrawFerryman(const std::string& path)
{
    ArtCanvas canvas(kSpeakerWidth, kSpeakerHeight);
    cairo_t* cr = canvas.Cr();
    const Colour skin { 0.78, 0.58, 0.44 };
    Bust(canvas, LampAmber, skin);
    const double cx = kSpeakerWidth / 2.0;
    // Beard.
    cairo_move_to(cr, cx - 40, 128);
    cairo_curve_to(cr, cx - 36, 190, cx + 36, 190, cx + 40, 128);
    cairo_curve_to(cr, cx + 20, 150, cx - 20, 150, cx - 40, 128);
    canvas.SetColour({ 0.72, 0.72, 0.70 });
    cairo_fill(cr);
    // Sou'wester: a wide brim and a rounded crown.
    cairo_save(cr);
    cairo_translate(cr, cx, 78);
    cairo_scale(cr, 78, 16);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    canvas.SetColour(Scaled(LampYellow, 0.85));
    cairo_fill(cr);
    cairo_move_to(cr, cx - 48, 80);
    cairo_curve_to(cr, cx - 46, 30, cx + 46, 30, cx + 48, 80);
    cairo_close_path(cr);
    canvas.SetColour(LampYellow);
    cairo_fill(cr);
    FadeOutBelow(canvas);
    return canvas.WritePng(path);
}

// The player: a young traveller in a dark blue coat with a turned-up collar and a wool cap.
bool DrawPlayer(const std::string& path)
{
    ArtCanvas canvas(kSpeakerWidth, kSpeakerHeight);
    cairo_t* cr = canvas.Cr();
    Bust(canvas, SeaMid, { 0.87, 0.70, 0.58 });
    const double cx = kSpeakerWidth / 2.0;
    // Collar.
    canvas.SetColour(SeaDeep);
    cairo_move_to(cr, cx - 44, 196);
    cairo_line_to(cr, cx - 20, 170);
    cairo_line_to(cr, cx, 200);
    cairo_line_to(cr, cx + 20, 170);
    cairo_line_to(cr, cx + 44, 196);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Wool cap.
    cairo_move_to(cr, cx - 47, 100);
    cairo_curve_to(cr, cx - 50, 40, cx + 50, 40, cx + 47, 100);
    cairo_close_path(cr);
    canvas.SetColour(Mix(WoodMid, Brass, 0.3));
    cairo_fill(cr);
    canvas.SetColour(WoodDark);
    cairo_rectangle(cr, cx - 48, 92, 96, 10);
    cairo_fill(cr);
    FadeOutBelow(canvas);
    return canvas.WritePng(path);
}

// The background of dialogs: the night sea's darkest blue over the whole screen.
bool DrawDialogBack(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    canvas.FillVerticalGradient(0, 0, 1024, 768, Scaled(SeaDeep, 0.6), Scaled(SeaDeep, 0.3));
    return canvas.WriteJpeg(path, 90);
}

// The mask of the yard's exchange: grey levels become the background's opacity, dark in the lit
// patch where the two speakers stand (so the yard shows through) and light towards the edges.
bool DrawDialogMask(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    cairo_t* cr = canvas.Cr();
    canvas.SetColour({ 0.8, 0.8, 0.8 });
    cairo_paint(cr);
    cairo_save(cr);
    cairo_translate(cr, 512, 420);
    cairo_scale(cr, 1.6, 1.0);
    cairo_pattern_t* patch = cairo_pattern_create_radial(0, 0, 60, 0, 0, 330);
    cairo_pattern_add_color_stop_rgb(patch, 0, 0.25, 0.25, 0.25);
    cairo_pattern_add_color_stop_rgb(patch, 1, 0.8, 0.8, 0.8);
    cairo_set_source(cr, patch);
    cairo_arc(cr, 0, 0, 330, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(patch);
    cairo_restore(cr);
    return canvas.WritePng(path);
}

} // namespace

std::vector<Picture> DialogPictures()
{
    return {
        { "images/back.jpg", "the dark background behind dialogs", DrawDialogBack },
        { "locations/lighthouse/yard/Dialogs/ferry_mask.png", "the lit patch of the ferryman's exchange",
            DrawDialogMask },
        { "locations/lighthouse/yard/Dialogs/ferryman.png", "the ferryman in his oilskins", DrawFerryman },
        { "locations/lighthouse/yard/Dialogs/player.png", "the player in a blue coat", DrawPlayer },
    };
}

} // namespace Mkart
