#pragma once

#include "game/GAME/Selected_Obj.h"
#include "game/Profile/PendingEvents.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/widgets/Widget.h"

#include <deque>
#include <string>

// The in-level cursor widget, one per location: carries the hand that every level, container popup
// and belt pack of the location shares, draws the carried thing's image at the pointer (pulsing
// while the hovered object would take it), and runs the delayed GameEvent_SetSelected requests.
// It never takes the mouse: its opacity test only remembers where the pointer is. Main thread only.
class Level_Cursor : public Tesk::SGxWidget<Fw::Widget>, public Tesk::Subscriber<GameEvent_SetSelected> {
public:
    // Carried-image modes: nothing carried, carried over something that takes it, carried.
    enum Mode : int { kModeEmpty = 0, kModeApply = 1, kModeCarried = 2 };

    // Takes the pending selections saved in the current profile's record of the location.
    explicit Level_Cursor(std::string locationName);
    ~Level_Cursor() override;

    // Writes the pending selections into the profile's record of the location, in queue order.
    void SaveState();
    Selected_Obj& GetSelectedObj() { return mHand; }
    const std::deque<GameEvent_SetSelected>& GetPendingSelections() const { return mPending; }
    int GetMode() const { return mMode; }

    // A positive delay queues the request; otherwise the hand takes the object of that name.
    void OnSetSelected(const GameEvent_SetSelected& record);
    void OnEvent(GameEvent_SetSelected& event) override { OnSetSelected(event); }

    // units: the step in units of 10 ms.
    void Advance(float units) override;
    void Draw(Graphics& g) override;
    bool IsOpaqueAt(int x, int y) override;

    // The carried image's alpha: 255, pulsing between 155 and 255 every 0.5 s in mode 1 (starting
    // at 255 when the mode began).
    static int CarriedAlpha(int mode, float modeSeconds);

private:
    std::string mLocationName;
    std::deque<GameEvent_SetSelected> mPending;
    Selected_Obj mHand;
    float mPointerX = 0;
    float mPointerY = 0;
    int mMode = kModeEmpty;
    int mPreviousMode = kModeEmpty;
    float mModeTime = 0; // seconds since the mode last changed
};
