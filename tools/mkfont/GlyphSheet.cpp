/*
 * Turns rendered glyphs into the two outputs of the tool: the pixels of a sheet and the text that
 * describes it. OutlineOf may first add an effect bitmap to a glyph. PackGlyphs then writes sheet
 * positions into the glyphs, and SheetPixels and DescriptorText both read them, so packing has to
 * come before either. The glyph order must stay the same within one descriptor, because its lists
 * are matched to the characters by position.
 */
#include "GlyphSheet.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utf8.h>

namespace Mkfont {

namespace {

constexpr int kPadding = 1;

// utf8::append throws for a value that is no valid code point, such as a surrogate.
std::string Utf8(char32_t c)
{
    std::string text;
    utf8::append(c, std::back_inserter(text));
    return text;
}

std::string Tuple(std::initializer_list<int> values)
{
    std::string text = "(";
    // A length above 1 means a value already follows the bracket, so 2 and 3 become "(2 3)" with
    // no leading space.
    for (int v : values)
        text += (text.size() > 1 ? " " : "") + std::to_string(v);
    return text + ")";
}

// "( item item ... )" with a few items per line.
std::string ListText(const std::vector<std::string>& items, int perLine)
{
    // The break comes before items 0, perLine, 2 * perLine and so on, so perLine must not be 0. An
    // empty list still yields both brackets.
    std::string text = "(";
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i % std::size_t(perLine) == 0 ? "\n    " : " ") + items[i];
    return text + "\n)";
}

} // namespace

GlyphBitmap OutlineOf(const GlyphBitmap& glyph, int width)
{
    // Starting from a copy keeps the advance: the outline takes more pixels but does not move the
    // pen further. A blank glyph is returned as it is.
    GlyphBitmap outline = glyph;
    if (glyph.width == 0 || glyph.height == 0)
        return outline;
    outline.width = glyph.width + 2 * width;
    outline.height = glyph.height + 2 * width;
    outline.left = glyph.left - width;
    outline.top = glyph.top + width;
    outline.coverage.assign(std::size_t(outline.width) * std::size_t(outline.height), 0);
    // Comparing squared distances gives a round brush without roots. For width 2 the limit is 4:
    // the offsets (2, 0) and (1, 1) count, (2, 1) with 5 does not.
    const int reach = width * width;
    for (int y = 0; y < outline.height; ++y) {
        for (int x = 0; x < outline.width; ++x) {
            std::uint8_t strongest = 0;
            for (int dy = -width; dy <= width; ++dy) {
                // The outline's origin lies width pixels up and left of the glyph's, so output
                // pixel (x, y) is centred on source pixel (x - width, y - width), which may be
                // outside the glyph.
                const int sy = y - width + dy;
                if (sy < 0 || sy >= glyph.height)
                    continue;
                for (int dx = -width; dx <= width; ++dx) {
                    const int sx = x - width + dx;
                    if (sx < 0 || sx >= glyph.width || dx * dx + dy * dy > reach)
                        continue;
                    strongest = std::max(strongest, glyph.coverage[std::size_t(sy * glyph.width + sx)]);
                }
            }
            outline.coverage[std::size_t(y * outline.width + x)] = strongest;
        }
    }
    return outline;
}

SheetSize PackGlyphs(std::vector<FontGlyph>& glyphs)
{
    // Points into the caller's glyphs, so that placing a box after sorting writes straight back to
    // its glyph. The glyph vector must not grow or shrink meanwhile.
    struct Box {
        GlyphBitmap* bitmap;
        int* x;
        int* y;
        char32_t code;
    };
    std::vector<Box> boxes;
    long long area = 0;
    int widest = 0;
    for (FontGlyph& glyph : glyphs) {
        for (auto [bitmap, x, y] : { std::tuple { &glyph.main, &glyph.mainX, &glyph.mainY },
                 std::tuple { &glyph.effect, &glyph.effectX, &glyph.effectY } }) {
            // Blank bitmaps take no room and keep the position they came with.
            if (bitmap->width == 0 || bitmap->height == 0)
                continue;
            boxes.push_back({ bitmap, x, y, glyph.code });
            area += (long long)(bitmap->width + kPadding) * (bitmap->height + kPadding);
            // Padding on both sides is counted, so the widest box fits a row of its own.
            widest = std::max(widest, bitmap->width + 2 * kPadding);
        }
    }
    // Similar heights share a row and waste little space. Ties go by code, and the stable sort
    // keeps a glyph's main bitmap before its effect, so equal input gives an equal sheet.
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        return a.bitmap->height != b.bitmap->height ? a.bitmap->height > b.bitmap->height : a.code < b.code;
    });

    SheetSize size;
    size.width = 64;
    // The width doubles until a square of it holds the padded area plus a quarter for gaps: an
    // area of 10000 asks for 12500, so 64 (4096) is too small and 128 (16384) is taken.
    while (size.width < widest || (long long)size.width * size.width < area * 5 / 4)
        size.width *= 2;
    int x = kPadding;
    int y = kPadding;
    int rowHeight = 0;
    for (Box& box : boxes) {
        if (x + box.bitmap->width + kPadding > size.width) {
            x = kPadding;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        *box.x = x;
        *box.y = y;
        x += box.bitmap->width + kPadding;
        rowHeight = std::max(rowHeight, box.bitmap->height);
    }
    // The height is only what the rows need, not a power of two. Without any boxes the sheet is 64
    // × 2.
    size.height = y + rowHeight + kPadding;
    return size;
}

std::vector<std::uint32_t> SheetPixels(const std::vector<FontGlyph>& glyphs, SheetSize size)
{
    // Clear pixels are white as well, so blending across a glyph's edge brings in no other colour.
    std::vector<std::uint32_t> pixels(std::size_t(size.width) * std::size_t(size.height), 0x00FFFFFFu);
    // Overwrites without blending or bounds checks, so the size and positions must come from the
    // same PackGlyphs call. An empty bitmap stamps nothing.
    auto stamp = [&](const GlyphBitmap& bitmap, int left, int top) {
        for (int row = 0; row < bitmap.height; ++row) {
            for (int col = 0; col < bitmap.width; ++col) {
                const std::uint32_t alpha = bitmap.coverage[std::size_t(row * bitmap.width + col)];
                pixels[std::size_t(top + row) * std::size_t(size.width) + std::size_t(left + col)]
                    = (alpha << 24) | 0xFFFFFFu;
            }
        }
    };
    for (const FontGlyph& glyph : glyphs) {
        stamp(glyph.main, glyph.mainX, glyph.mainY);
        stamp(glyph.effect, glyph.effectX, glyph.effectY);
    }
    return pixels;
}

std::string QuoteCharacter(char32_t c)
{
    // An apostrophe would end a single-quoted text, so it alone is put in double quotes; a
    // backslash is doubled.
    if (c == '\'')
        return "\"'\"";
    if (c == '\\')
        return "'\\\\'";
    return "'" + Utf8(c) + "'";
}

std::string DescriptorText(const FontOptions& options, const std::string& faceName,
    const std::string& imageName, int ascent, int descent, const std::vector<FontGlyph>& glyphs,
    const std::vector<KerningEntry>& kerning)
{
    std::ostringstream out;
    out << "# " << options.name << ": " << faceName << " at " << options.size << " pixels, made by mkfont.\n";
    out << "Encoding utf8;\n";
    // Converts pixels to points at 96 pixels per inch: 24 gives 18, and 25 gives 18.75, rounded to
    // 19.
    out << "SetDefaultPointSize " << int(std::lround(options.size * 72.0 / 96.0)) << ";\n\n";

    std::vector<std::string> characters;
    for (const FontGlyph& glyph : glyphs)
        characters.push_back(QuoteCharacter(glyph.code));
    out << "Define Chars " << ListText(characters, 16) << ";\n";

    std::vector<std::string> pairs;
    std::vector<std::string> offsets;
    // Pairs are quoted without escaping, so neither character may be an apostrophe or a backslash;
    // main passes only letters, digits, '.', ',' and '-'.
    for (const KerningEntry& entry : kerning) {
        pairs.push_back("'" + Utf8(entry.first) + Utf8(entry.second) + "'");
        offsets.push_back(std::to_string(entry.offset));
    }

    auto layer = [&](const std::string& name, bool effect, const std::array<int, 4>& colour) {
        out << "\nCreateLayer " << name << ";\n";
        out << "LayerSetImage " << name << " '" << imageName << "';\n";
        out << "LayerSetAscent " << name << " " << ascent << ";\n";
        out << "LayerSetHeight " << name << " " << ascent + descent << ";\n";
        out << "LayerSetColorMult " << name << " " << Tuple({ colour[0], colour[1], colour[2], colour[3] })
            << ";\n";
        // Only an outline has bitmaps of its own; a shadow layer cuts out the main glyphs again
        // and is moved as a whole.
        const bool outline = effect && options.effect == Effect::Outline;
        if (effect && options.effect == Effect::Shadow)
            out << "LayerSetOffset " << name << " "
                << Tuple({ options.shadowOffset[0], options.shadowOffset[1] }) << ";\n";
        std::vector<std::string> placements;
        std::vector<std::string> rectangles;
        std::vector<std::string> widths;
        for (const FontGlyph& glyph : glyphs) {
            const GlyphBitmap& bitmap = outline ? glyph.effect : glyph.main;
            const int x = outline ? glyph.effectX : glyph.mainX;
            const int y = outline ? glyph.effectY : glyph.mainY;
            // Converts a height above the baseline to a distance below the line's top: ascent 19
            // and top 14 give 5. An outline that rises above the ascent gives a negative value.
            placements.push_back(Tuple({ bitmap.left, ascent - bitmap.top }));
            rectangles.push_back(Tuple({ x, y, bitmap.width, bitmap.height }));
            // The main advance serves both layers, which keeps their characters aligned.
            widths.push_back(std::to_string(glyph.main.advance));
        }
        // Placements before the rectangles: the lowest glyph bottom counts them.
        out << "LayerSetCharOffsets " << name << " Chars " << ListText(placements, 8) << ";\n";
        out << "LayerSetImageMap " << name << " Chars " << ListText(rectangles, 6) << ";\n";
        out << "LayerSetCharWidths " << name << " Chars " << ListText(widths, 16) << ";\n";
        // Every layer kerns: a character's advance is the largest over the layers.
        if (!pairs.empty())
            out << "LayerSetKerningPairs " << name << " " << ListText(pairs, 12) << " "
                << ListText(offsets, 12) << ";\n";
    };
    // The effect layer is written before the main one, which has to lie over it.
    if (options.effect == Effect::Shadow)
        layer("Shadow", true, options.effectColour);
    else if (options.effect == Effect::Outline)
        layer("Outline", true, options.effectColour);
    layer("Main", false, options.colour);
    return out.str();
}

} // namespace Mkfont
