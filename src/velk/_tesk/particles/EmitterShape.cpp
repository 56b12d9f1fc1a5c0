/*
 * Builds emitter shapes by type name and draws random points around the origin for them. An
 * emitter_ring splits each half size into a hollow inner part and the remaining band, from which
 * the ellipse and the mask take their points. The mask also maps a point to a pixel, which
 * supplies its colour and, through alpha, decides which of several candidates is kept.
 */
#include "velk/_tesk/particles/EmitterShape.h"

#include "velk/_tesk/particles/ParticleRandom.h"
#include "velk/_tesk/particles/ValueRange.h"
#include "velk/framework/image/ImageLib.h"

#include <algorithm>
#include <cmath>

namespace Tesk {
namespace {

// Pixels per unit along one axis; an axis of size 0 (or less) maps every point to the centre.
float MaskScale(int pixels, float size)
{
    // With 101 pixels over size 50 the scale is 2, so a point at 25 reaches index 50 + 50 = 100,
    // the last pixel.
    return size > 0 ? static_cast<float>(pixels - 1) / size : 0.0f;
}

// centre + round(offset) (halves to even), clamped to 0..count - 1. Computed in double so that
// far-away points and infinities clamp instead of overflowing int.
int MaskIndex(int count, float offset)
{
    const double index = count / 2 + static_cast<double>(std::nearbyint(offset));
    // Written as a negation so that NaN also ends up at 0 instead of reaching the conversion to
    // int.
    if (!(index > 0))
        return 0;
    return static_cast<int>(std::min(index, static_cast<double>(count - 1)));
}

float Band(float rest, float inner)
{
    // With rest 2 and inner 3, a draw of 1 becomes 4 and -1 becomes -4; nothing falls between -3
    // and 3.
    const float a = ParticleGenerator().Uniform(-rest, rest);
    return a >= 0 ? a + inner : a - inner;
}

bool HasPixels(const ImageBitsPtr& image)
{
    return image && image->GetWidth() > 0 && image->GetHeight() > 0 && image->LockBits(true);
}

} // namespace

// Size 10 with hollow 0.5 gives inner 2.5 and rest 2.5; hollow 0 leaves no gap.
emitter_ring::emitter_ring(TVector2<float> size, float hollow)
    : innerX(size.x / 2 * hollow)
    , innerY(size.y / 2 * hollow)
{
    restX = size.x / 2 - innerX;
    restY = size.y / 2 - innerY;
}

TVector2<float> emitter_ring::RectanglePoint() const
{
    const float x = Band(restX, innerX);
    const float y = Band(restY, innerY);
    return { x, y };
}

Color emitter_shape::GetColorAt(TVector2<float>) const
{
    return Color::White;
}

ellipse_random::ellipse_random(const emitter_shape_info& info)
    : ring(info.size, info.hollow)
    , hollow(info.hollow)
{
}

TVector2<float> ellipse_random::RandomPoint() const
{
    // Both axes share b, which moves the point from the inner ellipse at 0 to the outer one at 1.
    const float a = ParticleGenerator().Uniform(0, kTwoPi);
    const float b = ParticleGenerator().Unit();
    return { std::cos(a) * (ring.restX * b + ring.innerX), std::sin(a) * (ring.restY * b + ring.innerY) };
}

rectangle_random::rectangle_random(const emitter_shape_info& info)
    : ring(info.size, info.hollow)
    , hollow(info.hollow)
{
}

// The mask must not be null, as SetSize reads its dimensions; CreateEmitterShape checks this
// first.
mask_random::mask_random(const emitter_shape_info& info)
    : hollow(info.hollow)
    , mask(info.mask)
{
    SetSize(info.size);
}

void mask_random::SetSize(TVector2<float> size)
{
    // The ring and both scales depend on the size and must change together.
    ring = emitter_ring(size, hollow);
    scaleX = MaskScale(mask->GetWidth(), size.x);
    scaleY = MaskScale(mask->GetHeight(), size.y);
}

Color mask_random::ColorAt(TVector2<float> point) const
{
    const int width = mask->GetWidth();
    const int column = MaskIndex(width, scaleX * point.x);
    const int row = MaskIndex(mask->GetHeight(), scaleY * point.y);
    return Color(mask->LockBits(true)[static_cast<std::size_t>(row) * width + column]);
}

TVector2<float> mask_random::RandomPoint() const
{
    TVector2<float> best;
    // Below every real alpha, so the first try is always taken.
    int bestAlpha = -1;
    const auto tryOnce = [&] {
        const TVector2<float> point = ring.RectanglePoint();
        const int alpha = ColorAt(point).a;
        if (alpha > bestAlpha) {
            bestAlpha = alpha;
            best = point;
        }
    };
    for (int i = 0; i < 4; ++i)
        tryOnce();
    // Up to six more tries follow while the best alpha is below 127; after ten the best point is
    // returned, even a transparent one.
    for (int i = 0; i < 6 && bestAlpha < 127; ++i)
        tryOnce();
    return best;
}

emitter_shape_ptr CreateEmitterShape(const std::string& type, const emitter_shape_info& info)
{
    if (type == "ellipse")
        return new emitter_shape_t<ellipse_random>(info);
    if (type == "rectangle")
        return new emitter_shape_t<rectangle_random>(info);
    if (type == "mask") {
        // An image without pixels cannot be sampled: it counts as a mask that did not open.
        if (!HasPixels(info.mask))
            throw emitter_shape_creation_exception("cant open mask file : \"" + info.maskPath + "\"");
        return new emitter_shape_t<mask_random>(info);
    }
    // Type names must match exactly, including case.
    throw emitter_shape_creation_exception("Unknown emitter type \"" + type + "\"");
}

} // namespace Tesk
