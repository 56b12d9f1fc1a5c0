/*
 * Draws into one in-memory cairo surface and exports it. The drawing methods share one cairo
 * context, so its current path, source, line width and clip carry over from one call to the next,
 * and later shapes cover earlier ones. Gradients are built in canvas coordinates, used as the
 * source and released at once. Random supplies the wood grain's variation from a state that
 * advances on each draw, so the order of calls decides the result. Pixels, WritePng and WriteJpeg
 * flush the surface first, then copy or encode it.
 */
#include "ArtCanvas.h"

#include "FaceMatch.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace Mkart {

// A linear congruential step that relies on unsigned 32-bit wraparound. The low 8 bits, the least
// random ones, are dropped, and the remaining 24 are divided by 2^24, so the fraction never
// reaches 1. From state 0 the next state is 1013904223, the fraction about 0.236, and Range(10,
// 20) gives about 12.36. Adding, removing or reordering calls changes every later value drawn from
// the same generator.
double Random::Range(double lo, double hi)
{
    mState = mState * 1664525u + 1013904223u;
    return lo + (hi - lo) * ((mState >> 8) / double(1u << 24));
}

// A new ARGB32 surface starts fully transparent, so whatever is left unpainted stays see-through
// in a PNG.
ArtCanvas::ArtCanvas(int width, int height)
    : mWidth(width)
    , mHeight(height)
    , mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))
    , mCr(cairo_create(mSurface))
{
    cairo_set_antialias(mCr, CAIRO_ANTIALIAS_BEST);
}

ArtCanvas::~ArtCanvas()
{
    cairo_destroy(mCr);
    cairo_surface_destroy(mSurface);
}

void ArtCanvas::SetColour(const Colour& c, double alpha)
{
    cairo_set_source_rgba(mCr, c.r, c.g, c.b, alpha);
}

void ArtCanvas::FillVerticalGradient(
    double x, double y, double w, double h, const Colour& top, const Colour& bottom)
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(mCr, x, y, w, h);
    cairo_set_source(mCr, gradient);
    cairo_fill(mCr);
    // The context holds its own reference to the source, so this gives up only the local one.
    cairo_pattern_destroy(gradient);
}

void ArtCanvas::RoundedRectPath(double x, double y, double w, double h, double radius)
{
    // Larger radii would make the corner arcs overlap: a 170 x 16 board asked for radius 10 gets
    // 8, which makes its ends half circles.
    const double r = std::min(radius, std::min(w, h) / 2);
    // Starts without a current point; otherwise the first arc would be joined by a line to
    // whatever was drawn before.
    cairo_new_sub_path(mCr);
    cairo_arc(mCr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(mCr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(mCr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(mCr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(mCr);
}

void ArtCanvas::WoodBoard(double x, double y, double w, double h, double radius, Random& random)
{
    cairo_save(mCr);
    RoundedRectPath(x, y, w, h, radius);
    // Keeps the path for the shading fill below, while the clip holds the grain inside the rounded
    // corners.
    cairo_clip_preserve(mCr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(
        shade, 0, Palette::WoodLight.r, Palette::WoodLight.g, Palette::WoodLight.b);
    cairo_pattern_add_color_stop_rgb(shade, 0.45, Palette::WoodMid.r, Palette::WoodMid.g, Palette::WoodMid.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, Palette::WoodDark.r, Palette::WoodDark.g, Palette::WoodDark.b);
    cairo_set_source(mCr, shade);
    cairo_fill(mCr);
    cairo_pattern_destroy(shade);

    // Grain: long, slightly wavy darker lines along the board, weathered lighter streaks between.
    const int lines = std::max(3, int(h / 3));
    for (int i = 0; i < lines; ++i) {
        const double gy = y + random.Range(0, h);
        const bool dark = random.Range(0, 1) < 0.7;
        SetColour(dark ? Palette::WoodDark : Palette::WoodLight, dark ? 0.35 : 0.25);
        cairo_set_line_width(mCr, random.Range(0.6, 1.6));
        cairo_move_to(mCr, x, gy);
        // Steps in eighths of the width, so w must be above zero; each point strays up to 1.2 from
        // the line's height.
        for (double gx = x; gx <= x + w; gx += w / 8) {
            cairo_line_to(mCr, gx, gy + random.Range(-1.2, 1.2));
        }
        cairo_stroke(mCr);
    }
    cairo_restore(mCr);

    // Bevel: a light edge where the light comes from, a dark one opposite.
    cairo_set_line_width(mCr, 1.5);
    // Inset by half the line width, so the 1.5 wide stroke stays within the board's outline.
    RoundedRectPath(x + 0.75, y + 0.75, w - 1.5, h - 1.5, radius);
    SetColour(Palette::Ink, 0.55);
    cairo_stroke(mCr);
    cairo_move_to(mCr, x + radius, y + 2);
    cairo_line_to(mCr, x + w - radius, y + 2);
    SetColour(Palette::LampGlow, 0.35);
    cairo_stroke(mCr);
}

void ArtCanvas::Glow(double cx, double cy, double radius, const Colour& colour, double alpha)
{
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, alpha);
    // The extra stop makes the glow fall off fast near the centre and trail out slowly: alpha 0.4
    // is down to 0.18 at 40% of the radius.
    cairo_pattern_add_color_stop_rgba(glow, 0.4, colour.r, colour.g, colour.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(mCr, glow);
    cairo_arc(mCr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(mCr);
    cairo_pattern_destroy(glow);
}

void ArtCanvas::SelectFace(const char* family, cairo_font_slant_t slant, cairo_font_weight_t weight)
{
    // Each face is looked up once per run: the pictures select the same few faces many times.
    static std::set<std::tuple<std::string, int, int>> found;
    // Only faces that were found are remembered, so a missing one is looked up again and throws on
    // each call.
    if (!found.contains({ family, int(slant), int(weight) })) {
        const FaceMatch::Slant faceSlant = slant == CAIRO_FONT_SLANT_ITALIC ? FaceMatch::Slant::Italic
            : slant == CAIRO_FONT_SLANT_OBLIQUE                             ? FaceMatch::Slant::Oblique
                                                                            : FaceMatch::Slant::Roman;
        std::string error;
        if (FaceMatch::FindFaceFile(family, weight == CAIRO_FONT_WEIGHT_BOLD, faceSlant, error).empty())
            throw std::runtime_error(error);
        found.insert({ family, int(slant), int(weight) });
    }
    cairo_select_font_face(mCr, family, slant, weight);
}

void ArtCanvas::CentredText(const std::string& text, double cx, double y, const char* face, bool bold,
    double size, const Colour& colour, double shadowAlpha)
{
    SelectFace(face, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(mCr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(mCr, text.c_str(), &extents);
    // Centres by the advance width, not the inked shape; the extents depend on the face and size
    // set just above.
    const double x = cx - extents.x_advance / 2;
    if (shadowAlpha > 0) {
        // The shadow shifts by 1/24 of the size but at least one unit: 2 at size 48, 1 at size 12.
        const double offset = std::max(1.0, size / 24);
        SetColour(Palette::Ink, shadowAlpha);
        cairo_move_to(mCr, x + offset, y + offset);
        cairo_show_text(mCr, text.c_str());
    }
    SetColour(colour);
    cairo_move_to(mCr, x, y);
    cairo_show_text(mCr, text.c_str());
}

std::vector<std::uint32_t> ArtCanvas::Pixels() const
{
    cairo_surface_flush(mSurface);
    const unsigned char* data = cairo_image_surface_get_data(mSurface);
    const int stride = cairo_image_surface_get_stride(mSurface);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight));
    // Copied row by row because cairo's stride may be longer than the width times 4 bytes.
    for (int y = 0; y < mHeight; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth)],
            data + y * stride, static_cast<std::size_t>(mWidth) * 4);
    return pixels;
}

// Keeps the alpha channel, which WriteJpeg drops.
bool ArtCanvas::WritePng(const std::string& path) const
{
    cairo_surface_flush(mSurface);
    return cairo_surface_write_to_png(mSurface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool ArtCanvas::WriteJpeg(const std::string& path, int quality) const
{
    cairo_surface_flush(mSurface);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(mWidth);
    info.image_height = static_cast<JDIMENSION>(mHeight);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first, and the quality then
    // adjusts the tables made here.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);

    // Cairo keeps native-endian premultiplied 0xAARRGGBB words; the picture is opaque, so the
    // colour channels are the colours.
    const unsigned char* data = cairo_image_surface_get_data(mSurface);
    const int stride = cairo_image_surface_get_stride(mSurface);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(mWidth) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + info.next_scanline * stride);
        for (int x = 0; x < mWidth; ++x) {
            // The cast keeps the lowest 8 bits: 0xFF336699 gives 0x33, 0x66 and 0x99 in turn.
            row[x * 3 + 0] = static_cast<JSAMPLE>(pixels[x] >> 16);
            row[x * 3 + 1] = static_cast<JSAMPLE>(pixels[x] >> 8);
            row[x * 3 + 2] = static_cast<JSAMPLE>(pixels[x]);
        }
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes the last buffered bytes, so a failure at that point is still reported as
    // false.
    return std::fclose(file) == 0;
}

} // namespace Mkart
