/*
 * Runs a button through a cycle driven by elapsed time: filling, full, ready and, after a button
 * event, empty and closing. Advance moves the timers and sets the flags, OnEvent empties the
 * button and starts the cycle again, and the mouse handlers pass input on according to those
 * flags. Each timer is clamped to its limit, which is why the exact float comparisons that end a
 * phase come true.
 */
#include "game/InLevel/Ruvo_HintButton.h"

#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/properties/AppProps.h"

namespace {

// A float attribute of the element; fallback when it is absent or no number.
float ReadSeconds(VFS::IOArchive& element, const char* name, float fallback)
{
    float value = fallback;
    if (element.Attrib(name) && !element.SerializeKey(name, value, fallback))
        value = fallback;
    return value;
}

bool HintAlwaysSolid()
{
    const Velk::AppProps* props = GetAppProps();
    return props != nullptr && props->Get<bool>("HintAlwaysSolid", false);
}

} // namespace

Ruvo_HintButton::Ruvo_HintButton(GuiParent* owner)
    : GuiNodeButton(owner)
{
    Tesk::Generator<GameEvent_Button>::Instance().Subscribe(this, 0);
}

Ruvo_HintButton::~Ruvo_HintButton()
{
    // Leaves the event generator while the object is still whole, so no event can reach OnEvent
    // during the base destructors.
    UnsubscribeAll();
}

void Ruvo_HintButton::ReadAttributes(VFS::IOArchive& element)
{
    mHintEnableTime = ReadSeconds(element, "hint_enable_time", 0.2f);
    mHintCloseTime = ReadSeconds(element, "hint_close_time", 0.0f);
    GuiNodeButton::ReadAttributes(element);
}

void Ruvo_HintButton::SetFill(float fill, float fillTime)
{
    mFill = fill;
    mFillTime = fillTime;
    SetProgress("Filling", fill, fillTime);
}

void Ruvo_HintButton::GetFill(float& fill, float& fillTime) const
{
    fill = mFill;
    fillTime = mFillTime;
}

void Ruvo_HintButton::Advance(float units)
{
    GuiNodeButton::Advance(units);
    // The base class has had its time by now; only the fill and the timers stand still.
    if (mDisabled)
        return;
    const float seconds = units * 0.01f;
    if (!mFull) {
        mFill = ClampFloat(0.0f, mFill + seconds, mFillTime);
        if (mFill == mFillTime) {
            mReadyTimer = 0.0f;
            mFull = true;
            Play("Full");
        }
    }
    // Runs in the same call that filled the button, so that step already counts: with an enable
    // time of 0.2 and steps of 0.15 s, the next step makes it ready.
    if (mFull && !mReady) {
        mReadyTimer = ClampFloat(0.0f, mReadyTimer + seconds, mHintEnableTime);
        if (mReadyTimer == mHintEnableTime) {
            mReady = true;
            mReadyTimer = 0.0f;
        }
    }
    // Refilling goes on during the closing time. With a closing time of 0 this ends at the first
    // Advance after the event.
    if (mClosing) {
        mClosingTimer = ClampFloat(0.0f, mClosingTimer + seconds, mHintCloseTime);
        if (mClosingTimer == mHintCloseTime) {
            mClosing = false;
            mClosingTimer = 0.0f;
            Play("Filling");
        }
    }
}

void Ruvo_HintButton::OnEvent(GameEvent_Button& event)
{
    if (event.name != GetName() || !mFull || HintAlwaysSolid())
        return;
    mFill = 0.0f;
    mReadyTimer = 0.0f;
    mFull = false;
    mReady = false;
    Play("Empty");
    mClosing = true;
    mClosingTimer = 0.0f;
}

void Ruvo_HintButton::MouseEnter()
{
    if (mReady)
        GuiNodeButton::MouseEnter();
}

void Ruvo_HintButton::MouseLeave()
{
    if (mReady)
        GuiNodeButton::MouseLeave();
}

void Ruvo_HintButton::MouseDown(int x, int y, int button, int clicks)
{
    if (mFull)
        GuiNodeButton::MouseDown(x, y, button, clicks);
}

void Ruvo_HintButton::MouseUp(int x, int y, int button, int clicks)
{
    if (mFull)
        GuiNodeButton::MouseUp(x, y, button, clicks);
}
