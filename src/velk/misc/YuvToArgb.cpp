#include "velk/misc/YuvToArgb.h"

#include <array>

#if defined(__SSE2__)
#include "velk/misc/YuvToArgbWide.h"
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

// The rows of one block row (one or two) from their luma rows and the block row's chroma.
void BlitBlockRow(const std::uint8_t* const luma[2], const std::uint8_t* u, const std::uint8_t* v,
    std::uint8_t* const out[2], int rows, int width)
{
    int x = 0;
#if defined(__SSE2__)
    static const bool avx512 = __builtin_cpu_supports("avx512bw");
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx512)
        x = BlitWideAvx512(luma, u, v, out, rows, width);
    else if (avx2)
        x = BlitWideAvx2(luma, u, v, out, rows, width);
    x = BlitWide<128>(luma, u, v, out, rows, width, x);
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
