/*
 * Runs Hint through its phases with fixed time steps: a start effect at the source, a flight of
 * the track effect to the target, an end effect there, then idle. Show begins the sequence, Update
 * advances it and Stop clears it. Each particle definition has its own rate, so the rate read back
 * from an effect tells which definition it was made from. The fixture replaces the global
 * definition source for the length of each test, and a small subscriber stands in for the belt
 * pack.
 */
#include "game/Hints/Hint.h"

#include "game/Hints/TwoHintPoints.h"
#include "game/Profile/PendingEvents.h"
#include "game/Settings/GameSettings.h"
#include "support/RateDefinitions.h"
#include "velk/core/Events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A belt pack that answers the hint's reveal request with a fixed wait.
class BeltPack : public Tesk::Subscriber<GameEvent_BeltPack> {
public:
    explicit BeltPack(float wait)
        : wait(wait)
    {
        // Subscribing here means a pack must exist before Show is called, or its answer does not
        // reach the hint.
        Tesk::Generator<GameEvent_BeltPack>::Instance().Subscribe(this, 0);
    }
    // The event arrives by reference, so the delay written here is what the sender reads after
    // emitting. The copy is stored first and shows the request as it was sent.
    void OnEvent(GameEvent_BeltPack& event) override
    {
        requests.push_back(event);
        event.delay = wait;
    }

    // Public so that a test can change the answer between two hints.
    float wait;
    std::vector<GameEvent_BeltPack> requests;
};

HintPointPtr Point(int kind, int x, int y, int width = 20, int height = 10)
{
    HintPointPtr point(new HintPoint("level.obj", x, y, width, height, true));
    point->SetKind(kind);
    return point;
}

// A two-point hint at the target whose item is the resolved second point at the source.
HintPointPtr TwoPoints(const std::string& item, int sourceX, int sourceY, int targetX, int targetY)
{
    boost::intrusive_ptr<TwoHintPoints> point(new TwoHintPoints("level.drawer", targetX, targetY, 40, 30));
    point->SetSecondName(item);
    // Resolved at once, since an unresolved two-point hint is not shown. The item's 60 x 60
    // rectangle later gives the size of the start effect.
    point->ResolveSecond({ HintPointPtr(new HintPoint(item, sourceX, sourceY, 60, 60, true)) });
    return point;
}

// A missing effect yields -1, which equals none of the rates defined below, so a comparison fails
// instead of dereferencing null.
float Rate(const Tesk::SGxPSysPtr& effect)
{
    return effect ? effect->definition.rate.rate : -1.0f;
}

// Full width and height of an effect's emitter.
std::pair<float, float> EmitterSize(const Tesk::SGxPSysPtr& effect)
{
    const TVector2<float> half = effect->definition.emitter.shape->GetHalfSize();
    return { half.x * 2, half.y * 2 };
}

class HintTest : public ::testing::Test {
protected:
    // The setter returns the source that was active before; the destructor puts it back, so other
    // tests do not keep a pointer to this fixture's member.
    HintTest() { previous = SetPSystemResourceSource(&definitions); }
    ~HintTest() override
    {
        SetPSystemResourceSource(previous);
        // Resets the settings too, as one test changes the hint radius globally.
        GameSettings::SetCurrent({});
    }

    void UseLevelDefinitions(Hint& hint)
    {
        // The order is track, start, end, jump, which is not the order in which the phases run.
        hint.SetParticleDefs(definitions.GetParticleSystem("track"), definitions.GetParticleSystem("start"),
            definitions.GetParticleSystem("end"), definitions.GetParticleSystem("jump"));
    }

    static void Run(Hint& hint, float seconds, float step = 0.125f)
    {
        // Steps of 0.125 add up without rounding error, so the number of updates is exact: 0.375 s
        // gives three, 0.5 s gives four.
        for (float t = 0; t < seconds; t += step) {
            hint.Update(step);
        }
    }

    // The defaults by id, and four more that a level would hand over; endless until finished.
    TestSupport::RateDefinitions definitions {
        { { "PS_HINT_TRACK", 1 }, { "PS_HINT_SIMPLE", 2 }, { "PS_HINT_KEY", 3 }, { "PS_HINT_JUMP", 4 },
            { "track", 11 }, { "start", 12 }, { "end", 13 }, { "jump", 14 } },
        -1
    };
    PSystemResourceSource* previous = nullptr;
};

TEST_F(HintTest, AHintRunsStartFlightAndEndAndStopClearsEverything)
{
    Hint hint(false);
    UseLevelDefinitions(hint);
    hint.Show({ TwoPoints("level.key", 100, 300, 400, 300) });
    ASSERT_EQ(hint.GetState(), Hint::kStartEffect);
    const Tesk::SGxPSysPtr start = hint.GetStartEffect();
    EXPECT_EQ(Rate(start), 12.0f);
    EXPECT_EQ(start->position.x, 100.0f);
    EXPECT_EQ(EmitterSize(start), std::make_pair(60.0f, 60.0f));

    // The start phase lasts 0.5 s: three updates stay within it and the fourth begins the flight.
    Run(hint, 0.375f);
    EXPECT_EQ(hint.GetState(), Hint::kStartEffect);
    hint.Update(0.125f);
    ASSERT_EQ(hint.GetState(), Hint::kFlight);
    EXPECT_TRUE(start->finished);
    const Tesk::SGxPSysPtr track = hint.GetTrackEffect();
    EXPECT_EQ(Rate(track), 11.0f);
    EXPECT_EQ(EmitterSize(track), std::make_pair(5.0f, 5.0f));

    // 300 pixels in steps of 37.5625: the seventh step comes within one step of the target.
    Run(hint, 0.75f);
    EXPECT_EQ(hint.GetState(), Hint::kFlight);
    // Six steps have covered 225.375 pixels. The seventh reaches 262.9375 and leaves 37.0625, less
    // than one step of 37.5625, so the flight ends.
    hint.Update(0.125f);
    ASSERT_EQ(hint.GetState(), Hint::kEndEffect);
    EXPECT_TRUE(track->finished);
    const Tesk::SGxPSysPtr end = hint.GetEndEffect();
    EXPECT_EQ(Rate(end), 13.0f);
    EXPECT_EQ(end->position.x, 400.0f);
    EXPECT_EQ(EmitterSize(end), std::make_pair(40.0f, 30.0f));

    // The end phase also takes 0.5 s, but it only ends the state; the effect itself stays in the
    // group.
    Run(hint, 0.5f);
    EXPECT_TRUE(hint.IsIdle());
    EXPECT_TRUE(hint.GetEffectsGroup()->Contains(end.get())); // runs on until the next stop

    hint.Stop();
    EXPECT_EQ(hint.GetEffectsGroup()->GetChildCount(), 0);
    // The test still holds the effect, so it can see that Stop both finished it and took away its
    // endless flag.
    EXPECT_TRUE(end->finished);
    EXPECT_FALSE(end->endless);
}

TEST_F(HintTest, FlightStepsAlongTheLongerAxis)
{
    struct Case {
        const char* name;
        int sourceX, sourceY, targetX, targetY;
        float x, y; // after one step of 0.25 s (75.125 pixels)
        int state;
    };
    // The longer axis moves the full 75.125 pixels and the other in proportion: from (0, 0) to
    // (400, 100) y moves 75.125 * 100 / 400, a quarter of it. Equal y values would divide by zero,
    // so that row guards against a position that is not a number.
    const Case cases[] = {
        { "same y: infinite slope, no move in y", 100, 300, 400, 300, 175.125f, 300.0f, Hint::kFlight },
        { "wide", 0, 0, 400, 100, 75.125f, 75.125f / 4, Hint::kFlight },
        { "tall", 0, 0, 100, 400, 75.125f / 4, 75.125f, Hint::kFlight },
        { "leftwards and up", 400, 400, 0, 300, 400 - 75.125f, 400 - 75.125f / 4, Hint::kFlight },
        { "source on the target arrives at once", 250, 250, 250, 250, 250.0f, 250.0f, Hint::kEndEffect },
        { "within one step counts as arrived", 0, 0, 50, 10, 0.0f, 0.0f, Hint::kEndEffect },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hint hint(false);
        hint.Show({ TwoPoints("level.key", c.sourceX, c.sourceY, c.targetX, c.targetY) });
        // Uses up the start phase exactly, so the track has not moved yet when the single update
        // below is measured.
        Run(hint, 0.5f);
        ASSERT_EQ(hint.GetState(), Hint::kFlight);
        const Tesk::SGxPSysPtr track = hint.GetTrackEffect();
        // One update of 0.25 s rather than two of 0.125 s, because the distance that counts as
        // arrived grows with the step: 50 pixels is within 75.125.
        hint.Update(0.25f);
        EXPECT_EQ(hint.GetState(), c.state);
        if (c.state == Hint::kFlight) {
            EXPECT_FLOAT_EQ(track->position.x, c.x);
            EXPECT_FLOAT_EQ(track->position.y, c.y);
        }
    }
}

TEST_F(HintTest, KindsChooseTheirEffectAndTheRadiusScalesThem)
{
    GameSettings settings;
    settings.HintRadius = 2.0f;
    GameSettings::SetCurrent(settings);
    Hint hint(false);

    // Jump and target hints add an effect but start no phases, so the hint stays idle. The plain
    // point adds nothing, hence one child in each group.
    hint.Show({ Point(HintPoint::kJump, 10, 20), Point(HintPoint::kTarget, 30, 40),
        Point(HintPoint::kPlain, 1, 1) });
    EXPECT_TRUE(hint.IsIdle());
    ASSERT_EQ(hint.GetIndicatorGroup()->GetChildCount(), 1);
    ASSERT_EQ(hint.GetEffectsGroup()->GetChildCount(), 1);
    const Tesk::SGxPSysPtr jump(
        dynamic_cast<Tesk::SGxPSys*>(hint.GetIndicatorGroup()->GetChildren()[0].get()));
    EXPECT_EQ(Rate(jump), 4.0f);
    // The point is 20 x 10 and the radius of 2 doubles it to 40 x 20.
    EXPECT_EQ(EmitterSize(jump), std::make_pair(40.0f, 20.0f));
    const Tesk::SGxPSysPtr target(
        dynamic_cast<Tesk::SGxPSys*>(hint.GetEffectsGroup()->GetChildren()[0].get()));
    EXPECT_EQ(Rate(target), 2.0f);
    EXPECT_EQ(target->position.x, 30.0f);

    // An object hint without the button's spot bursts at the target at once.
    hint.Show({ Point(HintPoint::kObject, 500, 400) });
    EXPECT_EQ(hint.GetState(), Hint::kEndEffect);
    EXPECT_EQ(Rate(hint.GetEndEffect()), 3.0f);
    EXPECT_EQ(EmitterSize(hint.GetEndEffect()), std::make_pair(40.0f, 20.0f));

    // From the spot it starts there, at the spot's own size.
    Hint fromSpot(true);
    fromSpot.Show({ Point(HintPoint::kObject, 500, 400) });
    EXPECT_EQ(fromSpot.GetState(), Hint::kStartEffect);
    EXPECT_EQ(fromSpot.GetSource().x, 52.0f);
    EXPECT_EQ(fromSpot.GetSource().y, 718.0f);
    EXPECT_EQ(EmitterSize(fromSpot.GetStartEffect()), std::make_pair(100.0f, 100.0f));
}

TEST_F(HintTest, MissingDefinitionsSkipTheirNodesButThePhasesRun)
{
    Hint hint(false);
    // Null definitions take the place of the defaults, so no effect can be created.
    hint.SetParticleDefs(nullptr, nullptr, nullptr, nullptr);
    hint.Show({ Point(HintPoint::kJump, 10, 20), TwoPoints("level.key", 0, 0, 100, 100) });
    // The phases depend on time and not on the effects: the start still takes its 0.5 s.
    EXPECT_EQ(hint.GetState(), Hint::kStartEffect);
    Run(hint, 0.5f);
    EXPECT_EQ(hint.GetState(), Hint::kFlight);
    hint.Update(0.125f); // no track: the flight ends at once
    EXPECT_TRUE(hint.IsIdle());
    EXPECT_EQ(hint.GetEffectsGroup()->GetChildCount() + hint.GetIndicatorGroup()->GetChildCount(), 0);

    // A two-point hint whose item was never found is not shown.
    boost::intrusive_ptr<TwoHintPoints> unresolved(new TwoHintPoints("level.drawer", 10, 10, 5, 5));
    hint.Show({ unresolved });
    EXPECT_TRUE(hint.IsIdle());
}

TEST_F(HintTest, ABeltPackItemWaitsForThePackAndStopCancelsTheWait)
{
    BeltPack pack(0.25f);
    Hint hint(false);
    hint.Show({ TwoPoints("BeltPack.key.old", 300, 700, 400, 300) });
    ASSERT_EQ(pack.requests.size(), 1u);
    EXPECT_EQ(static_cast<int>(pack.requests[0].action), 0);
    EXPECT_EQ(pack.requests[0].bp_number, -1);
    // Only the leading "BeltPack." is cut off; later dots stay part of the id.
    EXPECT_EQ(pack.requests[0].id, "key.old");
    // During the wait the hint reports idle, so IsIdle alone does not tell a pending start from
    // none.
    EXPECT_TRUE(hint.IsIdle());
    hint.Update(0.125f);
    EXPECT_TRUE(hint.IsIdle());
    // Two updates of 0.125 s use up the pack's 0.25 s, and the start effect follows in the same
    // update.
    hint.Update(0.125f);
    EXPECT_EQ(hint.GetState(), Hint::kStartEffect);
    EXPECT_EQ(hint.GetStartEffect()->position.y, 700.0f);

    // A stop while the pack slides in leaves nothing to start later.
    hint.Stop();
    hint.Show({ TwoPoints("BeltPack.key", 300, 700, 400, 300) });
    hint.Stop();
    // Runs well past the 0.25 s wait, so a start that was merely delayed would show up here.
    Run(hint, 1.0f);
    EXPECT_TRUE(hint.IsIdle());
    EXPECT_EQ(hint.GetEffectsGroup()->GetChildCount(), 0);

    // An open pack answers 0: the start comes at once; other names never ask the pack.
    pack.wait = 0;
    hint.Show({ TwoPoints("BeltPack.key", 300, 700, 400, 300) });
    EXPECT_EQ(hint.GetState(), Hint::kStartEffect);
    hint.Stop();
    hint.Show({ TwoPoints("BeltPacks.key", 300, 700, 400, 300), TwoPoints("yard.key", 1, 1, 2, 2) });
    // The three requests come from the three "BeltPack." hints above. "BeltPacks.key" adds none,
    // because the dot belongs to the prefix.
    EXPECT_EQ(pack.requests.size(), 3u);
    EXPECT_EQ(hint.GetState(), Hint::kStartEffect);
}

} // namespace
