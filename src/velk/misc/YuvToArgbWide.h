#pragma once

// The wide path of the 4:2:0 conversion, written once for 128-bit (SSE2), 256-bit (AVX2) and
// 512-bit (AVX-512BW) registers. A wider register works as independent 128-bit lanes, each
// converting 16 pixels exactly as the 128-bit form does; only loading and storing differ.
//
// The formula's sums need 18 bits, so each is split into a part that is a multiple of 256 and a
// rest that fits 16 bits, which the shift divides exactly:
//   298 C + 409 E + 128         = 256 (C + E)  + (42 C + 153 E + 128)
//   298 C - 100 D - 208 E + 128 = 256 (C - E)  + (42 C - 100 D + 48 E + 128)
//   298 C + 516 D + 128         = 256 (C + 2D) + (42 C + 4 D + 128)
// The rests lie within -20128..29597, so (rest >> 8) + whole is the formula's value, and the
// saturating pack to bytes clamps it to 0..255 as the clamp table does.
//
// Everything here has internal linkage: the files that build the 256-bit and 512-bit forms are
// compiled for AVX2 and AVX-512BW, and their copies must never stand in for the 128-bit ones of
// the other file.

#include <immintrin.h>

#include <cstdint>

namespace Velk {
namespace {

// The operations of the kernel for one register width.
template <int Bits> struct Wide;

template <> struct Wide<128> {
    static constexpr int kPixels = 16;
    using V = __m128i;
    static V Zero() { return _mm_setzero_si128(); }
    static V Set16(short value) { return _mm_set1_epi16(value); }
    static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V Shr8(V a) { return _mm_srai_epi16(a, 8); }
    static V Shl(V a, int n) { return _mm_slli_epi16(a, n); }
    static V Lo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
    static V Hi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
    static V Lo16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
    static V Hi16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
    static V Pack(V a, V b) { return _mm_packus_epi16(a, b); }
    static V LoadLuma(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    // 8 chroma samples widened to 16 bits.
    static V LoadChroma(const std::uint8_t* p)
    {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), Zero());
    }
    static void Store(std::uint8_t* out, V bgr)
    {
        __m128i* at = reinterpret_cast<__m128i*>(out);
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(at), alpha), bgr));
    }
    // Four registers of four pixels each, in pixel order.
    static void Store16(std::uint8_t* out, V q0, V q1, V q2, V q3)
    {
        Store(out, q0);
        Store(out + 16, q1);
        Store(out + 32, q2);
        Store(out + 48, q3);
    }
};

#if defined(__AVX2__)
template <> struct Wide<256> {
    static constexpr int kPixels = 32;
    using V = __m256i;
    static V Zero() { return _mm256_setzero_si256(); }
    static V Set16(short value) { return _mm256_set1_epi16(value); }
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V Shr8(V a) { return _mm256_srai_epi16(a, 8); }
    static V Shl(V a, int n) { return _mm256_slli_epi16(a, n); }
    static V Lo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
    static V Hi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
    static V Lo16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
    static V Hi16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
    static V Pack(V a, V b) { return _mm256_packus_epi16(a, b); }
    // The pixels are dealt to the lanes in groups of four, lane 0 taking groups 0, 2, 4 and 6 and
    // lane 1 the others, so that the four registers of one row come out in pixel order.
    static V Deal(V a) { return _mm256_permutevar8x32_epi32(a, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7)); }
    static V LoadLuma(const std::uint8_t* p)
    {
        return Deal(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    }
    // 16 chroma samples widened, their pairs (one pair to a group of four pixels) dealt alike.
    static V LoadChroma(const std::uint8_t* p)
    {
        return Deal(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
    }
    static void Store(std::uint8_t* out, V bgr)
    {
        __m256i* at = reinterpret_cast<__m256i*>(out);
        const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        _mm256_storeu_si256(at, _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(at), alpha), bgr));
    }
    // Four registers of eight pixels each, in pixel order.
    static void Store16(std::uint8_t* out, V q0, V q1, V q2, V q3)
    {
        Store(out, q0);
        Store(out + 32, q1);
        Store(out + 64, q2);
        Store(out + 96, q3);
    }
};
#endif

#if defined(__AVX512BW__)
template <> struct Wide<512> {
    static constexpr int kPixels = 64;
    using V = __m512i;
    static V Zero() { return _mm512_setzero_si512(); }
    static V Set16(short value) { return _mm512_set1_epi16(value); }
    static V Add16(V a, V b) { return _mm512_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
    static V Mul16(V a, V b) { return _mm512_mullo_epi16(a, b); }
    static V Shr8(V a) { return _mm512_srai_epi16(a, 8); }
    static V Shl(V a, unsigned n) { return _mm512_slli_epi16(a, n); }
    static V Lo8(V a, V b) { return _mm512_unpacklo_epi8(a, b); }
    static V Hi8(V a, V b) { return _mm512_unpackhi_epi8(a, b); }
    static V Lo16(V a, V b) { return _mm512_unpacklo_epi16(a, b); }
    static V Hi16(V a, V b) { return _mm512_unpackhi_epi16(a, b); }
    static V Pack(V a, V b) { return _mm512_packus_epi16(a, b); }
    // The pixels are dealt to the four lanes in groups of four, lane k taking groups k, k + 4,
    // k + 8 and k + 12, so that the four registers of one row come out in pixel order.
    static V Deal(V a)
    {
        return _mm512_maskz_permutexvar_epi32(
            0xFFFF, _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15), a);
    }
    static V LoadLuma(const std::uint8_t* p) { return Deal(_mm512_loadu_si512(p)); }
    // 32 chroma samples widened, their pairs (one pair to a group of four pixels) dealt alike.
    static V LoadChroma(const std::uint8_t* p)
    {
        return Deal(_mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))));
    }
    // Blue, green and red written, the alpha bytes not touched: no read of the target is needed.
    static void Store(std::uint8_t* out, V bgr) { _mm512_mask_storeu_epi8(out, 0x7777777777777777ull, bgr); }
    // Four registers of sixteen pixels each, in pixel order.
    static void Store16(std::uint8_t* out, V q0, V q1, V q2, V q3)
    {
        Store(out, q0);
        Store(out + 64, q1);
        Store(out + 128, q2);
        Store(out + 192, q3);
    }
};
#endif

// The chroma terms of 8 pixels a lane (4 blocks, each doubled): the rests without 42 C and the
// whole parts without C, per channel.
template <int Bits> struct ChromaLanes {
    using V = typename Wide<Bits>::V;
    V innerR, innerG, innerB;
    V outerR, outerG, outerB;
};

// The chroma terms of one register's blocks: low for the first 8 pixels of each lane, high for
// the other 8.
template <int Bits>
inline void LoadChromaTerms(
    const std::uint8_t* u, const std::uint8_t* v, ChromaLanes<Bits>& low, ChromaLanes<Bits>& high)
{
    using W = Wide<Bits>;
    using V = typename W::V;
    const V bias = W::Set16(128);
    const V d = W::Sub16(W::LoadChroma(u), bias);
    const V e = W::Sub16(W::LoadChroma(v), bias);
    const V innerR = W::Add16(W::Mul16(e, W::Set16(153)), bias);
    const V innerG = W::Add16(W::Add16(W::Mul16(d, W::Set16(-100)), W::Mul16(e, W::Set16(48))), bias);
    const V innerB = W::Add16(W::Shl(d, 2), bias);
    const V outerG = W::Sub16(W::Zero(), e);
    const V outerB = W::Shl(d, 1);
    low = { W::Lo16(innerR, innerR), W::Lo16(innerG, innerG), W::Lo16(innerB, innerB), W::Lo16(e, e),
        W::Lo16(outerG, outerG), W::Lo16(outerB, outerB) };
    high = { W::Hi16(innerR, innerR), W::Hi16(innerG, innerG), W::Hi16(innerB, innerB), W::Hi16(e, e),
        W::Hi16(outerG, outerG), W::Hi16(outerB, outerB) };
}

// One channel: (42 C + inner) >> 8 + C + outer.
template <int Bits, class V> inline V Channel(V c, V c42, V inner, V outer)
{
    using W = Wide<Bits>;
    return W::Add16(W::Shr8(W::Add16(c42, inner)), W::Add16(c, outer));
}

// One register's pixels of one row.
template <int Bits>
inline void BlitRegister(
    const std::uint8_t* luma, const ChromaLanes<Bits>& low, const ChromaLanes<Bits>& high, std::uint8_t* out)
{
    using W = Wide<Bits>;
    using V = typename W::V;
    const V zero = W::Zero();
    const V y = W::LoadLuma(luma);
    const V c0 = W::Sub16(W::Lo8(y, zero), W::Set16(16));
    const V c1 = W::Sub16(W::Hi8(y, zero), W::Set16(16));
    const V c42a = W::Mul16(c0, W::Set16(42));
    const V c42b = W::Mul16(c1, W::Set16(42));
    const V r = W::Pack(
        Channel<Bits>(c0, c42a, low.innerR, low.outerR), Channel<Bits>(c1, c42b, high.innerR, high.outerR));
    const V g = W::Pack(
        Channel<Bits>(c0, c42a, low.innerG, low.outerG), Channel<Bits>(c1, c42b, high.innerG, high.outerG));
    const V b = W::Pack(
        Channel<Bits>(c0, c42a, low.innerB, low.outerB), Channel<Bits>(c1, c42b, high.innerB, high.outerB));
    const V bgLow = W::Lo8(b, g);
    const V bgHigh = W::Hi8(b, g);
    const V rLow = W::Lo8(r, zero);
    const V rHigh = W::Hi8(r, zero);
    W::Store16(
        out, W::Lo16(bgLow, rLow), W::Hi16(bgLow, rLow), W::Lo16(bgHigh, rHigh), W::Hi16(bgHigh, rHigh));
}

// Converts whole registers of pixels of the block row's rows (one or two) from column x on;
// answers the first column left over.
template <int Bits>
inline int BlitWide(const std::uint8_t* const luma[2], const std::uint8_t* u, const std::uint8_t* v,
    std::uint8_t* const out[2], int rows, int width, int x)
{
    constexpr int step = Wide<Bits>::kPixels;
    for (; x + step <= width; x += step) {
        ChromaLanes<Bits> low, high;
        LoadChromaTerms(u + x / 2, v + x / 2, low, high);
        BlitRegister(luma[0] + x, low, high, out[0] + 4 * x);
        if (rows == 2)
            BlitRegister(luma[1] + x, low, high, out[1] + 4 * x);
    }
    return x;
}

} // namespace

// The 256-bit form from column 0 (YuvToArgbAvx2.cpp); the first column left over. Only on
// processors with AVX2.
int BlitWideAvx2(const std::uint8_t* const luma[2], const std::uint8_t* u, const std::uint8_t* v,
    std::uint8_t* const out[2], int rows, int width);
// The 512-bit form from column 0 (YuvToArgbAvx512.cpp); the first column left over. Only on
// processors with AVX-512BW.
int BlitWideAvx512(const std::uint8_t* const luma[2], const std::uint8_t* u, const std::uint8_t* v,
    std::uint8_t* const out[2], int rows, int width);

} // namespace Velk
