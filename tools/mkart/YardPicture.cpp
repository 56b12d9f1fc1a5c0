#include "ArtCanvas.h"
#include "Shading.h"
#include "YardPictures.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Mkart {

namespace {

using namespace Palette;
using namespace YardGround;

// The yard seen from the shore at dusk; the sun is low on the left, so everything is lit from the
// upper left and throws its shadow to the lower right.
constexpr double kHorizon = 250;
constexpr double kSunX = 90, kSunY = 226;
// The lighthouse: its walls taper from the ground to the top of the picture; the door's click
// shape is 452..572 x 150..370.
constexpr double kTowerLeftTop = 404, kTowerRightTop = 620, kTowerLeftFoot = 372, kTowerRightFoot = 652;
constexpr double kTowerFoot = 372;
constexpr double kDoorLeft = 452, kDoorRight = 572, kDoorTop = 150, kDoorBottom = 370;
// The net hangs between two posts on the right; the boat lies beached below them.
constexpr double kPostLeftX = 780, kPostRightX = 1000, kPostTop = 262, kPostFoot = 482;
// The middle of the tide pool among the stones at the lower left.
constexpr double kPoolX = 170, kPoolY = 600;

constexpr Colour Grass { 0.478, 0.490, 0.259 };
constexpr Colour Iron { 0.196, 0.227, 0.259 };

double ShoreY(double x)
{
    return 336 + 6 * std::sin(x / 57) + 3 * std::sin(x / 23 + 1);
}

const HiddenFind& Find(std::string_view name)
{
    return *std::find_if(
        YardFinds().begin(), YardFinds().end(), [name](const HiddenFind& f) { return name == f.name; });
}

// A boulder round (cx, cy): an irregular rounded outline, lit on its upper left, dark at its foot,
// with a few cracks and a patch of lichen, and its shadow on the ground to the lower right.
void Rock(
    ArtCanvas& canvas, double cx, double cy, double rx, double ry, Random& random, const Colour& tone = Stone)
{
    cairo_t* cr = canvas.Cr();
    constexpr int kPoints = 11;
    double radius[kPoints];
    for (double& r : radius)
        r = random.Range(0.82, 1.08);
    const auto outline = [&](double dx, double dy, double grow) {
        cairo_new_sub_path(cr);
        for (int i = 0; i <= kPoints; ++i) {
            const int k = i % kPoints;
            const double a = 2 * M_PI * k / kPoints;
            // The underside is flattened where the rock sits on the ground.
            const double sy = std::sin(a) > 0 ? 0.55 : 1;
            const double x = cx + dx + std::cos(a) * rx * radius[k] * grow;
            const double y = cy + dy + std::sin(a) * ry * radius[k] * sy * grow;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else {
                const double pa = 2 * M_PI * (k - 0.5) / kPoints;
                const double pr = (radius[k] + radius[(k + kPoints - 1) % kPoints]) * 0.5 * 1.06 * grow;
                const double psy = std::sin(pa) > 0 ? 0.55 : 1;
                cairo_curve_to(cr, cx + dx + std::cos(pa) * rx * pr, cy + dy + std::sin(pa) * ry * pr * psy,
                    cx + dx + std::cos(pa) * rx * pr, cy + dy + std::sin(pa) * ry * pr * psy, x, y);
            }
        }
        cairo_close_path(cr);
    };
    // The shadow, soft, thrown to the lower right.
    for (int i = 0; i < 4; ++i) {
        outline(rx * 0.25 + i * 2, ry * 0.25, 1 + i * 0.04);
        canvas.SetColour(Ink, 0.09);
        cairo_fill(cr);
    }
    outline(0, 0, 1);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_pattern_t* body
        = cairo_pattern_create_radial(cx - rx * 0.45, cy - ry * 0.55, rx * 0.1, cx, cy, rx * 1.3);
    AddStop(body, 0, Mix(tone, SkyDusk, 0.45));
    AddStop(body, 0.45, tone);
    AddStop(body, 1, Scaled(tone, 0.35));
    FillWith(cr, body);
    for (int i = 0; i < 3; ++i) {
        const double x = cx + random.Range(-0.5, 0.5) * rx, y = cy + random.Range(-0.6, 0.2) * ry;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + random.Range(-0.3, 0.3) * rx, y + random.Range(0.15, 0.4) * ry);
        canvas.SetColour(Ink, 0.35);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 5; ++i) {
        canvas.SetColour(Mix(Grass, Paper, 0.3), random.Range(0.15, 0.35));
        Ellipse(cr, cx + random.Range(-0.6, 0.2) * rx, cy + random.Range(-0.7, -0.1) * ry,
            rx * random.Range(0.05, 0.14), ry * random.Range(0.04, 0.1));
        cairo_fill(cr);
    }
    // The warm rim where the low sun touches it.
    outline(0, 0, 1);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_clip(cr);
    outline(-2.5, -2.5, 1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, cx - rx * 2, cy - ry * 2, rx * 4, ry * 4);
    canvas.SetColour(SkyDusk, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Sand drifted over something lying at (x, y): a low mound `half` wide each way, its crest lit by the
// dusk, fading into the sand round it.
void SandDrift(ArtCanvas& canvas, double x, double y, double half)
{
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, x - half, y + half * 0.45);
    cairo_curve_to(
        cr, x - half * 0.5, y - half * 0.1, x + half * 0.4, y - half * 0.15, x + half, y + half * 0.45);
    cairo_close_path(cr);
    cairo_pattern_t* mound = cairo_pattern_create_linear(0, y - half * 0.15, 0, y + half * 0.45);
    AddStop(mound, 0, Mix(Sand, SkyDusk, 0.3));
    AddStop(mound, 0.6, Sand, 0.9);
    AddStop(mound, 1, Scaled(Sand, 0.85), 0);
    FillWith(cr, mound);
}

// A tuft of dune grass: thin blades fanning up from a root at (x, y).
void GrassTuft(ArtCanvas& canvas, double x, double y, double height, Random& random)
{
    cairo_t* cr = canvas.Cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 14; ++i) {
        const double lean = random.Range(-0.7, 0.7);
        const double h = height * random.Range(0.55, 1.0);
        const double tipX = x + lean * h * 0.8, tipY = y - h * std::cos(lean * 0.7);
        cairo_move_to(cr, x + random.Range(-4, 4), y);
        cairo_curve_to(cr, x + lean * h * 0.2, y - h * 0.5, tipX - lean * 4, tipY + 6, tipX, tipY);
        const bool lit = lean < 0;
        canvas.SetColour(lit ? Mix(Grass, SkyDusk, 0.4) : Scaled(Grass, 0.6), 0.95);
        cairo_set_line_width(cr, random.Range(1.2, 2.2));
        cairo_stroke(cr);
    }
}

void DrawSky(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHorizon);
    AddStop(sky, 0, Scaled(SeaMid, 0.75));
    AddStop(sky, 0.45, Mix(SeaLight, SkyDusk, 0.35));
    AddStop(sky, 0.85, SkyDusk);
    AddStop(sky, 1, Mix(SkyDusk, LampGlow, 0.5));
    cairo_rectangle(cr, 0, 0, 1024, kHorizon);
    FillWith(cr, sky);
    canvas.Glow(kSunX, kSunY, 260, LampGlow, 0.45);
    canvas.Glow(kSunX, kSunY, 60, LampGlow, 0.9);
    canvas.SetColour(LampGlow);
    cairo_arc(cr, kSunX, kSunY, 20, 0, 2 * M_PI);
    cairo_fill(cr);
    // Long clouds, lit underneath by the low sun, darker towards the top of the sky.
    for (int i = 0; i < 9; ++i) {
        const double y = random.Range(40, 200), x = random.Range(-100, 1000), w = random.Range(120, 300);
        const double h = random.Range(8, 16);
        const double near = y / 200;
        for (int puff = 0; puff < 5; ++puff) {
            const double px = x + w * puff / 5.0 + random.Range(0, 20), py = y + random.Range(-4, 4);
            Ellipse(cr, px, py, w * 0.16, h);
        }
        cairo_pattern_t* cloud = cairo_pattern_create_linear(0, y - h, 0, y + h);
        AddStop(cloud, 0, Mix(SeaMid, SeaLight, 0.3 + 0.3 * near), 0.55);
        AddStop(cloud, 1, Mix(SkyDusk, LampGlow, 0.3), 0.7 * near + 0.2);
        FillWith(cr, cloud);
    }
}

void DrawSea(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* sea = cairo_pattern_create_linear(0, kHorizon, 0, 350);
    AddStop(sea, 0, Mix(SeaMid, SkyDusk, 0.25));
    AddStop(sea, 0.5, SeaMid);
    AddStop(sea, 1, Mix(SeaMid, SeaLight, 0.3));
    cairo_rectangle(cr, 0, kHorizon, 1024, 110);
    FillWith(cr, sea);
    // The far headland on the right, blue with distance.
    cairo_move_to(cr, 700, kHorizon + 1);
    cairo_curve_to(cr, 760, 236, 820, 226, 880, 228);
    cairo_curve_to(cr, 940, 224, 990, 232, 1024, 230);
    cairo_line_to(cr, 1024, kHorizon + 1);
    cairo_close_path(cr);
    canvas.SetColour(Mix(SeaMid, SkyDusk, 0.3));
    cairo_fill(cr);
    // The sun's path on the water and the swell.
    for (int i = 0; i < 120; ++i) {
        const double depth = std::pow(random.Range(0, 1), 1.3);
        const double y = kHorizon + 2 + depth * 90;
        const double x = kSunX + random.Range(-1, 1) * (20 + depth * 140);
        const double length = 4 + depth * random.Range(6, 22);
        canvas.SetColour(i % 3 == 0 ? LampGlow : SkyDusk, random.Range(0.35, 0.8));
        cairo_set_line_width(cr, 1 + depth);
        cairo_move_to(cr, x - length / 2, y);
        cairo_line_to(cr, x + length / 2, y);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 110; ++i) {
        const double depth = random.Range(0, 1);
        const double y = kHorizon + 4 + depth * 88, x = random.Range(0, 1024);
        const double length = 10 + depth * 30;
        canvas.SetColour(SeaLight, 0.25);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + length / 3, y - 2, x + 2 * length / 3, y - 2, x + length, y);
        cairo_stroke(cr);
    }
}

void DrawBeach(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    // The wet band at the water's edge, then dry sand, warmer where the sun reaches it.
    cairo_move_to(cr, 0, ShoreY(0));
    for (double x = 0; x <= 1024; x += 8)
        cairo_line_to(cr, x, ShoreY(x));
    cairo_line_to(cr, 1024, 768);
    cairo_line_to(cr, 0, 768);
    cairo_close_path(cr);
    cairo_pattern_t* sand = cairo_pattern_create_linear(0, 330, 0, 768);
    AddStop(sand, 0, WetSand);
    AddStop(sand, 0.08, Mix(WetSand, Sand, 0.6));
    AddStop(sand, 0.3, Sand);
    AddStop(sand, 1, Scaled(Sand, 0.62));
    FillWith(cr, sand);
    cairo_pattern_t* warm = cairo_pattern_create_radial(kSunX, 340, 20, kSunX, 340, 700);
    AddStop(warm, 0, SkyDusk, 0.35);
    AddStop(warm, 1, SkyDusk, 0);
    cairo_rectangle(cr, 0, 330, 1024, 438);
    FillWith(cr, warm);
    // The foam line.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, 0, ShoreY(0) - pass * 3);
        for (double x = 0; x <= 1024; x += 8)
            cairo_line_to(cr, x, ShoreY(x) - pass * 3 + std::sin(x / 9) * 1.2);
        canvas.SetColour(Paper, pass == 0 ? 0.7 : 0.35);
        cairo_set_line_width(cr, pass == 0 ? 2.2 : 1.2);
        cairo_stroke(cr);
    }
    // Shingle and ripples, larger and sparser nearer the viewer.
    for (int i = 0; i < 700; ++i) {
        const double depth = random.Range(0, 1);
        const double y = 350 + depth * depth * 418, x = random.Range(0, 1024);
        const double r = 1 + (y - 340) / 90 * random.Range(0.5, 1.5);
        const Colour c = Mix(Sand, i % 4 == 0 ? Stone : WoodMid, random.Range(0.2, 0.6));
        canvas.SetColour(Ink, 0.18);
        Ellipse(cr, x + r * 0.4, y + r * 0.3, r, r * 0.6);
        cairo_fill(cr);
        canvas.SetColour(c);
        Ellipse(cr, x, y, r, r * 0.6);
        cairo_fill(cr);
        canvas.SetColour(LampGlow, 0.3);
        Ellipse(cr, x - r * 0.3, y - r * 0.25, r * 0.4, r * 0.22);
        cairo_fill(cr);
    }
    for (int i = 0; i < 40; ++i) {
        const double y = random.Range(380, 740), x = random.Range(0, 1024), w = 20 + (y - 340) / 6;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + w / 3, y - 2.5, x + 2 * w / 3, y - 2.5, x + w, y);
        canvas.SetColour(Scaled(Sand, 0.7), 0.35);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

void DrawTower(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    // The shadow of the tower across the sand to the right.
    cairo_move_to(cr, kTowerRightFoot - 40, kTowerFoot + 4);
    cairo_curve_to(cr, 760, kTowerFoot + 20, 840, kTowerFoot + 50, 880, kTowerFoot + 80);
    cairo_curve_to(cr, 820, kTowerFoot + 110, 700, kTowerFoot + 90, 560, kTowerFoot + 24);
    cairo_close_path(cr);
    cairo_pattern_t* towerShadow = cairo_pattern_create_linear(kTowerRightFoot, 0, 880, 0);
    AddStop(towerShadow, 0, Ink, 0.28);
    AddStop(towerShadow, 1, Ink, 0);
    FillWith(cr, towerShadow);

    cairo_move_to(cr, kTowerLeftTop, 0);
    cairo_line_to(cr, kTowerRightTop, 0);
    cairo_line_to(cr, kTowerRightFoot, kTowerFoot);
    cairo_line_to(cr, kTowerLeftFoot, kTowerFoot);
    cairo_close_path(cr);
    cairo_pattern_t* wall = cairo_pattern_create_linear(kTowerLeftFoot, 0, kTowerRightFoot, 0);
    AddStop(wall, 0, Mix(Paper, SkyDusk, 0.45));
    AddStop(wall, 0.3, Paper);
    AddStop(wall, 0.75, Scaled(Paper, 0.7));
    AddStop(wall, 1, Mix(Scaled(Paper, 0.45), SeaMid, 0.25));
    FillWith(cr, wall);
    // Courses of whitewashed stone, and the weather stains running down from them.
    for (double y = 18; y < kTowerFoot; y += 26) {
        const double t = y / kTowerFoot;
        const double left = kTowerLeftTop + (kTowerLeftFoot - kTowerLeftTop) * t;
        const double right = kTowerRightTop + (kTowerRightFoot - kTowerRightTop) * t;
        cairo_move_to(cr, left, y);
        cairo_curve_to(cr, left + 60, y + 3, right - 60, y + 3, right, y);
        canvas.SetColour(Scaled(Paper, 0.55), 0.35);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 26; ++i) {
        const double x = random.Range(kTowerLeftTop + 10, kTowerRightTop - 10), y = random.Range(0, 300);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + random.Range(-2, 2), y + random.Range(20, 70));
        canvas.SetColour(Mix(Stone, WoodMid, 0.4), random.Range(0.08, 0.2));
        cairo_set_line_width(cr, random.Range(2, 6));
        cairo_stroke(cr);
    }
    // The stone plinth at its foot.
    cairo_rectangle(cr, kTowerLeftFoot - 16, kTowerFoot - 22, kTowerRightFoot - kTowerLeftFoot + 32, 30);
    cairo_pattern_t* plinth = cairo_pattern_create_linear(kTowerLeftFoot, 0, kTowerRightFoot, 0);
    AddStop(plinth, 0, Mix(Stone, SkyDusk, 0.35));
    AddStop(plinth, 1, Scaled(Stone, 0.5));
    FillWith(cr, plinth);
    for (double x = kTowerLeftFoot - 16; x < kTowerRightFoot + 16; x += 44) {
        cairo_move_to(cr, x, kTowerFoot - 22);
        cairo_line_to(cr, x, kTowerFoot + 8);
    }
    cairo_move_to(cr, kTowerLeftFoot - 16, kTowerFoot - 22);
    cairo_line_to(cr, kTowerRightFoot + 16, kTowerFoot - 22);
    canvas.SetColour(Ink, 0.45);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // A small window above the door, dark with the lamp-lit room far inside.
    canvas.RoundedRectPath(496, 40, 32, 52, 14);
    canvas.SetColour(Scaled(Stone, 0.6));
    cairo_fill(cr);
    canvas.RoundedRectPath(500, 44, 24, 44, 11);
    canvas.SetColour(Scaled(SeaDeep, 0.8));
    cairo_fill(cr);
    canvas.Glow(512, 74, 14, LampYellow, 0.5);

    // The door: an arched frame of stone, the planked door, its iron straps and brass handle.
    const auto arch = [cr](double left, double right, double top, double bottom) {
        const double r = (right - left) / 2;
        cairo_move_to(cr, left, bottom);
        cairo_line_to(cr, left, top + r);
        cairo_arc(cr, left + r, top + r, r, M_PI, 2 * M_PI);
        cairo_line_to(cr, right, bottom);
        cairo_close_path(cr);
    };
    arch(kDoorLeft - 12, kDoorRight + 12, kDoorTop - 12, kDoorBottom);
    cairo_pattern_t* frame = cairo_pattern_create_linear(kDoorLeft - 12, 0, kDoorRight + 12, 0);
    AddStop(frame, 0, Mix(Stone, SkyDusk, 0.4));
    AddStop(frame, 1, Scaled(Stone, 0.55));
    FillWith(cr, frame);
    arch(kDoorLeft, kDoorRight, kDoorTop, kDoorBottom);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    canvas.SetColour(WoodDark);
    cairo_fill(cr);
    for (int plank = 0; plank < 5; ++plank) {
        const double x = kDoorLeft + plank * 24;
        canvas.WoodBoard(x + 1, kDoorTop - 10, 22, kDoorBottom - kDoorTop + 10, 2, random);
    }
    for (const double y : { 212.0, 330.0 }) {
        cairo_rectangle(cr, kDoorLeft, y, kDoorRight - kDoorLeft, 9);
        canvas.SetColour(Iron);
        cairo_fill(cr);
        cairo_move_to(cr, kDoorLeft, y + 1);
        cairo_line_to(cr, kDoorRight, y + 1);
        canvas.SetColour(SeaLight, 0.35);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        for (double x = kDoorLeft + 10; x < kDoorRight; x += 25) {
            canvas.SetColour(Ink);
            cairo_arc(cr, x, y + 4.5, 2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    // The shade of the arch on the door's top and right.
    cairo_pattern_t* shade = cairo_pattern_create_linear(kDoorLeft, 0, kDoorRight, 0);
    AddStop(shade, 0, Ink, 0);
    AddStop(shade, 1, Ink, 0.45);
    cairo_rectangle(cr, kDoorLeft, kDoorTop - 10, kDoorRight - kDoorLeft, kDoorBottom - kDoorTop + 10);
    FillWith(cr, shade);
    cairo_restore(cr);
    canvas.SetColour(Brass);
    cairo_arc(cr, 552, 272, 7, 0, 2 * M_PI);
    cairo_fill(cr);
    canvas.SetColour(LampGlow, 0.8);
    cairo_arc(cr, 550, 270, 2.5, 0, 2 * M_PI);
    cairo_fill(cr);
    // The worn step before it.
    canvas.RoundedRectPath(kDoorLeft - 24, kDoorBottom - 2, kDoorRight - kDoorLeft + 48, 16, 4);
    cairo_pattern_t* step = cairo_pattern_create_linear(0, kDoorBottom - 2, 0, kDoorBottom + 14);
    AddStop(step, 0, Mix(Stone, SkyDusk, 0.5));
    AddStop(step, 1, Scaled(Stone, 0.55));
    FillWith(cr, step);
}

// The rowing boat drawn up on the sand, bow to the left, leaning towards the viewer so that its
// seats show; the key lies on the middle seat (a picture of its own).
void DrawBoat(ArtCanvas& canvas, Random& random)
{
    cairo_t* cr = canvas.Cr();
    Ellipse(cr, 900, 666, 140, 18);
    canvas.SetColour(Ink, 0.3);
    cairo_fill(cr);
    // The inside, seen over the near gunwale.
    cairo_move_to(cr, 762, 560);
    cairo_curve_to(cr, 820, 572, 940, 576, 1016, 568);
    cairo_line_to(cr, 1012, 604);
    cairo_curve_to(cr, 940, 612, 830, 606, 772, 584);
    cairo_close_path(cr);
    cairo_pattern_t* inside = cairo_pattern_create_linear(0, 560, 0, 610);
    AddStop(inside, 0, WoodMid);
    AddStop(inside, 1, Scaled(WoodDark, 0.6));
    FillWith(cr, inside);
    for (const double x : { 828.0, 946.0 }) {
        cairo_move_to(cr, x - 28, 575);
        cairo_line_to(cr, x + 28, 575);
        cairo_line_to(cr, x + 24, 603);
        cairo_line_to(cr, x - 24, 603);
        cairo_close_path(cr);
        canvas.SetColour(Scaled(WoodDark, 0.8));
        cairo_fill(cr);
    }
    // The middle seat across, where the key lies.
    canvas.WoodBoard(850, 592, 76, 16, 3, random);
    // The hull: strakes overlapping, light along their upper edges, a faded blue band.
    cairo_move_to(cr, 756, 556);
    cairo_curve_to(cr, 780, 600, 800, 640, 860, 652);
    cairo_curve_to(cr, 930, 664, 990, 656, 1022, 640);
    cairo_line_to(cr, 1024, 606);
    cairo_curve_to(cr, 940, 614, 830, 608, 770, 586);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_pattern_t* hull = cairo_pattern_create_linear(0, 586, 0, 660);
    AddStop(hull, 0, WoodLight);
    AddStop(hull, 0.5, WoodMid);
    AddStop(hull, 1, Scaled(WoodDark, 0.7));
    FillWith(cr, hull);
    for (int strake = 0; strake < 4; ++strake) {
        const double dy = 14 + strake * 13;
        cairo_move_to(cr, 760 + strake * 8, 586 + dy * 0.6);
        cairo_curve_to(cr, 830, 608 + dy, 940, 614 + dy, 1024, 606 + dy * 0.8);
        canvas.SetColour(Ink, 0.55);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_move_to(cr, 760 + strake * 8, 588 + dy * 0.6);
        cairo_curve_to(cr, 830, 610 + dy, 940, 616 + dy, 1024, 608 + dy * 0.8);
        canvas.SetColour(LampGlow, 0.22);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 766, 590);
    cairo_curve_to(cr, 830, 614, 940, 620, 1024, 612);
    cairo_line_to(cr, 1024, 622);
    cairo_curve_to(cr, 940, 630, 830, 624, 770, 600);
    cairo_close_path(cr);
    canvas.SetColour(SeaMid, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
    // The gunwale and the bow post.
    cairo_move_to(cr, 758, 558);
    cairo_curve_to(cr, 830, 604, 940, 612, 1024, 604);
    canvas.SetColour(Scaled(WoodDark, 0.7));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_move_to(cr, 758, 556);
    cairo_curve_to(cr, 830, 602, 940, 610, 1024, 602);
    canvas.SetColour(Mix(WoodLight, SkyDusk, 0.4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 752, 548);
    cairo_curve_to(cr, 760, 580, 780, 620, 812, 640);
    canvas.SetColour(WoodDark);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // The painted name on the bow.
    canvas.SelectFace("DejaVu Serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, 838, 640);
    canvas.SetColour(Paper, 0.55);
    cairo_show_text(cr, "Tern");
}

// The rocky spit on the left running into the sea, and the stones scattered on the sand.
void DrawRocks(ArtCanvas& canvas, Random& random)
{
    Rock(canvas, 30, 300, 90, 60, random);
    Rock(canvas, 150, 286, 70, 44, random);
    Rock(canvas, 250, 320, 60, 36, random);
    Rock(canvas, 90, 370, 110, 70, random);
    Rock(canvas, 220, 404, 70, 44, random);
    Rock(canvas, 12, 470, 70, 60, random);
    Rock(canvas, 330, 526, 34, 24, random);
    Rock(canvas, 480, 610, 40, 20, random);
    Rock(canvas, 1000, 510, 40, 28, random);
    Rock(canvas, 640, 700, 50, 24, random);
    // The tide pool among the stones at the lower left, with the evening sky in it.
    cairo_t* cr = canvas.Cr();
    Ellipse(cr, kPoolX, kPoolY + 2, 86, 30);
    canvas.SetColour(Scaled(WetSand, 0.6));
    cairo_fill(cr);
    Ellipse(cr, kPoolX, kPoolY, 80, 26);
    cairo_pattern_t* pool = cairo_pattern_create_linear(0, kPoolY - 28, 0, kPoolY + 26);
    AddStop(pool, 0, Mix(SkyDusk, SeaLight, 0.5));
    AddStop(pool, 1, SeaMid);
    FillWith(cr, pool);
    Rock(canvas, kPoolX - 90, kPoolY - 8, 26, 18, random);
    Rock(canvas, kPoolX + 86, kPoolY - 2, 22, 15, random);
}

// Whether (x, y) lies clear of the middle of every find, where the player clicks it: a find taken
// must leave its middle plainly changed. Round the middle the clutter lies up to it and under it.
bool ClearOfFinds(double x, double y)
{
    return std::all_of(YardFinds().begin(), YardFinds().end(),
        [&](const HiddenFind& find) { return std::hypot(x - find.x, y - find.y) > 16; });
}

// One piece of what the sea left, at (x, y): the kinds are the finds' own shapes and colours, so
// that the search has something to look through.
void ClutterPiece(ArtCanvas& canvas, Random& random, double x, double y)
{
    cairo_t* cr = canvas.Cr();
    const int kind = int(random.Range(0, 5));
    const double turn = random.Range(0, 2 * M_PI);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    switch (kind) {
    case 0: { // driftwood: a bleached stick with a shadow
        const double length = random.Range(24, 60);
        canvas.SetColour(Ink, 0.25);
        canvas.RoundedRectPath(-length / 2 + 2, -2, length, 7, 3);
        cairo_fill(cr);
        canvas.SetColour(Mix(WoodLight, Paper, random.Range(0.2, 0.6)));
        canvas.RoundedRectPath(-length / 2, -4, length, 6, 3);
        cairo_fill(cr);
        break;
    }
    case 1: // a tangle of dark weed
        canvas.SetColour(Mix(SeaDeep, WoodDark, 0.5), 0.8);
        cairo_set_line_width(cr, 2);
        for (int strand = 0; strand < 4; ++strand) {
            cairo_move_to(cr, random.Range(-10, 10), random.Range(-4, 4));
            cairo_curve_to(cr, random.Range(-18, 18), random.Range(-10, 10), random.Range(-18, 18),
                random.Range(-10, 10), random.Range(-16, 16), random.Range(-6, 6));
        }
        cairo_stroke(cr);
        break;
    case 2: // half a broken shell
        canvas.SetColour(Ink, 0.25);
        cairo_arc(cr, 2, 2, 8, 0, M_PI);
        cairo_fill(cr);
        canvas.SetColour(Mix(Paper, SkyDusk, random.Range(0, 0.5)));
        cairo_arc(cr, 0, 0, 8, 0, M_PI);
        cairo_fill(cr);
        break;
    case 3: // a few pebbles
        for (int pebble = 0; pebble < 3; ++pebble) {
            const double px = random.Range(-10, 10), py = random.Range(-5, 5);
            Ellipse(cr, px, py, random.Range(3, 6), random.Range(2, 4));
            canvas.SetColour(Mix(Ink, Paper, random.Range(0.35, 0.7)));
            cairo_fill(cr);
        }
        break;
    default: // a cork float off a net, with a bit of its line
        canvas.SetColour(Ink, 0.25);
        Ellipse(cr, 2, 2, 7, 5);
        cairo_fill(cr);
        canvas.SetColour(Mix(LampAmber, WoodMid, 0.5));
        Ellipse(cr, 0, 0, 7, 5);
        cairo_fill(cr);
        canvas.SetColour(WoodLight, 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, 6, 0);
        cairo_curve_to(cr, 12, 4, 16, -4, 22, 2);
        cairo_stroke(cr);
        break;
    }
    cairo_restore(cr);
}

// What the sea left on the sand besides the finds: driftwood, tangles of weed, broken shells,
// pebbles and cork floats strewn over the beach, and heaped round each find on the sand, so that
// no find lies alone on a clear patch.
void DrawClutter(ArtCanvas& canvas, Random& random)
{
    for (int placed = 0, tries = 0; placed < 130 && tries < 4000; ++tries) {
        const double x = random.Range(20, 1000), y = random.Range(400, 690);
        if (!ClearOfFinds(x, y) || (x > 740 && y > 530)
            || std::hypot((x - kPoolX) / 90, (y - kPoolY) / 34) < 1)
            continue; // under a find, in the boat, or in the tide pool
        ++placed;
        ClutterPiece(canvas, random, x, y);
    }
    for (const HiddenFind& find : YardFinds()) {
        if (find.y < 400)
            continue; // on the rocks, by the tower or in the net, where clutter does not lie
        for (int placed = 0, tries = 0; placed < 6 && tries < 200; ++tries) {
            const double a = random.Range(0, 2 * M_PI), r = random.Range(18, 56);
            const double x = find.x + r * std::cos(a), y = find.y + r * std::sin(a) * 0.7;
            if (!ClearOfFinds(x, y) || std::hypot((x - kPoolX) / 90, (y - kPoolY) / 34) < 1)
                continue;
            ++placed;
            ClutterPiece(canvas, random, x, y);
        }
    }
}

// The two net posts (the net itself hangs in front of what it holds: DrawYardFront).
void DrawPosts(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    for (const double x : { kPostLeftX, kPostRightX }) {
        Ellipse(cr, x + 16, kPostFoot + 2, 22, 5);
        canvas.SetColour(Ink, 0.3);
        cairo_fill(cr);
        cairo_rectangle(cr, x - 6, kPostTop, 12, kPostFoot - kPostTop);
        cairo_pattern_t* post = cairo_pattern_create_linear(x - 6, 0, x + 6, 0);
        AddStop(post, 0, Mix(WoodLight, SkyDusk, 0.3));
        AddStop(post, 1, Scaled(WoodDark, 0.8));
        FillWith(cr, post);
    }
}

void Net(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    // The sagging net: rows of knotted meshes between the two posts, then its end hanging down
    // the right post into a heap on the sand.
    const auto sag = [](double x, double row) {
        const double t = (x - kPostLeftX) / (kPostRightX - kPostLeftX);
        return kPostTop + 16 + row * 16 + std::sin(t * M_PI) * (30 + row * 8);
    };
    cairo_set_line_width(cr, 1.4);
    for (int row = 0; row <= 7; ++row) {
        cairo_new_sub_path(cr);
        for (double x = kPostLeftX; x <= kPostRightX; x += 8)
            cairo_line_to(cr, x, sag(x, row));
    }
    for (double x = kPostLeftX; x <= kPostRightX; x += 15) {
        cairo_new_sub_path(cr);
        for (int row = 0; row <= 7; ++row)
            cairo_line_to(cr, x + (row % 2) * 4, sag(x + (row % 2) * 4, row));
    }
    canvas.SetColour(Ink, 0.5);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke_preserve(cr);
    canvas.SetColour(NetTwine, 0.95);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The floats along the top rope: cork, lit on the left.
    cairo_new_sub_path(cr);
    for (double x = kPostLeftX; x <= kPostRightX; x += 8)
        cairo_line_to(cr, x, sag(x, 0) - 2);
    canvas.SetColour(Mix(WoodLight, LampYellow, 0.2));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (double x = kPostLeftX + 28; x < kPostRightX - 10; x += 44) {
        Ellipse(cr, x, sag(x, 0), 8, 5);
        cairo_pattern_t* cork = cairo_pattern_create_linear(x - 8, 0, x + 8, 0);
        AddStop(cork, 0, Mix(LampAmber, LampGlow, 0.3));
        AddStop(cork, 1, Scaled(LampAmber, 0.5));
        FillWith(cr, cork);
    }
    // The heap at the right post's foot.
    for (int fold = 0; fold < 6; ++fold) {
        const double y = kPostFoot - 26 + fold * 5;
        cairo_move_to(cr, kPostRightX - 70 + fold * 4, y);
        cairo_curve_to(cr, kPostRightX - 40, y - 12, kPostRightX - 10, y + 10, kPostRightX + 30, y - 4);
    }
    for (double x = kPostRightX - 64; x < kPostRightX + 24; x += 9) {
        cairo_move_to(cr, x, kPostFoot - 30);
        cairo_line_to(cr, x + 3, kPostFoot + 4);
    }
    canvas.SetColour(Ink, 0.45);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke_preserve(cr);
    canvas.SetColour(NetTwine, 0.95);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
}

// The brass key for the boat's seat: bow, shank and bit, lying turned a little.
void Key(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    cairo_translate(cr, 28, 14);
    cairo_rotate(cr, -0.15);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -15, 0, 8, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -15, 0, 3.5, 0, 2 * M_PI);
    cairo_rectangle(cr, -8, -2, 28, 4);
    cairo_rectangle(cr, 12, 2, 4, 6);
    cairo_rectangle(cr, 18, 2, 3, 5);
    canvas.SetColour(Ink, 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* brass = cairo_pattern_create_linear(-20, -8, 20, 8);
    AddStop(brass, 0, Mix(Brass, LampGlow, 0.7));
    AddStop(brass, 0.5, Brass);
    AddStop(brass, 1, Scaled(Brass, 0.5));
    FillWith(cr, brass);
    canvas.SetColour(LampGlow, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, -7, -1);
    cairo_line_to(cr, 19, -1);
    cairo_stroke(cr);
}

} // namespace

bool DrawYard(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    Random random(2211);
    DrawSky(canvas, random);
    DrawSea(canvas, random);
    DrawBeach(canvas, random);
    DrawTower(canvas, random);
    DrawPosts(canvas);
    DrawRocks(canvas, random);
    DrawClutter(canvas, random);
    DrawBoat(canvas, random);
    GrassTuft(canvas, 300, 380, 30, random);
    GrassTuft(canvas, 690, 388, 26, random);
    GrassTuft(canvas, 740, 470, 22, random);
    return canvas.WriteJpeg(path, 92);
}

bool DrawYardFront(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    Random random(4242);
    cairo_t* cr = canvas.Cr();
    Net(canvas);
    // Over an edge of each find on the ground: a stick over the shell, sand drifted over the oar's
    // loom and the anchor's arms, a tuft of grass in a crack of the rock before the feather, stones
    // before the crab, the lantern and the bucket.
    const HiddenFind& shell = Find("shell");
    cairo_save(cr);
    cairo_translate(cr, shell.x + 9, shell.y + 7);
    cairo_rotate(cr, -0.3);
    canvas.SetColour(Ink, 0.25);
    canvas.RoundedRectPath(-20, -1, 42, 6, 3);
    cairo_fill(cr);
    canvas.SetColour(Mix(WoodLight, Paper, 0.45));
    canvas.RoundedRectPath(-22, -3, 42, 5, 2.5);
    cairo_fill(cr);
    cairo_restore(cr);
    const HiddenFind& oar = Find("oar");
    SandDrift(canvas, oar.x - 44, oar.y + 2, 26);
    const HiddenFind& anchor = Find("anchor");
    SandDrift(canvas, anchor.x, anchor.y + 12, 30);
    const HiddenFind& feather = Find("feather");
    GrassTuft(canvas, feather.x + 16, feather.y + 16, 26, random);
    const HiddenFind& crab = Find("crab");
    Rock(canvas, crab.x - 20, crab.y + 8, 16, 12, random);
    const HiddenFind& lantern = Find("lantern");
    Rock(canvas, lantern.x + 8, lantern.y + 17, 13, 8, random);
    const HiddenFind& bucket = Find("bucket");
    Rock(canvas, bucket.x - 14, bucket.y + 11, 20, 12, random);
    // The water of the tide pool over the starfish's lower arms, and its bright rim.
    const HiddenFind& starfish = Find("starfish");
    cairo_save(cr);
    Ellipse(cr, kPoolX, kPoolY, 80, 26);
    cairo_clip(cr);
    cairo_rectangle(cr, kPoolX - 80, starfish.y + 2, 160, 40);
    cairo_pattern_t* water = cairo_pattern_create_linear(0, starfish.y, 0, starfish.y + 20);
    AddStop(water, 0, SeaLight, 0.1);
    AddStop(water, 0.2, SeaMid, 0.45);
    AddStop(water, 1, SeaMid, 0.6);
    FillWith(cr, water);
    cairo_move_to(cr, kPoolX - 70, starfish.y + 3);
    cairo_curve_to(cr, kPoolX - 30, starfish.y + 1, kPoolX + 30, starfish.y + 5, kPoolX + 70, starfish.y + 2);
    canvas.SetColour(Paper, 0.45);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    GrassTuft(canvas, 20, 640, 60, random);
    GrassTuft(canvas, 56, 648, 44, random);
    return canvas.WritePng(path);
}

bool DrawYardKey(const std::string& path)
{
    ArtCanvas canvas(56, 28);
    Key(canvas);
    return canvas.WritePng(path);
}

} // namespace Mkart
