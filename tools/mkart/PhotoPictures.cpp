#include "PhotoPictures.h"

#include "ArtCanvas.h"
#include "HudPictures.h"
#include "Shading.h"

#include <cmath>

namespace Mkart {

using namespace Palette;

namespace {

// The dark wooden disc with its brass rim that every round HUD button sits on, 72 x 72.
void ButtonDisc(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_arc(cr, 36, 36, 33, 0, 2 * M_PI);
    canvas.SetColour(WoodDark, 0.92);
    cairo_fill_preserve(cr);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// An old bellows camera: a brass-edged box, its lens and the flash lamp on top.
bool DrawPhotoButton(const std::string& path)
{
    ArtCanvas canvas(72, 72);
    cairo_t* cr = canvas.Cr();
    ButtonDisc(canvas);
    canvas.RoundedRectPath(16, 26, 40, 26, 4);
    canvas.SetColour(Ink);
    cairo_fill_preserve(cr);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 22, 20, 12, 7);
    canvas.SetColour(Brass);
    cairo_fill(cr);
    cairo_arc(cr, 40, 39, 9, 0, 2 * M_PI);
    canvas.SetColour(Brass);
    cairo_fill(cr);
    cairo_arc(cr, 40, 39, 6, 0, 2 * M_PI);
    canvas.SetColour(SeaDeep);
    cairo_fill(cr);
    cairo_arc(cr, 38, 37, 2, 0, 2 * M_PI);
    canvas.SetColour(LampGlow, 0.9);
    cairo_fill(cr);
    canvas.Glow(28, 18, 10, LampGlow, 0.7);
    return canvas.WritePng(path);
}

// A small print on an album page: a white border round the sea under a lamp-lit sky, held by
// four dark photo corners.
void AlbumPrint(ArtCanvas& canvas, double x, double y, double w, double h)
{
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, x, y, w, h);
    canvas.SetColour({ 1, 1, 1 });
    cairo_fill(cr);
    canvas.FillVerticalGradient(x + 1.5, y + 1.5, w - 3, (h - 3) / 2, SkyDusk, LampGlow);
    canvas.FillVerticalGradient(x + 1.5, y + 1.5 + (h - 3) / 2, w - 3, (h - 3) / 2, SeaMid, SeaDeep);
    canvas.SetColour(Ink);
    for (const double cx : { x, x + w })
        for (const double cy : { y, y + h }) {
            const double dx = cx == x ? 3.5 : -3.5;
            const double dy = cy == y ? 3.5 : -3.5;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + dx, cy);
            cairo_line_to(cr, cx, cy + dy);
            cairo_close_path(cr);
        }
    cairo_fill(cr);
}

// An album lying open: its leather cover behind two cream pages, a print mounted on each.
bool DrawAlbumButton(const std::string& path)
{
    ArtCanvas canvas(72, 72);
    cairo_t* cr = canvas.Cr();
    ButtonDisc(canvas);
    canvas.RoundedRectPath(9, 19, 54, 36, 3);
    canvas.SetColour(Scaled(WoodMid, 0.75));
    cairo_fill_preserve(cr);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The pages, each rising a little towards the spine.
    cairo_move_to(cr, 12, 24);
    cairo_line_to(cr, 35, 21);
    cairo_line_to(cr, 35, 52);
    cairo_line_to(cr, 12, 51);
    cairo_close_path(cr);
    cairo_move_to(cr, 37, 21);
    cairo_line_to(cr, 60, 24);
    cairo_line_to(cr, 60, 51);
    cairo_line_to(cr, 37, 52);
    cairo_close_path(cr);
    canvas.SetColour(Paper);
    cairo_fill(cr);
    cairo_move_to(cr, 36, 21);
    cairo_line_to(cr, 36, 53);
    canvas.SetColour(Scaled(WoodDark, 0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    AlbumPrint(canvas, 15, 28, 17, 13);
    AlbumPrint(canvas, 40, 30, 17, 17);
    return canvas.WritePng(path);
}

// The keeper's portrait as a faded photograph of the screen's size, like the player's photos (the
// white border is the photos' own, Photo.xml): sepia tones, the keeper under his cap with the
// lighthouse behind him.
bool DrawPortraitPhoto(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    cairo_t* cr = canvas.Cr();
    const Colour sepiaLight = Mix(Paper, LampAmber, 0.25);
    const Colour sepiaDark = Mix(Ink, WoodMid, 0.4);
    canvas.FillVerticalGradient(0, 0, 1024, 768, sepiaLight, Mix(sepiaLight, sepiaDark, 0.45));
    // Drawn on a 480 x 600 sitting, enlarged to fill the picture's height with the keeper in the
    // middle.
    cairo_save(cr);
    cairo_translate(cr, 224, 0);
    cairo_scale(cr, 1.2, 1.2);
    // The lighthouse far behind, on the left.
    cairo_move_to(cr, 90, 330);
    cairo_line_to(cr, 100, 150);
    cairo_line_to(cr, 124, 150);
    cairo_line_to(cr, 134, 330);
    cairo_close_path(cr);
    canvas.SetColour(Mix(sepiaLight, sepiaDark, 0.3));
    cairo_fill(cr);
    canvas.Glow(112, 140, 30, LampGlow, 0.6);
    // The keeper: his coat, face, beard and cap.
    cairo_move_to(cr, 120, 524);
    cairo_curve_to(cr, 140, 380, 340, 380, 360, 524);
    cairo_close_path(cr);
    canvas.SetColour(sepiaDark);
    cairo_fill(cr);
    Ellipse(cr, 240, 290, 62, 78);
    canvas.SetColour(Mix(sepiaLight, LampAmber, 0.2));
    cairo_fill(cr);
    cairo_move_to(cr, 182, 300);
    cairo_curve_to(cr, 186, 410, 294, 410, 298, 300);
    cairo_curve_to(cr, 270, 330, 210, 330, 182, 300);
    canvas.SetColour(Mix(Paper, sepiaLight, 0.4));
    cairo_fill(cr);
    cairo_move_to(cr, 170, 240);
    cairo_curve_to(cr, 180, 170, 300, 170, 310, 240);
    cairo_close_path(cr);
    canvas.SetColour(Mix(sepiaDark, Ink, 0.5));
    cairo_fill(cr);
    cairo_rectangle(cr, 160, 236, 160, 12);
    cairo_fill(cr);
    for (const double ex : { 218.0, 262.0 }) {
        cairo_arc(cr, ex, 286, 5, 0, 2 * M_PI);
        canvas.SetColour(Ink);
        cairo_fill(cr);
    }
    canvas.CentredText("The keeper, 1911", 240, 570, "DejaVu Serif", false, 24, sepiaDark, 0);
    cairo_restore(cr);
    return canvas.WritePng(path);
}

// The white border of a print around every photo shown, 1096 x 840: the photo (1024 x 768) fills
// its clear middle; a thin grey line marks the paper's edge.
bool DrawPhotoBorder(const std::string& path)
{
    constexpr int kBorder = 36;
    ArtCanvas canvas(1024 + 2 * kBorder, 768 + 2 * kBorder);
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, 0, 0, canvas.Width(), canvas.Height());
    cairo_rectangle(cr, kBorder, kBorder, 1024, 768);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    canvas.SetColour(Mix(Paper, LampGlow, 0.3));
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_rectangle(cr, 1.5, 1.5, canvas.Width() - 3, canvas.Height() - 3);
    canvas.SetColour(Scaled(Paper, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, kBorder - 1, kBorder - 1, 1026, 770);
    canvas.SetColour(Scaled(Paper, 0.75), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// Drawn over the photo under the pointer, inside the film frame's window (256 x 176): the lamp's
// light along the photo's edges, fading to nothing a little way in, the middle left clear.
bool DrawAlbumSelect(const std::string& path)
{
    constexpr int kWidth = 256, kHeight = 176, kDepth = 16;
    ArtCanvas canvas(kWidth, kHeight);
    cairo_t* cr = canvas.Cr();
    for (int step = 0; step < kDepth; ++step) {
        const double alpha = 0.9 * (1.0 - double(step) / kDepth);
        cairo_rectangle(cr, step + 0.5, step + 0.5, kWidth - 2 * step - 1, kHeight - 2 * step - 1);
        canvas.SetColour(LampGlow, alpha * alpha);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    return canvas.WritePng(path);
}

// One frame of film around a thumbnail: 272 x 216, dark with sprocket holes along both edges and a
// clear window of 256 x 176 in the middle (the thumbnail shows through it).
bool DrawFilmTile(const std::string& path)
{
    ArtCanvas canvas(272, 216);
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, 0, 0, 272, 216);
    cairo_rectangle(cr, 8, 20, 256, 176);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    canvas.SetColour(Ink, 0.95);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int i = 0; i < 8; ++i) {
        canvas.RoundedRectPath(8 + i * 34, 5, 18, 10, 2);
        canvas.RoundedRectPath(8 + i * 34, 201, 18, 10, 2);
    }
    canvas.SetColour(Paper, 0.85);
    cairo_fill(cr);
    return canvas.WritePng(path);
}

// The strip of film with no photos on it, three frames of 272 x 216 (the strip's own size): its
// frames empty and dim.
bool DrawEmptyFilm(const std::string& path)
{
    constexpr int kWidth = 3 * 272;
    ArtCanvas canvas(kWidth, 216);
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, 0, 0, kWidth, 216);
    canvas.SetColour(Ink, 0.95);
    cairo_fill(cr);
    for (int x = 0; x < kWidth; x += 34) {
        canvas.RoundedRectPath(x + 8, 5, 18, 10, 2);
        canvas.RoundedRectPath(x + 8, 201, 18, 10, 2);
    }
    canvas.SetColour(Paper, 0.85);
    cairo_fill(cr);
    for (int x = 8; x + 256 <= kWidth; x += 272) {
        cairo_rectangle(cr, x, 20, 256, 176);
        canvas.SetColour(Scaled(SeaDeep, 0.6), 0.9);
        cairo_fill(cr);
    }
    return canvas.WritePng(path);
}

// The album's page behind the strip, 920 x 420: a leather board with a brass edge, its title
// stamped on top and a brass close mark in its top right corner.
bool DrawAlbumPage(const std::string& path)
{
    ArtCanvas canvas(920, 420);
    cairo_t* cr = canvas.Cr();
    canvas.RoundedRectPath(4, 4, 912, 412, 18);
    canvas.SetColour(Scaled(WoodMid, 0.55));
    cairo_fill_preserve(cr);
    canvas.SetColour(Brass);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    canvas.CentredText(
        "The Keeper's Photographs", 460, 56, "DejaVu Serif", true, 28, Mix(Brass, LampGlow, 0.4), 0.6);
    cairo_arc(cr, 870, 50, 22, 0, 2 * M_PI);
    canvas.SetColour(Brass);
    cairo_fill(cr);
    cairo_set_line_width(cr, 5);
    canvas.SetColour(Ink);
    cairo_move_to(cr, 860, 40);
    cairo_line_to(cr, 880, 60);
    cairo_move_to(cr, 880, 40);
    cairo_line_to(cr, 860, 60);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

} // namespace

void AppendPhotoPictures(std::vector<Picture>& pictures)
{
    pictures.push_back(
        { "guis/game_menu/photo.png", "the HUD's photo button: an old camera", DrawPhotoButton });
    pictures.push_back({ "guis/game_menu/photo_notice.png",
        "the HUD's photo button: a level asks for its photo", DrawPhotoNotice });
    pictures.push_back({ "guis/game_menu/photo_album.png",
        "the HUD's photo-album button: an open album of prints", DrawAlbumButton });
    pictures.push_back({ "locations/!Photo/film_tile.png", "the album: a frame of film", DrawFilmTile });
    pictures.push_back(
        { "locations/!Photo/film_empty.png", "the album: a strip of empty film", DrawEmptyFilm });
    pictures.push_back({ "locations/!Photo/album_page.png", "the album: its leather page", DrawAlbumPage });
    pictures.push_back({ "locations/!Photo/album_select.png", "the album: the light on the photo pointed at",
        DrawAlbumSelect });
    pictures.push_back({ "locations/!Photo/photo_border.png", "the white border of a print around photos",
        DrawPhotoBorder });
    pictures.push_back({ "locations/!Photo/photos/portrait.png",
        "the prepared photo of the keeper's portrait", DrawPortraitPhoto });
}

} // namespace Mkart
