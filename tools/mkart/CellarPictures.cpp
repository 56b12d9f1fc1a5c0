#include "ScenePictures.h"

#include "ArtCanvas.h"
#include "Shading.h"

#include <array>
#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

constexpr Colour Stone { 0.353, 0.345, 0.314 };
constexpr Colour Moss { 0.227, 0.306, 0.184 };

// Rough stone blocks in courses over the whole wall, each shaded from its lit upper left.
void StoneWall(ArtCanvas& canvas, double height, Random& random)
{
    cairo_t* cr = canvas.Cr();
    constexpr double course = 64;
    for (int row = 0; row * course < height; ++row) {
        const double y = row * course;
        double x = row % 2 == 0 ? -40 : -90;
        while (x < canvas.Width()) {
            const double w = random.Range(90, 150);
            const double shade = random.Range(0.75, 1.1);
            cairo_pattern_t* block = cairo_pattern_create_linear(x, y, x + w, y + course);
            AddStop(block, 0, Scaled(Stone, shade * 1.15));
            AddStop(block, 1, Scaled(Stone, shade * 0.7));
            canvas.RoundedRectPath(x + 3, y + 3, w - 6, course - 6, 9);
            FillWith(cr, block);
            x += w;
        }
    }
}

struct Stop {
    Colour colour;
    double alpha;
};

// Paints the whole picture with a radial gradient about (cx, cy): inner up to r0, outer from r1.
void PaintRadial(
    cairo_t* cr, double cx, double cy, double r0, double r1, const Stop& inner, const Stop& outer)
{
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    AddStop(pattern, 0, inner.colour, inner.alpha);
    AddStop(pattern, 1, outer.colour, outer.alpha);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
}

} // namespace

void FloatingKey(ArtCanvas& canvas, double x, double y, double scale)
{
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_rotate(cr, -0.3);
    cairo_set_line_width(cr, 9);
    canvas.SetColour(Palette::Brass);
    cairo_arc(cr, -38, 0, 18, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_rectangle(cr, -20, -5, 70, 10);
    cairo_rectangle(cr, 34, 5, 8, 14);
    cairo_rectangle(cr, 46, 5, 6, 10);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The glass of the tank in the back wall: the fish of the level swim in it, over 300..900 x
// 380..640, so its middle is kept clear of weed and stones.
constexpr double kTankLeft = 280, kTankTop = 348, kTankRight = 918, kTankBottom = 664;
constexpr double kWaterTop = 368;

void Tank(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    // The stone surround and the wooden frame with brass corners.
    canvas.RoundedRectPath(
        kTankLeft - 30, kTankTop - 30, kTankRight - kTankLeft + 60, kTankBottom - kTankTop + 56, 8);
    cairo_pattern_t* surround
        = cairo_pattern_create_linear(kTankLeft - 30, kTankTop - 30, kTankRight + 30, kTankBottom + 30);
    AddStop(surround, 0, Scaled(Stone, 1.3));
    AddStop(surround, 1, Scaled(Stone, 0.5));
    FillWith(cr, surround);
    Random planks(31);
    canvas.WoodBoard(kTankLeft - 18, kTankTop - 18, kTankRight - kTankLeft + 36, 18, 3, planks);
    canvas.WoodBoard(kTankLeft - 18, kTankBottom, kTankRight - kTankLeft + 36, 20, 3, planks);
    canvas.WoodBoard(kTankLeft - 18, kTankTop - 18, 18, kTankBottom - kTankTop + 38, 3, planks);
    canvas.WoodBoard(kTankRight, kTankTop - 18, 18, kTankBottom - kTankTop + 38, 3, planks);
    for (const double x : { kTankLeft - 9, kTankRight + 9 }) {
        for (const double y : { kTankTop - 9, kTankBottom + 10 }) {
            canvas.SetColour(Brass);
            cairo_arc(cr, x, y, 6, 0, 2 * M_PI);
            cairo_fill(cr);
            canvas.SetColour(LampGlow, 0.7);
            cairo_arc(cr, x - 2, y - 2, 2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    cairo_save(cr);
    cairo_rectangle(cr, kTankLeft, kTankTop, kTankRight - kTankLeft, kTankBottom - kTankTop);
    cairo_clip(cr);
    // Air over the water, then the water: lit from above, deepening to the bottom.
    canvas.FillVerticalGradient(kTankLeft, kTankTop, kTankRight - kTankLeft, kWaterTop - kTankTop,
        Scaled(SeaDeep, 0.5), Scaled(SeaMid, 0.6));
    cairo_pattern_t* water = cairo_pattern_create_linear(0, kWaterTop, 0, kTankBottom);
    AddStop(water, 0, Mix(SeaLight, Moss, 0.25));
    AddStop(water, 0.45, Mix(SeaMid, Moss, 0.2));
    AddStop(water, 1, Scaled(SeaDeep, 0.8));
    cairo_rectangle(cr, kTankLeft, kWaterTop, kTankRight - kTankLeft, kTankBottom - kWaterTop);
    FillWith(cr, water);
    // Shafts of the window's light slanting down through the water from the upper left.
    for (int i = 0; i < 5; ++i) {
        const double x = kTankLeft + 40 + i * 120 + random.Range(-20, 20);
        cairo_move_to(cr, x, kWaterTop);
        cairo_line_to(cr, x + 36, kWaterTop);
        cairo_line_to(cr, x + 150, kTankBottom);
        cairo_line_to(cr, x + 90, kTankBottom);
        cairo_close_path(cr);
        cairo_pattern_t* shaft = cairo_pattern_create_linear(0, kWaterTop, 0, kTankBottom);
        AddStop(shaft, 0, LampGlow, 0.12);
        AddStop(shaft, 1, LampGlow, 0);
        FillWith(cr, shaft);
    }
    // Ripples of light on the surface.
    for (int i = 0; i < 50; ++i) {
        const double x = random.Range(kTankLeft, kTankRight), y = kWaterTop + random.Range(2, 40);
        const double w = random.Range(10, 30);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + w / 3, y - 2, x + 2 * w / 3, y + 2, x + w, y);
        canvas.SetColour(Mix(SeaLight, LampGlow, 0.4), random.Range(0.1, 0.3));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, kTankLeft, kWaterTop);
    cairo_line_to(cr, kTankRight, kWaterTop);
    canvas.SetColour(Mix(SeaLight, Paper, 0.5), 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The sandy bottom with pebbles, and weed and stones only at the two ends.
    cairo_move_to(cr, kTankLeft, kTankBottom - 30);
    for (double x = kTankLeft; x <= kTankRight; x += 20)
        cairo_line_to(cr, x, kTankBottom - 28 + 6 * std::sin(x / 40));
    cairo_line_to(cr, kTankRight, kTankBottom);
    cairo_line_to(cr, kTankLeft, kTankBottom);
    cairo_close_path(cr);
    cairo_pattern_t* sand = cairo_pattern_create_linear(0, kTankBottom - 34, 0, kTankBottom);
    AddStop(sand, 0, Mix(WoodLight, SeaMid, 0.35));
    AddStop(sand, 1, Mix(WoodMid, SeaDeep, 0.5));
    FillWith(cr, sand);
    for (int i = 0; i < 60; ++i) {
        const double x = random.Range(kTankLeft, kTankRight),
                     y = random.Range(kTankBottom - 24, kTankBottom - 2);
        const double r = random.Range(1.5, 4);
        canvas.SetColour(Mix(Stone, SeaMid, random.Range(0.2, 0.6)));
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        canvas.SetColour(SeaLight, 0.35);
        cairo_arc(cr, x - r * 0.3, y - r * 0.3, r * 0.35, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    for (const double base : { kTankLeft + 22, kTankLeft + 52, kTankRight - 26, kTankRight - 58 }) {
        for (int blade = 0; blade < 5; ++blade) {
            const double x = base + random.Range(-10, 10), h = random.Range(110, 230);
            cairo_move_to(cr, x, kTankBottom - 10);
            cairo_curve_to(cr, x + random.Range(-30, 30), kTankBottom - h * 0.4, x + random.Range(-30, 30),
                kTankBottom - h * 0.7, x + random.Range(-16, 16), kTankBottom - h);
            canvas.SetColour(Mix(Moss, SeaLight, random.Range(0, 0.35)), 0.9);
            cairo_set_line_width(cr, random.Range(3, 6));
            cairo_stroke(cr);
        }
    }
    for (const auto& [x, rx] : { std::pair { kTankLeft + 36, 34.0 }, { kTankRight - 40, 40.0 } }) {
        cairo_save(cr);
        cairo_translate(cr, x, kTankBottom - 16);
        cairo_scale(cr, rx, 20);
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
        cairo_pattern_t* rock = cairo_pattern_create_linear(x - rx, kTankBottom - 36, x + rx, kTankBottom);
        AddStop(rock, 0, Mix(Stone, SeaLight, 0.3));
        AddStop(rock, 1, Scaled(Stone, 0.4));
        FillWith(cr, rock);
    }
    // Bubbles rising in a column at the right.
    for (int i = 0; i < 16; ++i) {
        const double y = kWaterTop + 10 + i * 18 + random.Range(-5, 5),
                     x = kTankRight - 90 + std::sin(i * 0.9) * 5;
        cairo_arc(cr, x, y, 1.5 + (i % 3), 0, 2 * M_PI);
        canvas.SetColour(Paper, 0.45);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // The glass: faint reflections slanting from the upper left.
    for (const double x : { kTankLeft + 30.0, kTankLeft + 70.0, kTankRight - 220.0 }) {
        cairo_move_to(cr, x, kTankTop);
        cairo_line_to(cr, x + 30, kTankTop);
        cairo_line_to(cr, x - 90, kTankBottom);
        cairo_line_to(cr, x - 120, kTankBottom);
        cairo_close_path(cr);
        canvas.SetColour(Paper, 0.05);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The window grate high on the left wall, the only daylight of the cellar.
void Window(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    canvas.RoundedRectPath(120, 70, 130, 70, 6);
    canvas.SetColour(Scaled(Stone, 0.4));
    cairo_fill(cr);
    canvas.RoundedRectPath(128, 78, 114, 54, 4);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 78, 0, 132);
    AddStop(sky, 0, Mix(SeaMid, SkyDusk, 0.3));
    AddStop(sky, 1, SkyDusk);
    FillWith(cr, sky);
    for (double x = 146; x < 240; x += 19) {
        cairo_rectangle(cr, x, 78, 5, 54);
        canvas.SetColour(Ink);
        cairo_fill(cr);
    }
    // Its light falling across the cellar to the lower right.
    cairo_move_to(cr, 128, 132);
    cairo_line_to(cr, 242, 132);
    cairo_line_to(cr, 640, 768);
    cairo_line_to(cr, 330, 768);
    cairo_close_path(cr);
    cairo_pattern_t* light = cairo_pattern_create_linear(180, 132, 480, 768);
    AddStop(light, 0, SkyDusk, 0.22);
    AddStop(light, 1, SkyDusk, 0);
    FillWith(cr, light);
}

// The vault: darkness gathering under the ceiling and in the corners.
void Vault(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 1024, 0);
    cairo_line_to(cr, 1024, 90);
    cairo_curve_to(cr, 760, 20, 264, 20, 0, 90);
    cairo_close_path(cr);
    canvas.SetColour(Ink, 0.75);
    cairo_fill(cr);
    cairo_pattern_t* corners = cairo_pattern_create_radial(480, 420, 250, 512, 420, 760);
    AddStop(corners, 0, Ink, 0);
    AddStop(corners, 1, Ink, 0.7);
    cairo_set_source(cr, corners);
    cairo_paint(cr);
    cairo_pattern_destroy(corners);
}

// The flagstone floor in front of the tank.
void Floor(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    canvas.FillVerticalGradient(0, 684, 1024, 84, Scaled(Stone, 0.8), Scaled(Stone, 0.4));
    for (int row = 0; row < 3; ++row) {
        const double y = 684 + row * 28;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 1024, y);
        for (double x = (row % 2) * 60; x < 1024; x += 120 + row * 20) {
            cairo_move_to(cr, x + (x - 512) * 0.1 * row, y);
            cairo_line_to(cr, x + (x - 512) * 0.1 * (row + 1), y + 28);
        }
        canvas.SetColour(Ink, 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 12; ++i) {
        canvas.Glow(random.Range(0, 1024), random.Range(690, 760), random.Range(20, 50), SeaLight, 0.08);
    }
}

// The steep wooden stairs in the upper right, up to the trapdoor of the study.
void Stairs(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, 860, 60);
    cairo_line_to(cr, 1024, 60);
    cairo_line_to(cr, 1024, 350);
    cairo_line_to(cr, 860, 350);
    cairo_close_path(cr);
    canvas.SetColour(Ink, 0.55);
    cairo_fill(cr);
    for (int step = 0; step < 7; ++step) {
        const double y = 330 - step * 42;
        canvas.WoodBoard(856 + step * 10, y, 170 - step * 10, 16, 3, random);
        cairo_rectangle(cr, 856 + step * 10, y + 16, 170 - step * 10, 6);
        canvas.SetColour(Ink, 0.5);
        cairo_fill(cr);
    }
    // The stringer and the trapdoor's light at the top.
    cairo_move_to(cr, 846, 352);
    cairo_line_to(cr, 930, 40);
    canvas.SetColour(WoodDark);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    canvas.Glow(960, 40, 80, LampYellow, 0.4);
}

bool DrawCellar(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    cairo_t* cr = canvas.Cr();
    Random random(0xCE11A2);
    canvas.SetColour(Ink);
    cairo_paint(cr);
    StoneWall(canvas, 700, random);
    // Damp and moss seeping down the stones.
    for (int i = 0; i < 70; ++i) {
        canvas.Glow(random.Range(0, 1024), random.Range(80, 700), random.Range(8, 22), Moss, 0.35);
    }
    Window(canvas);
    Tank(canvas, random);
    Floor(canvas, random);
    Stairs(canvas, random);
    // The iron hook the net hangs from (the net and the floating key are objects of their own,
    // drawn over this picture: the player takes the one and catches the other).
    cairo_move_to(cr, 150, 318);
    cairo_line_to(cr, 172, 318);
    canvas.SetColour(Ink);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_arc(cr, 160, 330, 8, -M_PI / 2, M_PI);
    canvas.SetColour(Scaled(Stone, 0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Vault(canvas);
    return canvas.WriteJpeg(path, 90);
}

bool DrawCellarFront(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    cairo_t* cr = canvas.Cr();
    Random random(0xA2C4);
    // The near arch the cellar is seen through: two rough pillars and the vault's edge, dark,
    // with a faint rim where the window's light catches the stones.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 1024, 0);
    cairo_line_to(cr, 1024, 768);
    cairo_line_to(cr, 994, 768);
    cairo_line_to(cr, 994, 120);
    cairo_curve_to(cr, 900, 36, 700, 20, 512, 20);
    cairo_curve_to(cr, 324, 20, 124, 36, 48, 120);
    cairo_line_to(cr, 48, 768);
    cairo_line_to(cr, 0, 768);
    cairo_close_path(cr);
    cairo_pattern_t* stone = cairo_pattern_create_linear(0, 0, 1024, 0);
    AddStop(stone, 0, Scaled(Stone, 0.45));
    AddStop(stone, 0.5, Scaled(Stone, 0.3));
    AddStop(stone, 1, Scaled(Stone, 0.2));
    cairo_set_source(cr, stone);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(stone);
    cairo_save(cr);
    cairo_clip(cr);
    for (double y = 0; y < 768; y += 46) {
        for (const double x : { 0.0, 994.0 }) {
            cairo_rectangle(cr, x + 2, y + 2 + random.Range(-3, 3), 44, 40);
            canvas.SetColour(Ink, 0.45);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
    cairo_move_to(cr, 48, 768);
    cairo_line_to(cr, 48, 120);
    cairo_curve_to(cr, 124, 36, 324, 20, 512, 20);
    canvas.SetColour(SkyDusk, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Cobwebs in the arch's corners.
    for (const auto& [x, y, side] : { std::array<double, 3> { 48, 120, 1 }, { 994, 120, -1 } }) {
        for (int strand = 0; strand < 6; ++strand) {
            const double a = strand * 0.28;
            cairo_move_to(cr, x, y - 20);
            cairo_line_to(cr, x + side * 110 * std::cos(a), y - 20 + 110 * std::sin(a) * 0.8);
        }
        for (int ring = 1; ring <= 4; ++ring) {
            const double r = ring * 24;
            cairo_move_to(cr, x + side * r, y - 20);
            for (int strand = 1; strand < 6; ++strand) {
                const double a = strand * 0.28;
                cairo_line_to(cr, x + side * r * std::cos(a), y - 20 + r * std::sin(a) * 0.8);
            }
        }
        canvas.SetColour(Paper, 0.22);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    return canvas.WritePng(path);
}

bool DrawCellarDark(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    // Near black, a little less dense in the middle, where the eyes make out the shapes.
    cairo_t* cr = canvas.Cr();
    PaintRadial(cr, 512, 420, 80, 700, { { 0.02, 0.03, 0.06 }, 0.93 }, { { 0, 0, 0.02 }, 0.98 });
    // The study's light falls through the open trapdoor down the stairs, the only way out: the
    // darkness thins over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    PaintRadial(cr, 945, 150, 30, 200, { { 0, 0, 0 }, 0.65 }, { { 0, 0, 0 }, 0 });
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    return canvas.WritePng(path);
}

bool DrawOrbMask(const std::string& path)
{
    ArtCanvas canvas(128, 128);
    canvas.SetColour({ 1, 1, 1 });
    cairo_paint(canvas.Cr());
    // Black opens the window: a round hole with a soft rim.
    PaintRadial(canvas.Cr(), 64, 64, 30, 63, { { 0, 0, 0 }, 1 }, { { 0, 0, 0 }, 0 });
    return canvas.WritePng(path);
}

bool DrawColorOrb(const std::string& path)
{
    ArtCanvas canvas(128, 128);
    // White (tinted by the overlay's colour when drawn), see-through in a soft round hole.
    PaintRadial(canvas.Cr(), 64, 64, 30, 64, { { 1, 1, 1 }, 0 }, { { 1, 1, 1 }, 1 });
    return canvas.WritePng(path);
}

bool DrawRay(const std::string& path)
{
    // A vertical beam 512 long, centred on the picture: narrow at the emitter (bottom), wide at
    // the orb (top), brightest along its axis.
    ArtCanvas canvas(96, 512);
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, 44, 512);
    cairo_line_to(cr, 52, 512);
    cairo_line_to(cr, 90, 0);
    cairo_line_to(cr, 6, 0);
    cairo_close_path(cr);
    cairo_pattern_t* across = cairo_pattern_create_linear(6, 0, 90, 0);
    AddStop(across, 0, LampGlow, 0);
    AddStop(across, 0.5, LampGlow, 0.5);
    AddStop(across, 1, LampGlow, 0);
    FillWith(cr, across);
    return canvas.WritePng(path);
}

bool DrawOrb(const std::string& path)
{
    ArtCanvas canvas(64, 64);
    canvas.Glow(32, 32, 32, LampYellow, 0.7);
    canvas.Glow(32, 32, 14, LampGlow, 1);
    return canvas.WritePng(path);
}

} // namespace Mkart
