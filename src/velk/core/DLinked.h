#pragma once

namespace Tesk {

// A node of an intrusive doubly linked ring. A list is a ring through a head node that is itself a
// plain DLinkedBase: front is head.next, back is head.prev, and the list is empty when head.next
// is the head. A node in no ring points to itself. Membership owns nothing: removing a node frees
// nothing. Nothing here locks; owners of lists shared between threads lock around them.
class DLinkedBase {
public:
    enum class Where { Before, After };

    DLinkedBase()
        : prev(this)
        , next(this)
    {
    }
    // A fresh node placed just before or just after p (before a head: at the back; after: front).
    DLinkedBase(Where where, DLinkedBase& p);
    // A copy belongs to no ring; assigning leaves both nodes where they are.
    DLinkedBase(const DLinkedBase&)
        : DLinkedBase()
    {
    }
    DLinkedBase& operator=(const DLinkedBase&) { return *this; }
    // A node destroyed while listed leaves its ring, so the ring never points at freed memory.
    ~DLinkedBase() { Unlink(); }

    bool IsEmpty() const { return next == this; }

    // Leaves the ring (the neighbours are joined); harmless on a node in no ring.
    void Unlink();
    // p leaves whatever ring it is in and is placed just after this node.
    void InsertAfter(DLinkedBase& p);
    // p leaves whatever ring it is in and is placed just before this node (on a head: at the back).
    void InsertBefore(DLinkedBase& p);
    // The whole ring of chain, chain first, is placed just before this node, which must not be in
    // that ring. With chain a list head, unlinking chain afterwards leaves only its elements here.
    void SpliceBefore(DLinkedBase& chain);
    // Two heads exchange their elements, each list keeping its order.
    void Swap(DLinkedBase& other);

    DLinkedBase* prev;
    DLinkedBase* next;
};

class DLinkedBaseClass : public DLinkedBase { };

// The base through which a class T becomes an element of a list kept by someone else. N tells two
// such bases of one class apart, so that an object can sit in two lists at once.
template <class T, int N = 0> class DLinked : public DLinkedBaseClass {
public:
    static DLinkedBase& NodeOf(T& element) { return static_cast<DLinked&>(element); }
    // The element whose node this is; the node must belong to a DLinked<T, N> base.
    static T* FromNode(DLinkedBase* node)
    {
        return static_cast<T*>(static_cast<DLinked*>(static_cast<DLinkedBaseClass*>(node)));
    }
};

} // namespace Tesk
