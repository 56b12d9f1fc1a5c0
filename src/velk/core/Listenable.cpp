#include "velk/core/Listenable.h"

namespace Velk {

void ListenerBase::AttachTo(ListenableBase& listenable)
{
    Detach();
    owner = &listenable;
    if (listenable.head == nullptr)
        listenable.head = this;
    else
        listenable.head->InsertAfter(*this);
}

void ListenerBase::Detach()
{
    if (owner == nullptr)
        return;
    if (owner->head == this) {
        // The head moves to the next real listener, never onto a cursor sentinel.
        DLinkedBase* node = next;
        while (node != this && static_cast<ListenerBase*>(node)->owner == nullptr)
            node = node->next;
        owner->head = node == this ? nullptr : static_cast<ListenerBase*>(node);
    }
    Unlink();
    owner = nullptr;
}

void ListenableBase::DetachAll()
{
    while (head != nullptr)
        head->Detach();
}

ListenableBase::BroadcastCursor::BroadcastCursor(ListenableBase& listenable)
{
    // With no listener the two sentinels form a ring of their own and the walk ends at once.
    if (listenable.head != nullptr)
        listenable.head->InsertBefore(start);
    start.InsertAfter(position);
}

ListenerBase* ListenableBase::BroadcastCursor::Next()
{
    for (;;) {
        Tesk::DLinkedBase* node = position.next;
        if (node == &start)
            return nullptr;
        position.InsertBefore(*node);
        // Nodes without an owner here are sentinels of nested broadcasts: step over them.
        auto* listener = static_cast<ListenerBase*>(node);
        if (listener->Owner() != nullptr)
            return listener;
    }
}

} // namespace Velk
