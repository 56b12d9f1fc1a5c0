#pragma once

#include "velk/framework/font/Font.h"
#include "velk/framework/font/FontData.h"
#include "velk/framework/image/Image.h"

#include <string>

namespace Fw {

// A bitmap font: characters are rectangles cut from one image per layer, as a font descriptor
// describes them. The glyphs live in a Fw::FontData shared with the font's duplicates. Only the
// first two layers are drawn (the second on top of the first); the width of a character is the
// largest over all layers.
class ImageFont : public Font {
public:
    // Loads the descriptor at path; a descriptor that fails leaves a font that draws nothing.
    ImageFont(const std::string& path, bool utf8Default);
    // A font over one image: one unnamed layer with that image, whose ascent and lowest glyph
    // bottom are the image's height, and no glyph records yet (the owner fills them).
    explicit ImageFont(const ImagePtr& image);
    ImageFont(const ImageFont& other) = default;

    FontPtr Duplicate() const override;
    int CharWidthAfter(int c, int previous) override;
    int DecodeChar(const char* text, std::size_t available, int& byteCount) override;
    int DrawString(
        Velk::RenderInterface& renderer, const char* text, int length, int x, int y, int* previous) override;

    // Ascent: the largest layer ascent; height: the largest layer height (or lowest glyph bottom
    // where a layer has no height). Nothing when the data is not loaded.
    void UpdateMetrics();

    const FontDataPtr& GetFontData() const { return mData; }

    // Quads of one layer sent to the renderer in one call.
    static constexpr int kBatchQuads = 200;

private:
    FontDataPtr mData;
};

} // namespace Fw
