/*
 * Exercises a typed event generator: calling order, changes made during a dispatch, exceptions,
 * destruction and threads. In the single-threaded tests a World owns a generator and named
 * recorders, which write their calls into a shared log that is compared with strings such as "A1
 * B1 C1". Subscriptions made during a dispatch wait until the outermost one ends, while removals
 * count at once. The threaded tests count calls and order faults instead, and use gates to bring
 * two threads to a known point.
 */
#include "velk/core/Events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The value marks which emit a call belongs to and lets handlers pick their behaviour. Handlers
// get the event by reference, so what they add to trail is visible to the emitter.
struct Note {
    int value = 0;
    std::string trail;
};

struct World;

// Logs its name (followed by the event's value unless 0) and then runs its action, if any.
class Recorder final : public Tesk::Subscriber<Note> {
public:
    Recorder(World& world, std::string name)
        : world(world)
        , name(std::move(name))
    {
    }
    void OnEvent(Note& event) override;

    std::function<void(Note&)> action;

private:
    World& world;
    std::string name;
};

struct World {
    // Making a name again destroys the recorder that held it before, together with its
    // subscriptions.
    Recorder& Make(const std::string& name)
    {
        auto& recorder = subscribers[name];
        recorder = std::make_unique<Recorder>(*this, name);
        return *recorder;
    }
    // Handlers call this too, and the subscription then joins after the dispatch in progress.
    Recorder& Add(const std::string& name, int priority)
    {
        Recorder& recorder = Make(name);
        generator.Subscribe(&recorder, priority);
        return recorder;
    }
    // at() throws for a name that was not made or has been erased, instead of creating an empty
    // entry.
    Recorder& operator[](const std::string& name) { return *subscribers.at(name); }
    // Clears the log first, so the result covers this emit and the ones nested in it, but nothing
    // earlier.
    std::string Emit(int value)
    {
        log.clear();
        Note note { value, "" };
        generator.Emit(note);
        return log;
    }
    // Leaves the log alone, so nested calls appear between those of the outer emit. Calling Emit()
    // from a handler would wipe the outer calls.
    void EmitNested(int value)
    {
        Note note { value, "" };
        generator.Emit(note);
    }

    Tesk::Generator<Note> generator;
    std::string log;
    // Declared after the generator, hence destroyed before it: the recorders go while the
    // generator still exists.
    std::map<std::string, std::unique_ptr<Recorder>> subscribers;
};

void Recorder::OnEvent(Note& event)
{
    // A recorder "A" adds "A1" for value 1 and a bare "A" for 0, with a space before it unless the
    // log is empty.
    world.log
        += (world.log.empty() ? "" : " ") + name + (event.value != 0 ? std::to_string(event.value) : "");
    // A copy, so that the action may destroy this recorder.
    if (auto run = action)
        run(event);
}

TEST(TypedEventsTest, EmitWithoutSubscribersLeavesTheEvent)
{
    Tesk::Generator<Note> generator;
    Note note { 7, "kept" };
    generator.Emit(note);
    EXPECT_EQ(note.value, 7);
    EXPECT_EQ(note.trail, "kept");
}

struct SortedCase {
    std::vector<int> priorities; // subscribed in this order as a, b, c, ...
    int newcomer; // subscribed last as N
    std::string order;
};

TEST(TypedEventsTest, InsertSortedPlacesByPriorityAndTies)
{
    // Without a tie, the order is by descending priority. A newcomer tied with the lowest goes
    // behind its equals; otherwise one tied with the highest goes in front. In between, the nearer
    // end decides: 3 between 10 and -5 is 7 from the top and 8 from the bottom, so N goes before
    // the other 3s, while 0 between 5 and -5 is equally far from both and goes after.
    const SortedCase cases[] = {
        { {}, 0, "N" },
        { { 0, 0 }, 0, "a b N" },
        { { 0, 0, 0 }, 10, "N a b c" },
        { { 0, 0, 0 }, -3, "a b c N" },
        { { 5, 0, -5 }, -5, "a b c N" },
        { { 5, 0 }, 5, "N a b" },
        { { 5, 0 }, 7, "N a b" },
        { { 0, -5 }, 0, "N a b" },
        { { 5, 0, -5 }, 0, "a b N c" },
        { { 5, -2, -2, -5 }, -2, "a b c N d" },
        { { 10, 0, -5 }, -2, "a b N c" },
        { { 5, 3, -5 }, 3, "a N b c" },
        { { 10, 3, 3, -5 }, 3, "a N b c d" },
        { { 10, 0, -5 }, 5, "a N b c" },
        { { -5, 5, 0 }, 1, "b N c a" },
    };
    for (const SortedCase& sortedCase : cases) {
        std::string initial;
        for (int priority : sortedCase.priorities)
            initial += std::to_string(priority) + " ";
        SCOPED_TRACE("[" + initial + "] + " + std::to_string(sortedCase.newcomer));
        World world;
        std::string name = "a";
        for (int priority : sortedCase.priorities) {
            world.Add(name, priority);
            ++name[0];
        }
        world.Add("N", sortedCase.newcomer);
        // A value of 0 leaves the numbers out, so the log is the bare order of the names.
        EXPECT_EQ(world.Emit(0), sortedCase.order);
    }
}

struct DispatchCase {
    const char* name;
    // Sets the actions; A (priority 10), B (0) and C (-10) are subscribed beforehand.
    std::function<void(World&)> setup;
    std::string first; // calls of an emit of 1
    std::string second; // calls of the next emit, of 2
};

TEST(TypedEventsTest, DispatchWhileSubscriptionsChange)
{
    const DispatchCase cases[] = {
        { "highest priority first", [](World&) {}, "A1 B1 C1", "A2 B2 C2" },
        { "a subscription made in a handler waits for the next emit",
            [](World& w) {
                // Only the first emit adds D; a second Add would replace it. D outranks A, yet
                // stays out of the first emit and leads the next.
                w["A"].action = [&w](Note& e) {
                    if (e.value == 1)
                        w.Add("D", 20);
                };
            },
            "A1 B1 C1", "D2 A2 B2 C2" },
        { "unsubscribed before its turn is not called",
            [](World& w) { w["B"].action = [&w](Note&) { w["C"].UnsubscribeAll(); }; }, "A1 B1", "A2 B2" },
        { "unsubscribed after its turn is not called again",
            [](World& w) { w["B"].action = [&w](Note&) { w["A"].UnsubscribeAll(); }; }, "A1 B1 C1", "B2 C2" },
        { "destroying itself, the dispatch goes on",
            [](World& w) { w["B"].action = [&w](Note&) { w.subscribers.erase("B"); }; }, "A1 B1 C1",
            "A2 C2" },
        { "destroyed before its turn is not called",
            [](World& w) { w["B"].action = [&w](Note&) { w.subscribers.erase("C"); }; }, "A1 B1", "A2 B2" },
        { "unsubscribing and subscribing again in its own handler",
            [](World& w) {
                // B is back before its handler returns, but as a new subscription it waits, so the
                // first emit does not call it twice.
                w["B"].action = [&w](Note& e) {
                    if (e.value != 1)
                        return;
                    w["B"].UnsubscribeAll();
                    w.generator.Subscribe(&w["B"], 0);
                };
            },
            "A1 B1 C1", "A2 B2 C2" },
        { "a nested emit reaches everyone, then the outer one goes on with its own event",
            [](World& w) {
                // The nested event carries 5, which keeps B from emitting again without end. C
                // gets 5 from the inner emit before it gets 1 from the outer one.
                w["B"].action = [&w](Note& e) {
                    if (e.value == 1)
                        w.EmitNested(5);
                };
            },
            "A1 B1 A5 B5 C5 C1", "A2 B2 C2" },
        { "subscriptions made at two nesting levels join in the order made",
            [](World& w) {
                // D is added in the outer dispatch and E in the nested one. The end of the inner
                // dispatch must not let D in early, as B1 and C1 are still due; both join after
                // the outermost one, D first.
                w["A"].action = [&w](Note& e) {
                    if (e.value == 1) {
                        w.Add("D", 0);
                        w.EmitNested(5);
                    } else if (e.value == 5) {
                        w.Add("E", 0);
                    }
                };
            },
            "A1 A5 B5 C5 B1 C1", "A2 B2 D2 E2 C2" },
        { "a nested handler unsubscribes one the outer dispatch still owes a call",
            [](World& w) {
                w["B"].action = [&w](Note& e) {
                    if (e.value == 1)
                        w.EmitNested(5);
                };
                // C is destroyed during the inner dispatch. Neither that one nor the outer one,
                // which had yet to reach C, may call it.
                w["A"].action = [&w](Note& e) {
                    if (e.value == 5)
                        w.subscribers.erase("C");
                };
            },
            "A1 B1 A5 B5", "A2 B2" },
        { "a nested emit from the last subscriber",
            [](World& w) {
                w["C"].action = [&w](Note& e) {
                    if (e.value == 1)
                        w.EmitNested(5);
                };
            },
            "A1 B1 C1 A5 B5 C5", "A2 B2 C2" },
    };
    for (const DispatchCase& dispatchCase : cases) {
        SCOPED_TRACE(dispatchCase.name);
        World world;
        world.Add("A", 10);
        world.Add("B", 0);
        world.Add("C", -10);
        dispatchCase.setup(world);
        EXPECT_EQ(world.Emit(1), dispatchCase.first);
        // The second emit shows the list that the changes made during the first one have left
        // behind.
        EXPECT_EQ(world.Emit(2), dispatchCase.second);
    }
}

TEST(TypedEventsTest, HandlersAnswerThroughTheEvent)
{
    World world;
    world.Add("A", 10).action = [](Note& e) { e.trail += "A"; };
    world.Add("B", 0).action = [&world](Note& e) {
        e.trail += "B";
        if (e.value != 1)
            return;
        // The nested emit has its own event, so its answers collect in inner.trail and the outer
        // trail ends as plain "ABC".
        Note inner { 5, "inner:" };
        world.generator.Emit(inner);
        EXPECT_EQ(inner.trail, "inner:ABC");
    };
    world.Add("C", -10).action = [](Note& e) { e.trail += "C"; };
    Note note { 1, "" };
    world.generator.Emit(note);
    EXPECT_EQ(note.trail, "ABC");
}

TEST(TypedEventsTest, SubscribedTwiceIsCalledTwice)
{
    World world;
    Recorder& a = world.Add("A", 0);
    world.Add("B", 0);
    // A second subscription of the same object is kept as an entry of its own. It ties with the
    // lowest priority and so comes after B.
    world.generator.Subscribe(&a, 0);
    EXPECT_EQ(world.Emit(0), "A B A");
    // Removes both entries of A with one call.
    a.UnsubscribeAll();
    EXPECT_EQ(world.Emit(0), "B");
    world.generator.Subscribe(&a, 0);
    EXPECT_EQ(world.Emit(0), "B A");
}

TEST(TypedEventsTest, ThrowingHandlerLeavesTheGeneratorIdleAndWhole)
{
    World world;
    world.Add("A", 10);
    // Value 1 throws directly. Value 3 first subscribes D and then starts a nested emit of 4, in
    // which C throws.
    world.Add("B", 0).action = [&world](Note& e) {
        if (e.value == 1)
            throw std::runtime_error("handler failed");
        if (e.value == 3) {
            world.Add("D", 0);
            world.EmitNested(4);
        }
    };
    world.Add("C", -10).action = [](Note& e) {
        if (e.value == 4)
            throw std::runtime_error("nested handler failed");
    };

    EXPECT_THROW(world.Emit(1), std::runtime_error);
    EXPECT_EQ(world.log, "A1 B1");
    // C was skipped by the failed emit and is called again now, so the exception has not left the
    // dispatch half finished.
    EXPECT_EQ(world.Emit(2), "A2 B2 C2");
    // A nested throw goes through both dispatches; the subscription made before it is kept.
    EXPECT_THROW(world.Emit(3), std::runtime_error);
    EXPECT_EQ(world.log, "A3 B3 A4 B4 C4");
    // D was waiting when the exception passed through both dispatches. It still joined, next to B
    // at priority 0.
    EXPECT_EQ(world.Emit(2), "A2 B2 D2 C2");
    // Idle again: a new subscription joins at once.
    world.Add("E", 20);
    EXPECT_EQ(world.Emit(2), "E2 A2 B2 D2 C2");
}

// An object whose embedded generator only its own subscribers reach, destroyed by one of them.
struct Level {
    Tesk::Generator<Note> updates;
};

TEST(TypedEventsTest, GeneratorDestroyedByItsOwnHandler)
{
    World world;
    auto level = std::make_unique<Level>();
    for (const char* name : { "A", "B", "C" })
        level->updates.Subscribe(&world.Make(name), 0);
    // Destroys the generator while two of its dispatches are running: the inner emit of 5 and the
    // outer emit of 1.
    world["A"].action = [&](Note& e) {
        if (e.value == 5)
            level.reset();
    };
    world["B"].action = [&](Note& e) {
        if (e.value != 1)
            return;
        // D is still waiting to join when the generator goes, so the link of a waiting
        // subscription has to be undone as well.
        level->updates.Subscribe(&world.Make("D"), 0);
        Note inner { 5, "" };
        // level is null once this returns, so the handler must not use it afterwards.
        level->updates.Emit(inner);
    };
    Note note { 1, "" };
    level->updates.Emit(note);
    // After A5 neither dispatch goes on: the inner one still had B and C to call, the outer one C.
    EXPECT_EQ(world.log, "A1 B1 A5");
    EXPECT_EQ(level, nullptr);
    // The subscribers lost their links with the generator and go on with others.
    for (const char* name : { "A", "B", "C", "D" })
        world.generator.Subscribe(&world[name], 0);
    EXPECT_EQ(world.Emit(2), "A2 B2 C2 D2");
}

struct Ping {
    int hits = 0;
};

// One object listening to two event types through two subscriber bases.
class TwoWays final : public Tesk::Subscriber<Note>, public Tesk::Subscriber<Ping> {
public:
    TwoWays()
    {
        Tesk::Generator<Note>::Instance().Subscribe(this, 0);
        Tesk::Generator<Ping>::Instance().Subscribe(this, 0);
    }
    void OnEvent(Note& event) override { event.trail += "note"; }
    void OnEvent(Ping& event) override { ++event.hits; }
};

TEST(TypedEventsTest, ProgramWideGeneratorsPerEventType)
{
    EXPECT_EQ(&Tesk::Generator<Ping>::Instance(), &Tesk::Generator<Ping>::Instance());
    {
        TwoWays both;
        Note note;
        Tesk::Generator<Note>::Instance().Emit(note);
        Ping ping;
        Tesk::Generator<Ping>::Instance().Emit(ping);
        EXPECT_EQ(note.trail, "note");
        EXPECT_EQ(ping.hits, 1);
        // Both bases have an UnsubscribeAll, so the call must name one. It ends the Ping
        // subscription alone, and the next Note still arrives.
        both.Tesk::Subscriber<Ping>::UnsubscribeAll();
        Tesk::Generator<Ping>::Instance().Emit(ping);
        Tesk::Generator<Note>::Instance().Emit(note);
        EXPECT_EQ(ping.hits, 1);
        EXPECT_EQ(note.trail, "notenote");
    }
    Note note;
    // The program-wide generator outlives the object, whose destruction must have taken it off the
    // list: the trail stays empty.
    Tesk::Generator<Note>::Instance().Emit(note);
    EXPECT_EQ(note.trail, "");
}

// --- Threads ------------------------------------------------------------------------------------

// Each handler checks that it runs in descending priority order within one dispatch.
struct Tick {
    // Starts at the largest int so that the first handler cannot count as a fault. Equal
    // priorities are in order too; only a higher one after a lower one is a fault.
    int lastPriority = INT_MAX;
    int orderFaults = 0;
};

class Counter : public Tesk::Subscriber<Tick> {
public:
    explicit Counter(int priority)
        : priority(priority)
    {
    }
    ~Counter() override
    {
        // Before the members go: a handler may still be running on the emitting thread.
        UnsubscribeAll();
        // Marks the object as gone, so that a call arriving after this point is counted in
        // deadCalls.
        alive = 0;
    }
    void OnEvent(Tick& tick) override
    {
        if (alive != kAlive)
            ++deadCalls;
        if (priority > tick.lastPriority)
            ++tick.orderFaults;
        tick.lastPriority = priority;
        ++calls;
    }

    static constexpr int kAlive = 0x5EED;
    // Static, because a count kept in a destroyed object could not be read. It is shared by all
    // counters.
    static inline std::atomic<int> deadCalls { 0 };
    const int priority;
    std::atomic<int> calls { 0 };
    int alive = kAlive;
};

TEST(TypedEventsTest, LoadingThreadSubscribesWhileMainThreadEmits)
{
    Tesk::Generator<Tick> generator;
    std::vector<std::unique_ptr<Counter>> permanent;
    for (int priority : { 20, 7, 3, 0, 0, -1, -8, -20 }) {
        permanent.push_back(std::make_unique<Counter>(priority));
        generator.Subscribe(permanent.back().get(), priority);
    }
    // One permanent subscriber emits again from inside every fifth dispatch.
    struct Nester final : Counter {
        Nester(Tesk::Generator<Tick>& generator)
            : Counter(5)
            , generator(generator)
        {
        }
        // The counter check runs first, on the outer event. The nested emit needs a fresh Tick,
        // since its order starts again at the top and would look like a fault on the outer one.
        void OnEvent(Tick& tick) override
        {
            Counter::OnEvent(tick);
            // The count goes up before the nested emit. At the 5th call the nested one becomes the
            // 6th, so it does not nest again.
            if (++seen % 5 == 0) {
                Tick inner;
                generator.Emit(inner);
                faults += inner.orderFaults;
                ++nested;
            }
        }
        Tesk::Generator<Tick>& generator;
        // Plain ints are enough here, as the main thread alone emits and also reads the totals.
        int seen = 0;
        int nested = 0;
        int faults = 0;
    } nester(generator);
    generator.Subscribe(&nester, 5);

    std::atomic<bool> loading { true };
    std::thread loader([&] {
        // A fixed seed repeats the same priorities in each run, though the interleaving of the
        // threads still varies.
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> priorities(-30, 30);
        for (int round = 0; round < 400; ++round) {
            std::vector<std::unique_ptr<Counter>> batch;
            for (int i = 0; i < 12; ++i) {
                const int priority = priorities(random);
                batch.push_back(std::make_unique<Counter>(priority));
                generator.Subscribe(batch.back().get(), priority);
                if (i % 4 == 0)
                    generator.Subscribe(batch.back().get(), priority);
            }
            // Entries 0, 2, 4 and so on leave explicitly, among them the doubly subscribed 0, 4
            // and 8. The odd ones leave through their destructors in clear(), so both ways race
            // with the emits.
            for (std::size_t i = 0; i < batch.size(); i += 2)
                batch[i]->UnsubscribeAll();
            if (round % 3 == 0)
                std::this_thread::yield();
            batch.clear();
        }
        loading = false;
    });

    int emits = 0;
    int orderFaults = 0;
    // Runs as long as the loader does, and for at least 200 emits if that ends early.
    while (loading || emits < 200) {
        Tick tick;
        generator.Emit(tick);
        orderFaults += tick.orderFaults;
        ++emits;
    }
    loader.join();

    EXPECT_EQ(orderFaults + nester.faults, 0);
    EXPECT_EQ(Counter::deadCalls.load(), 0);
    // Nested dispatches reach the permanent subscribers as well: 200 emits with 50 nested ones
    // would give 250 calls each.
    const int dispatches = emits + nester.nested;
    for (const auto& counter : permanent)
        EXPECT_EQ(counter->calls.load(), dispatches) << "priority " << counter->priority;
    EXPECT_EQ(nester.calls.load(), dispatches);

    // Only the permanent subscribers are left, in order.
    nester.UnsubscribeAll();
    for (const auto& counter : permanent)
        counter->calls = 0;
    Tick last;
    generator.Emit(last);
    EXPECT_EQ(last.orderFaults, 0);
    EXPECT_EQ(last.lastPriority, -20);
    for (const auto& counter : permanent)
        EXPECT_EQ(counter->calls.load(), 1);
}

// A handler that stays inside until another thread has done its part.
class Gate final : public Tesk::Subscriber<Tick> {
public:
    // Unsubscribes before the members go, since OnEvent on another thread reads them until it
    // returns.
    ~Gate() override { UnsubscribeAll(); }
    void OnEvent(Tick&) override
    {
        ++entered;
        while (!release)
            std::this_thread::sleep_for(1ms);
        // Stretches the time between release and return, so that an unsubscribe that did not wait
        // would be noticed.
        if (lingerAfterRelease)
            std::this_thread::sleep_for(50ms);
        ++returned;
    }

    std::atomic<int> entered { 0 };
    std::atomic<int> returned { 0 };
    std::atomic<bool> release { false };
    bool lingerAfterRelease = false;
};

TEST(TypedEventsTest, SubscriptionFromAnotherThreadJoinsAfterTheDispatch)
{
    Tesk::Generator<Tick> generator;
    Gate gate;
    generator.Subscribe(&gate, 0);
    Counter late(10);
    std::thread loader([&] {
        while (gate.entered == 0)
            std::this_thread::sleep_for(1ms);
        // The gate is inside its handler, so this falls within a running dispatch. It must return
        // without waiting for that dispatch, because the gate is released only afterwards.
        generator.Subscribe(&late, 10);
        gate.release = true;
    });
    Tick tick;
    generator.Emit(tick);
    loader.join();
    EXPECT_EQ(late.calls.load(), 0);
    // release is still true, so the gate passes straight through, and late now gets its first
    // call.
    generator.Emit(tick);
    EXPECT_EQ(late.calls.load(), 1);
    EXPECT_EQ(gate.entered.load(), 2);
}

TEST(TypedEventsTest, UnsubscribingOnAnotherThreadWaitsForTheRunningHandler)
{
    Tesk::Generator<Tick> generator;
    auto gate = std::make_unique<Gate>();
    gate->lingerAfterRelease = true;
    generator.Subscribe(gate.get(), 0);
    bool returnedBeforeUnsubscribed = false;
    std::thread loader([&] {
        while (gate->entered == 0)
            std::this_thread::sleep_for(1ms);
        // Must come before UnsubscribeAll(): that call waits for the handler, and the handler
        // waits for this flag.
        gate->release = true;
        gate->UnsubscribeAll();
        // Read before the reset, as the counter goes with the gate. It is 1 only if
        // UnsubscribeAll() outlasted the 50 ms the handler lingers.
        returnedBeforeUnsubscribed = gate->returned == 1;
        gate.reset();
    });
    Tick tick;
    generator.Emit(tick);
    // The plain bool is written on the loader thread, so it may be read only after the join.
    loader.join();
    EXPECT_TRUE(returnedBeforeUnsubscribed);
}

TEST(TypedEventsTest, OneGeneratorDispatchesOnOneThreadAtATime)
{
    Tesk::Generator<Tick> generator;
    struct Exclusive final : Tesk::Subscriber<Tick> {
        void OnEvent(Tick&) override
        {
            // inside++ yields the old value, so anything but 0 means that another thread is in the
            // handler at this moment.
            if (inside++ != 0)
                ++overlaps;
            // Keeps the handler busy for a while, which gives two overlapping dispatches a chance
            // to meet.
            std::this_thread::sleep_for(20us);
            --inside;
            ++calls;
        }
        std::atomic<int> inside { 0 };
        std::atomic<int> overlaps { 0 };
        std::atomic<int> calls { 0 };
    } exclusive;
    generator.Subscribe(&exclusive, 0);
    auto emitMany = [&] {
        for (int i = 0; i < 500; ++i) {
            Tick tick;
            generator.Emit(tick);
        }
    };
    std::thread other(emitMany);
    emitMany();
    other.join();
    EXPECT_EQ(exclusive.overlaps.load(), 0);
    // Two threads with 500 emits each: the dispatches take turns and none is dropped.
    EXPECT_EQ(exclusive.calls.load(), 1000);
}

} // namespace
