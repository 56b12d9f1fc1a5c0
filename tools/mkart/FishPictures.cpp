#include "FishPictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <algorithm>
#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

// How one kind of fish looks.
struct FishLook {
    int celWidth;
    int celHeight;
    double length; // nose to tail tip, facing right
    double depth; // body height
    Colour back;
    Colour belly;
    Colour fin;
    bool barred; // dark wavy bars over the back
};

constexpr FishLook kHerring { 48, 20, 42, 11, { 0.32, 0.44, 0.56 }, { 0.86, 0.89, 0.90 },
    { 0.55, 0.62, 0.68 }, false };
constexpr FishLook kMackerel { 56, 22, 50, 12, { 0.12, 0.36, 0.36 }, { 0.88, 0.90, 0.84 },
    { 0.22, 0.32, 0.30 }, true };
constexpr FishLook kBream { 44, 28, 38, 19, { 0.66, 0.20, 0.14 }, { 0.98, 0.72, 0.52 }, { 0.78, 0.34, 0.22 },
    false };

constexpr int kSwimCels = 4;
constexpr int kTurnColumns = 4;
constexpr int kTurnRows = 2;

// The body outline of a fish centred on (0, 0), nose at +length / 2; the tail's tip swings by
// `swing` (a fraction of the depth) up or down.
void BodyPath(cairo_t* cr, const FishLook& look, double swing)
{
    const double half = look.length / 2;
    const double h = look.depth / 2;
    const double joint = -half + look.length * 0.22; // where the body narrows into the tail
    cairo_move_to(cr, half, 0);
    cairo_curve_to(cr, half - look.length * 0.15, -h * 1.05, joint + look.length * 0.2, -h, joint, -h * 0.22);
    const double tip = swing * look.depth;
    cairo_line_to(cr, -half, tip - h * 0.85);
    cairo_curve_to(cr, -half + 3, tip - h * 0.2, -half + 3, tip + h * 0.2, -half, tip + h * 0.85);
    cairo_line_to(cr, joint, h * 0.22);
    cairo_curve_to(cr, joint + look.length * 0.2, h, half - look.length * 0.15, h * 1.05, half, 0);
    cairo_close_path(cr);
}

// One fish in the cel whose top-left corner is (x, y): its tail beat at `swing`, its width
// squeezed by `turn` (1 facing right, -1 facing left, near 0 facing the viewer).
void DrawFish(ArtCanvas& canvas, const FishLook& look, double x, double y, double swing, double turn)
{
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, look.celWidth, look.celHeight);
    cairo_clip(cr);
    cairo_translate(cr, x + look.celWidth / 2.0, y + look.celHeight / 2.0);
    // Facing the viewer the fish keeps a little width: its round front.
    const double squeeze = std::copysign(std::max(std::fabs(turn), 0.22), turn);
    cairo_scale(cr, squeeze, 1);
    const double h = look.depth / 2;

    // The dorsal fin, then the body shaded from its dark back to its light belly.
    cairo_move_to(cr, -look.length * 0.05, -h * 0.8);
    cairo_line_to(cr, look.length * 0.02, -h * 1.45);
    cairo_line_to(cr, look.length * 0.16, -h * 0.85);
    cairo_close_path(cr);
    canvas.SetColour(look.fin);
    cairo_fill(cr);

    BodyPath(cr, look, swing);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, -h, 0, h);
    AddStop(shade, 0, look.back);
    AddStop(shade, 0.55, Mix(look.back, look.belly, 0.6));
    AddStop(shade, 1, look.belly);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    if (look.barred) {
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_set_line_width(cr, 1.6);
        canvas.SetColour(Ink, 0.7);
        for (int bar = 0; bar < 7; ++bar) {
            const double bx = -look.length * 0.28 + bar * look.length * 0.09;
            cairo_move_to(cr, bx, -h);
            cairo_curve_to(cr, bx + 3, -h * 0.6, bx - 3, -h * 0.3, bx + 1, 0);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // A silver sheen along the flank, from the light above.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -look.length * 0.25, -h * 0.05);
    cairo_curve_to(cr, 0, -h * 0.25, look.length * 0.2, -h * 0.2, look.length * 0.35, 0);
    cairo_set_line_width(cr, 1.2);
    canvas.SetColour(Paper, 0.55);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The outline, the gill line and the eye.
    cairo_set_line_width(cr, 0.9);
    canvas.SetColour(Ink, 0.6);
    cairo_stroke(cr);
    const double gill = look.length * 0.27;
    cairo_move_to(cr, gill, -h * 0.6);
    cairo_curve_to(cr, gill - 2, -h * 0.2, gill - 2, h * 0.2, gill, h * 0.6);
    cairo_stroke(cr);
    cairo_arc(cr, look.length * 0.36, -h * 0.18, std::max(1.6, look.depth * 0.12), 0, 2 * M_PI);
    canvas.SetColour(Paper);
    cairo_fill(cr);
    cairo_arc(cr, look.length * 0.365, -h * 0.18, std::max(0.9, look.depth * 0.065), 0, 2 * M_PI);
    canvas.SetColour(Ink);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The tail beat: the tip up, level, down, level.
bool DrawSwimSheet(const FishLook& look, const std::string& path)
{
    ArtCanvas canvas(look.celWidth * kSwimCels, look.celHeight);
    for (int cel = 0; cel < kSwimCels; ++cel) {
        const double swing = 0.35 * std::sin(cel * M_PI / 2);
        DrawFish(canvas, look, cel * look.celWidth, 0, swing, 1);
    }
    return canvas.WritePng(path);
}

// The turn, cel by cel in rows: from facing right through facing the viewer to facing left.
bool DrawTurnSheet(const FishLook& look, const std::string& path)
{
    ArtCanvas canvas(look.celWidth * kTurnColumns, look.celHeight * kTurnRows);
    constexpr int cels = kTurnColumns * kTurnRows;
    for (int cel = 0; cel < cels; ++cel) {
        const double angle = M_PI * (cel + 0.5) / cels;
        DrawFish(canvas, look, (cel % kTurnColumns) * look.celWidth, (cel / kTurnColumns) * look.celHeight, 0,
            std::cos(angle));
    }
    return canvas.WritePng(path);
}

} // namespace

bool DrawHerring(const std::string& path)
{
    return DrawSwimSheet(kHerring, path);
}

bool DrawHerringTurn(const std::string& path)
{
    return DrawTurnSheet(kHerring, path);
}

bool DrawMackerel(const std::string& path)
{
    return DrawSwimSheet(kMackerel, path);
}

bool DrawMackerelTurn(const std::string& path)
{
    return DrawTurnSheet(kMackerel, path);
}

bool DrawBream(const std::string& path)
{
    return DrawSwimSheet(kBream, path);
}

bool DrawBreamTurn(const std::string& path)
{
    return DrawTurnSheet(kBream, path);
}

} // namespace Mkart
