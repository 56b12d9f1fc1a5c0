/*
 * Fades a flat colour over the screen and leaves a mask-shaped window at the pointer.
 * ShowFrontImage starts the fade, each Game_Update advances it, and Render takes its alpha from a
 * copy. The fade and the shown flag share one lock because updates can arrive while another thread
 * sets them up.
 */
#include "game/Hints/ClippedColor.h"

#include "game/Hints/OverlayImages.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/RenderInterface.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

} // namespace

ClippedColor::ClippedColor(std::string maskPath, const Tesk::Color& color, float depth)
    : mDepth(depth)
    , mMaskPath(std::move(maskPath))
    , mColor(color)
{
    // Subscribing comes last, when the members an update uses are already built.
    Tesk::Generator<Game_Update>::Instance().Subscribe(this, 0);
}

ClippedColor::~ClippedColor()
{
    // Done in the body, while the lock and the fade that OnEvent uses still exist.
    UnsubscribeAll();
}

void ClippedColor::LoadImages()
{
    mMaskImage = OverlayImages::LoadMask(mMaskPath);
}

void ClippedColor::ReleaseImages()
{
    mMaskImage = nullptr;
}

void ClippedColor::ShowFrontImage(bool on)
{
    const std::lock_guard<std::mutex> lock(mFadeLock);
    mFrontImageOn = on;
    mFade.Start(on);
}

bool ClippedColor::IsFrontImageOn() const
{
    const std::lock_guard<std::mutex> lock(mFadeLock);
    return mFrontImageOn;
}

void ClippedColor::SetFadeTimes(float fadeIn, float fadeOut)
{
    const std::lock_guard<std::mutex> lock(mFadeLock);
    mFade.mFadeInTime = fadeIn;
    mFade.mFadeOutTime = fadeOut;
}

OverlayFade ClippedColor::GetFade() const
{
    const std::lock_guard<std::mutex> lock(mFadeLock);
    // Returning a copy lets Render draw without holding the lock. The mutex is not recursive, so
    // this must not be called with mFadeLock held.
    return mFade;
}

void ClippedColor::FollowCursor(float x, float y)
{
    mCursorX = x;
    mCursorY = y;
}

void ClippedColor::OnEvent(Game_Update& event)
{
    const std::lock_guard<std::mutex> lock(mFadeLock);
    mFade.Advance(event.dt);
}

Vector3 ClippedColor::GetPosition()
{
    return { mCursorX, mCursorY, mDepth };
}

void ClippedColor::Render(Velk::RenderInterface& renderer, const Tesk::SGxContext&)
{
    // The renderer's state is shared with whatever is drawn next, so it is put back at the end.
    const Velk::DrawState saved = renderer.mDrawState;
    renderer.mDrawState.drawMode = 0;
    if (mMaskImage) {
        Graphics g(&renderer);
        g.SetDrawMode(0);
        g.SetColor(Tesk::Color(mColor.r, mColor.g, mColor.b, GetFade().Alpha()));
        if (mWindowShown) {
            const int side = std::max(mMaskImage->GetWidth(), mMaskImage->GetHeight());
            const int x0 = static_cast<int>(mCursorX) - side / 2;
            const int y0 = static_cast<int>(mCursorY) - side / 2;
            // A fill that would reach backwards lies off the screen: it is left out.
            auto fill = [&g](int x, int y, int w, int h) {
                if (w > 0 && h > 0) {
                    g.FillRect(x, y, w, h);
                }
            };
            // The left and right fills take the full height, the other two only the square's
            // width, so no pixel is blended twice. With a side of 256 and the cursor at (500,
            // 400), the square starts at (372, 272); the right fill is 396 wide and the bottom one
            // 240 high.
            fill(0, 0, x0, kScreenHeight);
            fill(x0, 0, side, y0);
            fill(x0 + side, 0, kScreenWidth - (x0 + side), kScreenHeight);
            fill(x0, y0 + side, side, kScreenHeight - (y0 + side));
            g.SetColor(mColor);
            g.DrawImage(mMaskImage.get(), x0, y0);
        } else {
            g.FillRect(0, 0, kScreenWidth, kScreenHeight);
        }
    }
    renderer.mDrawState = saved;
}
