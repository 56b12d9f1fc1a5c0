#pragma once

#include <atomic>
#include <boost/intrusive_ptr.hpp>

namespace Tesk {

// Base of reference-counted engine objects, held by boost::intrusive_ptr. The count is atomic
// because images, fonts and other resources are created on loading threads and released on the
// main thread. The count operations are virtual so that a subclass can intercept them; the
// intrusive pointer's hooks below go through them.
class GCRefable {
public:
    GCRefable() = default;
    // A copy is a new object: nobody holds it yet.
    GCRefable(const GCRefable&)
        : GCRefable()
    {
    }
    GCRefable& operator=(const GCRefable&) { return *this; }
    virtual ~GCRefable() = default;

    // Ends the object's life; images replace it to hand themselves back to their owner.
    virtual void Destroy() { delete this; }

    virtual void AddRef() { count.fetch_add(1, std::memory_order_relaxed); }

    // Destroys the object when this call takes the count from 1 to 0. A count already at 0 or
    // below only goes further down: such an object is owned by whoever created it.
    virtual void Release()
    {
        if (count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            Destroy();
    }

    // Gives up a reference without ever destroying (the caller keeps the object alive otherwise).
    virtual void DropRef() { count.fetch_sub(1, std::memory_order_acq_rel); }

    int RefCount() const { return count.load(std::memory_order_acquire); }

protected:
    // Gives up a reference only while others remain: true when the count went down from above 1,
    // false (count unchanged) when this would be the last reference. Owners that must take a lock
    // for the last release use it to let every other release go by without the lock.
    bool DropRefIfShared()
    {
        int current = count.load(std::memory_order_acquire);
        while (current > 1) {
            if (count.compare_exchange_weak(current, current - 1, std::memory_order_acq_rel))
                return true;
        }
        return false;
    }

private:
    std::atomic<int> count { 0 };
};

inline void intrusive_ptr_add_ref(GCRefable* object)
{
    object->AddRef();
}
inline void intrusive_ptr_release(GCRefable* object)
{
    object->Release();
}

} // namespace Tesk
