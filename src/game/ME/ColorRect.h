#pragma once

#include "velk/_tesk/scene/SGxNode.h"

#include <string>

// A timed ramp with a direction, the base of the cut-scene's letterbox bars and full-screen fades.
// Progress runs between 0 and the duration (seconds). The step in which a ramp reaches its end
// reports it and leaves the value of the step before in place.
class ColorRect {
public:
    // group: where the ramp's nodes go; it must outlive the ramp.
    ColorRect(Tesk::SGxVecGroup& group, float duration);
    virtual ~ColorRect() = default;
    ColorRect(const ColorRect&) = delete;
    ColorRect& operator=(const ColorRect&) = delete;

    // Moves the progress by dt in the ramp's direction; false.
    virtual bool Update(float dt);
    virtual bool IsFinished() const;
    virtual void StartBackward();
    virtual void StartForward();

    float GetProgress() const { return mProgress; }

protected:
    // The ramp's share done, 0..1.
    float Share() const;

    Tesk::SGxVecGroup& mGroup;
    float mDuration;
    float mProgress = 0.0f;
    int mDirection = 1;
};

// Two screen-wide bars sliding in from above and below to cover 224 pixels at the top and at the
// bottom of the 768-pixel screen (forward), or out again (backward). White when the colour name is
// exactly "White", else black.
class Borders : public ColorRect {
public:
    Borders(Tesk::SGxVecGroup& group, float duration, const std::string& colorName);
    ~Borders() override;

    // True, without moving the bars, once the ramp is finished.
    bool Update(float dt) override;

    float GetTopY() const { return mTop->position.y; }
    float GetBottomY() const { return mBottom->position.y; }

private:
    Tesk::SGxPositionPtr mTop;
    Tesk::SGxPositionPtr mBottom;
};

// A full-screen colour that fades in (forward, alpha 0 to 255) or out (backward). White when the
// colour name is exactly "White", else black.
class Transition : public ColorRect {
public:
    Transition(Tesk::SGxVecGroup& group, float duration, const std::string& colorName);
    ~Transition() override;

    // True, without changing the colour, once the ramp is finished.
    bool Update(float dt) override;
    void StartBackward() override;
    void StartForward() override;

    int GetAlpha() const { return mColor->color.a; }

private:
    boost::intrusive_ptr<Tesk::SGxColor> mColor;
    Tesk::SGxPositionPtr mPosition;
};
