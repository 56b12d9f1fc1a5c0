/*
 * Blends two equally sized rectangles of images a and b into the top left of a destination, with
 * weights that add up to 256. Nothing is drawn unless the pixels are available and both rectangles
 * fit.
 */
#include "velk/framework/image/ImageCrossFade.h"

#include "velk/framework/image/Image.h"

#include <cstdint>

namespace {

bool Inside(const Fw::Image& image, int x, int y, int w, int h)
{
    // The sums are 64-bit so that a large x + w cannot overflow. A rectangle that ends exactly at
    // the edge fits.
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && std::int64_t(x) + w <= image.GetWidth()
        && std::int64_t(y) + h <= image.GetHeight();
}

// The weight of b in 256ths: t × 256 truncated, with t outside 0..1 (or not a number) held to
// the nearer end (0 for NaN).
std::uint32_t WeightOfB(float t)
{
    // Written as a negation because every comparison with NaN is false.
    if (!(t > 0.0f))
        return 0;
    if (t >= 1.0f)
        return 256;
    return std::uint32_t(t * 256.0f);
}

} // namespace

void CrossFadeImages(
    Fw::Image& destination, Fw::Image& a, int x, int y, int w, int h, Fw::Image& b, int bx, int by, float t)
{
    std::uint32_t* out = destination.LockBits(false);
    const std::uint32_t* pixelsA = a.LockBits(true);
    const std::uint32_t* pixelsB = b.LockBits(true);
    const int stride = a.GetWidth();
    // One stride serves both sources, so their widths must match. Output rows are w apart, hence
    // the exact destination width; extra rows below h stay untouched.
    bool fits = Inside(a, x, y, w, h) && Inside(b, bx, by, w, h) && b.GetWidth() == stride
        && destination.GetWidth() == w && destination.GetHeight() >= h;
    if (out && pixelsA && pixelsB && fits) {
        const std::uint32_t e = WeightOfB(t);
        const std::uint32_t f = 256 - e;
        for (int j = 0; j < h; ++j) {
            const std::uint32_t* rowA = pixelsA + std::size_t(y + j) * std::size_t(stride) + std::size_t(x);
            const std::uint32_t* rowB = pixelsB + std::size_t(by + j) * std::size_t(stride) + std::size_t(bx);
            std::uint32_t* rowOut = out + std::size_t(j) * std::size_t(w);
            for (int i = 0; i < w; ++i) {
                std::uint32_t pa = rowA[i], pb = rowB[i], mixed = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    std::uint32_t ca = (pa >> shift) & 0xFF, cb = (pb >> shift) & 0xFF;
                    // Alpha is mixed like the colours. At t = 0.5, 200 and 100 give (25600 +
                    // 12800) >> 8 = 150; the largest result is 255, so no channel spills into the
                    // next.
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
