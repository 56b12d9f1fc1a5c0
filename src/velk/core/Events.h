#pragma once

#include "velk/core/DLinked.h"

// Typed events. For every event record E there is a program-wide generator, Generator<E>::Instance,
// and objects may embed generators of their own. Subscribers register with an integer priority and
// are called synchronously on the emitting thread, highest priority first; among equal priorities
// the order of subscription decides. Handlers may emit, subscribe, unsubscribe and destroy
// subscribers (their own included) while a dispatch runs:
// - a subscription made during a dispatch of a generator joins its list when the outermost
//   dispatch of that generator ends;
// - a subscriber unsubscribed or destroyed during a dispatch is not called afterwards;
// - an event emitted on a generator from one of its own handlers is dispatched at once (nested) to
//   every subscriber, and the enclosing dispatch then goes on with those it had not called yet.
//
// Threads: loading threads construct and destroy subscribers of program-wide generators while the
// main thread dispatches. One process-wide lock guards every generator's and subscriber's lists and
// every dispatch's bookkeeping. It is held only while lists change and never while a handler runs,
// and nothing else is locked while it is held, so it comes last in any lock order. Two rules hold
// across threads:
// - A generator is dispatched by one thread at a time: a dispatch on another thread waits until
//   the running one (with everything nested in it) has ended.
// - UnsubscribeAll waits until handlers of that subscriber running on other threads have
//   returned. A subscriber that may be destroyed on another thread than the one emitting to it
//   calls UnsubscribeAll in its own destructor, before its members are gone.
// Either wait deadlocks if the handler being waited for waits in turn for the waiting thread.
namespace Tesk {

class SubscriberBase;

class GeneratorBase {
public:
    // Delivers one event to one subscriber.
    class Predicate {
    public:
        virtual void operator()(SubscriberBase* subscriber) = 0;

    protected:
        ~Predicate() = default;
    };

    GeneratorBase() = default;
    GeneratorBase(const GeneratorBase&) = delete;
    GeneratorBase& operator=(const GeneratorBase&) = delete;
    // Frees every subscription. A generator destroyed by one of its own handlers ends its running
    // dispatches once that handler returns.
    ~GeneratorBase();

    // Calls predicate on every subscriber, in priority order. If a handler throws, the subscribers
    // not called yet are skipped, the generator is left as it would be after a normal end, and the
    // exception goes on.
    void Dispatch(Predicate& predicate);

protected:
    // Subscribing twice makes the subscriber be called twice.
    void Subscribe(SubscriberBase* subscriber, int priority);

private:
    friend class SubscriberBase;
    struct DispatchFrame;

    // Also serves dispatches whose generator was destroyed meanwhile, hence static.
    static void EndDispatch(DispatchFrame& frame);

    // The innermost dispatch now running; null while idle.
    DispatchFrame* frame = nullptr;
    // Subscription links, highest priority at the front.
    DLinkedBase links;
};

class SubscriberBase {
public:
    SubscriberBase(const SubscriberBase&) = delete;
    SubscriberBase& operator=(const SubscriberBase&) = delete;
    virtual ~SubscriberBase();

    // Ends every subscription of this subscriber; it may subscribe again later.
    void UnsubscribeAll();

protected:
    SubscriberBase() = default;

private:
    friend class GeneratorBase;
    // Links of this subscriber, newest at the front.
    DLinkedBase links;
};

template <class E> class Subscriber : public SubscriberBase {
public:
    virtual void OnEvent(E& event) = 0;
};

template <class E> class Generator : public GeneratorBase {
public:
    // Holds the copy of the event that every handler of one emit sees and may change.
    class Predicate final : public GeneratorBase::Predicate {
    public:
        explicit Predicate(const E& event)
            : event(event)
        {
        }
        void operator()(SubscriberBase* subscriber) override
        {
            static_cast<Subscriber<E>*>(subscriber)->OnEvent(event);
        }

        E event;
    };

    // The program-wide generator of E, constructed on first use and destroyed at exit.
    static Generator& Instance()
    {
        static Generator instance;
        return instance;
    }

    void Subscribe(Subscriber<E>* subscriber, int priority)
    {
        GeneratorBase::Subscribe(subscriber, priority);
    }

    // Handlers answer through the event's fields: the caller's record receives what they wrote.
    void Emit(E& event)
    {
        Predicate predicate(event);
        Dispatch(predicate);
        event = predicate.event;
    }
};

// Sends event on the program-wide generator of E and returns the record as the handlers left it
// (unchanged when nobody listens): a handler answers a query by writing into the record.
template <class E> E EmitGlobal(const E& event)
{
    E record = event;
    Generator<E>::Instance().Emit(record);
    return record;
}

} // namespace Tesk
