#pragma once

// Rapid misclicks on a hidden-object level and the wandering cursor that punishes them. Clicks on
// nothing that come within a second of the click that opened the counting window are counted; the
// fifth counted one takes the cursor from the player for 4 seconds. The cursor then circles around a
// centre that drifts towards a random point in the opposite quarter of the screen, on a shrinking,
// quickening circle, while the player's own mouse movement still shifts the whole path.
class MisclickPenalty {
public:
    static constexpr int kClicksForPenalty = 5;
    static constexpr float kWindowSeconds = 1.0f;
    static constexpr float kPenaltySeconds = 4.0f;

    // A click hit something: the count and the window start again.
    void ResetClicks();
    // Counts a click at the pointer (x, y) that hit nothing; true when it starts a penalty.
    bool OnClick(float x, float y);
    // Advances the counting window and the running penalty by dt seconds.
    void Update(float dt);
    // During a penalty replaces (x, y) by the wandering position, kept on the 1024×768 screen;
    // true when the penalty has just ended.
    bool ApplyToCursor(int& x, int& y);

    // While a penalty runs the seconds since it started; -1 when none runs.
    float GetPenaltyTime() const { return mPenaltyTime; }
    bool IsRunning() const { return mPenaltyTime != -1.0f; }
    int GetClickCount() const { return mClicks; }
    float GetTargetX() const { return mTargetX; }
    float GetTargetY() const { return mTargetY; }

private:
    float mClickWindow = -1.0f;
    float mPenaltyTime = -1.0f;
    int mClicks = 0;
    float mStartX = 0.0f;
    float mStartY = 0.0f;
    float mTargetX = 0.0f;
    float mTargetY = 0.0f;
    float mCursorX = 0.0f;
    float mCursorY = 0.0f;
    float mAngle = 0.0f;
};
