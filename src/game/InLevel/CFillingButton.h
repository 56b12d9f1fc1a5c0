#pragma once

#include "game/GAME/GameEvents.h"
#include "game/InLevel/PSButtonWidget.h"
#include "velk/core/Events.h"

#include <optional>
#include <string>
#include <utility>

// A button that must recharge before it can be used again (the HUD's hint button, a level's
// skip-puzzle button): while it is enabled and the game is not paused its meter fills with time;
// only a full button reacts to the pointer, and a click on one still filling gets its not-ready
// sound; when its action has been spent (GameEvent_Button with its name and the command "spent")
// it empties and fills again. The filled share is shown by the overlay image cut to that share
// of its visible part, growing from one edge, and dimmed until the button is full. Main thread only.
class CFillingButton : public PSButtonWidget, public Tesk::Subscriber<GameEvent_Button> {
public:
    // Fill directions: the edge the overlay grows from.
    enum Direction : int { GrowRight = 0, GrowLeft = 1, GrowDown = 2, GrowUp = 3 };
    // Sound kinds added to those of PSButtonWidget.
    enum FillSoundKind : int { SoundEmptied = 2, SoundFull = 3, SoundNotReady = 4 };

    // name: the button name that GameEvent_Button uses; overlay may be none (no fill display).
    CFillingButton(int id, const std::string& name, Fw::ButtonListener* listener, int direction,
        Fw::ImagePtr overlay, HookInterface* hook);

    // Seconds. The setters store the value as it is (no clamp, no sound).
    float GetFill() const { return mFill; }
    float GetFillTime() const { return mFillTime; }
    void SetFill(float fill) { mFill = fill; }
    void SetFillTime(float fillTime) { mFillTime = fillTime; }
    void Fill() { mFill = mFillTime; }
    void Empty() { mFill = 0.0f; }
    // The fill has reached the fill time; a fill time of 0 or less counts as full.
    bool IsFull() const;

    // kinds 2 (emptied), 3 (full) and 4 (not ready) here, the others as for PSButtonWidget.
    void SetSound(int kind, const std::string& id) override;
    // lock true keeps the button enabled until the lock ends, which brings back the enabled state
    // from before the lock (or the one asked through SetEnabledDeferred meanwhile).
    void LockEnabled(bool lock);
    // While locked, only remembered for the end of the lock.
    virtual void SetEnabledDeferred(bool enable);

    void OnEvent(GameEvent_Button& event) override;
    void Advance(float units) override;
    void DrawButton(Graphics& g) override;
    void MouseEnter() override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    // Opaque pixels of the normal image.
    bool IsOpaqueAt(int x, int y) override;

    Fw::ImagePtr mOverlay;
    float mFill = 0.0f;
    float mFillTime = 0.0f;
    int mDirection;
    bool mWantedEnabled = true;
    bool mLocked = false;
    std::string mName;
    Fw::SoundSourcePtr mEmptiedSound;
    Fw::SoundSourcePtr mFullSound;
    Fw::SoundSourcePtr mNotReadySound;

private:
    // Enabled, not paused and full: the pointer works.
    bool Usable() const { return Reacts() && IsFull(); }
    void DrawOverlay(Graphics& g);
    // The rows (growing up or down) or columns of the overlay that hold any visible pixel, as
    // [first, end); found on the first draw.
    std::pair<int, int> OverlaySpan();

    std::optional<std::pair<int, int>> mOverlaySpan;
};
