/*
 * Computes the pixels of a faded picture and of a mask-shaped window into it. Both window
 * functions share ForEachInsideRow, which clips the mask's rectangle against the picture, and
 * differ only in the per-pixel formula. Results go straight into the caller's buffer, which must
 * be large enough.
 */
#include "game/Hints/MaskWindowPixels.h"

#include <algorithm>

namespace MaskWindowPixels {

namespace {

// x / 255 truncated, for 0 <= x <= 255 x 255, without a division.
inline std::uint32_t Div255(std::uint32_t x)
{
    // For 65025 this gives (65025 + 1 + 254) >> 8 = 255, and for 254 it gives 0.
    return (x + 1 + (x >> 8)) >> 8;
}

// The rows and columns of the window whose picture pixels lie inside the picture; calls
// row(v, first u, end u, picture row) for each such row.
template <class Row> void ForEachInsideRow(const Pixels& front, const Pixels& mask, int wx, int wy, Row row)
{
    // Clips to the picture: with a mask 100 wide and a picture 1024 wide, wx = -30 gives columns
    // 30 to 99 and wx = 1000 gives 0 to 23. Without an overlap a range is empty and no pixel is
    // visited.
    const int u0 = std::max(0, -wx);
    const int u1 = std::min(mask.width, front.width - wx);
    const int v0 = std::max(0, -wy);
    const int v1 = std::min(mask.height, front.height - wy);
    for (int v = v0; v < v1; ++v) {
        row(v, u0, u1, front.bits + static_cast<std::ptrdiff_t>(v + wy) * front.width + wx);
    }
}

} // namespace

void ComposeFaded(const Pixels& front, float fade, std::uint32_t* out)
{
    const float f = fade / 255.0f;
    const std::size_t count = static_cast<std::size_t>(front.width) * static_cast<std::size_t>(front.height);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = front.bits[i];
        std::uint32_t result = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const int c = static_cast<int>((p >> shift) & 0xFF);
            // With c = 100 and fade 127.5 the channel becomes 177. A fade above 255 could carry a
            // channel past 255 and into its neighbour's bits.
            result |= static_cast<std::uint32_t>(static_cast<int>(c + f * (255 - c))) << shift;
        }
        out[i] = result;
    }
}

void ComposeWindow(const Pixels& front, const Pixels& mask, int wx, int wy, std::uint32_t* out)
{
    ForEachInsideRow(front, mask, wx, wy, [&](int v, int u0, int u1, const std::uint32_t* picture) {
        // Rows of three distinct images: the loop is free to run several pixels at once.
        const std::uint32_t* __restrict m = mask.bits + static_cast<std::ptrdiff_t>(v) * mask.width;
        const std::uint32_t* __restrict p = picture;
        std::uint32_t* __restrict o = out + static_cast<std::ptrdiff_t>(v) * mask.width;
        for (int u = u0; u < u1; ++u) {
            // A mask byte of 128 over an opaque pixel gives 32640 / 255 = 128.
            const std::uint32_t alpha = Div255((m[u] & 0xFF) * (p[u] >> 24));
            o[u] = alpha << 24 | (p[u] & 0x00FFFFFFu);
        }
    });
}

void ComposeWindowMultiply(const Pixels& front, const Pixels& mask, int wx, int wy, std::uint32_t* out)
{
    ForEachInsideRow(front, mask, wx, wy, [&](int v, int u0, int u1, const std::uint32_t* picture) {
        const std::uint32_t* m = mask.bits + static_cast<std::ptrdiff_t>(v) * mask.width;
        std::uint32_t* o = out + static_cast<std::ptrdiff_t>(v) * mask.width;
        for (int u = u0; u < u1; ++u) {
            const std::uint32_t open = 255 - (m[u] & 0xFF);
            const std::uint32_t p = picture[u];
            std::uint32_t result = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t c = (p >> shift) & 0xFF;
                // The added part is at most 255 - c, so the sum fits its byte. Mask byte 55 gives
                // open = 200, and c = 100 becomes 100 + 121 = 221.
                result |= (c + Div255(open * (255 - c))) << shift;
            }
            o[u] = result;
        }
    });
}

} // namespace MaskWindowPixels
