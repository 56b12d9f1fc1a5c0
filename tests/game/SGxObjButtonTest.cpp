/*
 * Runs animation actions through a button and checks what they do to the one control registered as
 * "glow". A subscriber records each event the control sends, so the order of stops and starts is
 * checked along with the final time and rate. All steps share that control, so each begins from
 * the state the last one left.
 */
#include "game/SGxObjButton.h"

#include "velk/core/Events.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Writes down the kinds of the control's events (started, stopped, ...).
struct AnimaEvents : Tesk::Subscriber<Tesk::AnimaEvent> {
    void OnEvent(Tesk::AnimaEvent& event) override { kinds.push_back(event.kind); }

    std::vector<int> kinds;
};

AnimationAction Action(const char* id, const char* state, float rate, bool timeGiven, float time)
{
    AnimationAction action;
    action.id = id;
    action.state = state;
    action.play_rate = rate;
    action.time_given = timeGiven;
    action.time = time;
    return action;
}

TEST(SGxObjButtonTest, AnActionRetimesRestartsOrStopsTheControlOfItsId)
{
    SGxObjButton button;
    Tesk::AnimaControlPtr glow = new Tesk::AnimaControl(0, 10);
    button.mAnimaControls["glow"] = glow;
    AnimaEvents events;
    glow->Subscribe(&events, 0);

    button.RunAnimationAction(Action("glow", "play", 2.0f, true, 3.0f));
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_EQ(glow->time, 3.0f);
    EXPECT_EQ(glow->playRate, 2.0f);
    EXPECT_EQ(events.kinds, std::vector<int> { Tesk::AnimaEvent::Started });

    // Moves off 3 so that a kept position can be told from the old start time and from the unused
    // -1 passed below.
    glow->SetTime(7.0f, false);
    button.RunAnimationAction(Action("glow", "play", 1.0f, false, -1.0f));
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_EQ(glow->time, 7.0f) << "no time given: from where it is";
    EXPECT_EQ(events.kinds,
        (std::vector<int> {
            Tesk::AnimaEvent::Started, Tesk::AnimaEvent::Stopped, Tesk::AnimaEvent::Started }))
        << "a running control is stopped, then started";

    button.RunAnimationAction(Action("glow", "stop", 0.5f, true, 1.0f));
    EXPECT_FALSE(glow->IsPlaying());
    EXPECT_EQ(glow->time, 1.0f);
    EXPECT_EQ(glow->playRate, 0.5f);

    button.RunAnimationAction(Action("missing", "play", 1.0f, true, 0.0f));
    EXPECT_FALSE(glow->IsPlaying());
    // Three kinds before the stop plus its own make four, so the action for "missing" added none.
    EXPECT_EQ(events.kinds.size(), 4u);
}

} // namespace
