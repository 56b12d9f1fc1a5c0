#pragma once

#include "game/GAME/GameEvents.h"
#include "game/InLevel/GuiNodeButton.h"
#include "velk/core/Events.h"

// The scene-drawn recharging hint button. It fills over time ("Filling" shows the level), plays
// "Full" when full and becomes ready hint_enable_time later; only a full button takes presses and
// releases, only a ready one hover. A GameEvent_Button with its name while full empties it (play
// "Empty"), and hint_close_time later "Filling" starts again; the property "HintAlwaysSolid" keeps
// it full. While disabled (SuspendHint) it stays as it is. Main thread, except Load.
class Ruvo_HintButton : public GuiNodeButton, public Tesk::Subscriber<GameEvent_Button> {
public:
    explicit Ruvo_HintButton(GuiParent* owner);
    ~Ruvo_HintButton() override;

    // "hint_enable_time" (default 0.2) and "hint_close_time" (default 0), then the entries.
    void ReadAttributes(VFS::IOArchive& element) override;

    // Seconds. SetFill leaves full, ready and the timers alone: a fill at the fill time becomes
    // full at the next Advance.
    void SetFill(float fill, float fillTime);
    void GetFill(float& fill, float& fillTime) const;
    bool IsFull() const { return mFull; }
    bool IsReady() const { return mReady; }
    bool IsClosing() const { return mClosing; }
    float GetHintEnableTime() const { return mHintEnableTime; }
    float GetHintCloseTime() const { return mHintCloseTime; }

    void Advance(float units) override;
    void OnEvent(GameEvent_Button& event) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;

private:
    bool mFull = false;
    bool mReady = false;
    float mFill = 0.0f;
    float mFillTime = 0.1f;
    float mReadyTimer = 0.0f;
    float mHintEnableTime = 0.2f;
    bool mClosing = false;
    float mClosingTimer = 0.0f;
    float mHintCloseTime = 0.0f;
};
