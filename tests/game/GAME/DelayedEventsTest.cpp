/*
 * Checks how a queue of delayed skip point events holds records back and releases them. A
 * subscriber hands each event it hears to the queue, which either calls the handler at once or
 * keeps the record. Each frame step moves the fake clock and gives the queue the seconds passed,
 * and the tests then compare the names handled, in order, with the records left.
 */
#include "game/GAME/DelayedEvents.h"

#include "game/GAME/GameEvents.h"
#include "platform/Clock.h"
#include "platform/fake/FakeClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A level's skip points: handled at once, or queued until their delay has run out. Handling
// "chain" sends another skip point for "next" with a delay of 0.1 s from inside the walk.
class SkipPoints : public Tesk::Subscriber<GameEvent_SkipPoint> {
public:
    SkipPoints() { Tesk::Generator<GameEvent_SkipPoint>::Instance().Subscribe(this, 0); }
    void OnEvent(GameEvent_SkipPoint& event) override
    {
        queue.Receive(event, [this](GameEvent_SkipPoint& due) { Handle(due); });
    }

    // One frame of the level on the fake clock.
    void Update()
    {
        const std::uint32_t now = Plat::NowMs();
        // Milliseconds become seconds, the unit of the delays: a step of 250 gives 0.25. The
        // subtraction is unsigned, so it stays right when the counter wraps.
        const float dt = static_cast<float>(now - last) / 1000.0f;
        last = now;
        queue.Update(dt, [this](GameEvent_SkipPoint& due) { Handle(due); });
    }

    void Handle(GameEvent_SkipPoint& due)
    {
        handled.push_back(due.level_name);
        if (due.level_name == "chain") {
            Send(GameEvent_SkipPoint { "next", 0.1f });
        } else if (due.level_name == "reset") {
            // Clears the records while Update is still walking them, so the walk has to cope with
            // a list that shrinks under it.
            queue.Records().clear();
        }
    }

    DelayedEvents<GameEvent_SkipPoint> queue;
    std::vector<std::string> handled;
    std::uint32_t last = Plat::NowMs();
};

class DelayedEventsTest : public ::testing::Test {
protected:
    // Advances the fake clock by ms and runs one level frame.
    void Frame(std::uint32_t ms)
    {
        clock.Advance(ms);
        level.Update();
    }

    // Has to come before level: members are built in this order, and level reads Plat::NowMs()
    // while it is built.
    Plat::FakeClock clock;
    SkipPoints level;
};

TEST_F(DelayedEventsTest, NoDelayIsHandledDuringTheSend)
{
    Send(GameEvent_SkipPoint { "now", 0 });
    Send(GameEvent_SkipPoint { "past", -1 });
    EXPECT_EQ(level.handled, (std::vector<std::string> { "now", "past" }));
    EXPECT_TRUE(level.queue.Records().empty());
}

TEST_F(DelayedEventsTest, HalfASecondIsHandledInTheFirstUpdateAfterIt)
{
    Send(GameEvent_SkipPoint { "half", 0.5f });
    EXPECT_TRUE(level.handled.empty());
    Frame(250);
    EXPECT_TRUE(level.handled.empty());
    // 250 + 250 ms make 0.5 s, all exact in float, so the delay ends at exactly zero, and zero
    // counts as due.
    Frame(250);
    EXPECT_EQ(level.handled, (std::vector<std::string> { "half" }));
    EXPECT_TRUE(level.queue.Records().empty());
    Frame(250);
    EXPECT_EQ(level.handled.size(), 1u) << "handled once";
}

TEST_F(DelayedEventsTest, RecordsRunningOutTogetherAreHandledInQueueOrder)
{
    Send(GameEvent_SkipPoint { "first queued", 0.4f });
    Send(GameEvent_SkipPoint { "second queued", 0.2f });
    Send(GameEvent_SkipPoint { "later", 2.0f });
    // After 0.5 s both 0.4 and 0.2 are used up, and queue order decides, not which ran out first.
    // The third keeps 2.0 - 0.5 = 1.5.
    Frame(500);
    EXPECT_EQ(level.handled, (std::vector<std::string> { "first queued", "second queued" }));
    ASSERT_EQ(level.queue.Records().size(), 1u);
    EXPECT_FLOAT_EQ(level.queue.Records().front().delay, 1.5f);
}

TEST_F(DelayedEventsTest, ARecordQueuedDuringTheWalkWaitsForTheNextUpdate)
{
    Send(GameEvent_SkipPoint { "chain", 0.1f });
    // One second is far more than the 0.1 s of the record sent by the handler, so a walk that took
    // in new records would handle it in this same frame.
    Frame(1000);
    EXPECT_EQ(level.handled, (std::vector<std::string> { "chain" }));
    ASSERT_EQ(level.queue.Records().size(), 1u);
    EXPECT_FLOAT_EQ(level.queue.Records().front().delay, 0.1f)
        << "no time taken off in the walk that queued it";
    Frame(100);
    EXPECT_EQ(level.handled, (std::vector<std::string> { "chain", "next" }));
    EXPECT_TRUE(level.queue.Records().empty());
}

TEST_F(DelayedEventsTest, AHandlerMayEmptyTheQueueDuringTheWalk)
{
    Send(GameEvent_SkipPoint { "reset", 0.1f });
    Send(GameEvent_SkipPoint { "dropped", 0.1f });
    // Both records are due after 0.2 s, but the first one clears the queue before the walk reaches
    // the second.
    Frame(200);
    EXPECT_EQ(level.handled, (std::vector<std::string> { "reset" }));
    EXPECT_TRUE(level.queue.Records().empty());
}

} // namespace
