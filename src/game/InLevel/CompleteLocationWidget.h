#pragma once

#include "game/GAME/GameEvents.h"
#include "velk/core/Events.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

namespace Fw {
class Font;
}

// The overlay that ends a location: on a LocationExit the screen darkens after the exit's delay, a
// stage-completed text fades in and, when the exit waits for a click, a click-to-continue line
// follows; once the player has seen it (or clicked) the overlay is done and the in-level screen
// completes the location. A received exit is kept in the location record, so a location saved
// after its exit completes again when it is loaded. Main thread only.
class CompleteLocationWidget : public Fw::Widget, public Tesk::Subscriber<GameEvent_LocationExit> {
public:
    // Covers the 1024 x 768 screen; looks up its fonts and texts and waits for the exit.
    CompleteLocationWidget();
    ~CompleteLocationWidget() override;

    // Names the location (the key of its saved state), takes the extra-play text for an extra-play
    // location and brings back an exit that was saved before.
    void SetLocation(const std::string& locationName);
    // The first exit starts the overlay; later ones are ignored.
    void OnEvent(GameEvent_LocationExit& event) override;
    // units: elapsed time in units of 10 ms.
    void Advance(float units) override;
    // Catches every mouse event once the exit has arrived, none before.
    bool IsOpaqueAt(int x, int y) override;
    void DispatchMouseDown(int x, int y, int code) override;
    // Done when the text is fully shown; nothing before.
    void Finish();
    // The veil and the texts; the board draws it last.
    void DrawOverlay(Graphics& g);
    // Keeps a received exit with the delay that is left.
    void SaveState();

    bool IsActive() const { return mActive; }
    bool IsShown() const { return mShown; }
    bool IsDone() const { return mDone; }
    float GetDelay() const { return mDelay; }
    const std::string& GetText() const { return mText; }

    float mFadeTime = 0.0f;
    float mFadeLength = 1.0f;
    float mClickTextTime = 0.0f;
    float mClickTextDelay = 1.5f;
    Fw::Font* mTextFont = nullptr;
    Fw::Font* mClickTextFont = nullptr;

private:
    bool mActive = false;
    bool mShown = false;
    bool mDone = false;
    std::string mText;
    std::string mClickText;
    float mDelay = 0.0f;
    bool mWaitForClick = true;
    bool mHideText = false;
    std::string mLocationName;
};
