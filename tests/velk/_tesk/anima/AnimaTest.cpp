/*
 * Checks how playback turns into parameter values and who keeps an anima alive. An animator's
 * Update moves the controls of its queued animas and lets the animas write into the caller's
 * variable; here that is the control's mapped time plus an offset. Updates within one frame share
 * a single advance of a control, so NextFrame has to run before it can move again. References to
 * bound animas are held by the control and not by the animator, and the later tests destroy or
 * unbind the parties in different orders.
 */
#include "velk/_tesk/anima/Anima.h"

#include "platform/fake/FakeClock.h"

#include <gtest/gtest.h>

namespace {

using Tesk::AbstractAnimator;
using Tesk::AnimaControl;

// Produces its control's mapped time plus an offset, and counts evaluations.
class TimeAnima : public Tesk::AnimaOf<float> {
public:
    explicit TimeAnima(float offset = 0)
        : mOffset(offset)
    {
    }
    void GetValue(float& value) override
    {
        ++evaluations;
        value = GetControl()->mappedTime + mOffset;
    }
    bool Serialize(VFS::IOArchive&) override { return true; }

    int evaluations = 0;

private:
    float mOffset;
};

class AnimatorTest : public testing::Test {
protected:
    void NextFrame()
    {
        clock.Advance(20);
        TickAnimaClock();
    }

    // Declared first, so the clock exists before the control and the animator are created and is
    // destroyed after them.
    Plat::FakeClock clock { 1000 };
    boost::intrusive_ptr<AnimaControl> control { new AnimaControl(
        0, 10, ClampMode::Const, ClampMode::Const) };
    boost::intrusive_ptr<AbstractAnimator> animator { new AbstractAnimator };
};

TEST_F(AnimatorTest, EmptyOrIdleAnimatorWritesNothing)
{
    float value = -1;
    EXPECT_FALSE(animator->Update(0.1f, &value));
    boost::intrusive_ptr<TimeAnima> anima(new TimeAnima);
    anima->SetControl(control.get());
    animator->Add(*anima);
    // The anima is bound and added, but its control has never played, so nothing is evaluated and
    // the -1 stays.
    EXPECT_FALSE(animator->Update(0.1f, &value));
    EXPECT_FLOAT_EQ(value, -1);
}

TEST_F(AnimatorTest, SharedControlAdvancesOncePerFrameAndLastAnimaWins)
{
    boost::intrusive_ptr<TimeAnima> first(new TimeAnima(100));
    boost::intrusive_ptr<TimeAnima> second(new TimeAnima(200));
    first->SetControl(control.get());
    second->SetControl(control.get());
    AbstractAnimator other;
    animator->Add(*first);
    other.Add(*second);
    control->Play();
    NextFrame();
    float a = 0;
    float b = 0;
    EXPECT_TRUE(animator->Update(0.5f, &a));
    // Both animators drive the same control in one frame. The step of 0.5 counts once, giving
    // 100.5 and 200.5; a second advance would make this 201.
    EXPECT_TRUE(other.Update(0.5f, &b));
    EXPECT_FLOAT_EQ(a, 100.5f);
    EXPECT_FLOAT_EQ(b, 200.5f);

    // Two animas on one parameter: the one evaluated last gives the value.
    animator->Add(*second);
    NextFrame();
    EXPECT_TRUE(animator->Update(0.5f, &a));
    // The second step brings the control to 1. The first anima alone would give 101, but the
    // second is evaluated after it, so 201 remains.
    EXPECT_FLOAT_EQ(a, 201);
}

TEST_F(AnimatorTest, StoppedControlIsEvaluatedOnceMoreAndAfterRequeue)
{
    boost::intrusive_ptr<TimeAnima> anima(new TimeAnima);
    anima->SetControl(control.get());
    animator->Add(*anima);
    control->Play();
    float value = 0;
    NextFrame();
    EXPECT_TRUE(animator->Update(1, &value));
    control->Stop();
    NextFrame();
    EXPECT_TRUE(animator->Update(1, &value)); // the final value after the stop
    NextFrame();
    EXPECT_FALSE(animator->Update(1, &value));
    // Passing true queues the bound animas again. The control is still stopped, so the step of 1
    // is not added and the value is exactly 4.
    control->SetTime(4, true);
    NextFrame();
    EXPECT_TRUE(animator->Update(1, &value));
    EXPECT_FLOAT_EQ(value, 4);
    NextFrame();
    EXPECT_FALSE(animator->Update(1, &value));
}

TEST_F(AnimatorTest, ControlListOwnsItsAnimas)
{
    // A raw pointer leaves the control's reference as the only one, and neither adding to the
    // animator nor moving to another control changes the count. Once second is reset raw dangles,
    // so only the animator is asked after that.
    TimeAnima* raw = new TimeAnima;
    raw->SetControl(control.get());
    EXPECT_EQ(raw->RefCount(), 1);
    animator->Add(*raw);
    boost::intrusive_ptr<AnimaControl> second(new AnimaControl);
    raw->SetControl(second.get());
    EXPECT_EQ(raw->RefCount(), 1);
    EXPECT_EQ(raw->GetControl(), second.get());
    second.reset(); // the control's destruction unbinds and frees the anima, which leaves the queue
    EXPECT_TRUE(animator->IsEmpty());
}

TEST_F(AnimatorTest, AnimaOutlivingItsAnimatorForgetsIt)
{
    boost::intrusive_ptr<TimeAnima> anima(new TimeAnima);
    anima->SetControl(control.get());
    animator->Add(*anima);
    animator.reset();
    EXPECT_EQ(anima->GetAnimator(), nullptr);
    // Queueing has to work for an anima that no longer has an animator; lastPlaying still becomes
    // 1.
    control->QueueBoundAnimas();
    EXPECT_EQ(anima->lastPlaying, 1);
}

TEST_F(AnimatorTest, HandlerUnbindingDuringUpdateIsSafe)
{
    boost::intrusive_ptr<TimeAnima> anima(new TimeAnima);
    // The control holds the sole reference to other, so unbinding it in the handler frees it in
    // the middle of the update that has it queued.
    TimeAnima* other = new TimeAnima;
    anima->SetControl(control.get());
    other->SetControl(control.get());
    animator->Add(*anima);
    animator->Add(*other);
    struct Unbinder : Tesk::Subscriber<Tesk::AnimaEvent> {
        TimeAnima* victim;
        void OnEvent(Tesk::AnimaEvent& event) override
        {
            if (event.kind == Tesk::AnimaEvent::Stopped) {
                victim->SetControl(nullptr);
            }
        }
    } unbinder;
    unbinder.victim = other;
    control->Subscribe(&unbinder, 0);
    control->Play();
    NextFrame();
    float value = 0;
    EXPECT_TRUE(animator->Update(20, &value)); // crosses the range end: stop and wrap events
    // The step of 20 runs past the range 0 to 10 and Const holds the end, so the remaining anima
    // writes 10.
    EXPECT_FLOAT_EQ(value, 10);
}

} // namespace
