/*
 * Drives an AnimaControl through playing, stopping, stepping and loading, and checks its time and
 * the events it emits. Update advances by a given step directly, while Tick first compares the
 * shared animation clock with the value the control last saw. Tests that depend on that clock
 * therefore create a FakeClock and tick it before they construct the control. EventLog records
 * events from the moment it subscribes, so where it is created decides which events a test sees.
 */
#include "velk/_tesk/anima/AnimaControl.h"

#include "platform/fake/FakeClock.h"
#include "support/CaseName.h"
#include "velk/_tesk/anima/Anima.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/archive/LoaderXml.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using Tesk::AnimaControl;
using Tesk::AnimaEvent;

// Records the kinds a control emits.
class EventLog : public Tesk::Subscriber<AnimaEvent> {
public:
    explicit EventLog(AnimaControl& control) { control.Subscribe(this, 0); }
    void OnEvent(AnimaEvent& event) override { kinds.push_back(event.kind); }
    std::vector<int> kinds;
};

TEST(AnimaControlTest, ConstructionAndPlayStop)
{
    Plat::FakeClock clock(100);
    TickAnimaClock();
    // The constructor starts the time at the lower end of the range and records the current clock
    // value, hence 0.5 and 100 below.
    AnimaControl control(0.5f, 2, ClampMode::Looped, ClampMode::Const);
    EXPECT_FLOAT_EQ(control.time, 0.5f);
    EXPECT_FLOAT_EQ(control.mappedTime, 0.5f);
    EXPECT_FLOAT_EQ(control.playRate, 1);
    EXPECT_FALSE(control.IsPlaying());
    EXPECT_EQ(control.lastTick, 100u);

    EventLog log(control);
    // Calls that change nothing emit nothing: stopping a stopped control, playing a playing one
    // and repeating SetStopped(true) leave no trace, so six calls give three events.
    control.Stop();
    control.Play();
    control.Play();
    control.SetStopped(true);
    control.SetStopped(true);
    control.SetStopped(false);
    EXPECT_EQ(
        log.kinds, (std::vector<int> { AnimaEvent::Started, AnimaEvent::Stopped, AnimaEvent::Started }));
}

struct StepCase {
    ClampMode after;
    float rate;
    ClampMode before;
    std::vector<float> times; // time after each step of 0.4 s
    std::vector<int> events;
    bool playingAtEnd;
};

class AnimaControlStepTest : public testing::TestWithParam<StepCase> { };

TEST_P(AnimaControlStepTest, ThreeStepsOverRangeZeroToOne)
{
    const StepCase& c = GetParam();
    AnimaControl control(0, 1, c.before, c.after);
    control.playRate = c.rate;
    // Backward playback has to begin at the upper end; from 0 the first step would already leave
    // the range.
    if (c.rate < 0) {
        control.SetTime(1, false);
    }
    control.Play();
    // Subscribing after Play keeps the Started event out of the expected lists.
    EventLog log(control);
    std::vector<float> times;
    for (int step = 0; step < 3; ++step) {
        control.Update(0.4f);
        times.push_back(control.time);
        EXPECT_FLOAT_EQ(control.time, control.mappedTime);
    }
    ASSERT_EQ(times.size(), c.times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(times[i], c.times[i], 1e-5) << "step " << i;
    }
    EXPECT_EQ(log.kinds, c.events);
    EXPECT_EQ(control.IsPlaying(), c.playingAtEnd);
}

// The third step leaves the range in each case. Forward, 1.2 is held at 1 by Const, returns to 0
// with Once, and wraps to 0.2 with Looped, which alone goes on playing. Backward, -0.2 with Once
// returns to the starting end, which is then 1. Where playback ends, Stopped comes before Wrapped.
INSTANTIATE_TEST_SUITE_P(Modes, AnimaControlStepTest,
    testing::Values(StepCase { ClampMode::Const, 1, ClampMode::Const, { 0.4f, 0.8f, 1 },
                        { AnimaEvent::Stopped, AnimaEvent::Wrapped }, false },
        StepCase { ClampMode::Once, 1, ClampMode::Const, { 0.4f, 0.8f, 0 },
            { AnimaEvent::Stopped, AnimaEvent::Wrapped }, false },
        StepCase {
            ClampMode::Looped, 1, ClampMode::Const, { 0.4f, 0.8f, 0.2f }, { AnimaEvent::Wrapped }, true },
        StepCase { ClampMode::Const, -1, ClampMode::Once, { 0.6f, 0.2f, 1 },
            { AnimaEvent::Stopped, AnimaEvent::Wrapped }, false }),
    [](const testing::TestParamInfo<StepCase>& info) {
        const StepCase& c = info.param;
        return TestSupport::CaseName(ClampModeInfo().NameOf(int(c.before)), " to ",
            ClampModeInfo().NameOf(int(c.after)), " rate ", c.rate);
    });

TEST(AnimaControlTest, NoneKeepsTimeAndWrapsEveryStepAboveTheRange)
{
    AnimaControl control(0, 2, ClampMode::None, ClampMode::None);
    control.Play();
    // The time starts above the range of 0 to 2, so both steps, to 3.0 and 3.5, end outside it.
    // Each emits Wrapped, and None neither changes the time nor stops the control.
    control.SetTime(2.5f, false);
    EventLog log(control);
    EXPECT_TRUE(control.Update(0.5f));
    EXPECT_TRUE(control.Update(0.5f));
    EXPECT_FLOAT_EQ(control.time, 3.5f);
    EXPECT_EQ(log.kinds, (std::vector<int> { AnimaEvent::Wrapped, AnimaEvent::Wrapped }));
    EXPECT_TRUE(control.IsPlaying());
}

TEST(AnimaControlTest, TickAdvancesOncePerClockValue)
{
    Plat::FakeClock clock(1000);
    TickAnimaClock();
    AnimaControl control(0, 100, ClampMode::Const, ClampMode::Const);
    control.Play();
    control.Tick(0.5f); // same clock value as Play
    EXPECT_FLOAT_EQ(control.time, 0);
    clock.Advance(20);
    TickAnimaClock();
    control.Tick(0.5f);
    // The clock has not moved since the previous call, so this step is dropped; otherwise the time
    // would be 1.
    control.Tick(0.5f);
    EXPECT_FLOAT_EQ(control.time, 0.5f);
    clock.Advance(20);
    TickAnimaClock();
    // The control adds the step it is given, not the 20 ms the clock moved: 0.5 + 0.25 = 0.75.
    control.Tick(0.25f);
    EXPECT_FLOAT_EQ(control.time, 0.75f);
}

TEST(AnimaControlTest, AbsTimeUsesWallClockMilliseconds)
{
    Plat::FakeClock clock(0xFFFFFF00u); // the 32-bit counter wraps during the test
    TickAnimaClock();
    AnimaControl control(0, 100, ClampMode::Const, ClampMode::Const);
    control.absTime = true;
    control.Play();
    // From 0xFFFFFF00 the counter passes zero and stops at 250. Unsigned subtraction still gives
    // 256 + 250 = 506 ms, so the time becomes 0.506 and the step of 0.01 passed to Tick is
    // ignored.
    clock.Advance(0x100 + 250);
    TickAnimaClock();
    control.Tick(0.01f);
    EXPECT_NEAR(control.time, 0.506f, 1e-5);
}

TEST(AnimaControlTest, StoppedOrZeroStepOnlyRecordsTheClock)
{
    Plat::FakeClock clock(10);
    TickAnimaClock();
    AnimaControl control(0, 10, ClampMode::Const, ClampMode::Const);
    clock.Advance(5);
    TickAnimaClock();
    // The control was never played, so its time stays 0, yet lastTick moves from 10 to 15.
    control.Tick(1);
    EXPECT_FLOAT_EQ(control.time, 0);
    EXPECT_EQ(control.lastTick, 15u);
}

TEST(AnimaControlTest, HandlerMayRestartTheControlOnStop)
{
    AnimaControl control(0, 1, ClampMode::Const, ClampMode::Once);
    struct Restarter : Tesk::Subscriber<AnimaEvent> {
        void OnEvent(AnimaEvent& event) override
        {
            if (event.kind == AnimaEvent::Stopped) {
                // Play is called from inside Update, while the control is still handling the end
                // of its range.
                event.control->Play();
            }
        }
    } restarter;
    control.Subscribe(&restarter, 0);
    control.Play();
    // The step passes the end at 1, Once puts the time back to 0 and the control stops. The
    // handler's restart must survive the rest of Update, and the excess of 0.5 is not played.
    control.Update(1.5f);
    EXPECT_TRUE(control.IsPlaying());
    EXPECT_FLOAT_EQ(control.time, 0);
}

TEST(AnimaControlTest, ReadsSettingsAndRange)
{
    std::istringstream input("<Anima.Control PlayRate=\"2\" Time=\"0.5\" AbsTime=\"1\">"
                             "<Clamp>Looped , Const</Clamp><Range>0 , 2.5</Range></Anima.Control>");
    VFS::LoaderXml loader(input, "anims/door.xml");
    // Serialize reads the attributes and children of the current section, so the element must be
    // entered first.
    loader.EnterSection("Anima.Control");
    AnimaControl control;
    EXPECT_TRUE(control.Serialize(loader));
    EXPECT_FLOAT_EQ(control.playRate, 2);
    EXPECT_FLOAT_EQ(control.time, 0.5f);
    EXPECT_TRUE(control.absTime);
    EXPECT_EQ(static_cast<int>(control.range.clampBefore), static_cast<int>(ClampMode::Looped));
    EXPECT_FLOAT_EQ(control.range.hi, 2.5f);

    std::istringstream bare("<Anima.Control/>");
    VFS::LoaderXml bareLoader(bare, "anims/bare.xml");
    bareLoader.EnterSection("Anima.Control");
    AnimaControl defaults;
    // A value other than the default shows that a missing attribute resets the field to 1 instead
    // of leaving it alone. The result is still false, as the clamp and range elements are missing.
    defaults.playRate = 7;
    EXPECT_FALSE(defaults.Serialize(bareLoader));
    EXPECT_FLOAT_EQ(defaults.playRate, 1);
}

} // namespace
