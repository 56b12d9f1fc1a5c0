/*
 * Advances a shared time, maps it into a range and tells subscribers when playing starts, stops or
 * leaves that range. Tick lets one call through per anima-clock value and hands the step to
 * Update, which writes the mappedTime that bound animas read and may call Stop itself. Changing
 * the range or the clamp modes leaves the current time alone until the next Update.
 */
#include "velk/_tesk/anima/AnimaControl.h"

#include "velk/_tesk/anima/Anima.h"
#include "velk/_tesk/archive/IOArchive.h"

namespace Tesk {

namespace {

using ControlHook = DLinked<AbstractAnima, 0>;

} // namespace

AnimaControl::AnimaControl(float lo, float hi, ClampMode before, ClampMode after)
    : lastTick(GetAnimaClock())
    , range { lo, hi, before, after }
    , time(lo)
    , mappedTime(lo)
{
}

AnimaControl::~AnimaControl()
{
    // Takes the head anew each round, because SetControl(nullptr) unlinks the node and a saved
    // next pointer would be one more thing to go stale.
    while (!animas.IsEmpty()) {
        ControlHook::FromNode(animas.next)->SetControl(nullptr);
    }
}

void AnimaControl::SetRange(float lo, float hi)
{
    range.lo = lo;
    range.hi = hi;
}

void AnimaControl::SetClamp(ClampMode before, ClampMode after)
{
    range.clampBefore = before;
    range.clampAfter = after;
}

void AnimaControl::SetTime(float t, bool requeue)
{
    time = t;
    mappedTime = t;
    if (requeue) {
        QueueBoundAnimas();
    }
}

void AnimaControl::Play()
{
    if (playing) {
        return;
    }
    playing = true;
    lastTick = GetAnimaClock();
    QueueBoundAnimas();
    Emit(AnimaEvent::Started);
}

void AnimaControl::Stop()
{
    if (!playing) {
        return;
    }
    playing = false;
    Emit(AnimaEvent::Stopped);
}

void AnimaControl::SetStopped(bool stopped)
{
    if (stopped) {
        Stop();
    } else {
        Play();
    }
}

void AnimaControl::Tick(float dt)
{
    const std::uint32_t clock = GetAnimaClock();
    if (lastTick == clock) {
        return;
    }
    const std::uint32_t previous = lastTick;
    // The clock value is used up before the playing test, so time spent stopped never piles up
    // into a later absTime step.
    lastTick = clock;
    if (!playing || dt == 0) {
        return;
    }
    if (absTime) {
        // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32,
        // so dt becomes 0.032.
        dt = static_cast<float>(clock - previous) * 0.001f;
    }
    Update(dt);
}

bool AnimaControl::Update(float dt)
{
    time += playRate * dt;
    int side = 0;
    mappedTime = ClampTime(range, time, side);
    if (side == 0) {
        return false;
    }
    time = mappedTime;
    const ClampMode mode = side < 0 ? range.clampBefore : range.clampAfter;
    if (mode == ClampMode::Const) {
        Stop();
    } else if (mode == ClampMode::Once) {
        // Once rewinds to the opposite end: with range 0 to 2, running past 2 leaves both times at
        // 0, ready for the next Play.
        time = mappedTime = side < 0 ? range.hi : range.lo;
        Stop();
    }
    Emit(AnimaEvent::Wrapped);
    return true;
}

void AnimaControl::QueueBoundAnimas()
{
    for (DLinkedBase* node = animas.next; node != &animas; node = node->next) {
        ControlHook::FromNode(node)->SetDirty();
    }
}

bool AnimaControl::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("PlayRate", playRate, 1.0f);
    archive.SerializeKey("Time", time, 0.0f);
    archive.SerializeKey("AbsTime", absTime, false);
    return range.Serialize(archive);
}

void AnimaControl::Emit(int kind)
{
    AnimaEvent event { this, kind };
    Generator<AnimaEvent>::Emit(event);
}

} // namespace Tesk
