/*
 * Checks how looped sounds pass from the object of an old level to that of a new one. The new
 * level first lists its looped descriptors, then the old level turns its running loops into
 * records, each matched to a descriptor of the same file or left without one. Fade moves a record
 * from the old sound's values to the new ones, or to silence, as its argument goes from 0 to 1.
 * Finish then gives a matched voice to the new level and releases an unmatched one.
 */
#include "game/GameObjects/SoundHandover.h"

#include "ObjectSoundFixture.h"

namespace {

// Starts with an old level that plays surf and gulls, in that order, and a new level that has both
// files loaded but lists nothing yet.
class SoundHandoverTest : public ObjectSoundFixture {
protected:
    SoundHandoverTest()
    {
        ObjectSoundInfo surf = Looped("surf", 0.8f, -0.5f, 0.0f);
        for (const char* path : { "surf", "gulls" }) {
            oldLevel->LoadSound(path);
            newLevel->LoadSound(path);
        }
        oldLevel->ExecuteSound(surf, false);
        oldLevel->ExecuteSound(Looped("gulls", 0.6f, 0.0f, 0.0f), false);
        // The two calls above just list the loops, as for a level that is not shown; this starts
        // them.
        oldLevel->PlayAll();
    }

    static ObjectSoundInfo Looped(const char* path, float volume, float pan, float pitch)
    {
        ObjectSoundInfo sound(path);
        sound.looped = true;
        sound.volume = { volume, -1.0f, volume };
        sound.pan = { pan, -2.0f, pan };
        sound.pitch = { pitch, -1.0f, pitch };
        return sound;
    }

    // The new level lists its looped descriptors, then the old level's object hands over.
    void Jump()
    {
        SoundDescriptorList descriptors;
        // Has to come first: the handover matches against this list, and with an empty one no
        // sound would be carried.
        newLevel->ListDescriptors(descriptors);
        oldLevel->HandOverLoopedSounds(records, descriptors);
    }

    SoundGameObjectPtr oldLevel { new Sound_GameObject("yard.sea") };
    SoundGameObjectPtr newLevel { new Sound_GameObject("study.window") };
    std::vector<SoundHandover> records;
};

TEST_F(SoundHandoverTest, TheSameFileGoesOnAndGlides)
{
    newLevel->ExecuteSound(Looped("surf", 0.4f, 0.5f, 2.0f), false);
    // Taken before the jump, which empties the old level's list of playing sounds.
    Fw::SoundInstance* voice = oldLevel->GetPlaying()[0]->GetInstance();
    Jump();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].carried);
    EXPECT_EQ(records[0].instance, voice);
    EXPECT_EQ(records[0].old_sound.volume.current, 0.8f);
    EXPECT_FALSE(records[1].carried) << "the gulls are not heard in the new level";
    EXPECT_TRUE(oldLevel->GetPlaying().empty());
    // The descriptor is marked as playing while its record is still gliding, which keeps PlayAll
    // from starting the file a second time.
    EXPECT_TRUE(newLevel->GetLooped()[0]->playing);

    newLevel->PlayAll();
    EXPECT_TRUE(newLevel->GetPlaying().empty()) << "no second copy";

    auto* fake = Voice(voice);
    // Straight lines between old and new: halfway the volume is 0.8 + (0.4 - 0.8) × 0.5 = 0.6, the
    // pan 0 and the pitch 1.
    const struct {
        float t, volume, pan, pitch;
    } glide[] = { { 0.0f, 0.8f, -0.5f, 0.0f }, { 0.5f, 0.6f, 0.0f, 1.0f }, { 1.0f, 0.4f, 0.5f, 2.0f } };
    for (const auto& g : glide) {
        for (SoundHandover& record : records) {
            record.Fade(g.t);
        }
        EXPECT_FLOAT_EQ(voice->GetVolume(), g.volume) << g.t;
        EXPECT_FLOAT_EQ(fake->GetPan(), g.pan) << g.t;
        EXPECT_FLOAT_EQ(fake->GetPitch(), g.pitch) << g.t;
    }
    for (SoundHandover& record : records) {
        // Until this call the new level has no playing entry for the voice; afterwards the entry
        // exists and the mark on the descriptor is gone.
        record.Finish();
    }
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_FALSE(newLevel->GetLooped()[0]->playing);
    ASSERT_EQ(newLevel->GetPlaying().size(), 1u);
    SoundCont& carried = *newLevel->GetPlaying()[0];
    EXPECT_EQ(carried.GetInstance(), voice);
    EXPECT_EQ(carried.mVolume, 0.4f);

    // The carried sound stops like any other of the new level, its fade included.
    ObjectSoundInfo stop = Looped("surf", 1.0f, 0.0f, 0.0f);
    // State 0 makes this a stop. Its volume of 1 is not used: the fade runs down from the carried
    // 0.4, so half a second leaves 0.2.
    stop.state = 0;
    stop.fade_out = 1.0f;
    newLevel->ExecuteSound(stop, true);
    // Carries out the queued stop; the ticks after it drive the fade.
    newLevel->Update(0.0f);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(voice->GetVolume(), 0.2f);
    Tick(0.5f);
    EXPECT_TRUE(voice->IsFinished());
}

TEST_F(SoundHandoverTest, AnotherFileFadesToSilenceAndIsReleased)
{
    newLevel->ExecuteSound(Looped("gulls", 0.3f, 0.0f, 0.0f), false);
    Jump();
    ASSERT_EQ(records.size(), 2u);
    // Surf was started first, but here the matched gulls come before it in the records.
    EXPECT_TRUE(records[0].carried) << "the gulls, found first";
    EXPECT_FALSE(records[1].carried);
    Fw::SoundInstance* surf = records[1].instance;
    records[1].Fade(0.25f);
    // Without a partner the target is silence: 0.8 × (1 - 0.25) = 0.6.
    EXPECT_FLOAT_EQ(surf->GetVolume(), 0.6f);
    records[1].Fade(1.0f);
    EXPECT_FLOAT_EQ(surf->GetVolume(), 0.0f);
    // Silence alone does not release the voice; that is left to Finish.
    EXPECT_FALSE(surf->IsFinished());
    records[1].Finish();
    EXPECT_TRUE(surf->IsFinished());
    records[0].Finish();
    EXPECT_EQ(newLevel->GetPlaying().size(), 1u);
}

TEST_F(SoundHandoverTest, OneRunningSoundPerDescriptorAndOnlyLoopedPlayingOnes)
{
    // A second surf of the old level finds no descriptor left and fades; a one-shot stays.
    ObjectSoundInfo second = Looped("surf", 0.5f, 0.0f, 0.0f);
    oldLevel->ExecuteSound(second, true);
    oldLevel->ExecuteSound(ObjectSoundInfo("gulls"), true);
    oldLevel->Update(0.0f);
    // Surf, gulls, the second surf and the one-shot gulls.
    ASSERT_EQ(oldLevel->GetPlaying().size(), 4u);
    newLevel->ExecuteSound(Looped("surf", 0.4f, 0.0f, 0.0f), false);
    Jump();
    ASSERT_EQ(records.size(), 3u);
    // The first surf took the single surf descriptor, so the second surf and the looped gulls are
    // left to fade.
    EXPECT_TRUE(records[0].carried);
    EXPECT_FALSE(records[1].carried);
    EXPECT_FALSE(records[2].carried);
    EXPECT_EQ(oldLevel->GetPlaying().size(), 1u) << "the one-shot is not handed over";

    // A record whose voice was taken back by a new sound manager touches nothing.
    for (SoundHandover& record : records) {
        // A null manager marks the voice as no longer the record's to touch, so neither call may
        // use it, and the new level gets no entry.
        record.manager = nullptr;
        record.Fade(0.5f);
        record.Finish();
    }
    EXPECT_TRUE(newLevel->GetPlaying().empty());
}

} // namespace
