#include "game/InLevel/CFillingButton.h"

#include "game/InLevel/ImageAlphaHitTest.h"
#include "game/InLevel/WidgetResources.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>
#include <cstdint>

namespace {

// The overlay's alpha while the button fills: only a full button, one that acts when clicked,
// shows its overlay whole and at full strength.
constexpr int kFillingAlpha = 128;

// The application property that keeps hint buttons full whatever is spent.
bool HintAlwaysSolid()
{
    const Velk::AppProps* props = GetAppProps();
    const bool* solid = props != nullptr ? props->Find<bool>("HintAlwaysSolid") : nullptr;
    return solid != nullptr && *solid;
}

} // namespace

CFillingButton::CFillingButton(int id, const std::string& name, Fw::ButtonListener* listener, int direction,
    Fw::ImagePtr overlay, HookInterface* hook)
    : PSButtonWidget(id, listener, hook)
    , mOverlay(std::move(overlay))
    , mDirection(direction)
    , mName(name)
{
    Tesk::Generator<GameEvent_Button>::Instance().Subscribe(this, 0);
}

bool CFillingButton::IsFull() const
{
    return mFillTime <= 0.0f || mFill == mFillTime;
}

void CFillingButton::SetSound(int kind, const std::string& id)
{
    if (kind == SoundEmptied)
        mEmptiedSound = FindWidgetSound(id);
    else if (kind == SoundFull)
        mFullSound = FindWidgetSound(id);
    else if (kind == SoundNotReady)
        mNotReadySound = FindWidgetSound(id);
    else
        PSButtonWidget::SetSound(kind, id);
}

void CFillingButton::LockEnabled(bool lock)
{
    mLocked = lock;
    if (lock) {
        mWantedEnabled = mEnabled;
        SetEnabled(true);
    } else {
        SetEnabled(mWantedEnabled);
    }
}

void CFillingButton::SetEnabledDeferred(bool enable)
{
    if (mLocked)
        mWantedEnabled = enable;
    else
        SetEnabled(enable);
}

void CFillingButton::OnEvent(GameEvent_Button& event)
{
    if (event.name != mName || event.command != "spent" || HintAlwaysSolid())
        return;
    Empty();
    PlayWidgetSound(mEmptiedSound.get());
}

void CFillingButton::Advance(float units)
{
    PSButtonWidget::Advance(units);
    if (Usable())
        EmitParticles();
    else
        StopEmitting();
    if (Reacts() && !IsFull()) {
        mFill = std::clamp(mFill + units * 0.01f, 0.0f, mFillTime);
        if (IsFull())
            PlayWidgetSound(mFullSound.get());
    }
    // The pointer that came while the button could not act was not taken (MouseEnter); once the
    // button can act under it, it is, so that the next click there acts as the button looks.
    if (Usable() && mPointerInside && !mHovered)
        mHovered = true;
}

void CFillingButton::DrawButton(Graphics& g)
{
    DrawImages(g);
    DrawOverlay(g);
    DrawLabel(g);
}

void CFillingButton::DrawOverlay(Graphics& g)
{
    if (!mOverlay || !Reacts())
        return;
    const int w = mOverlay->GetWidth();
    const int h = mOverlay->GetHeight();
    const int ox = (mWidth - w) / 2;
    const int oy = (mHeight - h) / 2;
    if (IsFull()) {
        g.DrawImage(mOverlay.get(), ox, oy);
        return;
    }
    // The share grows over the overlay's visible part, so that its last line shows only when the
    // button is full; the clear margins of the picture come with the first and the last line.
    const float ratio = mFill / mFillTime;
    const auto [first, end] = OverlaySpan();
    const int shown = int(float(end - first) * ratio);
    if (shown <= 0)
        return;
    Tesk::Color dimmed = g.GetColor();
    dimmed.a = dimmed.a * kFillingAlpha / 255;
    const Tesk::Color before = g.ExchangeColor(dimmed);
    switch (mDirection) {
    case GrowRight:
        g.DrawImagePart(mOverlay.get(), ox, oy, { 0, 0, first + shown, h });
        break;
    case GrowLeft:
        g.DrawImagePart(mOverlay.get(), ox + end - shown, oy, { end - shown, 0, w - end + shown, h });
        break;
    case GrowDown:
        g.DrawImagePart(mOverlay.get(), ox, oy, { 0, 0, w, first + shown });
        break;
    case GrowUp:
        g.DrawImagePart(mOverlay.get(), ox, oy + end - shown, { 0, end - shown, w, h - end + shown });
        break;
    default:
        break;
    }
    g.SetColor(before);
}

std::pair<int, int> CFillingButton::OverlaySpan()
{
    if (mOverlaySpan)
        return *mOverlaySpan;
    const bool rows = mDirection == GrowDown || mDirection == GrowUp;
    const int w = mOverlay->GetWidth();
    const int h = mOverlay->GetHeight();
    const int length = rows ? h : w;
    std::pair<int, int> span { 0, length };
    if (const std::uint32_t* bits = mOverlay->LockBits(true)) {
        const auto visible = [&](int line) {
            for (int i = 0; i < (rows ? w : h); ++i) {
                const std::size_t at = rows ? std::size_t(line) * std::size_t(w) + std::size_t(i)
                                            : std::size_t(i) * std::size_t(w) + std::size_t(line);
                if ((bits[at] >> 24) != 0)
                    return true;
            }
            return false;
        };
        int first = 0;
        while (first < length && !visible(first))
            ++first;
        int end = length;
        while (end > first && !visible(end - 1))
            --end;
        if (first < end)
            span = { first, end };
        mOverlay->UnlockBits();
    }
    mOverlaySpan = span;
    return span;
}

void CFillingButton::MouseEnter()
{
    if (IsFull()) {
        PSButtonWidget::MouseEnter();
        return;
    }
    // A filling button does not light up (the manager has set the over flag already).
    mPointerInside = true;
    mHovered = false;
}

void CFillingButton::MouseDown(int x, int y, int button, int clicks)
{
    if (Usable())
        PSButtonWidget::MouseDown(x, y, button, clicks);
    else
        mPressed = false;
}

void CFillingButton::MouseUp(int x, int y, int button, int clicks)
{
    if (HookTakesRelease(x, y, button, clicks))
        return;
    if (Usable())
        PressRelease(x, y, button, clicks);
    else if (Reacts() && mPointerInside)
        PlayWidgetSound(mNotReadySound.get());
}

bool CFillingButton::IsOpaqueAt(int x, int y)
{
    return ImageAlphaHitTest(mNormalImage.get(), { x, y }, 0);
}
