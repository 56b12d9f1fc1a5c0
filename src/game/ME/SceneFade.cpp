#include "game/ME/SceneFade.h"

#include "velk/framework/render/Graphics.h"

#include <algorithm>

SceneFade::SceneFade()
    : Fw::Widget(-1)
{
    SetBounds(0, 0, 1024, 768);
}

void SceneFade::SetColors(const Tesk::Color& start, const Tesk::Color& target, float seconds)
{
    mStart = start;
    mTarget = target;
    mSeconds = seconds;
    if (seconds <= 0)
        mPosition = 1;
}

void SceneFade::FadeIn()
{
    if (mFadingIn)
        return;
    mFadingIn = true;
    if (mSeconds <= 0)
        mPosition = 1;
}

void SceneFade::FadeOut()
{
    if (!mFadingIn)
        return;
    mFadingIn = false;
    if (mSeconds <= 0)
        mPosition = 0;
}

Tesk::Color SceneFade::GetColor() const
{
    auto mix = [this](int from, int to) { return from + int(float(to - from) * mPosition); };
    return { mix(mStart.r, mTarget.r), mix(mStart.g, mTarget.g), mix(mStart.b, mTarget.b),
        mix(mStart.a, mTarget.a) };
}

void SceneFade::Advance(float units)
{
    Fw::Widget::Advance(units);
    if (mSeconds <= 0)
        return;
    const float step = units * 0.01f / mSeconds;
    mPosition = std::clamp(mPosition + (mFadingIn ? step : -step), 0.0f, 1.0f);
}

void SceneFade::Draw(Graphics& g)
{
    if (!mFadingIn && mPosition <= 0)
        return;
    g.SetColor(GetColor());
    g.FillRect(0, 0, mWidth, mHeight);
}
