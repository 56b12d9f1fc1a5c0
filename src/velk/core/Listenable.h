#pragma once

#include "velk/core/DLinked.h"

// One-to-many notification rings. A listenable's listeners form a ring among themselves and the
// listenable points at one of them (its head). A broadcast walks the ring with a cursor made of
// two sentinel nodes, so listeners may attach, detach or be destroyed while it runs, and
// broadcasts may nest. Nothing here locks: owners of listenables shared between threads lock
// around attaching, detaching and broadcasting (the image list does, for example).
namespace Velk {

class ListenableBase;

// A node of a listener ring. Real listeners have an owner while attached; cursor sentinels never
// have one, which is how a walk tells them apart.
class ListenerBase : public Tesk::DLinkedBase {
public:
    ListenerBase(const ListenerBase&) = delete;
    ListenerBase& operator=(const ListenerBase&) = delete;

    // Leaves the listenable it is attached to; nothing when detached.
    void Detach();
    ListenableBase* Owner() const { return owner; }

protected:
    ListenerBase() = default;
    ~ListenerBase() = default;

    void AttachTo(ListenableBase& listenable);

private:
    friend class ListenableBase;
    ListenableBase* owner = nullptr;
};

class ListenableBase {
public:
    ListenableBase(const ListenableBase&) = delete;
    ListenableBase& operator=(const ListenableBase&) = delete;

    void DetachAll();

protected:
    ListenableBase() = default;
    // Listeners still attached are detached, so none keeps a pointer to a dead listenable.
    ~ListenableBase() { DetachAll(); }

    // Walks the listeners attached when the broadcast began: the head first, then around the
    // ring. A listener attached meanwhile sits just after the already visited head and is not
    // reached; one detached before its turn is not reached either.
    class BroadcastCursor {
    public:
        explicit BroadcastCursor(ListenableBase& listenable);
        BroadcastCursor(const BroadcastCursor&) = delete;
        BroadcastCursor& operator=(const BroadcastCursor&) = delete;

        // The next listener to call, or null when the ring has been walked once. The listener
        // is moved behind the position sentinel before it is returned, so it may detach itself
        // (or be destroyed) during its call without the walk losing its place.
        ListenerBase* Next();

    private:
        class Sentinel final : public ListenerBase { };
        Sentinel start;
        Sentinel position;
    };

private:
    friend class ListenerBase;
    ListenerBase* head = nullptr;
};

template <class T> class Listenable;

// Base of a listener interface T (T derives from Listener<T> and declares the notifications).
template <class T> class Listener : public ListenerBase {
public:
    virtual ~Listener() { Detach(); }

    void AttachTo(Listenable<T>& listenable) { ListenerBase::AttachTo(listenable); }
};

template <class T> class Listenable : public ListenableBase {
public:
    // Calls operation(arguments...) on every listener attached when the broadcast began. If an
    // operation throws, the cursor leaves the ring before the exception goes on.
    template <class Result, class... Params, class... Args>
    void Broadcast(Result (T::*operation)(Params...), Args&&... arguments)
    {
        BroadcastCursor cursor(*this);
        while (ListenerBase* listener = cursor.Next())
            (static_cast<T*>(static_cast<Listener<T>*>(listener))->*operation)(arguments...);
    }
};

} // namespace Velk
