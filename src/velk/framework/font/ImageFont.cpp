#include "velk/framework/font/ImageFont.h"

#include "velk/core/IntClamp.h"
#include "velk/framework/render/RenderInterface.h"

#include <algorithm>

namespace Fw {

namespace {

// The advance of glyph in layer after the previous character: its width, plus kerning and
// spacing unless it is the first character or has no width. Descriptor values are arbitrary
// ints, so the sum is taken in 64 bits.
long long Extra(const Font& font, const FontLayer& layer, const GlyphRecord& glyph, int c, int previous)
{
    if (previous <= 0 || glyph.width == 0)
        return 0;
    return (long long)layer.KerningOffset(c, layer.FindGlyph(previous)) + layer.mSpacing + font.mCharSpacing;
}

// The quads of one layer waiting for one DrawPrimitives call.
struct LayerBatch {
    const FontLayer* layer = nullptr;
    std::uint32_t color = 0; // 0xAARRGGBB
    long long baseX = 0;
    long long baseY = 0;
    int quads = 0;
    Velk::TriVertex vertices[ImageFont::kBatchQuads * 4];

    // A layer without an image has nothing to cut glyphs from, and a batch colour of 0 (fully
    // transparent black) would be read by the renderer as "the state colour": neither is drawn.
    bool Drawable() const { return layer->mImage && color != 0; }

    void Add(const GlyphRecord& glyph, long long left, long long top)
    {
        const float x0 = float(left);
        const float y0 = float(top);
        const float x1 = float(left + glyph.w);
        const float y1 = float(top + glyph.h);
        const float u0 = glyph.x;
        const float v0 = glyph.y;
        const float u1 = float(glyph.x + glyph.w);
        const float v1 = float(glyph.y + glyph.h);
        Velk::TriVertex* v = vertices + quads * 4;
        v[0] = { x0, y0, u0, v0, color };
        v[1] = { x0, y1, u0, v1, color };
        v[2] = { x1, y1, u1, v1, color };
        v[3] = { x1, y0, u1, v0, color };
        ++quads;
    }

    void Flush(Velk::RenderInterface& renderer)
    {
        if (quads > 0)
            renderer.DrawPrimitives(layer->mImage.get(), Velk::PrimQuadList, quads * 4, vertices, nullptr, 0);
        quads = 0;
    }
};

} // namespace

ImageFont::ImageFont(const std::string& path, bool utf8Default)
    : mData(new FontData())
{
    mData->SetUtf8(utf8Default);
    mData->LoadFromFile(path, utf8Default);
    UpdateMetrics();
}

ImageFont::ImageFont(const ImagePtr& image)
    : mData(new FontData())
{
    FontLayer* layer = mData->AddLayer("");
    layer->mImage = image;
    layer->mAscent = image ? image->GetHeight() : 0;
    layer->mLowestGlyphBottom = layer->mAscent;
    mData->mLoaded = true;
    UpdateMetrics();
}

FontPtr ImageFont::Duplicate() const
{
    return FontPtr(new ImageFont(*this));
}

int ImageFont::DecodeChar(const char* text, std::size_t available, int& byteCount)
{
    return mData->mDecoder(text, available, byteCount);
}

int ImageFont::CharWidthAfter(int c, int previous)
{
    // A font whose descriptor failed has unsorted, partial records: it measures nothing, as it
    // draws nothing.
    if (!mData->mLoaded)
        return 0;
    long long widest = 0;
    for (int i = 0; i < mData->GetLayerCount(); ++i) {
        const FontLayer& layer = *mData->GetLayer(i);
        const GlyphRecord& glyph = layer.FindGlyph(c);
        widest = std::max(widest, glyph.width + Extra(*this, layer, glyph, c, previous));
    }
    return ClampToInt(widest);
}

int ImageFont::DrawString(
    Velk::RenderInterface& renderer, const char* text, int length, int x, int y, int* previous)
{
    const std::size_t size = TextLength(text, length);
    if (!mData->mLoaded || size == 0)
        return 0;

    const Tesk::Color& state = renderer.mDrawState.color;
    const int layerCount = std::min(2, mData->GetLayerCount());
    LayerBatch batches[2];
    for (int i = 0; i < layerCount; ++i) {
        LayerBatch& batch = batches[i];
        batch.layer = mData->GetLayer(i);
        Tesk::Color colour;
        for (int k = 0; k < 4; ++k) {
            const long long value = batch.layer->mColorAdd[std::size_t(k)]
                + (long long)batch.layer->mColorMult[std::size_t(k)] * state[k] / 255;
            colour[k] = int(std::clamp<long long>(value, 0, 255));
        }
        batch.color = Velk::PackColor(colour);
        batch.baseX = (long long)batch.layer->mOffsetX + x;
        batch.baseY
            = (long long)batch.layer->mOffsetY + y + mVertOffset - batch.layer->mAscent - mVertPadding;
    }

    int last = previous ? *previous : 0;
    long long pen = 0;
    std::size_t position = 0;
    while (position < size) {
        int bytes = 0;
        const int c = DecodeChar(text + position, size - position, bytes);
        if (c == 0 || bytes <= 0)
            break;
        position += std::size_t(bytes);
        // Either layer may have glyphs the other lacks, so both batches are watched.
        if (batches[0].quads == kBatchQuads || batches[1].quads == kBatchQuads) {
            for (int i = 0; i < layerCount; ++i)
                batches[i].Flush(renderer);
        }
        long long nextPen = pen;
        for (int i = 0; i < layerCount; ++i) {
            LayerBatch& batch = batches[i];
            const GlyphRecord& glyph = batch.layer->FindGlyph(c);
            const long long extra = Extra(*this, *batch.layer, glyph, c, last);
            if (glyph.width > 0 && batch.Drawable())
                batch.Add(glyph, batch.baseX + glyph.offsetX + extra + pen, batch.baseY + glyph.offsetY);
            nextPen = std::max(nextPen, pen + extra + glyph.width);
        }
        pen = nextPen;
        last = c;
    }
    for (int i = 0; i < layerCount; ++i)
        batches[i].Flush(renderer);
    if (previous)
        *previous = last;
    return ClampToInt(pen);
}

void ImageFont::UpdateMetrics()
{
    if (!mData->mLoaded)
        return;
    mAscent = 0;
    mHeight = 0;
    for (int i = 0; i < mData->GetLayerCount(); ++i) {
        const FontLayer& layer = *mData->GetLayer(i);
        mAscent = std::max(mAscent, layer.mAscent);
        mHeight = std::max(mHeight, layer.mHeight != 0 ? layer.mHeight : layer.mLowestGlyphBottom);
    }
}

} // namespace Fw
