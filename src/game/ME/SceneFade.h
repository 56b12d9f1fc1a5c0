#pragma once

#include "velk/core/Color.h"
#include "velk/framework/widgets/Widget.h"

// A widget over the whole screen (0, 0, 1024, 768) that draws a colour moving between a start and
// a target colour: it dims the scene behind a popup. It takes no clicks. Main thread.
class SceneFade : public Fw::Widget {
public:
    SceneFade();

    // A duration of 0 or less jumps to the target colour.
    void SetColors(const Tesk::Color& start, const Tesk::Color& target, float seconds);
    // Unless already fading in, turns towards the target colour.
    void FadeIn();
    // When fading in, turns back towards the start colour; drawing stops once it arrives.
    void FadeOut();

    // 0 at the start colour, 1 at the target.
    float GetPosition() const { return mPosition; }
    bool IsFadingIn() const { return mFadingIn; }
    // The colour drawn now; the widget's colour table stays reachable by index.
    Tesk::Color GetColor() const;
    using Fw::Widget::GetColor;

    void Advance(float units) override;
    void Draw(Graphics& g) override;
    bool IsOpaqueAt(int, int) override { return false; }

private:
    Tesk::Color mStart;
    Tesk::Color mTarget;
    float mSeconds = 0;
    float mPosition = 0;
    bool mFadingIn = false;
};
