#pragma once

#include "velk/_tesk/anima/AnimaControl.h"

#include <boost/intrusive_ptr.hpp>
#include <typeinfo>

namespace VFS {
class IOArchive;
}

namespace Tesk {

class AbstractAnimator;

// An anima turns the time of its control into a value. It sits in two lists: its control's list
// of bound animas (hook 0) and the queue of the animator of the node parameter it drives (hook 1).
// Main thread only.
class AbstractAnima : public GCRefable, public DLinked<AbstractAnima, 0>, public DLinked<AbstractAnima, 1> {
public:
    AbstractAnima();
    AbstractAnima(const AbstractAnima&) = delete;
    AbstractAnima& operator=(const AbstractAnima&) = delete;
    ~AbstractAnima() override;

    // True when the anima produces values of that type.
    virtual bool IsValueType(const std::type_info& type) const = 0;
    // Writes the current value into storage of the value type.
    virtual void GetValueUntyped(void* value) = 0;
    // The anima's own data (its keys); the range comes first, see SerializeRangeAndKeys.
    virtual bool Serialize(VFS::IOArchive& archive) = 0;
    // Leaves the old control's list (dropping its reference) and joins the new one's at the back
    // (taking one); null leaves the anima unbound. Nothing when control is the current one.
    virtual void SetControl(AnimaControl* newControl);
    // Always 0 for the animas of this program.
    virtual void GetAux(int& aux) { aux = 0; }

    AnimaControl* GetControl() const { return control; }
    AbstractAnimator* GetAnimator() const { return animator; }

    // Asks for one more evaluation: lastPlaying = 1 and the anima goes to the back of its
    // animator's queue.
    void SetDirty();
    void TickControl(float dt);
    bool SerializeRangeAndKeys(VFS::IOArchive& archive);

    AnimaRange range; // the anima's own mapping of the control's time
    unsigned char lastPlaying = 0;

private:
    friend class AbstractAnimator;

    AnimaControl* control = nullptr; // not owned: the control's list owns this anima
    AbstractAnimator* animator = nullptr; // not owned
};

using AbstractAnimaPtr = boost::intrusive_ptr<AbstractAnima>;

template <class T> class AnimaOf : public AbstractAnima {
public:
    using ValueType = T;

    virtual void GetValue(T& value) = 0;

    bool IsValueType(const std::type_info& type) const override { return type == typeid(T); }
    void GetValueUntyped(void* value) override { GetValue(*static_cast<T*>(value)); }
};

// Holds the animas bound to one node parameter and writes, once per draw, the value of the one
// that changed last. The queue does not own the animas; an anima that dies leaves it, and animas
// still queued when the animator dies forget it.
class AbstractAnimator : public GCRefable {
public:
    AbstractAnimator() = default;
    AbstractAnimator(const AbstractAnimator&) = delete;
    AbstractAnimator& operator=(const AbstractAnimator&) = delete;
    ~AbstractAnimator() override;

    // The anima drives this animator from now on and goes to the back of the queue.
    void Add(AbstractAnima& anima);
    // Advances the controls of the animas that play (or have just stopped or been requeued) by dt
    // seconds; when any did, the last of them writes its value into value and the result is true.
    bool Update(float dt, void* value);

    bool IsEmpty() const { return queue.IsEmpty(); }

private:
    friend class AbstractAnima;

    DLinkedBase queue; // hook 1 of the animas
};

using AbstractAnimatorPtr = boost::intrusive_ptr<AbstractAnimator>;

// An animator of T values (the animas it holds produce T).
template <class T> class AnimatorOf : public AbstractAnimator {
public:
    bool Update(float dt, T& value) { return AbstractAnimator::Update(dt, &value); }
};

} // namespace Tesk
