/*
 * Checks how events travel from Send through the generator of their type to the subscribers.
 * Receivers get the record by reference in order of priority, and the sender gets it back with
 * their changes. A send made inside a handler runs to its end before the outer one goes on. The
 * last tests use two threads, one subscribing or sending while the other sends.
 */
#include "game/GAME/GameEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Answers the dialog query, as the in-level screen does.
class DialogAnswer : public Tesk::Subscriber<GameDialog::GameEvent_IsMustShowDialog> {
public:
    DialogAnswer() { Tesk::Generator<GameDialog::GameEvent_IsMustShowDialog>::Instance().Subscribe(this, 0); }
    void OnEvent(GameDialog::GameEvent_IsMustShowDialog& event) override { event.answer = true; }
};

TEST(GameEventsTest, SendReturnsTheRecordAsTheReceiversLeftIt)
{
    EXPECT_FALSE(Send(GameDialog::GameEvent_IsMustShowDialog {}).answer) << "no receiver: unchanged";
    // Subscribes on construction, so the same query sent from here on comes back with its answer
    // set.
    DialogAnswer answer;
    EXPECT_TRUE(Send(GameDialog::GameEvent_IsMustShowDialog {}).answer);
    EXPECT_TRUE(Tesk::EmitGlobal(GameDialog::GameEvent_IsMustShowDialog {}).answer);
}

// Logs what it hears; the container handler sends a dialog request from inside its dispatch.
class Listener : public Tesk::Subscriber<GameEvent_Container>, public Tesk::Subscriber<GameEvent_Dialog> {
public:
    Listener(std::string name, int priority, bool nests, std::vector<std::string>& log)
        : mName(std::move(name))
        , mNests(nests)
        , mLog(log)
    {
        Tesk::Generator<GameEvent_Container>::Instance().Subscribe(this, priority);
        Tesk::Generator<GameEvent_Dialog>::Instance().Subscribe(this, priority);
    }
    void OnEvent(GameEvent_Container& event) override
    {
        mLog.push_back(mName + " container " + event.name);
        if (mNests) {
            // Runs the whole dialog dispatch before it returns; the log line after it marks where
            // the container handler resumes.
            Send(GameEvent_Dialog("d.xml", 0, false, false));
            mLog.push_back(mName + " after its dialog");
        }
    }
    void OnEvent(GameEvent_Dialog& event) override { mLog.push_back(mName + " dialog " + event.path); }

private:
    std::string mName;
    bool mNests;
    // Shared by the listeners of a test, which makes the order between them visible. The log has
    // to outlive them.
    std::vector<std::string>& mLog;
};

TEST(GameEventsTest, ARecordSentDuringADispatchReachesEveryReceiverAtOnce)
{
    std::vector<std::string> log;
    Listener low("low", 0, false, log);
    Listener high("high", 10, true, log);
    // Low subscribed first, yet high hears the event first because priority 10 goes before 0. The
    // nested dialog reaches both of them before low gets the container.
    Send(GameEvent_Container { "chest", true, 0 });
    const std::vector<std::string> expected {
        "high container chest",
        "high dialog d.xml",
        "low dialog d.xml",
        "high after its dialog",
        "low container chest",
    };
    EXPECT_EQ(log, expected);
}

TEST(GameEventsTest, ConstructorsFillWhatTheirCallersLeaveOut)
{
    // No location or effect position is passed, so these must come out as an empty string and
    // zeros.
    const GameEvent_JumpLevel jump("hall", true, 1, 2.5f, 0.5f);
    EXPECT_EQ(jump.level_name, "hall");
    EXPECT_EQ(jump.location_name, "");
    EXPECT_TRUE(jump.open);
    EXPECT_TRUE(jump.play_jump_sound);
    EXPECT_EQ(jump.jump_effect_type, 1);
    EXPECT_EQ(jump.jump_effect_time, 2.5f);
    EXPECT_EQ(jump.delay, 0.5f);
    EXPECT_EQ(jump.jump_effect_pos_x, 0);
    EXPECT_EQ(jump.jump_effect_pos_y, 0);

    const GameEvent_Dialog dialog("p.xml", 1, true, false);
    EXPECT_TRUE(dialog.mGetTheMessage);
    EXPECT_TRUE(dialog.hide);
    EXPECT_FALSE(dialog.dont_skip);

    const GameEvent_setDone done("cellar.door", 2);
    EXPECT_EQ(done.obj_name, "cellar.door");
    EXPECT_EQ(done.generator_name, "");
    EXPECT_EQ(done.delay, 2);

    const GameEvent_Button button("hint", "spent");
    EXPECT_EQ(button.name + "/" + button.command, "hint/spent");
}

// A level built on the loading thread: it subscribes there and is destroyed there.
class LoadedLevel : public Tesk::Subscriber<Game_Update>, public Tesk::Subscriber<GameEvent_OnDlgTxtFinish> {
public:
    explicit LoadedLevel(std::atomic<int>& heard)
        : mHeard(heard)
    {
        Tesk::Generator<Game_Update>::Instance().Subscribe(this, 0);
        Tesk::Generator<GameEvent_OnDlgTxtFinish>::Instance().Subscribe(this, 0);
    }
    // Destroyed on the loading thread while the main thread sends: unhooked before its members go.
    ~LoadedLevel() override
    {
        // Done here because, once this body ends, the object is no longer a complete LoadedLevel
        // and a send from the other thread could still call OnEvent on it. The base is named in
        // each call since both bases have an UnsubscribeAll.
        Tesk::Subscriber<Game_Update>::UnsubscribeAll();
        Tesk::Subscriber<GameEvent_OnDlgTxtFinish>::UnsubscribeAll();
    }
    void OnEvent(Game_Update& event) override { mHeard += event.dt > 0 ? 1 : 0; }
    void OnEvent(GameEvent_OnDlgTxtFinish&) override { ++mHeard; }

private:
    std::atomic<int>& mHeard;
};

TEST(GameEventsTest, LevelsSubscribeOnTheLoadingThreadWhileTheMainThreadSends)
{
    std::atomic<int> heard { 0 };
    std::atomic<bool> loading { true };
    // Declared after heard so that the levels, which hold a reference to it, are destroyed first.
    // Only the loader thread touches the vector until the join.
    std::vector<std::unique_ptr<LoadedLevel>> kept;
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i) {
            auto level = std::make_unique<LoadedLevel>(heard);
            // Levels with an odd index stay in the local pointer and are destroyed at the end of
            // the turn, in the middle of the sends. Of 200 levels, 100 are kept.
            if (i % 2 == 0) {
                kept.push_back(std::move(level));
            }
        }
        loading = false;
    });
    while (loading) {
        Send(Game_Update { 0.02f });
        Send(GameEvent_OnDlgTxtFinish { "t1" });
    }
    loader.join();
    // How many events were heard during loading depends on timing, so the count starts again. One
    // update with a positive dt then adds exactly one for each kept level.
    heard = 0;
    Send(Game_Update { 0.02f });
    EXPECT_EQ(heard.load(), 100) << "only the levels kept still listen";
}

// Counts in a plain int: sends of one type from two threads must reach it one at a time.
class DoneCounter : public Tesk::Subscriber<GameEvent_setDone> {
public:
    DoneCounter() { Tesk::Generator<GameEvent_setDone>::Instance().Subscribe(this, 0); }
    // An increment reads, adds and writes back, so two dispatches running at once could lose a
    // count.
    void OnEvent(GameEvent_setDone&) override { ++count; }

    int count = 0;
};

TEST(GameEventsTest, SendsFromTheLoadingThreadAndTheMainThreadAreDispatchedOneAtATime)
{
    DoneCounter counter;
    constexpr int kEach = 2000;
    auto sendAll = [] {
        for (int i = 0; i < kEach; ++i) {
            Send(GameEvent_setDone("cellar.door", 0));
        }
    };
    std::thread loader(sendAll);
    sendAll();
    // The join comes before the count is read, so the loader's last increment is included: 2 *
    // 2000 = 4000.
    loader.join();
    EXPECT_EQ(counter.count, 2 * kEach);
}

} // namespace
