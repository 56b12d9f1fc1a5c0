#include "velk/framework/image/ImageCrossFade.h"

#include "velk/framework/image/Image.h"

#include <algorithm>
#include <cstdint>

namespace {

bool Inside(const Fw::Image& image, int x, int y, int w, int h)
{
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= image.GetWidth() && y + h <= image.GetHeight();
}

} // namespace

void CrossFadeImages(
    Fw::Image& destination, Fw::Image& a, int x, int y, int w, int h, Fw::Image& b, int bx, int by, float t)
{
    std::uint32_t* out = destination.LockBits(false);
    const std::uint32_t* pixelsA = a.LockBits(true);
    const std::uint32_t* pixelsB = b.LockBits(true);
    const int stride = a.GetWidth();
    bool fits = Inside(a, x, y, w, h) && Inside(b, bx, by, w, h) && b.GetWidth() == stride
        && destination.GetWidth() == w && destination.GetHeight() >= h;
    if (out && pixelsA && pixelsB && fits) {
        const std::uint32_t e = std::uint32_t(std::clamp(int(t * 256.0f), 0, 256));
        const std::uint32_t f = 256 - e;
        for (int j = 0; j < h; ++j) {
            const std::uint32_t* rowA = pixelsA + std::size_t(y + j) * std::size_t(stride) + std::size_t(x);
            const std::uint32_t* rowB = pixelsB + std::size_t(by + j) * std::size_t(stride) + std::size_t(bx);
            std::uint32_t* rowOut = out + std::size_t(j) * std::size_t(w);
            for (int i = 0; i < w; ++i) {
                std::uint32_t pa = rowA[i], pb = rowB[i], mixed = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    std::uint32_t ca = (pa >> shift) & 0xFF, cb = (pb >> shift) & 0xFF;
                    mixed |= (((ca * f + cb * e) >> 8) & 0xFF) << shift;
                }
                rowOut[i] = mixed;
            }
        }
    }
    destination.UnlockBits();
    a.UnlockBits();
    b.UnlockBits();
}
