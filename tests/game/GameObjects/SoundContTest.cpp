/*
 * Checks one sound from start to release: fading in and out, stopping, running out, starting
 * again, and staying silent when no voice can be had. A test starts a sound through the helper,
 * then sends frame updates with Tick, which move the volume and hand finished voices back to the
 * manager. After that hand-over the sound has no instance, so tests that look at the voice later
 * keep its pointer from before.
 */
#include "game/GameObjects/SoundCont.h"

#include "ObjectSoundFixture.h"
#include "game/GameObjects/ObjectSoundInfo.h"

namespace {

class SoundContTest : public ObjectSoundFixture {
protected:
    // Starts a sound with the given parameters. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    SoundContPtr Started(ObjectSoundInfo& params)
    {
        SoundContPtr sound(new SoundCont("surf", manager.GetSound("./sounds/surf")));
        EXPECT_TRUE(sound->Play(params, false));
        return sound;
    }

    // Needs a sound that still has its voice; after a release GetInstance returns null.
    float VoiceVolume(SoundCont& sound) { return sound.GetInstance()->GetVolume(); }
};

TEST_F(SoundContTest, FadeInReachesTheTargetAfterPeriodTimesTarget)
{
    // The volume rises by the whole scale per fade_in period, so a target of 0.5 is reached after
    // half of the 2 s (kept as content relies on it).
    ObjectSoundInfo params("surf");
    params.volume = { 0.5f, -1.0f, 0.0f };
    params.fade_in = 2.0f;
    SoundContPtr sound = Started(params);
    EXPECT_EQ(VoiceVolume(*sound), 0.0f) << "starts silent";
    EXPECT_EQ(sound->mVolume, 0.5f) << "the target";
    // The steps add up to 0.5, 0.9 and 1.0 s at a rate of 0.5 per second, giving 0.25, 0.45 and
    // 0.5. The last step shows that the volume then holds.
    const struct {
        float dt;
        float volume;
        bool fading;
    } steps[]
        = { { 0.5f, 0.25f, true }, { 0.4f, 0.45f, true }, { 0.1f, 0.5f, false }, { 1.0f, 0.5f, false } };
    for (const auto& s : steps) {
        Tick(s.dt);
        EXPECT_FLOAT_EQ(VoiceVolume(*sound), s.volume);
        // A negative timer means that no fade is running.
        EXPECT_EQ(sound->mFadeInTimer >= 0.0f, s.fading);
    }
    EXPECT_FALSE(Voice(sound->GetInstance())->IsLooped());
}

TEST_F(SoundContTest, FadeOutThenRelease)
{
    ObjectSoundInfo params("surf");
    params.looped = true;
    params.volume = { 0.8f, -1.0f, 0.0f };
    SoundContPtr sound = Started(params);
    EXPECT_TRUE(Voice(sound->GetInstance())->IsLooped());
    ObjectSoundInfo stop("surf");
    stop.fade_out = 1.0f;
    sound->StopWithFade(stop);
    // Fetched before the fade ends, because the sound lets go of its instance then.
    Fw::SoundInstance* voice = sound->GetInstance();
    Tick(0.25f);
    // The fall is measured from the volume at the stop: 0.8 × (1 - 0.25) = 0.6, and after 0.75 s
    // in all 0.2.
    EXPECT_FLOAT_EQ(voice->GetVolume(), 0.6f);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(voice->GetVolume(), 0.2f);
    EXPECT_FALSE(voice->IsFinished());
    // Goes past the end of the fade, 1.25 s of 1 s, and still ends in a plain release.
    Tick(0.5f);
    EXPECT_TRUE(voice->IsFinished()) << "silent: handed back";
    EXPECT_EQ(sound->GetInstance(), nullptr);
    EXPECT_EQ(sound->mFadeOutTimer, -1.0f);

    // Without fade_out the stop is at once.
    SoundContPtr other = Started(params);
    voice = other->GetInstance();
    other->StopWithFade(ObjectSoundInfo("surf"));
    EXPECT_TRUE(voice->IsFinished());
}

TEST_F(SoundContTest, StopOnlyLoopedAndRunOut)
{
    ObjectSoundInfo once("surf");
    SoundContPtr sound = Started(once);
    // True limits the stop to looped sounds.
    sound->Stop(true);
    ASSERT_NE(sound->GetInstance(), nullptr) << "a one-shot sound is not looped";
    Voice(sound->GetInstance())->RunOut();
    Fw::SoundInstance* voice = sound->GetInstance();
    Tick(0.01f);
    EXPECT_TRUE(voice->IsFinished()) << "a voice that ran out is handed back on the update";
    EXPECT_EQ(sound->GetInstance(), nullptr);
}

TEST_F(SoundContTest, StartingAgainKeepsOneSubscriptionAndOneVoice)
{
    ObjectSoundInfo params("surf");
    params.fade_in = 1.0f;
    SoundContPtr sound = Started(params);
    ASSERT_TRUE(sound->Play(params, false));
    ASSERT_TRUE(sound->Play(params, false));
    // The manager needs an update of its own before the finished voices leave its count.
    manager.Update(0.0f);
    EXPECT_EQ(manager.GetActiveInstanceCount(), 1) << "the earlier voices were finished";
    Tick(0.25f);
    // Three starts with three subscriptions would have raised the volume to 0.75 in this one
    // frame.
    EXPECT_FLOAT_EQ(VoiceVolume(*sound), 0.25f) << "one step per update, not one per start";
}

TEST_F(SoundContTest, SilentWithoutResourceOrFreeVoice)
{
    ObjectSoundInfo params("surf");
    SoundCont noResource("surf", nullptr);
    EXPECT_FALSE(noResource.Play(params, false));

    // Sixteen voices at most are lent.
    std::vector<SoundContPtr> sounds;
    for (int i = 0; i < Fw::SoundManager::kMaxLent; ++i) {
        sounds.push_back(Started(params));
    }
    SoundCont extra("surf", manager.GetSound("./sounds/surf"));
    EXPECT_FALSE(extra.Play(params, false));
    EXPECT_EQ(extra.GetInstance(), nullptr);
}

// A plain TEST without the fixture, so no sound manager exists. Stopping, setting the volume and
// an update must all cope with a sound that never got a voice.
TEST(SoundContWithoutManagerTest, PlaysNothing)
{
    ASSERT_EQ(Fw::SoundManager::Instance(), nullptr);
    ObjectSoundInfo params("surf");
    SoundCont sound("surf", nullptr);
    EXPECT_FALSE(sound.Play(params, false));
    sound.StopWithFade(params);
    sound.Stop(false);
    sound.SetVolume(0.5f);
    Game_Update update { 0.1f };
    sound.OnEvent(update);
    EXPECT_EQ(sound.GetInstance(), nullptr);
}

} // namespace
