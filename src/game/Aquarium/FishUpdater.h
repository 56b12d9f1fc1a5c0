#pragma once

#include "velk/core/GCRefable.h"

#include <array>
#include <boost/intrusive_ptr.hpp>

class Fish;

// The behaviour states of a fish. A fish sails, idles or stays (three ways of swimming that differ
// only in animation rate, and the rate is the speed: 5 × fps × scale units per second), turns back
// with its turn animation at the edges of its area, and when a timed state ends picks the next one
// at random with fixed weights. Rates ease towards their state's target at 20 fps per second.
//
// The fish holds the only reference to its state. A state that replaces itself (every GoTo and
// To... may) is released by the fish at that moment: whoever calls Update keeps a reference for
// the rest of the call (FishManager::Update does), and the states return at once after a
// replacement. Main thread only (the fish's constructor makes its first state on the loading
// thread).
class FishUpdater : public Tesk::GCRefable {
public:
    // The kinds, also the indices of the weights.
    static constexpr int kStay = 0;
    static constexpr int kIdle = 1;
    static constexpr int kSail = 2;
    static constexpr int kTurn = 3;
    static constexpr int kNone = -1;

    FishUpdater();

    // One step of dt seconds; true when the step asked for a next state, whether or not a new
    // state object resulted.
    virtual bool Update(Fish& fish, float dt) = 0;
    virtual int Kind() const { return kNone; }
    // A kind drawn by weight (Stay, Idle, Sail, Turn in that order), Sail when no weight is above
    // 0, kNone when the draw equals the total (nothing is picked).
    virtual int PickNext();
    // Stay 0.8, Idle 1.0, Sail 1.5, Turn 1.0.
    virtual void InitWeights();
    // Enters the state of the kind; any other value leaves the fish as it is.
    virtual void GoTo(Fish& fish, int kind);
    virtual void ToSail(Fish& fish);
    virtual void ToStay(Fish& fish);
    virtual void ToTurn(Fish& fish);
    virtual void ToIdle(Fish& fish);

    float GetWeight(int kind) const { return mWeights[static_cast<std::size_t>(kind)]; }

protected:
    // Draws the state's duration, makes the state of the kind unless this one is of it already,
    // then wraps the fish's frame into its sheet.
    void Enter(Fish& fish, int kind, float minDuration, float maxDuration);

    std::array<float, 4> mWeights {};
};

using FishUpdaterPtr = boost::intrusive_ptr<FishUpdater>;

// Plays the current sheet at the fish's rate: the frame grows by fps × dt, unwrapped.
class FishUpdaterFrame : public FishUpdater {
public:
    bool Update(Fish& fish, float dt) override;
};

// Turns the fish back: its turn sheet from cel 0 at its kind's rate, without moving; when the
// sheet has played, the fish faces the other way and picks its next state (Idle by the weights).
// A kind of rate 0 never finishes its turn.
class FishUpdaterTurn : public FishUpdaterFrame {
public:
    explicit FishUpdaterTurn(Fish& fish);

    bool Update(Fish& fish, float dt) override;
    int Kind() const override { return kTurn; }
    // Idle 1.0 alone.
    void InitWeights() override;
};

// Plays and moves the fish by its velocity; crossing its area's left edge moving left, or its
// right edge moving right, turns it.
class FishUpdaterChangePos : public FishUpdaterFrame {
public:
    bool Update(Fish& fish, float dt) override;
};

// Eases the fish's rate towards the target, plays, moves, and when the state's time is up picks
// the next state.
class FishUpdaterChangeFps : public FishUpdaterChangePos {
public:
    // The fish shows its swim sheet; its frame and rate stay as they are. The target is clamped to
    // [0, largest float].
    FishUpdaterChangeFps(Fish& fish, float targetFps);

    bool Update(Fish& fish, float dt) override;
    float GetTargetFps() const { return mTargetFps; }

private:
    float mTargetFps;
};

// Drifts at rate 1; never picks Stay again.
class FishUpdaterStay : public FishUpdaterChangeFps {
public:
    explicit FishUpdaterStay(Fish& fish);

    int Kind() const override { return kStay; }
    void InitWeights() override;
};

// Swims at its kind's full rate.
class FishUpdaterSail : public FishUpdaterChangeFps {
public:
    explicit FishUpdaterSail(Fish& fish);

    int Kind() const override { return kSail; }
};

// Swims at a quarter of its kind's rate.
class FishUpdaterIdle : public FishUpdaterChangeFps {
public:
    explicit FishUpdaterIdle(Fish& fish);

    int Kind() const override { return kIdle; }
};

// value moved into [lo, lo + count) by whole counts; 0 when count is not above 0.
float WrapToRange(float lo, float value, float count);
