#include "velk/core/Events.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Tesk {

namespace {

// One subscription of one subscriber to one generator. Its generator side sits in the generator's
// list or in the remaining or pending list of one of its dispatches; its subscriber side sits in
// the subscriber's list. Deleting a link takes both sides out of their lists.
struct SubscriptionLink final : DLinked<SubscriptionLink, 0>, DLinked<SubscriptionLink, 1> {
    using GeneratorSide = DLinked<SubscriptionLink, 0>;
    using SubscriberSide = DLinked<SubscriptionLink, 1>;

    SubscriptionLink(SubscriberBase* subscriber, int priority)
        : subscriber(subscriber)
        , priority(priority)
    {
    }

    SubscriberBase* const subscriber;
    const int priority;
};

SubscriptionLink* LinkOfGeneratorSide(DLinkedBase* node)
{
    return SubscriptionLink::GeneratorSide::FromNode(node);
}
int PriorityAt(DLinkedBase* node)
{
    return LinkOfGeneratorSide(node)->priority;
}

void FreeLinks(DLinkedBase& list)
{
    while (!list.IsEmpty())
        delete LinkOfGeneratorSide(list.next);
}

// Places a link in a list kept in descending priority order. A newcomer goes after the links of
// equal priority when it is the lowest or sits at or below 0, before them when it is the highest
// or sits above 0; with equal priorities everywhere, subscription order is call order.
void InsertSorted(DLinkedBase& list, SubscriptionLink& link)
{
    DLinkedBase& node = SubscriptionLink::GeneratorSide::NodeOf(link);
    const int priority = link.priority;
    if (list.IsEmpty() || priority <= PriorityAt(list.prev)) {
        list.InsertBefore(node);
    } else if (priority >= PriorityAt(list.next)) {
        list.InsertAfter(node);
    } else if (priority <= 0) {
        DLinkedBase* at = list.prev;
        while (PriorityAt(at) < priority)
            at = at->prev;
        at->InsertAfter(node);
    } else {
        DLinkedBase* at = list.next;
        while (PriorityAt(at) > priority)
            at = at->next;
        at->InsertBefore(node);
    }
}

// The lock and bookkeeping shared by every generator and subscriber. Never destroyed, so that
// generators and subscribers with static storage may still end after everything else at exit.
struct EventsState {
    void NotifyWaiters()
    {
        if (waiters > 0)
            changed.notify_all();
    }

    std::recursive_mutex mutex;
    // Signalled when a dispatch ends or a handler returns while some thread waits for that.
    std::condition_variable_any changed;
    int waiters = 0;
    // Every running dispatch of every generator on every thread.
    DLinkedBase dispatches;
};

EventsState& State()
{
    static EventsState& state = *new EventsState;
    return state;
}

} // namespace

// One running dispatch, on the stack of the dispatching thread.
struct GeneratorBase::DispatchFrame final : DLinked<GeneratorBase::DispatchFrame> {
    // The enclosing dispatch of the same generator; null for the outermost.
    DispatchFrame* outer = nullptr;
    // Links subscribed while this is the innermost dispatch, in the order they were made.
    DLinkedBase pending;
    // Links this dispatch has not called yet, in priority order.
    DLinkedBase remaining;
    // Null once the generator has been destroyed.
    GeneratorBase* generator = nullptr;
    std::thread::id thread;
    // The subscriber whose handler this dispatch is running, so that unsubscribing it on another
    // thread can wait for the handler to return.
    SubscriberBase* calling = nullptr;
};

GeneratorBase::~GeneratorBase()
{
    std::lock_guard lock(State().mutex);
    for (DispatchFrame* running = frame; running != nullptr; running = running->outer) {
        FreeLinks(running->remaining);
        FreeLinks(running->pending);
        running->generator = nullptr;
    }
    FreeLinks(links);
}

void GeneratorBase::Subscribe(SubscriberBase* subscriber, int priority)
{
    auto* link = new SubscriptionLink(subscriber, priority);
    std::lock_guard lock(State().mutex);
    subscriber->links.InsertAfter(SubscriptionLink::SubscriberSide::NodeOf(*link));
    if (frame != nullptr)
        frame->pending.InsertBefore(SubscriptionLink::GeneratorSide::NodeOf(*link));
    else
        InsertSorted(links, *link);
}

void GeneratorBase::Dispatch(Predicate& predicate)
{
    EventsState& state = State();
    std::unique_lock lock(state.mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (frame != nullptr && frame->thread != self) {
        ++state.waiters;
        state.changed.wait(lock, [this] { return frame == nullptr; });
        --state.waiters;
    }

    DispatchFrame current;
    current.outer = frame;
    current.generator = this;
    current.thread = self;
    state.dispatches.InsertBefore(current);
    frame = &current;

    // First the generator's own list, then the links every enclosing dispatch has yet to call,
    // innermost first. Each link goes back to the end of its list before its handler runs, so
    // that whatever a handler unsubscribes leaves this loop undisturbed.
    DLinkedBase* source = &links;
    DispatchFrame* level = &current;
    try {
        while (level != nullptr) {
            current.remaining.Swap(*source);
            while (!current.remaining.IsEmpty()) {
                DLinkedBase* node = current.remaining.next;
                source->InsertBefore(*node);
                current.calling = LinkOfGeneratorSide(node)->subscriber;
                lock.unlock();
                predicate(current.calling);
                lock.lock();
                current.calling = nullptr;
                state.NotifyWaiters();
                if (current.generator == nullptr) {
                    EndDispatch(current);
                    return;
                }
            }
            level = level->outer;
            if (level != nullptr)
                source = &level->remaining;
        }
    } catch (...) {
        if (!lock.owns_lock())
            lock.lock();
        current.calling = nullptr;
        state.NotifyWaiters();
        if (current.generator != nullptr) {
            source->SpliceBefore(current.remaining);
            current.remaining.Unlink();
        }
        EndDispatch(current);
        throw;
    }
    EndDispatch(current);
}

void GeneratorBase::EndDispatch(DispatchFrame& current)
{
    current.Unlink();
    GeneratorBase* generator = current.generator;
    if (generator == nullptr)
        return;
    generator->frame = current.outer;
    if (current.outer != nullptr) {
        current.outer->pending.SpliceBefore(current.pending);
        current.pending.Unlink();
        return;
    }
    while (!current.pending.IsEmpty())
        InsertSorted(generator->links, *LinkOfGeneratorSide(current.pending.next));
    State().NotifyWaiters();
}

SubscriberBase::~SubscriberBase()
{
    UnsubscribeAll();
}

void SubscriberBase::UnsubscribeAll()
{
    EventsState& state = State();
    std::unique_lock lock(state.mutex);
    while (!links.IsEmpty())
        delete SubscriptionLink::SubscriberSide::FromNode(links.next);

    const std::thread::id self = std::this_thread::get_id();
    auto runningElsewhere = [&] {
        bool running = false;
        for (DLinkedBase* node = state.dispatches.next; node != &state.dispatches; node = node->next) {
            GeneratorBase::DispatchFrame* dispatch = GeneratorBase::DispatchFrame::FromNode(node);
            if (dispatch->calling != this)
                continue;
            // A handler of this subscriber further up this thread's own stack cannot be waited
            // for; the subscriber may be going away, so it is forgotten.
            if (dispatch->thread == self)
                dispatch->calling = nullptr;
            else
                running = true;
        }
        return running;
    };
    if (runningElsewhere()) {
        ++state.waiters;
        state.changed.wait(lock, [&] { return !runningElsewhere(); });
        --state.waiters;
    }
}

} // namespace Tesk
