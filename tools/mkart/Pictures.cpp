/*
 * Builds the list of pictures, pairing each output path and description with a function that draws
 * that picture into a given file. The draw functions here follow one path: make an ArtCanvas of
 * the final size, paint it back to front through cairo, write it out and return the writer's
 * result. Listed gathers these functions together with painters and sub-lists from the other
 * picture headers, and AllPictures builds that list on its first call and hands out the same one
 * afterwards. Making an entry here only stores its function, so nothing is drawn until a caller
 * invokes it with a path.
 */
#include "Pictures.h"

#include "ArtCanvas.h"
#include "BeltPackLockPictures.h"
#include "ClockDialPuzzlePictures.h"
#include "CursorPictures.h"
#include "CutScenePictures.h"
#include "DialogPictures.h"
#include "DiaryPictures.h"
#include "FishPictures.h"
#include "FrontEndPictures.h"
#include "HudPictures.h"
#include "ItemPictures.h"
#include "LensJigsawPictures.h"
#include "MainMenuPictures.h"
#include "NoticeBoardPictures.h"
#include "PhotoPictures.h"
#include "PopupPictures.h"
#include "ScenePictures.h"
#include "SkipPlaquePictures.h"
#include "StudyClockPictures.h"
#include "ShelvesPictures.h"
#include "TaskPagePictures.h"
#include "TextBoxPictures.h"
#include "YardPictures.h"

#include <cmath>

namespace Mkart {

namespace {

using namespace Palette;

// The loading screen: the lighthouse on its cliff at dusk, the lamp lit, its beam over the sea.
void PaintLoadingBackground(ArtCanvas& canvas)
{
    cairo_t* cr = canvas.Cr();
    // The seed is fixed, so the loading screen and the location loading picture, which both come
    // through here, get the same stars and glints. Stars and glints share this one sequence:
    // adding or removing a draw among the stars changes every glint after them.
    Random random(1801);
    const double horizon = 470;

    // Sky from night blue to the last warm light at the horizon, a few stars high up.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, horizon);
    // The top colour is SeaDeep darkened, with blue cut less than red and green so that the night
    // keeps a blue cast.
    cairo_pattern_add_color_stop_rgb(sky, 0, SeaDeep.r * 0.6, SeaDeep.g * 0.6, SeaDeep.b * 0.8);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, SeaMid.r, SeaMid.g, SeaMid.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, SkyDusk.r, SkyDusk.g, SkyDusk.b);
    cairo_rectangle(cr, 0, 0, 1024, horizon);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    // cairo_set_source took its own reference to the pattern, so this drops only the one held
    // here. Each pattern created in these painters needs one such destroy, or it leaks.
    cairo_pattern_destroy(sky);
    // The stars keep to the top 45 percent of the sky, down to y 211.5, clear of the warm light
    // near the horizon. The cliff, tower and beam are painted later and cover those in their way.
    for (int i = 0; i < 60; ++i) {
        canvas.SetColour(LampGlow, random.Range(0.25, 0.8));
        cairo_arc(
            cr, random.Range(0, 1024), random.Range(0, horizon * 0.45), random.Range(0.6, 1.6), 0, 2 * M_PI);
        cairo_fill(cr);
    }

    // The sea, darker towards the viewer, with the glint of the dusk on its swell.
    canvas.FillVerticalGradient(0, horizon, 1024, 768 - horizon, SeaMid, SeaDeep);
    for (int i = 0; i < 140; ++i) {
        // The power of 1.6 pulls the even random values towards 0, which crowds the glints near
        // the horizon as distance would. A draw of 0.5 becomes about 0.33 and puts the glint near
        // y 568 instead of at 619, the middle of the sea.
        const double y = horizon + std::pow(random.Range(0, 1), 1.6) * (768 - horizon);
        // Glints grow with their distance below the horizon: at y 568 the length falls between
        // about 22 and 46, while right at the horizon it is 12. The position must therefore be
        // drawn before the length.
        const double length = 12 + (y - horizon) * random.Range(0.1, 0.35);
        // Starting as far left as -20 lets some glints enter from beyond the left edge, so the
        // swell does not visibly begin there.
        const double x = random.Range(-20, 1024);
        // One glint in three takes the colour of the dusk, the others that of the sea. The opacity
        // falls from 0.43 at the horizon to 0.18 at the bottom edge.
        canvas.SetColour(
            i % 3 == 0 ? SkyDusk : SeaLight, 0.18 + 0.25 * (1 - (y - horizon) / (768 - horizon)));
        cairo_set_line_width(cr, 1 + (y - horizon) / 120);
        cairo_move_to(cr, x, y);
        // Both control points lie 2 pixels above the ends, which bends the stroke into a shallow
        // crest.
        cairo_curve_to(cr, x + length / 3, y - 2, x + 2 * length / 3, y - 2, x + length, y);
        cairo_stroke(cr);
    }

    // The cliff on the right, lit from the upper left.
    cairo_move_to(cr, 1024, 400);
    // This top edge carries the tower: at the tower's centre, x 880, it passes at about y 414,
    // just above the tower's foot at 415. Moving either one means moving the other.
    cairo_line_to(cr, 820, 420);
    cairo_line_to(cr, 700, 500);
    cairo_line_to(cr, 640, 600);
    cairo_line_to(cr, 600, 768);
    cairo_line_to(cr, 1024, 768);
    cairo_close_path(cr);
    cairo_pattern_t* rock = cairo_pattern_create_linear(620, 420, 1024, 768);
    cairo_pattern_add_color_stop_rgb(rock, 0, WoodMid.r * 0.8, WoodMid.g * 0.8, WoodMid.b * 0.9);
    cairo_pattern_add_color_stop_rgb(rock, 1, Ink.r, Ink.g, Ink.b);
    cairo_set_source(cr, rock);
    cairo_fill(cr);
    cairo_pattern_destroy(rock);

    // The tower: cream walls shaded on the right, wood-brown bands, the lamp room on top.
    const double baseY = 415, topY = 190, baseHalf = 46, topHalf = 30, cx = 880;
    cairo_move_to(cr, cx - baseHalf, baseY);
    cairo_line_to(cr, cx - topHalf, topY);
    cairo_line_to(cr, cx + topHalf, topY);
    cairo_line_to(cr, cx + baseHalf, baseY);
    cairo_close_path(cr);
    // Both ends of the gradient share the same y, so the shading runs purely from left to right
    // across the widest part of the tower, the light side facing left as on the cliff.
    cairo_pattern_t* wall = cairo_pattern_create_linear(cx - baseHalf, 0, cx + baseHalf, 0);
    cairo_pattern_add_color_stop_rgb(wall, 0, Paper.r, Paper.g, Paper.b);
    cairo_pattern_add_color_stop_rgb(wall, 1, Paper.r * 0.55, Paper.g * 0.55, Paper.b * 0.6);
    cairo_set_source(cr, wall);
    cairo_fill(cr);
    cairo_pattern_destroy(wall);
    // The tower narrows upwards, so the half width at a band's upper and lower edge is
    // interpolated between topHalf and baseHalf to keep its ends on the walls. The first band runs
    // from y 245 to 275 with half widths of about 33.9 and 36.0, the second from y 330 to 360 with
    // about 40.0 and 42.1.
    for (int band = 0; band < 2; ++band) {
        const double y0 = topY + 55 + band * 85;
        const double half0 = topHalf + (baseHalf - topHalf) * (y0 - topY) / (baseY - topY);
        const double half1 = topHalf + (baseHalf - topHalf) * (y0 + 30 - topY) / (baseY - topY);
        cairo_move_to(cr, cx - half0, y0);
        cairo_line_to(cr, cx + half0, y0);
        cairo_line_to(cr, cx + half1, y0 + 30);
        cairo_line_to(cr, cx - half1, y0 + 30);
        cairo_close_path(cr);
        canvas.SetColour(WoodMid, 0.9);
        cairo_fill(cr);
    }
    canvas.SetColour(WoodDark);
    // The ledge reaches 2 pixels below the tower's top so that no gap shows between them, and 10
    // pixels past the wall on either side.
    cairo_rectangle(cr, cx - 40, topY - 8, 80, 10);
    cairo_fill(cr);
    // The glow goes down before the lamp room, so that the panes, bars and roof stay crisp on top
    // of it.
    canvas.Glow(cx, topY - 30, 150, LampGlow, 0.55);
    canvas.SetColour(LampYellow);
    cairo_rectangle(cr, cx - 22, topY - 48, 44, 40);
    cairo_fill(cr);
    canvas.SetColour(WoodDark);
    cairo_set_line_width(cr, 3);
    // The step is a little under a third of the 44 pixel width, which gives four bars at x 858,
    // 872.6, 887.2 and 901.8. A slightly larger step would carry the last one past the limit of
    // 902 and leave the right side without a bar.
    for (double x = cx - 22; x <= cx + 22; x += 14.6) {
        cairo_move_to(cr, x, topY - 48);
        cairo_line_to(cr, x, topY - 8);
    }
    // One stroke draws all the bars, since each cairo_move_to began a separate piece of the same
    // path. Stroking also empties the path, so the roof below starts afresh.
    cairo_stroke(cr);
    // The roof is filled with the dark wood colour still set for the bars, and overhangs the panes
    // by 8 pixels on each side.
    cairo_move_to(cr, cx - 30, topY - 48);
    cairo_line_to(cr, cx, topY - 78);
    cairo_line_to(cr, cx + 30, topY - 48);
    cairo_close_path(cr);
    cairo_fill(cr);

    // The beam sweeping out to sea.
    cairo_move_to(cr, cx - 10, topY - 28);
    // The beam opens from a point inside the lamp room to a 200 pixel span, y 50 to 250, at the
    // picture's left edge.
    cairo_line_to(cr, 0, topY - 140);
    cairo_line_to(cr, 0, topY + 60);
    cairo_close_path(cr);
    // The gradient runs right to left, from the tower's centre at half opacity to nothing at the
    // left edge, so the beam dies away before the picture ends.
    cairo_pattern_t* beam = cairo_pattern_create_linear(cx, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(beam, 0, LampGlow.r, LampGlow.g, LampGlow.b, 0.5);
    cairo_pattern_add_color_stop_rgba(beam, 1, LampGlow.r, LampGlow.g, LampGlow.b, 0);
    cairo_set_source(cr, beam);
    cairo_fill(cr);
    cairo_pattern_destroy(beam);

    // The title comes last so that no later paint covers it, and its centre at x 380 places it
    // over the sea, to the left of the cliff and tower.
    canvas.CentredText("The Keeper's Clock", 380, 360, "DejaVu Serif", true, 60, LampYellow, 0.7);
}

// Sky and sea together cover the whole canvas, so nothing is lost by writing a JPEG, which cannot
// hold transparency.
bool DrawLoadingBackground(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    PaintLoadingBackground(canvas);
    return canvas.WriteJpeg(path, 88);
}

// The picture of the cut-scene a location shows while it loads: the loading screen's lighthouse,
// with the skip plaque lit where the loading bar lies over it.
bool DrawLocationLoadingPicture(const std::string& path)
{
    ArtCanvas canvas(1024, 768);
    PaintLoadingBackground(canvas);
    // The plaque must follow the background, which paints over the whole canvas.
    PaintLitSkipPlaque(canvas);
    return canvas.WriteJpeg(path, 88);
}

// The fill of a loading bar of that height: warm lamp light with a highlight along its top.
bool DrawProgressBar(const std::string& path, int height)
{
    ArtCanvas canvas(400, height);
    cairo_t* cr = canvas.Cr();
    // The outline is inset by half a pixel, and the radius is just under half the height to give
    // nearly semicircular ends: a height of 20 gives a radius of 9. The height must be above 2 for
    // the radius to stay positive.
    canvas.RoundedRectPath(0.5, 0.5, 399, height - 1, height / 2.0 - 1);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(fill, 0, LampGlow.r, LampGlow.g, LampGlow.b);
    cairo_pattern_add_color_stop_rgb(fill, 0.5, LampYellow.r, LampYellow.g, LampYellow.b);
    cairo_pattern_add_color_stop_rgb(fill, 1, LampAmber.r, LampAmber.g, LampAmber.b);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    canvas.SetColour(LampGlow, 0.8);
    cairo_set_line_width(cr, 2);
    // The highlight keeps to the straight part of the bar, starting and ending half a height from
    // the ends: x 10 to 390 for a height of 20. Its y of 4 does not scale with the height.
    cairo_move_to(cr, height / 2.0, 4);
    cairo_line_to(cr, 400 - height / 2.0, 4);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// The loading bar's frame: a weathered board with a dark slot the fill runs in.
bool DrawProgressBack(const std::string& path)
{
    ArtCanvas canvas(420, 40);
    // The fixed seed gives the board the same grain on every run.
    Random random(77);
    canvas.WoodBoard(0, 0, 420, 40, 10, random);
    cairo_t* cr = canvas.Cr();
    // The slot leaves a 9 pixel rim of board all round. At 402 by 22 it takes the 400 by 20 fill
    // that Listed asks of DrawProgressBar with one pixel to spare on every side, so the sizes of
    // fill and frame must change together.
    canvas.RoundedRectPath(9, 9, 402, 22, 10);
    // The slot is darkest at its top, which makes it look sunk beneath the board's upper rim.
    cairo_pattern_t* slot = cairo_pattern_create_linear(0, 9, 0, 31);
    cairo_pattern_add_color_stop_rgb(slot, 0, Ink.r, Ink.g, Ink.b);
    cairo_pattern_add_color_stop_rgb(slot, 1, SeaDeep.r, SeaDeep.g, SeaDeep.b);
    cairo_set_source(cr, slot);
    cairo_fill(cr);
    cairo_pattern_destroy(slot);
    return canvas.WritePng(path);
}

// A brass ring around sea-blue glass, the glass catching the light at its upper left.
bool DrawCircle(const std::string& path, int size)
{
    ArtCanvas canvas(size, size);
    cairo_t* cr = canvas.Cr();
    // Everything scales from the size, with one pixel kept free around the ring. A size of 96
    // gives an outer radius of 47 and a glass radius of about 36.7, leaving a brass rim of about
    // 10.3 pixels.
    const double c = size / 2.0, outer = c - 1, inner = outer * 0.78;
    cairo_pattern_t* brass = cairo_pattern_create_linear(0, 0, size, size);
    cairo_pattern_add_color_stop_rgb(brass, 0, LampGlow.r, LampGlow.g, LampGlow.b);
    cairo_pattern_add_color_stop_rgb(brass, 0.45, Brass.r, Brass.g, Brass.b);
    cairo_pattern_add_color_stop_rgb(brass, 1, WoodDark.r, WoodDark.g, WoodDark.b);
    // The brass is painted as a full disc, and the glass then covers its middle, so the two must
    // stay in this order for a ring to remain.
    cairo_arc(cr, c, c, outer, 0, 2 * M_PI);
    cairo_set_source(cr, brass);
    cairo_fill(cr);
    cairo_pattern_destroy(brass);
    // The bright inner circle is shifted to the upper left by 0.35 of the glass radius on each
    // axis. It still lies wholly inside the outer circle, so the gradient covers the entire glass.
    cairo_pattern_t* glass
        = cairo_pattern_create_radial(c - inner * 0.35, c - inner * 0.35, inner * 0.1, c, c, inner);
    cairo_pattern_add_color_stop_rgb(glass, 0, SeaLight.r, SeaLight.g, SeaLight.b);
    cairo_pattern_add_color_stop_rgb(glass, 1, SeaDeep.r, SeaDeep.g, SeaDeep.b);
    cairo_arc(cr, c, c, inner, 0, 2 * M_PI);
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    canvas.SetColour(LampGlow, 0.6);
    // The glint thins with the size, 3 pixels at 96 and 1.5 at 48, but never drops below 1, which
    // is what the 32 pixel icon gets.
    cairo_set_line_width(cr, std::max(1.0, size / 32.0));
    // Cairo's angles turn clockwise on screen because y points down, so this arc from 189 to 261
    // degrees is centred on the upper left. The fill above emptied the path; otherwise cairo_arc
    // would add a line from the last point to the arc's start.
    cairo_arc(cr, c, c, inner * 0.75, M_PI * 1.05, M_PI * 1.45);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// A list entry's draw function receives only the path, so each fixed size of the ring has a small
// function of its own that supplies the size.
bool DrawCircleBig(const std::string& path)
{
    return DrawCircle(path, 96);
}

bool DrawCircleSmall(const std::string& path)
{
    return DrawCircle(path, 48);
}

bool DrawIcon(const std::string& path)
{
    return DrawCircle(path, 32);
}

// The mark of an object found: a lamp-yellow tick over a soft glow, outlined in dark wood.
bool DrawFound(const std::string& path)
{
    ArtCanvas canvas(64, 64);
    cairo_t* cr = canvas.Cr();
    canvas.Glow(32, 34, 30, LampGlow, 0.5);
    cairo_move_to(cr, 14, 34);
    cairo_line_to(cr, 27, 47);
    cairo_line_to(cr, 51, 17);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    canvas.SetColour(WoodDark);
    cairo_set_line_width(cr, 11);
    // The path is kept for a second, narrower stroke. Drawing 6 pixels of yellow over 11 of dark
    // wood leaves an outline of 2.5 pixels on each side, and the reverse order would hide the
    // yellow.
    cairo_stroke_preserve(cr);
    canvas.SetColour(LampYellow);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    return canvas.WritePng(path);
}

// The in-level panel that slides up under a hidden-object list: a weathered board with a narrow
// strip along its top for the progress text, a darker recess below it for the list's three rows,
// and brass nails at its corners.
bool DrawListPanel(const std::string& path)
{
    constexpr int kWidth = 490;
    constexpr int kHeight = 116;
    constexpr double kStrip = 26;
    ArtCanvas canvas(kWidth, kHeight);
    // The seed is worked out from the panel's size, 490 * 31 + 116 = 15306, so the grain is the
    // same on every run but changes if the panel is resized.
    Random random(kWidth * 31 + kHeight);
    canvas.WoodBoard(0, 0, kWidth, kHeight, 8, random);
    cairo_t* cr = canvas.Cr();
    // The recess runs from y 26 to 110, which gives each of the three rows 28 pixels. Changing the
    // strip or the panel height changes the room for the rows as well.
    canvas.RoundedRectPath(10, kStrip, kWidth - 20, kHeight - kStrip - 6, 6);
    cairo_pattern_t* recess = cairo_pattern_create_linear(0, kStrip, 0, kHeight - 6);
    // The shadow fades quickly over the first fifth of the recess, down to about y 43, then very
    // slowly, as if cast by the strip's lower edge.
    cairo_pattern_add_color_stop_rgba(recess, 0, Ink.r, Ink.g, Ink.b, 0.55);
    cairo_pattern_add_color_stop_rgba(recess, 0.2, Ink.r, Ink.g, Ink.b, 0.32);
    cairo_pattern_add_color_stop_rgba(recess, 1, Ink.r, Ink.g, Ink.b, 0.25);
    cairo_set_source(cr, recess);
    // Keeping the path lets the same outline be stroked below as a faint lit edge.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(recess);
    canvas.SetColour(LampGlow, 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (const double x : { 6.0, kWidth - 6.0 }) {
        for (const double y : { 7.0, kHeight - 7.0 }) {
            canvas.SetColour(Brass);
            cairo_arc(cr, x, y, 3.5, 0, 2 * M_PI);
            cairo_fill(cr);
            canvas.SetColour(LampGlow, 0.8);
            // The highlight sits one pixel up and to the left of the nail's centre, matching light
            // from the upper left.
            cairo_arc(cr, x - 1, y - 1, 1.2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    return canvas.WritePng(path);
}

// The turning beam of the lamp: eight cels in a row, the beam a little further round in each.
bool DrawLampBeam(const std::string& path)
{
    constexpr int kCels = 8, kCel = 128;
    ArtCanvas canvas(kCels * kCel, kCel);
    cairo_t* cr = canvas.Cr();
    for (int cel = 0; cel < kCels; ++cel) {
        const double cx = cel * kCel + kCel / 2.0, cy = kCel / 2.0;
        // The clip keeps each cel's paint out of its neighbours. It has to be undone by the
        // restore at the end of the loop: clips only ever shrink, so the second cel's clip would
        // otherwise meet the first in an empty area and the remaining cels would stay blank.
        cairo_save(cr);
        cairo_rectangle(cr, cel * kCel, 0, kCel, kCel);
        cairo_clip(cr);
        // Each cel turns the beam by 45 degrees. As the beam has two equal and opposite arms, cel
        // 4 at 180 degrees looks just like cel 0, and the strip holds the same half turn twice.
        const double angle = cel * 2 * M_PI / kCels;
        for (const double side : { 0.0, M_PI }) {
            cairo_move_to(cr, cx, cy);
            // With the centre as current point, cairo_arc first adds a line to the arc's start,
            // and closing the path completes a wedge. Each wedge spans 0.36 radians, about 21
            // degrees, and its radius of 64 just reaches the cel's edge, where the gradient has
            // faded to nothing.
            cairo_arc(cr, cx, cy, kCel * 0.5, angle + side - 0.18, angle + side + 0.18);
            cairo_close_path(cr);
            cairo_pattern_t* beam = cairo_pattern_create_radial(cx, cy, 4, cx, cy, kCel * 0.5);
            cairo_pattern_add_color_stop_rgba(beam, 0, LampGlow.r, LampGlow.g, LampGlow.b, 0.9);
            cairo_pattern_add_color_stop_rgba(beam, 1, LampYellow.r, LampYellow.g, LampYellow.b, 0);
            cairo_set_source(cr, beam);
            cairo_fill(cr);
            cairo_pattern_destroy(beam);
        }
        // The glow is painted over both arms to hide the sharp point where they meet.
        canvas.Glow(cx, cy, 22, LampGlow, 1);
        cairo_restore(cr);
    }
    return canvas.WritePng(path);
}

// The yard's backdrop, its foreground layer, the key on the boat, and each find.
std::vector<Picture> YardPictures()
{
    const std::string folder = "locations/lighthouse/yard/";
    std::vector<Picture> pictures = {
        { folder + "yard.jpg", "the yard below the lighthouse at dusk", DrawYard },
        { folder + "pics/front.png", "what lies in front of the yard's finds", DrawYardFront },
        { folder + "key.png", "the key on the boat's seat", DrawYardKey },
    };
    // The lambda refers to the find itself and does not copy it, so the finds that YardFinds
    // returns must outlive the picture list, which AllPictures keeps until the program ends.
    for (const HiddenFind& find : YardFinds()) {
        // The find's name serves as both the file name's stem and part of the description, so two
        // finds of the same name would write to the same file.
        const std::string name = find.name;
        pictures.push_back({ folder + "pics/" + name + ".png", "yard: the " + name + " where it lies",
            [&find](const std::string& path) { return DrawHiddenFind(find, path); } });
    }
    return pictures;
}

// The shelves' backdrop, their foreground layer, and each find.
std::vector<Picture> ShelvesPictures()
{
    const std::string folder = "locations/lighthouse/shelves/";
    std::vector<Picture> pictures = {
        { folder + "pics/shelves.jpg", "the keeper's shelves by candle light", DrawShelves },
        { folder + "pics/front.png", "what stands in front of the shelves' finds", DrawShelvesFront },
    };
    // As with the yard, the entries hold references, so the finds from ShelvesFinds must live as
    // long as the picture list.
    for (const HiddenFind& find : ShelvesFinds()) {
        const std::string name = find.name;
        pictures.push_back({ folder + "pics/" + name + ".png", "shelves: the " + name + " where it lies",
            [&find](const std::string& path) { return DrawHiddenFind(find, path); } });
    }
    return pictures;
}

// The hover glows of the study's things that are part of its picture, each around the object's
// collision rectangle in the level's gameobjects.xml (the glow is centred on it).
std::vector<Picture> StudyGlowPictures()
{
    // One glow to make: name becomes the file name, so "drawer" gives drawer_g.png, while w, h and
    // angle go unchanged to DrawStudyHotspotGlow. The sizes are copies of the level's collision
    // rectangles and have to be altered here when those change.
    struct Spot {
        const char* name;
        int w, h;
        double angle;
    };
    static const Spot spots[] = {
        { "drawer", 180, 60, 0 },
        { "shelf_door", 200, 160, 0 },
        { "diary", 90, 30, -10 },
        { "portrait", 100, 130, 0 },
        { "clock", 90, 150, 0 },
        { "bench", 220, 120, 0 },
        { "bench_lens", 220, 120, 0 },
    };
    std::vector<Picture> pictures;
    for (const Spot& spot : spots) {
        // The spot is captured by value, so the entry carries its own size and angle and does not
        // depend on the table.
        pictures.push_back({ std::string("locations/lighthouse/study/") + spot.name + "_g.png",
            std::string("study: the hover glow of the ") + spot.name, [spot](const std::string& path) {
                return DrawStudyHotspotGlow(path, spot.w, spot.h, spot.angle);
            } });
    }
    return pictures;
}

// The text boxes' frames, each in nine pieces named by their column (l, c, r) and row (t, c, b).
std::vector<Picture> TextBoxPictures()
{
    // Ties a frame kind to the prefix of its file names and to the wording of its descriptions.
    struct Frame {
        TextBoxFrame frame;
        const char* prefix;
        const char* description;
    };
    static const Frame frames[] = {
        { DialogFrame, "dialog", "dialog box" },
        { GuiTextFrame, "gui_text", "caption box" },
        { MonologFrame, "monolog", "monolog box" },
    };
    // The places are listed row by row, the order in which the piece number counts, so they must
    // not be rearranged on their own.
    static const char* const places[] = { "top left corner", "top edge", "top right corner", "left edge",
        "centre", "right edge", "bottom left corner", "bottom edge", "bottom right corner" };
    std::vector<Picture> pictures;
    for (const Frame& frame : frames) {
        for (int piece = 0; piece < 9; ++piece) {
            // The remainder by 3 picks the column and the quotient the row: piece 5 gives 'r' and
            // 'c', so the dialog's right edge becomes dialog_rc.png. The first letter is made a
            // string because adding two chars would yield a number.
            const std::string name = std::string(1, "lcr"[piece % 3]) + "tcb"[piece / 3];
            // The lambda copies the frame kind and the piece number, since the loop variables are
            // gone by the time the picture is drawn.
            pictures.push_back({ std::string("images/gui/TextBox/") + frame.prefix + "_" + name + ".png",
                std::string(frame.description) + ": " + places[piece],
                [kind = frame.frame, piece](
                    const std::string& path) { return DrawTextBoxPiece(path, kind, piece); } });
        }
    }
    return pictures;
}

// Starts from the single pictures and then adds the groups, so the order here is the order callers
// see. Some painters serve several paths: DrawKeyItem makes the inventory key, the key in the
// drawer lock and the floating key, and a change to it shows in all three.
std::vector<Picture> Listed()
{
    // Painters that take only a path are named directly, while those needing more are wrapped in a
    // lambda that fixes the other arguments. Mind the argument order and the counting:
    // DrawClockDialTile takes row then column from 0, so dial_2_3.png passes 1, 2, whereas
    // DrawLensPiece takes column then row, so the upper right quarter, lens_2.png, passes 1, 0.
    std::vector<Picture> pictures = {
        { "images/loading/background.jpg", "loading screen: the lighthouse at dusk", DrawLoadingBackground },
        { "images/loading/progress.png", "loading bar fill",
            [](const std::string& path) { return DrawProgressBar(path, 20); } },
        { "images/loading/progress_back.png", "loading bar frame", DrawProgressBack },
        { "images/menu/circle_big.png", "large brass ring of the key object", DrawCircleBig },
        { "images/menu/circle_small.png", "small brass ring of the key object", DrawCircleSmall },
        { "images/menu/found.png", "mark of a found object", DrawFound },
        { "images/lamp/beam.png", "the lamp's turning beam, 8 cels", DrawLampBeam },
        { "images/scenes/lamp_room.jpg", "the lamp room at night, seen from inside", DrawLampRoom },
        { "images/lamp/lamp_bare.png", "the great lamp, its gear and lens missing",
            [](const std::string& path) { return DrawLampStage(path, LampStage::Bare); } },
        { "images/lamp/lamp_geared.png", "the great lamp, its gear set, its lens missing",
            [](const std::string& path) { return DrawLampStage(path, LampStage::Geared); } },
        { "images/lamp/lamp_dark.png", "the great lamp, mended but dark",
            [](const std::string& path) { return DrawLampStage(path, LampStage::Glazed); } },
        { "images/lamp/lamp_lit.png", "the great lamp on its pedestal, lit",
            [](const std::string& path) { return DrawLampStage(path, LampStage::Lit); } },
        { "images/scenes/lamp_room_stairs.png", "the lamp room's doorway onto the stair down",
            DrawLampRoomStairs },
        { "locations/lighthouse/study/pics/yard_door.png", "study: the door out to the yard, ajar",
            DrawStudyYardDoor },
        { "images/scenes/lens.png", "the lamp's ribbed glass lens in its brass frame", DrawLens },
        { "images/scenes/gear.png", "the clock's brass gear", DrawGear },
        { "images/scenes/gulls.png", "a gull's wing beat, 3 cels", DrawGulls },
        { "images/items/key.png", "inventory: the keeper's brass key", DrawKeyItem },
        { "images/items/gear.png", "inventory: the clock's gear", DrawGearItem },
        { "images/items/oil_can.png", "inventory: the oil can", DrawOilCanItem },
        { "images/items/lens.png", "inventory: the small lens", DrawLensItem },
        { "images/items/lens_left.png", "inventory: the left half of the small lens", DrawLensLeftItem },
        { "images/items/lens_right.png", "inventory: the right half of the small lens", DrawLensRightItem },
        { "images/items/lamp_lens.png", "inventory: the lamp's mended lens", DrawLampLensItem },
        { "images/title/maker_logo.png", "the maker's logo of the title screen", DrawMakerLogo },
        { "locations/lighthouse/cellar/pics/cellar.jpg", "the flooded cellar", DrawCellar },
        { "locations/lighthouse/cellar/pics/front.png", "the near arch of the cellar", DrawCellarFront },
        { "locations/lighthouse/cellar/pics/dark.png", "the cellar's darkness", DrawCellarDark },
        { "locations/!Orb/Orb/mask.png", "window mask of the picture overlays", DrawOrbMask },
        { "locations/!Orb/Orb/color_orb.png", "window mask of the colour overlays", DrawColorOrb },
        { "locations/!Orb/ray.png", "the flash light's beam", DrawRay },
        { "locations/!Orb/Orb/orb.png", "the flash light's orb", DrawOrb },
        { "main/IDI_MAIN_ICON.png", "the window's icon: a small brass ring", DrawIcon },
        { "images/hud/menu.png", "the HUD's menu button", DrawMenuButton },
        { "images/hud/menu_hover.png", "the HUD's menu button, hovered", DrawMenuButtonHover },
        { "images/hud/menu_down.png", "the HUD's menu button, pressed", DrawMenuButtonDown },
        { "images/hud/hint.png", "the HUD's hint lamp, empty", DrawHintButton },
        { "images/hud/hint_filled.png", "the glow that fills the hint lamp", DrawHintButtonFilled },
        { "guis/game_menu/flash_light.png", "the HUD's flash-light button", DrawFlashLightButton },
        { "guis/game_menu/hover.png", "the lamp light round a HUD button under the pointer",
            DrawButtonHover },
        { "images/hud/list_panel.png", "the panel under the hidden-object list", DrawListPanel },
        { "images/gui/Border/side_v.png", "popup frame: left and right side", DrawFrameSideVertical },
        { "images/gui/Border/side_h.png", "popup frame: top and bottom side", DrawFrameSideHorizontal },
        { "images/gui/Border/corner.png", "popup frame: a corner", DrawFrameCorner },
        { "images/hud/title_plate.png", "the plate under the level's title", DrawTitlePlate },
        { "images/hud/close.png", "the close button of popups and containers", DrawCloseButton },
        { "images/hud/help.png", "the help button of popups", DrawHelpButton },
        { "images/hud/skip.png", "the skip-puzzle button, filling", DrawSkipButton },
        { "images/hud/skip_filled.png", "the skip-puzzle button, ready", DrawSkipButtonFilled },
        { "images/hud/skip_filled_down.png", "the skip-puzzle button, pressed", DrawSkipButtonFilledDown },
        { "images/hud/bp_bar.png", "the belt pack's bar behind its slots", DrawBeltPackBar },
        { "images/hud/bp_lock.png", "the belt pack's lock: it stays shown", DrawBeltPackLock },
        { "images/hud/bp_unlock.png", "the belt pack's lock, open: it slides away", DrawBeltPackUnlock },
        { "locations/lighthouse/workbench/pics/bench.png", "the workbench, close up", DrawWorkbench },
        { "locations/lighthouse/workbench/pics/lens_1.png", "workbench jigsaw: the lens's upper left quarter",
            [](const std::string& path) { return DrawLensPiece(path, 0, 0); } },
        { "locations/lighthouse/workbench/pics/lens_2.png",
            "workbench jigsaw: the lens's upper right quarter",
            [](const std::string& path) { return DrawLensPiece(path, 1, 0); } },
        { "locations/lighthouse/workbench/pics/lens_3.png", "workbench jigsaw: the lens's lower left quarter",
            [](const std::string& path) { return DrawLensPiece(path, 0, 1); } },
        { "locations/lighthouse/workbench/pics/lens_4.png",
            "workbench jigsaw: the lens's lower right quarter",
            [](const std::string& path) { return DrawLensPiece(path, 1, 1); } },
        { "locations/lighthouse/study/pics/study.jpg", "the keeper's study", DrawStudy },
        { "locations/lighthouse/study/pics/drawer_open.png", "study: the desk's drawer pulled out",
            DrawDrawerOpen },
        { "locations/lighthouse/study/pics/oil_can.png", "study: the oil can on the shelf", DrawOilCanItem },
        { "locations/lighthouse/clock/pics/face.png", "the clock's face, close up", DrawClockFace },
        { "locations/lighthouse/clock/pics/dial_1_1.png", "clock dial puzzle: row 1, column 1",
            [](const std::string& path) { return DrawClockDialTile(path, 0, 0); } },
        { "locations/lighthouse/clock/pics/dial_1_2.png", "clock dial puzzle: row 1, column 2",
            [](const std::string& path) { return DrawClockDialTile(path, 0, 1); } },
        { "locations/lighthouse/clock/pics/dial_1_3.png", "clock dial puzzle: row 1, column 3",
            [](const std::string& path) { return DrawClockDialTile(path, 0, 2); } },
        { "locations/lighthouse/clock/pics/dial_2_1.png", "clock dial puzzle: row 2, column 1",
            [](const std::string& path) { return DrawClockDialTile(path, 1, 0); } },
        { "locations/lighthouse/clock/pics/dial_2_2.png", "clock dial puzzle: row 2, column 2",
            [](const std::string& path) { return DrawClockDialTile(path, 1, 1); } },
        { "locations/lighthouse/clock/pics/dial_2_3.png", "clock dial puzzle: row 2, column 3",
            [](const std::string& path) { return DrawClockDialTile(path, 1, 2); } },
        { "locations/lighthouse/clock/pics/dial_3_1.png", "clock dial puzzle: row 3, column 1",
            [](const std::string& path) { return DrawClockDialTile(path, 2, 0); } },
        { "locations/lighthouse/clock/pics/dial_3_2.png", "clock dial puzzle: row 3, column 2",
            [](const std::string& path) { return DrawClockDialTile(path, 2, 1); } },
        { "locations/lighthouse/clock/pics/dial_3_3.png", "clock dial puzzle: row 3, column 3",
            [](const std::string& path) { return DrawClockDialTile(path, 2, 2); } },
        { "locations/lighthouse/study/pics/key_b.png", "drawer lock: the key's outline in its slot",
            DrawKeySlotOutline },
        { "locations/lighthouse/study/pics/key_bc.png", "drawer lock: the key in its slot", DrawKeyItem },
        { "locations/lighthouse/cellar/pics/net.png", "cellar: the net on its pole", DrawNet },
        { "locations/lighthouse/cellar/net_m.png", "cellar: the net in the hand", DrawNetCarried },
        { "locations/lighthouse/cellar/net_c.png", "cellar: the net lifting the key", DrawNetWithKey },
        { "locations/lighthouse/cellar/pics/floating_key.png", "cellar: the key floating in the tank",
            DrawKeyItem },
        { "locations/lighthouse/cellar/fish/herring.png", "cellar tank: a herring swimming, 4 cels",
            DrawHerring },
        { "locations/lighthouse/cellar/fish/herring_turn.png", "cellar tank: a herring turning, 4 x 2 cels",
            DrawHerringTurn },
        { "locations/lighthouse/cellar/fish/mackerel.png", "cellar tank: a mackerel swimming, 4 cels",
            DrawMackerel },
        { "locations/lighthouse/cellar/fish/mackerel_turn.png", "cellar tank: a mackerel turning, 4 x 2 cels",
            DrawMackerelTurn },
        { "locations/lighthouse/cellar/fish/bream.png", "cellar tank: a red bream swimming, 4 cels",
            DrawBream },
        { "locations/lighthouse/cellar/fish/bream_turn.png", "cellar tank: a red bream turning, 4 x 2 cels",
            DrawBreamTurn },
        { "pxs/PX_intro/sky.jpg", "intro: the night sky at dusk", DrawIntroSky },
        { "pxs/PX_intro/clouds.png", "intro: clouds drifting slowly", DrawIntroClouds },
        { "pxs/PX_intro/cliffs.png", "intro: the cliffs and the dark lighthouse", DrawIntroCliffs },
        { "pxs/PX_intro/sea.png", "intro: the sea in front", DrawIntroSea },
        { "pxs/PX_ending/sea.jpg", "ending: the sea at night, the lighthouse lit", DrawEndingSea },
        { "pxs/PX_ending/lamp.png", "ending: the lamp turning, 8 cels", DrawEndingLamp },
        { "pxs/PX_loading/back.jpg", "a location loading: the lighthouse at dusk",
            DrawLocationLoadingPicture },
    };
    // The returned vector lives until its loop ends, so its entries can be moved out instead of
    // copied. The same holds for the loops that follow.
    for (Picture& picture : YardPictures())
        pictures.push_back(std::move(picture));
    for (Picture& picture : ShelvesPictures())
        pictures.push_back(std::move(picture));
    for (Picture& picture : StudyGlowPictures())
        pictures.push_back(std::move(picture));
    for (Picture& picture : StudyClockPictures())
        pictures.push_back(std::move(picture));
    for (Picture& picture : SkipPlaquePictures())
        pictures.push_back(std::move(picture));
    for (Picture& picture : NoticeBoardPictures())
        pictures.push_back(std::move(picture));
    for (Picture& picture : TextBoxPictures())
        pictures.push_back(std::move(picture));
    // The Append functions receive the list itself and add to it, so there is no second vector to
    // move from. Growth may relocate the entries, so no pointer or reference to one should be held
    // before the list is complete.
    AppendDiaryPictures(pictures);
    AppendTaskPagePictures(pictures);
    AppendPhotoPictures(pictures);
    AppendCursorPictures(pictures);
    for (Picture& picture : FrontEndPictures())
        pictures.push_back(std::move(picture));
    for (Picture& picture : DialogPictures())
        pictures.push_back(std::move(picture));
    for (Picture& picture : MainMenuPictures())
        pictures.push_back(std::move(picture));
    return pictures;
}

} // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid and every caller shares the same entries. C++ guarantees that the static is
// initialised only once, even if several threads make the first call together.
const std::vector<Picture>& AllPictures()
{
    static const std::vector<Picture> pictures = Listed();
    return pictures;
}

} // namespace Mkart
