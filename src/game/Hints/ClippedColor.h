#pragma once

#include "game/GAME/GameEvents.h"
#include "game/Hints/OverlayFade.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/Color.h"
#include "velk/core/Events.h"
#include "velk/framework/image/Image.h"

#include <mutex>
#include <string>

// A plain colour laid over the screen with a window around the pointer: the screen is filled
// around a square of the mask's larger side, and the mask image (authored with a soft transparent
// hole) is drawn into the square in the node's colour. Unlike ClippedImage it draws in every
// state and vanishes gradually. A scene leaf sorted by (cursor, depth); it fades with the
// process-wide Game_Update from its construction on. Main thread, except that a loading thread may
// construct it, set its fade and show it (while the main thread's updates already reach it: the
// fade lock guards the fade) and destroy it.
class ClippedColor : public Tesk::SGxUserNode, public Tesk::Subscriber<Game_Update> {
public:
    ClippedColor(std::string maskPath, const Tesk::Color& color, float depth);
    ~ClippedColor() override;

    // Loads the mask; a mask that cannot be loaded or is larger than the screen is reported and
    // not used (nothing is drawn).
    void LoadImages();
    void ReleaseImages();

    // Shows the colour (it appears over the fade-out time) or hides it (it vanishes over the
    // fade-in time).
    void ShowFrontImage(bool on);
    void FollowCursor(float x, float y);

    void SetWindowShown(bool shown) { mWindowShown = shown; }
    bool IsWindowShown() const { return mWindowShown; }
    bool IsFrontImageOn() const;
    void SetFadeTimes(float fadeIn, float fadeOut);
    // A copy of the fade as it is now.
    OverlayFade GetFade() const;
    Fw::Image* GetMaskImage() const { return mMaskImage.get(); }
    float mDepth;

    void Render(Velk::RenderInterface& renderer, const Tesk::SGxContext& context) override;
    // (cursor x, cursor y, depth).
    Vector3 GetPosition() override;
    // The fade step.
    void OnEvent(Game_Update& event) override;

private:
    float mCursorX = 0;
    float mCursorY = 0;
    Fw::ImagePtr mMaskImage;
    std::string mMaskPath;
    Tesk::Color mColor;
    bool mFrontImageOn = false;
    bool mWindowShown = false;
    mutable std::mutex mFadeLock; // guards mFade and mFrontImageOn; nothing is called while held
    OverlayFade mFade;
};
