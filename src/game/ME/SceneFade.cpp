/*
 * Moves a colour between a start and a target at a constant rate per channel and fills the widget
 * with it while running. FadeIn and FadeOut only set the direction and the time left; StepColour,
 * called directly or through Advance, does the moving, and Draw uses the result. SetColors leaves
 * the current colour alone, so Reset has to follow it for a fade to begin at a new start colour. A
 * finished fade-in keeps running, so the target colour stays on screen until FadeOut or Reset.
 */
#include "game/ME/SceneFade.h"

#include "velk/framework/render/Graphics.h"

#include <algorithm>
#include <cmath>

namespace {

float ClampChannel(float value)
{
    return std::clamp(value, 0.0f, 255.0f);
}

SceneFade::FadeColor Channelwise(
    const SceneFade::FadeColor& a, const SceneFade::FadeColor& b, float (*op)(float, float))
{
    return { ClampChannel(op(a.r, b.r)), ClampChannel(op(a.g, b.g)), ClampChannel(op(a.b, b.b)),
        ClampChannel(op(a.a, b.a)) };
}

} // namespace

SceneFade::FadeColor SceneFade::FadeColor::From(const Tesk::Color& color)
{
    return { float(color.r), float(color.g), float(color.b), float(color.a) };
}

SceneFade::FadeColor SceneFade::FadeColor::operator+(const FadeColor& other) const
{
    return Channelwise(*this, other, [](float x, float y) { return x + y; });
}

SceneFade::FadeColor SceneFade::FadeColor::operator-(const FadeColor& other) const
{
    return Channelwise(*this, other, [](float x, float y) { return x - y; });
}

SceneFade::FadeColor SceneFade::FadeColor::operator*(float factor) const
{
    return { ClampChannel(r * factor), ClampChannel(g * factor), ClampChannel(b * factor),
        ClampChannel(a * factor) };
}

SceneFade::FadeColor SceneFade::FadeColor::operator/(float divisor) const
{
    // The divisor must not be zero; SetColors divides only when seconds is above 0.
    return *this * (1.0f / divisor);
}

Tesk::Color SceneFade::FadeColor::Rounded() const
{
    return { int(std::lround(r)), int(std::lround(g)), int(std::lround(b)), int(std::lround(a)) };
}

SceneFade::SceneFade()
    : Fw::Widget(-1)
{
    SetBounds(0, 0, 1024, 768);
}

SceneFade::SceneFade(const Tesk::Color& start, const Tesk::Color& target, float seconds)
    : Fw::Widget(-1)
{
    // Idle at the start colour: a fade-in made before any Reset starts from there, not from white.
    SetColors(start, target, seconds);
    Reset();
    SetBounds(0, 0, 1024, 768);
}

void SceneFade::SetColors(const Tesk::Color& start, const Tesk::Color& target, float seconds)
{
    mDuration = seconds;
    mStart = FadeColor::From(start);
    mTarget = FadeColor::From(target);
    // Without a duration there is no rate: every fade jumps to its end instead.
    mStep = seconds > 0 ? (mTarget - mStart) / seconds : FadeColor {};
}

void SceneFade::Reset()
{
    mRunning = false;
    mFadingIn = false;
    mRemaining = 0;
    mCurrent = mStart;
}

void SceneFade::FadeIn()
{
    if (mFadingIn)
        return;
    mFadingIn = true;
    mRunning = true;
    // From idle the time left is 0, so this gives the full duration; turned half-way it gives the
    // time already spent. A 2 s fade-out with 1.5 s left turns into a fade-in of 0.5 s.
    mRemaining = mDuration - mRemaining;
    if (mDuration <= 0)
        JumpToEnd();
}

void SceneFade::FadeOut()
{
    if (!mFadingIn)
        return;
    mFadingIn = false;
    mRunning = true;
    mRemaining = mDuration - mRemaining;
    if (mDuration <= 0)
        JumpToEnd();
}

void SceneFade::JumpToEnd()
{
    mRemaining = 0;
    mCurrent = mFadingIn ? mTarget : mStart;
    if (!mFadingIn)
        mRunning = false;
}

void SceneFade::StepColour(float seconds)
{
    if (!mRunning)
        return;
    if (mRemaining > 0) {
        // Alpha going from 0 to 200 over 2 s has a step of 100 per second, so a call with 0.5 s
        // adds 50.
        mCurrent = mFadingIn ? mCurrent + mStep * seconds : mCurrent - mStep * seconds;
        mRemaining = std::max(0.0f, mRemaining - seconds);
        // max yields exactly 0 on arrival, so the comparison holds; taking the end colour removes
        // rounding drift and any overshoot of the last step.
        if (mRemaining == 0)
            mCurrent = mFadingIn ? mTarget : mStart;
    }
    if (mRemaining == 0 && !mFadingIn)
        mRunning = false;
}

void SceneFade::Advance(float units)
{
    Fw::Widget::Advance(units);
    StepColour(units * 0.01f);
}

void SceneFade::Draw(Graphics& g)
{
    if (!mRunning)
        return;
    g.SetColor(mCurrent.Rounded());
    g.FillRect(0, 0, mWidth, mHeight);
    g.SetColor(Tesk::Color::White);
}
