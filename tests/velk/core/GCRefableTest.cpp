/*
 * Checks an intrusive reference count that starts at zero and is raised and lowered by
 * boost::intrusive_ptr through virtual calls. The release that takes the count from one to zero
 * destroys the object, while DropRef lowers it without destroying. Test classes report destruction
 * through a flag or log the calls in order.
 */
#include "velk/core/GCRefable.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Records its own destruction in a flag owned by the test.
class Counted : public Tesk::GCRefable {
public:
    explicit Counted(bool& destroyed)
        : destroyed(destroyed)
    {
    }
    ~Counted() override { destroyed = true; }

private:
    // Refers to a variable of the test, so it can still be read after the object is gone.
    bool& destroyed;
};

TEST(GCRefableTest, LastPointerDestroys)
{
    bool destroyed = false;
    auto* object = new Counted(destroyed);
    EXPECT_EQ(object->RefCount(), 0);
    {
        boost::intrusive_ptr<Counted> first(object);
        EXPECT_EQ(object->RefCount(), 1);
        // A pointer to the base class is the last holder, so destruction must reach ~Counted
        // through the virtual destructor.
        boost::intrusive_ptr<Tesk::GCRefable> second = first;
        EXPECT_EQ(object->RefCount(), 2);
        first.reset();
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST(GCRefableTest, DropRefAndReleaseBelowOneNeverDestroy)
{
    bool destroyed = false;
    auto* object = new Counted(destroyed);
    object->AddRef();
    object->DropRef();
    EXPECT_EQ(object->RefCount(), 0);
    // Goes from 0 to -1. Destruction is tied to the step from 1 to 0, so the object survives and
    // needs the explicit Destroy below.
    object->Release();
    EXPECT_EQ(object->RefCount(), -1);
    EXPECT_FALSE(destroyed);
    object->Destroy();
    EXPECT_TRUE(destroyed);
}

TEST(GCRefableTest, CopyStartsUnheld)
{
    bool destroyed = false;
    bool copyDestroyed = false;
    boost::intrusive_ptr<Counted> original(new Counted(destroyed));
    {
        // Lives on the stack, so no intrusive pointer may hold it: the last release would destroy
        // it a second time.
        Counted copy(copyDestroyed);
        // The cast selects the base assignment; Counted has none of its own because of its
        // reference member.
        static_cast<Tesk::GCRefable&>(copy) = *original;
        EXPECT_EQ(copy.RefCount(), 0);
        const Tesk::GCRefable copied(*original);
        EXPECT_EQ(copied.RefCount(), 0);
    }
    EXPECT_EQ(original->RefCount(), 1);
}

// The intrusive pointer's hooks go through the virtual slots, and Release ends in Destroy.
class Intercepting : public Tesk::GCRefable {
public:
    explicit Intercepting(std::vector<std::string>& log)
        : log(log)
    {
    }
    void AddRef() override
    {
        log.push_back("add");
        GCRefable::AddRef();
    }
    void Release() override
    {
        log.push_back("release");
        GCRefable::Release();
    }
    void Destroy() override
    {
        // Logged before the base call, after which the object and its members no longer exist.
        log.push_back("destroy");
        GCRefable::Destroy();
    }

private:
    std::vector<std::string>& log;
};

TEST(GCRefableTest, PointerHooksUseVirtualSlots)
{
    std::vector<std::string> log;
    {
        boost::intrusive_ptr<Tesk::GCRefable> pointer(new Intercepting(log));
        boost::intrusive_ptr<Tesk::GCRefable> copy = pointer;
    }
    EXPECT_EQ(log, (std::vector<std::string> { "add", "add", "release", "release", "destroy" }));
}

TEST(GCRefableTest, CountsFromSeveralThreadsAddUp)
{
    bool destroyed = false;
    // Holds one reference throughout, so the threads' temporary pointers cannot bring the count to
    // zero.
    boost::intrusive_ptr<Counted> held(new Counted(destroyed));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Captures a raw pointer, so the closure itself adds no reference. The four threads make
        // 400000 add and release pairs, and a lost update would leave a count other than 1.
        threads.emplace_back([object = held.get()] {
            for (int i = 0; i < 100000; ++i) {
                boost::intrusive_ptr<Counted> local(object);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(held->RefCount(), 1);
    EXPECT_FALSE(destroyed);
    held.reset();
    EXPECT_TRUE(destroyed);
}

} // namespace
