#include "velk/framework/font/SysFont.h"

#include "platform/SysFontRasterizer.h"
#include "velk/framework/image/AppImageFactories.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace Fw {

namespace {

// Glyph records hold 16-bit coordinates: the cells of a large font wrap into further rows so
// that every cell stays addressable.
constexpr int kMaxImageSide = 32767;
// Larger bitmaps are not made (a font of several hundred pixels would need gigabytes).
constexpr long long kMaxImagePixels = 1LL << 26;
// The 256 codes and one spare cell.
constexpr int kCells = 257;

// a × b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c)
{
    const long long product = (long long)a * b;
    const long long half = c / 2;
    return int(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

struct SysFont::Impl {
    std::unique_ptr<Plat::SysFontRasterizer> rasterizer; // null when the system has no font
    int pixelHeight = 0;
    std::mutex lock; // guards the two fields below
    boost::intrusive_ptr<ImageFont> imageFont;
    bool built = false; // the build was tried (a failed build is not repeated)
};

SysFont::SysFont(const std::string& face, int pointSize, int charset, bool bold, bool italic, bool underline)
    : mImpl(std::make_shared<Impl>())
{
    mImpl->pixelHeight = std::abs(MulDiv(pointSize, Plat::kScreenDpiY, 72));
    Plat::SysFontRequest request;
    request.face = face;
    request.pixelHeight = mImpl->pixelHeight;
    request.charset = charset;
    request.bold = bold;
    request.italic = italic;
    request.underline = underline;
    mImpl->rasterizer = Plat::CreateSysFontRasterizer(request);
    if (mImpl->rasterizer) {
        const Plat::SysFontMetrics metrics = mImpl->rasterizer->Metrics();
        mAscent = metrics.ascent;
        mHeight = metrics.height;
    }
}

FontPtr SysFont::Duplicate() const
{
    return FontPtr(new SysFont(*this));
}

int SysFont::GetPixelHeight() const
{
    return mImpl->pixelHeight;
}

int SysFont::StringWidth(const char* text, int length, int)
{
    if (!mImpl->rasterizer)
        return 0;
    return mImpl->rasterizer->MeasureBytes(
        reinterpret_cast<const unsigned char*>(text), TextLength(text, length));
}

int SysFont::CharWidthAfter(int c, int)
{
    const char byte = char(c & 0xFF);
    return StringWidth(&byte, 1, 0);
}

int SysFont::DrawString(
    Velk::RenderInterface& renderer, const char* text, int length, int x, int y, int* previous)
{
    boost::intrusive_ptr<ImageFont> font;
    {
        std::lock_guard<std::mutex> lock(mImpl->lock);
        if (!mImpl->built) {
            mImpl->built = true;
            mImpl->imageFont = BuildImageFont();
        }
        font = mImpl->imageFont;
    }
    return font ? font->DrawString(renderer, text, length, x, y, previous) : 0;
}

ImageFont* SysFont::GetImageFont() const
{
    std::lock_guard<std::mutex> lock(mImpl->lock);
    return mImpl->imageFont.get();
}

boost::intrusive_ptr<ImageFont> SysFont::BuildImageFont()
{
    Velk::RenderImageFactory* factory = Velk::RenderImageFactory::Instance();
    const int w = CharWidthAfter('W', 0);
    const int h = mHeight;
    if (!mImpl->rasterizer || !factory || w <= 0 || h <= 0)
        return nullptr;
    const long long cellWidth = 2LL * w;
    const long long cellHeight = 2LL * h;
    const long long perRow = std::min<long long>(kCells, kMaxImageSide / cellWidth);
    if (perRow < 1)
        return nullptr;
    const long long rows = (kCells + perRow - 1) / perRow;
    const long long width = perRow * cellWidth;
    const long long height = rows * cellHeight;
    if (height > kMaxImageSide || width * height > kMaxImagePixels)
        return nullptr;

    // The text origin of each cell lies half a 'W' in from its left and half a line down.
    std::vector<std::uint8_t> coverage(std::size_t(width * height), 0);
    for (int c = 0; c < 256; ++c) {
        const int left = int((c % perRow) * cellWidth + cellWidth / 4);
        const int top = int((c / perRow) * cellHeight + h / 2);
        mImpl->rasterizer->DrawByte(
            static_cast<unsigned char>(c), left, top, coverage.data(), int(width), int(height));
    }

    ImagePtr image = factory->CreateImage();
    if (!image)
        return nullptr;
    image->Create(int(width), int(height));
    std::uint32_t* pixels = image->LockBits(false);
    if (!pixels)
        return nullptr;
    for (std::size_t i = 0; i < coverage.size(); ++i)
        pixels[i] = (std::uint32_t(coverage[i]) << 24) | 0xFFFFFFu;
    image->UnlockBits();

    boost::intrusive_ptr<ImageFont> font(new ImageFont(image));
    FontLayer& layer = *font->GetFontData()->GetLayer(0);
    layer.mAscent = mAscent;
    layer.mHeight = mHeight;
    layer.mGlyphs.resize(256);
    for (int c = 0; c < 256; ++c) {
        GlyphRecord& glyph = layer.mGlyphs[std::size_t(c)];
        glyph.x = std::int16_t((c % perRow) * cellWidth);
        glyph.y = std::int16_t((c / perRow) * cellHeight);
        glyph.w = std::int16_t(cellWidth);
        glyph.h = std::int16_t(cellHeight);
        glyph.offsetX = std::int16_t(-(w / 2));
        glyph.offsetY = std::int16_t(-(h / 2));
        glyph.width = std::int16_t(CharWidthAfter(c, 0));
        glyph.code = std::uint16_t(c);
    }
    font->UpdateMetrics();
    return font;
}

} // namespace Fw
