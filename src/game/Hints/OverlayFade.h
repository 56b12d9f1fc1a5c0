#pragma once

// The fade of a clipped overlay, shared by ClippedImage and ClippedColor. The fade runs from 0
// (the overlay is fully there) to 255 (it is gone); drawing uses the alpha 255 - fade. Showing the
// overlay fades it out over the fade-out time (it appears), hiding it fades it in over the fade-in
// time (it vanishes): the names follow the fade value, not the picture. A new overlay is gone
// (fade 255) until it is first shown.
class OverlayFade {
public:
    // What one step of Advance did.
    enum class Step { idle, running, endedIn, endedOut };

    // true: fade out (appear), false: fade in (vanish); the timer restarts at 0 and the other
    // direction stops.
    void Start(bool show);
    // Advances a running fade by dt seconds. A time of 0 (or below) ends its fade in
    // the first step.
    Step Advance(float dt);

    bool IsRunning() const { return mFadingIn || mFadingOut; }
    bool IsFadingIn() const { return mFadingIn; }
    bool IsFadingOut() const { return mFadingOut; }
    float GetFade() const { return mFade; }
    // 255 - fade, whole part.
    int Alpha() const { return 255 - static_cast<int>(mFade); }

    float mFadeInTime = 0; // seconds
    float mFadeOutTime = 0; // seconds

private:
    float mFade = 255;
    float mTimer = 0; // seconds into the running fade
    bool mFadingIn = false;
    bool mFadingOut = false;
};
