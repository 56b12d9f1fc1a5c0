#pragma once

// A pause counter shared by the location, the HUD and its buttons: every pause request counts up,
// every resume counts down, and the owner is paused while any request is open.
class Pauseable {
public:
    virtual ~Pauseable() = default;

    // pause true counts up, false counts down; the counter never goes below 0 (a resume without a
    // pause is ignored). Returns the new counter.
    virtual int Pause(bool pause);
    virtual bool IsPaused() const;

private:
    int mPauseCount = 0;
};
