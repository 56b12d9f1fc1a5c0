/*
 * Checks the object that holds a level's sounds: a set of loaded files, a queue of delayed plays
 * and stops, a list of looped descriptors and a list of playing sounds. ExecuteSound queues or
 * lists a request depending on whether the level is active, and Update carries out what is due and
 * drops sounds without a voice. PlayAll and StopLooped stand for showing and hiding the level.
 * Volume fades are not driven by Update but by Tick, so tests with a fade need both.
 */
#include "game/GameObjects/Sound_GameObject.h"

#include "ObjectSoundFixture.h"

namespace {

// Has surf and gulls loaded, since a sound that is not loaded stays silent.
class Sound_GameObjectTest : public ObjectSoundFixture {
protected:
    Sound_GameObjectTest()
    {
        for (const char* path : { "surf", "gulls" }) {
            sounds->LoadSound(path);
        }
    }

    // Builds a request; state 1 plays and state 0 stops.
    static ObjectSoundInfo Sound(const char* path, bool looped = false, float delay = 0.0f, int state = 1)
    {
        ObjectSoundInfo sound(path);
        sound.looped = looped;
        sound.time_delay = delay;
        sound.state = state;
        return sound;
    }

    // Counts list entries, not audible voices: a stopped sound still counts until an update
    // removes it.
    int Playing() { return static_cast<int>(sounds->GetPlaying().size()); }

    SoundGameObjectPtr sounds { new Sound_GameObject("yard.gulls") };
};

TEST_F(Sound_GameObjectTest, QueuedSoundsPlayOnTheNextUpdateAfterTheirDelay)
{
    sounds->ExecuteSound(Sound("surf"), true);
    sounds->ExecuteSound(Sound("gulls", false, 1.0f), true);
    EXPECT_EQ(Playing(), 0) << "not at once";
    EXPECT_TRUE(sounds->HasPending());
    sounds->Update(0.0f);
    ASSERT_EQ(Playing(), 1) << "delay 0: the next update";
    EXPECT_EQ(sounds->GetPlaying()[0]->mPath, "surf");
    // Leaves 0.4 s of the delay of 1 s, which the next update uses up exactly.
    sounds->Update(0.6f);
    EXPECT_EQ(Playing(), 1);
    sounds->Update(0.4f);
    EXPECT_EQ(Playing(), 2) << "the delay counted down to 0";
    EXPECT_FALSE(sounds->HasPending());
    EXPECT_TRUE(sounds->IsAnyPlaying());
    EXPECT_FALSE(sounds->HasLooped());
}

TEST_F(Sound_GameObjectTest, LoopedPlayOfAnInactiveLevelIsOnlyListed)
{
    // False says that the level is not active.
    sounds->ExecuteSound(Sound("gulls", true), false);
    EXPECT_EQ(sounds->GetLooped().size(), 1u);
    EXPECT_FALSE(sounds->HasPending());
    EXPECT_TRUE(sounds->HasLooped());
    sounds->Update(0.1f);
    EXPECT_EQ(Playing(), 0) << "first heard when the level is shown";
    sounds->PlayAll();
    ASSERT_EQ(Playing(), 1);
    EXPECT_TRUE(Voice(sounds->GetPlaying()[0]->GetInstance())->IsLooped());

    // The level hides: looped sounds stop, one-shots go on.
    sounds->ExecuteSound(Sound("surf"), false);
    sounds->Update(0.0f);
    ASSERT_EQ(Playing(), 2);
    sounds->StopLooped();
    // The entry stays in place with no voice, so code that walks this list has to expect a null
    // instance.
    EXPECT_EQ(sounds->GetPlaying()[0]->GetInstance(), nullptr);
    EXPECT_NE(sounds->GetPlaying()[1]->GetInstance(), nullptr);
    sounds->Update(0.0f);
    EXPECT_EQ(Playing(), 1) << "a stopped sound leaves the list on the next update";
    EXPECT_EQ(sounds->GetLooped().size(), 1u) << "still listed for the next showing";
}

TEST_F(Sound_GameObjectTest, LoopedPlayOfTheActiveLevelPlaysAndIsListed)
{
    ObjectSoundInfo loop = Sound("gulls", true);
    sounds->ExecuteSound(loop, true);
    // True before anything sounds or is listed, because the queue is counted as well.
    EXPECT_TRUE(sounds->HasLooped()) << "a looped play waiting counts";
    sounds->Update(0.0f);
    EXPECT_EQ(Playing(), 1);
    EXPECT_EQ(sounds->GetLooped().size(), 1u);

    // A stop of an inactive level only unlists; the playing sound goes on.
    sounds->ExecuteSound(Sound("gulls", true, 0.0f, 0), false);
    EXPECT_TRUE(sounds->GetLooped().empty());
    EXPECT_TRUE(sounds->IsAnyPlaying());

    // A queued stop with a fade: the sound fades to silence, then leaves.
    ObjectSoundInfo stop = Sound("gulls", true, 0.0f, 0);
    stop.fade_out = 0.5f;
    // Lists the loop again without a second voice, so the queued stop has both a descriptor to
    // remove and a sound to fade.
    sounds->ExecuteSound(loop, false);
    sounds->ExecuteSound(stop, true);
    sounds->Update(0.0f);
    EXPECT_TRUE(sounds->GetLooped().empty());
    // Kept because the sound drops its instance when the fade ends.
    Fw::SoundInstance* voice = sounds->GetPlaying()[0]->GetInstance();
    Tick(0.25f);
    // Half of the 0.5 s fade from full volume.
    EXPECT_FLOAT_EQ(voice->GetVolume(), 0.5f);
    Tick(0.25f);
    EXPECT_TRUE(voice->IsFinished());
    // The tick released the voice; this update takes the empty entry off the list.
    sounds->Update(0.0f);
    EXPECT_EQ(Playing(), 0);
}

TEST_F(Sound_GameObjectTest, RunOutSoundLeavesOneUpdateLater)
{
    sounds->ExecuteSound(Sound("surf"), true);
    sounds->Update(0.0f);
    Fw::SoundInstance* voice = sounds->GetPlaying()[0]->GetInstance();
    // The voice has ended but is still lent, so the object already reports nothing playing while
    // its entry remains.
    Voice(voice)->RunOut();
    EXPECT_FALSE(sounds->IsAnyPlaying());
    sounds->Update(0.0f);
    EXPECT_TRUE(voice->IsFinished());
    // The first update hands the voice back and keeps the entry; the second finds it without a
    // voice and removes it.
    EXPECT_EQ(Playing(), 1);
    sounds->Update(0.0f);
    EXPECT_EQ(Playing(), 0);
}

TEST_F(Sound_GameObjectTest, ClearAndTheEndOfTheObjectStopEverything)
{
    sounds->ExecuteSound(Sound("gulls", true), false);
    sounds->PlayAll();
    sounds->ExecuteSound(Sound("surf"), true);
    sounds->Update(0.0f);
    ASSERT_EQ(Playing(), 2);
    sounds->Clear();
    EXPECT_FALSE(sounds->IsAnyPlaying());
    // Clearing also forgets the loaded files, so they have to be loaded again before further use.
    EXPECT_FALSE(sounds->IsLoaded("surf"));
    EXPECT_TRUE(sounds->GetLooped().empty());

    SoundGameObjectPtr other(new Sound_GameObject("yard.boat"));
    other->LoadSound("surf");
    other->ExecuteSound(Sound("surf", true), true);
    other->Update(0.0f);
    Fw::SoundInstance* voice = other->GetPlaying()[0]->GetInstance();
    // Drops the last reference to the object, so the voice has to be fetched beforehand.
    other.reset();
    EXPECT_FALSE(voice->IsPlaying()) << "a looped voice never outlives its object";
}

TEST_F(Sound_GameObjectTest, BadSoundsAreLoggedAndSilentOrClamped)
{
    sounds->LoadSound("missing");
    EXPECT_FALSE(sounds->IsLoaded("missing"));
    // Queuing a file that failed to load is allowed and must not hold up the valid sound behind
    // it.
    sounds->ExecuteSound(Sound("missing"), true);
    ObjectSoundInfo loud = Sound("surf");
    loud.volume = { 4.0f, -1.0f, 4.0f };
    loud.pitch = { 90.0f, -1.0f, 90.0f };
    sounds->ExecuteSound(loud, true);
    sounds->Update(0.0f);
    ASSERT_EQ(Playing(), 1) << "the missing file is silent";
    Fw::SoundInstance* voice = sounds->GetPlaying()[0]->GetInstance();
    // Volume 4 is cut to 1 and pitch 90 to 24; the sound is still played.
    EXPECT_EQ(voice->GetVolume(), 1.0f);
    EXPECT_EQ(Voice(voice)->GetPitch(), 24.0f);
    const std::string text = LogText();
    EXPECT_NE(text.find("yard.gulls: sound './sounds/missing' cannot be loaded"), std::string::npos) << text;
    EXPECT_NE(text.find("yard.gulls: sound 'surf': volume out of range: clamped"), std::string::npos) << text;
    EXPECT_NE(text.find("yard.gulls: sound 'surf': pitch out of range: clamped"), std::string::npos) << text;
}

// Runs outside the fixture so that there is no manager. Requests are taken without a voice, and
// the looped one keeps its place in the list.
TEST(Sound_GameObjectWithoutManagerTest, IsSilent)
{
    ASSERT_EQ(Fw::SoundManager::Instance(), nullptr);
    SoundGameObjectPtr sounds(new Sound_GameObject("yard.gulls"));
    sounds->LoadSound("surf");
    ObjectSoundInfo loop("surf");
    loop.looped = true;
    sounds->ExecuteSound(loop, false);
    sounds->ExecuteSound(ObjectSoundInfo("surf"), true);
    sounds->PlayAll();
    sounds->Update(0.0f);
    EXPECT_TRUE(sounds->GetPlaying().empty());
    EXPECT_EQ(sounds->GetLooped().size(), 1u) << "the descriptor stays listed";
}

} // namespace
