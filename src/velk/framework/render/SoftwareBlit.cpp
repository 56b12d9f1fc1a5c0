#include "velk/framework/render/SoftwareBlit.h"

#include "velk/framework/image/MemoryImage.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Fw {
namespace {

constexpr std::array<std::uint8_t, 512> MakeSaturation()
{
    std::array<std::uint8_t, 512> table {};
    for (int i = 0; i < 512; ++i)
        table[i] = std::uint8_t(std::min(i, 255));
    return table;
}

constexpr std::uint32_t Alpha(std::uint32_t p)
{
    return p >> 24;
}
constexpr std::uint32_t Red(std::uint32_t p)
{
    return (p >> 16) & 0xFF;
}
constexpr std::uint32_t Green(std::uint32_t p)
{
    return (p >> 8) & 0xFF;
}
constexpr std::uint32_t Blue(std::uint32_t p)
{
    return p & 0xFF;
}
constexpr std::uint32_t Pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// Reads one clipped row of a source: 32-bit pixels, or table entries of palette indices.
struct BitsRow {
    const std::uint32_t* p;
    std::uint32_t operator[](int i) const { return p[i]; }
};
struct PaletteRow {
    const std::uint32_t* table;
    const std::uint8_t* indices;
    std::uint32_t operator[](int i) const { return table[indices[i]]; }
};

// The part of a blit that lies inside both images, in the coordinates of each.
struct Span {
    int sx = 0, sy = 0; // first source pixel
    int dx = 0, dy = 0; // first target pixel
    int w = 0, h = 0;
};

// Clips the source rectangle placed at (x, y) to the source image and to the target. Works in
// 64 bits, so no rectangle or position can overflow.
bool ClipSpan(
    const BlitSource& source, const TRect<int>& rect, const BlitTarget& target, int x, int y, Span& out)
{
    long long sx = rect.mX, sy = rect.mY, w = rect.mWidth, h = rect.mHeight, dx = x, dy = y;
    // Moves the start of one axis to the first pixel that lies at or after 0 in both images.
    auto clipStart = [](long long& s, long long& d, long long& size) {
        const long long cut = std::max({ 0LL, -s, -d });
        s += cut;
        d += cut;
        size -= cut;
    };
    clipStart(sx, dx, w);
    clipStart(sy, dy, h);
    w = std::min({ w, source.width - sx, target.width - dx });
    h = std::min({ h, source.height - sy, target.height - dy });
    if (w <= 0 || h <= 0)
        return false;
    out = { int(sx), int(sy), int(dx), int(dy), int(w), int(h) };
    return true;
}

// Calls body(row reader, target row, source index of the row's first pixel) for every row.
template <class Body>
void ForEachRow(const BlitSource& source, const BlitTarget& target, const Span& span, Body&& body)
{
    for (int j = 0; j < span.h; ++j) {
        const std::size_t from = std::size_t(span.sy + j) * std::size_t(source.width) + std::size_t(span.sx);
        std::uint32_t* to
            = target.bits + std::size_t(span.dy + j) * std::size_t(target.width) + std::size_t(span.dx);
        if (source.bits)
            body(BitsRow { source.bits + from }, to, from);
        else
            body(PaletteRow { source.table, source.indices + from }, to, from);
    }
}

// Opaque target: c = (d (256 - a) + s a) / 256 for red and green; blue is the sum of the two
// terms each truncated; alpha 255.
inline std::uint32_t BlendOntoOpaque(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t a = Alpha(s);
    const std::uint32_t ia = 256 - a;
    const std::uint32_t r = (Red(d) * ia + Red(s) * a) >> 8;
    const std::uint32_t g = (Green(d) * ia + Green(s) * a) >> 8;
    const std::uint32_t b = ((Blue(d) * ia) >> 8) + ((Blue(s) * a) >> 8);
    return Pack(255, r, g, b);
}

template <class Row> void BlendRunOntoOpaque(const Row& row, int from, std::uint32_t* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = BlendOntoOpaque(row[from + i], out[i]);
}

#if defined(__SSE2__)
// The same arithmetic as BlendOntoOpaque on four pixels at a time, in 16-bit lanes: blue and red
// in one register (mask 0x00FF00FF), green and alpha in another (>> 8). No product or sum exceeds
// d (256 - a) + s a <= 255 × 256, so every lane is exact. Red and green take the joint sum, blue the
// sum of the two shifted products; alpha becomes 255.
inline __m128i BlendFourOntoOpaque(__m128i s, __m128i d)
{
    const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
    const __m128i sag = _mm_srli_epi16(s, 8);
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sag, 0xF5), 0xF5);
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(256), a);
    const __m128i dsRB = _mm_mullo_epi16(_mm_and_si128(d, lowBytes), ia);
    const __m128i ssRB = _mm_mullo_epi16(_mm_and_si128(s, lowBytes), a);
    const __m128i red
        = _mm_and_si128(_mm_srli_epi32(_mm_add_epi16(dsRB, ssRB), 8), _mm_set1_epi32(0x00FF0000));
    const __m128i blue = _mm_and_si128(
        _mm_add_epi16(_mm_srli_epi16(dsRB, 8), _mm_srli_epi16(ssRB, 8)), _mm_set1_epi32(0x000000FF));
    const __m128i green
        = _mm_and_si128(_mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(d, 8), ia), _mm_mullo_epi16(sag, a)),
            _mm_set1_epi32(0x0000FF00));
    return _mm_or_si128(_mm_or_si128(red, green), _mm_or_si128(blue, _mm_set1_epi32(int(0xFF000000u))));
}

// Groups of four, then single pixels.
void BlendRunSse2(const std::uint32_t* in, std::uint32_t* out, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), BlendFourOntoOpaque(s, d));
    }
    for (; i < n; ++i)
        out[i] = BlendOntoOpaque(in[i], out[i]);
}

#if defined(__x86_64__)
// BlendFourOntoOpaque on eight pixels: the alpha is spread by a byte shuffle, and blue joins red by
// a lane blend instead of two masks.
__attribute__((target("avx2"))) inline __m256i BlendEightOntoOpaque(__m256i s, __m256i d)
{
    const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
    const __m256i spreadAlpha = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1,
        3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    const __m256i a = _mm256_shuffle_epi8(s, spreadAlpha);
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(256), a);
    const __m256i dsRB = _mm256_mullo_epi16(_mm256_and_si256(d, lowBytes), ia);
    const __m256i ssRB = _mm256_mullo_epi16(_mm256_and_si256(s, lowBytes), a);
    const __m256i red = _mm256_srli_epi32(_mm256_add_epi16(dsRB, ssRB), 8);
    const __m256i blue = _mm256_add_epi16(_mm256_srli_epi16(dsRB, 8), _mm256_srli_epi16(ssRB, 8));
    const __m256i redBlue = _mm256_blend_epi16(red, blue, 0x55);
    const __m256i green = _mm256_and_si256(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), ia),
                                               _mm256_mullo_epi16(_mm256_srli_epi16(s, 8), a)),
        _mm256_set1_epi32(0x0000FF00));
    return _mm256_or_si256(_mm256_or_si256(redBlue, green), _mm256_set1_epi32(int(0xFF000000u)));
}

// Eight pixels a turn, then the SSE2 kernel for the rest.
__attribute__((target("avx2"))) void BlendRunAvx2(const std::uint32_t* in, std::uint32_t* out, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), BlendEightOntoOpaque(s, d));
    }
    // Clean upper halves, so the SSE code that follows pays no transition.
    _mm256_zeroupper();
    BlendRunSse2(in + i, out + i, n - i);
}

// BlendEightOntoOpaque on sixteen pixels a turn, then the AVX2 kernel for the rest.
__attribute__((target("avx512bw"))) void BlendRunAvx512(const std::uint32_t* in, std::uint32_t* out, int n)
{
    const __m512i lowBytes = _mm512_set1_epi32(0x00FF00FF);
    const __m512i spreadAlpha = _mm512_set4_epi32(0x800F800F, 0x800B800B, 0x80078007, 0x80038003);
    const __m512i k256 = _mm512_set1_epi16(256);
    const __m512i greenMask = _mm512_set1_epi32(0x0000FF00);
    const __m512i opaque = _mm512_set1_epi32(int(0xFF000000u));
    // Pixels up to the first 64-byte boundary of the target first, so no wide access splits a
    // cache line there (and none in the source either when both share their alignment).
    int i = std::min(n, int((64 - (reinterpret_cast<std::uintptr_t>(out) & 63)) & 63) / 4);
    BlendRunAvx2(in, out, i);
    for (; i + 16 <= n; i += 16) {
        const __m512i s = _mm512_loadu_si512(in + i);
        const __m512i d = _mm512_loadu_si512(out + i);
        const __m512i a = _mm512_shuffle_epi8(s, spreadAlpha);
        const __m512i ia = _mm512_sub_epi16(k256, a);
        const __m512i dsRB = _mm512_mullo_epi16(_mm512_and_si512(d, lowBytes), ia);
        const __m512i ssRB = _mm512_mullo_epi16(_mm512_and_si512(s, lowBytes), a);
        // Red is the upper word of the 32-bit sum shifted by 8; only that word survives the blend
        // with blue below, so a shift of the words gives it.
        const __m512i red = _mm512_srli_epi16(_mm512_add_epi16(dsRB, ssRB), 8);
        const __m512i blue = _mm512_add_epi16(_mm512_srli_epi16(dsRB, 8), _mm512_srli_epi16(ssRB, 8));
        const __m512i redBlue = _mm512_mask_blend_epi16(0x55555555, red, blue);
        const __m512i green
            = _mm512_and_si512(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(d, 8), ia),
                                   _mm512_mullo_epi16(_mm512_srli_epi16(s, 8), a)),
                greenMask);
        _mm512_storeu_si512(out + i, _mm512_or_si512(_mm512_or_si512(redBlue, green), opaque));
    }
    BlendRunAvx2(in + i, out + i, n - i);
}
#endif

using BlendRunFunction = void (*)(const std::uint32_t*, std::uint32_t*, int);

// The widest kernel this processor runs, chosen on first use.
BlendRunFunction BlendRunKernel()
{
    static const BlendRunFunction kernel = [] {
#if defined(__x86_64__)
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512bw"))
            return &BlendRunAvx512;
        if (__builtin_cpu_supports("avx2"))
            return &BlendRunAvx2;
#endif
        return &BlendRunSse2;
    }();
    return kernel;
}

template <> void BlendRunOntoOpaque<BitsRow>(const BitsRow& row, int from, std::uint32_t* out, int n)
{
    BlendRunKernel()(row.p + from, out, n);
}
#endif

template <class Row> void CopyRun(const Row& row, int from, std::uint32_t* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = row[from + i];
}

template <> void CopyRun<BitsRow>(const BitsRow& row, int from, std::uint32_t* out, int n)
{
    // The source may be the target itself.
    std::memmove(out, row.p + from, std::size_t(n) * 4);
}

// Target known to be opaque, white: whole runs of equal alpha class are copied (opaque),
// skipped (transparent) or blended, as the source's run-length bytes tell.
void NormalOntoOpaque(const BlitSource& source, const BlitTarget& target, const Span& span)
{
    const std::uint8_t* runs = source.image->GetRunLengthAlpha();
    ForEachRow(source, target, span, [&](const auto& row, std::uint32_t* out, std::size_t from) {
        int i = 0;
        while (i < span.w) {
            const int n = runs ? std::min<int>(std::max<int>(runs[from + std::size_t(i)], 1), span.w - i) : 1;
            const std::uint32_t a = Alpha(row[i]);
            if (a == 255)
                CopyRun(row, i, out + i, n);
            else if (a != 0)
                BlendRunOntoOpaque(row, i, out + i, n);
            i += n;
        }
    });
}

// Target that may be transparent, white: the result's alpha is the union of both alphas.
void NormalOntoAlpha(const BlitSource& source, const BlitTarget& target, const Span& span)
{
    ForEachRow(source, target, span, [&](const auto& row, std::uint32_t* out, std::size_t) {
        for (int i = 0; i < span.w; ++i) {
            const std::uint32_t s = row[i];
            const std::uint32_t sa = Alpha(s);
            if (sa == 0)
                continue;
            const std::uint32_t d = out[i];
            const std::uint32_t da = Alpha(d);
            const std::uint32_t outA = da + ((255 - da) * sa) / 255;
            const std::uint32_t k = (sa * 255) / outA;
            const std::uint32_t ik = 256 - k;
            const std::uint32_t r = (Red(d) * ik + Red(s) * k) >> 8;
            const std::uint32_t g = (Green(d) * ik + Green(s) * k) >> 8;
            const std::uint32_t b = ((Blue(d) * ik) >> 8) + ((Blue(s) * k) >> 8);
            out[i] = Pack(outA, r, g, b);
        }
    });
}

// Any target, coloured: the source alpha is scaled by the colour's alpha and each channel by
// the colour's channel.
void NormalColored(
    const BlitSource& source, const BlitTarget& target, const Span& span, const BlitColor& color)
{
    ForEachRow(source, target, span, [&](const auto& row, std::uint32_t* out, std::size_t) {
        for (int i = 0; i < span.w; ++i) {
            const std::uint32_t s = row[i];
            const std::uint32_t sa = (Alpha(s) * std::uint32_t(color.a)) / 255;
            if (sa == 0)
                continue;
            const std::uint32_t d = out[i];
            const std::uint32_t da = Alpha(d);
            const std::uint32_t outA = da + ((255 - da) * sa) / 255;
            const std::uint32_t k = (sa * 255) / outA;
            auto channel = [&](std::uint32_t sc, std::uint32_t dc, int m) {
                return (sc * k * std::uint32_t(m)) / 65536 + (dc * (256 - k)) / 256;
            };
            out[i] = Pack(outA, channel(Red(s), Red(d), color.r), channel(Green(s), Green(d), color.g),
                channel(Blue(s), Blue(d), color.b));
        }
    });
}

// Adds the source's colour to the target's, saturated; the target's alpha stays.
// scale(channel index 0 red .. 2 blue, source channel, source pixel) gives what is added.
template <class Scale>
void Additive(const BlitSource& source, const BlitTarget& target, const Span& span, Scale&& scale)
{
    ForEachRow(source, target, span, [&](const auto& row, std::uint32_t* out, std::size_t) {
        for (int i = 0; i < span.w; ++i) {
            const std::uint32_t s = row[i];
            const std::uint32_t d = out[i];
            out[i] = Pack(Alpha(d), kSaturation[Red(d) + scale(0, Red(s), s)],
                kSaturation[Green(d) + scale(1, Green(s), s)], kSaturation[Blue(d) + scale(2, Blue(s), s)]);
        }
    });
}

void BlitAdditive(
    const BlitSource& source, const BlitTarget& target, const Span& span, const BlitColor& color)
{
    const bool partial = (source.image->mState & MemoryImage::StateHasPartialAlpha) != 0;
    if (color.IsWhite()) {
        if (partial)
            Additive(source, target, span,
                [](int, std::uint32_t c, std::uint32_t s) { return (c * Alpha(s)) >> 8; });
        else
            Additive(source, target, span, [](int, std::uint32_t c, std::uint32_t) { return c; });
        return;
    }
    const std::uint32_t m[3] = { std::uint32_t(color.r * color.a / 255),
        std::uint32_t(color.g * color.a / 255), std::uint32_t(color.b * color.a / 255) };
    if (partial)
        Additive(source, target, span,
            [&](int k, std::uint32_t c, std::uint32_t s) { return (((c * m[k]) >> 8) * Alpha(s)) >> 8; });
    else
        Additive(
            source, target, span, [&](int k, std::uint32_t c, std::uint32_t) { return (c * m[k]) >> 8; });
}

} // namespace

const std::array<std::uint8_t, 512> kSaturation = MakeSaturation();

bool BlitSource::From(MemoryImage& image, BlitSource& out)
{
    out = BlitSource();
    out.image = &image;
    out.width = image.GetWidth();
    out.height = image.GetHeight();
    if (out.width <= 0 || out.height <= 0)
        return false;
    if (image.GetColorTable()) {
        out.table = image.GetColorTable();
        out.indices = image.GetIndices();
        return out.indices != nullptr;
    }
    out.bits = image.GetBits();
    return out.bits != nullptr;
}

bool BlitTarget::From(MemoryImage& image, BlitTarget& out)
{
    out = BlitTarget();
    out.image = &image;
    out.width = image.GetWidth();
    out.height = image.GetHeight();
    if (out.width <= 0 || out.height <= 0)
        return false;
    out.bits = image.GetBits();
    return out.bits != nullptr;
}

BlitColor::BlitColor(const Tesk::Color& color)
    : r(std::clamp(color.r, 0, 255))
    , g(std::clamp(color.g, 0, 255))
    , b(std::clamp(color.b, 0, 255))
    , a(std::clamp(color.a, 0, 255))
{
}

bool BlitWholePixels(const BlitSource& source, const TRect<int>& rect, const BlitTarget& target, int x, int y,
    const BlitColor& color, int drawMode)
{
    if (drawMode != 0 && drawMode != 1)
        return false;
    Span span;
    if (!ClipSpan(source, rect, target, x, y, span))
        return false;
    if (drawMode == 1)
        BlitAdditive(source, target, span, color);
    else if (!color.IsWhite())
        NormalColored(source, target, span, color);
    else if (!(target.image->mState & (MemoryImage::StateHasTransparent | MemoryImage::StateHasPartialAlpha)))
        NormalOntoOpaque(source, target, span);
    else
        NormalOntoAlpha(source, target, span);
    return true;
}

} // namespace Fw
