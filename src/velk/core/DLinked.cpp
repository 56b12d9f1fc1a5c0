/*
 * Relinks ring nodes without null checks, since a lone node points to itself.
 */
#include "velk/core/DLinked.h"

namespace Tesk {

DLinkedBase::DLinkedBase(Where where, DLinkedBase& p)
    : DLinkedBase()
{
    if (where == Where::Before)
        p.InsertBefore(*this);
    else
        p.InsertAfter(*this);
}

void DLinkedBase::Unlink()
{
    prev->next = next;
    next->prev = prev;
    prev = this;
    next = this;
}

void DLinkedBase::InsertAfter(DLinkedBase& p)
{
    // Unlinking comes first because it may change next, when p already follows this node.
    p.Unlink();
    p.prev = this;
    p.next = next;
    next->prev = &p;
    next = &p;
}

void DLinkedBase::InsertBefore(DLinkedBase& p)
{
    p.Unlink();
    p.next = this;
    p.prev = prev;
    prev->next = &p;
    prev = &p;
}

void DLinkedBase::SpliceBefore(DLinkedBase& chain)
{
    DLinkedBase* last = chain.prev;
    prev->next = &chain;
    chain.prev = prev;
    last->next = this;
    prev = last;
}

void DLinkedBase::Swap(DLinkedBase& other)
{
    // The sentinel marks other's place while other moves to the front of this ring. This node then
    // takes the marked place, and the sentinel's destructor unlinks it.
    DLinkedBase sentinel(Where::After, other);
    InsertAfter(other);
    sentinel.InsertAfter(*this);
}

} // namespace Tesk
