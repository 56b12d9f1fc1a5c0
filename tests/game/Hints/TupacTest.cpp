/*
 * Checks the timing of tips and what showing a tip does. The timer is driven by explicit time
 * steps, so its limits can be tested exactly. For the display, a subscriber stands in for the belt
 * pack and counts requests, which a tip must not send.
 */
#include "game/Hints/Tupac.h"

#include "game/Hints/TwoHintPoints.h"
#include "game/Profile/PendingEvents.h"
#include "velk/core/Events.h"

#include <gtest/gtest.h>

namespace {

TEST(TupacTest, TheFirstTipComesAfterTheFirstDelayAndLaterOnesAfterEachPeriod)
{
    Tupac tupac;
    tupac.SetTipTimes(2.0f, 1.0f);
    EXPECT_FALSE(tupac.TickTipTimer(1.0f));
    EXPECT_FALSE(tupac.TickTipTimer(1.0f)); // exactly the delay is not past it
    EXPECT_TRUE(tupac.TickTipTimer(0.5f));
    // The count restarts at 0 after a tip: 0.5 + 0.5 = 1.0 is not past the period of 1, and 1.25
    // is.
    EXPECT_FALSE(tupac.TickTipTimer(0.5f));
    EXPECT_FALSE(tupac.TickTipTimer(0.5f));
    EXPECT_TRUE(tupac.TickTipTimer(0.25f));

    // A hint request starts the count again, but with the repeat period.
    EXPECT_FALSE(tupac.TickTipTimer(0.75f));
    tupac.ResetTipTimer();
    // Without the reset the count would be 0.75 + 1.0 = 1.75 and a tip would come here.
    EXPECT_FALSE(tupac.TickTipTimer(1.0f));
    EXPECT_TRUE(tupac.TickTipTimer(0.25f));
}

// Counts reveal requests sent to the belt packs.
class RevealCounter : public Tesk::Subscriber<GameEvent_BeltPack> {
public:
    RevealCounter() { Tesk::Generator<GameEvent_BeltPack>::Instance().Subscribe(this, 0); }
    void OnEvent(GameEvent_BeltPack& event) override
    {
        ++count;
        event.delay = 5;
    }
    int count = 0;
};

TEST(TupacTest, ATipOnlyBurstsAtTheTargetWithoutAskingTheBeltPack)
{
    RevealCounter packs;
    Tupac tupac;
    boost::intrusive_ptr<TwoHintPoints> point(new TwoHintPoints("level.drawer", 400, 300, 40, 30));
    point->SetSecondName("BeltPack.key");
    point->ResolveSecond({ HintPointPtr(new HintPoint("BeltPack.key", 100, 700, 60, 60, true)) });

    tupac.Show({ point });
    EXPECT_EQ(packs.count, 0);
    EXPECT_EQ(tupac.GetState(), Hint::kEndEffect);
    // A request would have been answered with a delay of 5; a pending start of 0 shows that
    // nothing waits for one.
    EXPECT_EQ(tupac.GetPendingStart(), 0.0f);
    tupac.Update(0.5f);
    EXPECT_TRUE(tupac.IsIdle());
}

} // namespace
