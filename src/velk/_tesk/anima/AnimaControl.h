#pragma once

#include "velk/_tesk/anima/AnimaClock.h"
#include "velk/core/DLinked.h"
#include "velk/core/Events.h"
#include "velk/core/GCRefable.h"

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

namespace VFS {
class IOArchive;
}

namespace Tesk {

class AnimaControl;
class AbstractAnima;

// What an anima control tells its own subscribers.
struct AnimaEvent {
    enum : int {
        Started = 1,
        Stopped = 2,
        // The time left the range and was mapped back; emitted after a stop the same step caused.
        Wrapped = 4,
    };

    AnimaControl* control = nullptr;
    int kind = 0;
};

// The time base that the animas bound to it share: a time that runs at a play rate while the
// control plays and is mapped into a range by clamp modes. Animas read mappedTime.
//
// Each control is its own event generator: subscribers of one control hear only that control.
// Events are delivered while Play, Stop or Update runs, so a handler may stop or restart it.
// Main thread only.
class AnimaControl : public GCRefable, public Generator<AnimaEvent> {
public:
    // Time and mapped time start at lo; not playing; play rate 1.
    explicit AnimaControl(
        float lo = 0, float hi = 0, ClampMode before = ClampMode::Const, ClampMode after = ClampMode::Const);
    // Unbinds every bound anima (the binding's reference goes with it).
    ~AnimaControl() override;

    void SetRange(float lo, float hi);
    void SetClamp(ClampMode before, ClampMode after);
    // Sets time and mapped time; with requeue the bound animas are evaluated again on the next draw.
    void SetTime(float t, bool requeue);

    // Starts playing from the current time (event Started); nothing while playing.
    void Play();
    // Stops (event Stopped); nothing while stopped.
    void Stop();
    void SetStopped(bool stopped);
    bool IsPlaying() const { return playing; }

    // Advances by dt seconds at most once per anima-clock value (the first caller of a frame wins).
    // With absTime the wall-clock time since the previous tick is used instead of dt.
    void Tick(float dt);
    // Advances by dt seconds now; true when the time left the range (event Wrapped was emitted).
    bool Update(float dt);

    // Every bound anima is evaluated again on the next draw, also while the control is stopped.
    void QueueBoundAnimas();

    // The keys "PlayRate" (1), "Time" (0) and "AbsTime" (false), then the range; true when the
    // range was transferred.
    bool Serialize(VFS::IOArchive& archive);

    float playRate = 1.0f;
    std::uint32_t lastTick = 0; // the anima clock at the last Tick, at Play or at construction
    bool absTime = false;
    bool playing = false;
    AnimaRange range;
    float time = 0;
    float mappedTime = 0;

private:
    friend class AbstractAnima;

    void Emit(int kind);

    // The bound animas (hook 0 of AbstractAnima); each membership holds one reference.
    DLinkedBase animas;
};

using AnimaControlPtr = boost::intrusive_ptr<AnimaControl>;

} // namespace Tesk
