#pragma once

#include "velk/core/GCRefable.h"
#include "velk/framework/image/Image.h"

#include <array>
#include <boost/intrusive_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Fw {

// One character of a bitmap font layer.
struct GlyphRecord {
    std::int16_t x = 0, y = 0, w = 0, h = 0; // source rectangle in the layer image
    std::int16_t offsetX = 0, offsetY = 0; // placement relative to the pen position and the layer base
    std::int16_t width = 0; // advance
    std::uint16_t code = 0;
    std::uint16_t kerningCount = 0; // pairs whose first character is this one
    std::uint16_t kerningStart = 0; // index of the first of them in the layer's sorted pairs
};
static_assert(sizeof(GlyphRecord) == 20);

struct KerningPair {
    std::uint16_t second = 0;
    std::uint16_t first = 0;
    std::int32_t offset = 0;

    // The pair's search key; pairs sort by it compared as a signed int.
    std::int32_t Key() const { return std::int32_t((std::uint32_t(first) << 16) | second); }
};
static_assert(sizeof(KerningPair) == 8);

// Decodes one character from at most available bytes: its code, and the bytes used. Code 0 (with
// 1 byte, or 0 bytes when nothing is available) ends a text.
using CharDecoder = int (*)(const char* text, std::size_t available, int& byteCount);

// One byte per character.
int DecodeSingleByte(const char* text, std::size_t available, int& byteCount);
// One UTF-8 sequence (no overlong forms, no surrogates, at most U+10FFFF); an invalid sequence
// gives code 0 with 1 byte.
int DecodeUtf8(const char* text, std::size_t available, int& byteCount);

class FontData;

// One layer of a bitmap font: an image and the rectangles its characters are cut from, their
// advances and placements, kerning pairs and a colour transform. Records and pairs are sorted
// once after loading (PrepareLookups); lookups are binary searches.
class FontLayer : public Tesk::GCRefable {
public:
    explicit FontLayer(FontData* owner, std::string name);
    FontLayer(const FontLayer&) = delete;
    FontLayer& operator=(const FontLayer&) = delete;

    // Sorts the records by code (records of one code keep their order, so a character list's own
    // record comes before the extra space record), sorts the pairs by key and gives every record
    // the run of pairs that start with its code.
    void PrepareLookups();
    // The record of code, or the empty record (all fields 0).
    const GlyphRecord& FindGlyph(int code) const;
    // The offset of the pair (first's code, second); 0 when there is none.
    int KerningOffset(int second, const GlyphRecord& first) const;

    // The record that stands for characters a layer lacks.
    static const GlyphRecord& EmptyGlyph();

    std::vector<GlyphRecord> mGlyphs;
    std::vector<KerningPair> mKerningPairs;
    std::string mName; // upper case
    FontData* mOwner; // the font data that holds this layer
    std::array<int, 4> mColorMult { 255, 255, 255, 255 }; // r, g, b, a
    std::array<int, 4> mColorAdd { 0, 0, 0, 0 };
    ImagePtr mImage;
    int mOffsetX = 0;
    int mOffsetY = 0;
    int mSpacing = 0; // added between characters
    int mMinPointSize = -1; // the point fields and the ascent padding are kept, never used
    int mMaxPointSize = -1;
    int mPointSize = 0;
    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;
    int mLowestGlyphBottom = 0; // the height when mHeight is 0
    int mLineSpacingOffset = 0; // kept, never used
};

using FontLayerPtr = boost::intrusive_ptr<FontLayer>;

// The glyphs of a bitmap font, shared by an image font and its duplicates: up to three layers,
// the character decoder, and the descriptor they were read from.
class FontData : public Tesk::GCRefable {
public:
    static constexpr int kMaxLayers = 3;

    FontData() = default;
    FontData(const FontData&) = delete;
    FontData& operator=(const FontData&) = delete;

    // Reads the descriptor at path (see FontDataLoader) with UTF-8 decoding when utf8Default,
    // unless the descriptor chooses otherwise. True when the descriptor was read through to its
    // end; then the layers are prepared for lookups. Does nothing and answers false when the data
    // is already loaded. A failure is written to the log with the file, line and reason.
    bool LoadFromFile(const std::string& path, bool utf8Default);
    // Picks the decoder for the UTF-8 flag and prepares every layer's lookups.
    void PrepareLayers();
    void SetUtf8(bool utf8);

    // Appends a layer; null when all three places are taken.
    FontLayer* AddLayer(const std::string& upperName);
    // The layer of that upper-case name, or null.
    FontLayer* FindLayer(const std::string& upperName) const;
    int GetLayerCount() const { return mLayerCount; }
    FontLayer* GetLayer(int index) const { return mLayers[std::size_t(index)].get(); }

    bool mLoaded = false;
    int mDefaultPointSize = 0; // kept, never used for drawing
    bool mUtf8 = false;
    CharDecoder mDecoder = &DecodeSingleByte;
    std::string mPath;

private:
    std::array<FontLayerPtr, kMaxLayers> mLayers; // in order of creation
    int mLayerCount = 0;
};

using FontDataPtr = boost::intrusive_ptr<FontData>;

} // namespace Fw
