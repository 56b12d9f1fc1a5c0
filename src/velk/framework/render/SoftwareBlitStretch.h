#pragma once

#include "velk/framework/render/SoftwareBlit.h"

namespace Fw {

// Filtered stretch of the source rectangle into the destination rectangle, drawn only inside
// clip: area averaging where it shrinks, linear interpolation where it enlarges, colour and alpha
// averaged separately. The result is blended onto the target by its alpha; the drawing colour and
// mode do not apply. Source pixels outside the image count as transparent when shrinking and
// repeat the image's edge when enlarging. True when target pixels were visited.
bool StretchBlit(const BlitSource& source, const TRect<int>& destination, const TRect<int>& rect,
    const TRect<int>& clip, const BlitTarget& target);

} // namespace Fw
