/*
 * Slides a picture between two positions and turns a click on it into a level jump. SetBackLevel
 * and RestoreState choose the direction and the target, Advance moves the slide time towards that
 * end and derives the draw position from it, and Draw and the hit test use that position. The
 * target is emptied by a click, so one SetBackLevel yields at most one jump.
 */
#include "game/InLevel/Zadvizhka.h"

#include "game/GAME/HookInterface.h"
#include "game/InLevel/ImageAlphaHitTest.h"
#include "game/Profile/PendingEvents.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/core/Events.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/ButtonListener.h"

#include <algorithm>

namespace {

// The id the HUD's listener receives for a hover over the panel; the HUD ignores it.
constexpr int kPanelButtonId = -2;

} // namespace

Zadvizhka::Zadvizhka(std::string locationName, Fw::Image* image, int mainX, int mainY, int spyX, int spyY,
    Fw::ButtonListener* hud, HookInterface* hook)
    : mImage(image)
    , mHud(hud)
    , mLocationName(std::move(locationName))
    , mHook(hook)
{
    const int halfW = image != nullptr ? image->GetWidth() / 2 : 0;
    const int halfH = image != nullptr ? image->GetHeight() / 2 : 0;
    // The bounds enclose the picture at both ends, and the start position is relative to their
    // corner. A 40 x 20 picture going from (100, 50) to (300, 50) gives bounds at (80, 40) of 240
    // x 20, a start of (0, 0) and a delta of (200, 0).
    const int left = std::min(mainX, spyX);
    const int top = std::min(mainY, spyY) - halfH;
    SetBounds(
        left - halfW, top, halfW * 2 + std::max(mainX, spyX) - left, std::max(mainY, spyY) + halfH - top);
    mStartX = static_cast<float>(mainX - left);
    mStartY = static_cast<float>(mainY - halfH - top);
    mDeltaX = static_cast<float>(spyX - mainX);
    mDeltaY = static_cast<float>(spyY - mainY);
    mDrawX = static_cast<int>(mStartX);
    mDrawY = static_cast<int>(mStartY);
}

void Zadvizhka::SetBackLevel(bool open, const std::string& levelName)
{
    mOpen = open;
    mBackLevel = open ? levelName : std::string();
}

void Zadvizhka::Advance(float units)
{
    Fw::Widget::Advance(units);
    const float s = units * 0.01f;
    // Units of 10 ms become seconds here. The clamp lands exactly on 0 or mSlideLength, which the
    // equality test in IsFullyOpen relies on.
    mSlideTime = std::clamp(mSlideTime + (mOpen ? s : -s), 0.0f, mSlideLength);
    // A zero slide length jumps straight to the end the panel is heading for.
    const float f = mSlideLength > 0.0f ? mSlideTime / mSlideLength : (mOpen ? 1.0f : 0.0f);
    mDrawX = static_cast<int>(mStartX + mDeltaX * f);
    mDrawY = static_cast<int>(mStartY + mDeltaY * f);
}

void Zadvizhka::Draw(Graphics& g)
{
    if (mImage != nullptr) {
        g.DrawImage(mImage, mDrawX, mDrawY);
    }
}

bool Zadvizhka::IsOpaqueAt(int x, int y)
{
    if (mLocked) {
        return false;
    }
    if (mSlideTime > 0.0f && mSlideTime < mSlideLength) {
        return true;
    }
    // The test works in the picture's own coordinates, so the current draw position is taken off
    // first.
    return ImageAlphaHitTest(mImage, { x - mDrawX, y - mDrawY }, 0);
}

void Zadvizhka::MouseEnter()
{
    if (IsFullyOpen() && mHud != nullptr) {
        mHud->ButtonMouseEnter(kPanelButtonId);
    }
}

void Zadvizhka::MouseUp(int x, int y, int button, int clicks)
{
    // The hook gets the point with the widget's position added, and a click it takes never reaches
    // the jump.
    if (mHook != nullptr && mHook->MouseHook(x + mX, y + mY, button, clicks, HookInterface::kBackPanel)) {
        return;
    }
    // A second click before the location's next SetBackLevel has no level left to go to.
    if (!IsFullyOpen() || mBackLevel.empty()) {
        return;
    }
    // The open flag stays for that SetBackLevel.
    Tesk::EmitGlobal(GameEvent_JumpLevel(mBackLevel, false, 0, -1.0f, 0.0f));
    mBackLevel.clear();
}

void Zadvizhka::SaveState()
{
    GetCurrentProfileForWrite().Progress.GetLocationRecord(mLocationName).LevelToGo = mBackLevel;
}

void Zadvizhka::RestoreState()
{
    mBackLevel = GetCurrentProfileForWrite().Progress.GetLocationRecord(mLocationName).LevelToGo;
    // Only the direction is restored, not the slide time: the following Advance calls slide the
    // panel in. An empty target leaves the open flag as it was.
    if (!mBackLevel.empty()) {
        mOpen = true;
    }
}
