#pragma once

// Rapid misclicks on a hidden-object level and the wandering cursor that punishes them. For now it
// counts the misclicks since the last click that hit something; the penalty itself comes with the
// location.
class MisclickPenalty {
public:
    // A click hit something: the count starts again.
    void ResetClicks() { mClicks = 0; }
    // Counts a misclick at (x, y); true when it starts a penalty.
    bool OnClick(float /*x*/, float /*y*/)
    {
        ++mClicks;
        return false;
    }
    // While a penalty runs its remaining time; -1 when none runs.
    float GetPenaltyTime() const { return mPenaltyTime; }
    bool IsRunning() const { return mPenaltyTime != -1.0f; }
    int GetClickCount() const { return mClicks; }

private:
    int mClicks = 0;
    float mPenaltyTime = -1.0f;
};
