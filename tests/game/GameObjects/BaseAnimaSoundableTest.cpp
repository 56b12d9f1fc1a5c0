/*
 * Exercises a widget's named entries, each a list of animations and sounds, from loading through
 * to the widget's end. Entries come from XML or straight from AddEntry. BindAnimations must then
 * connect their ids to controls found in a scene before Play can move them. Play acts on
 * animations at once, while delayed sounds wait for the widget's Update, which also drops finished
 * sounds from their lists. Fades follow Tick, not the widget's Update, so the tests advance the
 * two clocks separately.
 */
#include "game/GameObjects/BaseAnimaSoundable.h"

#include "ObjectSoundFixture.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/scene/SGxNode.h"

#include <sstream>

namespace {

using Tesk::AnimaControl;
using Tesk::AnimaControlPtr;

class BaseAnimaSoundableTest : public ObjectSoundFixture {
protected:
    // Each control sits under a name node, because binding finds controls by that name and not by
    // the variable.
    BaseAnimaSoundableTest()
    {
        scene->AddChild(new Tesk::SGxName(new Tesk::SGxAnimaControl(nullptr, wave), "wave"));
        scene->AddChild(new Tesk::SGxName(new Tesk::SGxAnimaControl(nullptr, spin), "spin"));
    }

    // Wraps the entries in a Button section, which must be entered before the widget reads from
    // the loader. The name "hud.hint" is what log messages use for the widget. A failed assertion
    // here leaves only this helper, so the calling test goes on.
    void Load(const std::string& entries)
    {
        std::istringstream input("<Button>" + entries + "</Button>");
        VFS::LoaderXml loader(input, "guis/button.xml");
        ASSERT_TRUE(loader.EnterSection("Button"));
        widget->Load(loader, "hud.hint");
        loader.LeaveSection();
    }

    // The entry must exist and hold that index: GetSounds gives null for an entry without sounds,
    // and nothing is checked here.
    SoundProp& Prop(const char* entry, std::size_t index = 0) { return (*widget->GetSounds(entry))[index]; }

    AnimaControlPtr wave { new AnimaControl(0.0f, 4.0f) };
    AnimaControlPtr spin { new AnimaControl(0.0f, 1.0f) };
    Tesk::SGxNodePtr sceneNode { new Tesk::SGxVecGroup };
    // Members are initialised in the order they are declared, so this has to stay below sceneNode,
    // whose group it points to.
    Tesk::SGxVecGroup* scene { static_cast<Tesk::SGxVecGroup*>(sceneNode.get()) };
    // Held by pointer so that a test can destroy the widget while voices and the manager live on.
    std::unique_ptr<BaseAnimaSoundable> widget { new BaseAnimaSoundable };
};

TEST_F(BaseAnimaSoundableTest, LoadReadsEntriesAnimationsAndSounds)
{
    Load(R"(<MouseEnter>
        <Animation id="wave" state="play" play_rate="2" time="0.5" delay="1" play_rate_changed="true"/>
        <Animation id="spin"/>
        <Sound path="surf" looped="true" volume="0.2,0.6" pan="-0.5" pitch="1,3" fade_in="1" delay="0.25"/>
        <Sound path="gulls" state="stop" fade_out="2"/>
      </MouseEnter>
      <MouseLeave><Sound path="surf"/></MouseLeave>
      <MouseLeave><Sound path="gulls"/><Sound path="creak"/></MouseLeave>)");
    ASSERT_NE(widget->GetSounds("MouseEnter"), nullptr);
    EXPECT_EQ(widget->GetSounds("MouseDown"), nullptr);
    ASSERT_EQ(widget->GetSounds("MouseLeave")->size(), 2u) << "the later entry replaces the earlier";
    EXPECT_EQ(Prop("MouseLeave").path, "gulls");

    const SoundProp& surf = Prop("MouseEnter");
    EXPECT_TRUE(surf.looped);
    EXPECT_EQ(surf.state, 1);
    EXPECT_EQ(surf.volume.min, 0.2f);
    EXPECT_EQ(surf.volume.max, 0.6f);
    EXPECT_EQ(surf.pan.min, -0.5f);
    EXPECT_EQ(surf.pan.max, -2.0f) << "one value: no range";
    // Two pitch values set this flag. Pitch needs one because a negative maximum is a valid pitch
    // and cannot mark "no range".
    EXPECT_TRUE(surf.pitch_rand);
    EXPECT_EQ(surf.fade_in, 1.0f);
    EXPECT_EQ(surf.time_delay, 0.25f);
    EXPECT_NE(surf.resource, nullptr);
    const SoundProp& gulls = Prop("MouseEnter", 1);
    EXPECT_EQ(gulls.state, 0);
    EXPECT_FALSE(gulls.looped);
    EXPECT_EQ(gulls.fade_out, 2.0f);
    EXPECT_EQ(gulls.pan_coeff, 1.0f);

    widget->BindAnimations(scene);
    // No Update follows: state, rate and start time must all be applied by Play itself.
    widget->Play("MouseEnter");
    EXPECT_TRUE(wave->IsPlaying());
    EXPECT_EQ(wave->playRate, 2.0f);
    EXPECT_EQ(wave->time, 0.5f);
    EXPECT_FALSE(spin->IsPlaying()) << "state absent: stop";
    EXPECT_EQ(spin->playRate, 0.0f) << "play_rate absent: 0";
}

TEST_F(BaseAnimaSoundableTest, BadSoundValuesAreLoggedNamingTheWidget)
{
    Load(R"(<Init>
        <Sound path="surf" volume="loud" pitch="90" fade_in="soon"/>
        <Sound path="nowhere"/>
        <Sound path="gulls" volume="0.9,0.1" pan="-4,4"/>
      </Init>)");
    const SoundProp& surf = Prop("Init");
    EXPECT_EQ(surf.volume.min, 1.0f) << "the default stays";
    EXPECT_EQ(surf.pitch.min, 24.0f) << "clamped";
    EXPECT_EQ(surf.fade_in, 0.0f);
    // A sound that fails to load still takes its place in the entry, so "gulls" stays at index 2.
    EXPECT_EQ(Prop("Init", 1).resource, nullptr);
    const SoundProp& gulls = Prop("Init", 2);
    EXPECT_EQ(gulls.volume.min, 0.1f);
    EXPECT_EQ(gulls.volume.max, 0.9f);
    EXPECT_EQ(gulls.pan.min, -1.0f);
    EXPECT_EQ(gulls.pan.max, 1.0f);
    const std::string text = LogText();
    for (const char* line : {
             "hud.hint: sound 'surf': volume 'loud' is not a number: the default is kept",
             "hud.hint: sound 'surf': fade_in 'soon' is not a number",
             "hud.hint: sound 'surf': pitch out of range: clamped",
             "hud.hint: sound './sounds/nowhere' cannot be loaded: it stays silent",
             "hud.hint: sound 'gulls': volume range given high end first: turned round",
             "hud.hint: sound 'gulls': pan out of range: clamped",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }

    widget->Play("Init");
    // Even an update of zero seconds clears out sounds that have nothing to play.
    widget->Update(0.0f);
    EXPECT_EQ(Prop("Init", 1).sounds.size(), 0u) << "the silent sound left its list";
    EXPECT_EQ(Prop("Init").sounds.size(), 1u);
}

TEST_F(BaseAnimaSoundableTest, BindingKeepsTheFirstControlAndSkipsUnknownIds)
{
    widget->AddEntry("Init", { { "wave" }, { "ghost" } }, {});
    Tesk::SGxNodePtr otherNode(new Tesk::SGxVecGroup);
    AnimaControlPtr other(new AnimaControl(0.0f, 1.0f));
    static_cast<Tesk::SGxVecGroup*>(otherNode.get())
        ->AddChild(new Tesk::SGxName(new Tesk::SGxAnimaControl(nullptr, other), "wave"));

    widget->BindAnimations(scene);
    // "wave" is already bound, so this single bind must leave the first control in place. Only
    // BindAnimations starts afresh.
    widget->BindAnimation("wave", otherNode.get());
    EXPECT_EQ(widget->GetBinding("wave"), wave.get());
    EXPECT_EQ(widget->GetBinding("ghost"), nullptr);
    widget->BindAnimations(otherNode.get());
    EXPECT_EQ(widget->GetBinding("wave"), other.get()) << "binding all again forgets the old ones";
    // "ghost" still has no control, so Play has to pass over it. The "wave" entry has no state,
    // which leaves its control stopped.
    widget->Play("Init");
    EXPECT_FALSE(other->IsPlaying());
}

TEST_F(BaseAnimaSoundableTest, SetProgressTable)
{
    BaseAnimaSoundable::Animation timed { "wave" };
    timed.state = "play";
    timed.time = 0.0f;
    // This flag, not the value of time, decides whether a seek happens: a given time of 0 still
    // counts as given.
    timed.time_given = true;
    BaseAnimaSoundable::Animation untimed { "spin" };
    untimed.state = "play";
    widget->AddEntry("Filling", { timed, untimed }, {});
    widget->BindAnimations(scene);
    // A start away from 0 makes an unwanted seek visible.
    spin->SetTime(0.3f, false);

    // The rate is the control's length over the duration, and the time is the length times
    // progress over duration. For wave, of length 4, progress 1 of 2 gives rate 4 / 2 = 2 and time
    // 4 × 1 / 2 = 2. For spin, of length 1, the rate is 0.5. The last row repeats the values of
    // the one before, so the rows must run in this order.
    const struct {
        float progress, duration;
        float waveRate, waveTime;
        float spinRate, spinTime;
    } cases[] = {
        { 1.0f, 2.0f, 2.0f, 2.0f, 0.5f, 0.3f }, { 3.0f, 4.0f, 1.0f, 3.0f, 0.25f, 0.3f },
        { 1.0f, 0.0f, 1.0f, 3.0f, 0.25f, 0.3f }, // no duration: nothing changes
    };
    for (const auto& c : cases) {
        widget->SetProgress("Filling", c.progress, c.duration);
        EXPECT_FLOAT_EQ(wave->playRate, c.waveRate) << c.progress << "/" << c.duration;
        EXPECT_FLOAT_EQ(wave->time, c.waveTime) << c.progress << "/" << c.duration;
        EXPECT_FLOAT_EQ(spin->playRate, c.spinRate);
        EXPECT_FLOAT_EQ(spin->time, c.spinTime) << "no time given: no seek";
        EXPECT_TRUE(wave->IsPlaying());
    }
    widget->Play("Filling");
    EXPECT_FLOAT_EQ(wave->playRate, 1.0f) << "the rate set by SetProgress stays in the entry";
    EXPECT_FLOAT_EQ(wave->time, 0.0f);
}

TEST_F(BaseAnimaSoundableTest, StopSoundCancelsDelayedPlayOfTheSameFile)
{
    Load(R"(<Start><Sound path="surf" looped="true"/></Start>
      <Both><Sound path="surf" delay="0.5"/><Sound path="surf" state="stop" fade_out="1"/></Both>)");
    widget->Play("Start");
    ASSERT_EQ(Prop("Start").sounds.size(), 1u);
    // The sounds are in a std::list, so this reference holds while others come and go, until the
    // sound itself is removed.
    SoundCont& running = Prop("Start").sounds.front();
    Fw::SoundInstance* voice = running.GetInstance();
    ASSERT_NE(voice, nullptr);

    // The entry runs in order: the delayed play is queued first, then the stop finds it by path,
    // along with the running sound of the other entry "Start".
    widget->Play("Both");
    EXPECT_EQ(running.mFadeOutTimer, 0.0f) << "fading with the stop's fade_out";
    EXPECT_FALSE(Prop("Both").sounds.front().mWaiting) << "the delayed play is cancelled";
    // One second is past the 0.5 delay, so a play that had not been cancelled would have started
    // here.
    widget->Update(1.0f);
    EXPECT_TRUE(Prop("Both").sounds.empty());
    // Half of the one-second fade_out has passed, so the volume is 0.5. The widget's Update above
    // did not move the fade.
    Tick(0.5f);
    EXPECT_FLOAT_EQ(voice->GetVolume(), 0.5f);
    Tick(0.5f);
    EXPECT_TRUE(voice->IsFinished());
    widget->Update(0.0f);
    EXPECT_TRUE(Prop("Start").sounds.empty());
}

TEST_F(BaseAnimaSoundableTest, DelayedPlayAndDelayedStop)
{
    Load(R"(<Open><Sound path="creak" delay="0.5"/></Open>
      <Close><Sound path="creak" state="stop" delay="0.2"/></Close>)");
    widget->Play("Open");
    SoundCont& creak = Prop("Open").sounds.front();
    widget->Update(0.3f);
    EXPECT_EQ(creak.GetInstance(), nullptr);
    // The delay adds up over updates: 0.3 + 0.3 = 0.6, past 0.5. A voice is taken only then.
    widget->Update(0.3f);
    ASSERT_NE(creak.GetInstance(), nullptr) << "due once the delay has passed";
    Fw::SoundInstance* voice = creak.GetInstance();
    widget->Play("Close");
    widget->Update(0.1f);
    EXPECT_FALSE(voice->IsFinished());
    // 0.1 + 0.15 = 0.25 passes the stop's delay of 0.2, and without a fade_out the voice ends at
    // once.
    widget->Update(0.15f);
    EXPECT_TRUE(voice->IsFinished());
}

TEST_F(BaseAnimaSoundableTest, ThousandPlaysLeaveNoStaleOrDoubledSubscriber)
{
    Load(R"(<Click><Sound path="surf" fade_in="1"/></Click>)");
    for (int i = 0; i < 1000; ++i) {
        widget->Play("Click");
        // Time moves only on every tenth play, so several new sounds pile up between clean-ups. On
        // every twentieth the voices also run out first.
        if (i % 10 == 9) {
            // Voices run out now and then, so the list grows and shrinks while sounds are subscribed.
            for (SoundCont& sound : Prop("Click").sounds) {
                if (Fw::SoundInstance* voice = sound.GetInstance(); voice && i % 20 == 19) {
                    Voice(voice)->RunOut();
                }
            }
            Tick(0.01f);
            widget->Update(0.01f);
        }
    }
    std::list<SoundCont>& sounds = Prop("Click").sounds;
    // The last round, i = 999, ends with an Update, so the list is measured just after a clean-up.
    EXPECT_LE(sounds.size(), static_cast<std::size_t>(Fw::SoundManager::kMaxLent));
    for (SoundCont& sound : sounds) {
        sound.Stop(false);
    }
    // No time passes here, so each Stop(false) must have ended its sound without a fade.
    widget->Update(0.0f);
    ASSERT_TRUE(sounds.empty());

    widget->Play("Click");
    Fw::SoundInstance* voice = sounds.front().GetInstance();
    Tick(0.25f);
    // A subscriber left over or added twice would step the one-second fade again and give more
    // than 0.25.
    EXPECT_FLOAT_EQ(voice->GetVolume(), 0.25f) << "one fade step per update";

    widget.reset();
    EXPECT_FALSE(voice->IsPlaying()) << "the widget's end stops its sounds";
    manager.Update(0.0f);
    EXPECT_EQ(manager.GetActiveInstanceCount(), 0);
    // Nothing is compared here: a sound still subscribed after the widget's end would be called
    // after its destruction.
    Tick(0.25f);
}

} // namespace
