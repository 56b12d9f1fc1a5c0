/*
 * Draws a picture with a window at the cursor whose pixels are composed on the CPU from the
 * picture and a mask. LoadImages makes two working copies: mFadedCopy for the faded picture and
 * mWindowImage for the window. With blendMultiply the fade is baked into the pixels, so they are
 * recomposed while it runs; otherwise it is applied as alpha at drawing time. FollowCursor and
 * OnEvent keep the copies current, and Render only puts them together.
 */
#include "game/Hints/ClippedImage.h"

#include "game/Hints/MaskWindowPixels.h"
#include "game/Hints/OverlayImages.h"
#include "velk/framework/render/RenderInterface.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Leaves the image locked: the caller has to unlock it when done with the pixels.
MaskWindowPixels::Pixels ReadPixels(Fw::Image& image)
{
    return { image.LockBits(true), image.GetWidth(), image.GetHeight() };
}

} // namespace

ClippedImage::ClippedImage(
    std::string frontImagePath, std::string maskPath, float x, float y, float depth, int blend)
    : mDepth(depth)
    , mFrontImagePath(std::move(frontImagePath))
    , mMaskPath(std::move(maskPath))
    , mPositionX(static_cast<int>(x))
    , mPositionY(static_cast<int>(y))
    , mBlend(blend)
{
    Tesk::Generator<Game_Update>::Instance().Subscribe(this, 0);
}

ClippedImage::~ClippedImage()
{
    UnsubscribeAll();
}

void ClippedImage::LoadImages()
{
    mFrontImage = OverlayImages::Load(mFrontImagePath, "picture");
    mMaskImage = OverlayImages::LoadMask(mMaskPath);
    // The old copies are dropped first, so a failed load does not leave one made from an earlier
    // image.
    mFadedCopy = nullptr;
    mWindowImage = nullptr;
    if (mFrontImage) {
        mFadedCopy = OverlayImages::Copy(*mFrontImage);
        mFadedCopy->mDrawMode = mBlend;
    }
    if (mMaskImage) {
        // The copy gives the window the mask's size; RecomposeWindow then overwrites its pixels.
        mWindowImage = OverlayImages::Copy(*mMaskImage);
        mWindowImage->mDrawMode = mBlend;
        mMaskWidth = mMaskImage->GetWidth();
        mMaskHeight = mMaskImage->GetHeight();
    }
    if (mFrontImage) {
        mFrontImage->mDrawMode = mBlend;
        mFrontWidth = mFrontImage->GetWidth();
        mFrontHeight = mFrontImage->GetHeight();
    }
}

void ClippedImage::ReleaseImages()
{
    mFrontImage = nullptr;
    mFadedCopy = nullptr;
    mMaskImage = nullptr;
    mWindowImage = nullptr;
}

void ClippedImage::ShowFrontImage(bool on)
{
    // Hiding clears the flag that Render tests, so the picture disappears at once, while showing
    // lets it fade.
    mFrontImageOn = on;
    mFade.Start(on);
}

void ClippedImage::SetFadeTimes(float fadeIn, float fadeOut)
{
    mFade.mFadeInTime = fadeIn;
    mFade.mFadeOutTime = fadeOut;
}

void ClippedImage::SetFrontImagePath(const std::string& path)
{
    if (!path.empty()) {
        // Takes effect with the next LoadImages; an empty path keeps the present one.
        mFrontImagePath = path;
    }
}

void ClippedImage::OnEvent(Game_Update& event)
{
    // The fade does not advance without a picture, so one started before loading waits for it.
    if (!mFrontImage) {
        return;
    }
    switch (mFade.Advance(event.dt)) {
    case OverlayFade::Step::endedIn:
        // The names of the steps run opposite to the picture: the end of a fade in leaves it
        // hidden, the end of a fade out leaves it shown.
        mFrontImageOn = false;
        break;
    case OverlayFade::Step::endedOut:
        mFrontImageOn = true;
        break;
    default:
        return;
    }
    // The cursor's per-frame recomposition runs only while a fade runs, so the frame that ends a
    // fade bakes its final value here.
    if (mBlend == blendMultiply) {
        // The faded picture comes first, because the window is composed from it.
        RecomposeFaded();
        RecomposeWindow();
    }
}

void ClippedImage::FollowCursor(float x, float y)
{
    if (!mFrontImage) {
        return;
    }
    const bool fading = mFade.IsRunning();
    if (mBlend == blendMultiply && fading) {
        RecomposeFaded();
    }
    if (!mWindowShown || !mWindowImage) {
        return;
    }
    // A still cursor without a fade leaves the window as it is, which saves composing it on every
    // call.
    if (x != mCursorX || y != mCursorY || fading) {
        mCursorX = x;
        mCursorY = y;
        RecomposeWindow();
    }
}

void ClippedImage::RecomposeFaded()
{
    if (!mFrontImage || !mFadedCopy) {
        return;
    }
    MaskWindowPixels::ComposeFaded(ReadPixels(*mFrontImage), mFade.GetFade(), mFadedCopy->LockBits(false));
    mFadedCopy->UnlockBits();
    mFrontImage->UnlockBits();
}

void ClippedImage::RecomposeWindow()
{
    // With blendMultiply the window has to be cut from the faded copy, or it would differ in
    // strength from the picture around it.
    Fw::Image* source = mBlend == blendMultiply && mFadedCopy ? mFadedCopy.get() : mFrontImage.get();
    if (!source || !mMaskImage || !mWindowImage) {
        return;
    }
    const Fw::TRect<int> picture = PictureRect();
    const Fw::TRect<int> window = WindowRect();
    // The window's offset within the picture, negative when it reaches past the left or top edge.
    // An 800x600 picture centred at (512, 384) starts at (112, 84); a 128x128 mask with the cursor
    // at (300, 200) starts at (236, 136), so the offset is (124, 52).
    const int wx = window.mX - picture.mX;
    const int wy = window.mY - picture.mY;
    const MaskWindowPixels::Pixels front = ReadPixels(*source);
    const MaskWindowPixels::Pixels mask = ReadPixels(*mMaskImage);
    std::uint32_t* out = mWindowImage->LockBits(false);
    if (front.bits && mask.bits && out) {
        if (mBlend == blendMultiply) {
            MaskWindowPixels::ComposeWindowMultiply(front, mask, wx, wy, out);
        } else {
            MaskWindowPixels::ComposeWindow(front, mask, wx, wy, out);
        }
    }
    // All three images were locked above, so all three are unlocked even when nothing was
    // composed.
    mWindowImage->UnlockBits();
    mMaskImage->UnlockBits();
    source->UnlockBits();
}

Fw::TRect<int> ClippedImage::PictureRect() const
{
    // mPositionX and mPositionY are the picture's centre, not its corner.
    return { mPositionX - mFrontWidth / 2, mPositionY - mFrontHeight / 2, mFrontWidth, mFrontHeight };
}

Fw::TRect<int> ClippedImage::WindowRect() const
{
    const int x = static_cast<int>(mCursorX);
    const int y = static_cast<int>(mCursorY);
    return { x - mMaskWidth / 2, y - mMaskHeight / 2, mMaskWidth, mMaskHeight };
}

Vector3 ClippedImage::GetPosition()
{
    return { mCursorX, mCursorY, mDepth };
}

void ClippedImage::Render(Velk::RenderInterface& renderer, const Tesk::SGxContext&)
{
    if (!mFrontImage || !mFrontImageOn) {
        return;
    }
    const Velk::DrawState saved = renderer.mDrawState;
    const Fw::TRect<int> picture = PictureRect();
    const Fw::TRect<int> window = WindowRect();
    const Fw::TRect<int> inside = OverlayImages::Intersection(picture, window);
    Fw::Image* source = mBlend == blendMultiply && mFadedCopy ? mFadedCopy.get() : mFrontImage.get();
    if (mBlend != blendMultiply) {
        // With blendMultiply the colour is left alone, since the fade is already in the pixels.
        renderer.mDrawState.color = Tesk::Color(255, 255, 255, mFade.Alpha());
    }
    // Drawing a part of the picture at its place on the screen is drawing the picture clipped to
    // that part; every renderer draws it (the software renderer keeps no clip).
    auto drawPart = [&renderer](Fw::Image* image, const Fw::TRect<int>& at, const Fw::TRect<int>& of) {
        if (at.mWidth > 0 && at.mHeight > 0) {
            // The source rectangle is relative to the image's own corner: a window starting at x
            // 56 over a picture starting at 112 is drawn from its column 56 on.
            renderer.BlitImage(image, at.mX, at.mY, { at.mX - of.mX, at.mY - of.mY, at.mWidth, at.mHeight });
        }
    };
    // When the window misses the picture, the intersection is empty and the picture is drawn
    // whole.
    if (mWindowShown && mMaskImage && mWindowImage && inside.mWidth > 0 && inside.mHeight > 0) {
        // The picture is left out under the window; drawn there too, it would show through the
        // window's transparent pixels.
        for (const Fw::TRect<int>& strip : OverlayImages::StripsAround(picture, inside)) {
            drawPart(source, strip, picture);
        }
        drawPart(mWindowImage.get(), inside, window);
    } else {
        drawPart(source, picture, picture);
    }
    renderer.mDrawState = saved;
}
