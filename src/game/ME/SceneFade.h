#pragma once

#include "velk/core/Color.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/widgets/Widget.h"

// A widget over the whole screen (0, 0, 1024, 768) that lays a colour over what is below it: the
// colour moves from a start colour towards a target colour (fading in) and back (fading out) over
// a duration. It dims the scene behind popups and while the game is paused, and never takes the
// mouse. Its owner places it in its widget tree and either lets the widget manager advance it or
// calls StepColour from its own update. Main thread.
class SceneFade : public Fw::Widget, public Tesk::GCRefable {
public:
    // A colour as four channels 0..255 in floating point, so that slow fades accumulate.
    struct FadeColor {
        float r = 0;
        float g = 0;
        float b = 0;
        float a = 0;

        static FadeColor From(const Tesk::Color& color);
        // Each result channel is kept within 0..255.
        FadeColor operator+(const FadeColor& other) const;
        FadeColor operator-(const FadeColor& other) const;
        FadeColor operator*(float factor) const;
        FadeColor operator/(float divisor) const;
        // Channels rounded to whole values.
        Tesk::Color Rounded() const;
    };

    // Idle, at no colour; the owner then calls SetColors.
    SceneFade();
    // Idle at the start colour, with these colours and duration.
    SceneFade(const Tesk::Color& start, const Tesk::Color& target, float seconds);

    // The colours and the duration of a full fade. A channel whose target lies below its start
    // does not move while fading and takes its end value when the fade completes. A duration of
    // 0 or less makes every fade jump to its end at once.
    void SetColors(const Tesk::Color& start, const Tesk::Color& target, float seconds);
    // Idle at once, at the start colour.
    void Reset();
    // Unless already fading in: turns towards the target; a fade turned half-way takes as long
    // to come back as it took to get there.
    void FadeIn();
    // When fading in: turns back towards the start; drawing stops once it arrives.
    void FadeOut();
    // Moves the colour on by seconds.
    void StepColour(float seconds);

    bool IsRunning() const { return mRunning; }
    bool IsFadingIn() const { return mFadingIn; }
    // Seconds left of the fade under way; 0 once it has arrived.
    float GetRemaining() const { return mRemaining; }
    // The colour drawn while running, rounded.
    Tesk::Color GetCurrentColor() const { return mCurrent.Rounded(); }

    // units: the elapsed time in units of 10 ms.
    void Advance(float units) override;
    // While running, fills the widget with the current colour.
    void Draw(Graphics& g) override;
    bool IsOpaqueAt(int, int) override { return false; }

private:
    void JumpToEnd();

    FadeColor mCurrent;
    FadeColor mStart { 255, 255, 255, 255 };
    FadeColor mTarget;
    FadeColor mStep; // per second
    float mDuration = 0;
    float mRemaining = 0;
    bool mRunning = false;
    bool mFadingIn = false;
};
