/*
 * Varies a sprite over time: framers choose its cel, a crossfading framer blends two cels into an
 * image of its own, and a rotater swings it about a pivot. Each Update writes straight into the
 * sprite, so parameters that touch the same field act in attach order. The crossfading framer also
 * swaps the sprite's image, and therefore needs its OnAttach before the first Update and its
 * OnDetach to give the sheet back.
 */
#include "velk/_tesk/scene/SGxSpriteParams.h"

#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/framework/image/ImageCrossFade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tesk {

namespace {

bool gCrossfadeOn = true;

// n modulo count in 0 .. count - 1; 0 when there are no cels.
int CelModulo(int n, int count)
{
    if (count <= 0) {
        return 0;
    }
    // The remainder of a negative n is zero or negative in C++: with 8 cels, -1 stays -1 here and
    // becomes 7 below.
    const int r = n % count;
    return r < 0 ? r + count : r;
}

} // namespace

bool IsCrossfadeOn()
{
    return gCrossfadeOn;
}

bool ToggleCrossfade()
{
    gCrossfadeOn = !gCrossfadeOn;
    return gCrossfadeOn;
}

void SGxSpriteSimpleFramer::Update(SGxSprite& sprite, float dt)
{
    if (fps == 0) {
        return;
    }
    float advance = fps * dt;
    bool paused = false;
    bool resumed = false;
    if (pause > 0) {
        pause -= dt;
        if (pause > 0) {
            advance = 0;
            paused = true;
        } else {
            frame += -pause;
            pause = 0;
            resumed = true;
        }
    }
    if (!paused) {
        for (const auto& [k, range] : pauses) {
            const float at = static_cast<float>(k);
            // Leaving the loop at the first pause out of reach relies on the keys coming in
            // ascending order.
            if (at >= frame + advance) {
                break;
            }
            // A pause that has just run out does not hold the framer again on the same cel.
            if (frame < at || (frame == at && !resumed)) {
                advance -= at - frame;
                frame = at;
                advance -= RandomFloat(range.min, range.max);
                if (advance < 0) {
                    pause = -advance;
                    advance = 0;
                    break;
                }
            }
        }
    }
    frame += advance;
    const int g = sprite.GetCelCount();
    int side = 0;
    // Only the cel to show is taken from the clamped value; frame itself runs on until twice the
    // cel count. With 8 cels, 9 is kept, while 16 is replaced by its clamped value.
    const float h = ClampTime(ClampMode::Const, mode, frame, 0, static_cast<float>(g), side);
    if (frame >= static_cast<float>(2 * g)) {
        frame = h;
    }
    int shown = static_cast<int>(h);
    // The end of the range is one past the last cel: with 8 cels, 8 shows cel 7. Without cels this
    // gives -1, which the last line raises to 0.
    if (shown == g) {
        --shown;
    }
    sprite.cel = std::max(shown, 0);
}

void FramerWrapper::OnAttach(SGxSprite& sprite)
{
    celCount = sprite.GetCelCount();
}

void FramerWrapper::Update(SGxSprite& sprite, float dt)
{
    FrameToFrame value;
    if (animator && animator->Update(dt, &value)) {
        // The nearer of the two cels is shown, wrapped to the grid: from 7 to 8 at 0.6 with 8 cels
        // shows cel 0.
        sprite.cel = CelModulo(value.frac > 0.5f ? value.to : value.from, sprite.GetCelCount());
    }
}

void CrossfadeFramerWrapper::OnAttach(SGxSprite& sprite)
{
    from = to = blend = -1;
    sheet = sprite.image;
    // Remembered here because the sprite's own count describes the blend image while that is
    // shown.
    celCount = sheet ? sheet->mRows * sheet->mCols : 0;
    if (sheet) {
        const Fw::Image::CelRect cel = sheet->GetCelRect(0);
        blendImage = sheet->CreateSameKind();
        if (blendImage) {
            blendImage->Create(cel.w, cel.h);
            blendImage->mDrawMode = sheet->mDrawMode;
        }
    }
    from = sprite.cel;
    to = 0;
    blend = 0;
}

void CrossfadeFramerWrapper::OnDetach(SGxSprite& sprite)
{
    if (sheet) {
        sprite.SetImage(sheet);
    }
    // Must follow SetImage, which resets the cel to 0.
    sprite.cel = CelModulo(blend > 128 ? to : from, celCount);
    sheet = nullptr;
    blendImage = nullptr;
}

void CrossfadeFramerWrapper::ShowCel(SGxSprite& sprite, int celIndex)
{
    if (sprite.image != sheet) {
        sprite.SetImage(sheet);
    }
    sprite.cel = CelModulo(celIndex, celCount);
}

void CrossfadeFramerWrapper::Update(SGxSprite& sprite, float dt)
{
    FrameToFrame value;
    if (!animator || !animator->Update(dt, &value) || !sheet) {
        return;
    }
    int b = std::clamp(static_cast<int>(value.frac * 256), 0, 256);
    int first = value.from;
    int second = value.to;
    float frac = value.frac;
    // Puts the pair in ascending order so that both directions compare equal below: 5 to 4 at 0.25
    // becomes 4 to 5 at 0.75, with b going from 64 to 192.
    if (second < first) {
        std::swap(first, second);
        b = 256 - b;
        frac = 1 - frac;
    }
    if (first == second) {
        b = 0;
        frac = 0;
    }
    // An unchanged blend is not computed again, so switching the crossfade on or off shows only at
    // the next change.
    if (first == from && second == to && b == blend) {
        return;
    }
    from = first;
    to = second;
    blend = b;
    // At 0 or 256 one cel covers the other fully, so the sheet's own cel is shown without
    // blending.
    if (IsCrossfadeOn() && b != 0 && b != 256 && blendImage) {
        if (sprite.image != blendImage) {
            sprite.SetImage(blendImage);
        }
        const Fw::Image::CelRect a = sheet->GetCelRect(CelModulo(from, celCount));
        const Fw::Image::CelRect c = sheet->GetCelRect(CelModulo(to, celCount));
        CrossFadeImages(*blendImage, *sheet, a.x, a.y, a.w, a.h, *sheet, c.x, c.y, frac);
    } else {
        ShowCel(sprite, b > 128 ? to : from);
    }
}

void SGxSimpleSpriteRotater::Update(SGxSprite& sprite, float dt)
{
    if (period <= 0) {
        return;
    }
    if (!pivotAligned) {
        const float a = sprite.angle;
        if (a != 0) {
            const float px = pivot.x;
            const float py = pivot.y;
            // Turns the pivot by -angle once, the way SGxSprite::Render turns the image, so that
            // it starts from the sprite's present orientation.
            pivot = { std::cos(a) * px + std::sin(a) * py, std::cos(a) * py - std::sin(a) * px };
        }
        pivotAligned = true;
    }
    time += dt;
    if (time >= period) {
        time -= period;
    }
    float target = 0;
    switch (mode) {
    case 1:
        target = amplitude * time / period;
        break;
    case 2: {
        const float half = period / 2;
        // Rises to amplitude at half the period and falls back: with period 4 and amplitude 1,
        // time 1 gives 0.5, time 2 gives 1 and time 3 gives 0.5.
        target = time < half ? time * amplitude / half : amplitude + amplitude / half * (half - time);
        break;
    }
    case 3:
        target = (1 - std::cos(2 * std::numbers::pi_v<float> * time / period)) * amplitude * 0.5f;
        break;
    default:
        break;
    }
    // Only the change since the last call is applied, so an angle the sprite got from elsewhere is
    // kept.
    const float delta = target - angle;
    angle = target;
    sprite.angle -= delta;
    const TVector2<float> p = pivot;
    const TVector2<float> turned(
        std::cos(delta) * p.x - std::sin(delta) * p.y, std::sin(delta) * p.x + std::cos(delta) * p.y);
    // Keeps position plus pivot constant: for pivot (10, 0) and a quarter turn, turned is (0, 10)
    // and the position moves by (10, -10).
    sprite.position.x += p.x - turned.x;
    sprite.position.y += p.y - turned.y;
    pivot = turned;
}

SGxSpriteParamAccum::SGxSpriteParamAccum(SGxSprite& spriteToScan)
    : sprite(spriteToScan)
{
    // This one pass gathers what SGxSprite::Render then reads; it takes a null colour, scale or
    // tiler to mean that the sprite has none.
    sprite.VisitParams(*this);
}

} // namespace Tesk
