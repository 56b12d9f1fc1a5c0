/*
 * Draws a stretched piece of a source image in two passes over integer accumulators: columns are
 * resampled first into H, one row per source row, then rows of H are resampled into V, and the
 * result is blended onto the target. StretchBlit clips the destination and maps the clipped part
 * back to a float source rectangle; FilteredStretch finds the source pixels under it and picks
 * shrinking or enlarging for each axis separately. Destination pixel (0, 0) of the clipped part
 * sits at cell (1, 1) in V, and the spare cells around the edges take spill that is not drawn.
 * Column weights total about 257 and row weights about 256, so the final shift by 16 returns to
 * 0..255.
 */
#include "velk/framework/render/SoftwareBlitStretch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Fw {
namespace {

// Rows of cells of four 32-bit accumulators (blue, green, red, alpha), all starting at 0.
class Accumulators {
public:
    Accumulators(long long rows, int columns)
        : mRows(rows)
        , mColumns(columns)
        , mCells(std::size_t(rows) * std::size_t(columns) * 4, 0)
    {
    }

    long long Rows() const { return mRows; }
    int Columns() const { return mColumns; }
    std::uint32_t* Cell(long long row, long long column)
    {
        // Widened before multiplying so that large buffers do not overflow int. There is no range
        // check, so callers must keep row and column inside the buffer.
        return &mCells[(std::size_t(row) * std::size_t(mColumns) + std::size_t(column)) * 4];
    }
    std::uint32_t* Row(long long row) { return Cell(row, 0); }

private:
    long long mRows;
    int mColumns;
    std::vector<std::uint32_t> mCells;
};

// The source's part seen through the float rectangle F: x0, y0 is its first pixel, n × m pixels.
struct Touched {
    long long x0 = 0, y0 = 0, n = 0, m = 0;
};

// The source area that matches the clipped destination, in source pixels; the fractional parts
// keep a clipped draw aligned to sub-pixel positions.
struct FloatRect {
    float x = 0, y = 0, w = 0, h = 0;
};

// Colour is not weighted by alpha here, so a transparent source pixel's colour still counts in the
// average. With weights totalling 257 a channel reaches at most 255 × 257 = 65535.
void AddPixel(std::uint32_t* cell, std::uint32_t weight, std::uint32_t p)
{
    cell[0] += weight * (p & 0xFF);
    cell[1] += weight * ((p >> 8) & 0xFF);
    cell[2] += weight * ((p >> 16) & 0xFF);
    cell[3] += weight * (p >> 24);
}

// One source column's share of the buffer columns: weight0 to column0, weight1 to column0 + 1.
struct ColumnShare {
    long long column0 = 0;
    std::uint32_t weight0 = 0, weight1 = 0;
};

// Area averaging: each source column adds to the one or two buffer columns it overlaps, with
// weights scaled by 257 so that a full column gives back its value exactly.
void ShrinkColumns(const BlitSource& source, const Touched& t, const FloatRect& f, int dw, Accumulators& h)
{
    // Buffer columns per source column, at most 1 here, so a source column cannot reach across
    // more than two buffer columns.
    const float s = float(dw) / f.w;
    std::vector<ColumnShare> shares(std::size_t(t.n));
    for (long long i = 0; i < t.n; ++i) {
        // The 1 is the spare column on the left: t.x0 is rounded down from f.x, so the first
        // source column may begin before the destination does and spill into column 0.
        const float left = s * (float(t.x0) - f.x) + 1 + s * float(i);
        const long long c0 = (long long)left;
        const long long c1 = (long long)(left + s);
        ColumnShare& share = shares[std::size_t(i)];
        share.column0 = c0;
        // Both edges in one buffer column means no split; otherwise the border at c1 divides the
        // share. With s = 0.5 and f.x = 0.5, source column 0 has left = 0.75 and right edge 1.25,
        // so columns 0 and 1 get 0.25 × 257, truncated to 64, each.
        if (c0 == c1) {
            share.weight0 = std::uint32_t(s * 257);
        } else {
            share.weight0 = std::uint32_t((float(c1) - left) * 257);
            share.weight1 = std::uint32_t((left + s - float(c1)) * 257);
        }
    }
    const long long lastColumn = h.Columns() - 1;
    for (long long j = 0; j < t.m; ++j) {
        for (long long i = 0; i < t.n; ++i) {
            const ColumnShare& share = shares[std::size_t(i)];
            const std::uint32_t p = source.At(int(t.x0 + i), int(t.y0 + j));
            // Cell does not check its column, so shares that fall outside the buffer are dropped
            // here.
            if (share.column0 >= 0 && share.column0 <= lastColumn)
                AddPixel(h.Cell(j, share.column0), share.weight0, p);
            if (share.weight1 && share.column0 + 1 >= 0 && share.column0 + 1 <= lastColumn)
                AddPixel(h.Cell(j, share.column0 + 1), share.weight1, p);
        }
    }
}

// Linear interpolation between the two source columns around each buffer column's position.
void EnlargeColumns(const BlitSource& source, const Touched& t, const FloatRect& f, int dw, Accumulators& h)
{
    // The first and last destination pixels land on the first and last source positions: f.w = 2
    // and dw = 4 give a step of 1/3 and offsets 0, 1/3, 2/3, 1. A single pixel would divide by
    // zero, hence the separate case.
    const float step = dw == 1 ? f.w / float(dw) : (f.w - 1) / float(dw - 1);
    const long long lastSource = t.x0 + t.n - 1;
    for (long long k = 1; k <= dw + 2; ++k) {
        // Keeping x at t.x0 or above, which is never negative, makes the cast below round down and
        // keeps the fraction in 0..1, so wl cannot exceed 257 and wr cannot wrap.
        const float x = std::max(step * float(k - 1) + f.x, float(t.x0));
        const long long xi = (long long)x;
        const std::uint32_t wl = std::uint32_t((1 - (x - float(xi))) * 257);
        const std::uint32_t wr = 257 - wl;
        // Both neighbours are clamped to the touched columns, which repeats the edge pixel where
        // the right neighbour would fall outside them.
        const int left = int(std::clamp(xi, t.x0, lastSource));
        const int right = int(std::clamp(xi + 1, t.x0, lastSource));
        for (long long j = 0; j < t.m; ++j) {
            std::uint32_t* cell = h.Cell(j, k);
            const std::uint32_t pl = source.At(left, int(t.y0 + j));
            const std::uint32_t pr = source.At(right, int(t.y0 + j));
            for (int c = 0; c < 4; ++c)
                cell[c] = wl * ((pl >> (8 * c)) & 0xFF) + wr * ((pr >> (8 * c)) & 0xFF);
        }
    }
}

// V row += weight × H row over every column and channel.
void AddRow(Accumulators& v, long long row, std::uint32_t weight, Accumulators& h, long long hRow)
{
    // Skips rows outside the buffer, so ShrinkRows can pass its computed rows unchecked.
    if (row < 0 || row >= v.Rows())
        return;
    std::uint32_t* to = v.Row(row);
    const std::uint32_t* from = h.Row(hRow);
    for (int c = 0; c < v.Columns() * 4; ++c)
        to[c] += weight * from[c];
}

// The row counterpart of ShrinkColumns, with weights scaled by 256. With s = 0.5, f.y = 0.5 and
// t.y0 = 0, source row 0 spans 0.75 to 1.25, so V rows 0 and 1 each get weight 64; row 0 is never
// output.
void ShrinkRows(const Touched& t, const FloatRect& f, int dh, Accumulators& h, Accumulators& v)
{
    const float s = float(dh) / f.h;
    const float first = s * (float(t.y0) - f.y) + 1;
    for (long long i = 0; i < t.m; ++i) {
        const float u = first + s * float(i);
        const long long r0 = (long long)std::floor(u);
        const long long r1 = (long long)std::floor(u + s);
        if (r0 == r1) {
            AddRow(v, r0, std::uint32_t(s * 256), h, i);
        } else {
            AddRow(v, r0, std::uint32_t((float(r1) - u) * 256), h, i);
            AddRow(v, r1, std::uint32_t((u + s - float(r1)) * 256), h, i);
        }
    }
}

void EnlargeRows(const Touched& t, const FloatRect& f, int dw, int dh, Accumulators& h, Accumulators& v)
{
    const float step = dh == 1 ? f.h / float(dh) : (f.h - 1) / float(dh - 1);
    // Row 0 of H holds source row t.y0, so positions are relative to it: f.y = 2.25 gives t.y0 = 2
    // and a start of 0.25.
    const float fraction = f.y - std::trunc(f.y);
    for (long long k = 1; k <= dh; ++k) {
        const float y = std::max(fraction + step * float(k - 1), 0.0f);
        const long long yi = (long long)y;
        const std::uint32_t wt = std::uint32_t((1 - (y - float(yi))) * 256);
        const std::uint32_t wb = 256 - wt;
        const long long upperRow = std::min(yi, t.m - 1);
        const long long lowerRow = std::min(yi + 1, t.m - 1);
        const std::uint32_t* upper = h.Row(upperRow);
        const std::uint32_t* lower = h.Row(lowerRow);
        std::uint32_t* to = v.Row(k);
        // Starts at cell 4 to pass over spare column 0, and ends after column dw + 2, the last one
        // EnlargeColumns fills.
        for (int c = 4; c < (dw + 3) * 4; ++c)
            to[c] = wt * upper[c] + wb * lower[c];
    }
}

// Blends the filtered pixels onto the target like a whole-pixel blit onto a target that may be
// transparent; a filtered alpha of 0 leaves the target pixel alone.
void Output(Accumulators& v, const TRect<int>& c, const BlitTarget& target)
{
    for (int i = 0; i < c.mHeight; ++i) {
        std::uint32_t* out
            = target.bits + std::size_t(c.mY + i) * std::size_t(target.width) + std::size_t(c.mX);
        for (int j = 0; j < c.mWidth; ++j) {
            const std::uint32_t* cell = v.Cell(i + 1, j + 1);
            // Undoes both weight scales: 255 × 257 × 256 = 16776960 fits in 32 bits and shifts
            // down to 255.
            auto value = [&](int channel) { return std::min<std::uint32_t>(cell[channel] >> 16, 255); };
            const std::uint32_t a = value(3);
            // Besides saving work, this keeps outA above 0 for the division below when the target
            // pixel is fully transparent.
            if (a == 0)
                continue;
            const std::uint32_t d = out[j];
            const std::uint32_t da = d >> 24;
            const std::uint32_t outA = da + ((255 - da) * a) / 255;
            // The source's share of the resulting colour, out of 256. outA is never below a, so k
            // stays within 255. On an opaque target, a = 128 gives outA = 255 and k = 128, and
            // mixing 100 with 200 yields 50 + 100 = 150.
            const std::uint32_t k = (a * 255) / outA;
            std::uint32_t result = outA << 24;
            for (int channel = 0; channel < 3; ++channel) {
                const std::uint32_t dc = (d >> (8 * channel)) & 0xFF;
                // The two weights total 256, so the sum stays within 255 and cannot carry into the
                // next channel.
                result |= ((dc * (256 - k)) / 256 + (value(channel) * k) / 256) << (8 * channel);
            }
            out[j] = result;
        }
    }
}

bool FilteredStretch(
    const BlitSource& source, const TRect<int>& c, const FloatRect& f, const BlitTarget& target)
{
    Touched t;
    t.x0 = (long long)std::floor(f.x);
    t.y0 = (long long)std::floor(f.y);
    // Counts partly covered pixels too: f.x = 2.5 and f.w = 3 cover 2.5 to 5.5, so x0 = 2 and n =
    // 4.
    t.n = (long long)std::ceil(f.x - float(t.x0) + f.w);
    t.m = (long long)std::ceil(f.y - float(t.y0) + f.h);
    // Columns and rows left of or above the image do not exist: dropping them keeps the rest
    // where it belongs.
    if (t.x0 < 0) {
        t.n += t.x0;
        t.x0 = 0;
    }
    if (t.y0 < 0) {
        t.m += t.y0;
        t.y0 = 0;
    }
    t.n = std::min<long long>(t.n, source.width - t.x0);
    t.m = std::min<long long>(t.m, source.height - t.y0);
    // Also catches a rectangle that lies wholly outside the image, where the trimming above leaves
    // zero or a negative count.
    if (t.n < 1 || t.m < 1)
        return false;

    const int dw = c.mWidth;
    const int dh = c.mHeight;
    // H must be complete before the row pass reads it. Four spare columns leave room for the spill
    // column on the left and the extra ones on the right.
    Accumulators h(t.m, dw + 4);
    if (float(dw) <= f.w)
        ShrinkColumns(source, t, f, dw, h);
    else
        EnlargeColumns(source, t, f, dw, h);
    Accumulators v(dh + 4, dw + 4);
    if (float(dh) <= f.h)
        ShrinkRows(t, f, dh, h, v);
    else
        EnlargeRows(t, f, dw, dh, h, v);
    Output(v, c, target);
    return true;
}

} // namespace

bool StretchBlit(const BlitSource& source, const TRect<int>& destination, const TRect<int>& rect,
    const TRect<int>& clip, const BlitTarget& target)
{
    if (destination.mWidth <= 0 || destination.mHeight <= 0 || rect.mWidth <= 0 || rect.mHeight <= 0)
        return false;
    // Edges are computed in 64 bits because position plus size may overflow int; after clipping to
    // the target they fit int again.
    const long long left = std::max<long long>({ destination.mX, clip.mX, 0 });
    const long long top = std::max<long long>({ destination.mY, clip.mY, 0 });
    const long long right = std::min<long long>(
        { (long long)destination.mX + destination.mWidth, (long long)clip.mX + clip.mWidth, target.width });
    const long long bottom = std::min<long long>({ (long long)destination.mY + destination.mHeight,
        (long long)clip.mY + clip.mHeight, target.height });
    if (right <= left || bottom <= top)
        return false;
    const TRect<int> c(int(left), int(top), int(right - left), int(bottom - top));

    const float sx = float(rect.mWidth) / float(destination.mWidth);
    const float sy = float(rect.mHeight) / float(destination.mHeight);
    FloatRect f;
    f.x = float(c.mX - (long long)destination.mX) * sx + float(rect.mX);
    f.y = float(c.mY - (long long)destination.mY) * sy + float(rect.mY);
    // Written as a correction to the full width, so an unclipped draw gets exactly rect.mWidth. A
    // rectangle 50 wide drawn 100 wide and clipped to 40 gives 50 + 0.5 × (40 - 100) = 20.
    f.w = float(rect.mWidth) + sx * float(c.mWidth - (long long)destination.mWidth);
    f.h = float(rect.mHeight) + sy * float(c.mHeight - (long long)destination.mHeight);
    // Float rounding can bring a tiny clipped size down to zero, and the shrinking passes divide
    // by these sizes.
    if (!(f.w > 0) || !(f.h > 0))
        return false;
    return FilteredStretch(source, c, f, target);
}

} // namespace Fw
