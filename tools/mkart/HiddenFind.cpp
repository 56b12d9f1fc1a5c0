#include "HiddenFind.h"

#include "Shading.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Mkart {

using namespace Palette;

void FillLit(cairo_t* cr, const Colour& c, double x0, double y0, double x1, double y1, double alpha)
{
    cairo_pattern_t* shade = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStop(shade, 0, Mix(c, LampGlow, 0.35), alpha);
    AddStop(shade, 0.5, c, alpha);
    AddStop(shade, 1, Scaled(c, 0.45), alpha);
    FillWith(cr, shade);
}

void Outline(cairo_t* cr, double width, double alpha)
{
    cairo_set_source_rgba(cr, Ink.r, Ink.g, Ink.b, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

void Stroke(cairo_t* cr, const Colour& c, double alpha, double width)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

namespace {

// Draws a find round (cx, cy): the contact shadow on the ground below and to the right (the light
// comes from the upper left), the thing turned and scaled as it lies, taking on the colour of its
// ground and darkened where it is in shade.
void Compose(ArtCanvas& canvas, const HiddenFind& find, double cx, double cy)
{
    cairo_t* cr = canvas.Cr();
    const auto drawn = [&](double dx, double dy) {
        cairo_translate(cr, cx + dx, cy + dy);
        cairo_rotate(cr, find.turn);
        cairo_scale(cr, find.scale, find.scale);
        cairo_push_group(cr);
        find.draw(canvas);
        return cairo_pop_group(cr);
    };
    cairo_save(cr);
    cairo_pattern_t* shape = drawn(2, 3);
    cairo_set_source_rgba(cr, Ink.r, Ink.g, Ink.b, 0.28);
    cairo_mask(cr, shape);
    cairo_pattern_destroy(shape);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_pattern_t* thing = drawn(0, 0);
    cairo_set_source(cr, thing);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, find.ground.r, find.ground.g, find.ground.b, find.tint);
    cairo_mask(cr, thing);
    if (find.light < 1) {
        cairo_set_source_rgba(cr, SeaDeep.r * 0.4, SeaDeep.g * 0.4, SeaDeep.b * 0.4, 1 - find.light);
        cairo_mask(cr, thing);
    }
    cairo_pattern_destroy(thing);
    cairo_restore(cr);
}

// The clear border round every find's picture.
constexpr int kMargin = 4;

} // namespace

bool DrawHiddenFind(const HiddenFind& find, const std::string& path)
{
    // The thing is measured first on a scratch canvas: its picture reaches as far round its centre
    // as the turned, scaled thing with its shadow does, so that the level's place is its centre.
    constexpr int kScratch = 400;
    ArtCanvas scratch(kScratch, kScratch);
    Compose(scratch, find, kScratch / 2.0, kScratch / 2.0);
    const std::vector<std::uint32_t> pixels = scratch.Pixels();
    int reachX = 0, reachY = 0;
    for (int y = 0; y < kScratch; ++y)
        for (int x = 0; x < kScratch; ++x)
            if (pixels[std::size_t(y * kScratch + x)] >> 24 != 0) {
                reachX = std::max(reachX, std::abs(x - kScratch / 2) + 1);
                reachY = std::max(reachY, std::abs(y - kScratch / 2) + 1);
            }
    ArtCanvas canvas(2 * (reachX + kMargin), 2 * (reachY + kMargin));
    Compose(canvas, find, reachX + kMargin, reachY + kMargin);
    return canvas.WritePng(path);
}

} // namespace Mkart
