#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mkfont {

// One rendered glyph: anti-aliased coverage and its placement relative to the pen on the
// baseline.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0; // from the pen to the bitmap's left edge
    int top = 0; // from the baseline up to the bitmap's top edge
    int advance = 0;
    std::vector<std::uint8_t> coverage; // width × height, rows top to bottom
};

// A TrueType face at one pixel size.
class GlyphRenderer {
public:
    static std::unique_ptr<GlyphRenderer> Open(const std::string& file, int pixelSize, std::string& error);
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    int Ascent() const { return mAscent; }
    int Descent() const { return mDescent; }
    std::string FamilyName() const;

    // False when the face has no glyph for c.
    bool Render(char32_t c, GlyphBitmap& glyph);
    // The kerning of the pair in whole pixels (0 when the face has none).
    int Kerning(char32_t left, char32_t right) const;

private:
    GlyphRenderer() = default;

    struct FreeType;
    std::unique_ptr<FreeType> mFt;
    int mAscent = 0;
    int mDescent = 0;
};

} // namespace Mkfont
