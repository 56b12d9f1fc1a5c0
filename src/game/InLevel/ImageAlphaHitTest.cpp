/*
 * Rejects points outside the first cel, then locks the image's bits for one pixel and unlocks them
 * before comparing its alpha.
 */
#include "game/InLevel/ImageAlphaHitTest.h"

#include "velk/framework/image/Image.h"

#include <algorithm>
#include <cstdint>

bool ImageAlphaHitTest(Fw::Image* image, const Fw::TPoint<int>& point, int threshold)
{
    if (image == nullptr || point.mX < 0 || point.mY < 0)
        return false;
    const int celWidth = image->GetWidth() / std::max<int>(image->mCols, 1);
    const int celHeight = image->GetHeight() / std::max<int>(image->mRows, 1);
    if (point.mX >= celWidth || point.mY >= celHeight)
        return false;
    const std::uint32_t* bits = image->LockBits(true);
    if (bits == nullptr)
        return false;
    // Rows are as long as the whole image, not the cel: at width 400, point {5, 2} reads index
    // 805.
    const int alpha
        = int(bits[std::size_t(point.mY) * std::size_t(image->GetWidth()) + std::size_t(point.mX)] >> 24);
    image->UnlockBits();
    return alpha > std::clamp(threshold, 0, 255);
}
