#pragma once

#include "FontOptions.h"
#include "GlyphRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Mkfont {

// One character of the font: its main glyph, the glyph of the effect layer (an outline; empty
// for a shadow, which reuses the main glyph), and where both lie on the sheet.
struct FontGlyph {
    char32_t code = 0;
    GlyphBitmap main;
    GlyphBitmap effect;
    int mainX = 0, mainY = 0;
    int effectX = 0, effectY = 0;
};

struct KerningEntry {
    char32_t first = 0;
    char32_t second = 0;
    int offset = 0;
};

struct SheetSize {
    int width = 0;
    int height = 0;
};

// The glyph grown by width pixels on every side: each pixel takes the strongest coverage within
// that distance.
GlyphBitmap OutlineOf(const GlyphBitmap& glyph, int width);

// Places every non-empty bitmap on a sheet in rows, tallest first, one transparent pixel apart.
SheetSize PackGlyphs(std::vector<FontGlyph>& glyphs);

// The sheet as ARGB pixels: white with the coverage as alpha.
std::vector<std::uint32_t> SheetPixels(const std::vector<FontGlyph>& glyphs, SheetSize size);

// A character as a quoted text of the descriptor language.
std::string QuoteCharacter(char32_t c);

// The descriptor of the font: the effect layer (when there is one) under the main layer, every
// layer cutting its glyphs from imageName.
std::string DescriptorText(const FontOptions& options, const std::string& faceName,
    const std::string& imageName, int ascent, int descent, const std::vector<FontGlyph>& glyphs,
    const std::vector<KerningEntry>& kerning);

} // namespace Mkfont
