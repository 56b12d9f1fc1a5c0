#pragma once

#include "velk/framework/widgets/Widget.h"

#include <string>

class HookInterface;
namespace Fw {
class ButtonListener;
class Image;
} // namespace Fw

// The back-to-level panel of the in-level screen: a picture that slides from its main position to
// its hidden-object position while the current level is a hidden-object level with a level to go
// back to, and that sends the jump to that level when the player clicks it fully slid in. Its
// target survives saving as the location record's LevelToGo. Main thread only.
class Zadvizhka : public Fw::Widget {
public:
    // mainX/mainY and spyX/spyY: the picture's centre on the screen at either end. The widget
    // covers both pictures. hud gets a hover report (may be null); hook may take the clicks first
    // (may be null). image is held by the resource manager.
    Zadvizhka(std::string locationName, Fw::Image* image, int mainX, int mainY, int spyX, int spyY,
        Fw::ButtonListener* hud, HookInterface* hook);

    // The location calls it at every level change: open with the level to go back to, or closed.
    void SetBackLevel(bool open, const std::string& levelName);
    // units: elapsed time in units of 10 ms; a linear slide.
    void Advance(float units) override;
    void Draw(Graphics& g) override;
    // Locked: never. Sliding: anywhere in the widget. At rest: the picture's opaque pixels.
    bool IsOpaqueAt(int x, int y) override;
    void MouseEnter() override;
    void MouseUp(int x, int y, int button, int clicks) override;

    // The back level into, respectively from, LevelToGo of the location's record.
    void SaveState();
    void RestoreState();

    // At the hidden-object end and at rest there.
    bool IsFullyOpen() const { return mSlideTime == mSlideLength; }
    bool IsOpen() const { return mOpen; }
    // 0 at the main position (closed).
    float GetSlideTime() const { return mSlideTime; }
    const std::string& GetBackLevel() const { return mBackLevel; }
    Fw::TPoint<int> GetDrawPos() const { return { mDrawX, mDrawY }; }

    // Seconds the slide takes; the board sets 0.4.
    float mSlideLength = 0.0f;
    // Set by the HUD while its menu is shown: the panel then ignores the pointer.
    bool mLocked = false;

private:
    Fw::Image* mImage;
    bool mOpen = false;
    float mSlideTime = 0.0f; // 0 at the main position, mSlideLength at the hidden-object one
    int mDrawX = 0;
    int mDrawY = 0;
    float mStartX = 0.0f;
    float mStartY = 0.0f;
    float mDeltaX = 0.0f;
    float mDeltaY = 0.0f;
    std::string mBackLevel;
    Fw::ButtonListener* mHud;
    std::string mLocationName;
    HookInterface* mHook;
};
