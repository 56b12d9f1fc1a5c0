#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>

// True for a record whose delay has run out: at or below the threshold.
struct DelayElapsed {
    float threshold = 0.0f;

    template <class E> bool operator()(const E& record) const { return record.delay <= threshold; }
};

// The queue of an event receiver that honours delays. A record whose delay is 0 or less is acted
// on when it arrives; one with a positive delay waits here until the updates have used it up, and
// is then acted on exactly as if it had just arrived. Act is called with the record (E&).
//
// Acting may send events that come back to this queue: a record queued during an update waits at
// least until the next one, since the walk fixes its end before it starts. Records are removed
// only after the walk, so acting never disturbs it. Main thread only.
template <class E> class DelayedEvents {
public:
    template <class Act> void Receive(const E& record, Act&& act)
    {
        if (record.delay <= 0) {
            E now = record;
            act(now);
        } else {
            mQueue.push_back(record);
        }
    }

    // Takes dt seconds off every queued record in queue order and acts on each one whose delay
    // has run out; then removes those.
    template <class Act> void Update(float dt, Act&& act)
    {
        const std::size_t count = mQueue.size();
        // Acting may also empty the queue (a level that resets itself).
        for (std::size_t i = 0; i < count && i < mQueue.size(); ++i) {
            mQueue[i].delay -= dt;
            if (mQueue[i].delay <= 0) {
                E due = mQueue[i];
                act(due);
            }
        }
        mQueue.erase(std::remove_if(mQueue.begin(), mQueue.end(), DelayElapsed {}), mQueue.end());
    }

    // The waiting records, oldest first: saved with the player's game and restored from it.
    std::deque<E>& Records() { return mQueue; }
    const std::deque<E>& Records() const { return mQueue; }

private:
    std::deque<E> mQueue;
};
