#include "game/InLevel/ImageAlphaHitTest.h"

#include "velk/framework/image/Image.h"

#include <algorithm>
#include <cstdint>

bool ImageAlphaHitTest(Fw::Image* image, int x, int y, int threshold)
{
    if (image == nullptr || x < 0 || y < 0)
        return false;
    const int celWidth = image->GetWidth() / std::max<int>(1, image->mCols);
    const int celHeight = image->GetHeight() / std::max<int>(1, image->mRows);
    if (x >= celWidth || y >= celHeight)
        return false;
    const std::uint32_t* bits = image->LockBits(true);
    if (bits == nullptr)
        return false;
    const int alpha = static_cast<int>(bits[static_cast<std::size_t>(y) * image->GetWidth() + x] >> 24);
    image->UnlockBits();
    return alpha > std::clamp(threshold, 0, 255);
}
