/*
 * Steps timed ramps and turns their progress into the height of two bars or the alpha of a
 * full-screen rectangle. A derived Update first moves the progress through the base, then tests
 * for the end, and only then applies the share done to its nodes. The nodes join the group in the
 * constructor and leave it in the destructor.
 */
#include "game/ME/ColorRect.h"

#include "velk/_tesk/scene/SGxPrimitive.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRampScreenWidth = 1024;
constexpr int kRampScreenHeight = 768;
constexpr float kBarCover = 224.0f; // pixels each bar covers when it is in
constexpr int kTopLeftAligned = 5; // the rectangle's origin is its top left corner
// The bars lie in front of the scenes' pictures (nearer than -500) but behind the captions (at
// -501), which are drawn on them; the full-screen fades (at -999) cover all of it.
constexpr float kBarDepth = -500.0f;
constexpr float kFadeDepth = -999.0f;

Tesk::Color RampColor(const std::string& colorName, int alpha)
{
    return colorName == "White" ? Tesk::Color(255, 255, 255, alpha) : Tesk::Color(0, 0, 0, alpha);
}

// A screen-sized rectangle in the colour, under a position node at (0, y, z).
Tesk::SGxPositionPtr RampScreenRect(
    const Tesk::Color& color, float y, float z, boost::intrusive_ptr<Tesk::SGxColor>* colorNode)
{
    // The rectangle's own colour stays fixed; the tint comes from the colour node above it, which
    // a caller can take through colorNode to change later.
    Tesk::SGxNodePtr rect
        = new Tesk::SGxRect(0, 0, kRampScreenWidth, kRampScreenHeight, 0xFFFFFFFFu, kTopLeftAligned, 0);
    boost::intrusive_ptr<Tesk::SGxColor> colored = new Tesk::SGxColor(rect, color);
    if (colorNode != nullptr)
        *colorNode = colored;
    return new Tesk::SGxPosition(colored, 0.0f, y, z);
}

} // namespace

ColorRect::ColorRect(Tesk::SGxVecGroup& group, float duration)
    : mGroup(group)
    , mDuration(duration)
{
}

bool ColorRect::Update(float dt)
{
    // The clamp lands exactly on 0 or the duration, which the equality tests in IsFinished rely
    // on: at 0.95 of 1 second, a step of 0.1 gives exactly 1.
    mProgress = std::clamp(mProgress + static_cast<float>(mDirection) * dt, 0.0f, mDuration);
    return false;
}

bool ColorRect::IsFinished() const
{
    return (mDirection == 1 && mProgress == mDuration) || (mDirection == -1 && mProgress == 0.0f);
}

void ColorRect::StartBackward()
{
    mDirection = -1;
    mProgress = mDuration;
}

void ColorRect::StartForward()
{
    // The progress is not reset: a new ramp starts from 0, one turned round midway goes on from
    // where it is.
    mDirection = 1;
}

float ColorRect::Share() const
{
    // A zero duration counts as complete, which avoids dividing by zero.
    return mDuration > 0.0f ? std::clamp(mProgress / mDuration, 0.0f, 1.0f) : 1.0f;
}

Borders::Borders(Tesk::SGxVecGroup& group, float duration, const std::string& colorName)
    : ColorRect(group, duration)
    , mTop(RampScreenRect(RampColor(colorName, 255), -kRampScreenHeight, kBarDepth, nullptr))
    , mBottom(RampScreenRect(RampColor(colorName, 255), kRampScreenHeight, kBarDepth, nullptr))
{
    mGroup.AddChild(mBottom);
    mGroup.AddChild(mTop);
}

Borders::~Borders()
{
    mGroup.RemoveChild(mBottom.get());
    mGroup.RemoveChild(mTop.get());
}

bool Borders::Update(float dt)
{
    ColorRect::Update(dt);
    if (IsFinished())
        return true;
    const float t = Share();
    // Both bars are full-screen rectangles pushed partly into view. At half share the bottom one
    // stands at 768 - 112 = 656 and the top one at 112 - 768 = -656, so each covers 112 pixels.
    mBottom->position.y = std::clamp(
        kRampScreenHeight - kBarCover * t, kRampScreenHeight - kBarCover, float(kRampScreenHeight));
    mTop->position.y = std::clamp(
        kBarCover * t - kRampScreenHeight, -float(kRampScreenHeight), kBarCover - kRampScreenHeight);
    return false;
}

Transition::Transition(Tesk::SGxVecGroup& group, float duration, const std::string& colorName)
    : ColorRect(group, duration)
{
    mPosition = RampScreenRect(RampColor(colorName, 0), 0.0f, kFadeDepth, &mColor);
    mGroup.AddChild(mPosition);
}

Transition::~Transition()
{
    mGroup.RemoveChild(mPosition.get());
}

void Transition::StartForward()
{
    ColorRect::StartForward();
    // Set at once, so the colour is already at its starting alpha before the first Update.
    mColor->color.a = 0;
}

void Transition::StartBackward()
{
    ColorRect::StartBackward();
    mColor->color.a = 255;
}

bool Transition::Update(float dt)
{
    ColorRect::Update(dt);
    if (IsFinished())
        return true;
    // Rounded to the nearest step: a share of 0.5 gives 127.5, stored as 128.
    mColor->color.a = static_cast<int>(std::lround(Share() * 255.0f));
    return false;
}
