#include "velk/framework/render/SoftwareBlitTransformed.h"

#include <algorithm>
#include <cmath>

namespace Fw {
namespace {

constexpr long long kOne = 0x10000; // 1.0 in 16.16 fixed point

// A source rectangle's pixels, read with its edges repeated beyond it.
struct SampleRect {
    const BlitSource& source;
    int x = 0, y = 0; // top-left in the image
    long long w = 0, h = 0;

    std::uint32_t At(long long u, long long v) const
    {
        return source.At(x + int(std::clamp(u, 0LL, w - 1)), y + int(std::clamp(v, 0LL, h - 1)));
    }
};

// The bilinear sample at (u, v) in 16.16: neighbour weights scaled by each neighbour's alpha, so
// the channel sums are alpha-weighted. alphaScale (0..256, 256 = none) scales the weights again.
struct Sample {
    std::uint32_t alpha = 0; // sum of the weights, 0..255
    std::uint32_t sum[3] = { 0, 0, 0 }; // blue, green, red: Σ channel × weight

    Sample(const SampleRect& rect, long long u, long long v, std::uint32_t alphaScale)
    {
        const long long x0 = u >> 16;
        const long long y0 = v >> 16;
        // Odd fractions: no weight is ever exactly zero or full.
        const std::uint32_t fx = std::uint32_t(u & 0xFFFE) + 1;
        const std::uint32_t fy = std::uint32_t(v & 0xFFFE) + 1;
        const std::uint32_t gx = std::uint32_t(kOne) - fx;
        const std::uint32_t gy = std::uint32_t(kOne) - fy;
        const std::uint32_t p[4]
            = { rect.At(x0, y0), rect.At(x0 + 1, y0), rect.At(x0, y0 + 1), rect.At(x0 + 1, y0 + 1) };
        const std::uint32_t area[4] = { (gx * gy) >> 16, (gy * fx) >> 16, (fy * gx) >> 16, (fx * fy) >> 16 };
        for (int k = 0; k < 4; ++k) {
            std::uint32_t weight = (area[k] * (p[k] >> 24)) >> 16;
            if (alphaScale != 256)
                weight = (weight * alphaScale) >> 8;
            alpha += weight;
            for (int c = 0; c < 3; ++c)
                sum[c] += ((p[k] >> (8 * c)) & 0xFF) * weight;
        }
    }
};

std::uint32_t Channel(std::uint32_t p, int c)
{
    return (p >> (8 * c)) & 0xFF;
}

// Normal mode: the sample over the target by its alpha; nearly opaque samples replace it.
std::uint32_t BlendNormal(const Sample& s, std::uint32_t d, const BlitColor& color)
{
    std::uint32_t value[3];
    if (color.IsWhite()) {
        for (int c = 0; c < 3; ++c)
            value[c] = s.sum[c] >> 8;
    } else {
        value[2] = (s.sum[2] * std::uint32_t(color.r + 1)) >> 16;
        value[1] = ((s.sum[1] >> 8) * std::uint32_t(color.g + 1)) >> 8;
        value[0] = ((s.sum[0] >> 8) * std::uint32_t(color.b + 1)) >> 8;
    }
    if (s.alpha >= 251)
        return 0xFF000000u | std::min(value[2], 255u) << 16 | std::min(value[1], 255u) << 8
            | std::min(value[0], 255u);
    const std::uint32_t da = d >> 24;
    const std::uint32_t t = ((256 - da) * (256 - s.alpha)) >> 8;
    const std::uint32_t divisor = 256 - t;
    std::uint32_t result = (255 - t) << 24;
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t mixed
            = (((Channel(d, c) * da) >> 8) * (256 - s.alpha) + value[c] * 256) / divisor;
        result |= std::min(mixed, 255u) << (8 * c);
    }
    return result;
}

// Additive modes: the sample's colour added to the target's, saturated; the target alpha stays.
std::uint32_t BlendAdditive(const Sample& s, std::uint32_t d, const BlitColor& color)
{
    std::uint32_t result = d & 0xFF000000u;
    const std::uint32_t m[3] = { std::uint32_t(color.b * color.a / 255),
        std::uint32_t(color.g * color.a / 255), std::uint32_t(color.r * color.a / 255) };
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t add = color.IsWhite() ? s.sum[c] >> 8 : (s.sum[c] * m[c]) >> 16;
        result |= std::uint32_t(kSaturation[Channel(d, c) + add]) << (8 * c);
    }
    return result;
}

// Narrows [first, last] to the pixels of a row whose samples keep inside the rectangle along one
// axis; false when the row draws nothing. start is the row's first coordinate, step its change
// per pixel, size the rectangle's size on that axis. A step of 0, or of a whole pixel, is checked
// only at the start of the row, and the edge samples repeat the edge pixels.
bool SpanAlongAxis(
    long long start, long long step, long long size, bool isU, long long& first, long long& last)
{
    const long long extent = size * kOne;
    if (step <= -1) {
        if ((start >> 16) < 0)
            return false;
        const long long from = (extent - start - 0x27FFF) / step;
        if (isU) {
            if (from >= 0)
                first = from;
            last = std::min(last, (0x7FFF - start) / step);
        } else {
            first = std::max(first, from);
            last = std::min(last, -(start / step));
        }
    } else if (step >= 1 && (step < kOne || !isU)) {
        if ((start >> 16) >= size - 1)
            return false;
        const long long from = (kOne - start) / step;
        if (isU) {
            if (from > 0)
                first = from;
        } else {
            first = std::max(first, from);
        }
        last = std::min(last, (extent - start - 0x17FFF) / step);
    } else if (start < 0 || start >= extent) {
        return false;
    }
    return true;
}

// Fixed-point coordinates far outside any image are not drawn (and cannot overflow).
constexpr float kMaxFixed = 1e12f;

} // namespace

bool TransformedBlit(const BlitSource& source, const TRect<int>& rect, const TransformedPlacement& placement,
    const TRect<int>& clip, const BlitColor& color, int drawMode, const BlitTarget& target)
{
    if (!std::isfinite(placement.x) || !std::isfinite(placement.y) || !std::isfinite(placement.angle)
        || !std::isfinite(placement.pivotX) || !std::isfinite(placement.pivotY))
        return false;

    // Only the part of the rectangle inside the image is drawn; moving the position and the pivot
    // with its corner keeps that part where it would have been.
    const long long rx0 = std::max<long long>(rect.mX, 0);
    const long long ry0 = std::max<long long>(rect.mY, 0);
    const long long rx1 = std::min<long long>((long long)rect.mX + rect.mWidth, source.width);
    const long long ry1 = std::min<long long>((long long)rect.mY + rect.mHeight, source.height);
    if (rx1 <= rx0 || ry1 <= ry0)
        return false;
    const SampleRect r { source, int(rx0), int(ry0), rx1 - rx0, ry1 - ry0 };
    const float ox = float(rx0 - rect.mX);
    const float oy = float(ry0 - rect.mY);
    const float x = placement.x + ox;
    const float y = placement.y + oy;
    const float px = placement.pivotX - ox;
    const float py = placement.pivotY - oy;

    const float c = std::cos(placement.angle);
    const float s = std::sin(placement.angle);
    float minX = 10000000, minY = 10000000, maxX = -10000000, maxY = -10000000;
    const float cornerX[4] = { -px, float(r.w) - px, float(r.w) - px, -px };
    const float cornerY[4] = { -py, -py, float(r.h) - py, float(r.h) - py };
    for (int k = 0; k < 4; ++k) {
        const float bx = x + px + cornerX[k] * c + cornerY[k] * s;
        const float by = y + py - cornerX[k] * s + cornerY[k] * c;
        minX = std::min(minX, bx);
        maxX = std::max(maxX, bx);
        minY = std::min(minY, by);
        maxY = std::max(maxY, by);
    }
    const float clipLeft = float(std::max(clip.mX, 0));
    const float clipTop = float(std::max(clip.mY, 0));
    const float clipRight = float(std::min<long long>((long long)clip.mX + clip.mWidth, target.width));
    const float clipBottom = float(std::min<long long>((long long)clip.mY + clip.mHeight, target.height));
    const float bx = std::max(minX, clipLeft);
    const float by = std::max(minY, clipTop);
    const float bw = std::min(maxX, clipRight) - bx;
    const float bh = std::min(maxY, clipBottom) - by;
    if (!(bw > 0) || !(bh > 0))
        return false;

    const long long du = (long long)(c * 65536);
    const long long dv = (long long)(s * 65536);
    const int column0 = int(bx);
    const int row0 = int(by);
    const long long lastColumn = (long long)(bw - 1);
    const bool normal = drawMode == 0;
    const std::uint32_t alphaScale = normal && !color.IsWhite() ? std::uint32_t(color.a) : 256;
    for (int row = 0; float(row) < bh; ++row) {
        const float ax = bx - px - x;
        const float ay = by + float(row) - py - y;
        const float uFloat = (ax * c - ay * s + px) * 65536;
        const float vFloat = (ax * s + ay * c + py) * 65536;
        if (std::fabs(uFloat) > kMaxFixed || std::fabs(vFloat) > kMaxFixed)
            continue;
        const long long uStart = (long long)uFloat;
        const long long vStart = (long long)vFloat;
        long long first = 0;
        long long last = lastColumn;
        if (!SpanAlongAxis(uStart, du, r.w, true, first, last)
            || !SpanAlongAxis(vStart, dv, r.h, false, first, last))
            continue;
        std::uint32_t* out
            = target.bits + std::size_t(row0 + row) * std::size_t(target.width) + std::size_t(column0);
        for (long long i = first; i <= last; ++i) {
            const Sample sample(r, uStart + i * du, vStart + i * dv, alphaScale);
            if (sample.alpha == 0)
                continue;
            out[i] = normal ? BlendNormal(sample, out[i], color) : BlendAdditive(sample, out[i], color);
        }
    }
    return true;
}

} // namespace Fw
