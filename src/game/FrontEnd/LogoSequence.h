#pragma once

#include "velk/framework/image/Image.h"

#include <string>

class Graphics;

// The publisher's logos that open the title screen: the pictures folder + "/logo1" to "/logo9"
// (and "/logo10"), each looked for in the localized folder first, shown one after the other over
// white: faded in, held, faded out. Once no further logo loads, a white cover fades away over
// what lies below. Main thread only.
class LogoSequence {
public:
    static constexpr int kMaxLogos = 10;

    // fade: the seconds of each fade; hold: the seconds a logo stays fully shown. Loads the first
    // logo at once.
    LogoSequence(std::string folder, float fade, float hold);

    // Lets the current logo go and loads the next one that exists; none left ends the logos.
    void LoadNext();
    // seconds: the time since the last advance. True while a logo shows.
    bool Advance(float seconds);
    // Over the logical screen (1024 × 768).
    void Draw(Graphics& g);

    bool HasImage() const { return mImage != nullptr; }
    int GetAlpha() const { return mAlpha; }
    float GetElapsed() const { return mElapsed; }
    int GetAttempts() const { return mAttempts; }
    float GetEndTime() const { return mEndTime; }
    float GetHoldEnd() const { return mHoldEnd; }

private:
    Fw::ImagePtr mImage;
    std::string mFolder;
    float mElapsed = 0;
    int mAlpha = 0; // 0..255
    int mAttempts = 0;
    bool mDrawn = false;
    float mFadeTime;
    float mEndTime;
    float mHoldEnd;
};
