#include "velk/misc/YuvToArgb.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Velk {

namespace {

// Every value the colour formula can give lies in kClampLow..kClampHigh: the extremes are
// (298 × -16 + 516 × -128 + 128) >> 8 = -277 for blue and (298 × 239 + 516 × 127 + 128) >> 8 = 534.
constexpr int kClampLow = -288;
constexpr int kClampHigh = 543;

constexpr std::array<std::uint8_t, kClampHigh - kClampLow + 1> MakeClampTable()
{
    std::array<std::uint8_t, kClampHigh - kClampLow + 1> table {};
    for (int v = kClampLow; v <= kClampHigh; ++v)
        table[std::size_t(v - kClampLow)] = std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    return table;
}

constexpr auto kClampTable = MakeClampTable();
// kClamp[v] for v in kClampLow..kClampHigh.
constexpr const std::uint8_t* kClamp = kClampTable.data() - kClampLow;

// The chroma terms of one 2 × 2 block, shared by its four pixels.
struct Chroma {
    int red;
    int green;
    int blue;
};

inline Chroma ChromaTerms(int u, int v)
{
    const int d = u - 128;
    const int e = v - 128;
    return { 409 * e + 128, -100 * d - 208 * e + 128, 516 * d + 128 };
}

inline void PutPixel(std::uint8_t* out, int y, const Chroma& chroma)
{
    const int luma = 298 * (y - 16);
    out[0] = kClamp[(luma + chroma.blue) >> 8];
    out[1] = kClamp[(luma + chroma.green) >> 8];
    out[2] = kClamp[(luma + chroma.red) >> 8];
}

void BlitGrey(const YuvPlane& luma, const ArgbTarget& target)
{
    for (int row = 0; row < target.height; ++row) {
        const std::uint8_t* in = luma.data + row * luma.stride;
        std::uint8_t* out = target.pixels + row * target.pitch;
        for (int x = 0; x < target.width; ++x, out += 4)
            out[0] = out[1] = out[2] = in[x];
    }
}

// Pixels from column `from` to the end of one row, from its luma row and the chroma rows of its
// block row.
void BlitRowTail(const std::uint8_t* luma, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* out,
    int from, int width)
{
    for (int x = from; x < width; ++x)
        PutPixel(out + 4 * x, luma[x], ChromaTerms(u[x / 2], v[x / 2]));
}

#if defined(__SSE2__)

// Sixteen pixels of each of the rows of one block row at a time, in 16-bit lanes. The formula's
// sums need 18 bits, so each is split into a part that is a multiple of 256 and a rest that fits
// 16 bits, which the shift divides exactly:
//   298 C + 409 E + 128         = 256 (C + E)  + (42 C + 153 E + 128)
//   298 C - 100 D - 208 E + 128 = 256 (C - E)  + (42 C - 100 D + 48 E + 128)
//   298 C + 516 D + 128         = 256 (C + 2D) + (42 C + 4 D + 128)
// The rests lie within -20128..29597, so (rest >> 8) + whole is the formula's value, and the
// saturating pack to bytes clamps it to 0..255 as the table does.
// The chroma terms of 8 pixels (4 blocks, each lane doubled): the rests without 42 C and the
// whole parts without C, per channel.
struct ChromaLanes {
    __m128i innerR, innerG, innerB;
    __m128i outerR, outerG, outerB;
};

// The chroma terms of 8 blocks: low for pixels 0..7, high for pixels 8..15.
inline void ChromaFor16(const std::uint8_t* u, const std::uint8_t* v, ChromaLanes& low, ChromaLanes& high)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i bias = _mm_set1_epi16(128);
    const __m128i d
        = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u)), zero), bias);
    const __m128i e
        = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)), zero), bias);
    const __m128i innerR = _mm_add_epi16(_mm_mullo_epi16(e, _mm_set1_epi16(153)), bias);
    const __m128i innerG = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(d, _mm_set1_epi16(-100)), _mm_mullo_epi16(e, _mm_set1_epi16(48))),
        bias);
    const __m128i innerB = _mm_add_epi16(_mm_slli_epi16(d, 2), bias);
    const __m128i outerG = _mm_sub_epi16(zero, e);
    const __m128i outerB = _mm_slli_epi16(d, 1);
    low = { _mm_unpacklo_epi16(innerR, innerR), _mm_unpacklo_epi16(innerG, innerG),
        _mm_unpacklo_epi16(innerB, innerB), _mm_unpacklo_epi16(e, e), _mm_unpacklo_epi16(outerG, outerG),
        _mm_unpacklo_epi16(outerB, outerB) };
    high = { _mm_unpackhi_epi16(innerR, innerR), _mm_unpackhi_epi16(innerG, innerG),
        _mm_unpackhi_epi16(innerB, innerB), _mm_unpackhi_epi16(e, e), _mm_unpackhi_epi16(outerG, outerG),
        _mm_unpackhi_epi16(outerB, outerB) };
}

// One channel of 8 pixels: (42 C + inner) >> 8 + C + outer.
inline __m128i Channel(__m128i c, __m128i c42, __m128i inner, __m128i outer)
{
    return _mm_add_epi16(_mm_srai_epi16(_mm_add_epi16(c42, inner), 8), _mm_add_epi16(c, outer));
}

// Four pixels from their blue-green pairs and red-zero pairs, keeping the alpha bytes of out.
inline void Store4(std::uint8_t* out, __m128i bgr)
{
    __m128i* at = reinterpret_cast<__m128i*>(out);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(at), alpha), bgr));
}

// Sixteen pixels of one row.
inline void Blit16(
    const std::uint8_t* luma, const ChromaLanes& low, const ChromaLanes& high, std::uint8_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i sixteen = _mm_set1_epi16(16);
    const __m128i k42 = _mm_set1_epi16(42);
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma));
    const __m128i c0 = _mm_sub_epi16(_mm_unpacklo_epi8(y, zero), sixteen);
    const __m128i c1 = _mm_sub_epi16(_mm_unpackhi_epi8(y, zero), sixteen);
    const __m128i c42a = _mm_mullo_epi16(c0, k42);
    const __m128i c42b = _mm_mullo_epi16(c1, k42);
    const __m128i r = _mm_packus_epi16(
        Channel(c0, c42a, low.innerR, low.outerR), Channel(c1, c42b, high.innerR, high.outerR));
    const __m128i g = _mm_packus_epi16(
        Channel(c0, c42a, low.innerG, low.outerG), Channel(c1, c42b, high.innerG, high.outerG));
    const __m128i b = _mm_packus_epi16(
        Channel(c0, c42a, low.innerB, low.outerB), Channel(c1, c42b, high.innerB, high.outerB));
    const __m128i bgLow = _mm_unpacklo_epi8(b, g);
    const __m128i bgHigh = _mm_unpackhi_epi8(b, g);
    const __m128i rLow = _mm_unpacklo_epi8(r, zero);
    const __m128i rHigh = _mm_unpackhi_epi8(r, zero);
    Store4(out, _mm_unpacklo_epi16(bgLow, rLow));
    Store4(out + 16, _mm_unpackhi_epi16(bgLow, rLow));
    Store4(out + 32, _mm_unpacklo_epi16(bgHigh, rHigh));
    Store4(out + 48, _mm_unpackhi_epi16(bgHigh, rHigh));
}

#endif

// The rows of one block row (one or two) from their luma rows and the block row's chroma.
void BlitBlockRow(const std::uint8_t* const luma[2], const std::uint8_t* u, const std::uint8_t* v,
    std::uint8_t* const out[2], int rows, int width)
{
    int x = 0;
#if defined(__SSE2__)
    for (; x + 16 <= width; x += 16) {
        ChromaLanes low, high;
        ChromaFor16(u + x / 2, v + x / 2, low, high);
        Blit16(luma[0] + x, low, high, out[0] + 4 * x);
        if (rows == 2)
            Blit16(luma[1] + x, low, high, out[1] + 4 * x);
    }
#endif
    for (int row = 0; row < rows; ++row)
        BlitRowTail(luma[row], u, v, out[row], x, width);
}

} // namespace

std::uint8_t ClampYuvComponent(int value)
{
    if (value < kClampLow)
        return 0;
    if (value > kClampHigh)
        return 255;
    return kClamp[value];
}

void BlitCvsYUV420toARGB(const Yuv420Planes& source, const ArgbTarget& target, bool greyOnly)
{
    if (target.width <= 0 || target.height <= 0 || !target.pixels || !source.y.data)
        return;
    if (greyOnly) {
        BlitGrey(source.y, target);
        return;
    }
    if (!source.u.data || !source.v.data)
        return;
    for (int row = 0; row < target.height; row += 2) {
        const int rows = row + 1 < target.height ? 2 : 1;
        const std::uint8_t* const luma[2]
            = { source.y.data + row * source.y.stride, source.y.data + (row + rows - 1) * source.y.stride };
        std::uint8_t* const out[2]
            = { target.pixels + row * target.pitch, target.pixels + (row + rows - 1) * target.pitch };
        const std::ptrdiff_t chromaRow = row / 2;
        BlitBlockRow(luma, source.u.data + chromaRow * source.u.stride,
            source.v.data + chromaRow * source.v.stride, out, rows, target.width);
    }
}

} // namespace Velk
