/*
 * Checks how a broadcast walks its ring of listeners while those listeners attach, detach, destroy
 * themselves or broadcast again. A World owns one Listenable and its named Recorders; each call
 * appends the name and value to the World's log and then runs the recorder's action, which changes
 * the ring in mid-walk. The log string therefore shows exactly who was called and in which order.
 */
#include "velk/core/Listenable.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace ListenableTest {

namespace {

class Probe : public Velk::Listener<Probe> {
public:
    virtual void OnNote(int value) = 0;
};

// Declared early because Recorder refers to World, while World's functions need the complete
// Recorder. OnNote uses World's log and so is defined after both.
struct World;

// Logs "<name><value>" and then runs its action, if any.
class Recorder final : public Probe {
public:
    Recorder(World& world, char name)
        : world(world)
        , name(name)
    {
    }
    void OnNote(int value) override;

    std::function<void(int)> action;

private:
    World& world;
    char name;
};

struct World {
    // Attaches the new recorder right behind the head, or as the head if the ring is empty.
    // Reusing a name destroys the recorder that held it.
    Recorder& Add(char name)
    {
        auto& recorder = listeners[name];
        recorder = std::make_unique<Recorder>(*this, name);
        recorder->AttachTo(listenable);
        return *recorder;
    }
    // Throws for an unknown name, where the map's own operator[] would insert a null pointer.
    Recorder& operator[](char name) { return *listeners.at(name); }
    // Clears the log first, so actions that broadcast again call the listenable directly; going
    // through here would erase the outer broadcast's entries.
    std::string Broadcast(int value)
    {
        log.clear();
        listenable.Broadcast(&Probe::OnNote, value);
        return log;
    }

    Velk::Listenable<Probe> listenable;
    std::string log;
    // Declared last and so destroyed first, while the listenable that the recorders are attached
    // to still exists.
    std::map<char, std::unique_ptr<Recorder>> listeners;
};

void Recorder::OnNote(int value)
{
    // Written before the action runs, so a call is logged even if its action throws. Entries are
    // separated by one space, as in "A1 C1".
    world.log += (world.log.empty() ? "" : " ") + std::string(1, name) + std::to_string(value);
    // A copy, so that the action may destroy this recorder.
    if (auto run = action)
        run(value);
}

TEST(ListenableTest, BroadcastWithoutListenersCallsNothing)
{
    World world;
    EXPECT_EQ(world.Broadcast(1), "");
    world.Add('A').Detach();
    EXPECT_EQ(world.Broadcast(1), "");
}

struct BroadcastCase {
    const char* name;
    // Sets the listeners' actions; A, B and C are attached in this order beforehand.
    std::function<void(World&)> setup;
    std::string first; // calls of a broadcast of 1
    std::string second; // calls of the next broadcast, of 2
};

TEST(ListenableTest, BroadcastWhileListenersChange)
{
    // Attaching A, B, C gives the ring A C B, since each newcomer goes right behind the head. With
    // D added it becomes A D C B. Actions without a test on the value run again in the second
    // broadcast, so detaching an already detached listener must be harmless.
    const BroadcastCase cases[] = {
        { "head first, then the most recently attached", [](World&) {}, "A1 C1 B1", "A2 C2 B2" },
        { "attached by the head is not called until the next broadcast",
            [](World& w) {
                w['A'].action = [&w](int v) {
                    if (v == 1)
                        w.Add('D');
                };
            },
            "A1 C1 B1", "A2 D2 C2 B2" },
        { "attached by a later listener goes behind the visited head",
            [](World& w) {
                w['C'].action = [&w](int v) {
                    if (v == 1)
                        w.Add('D');
                };
            },
            "A1 C1 B1", "A2 D2 C2 B2" },
        { "detached before its turn is not called",
            [](World& w) { w['A'].action = [&w](int) { w['B'].Detach(); }; }, "A1 C1", "A2 C2" },
        { "destroyed before its turn is not called",
            [](World& w) {
                w['A'].action = [&w](int v) {
                    if (v == 1)
                        w.listeners.erase('B');
                };
            },
            "A1 C1", "A2 C2" },
        { "detaching itself does not skip the next one",
            [](World& w) { w['C'].action = [&w](int) { w['C'].Detach(); }; }, "A1 C1 B1", "A2 B2" },
        { "destroying itself does not skip the next one",
            [](World& w) { w['C'].action = [&w](int) { w.listeners.erase('C'); }; }, "A1 C1 B1", "A2 B2" },
        { "the head detaching itself passes the head over the cursor",
            [](World& w) { w['A'].action = [&w](int) { w['A'].Detach(); }; }, "A1 C1 B1", "C2 B2" },
        { "the head detached by another listener",
            [](World& w) { w['C'].action = [&w](int) { w['A'].Detach(); }; }, "A1 C1 B1", "C2 B2" },
        { "a nested broadcast reaches everyone, then the outer one goes on",
            [](World& w) {
                w['A'].action = [&w](int v) {
                    // Without this test the nested broadcast of 5 would call A again and recurse
                    // without end.
                    if (v == 1)
                        w.listenable.Broadcast(&Probe::OnNote, 5);
                };
            },
            "A1 A5 C5 B5 C1 B1", "A2 C2 B2" },
        { "nested broadcasts step over each other's sentinels",
            [](World& w) {
                // The inner walk of 5 starts at the head and covers the whole ring, including C,
                // which is still inside its own call. The outer walk then resumes with B1.
                w['C'].action = [&w](int v) {
                    if (v == 1)
                        w.listenable.Broadcast(&Probe::OnNote, 5);
                };
            },
            "A1 C1 A5 C5 B5 B1", "A2 C2 B2" },
        { "the head detached inside a nested broadcast, sentinels of both after it",
            [](World& w) {
                // A leaves the ring during the inner walk, while both walks are in progress. Each
                // still goes on to C and B, and C is the head for the next broadcast.
                w['A'].action = [&w](int v) {
                    if (v == 1)
                        w.listenable.Broadcast(&Probe::OnNote, 5);
                    else if (v == 5)
                        w['A'].Detach();
                };
            },
            "A1 A5 C5 B5 C1 B1", "C2 B2" },
    };
    for (const BroadcastCase& broadcastCase : cases) {
        SCOPED_TRACE(broadcastCase.name);
        World world;
        for (char name : { 'A', 'B', 'C' })
            world.Add(name);
        broadcastCase.setup(world);
        EXPECT_EQ(world.Broadcast(1), broadcastCase.first);
        EXPECT_EQ(world.Broadcast(2), broadcastCase.second);
        // The head must be a real listener: a new one goes right after it.
        world.Add('E');
        // Entries are two characters plus a space, so offset 3 is the second one: "E3" in "A3 E3
        // C3 B3".
        EXPECT_EQ(world.Broadcast(3).substr(3, 2), "E3");
        world.listenable.DetachAll();
        for (auto& [name, listener] : world.listeners)
            EXPECT_EQ(listener->Owner(), nullptr) << name;
        EXPECT_EQ(world.Broadcast(4), "");
    }
}

TEST(ListenableTest, ThrowingListenerLeavesTheRingIntact)
{
    World world;
    for (char name : { 'A', 'B', 'C' })
        world.Add(name);
    // B is not reached in the first broadcast. The second one must call all three, which shows
    // that the aborted walk left nothing behind in the ring.
    world['C'].action = [](int v) {
        if (v == 1)
            throw std::runtime_error("listener failed");
    };
    EXPECT_THROW(world.Broadcast(1), std::runtime_error);
    EXPECT_EQ(world.log, "A1 C1");
    EXPECT_EQ(world.Broadcast(2), "A2 C2 B2");
}

TEST(ListenableTest, DestroyedListenableDetachesItsListeners)
{
    World world;
    // Kept outside the World's map and declared after the World, so it is destroyed before the
    // World it refers to.
    Recorder survivor(world, 'S');
    {
        Velk::Listenable<Probe> shortLived;
        survivor.AttachTo(shortLived);
        EXPECT_EQ(survivor.Owner(), &shortLived);
    }
    EXPECT_EQ(survivor.Owner(), nullptr);
    survivor.AttachTo(world.listenable);
    // Attaching twice to the same listenable must not register it twice: one broadcast gives a
    // single "S1".
    survivor.AttachTo(world.listenable);
    EXPECT_EQ(world.Broadcast(1), "S1");
}

} // namespace

} // namespace ListenableTest
