/*
 * Checks a sound manager through a fake backend and then a silent manager that needs no files. The
 * fixture writes two small files, loads them as sources, and takes instances from a source with
 * Play or AcquireInstance. An instance ends by ReleaseInstance, Finish or RunOut, and it returns
 * to the pool when the manager updates or when a later Play needs a free one. Further tests follow
 * volumes, the walking order, unloading and the notices sent to listeners. The last one loads and
 * drops the same paths from two threads at once.
 */
#include "velk/framework/sound/SoundManager.h"

#include "support/FakeSoundManager.h"
#include "support/ResourceFixtures.h"
#include "support/TempDir.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/framework/sound/SoundManagerNull.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using TestSupport::FakeSoundInstance;
using TestSupport::FakeSoundManager;
using TestSupport::ResourceWorkspace;
using TestSupport::TempDir;

// Keeps the instances in the order the manager visits them, so that a test can compare the order
// as well as the set.
class Collect : public Fw::SoundInstanceVisitor {
public:
    void Visit(Fw::SoundInstance& instance) override { seen.push_back(&instance); }
    std::vector<Fw::SoundInstance*> seen;
};

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest()
    {
        // Only these two files exist, so a load of another name, such as missing.ogg, gives null.
        dir.Write("sfx/Door.ogg", "sound");
        dir.Write("sfx/Bell.ogg", "sound");
    }

    Fw::SoundSourcePtr Load(const char* name) { return manager.GetSound(dir.Str() + "/sfx/" + name); }

    // Lends an instance of source and plays it; the caller keeps it even with autoRelease.
    FakeSoundInstance* Start(Fw::SoundSource& source, bool autoRelease)
    {
        // Taken with AcquireInstance because the source's own Play returns null for an
        // auto-release instance, which would leave the test nothing to look at.
        Fw::SoundInstance* instance = source.AcquireInstance();
        if (instance) {
            instance->Play(false, autoRelease);
        }
        // The cast is unchecked: it holds because the fixture's manager is the fake one. A null
        // instance stays null.
        return static_cast<FakeSoundInstance*>(instance);
    }

    // Members are destroyed in reverse order, so the manager goes first and the directory with its
    // files last.
    TempDir dir;
    VFS::MP files { false };
    FakeSoundManager manager;
};

TEST_F(SoundManagerTest, SourcesAreSharedByPath)
{
    const Fw::SoundSourcePtr door = Load("Door.ogg");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(manager.GetSound(dir.Str() + "\\SFX\\DOOR.ogg"), door)
        << "paths compare normalised and without case";
    EXPECT_NE(Load("Bell.ogg"), door);
    EXPECT_EQ(Load("missing.ogg"), nullptr);

    // The Bell source of the check above died with its temporary pointer, so this is a fresh load
    // with one owner.
    Fw::SoundSourcePtr dropped = Load("Bell.ogg");
    dropped = nullptr;
    // A count of 1 is the temporary pointer alone: the manager's list holds no counted reference,
    // otherwise dropping the last pointer could not end a source.
    EXPECT_EQ(Load("Bell.ogg")->RefCount(), 1) << "a released source left the manager; this one is new";
}

TEST_F(SoundManagerTest, AtMostSixteenInstancesAreLent)
{
    const Fw::SoundSourcePtr door = Load("Door.ogg");
    std::vector<Fw::SoundInstance*> lent;
    for (int i = 0; i < 16; ++i) {
        lent.push_back(door->Play(false, false));
        ASSERT_NE(lent.back(), nullptr) << i;
    }
    EXPECT_EQ(door->Play(false, false), nullptr) << "the 17th";
    EXPECT_EQ(door->GetInstanceCount(), 16);

    // No Update runs before the next Play, so Play itself has to find the released instance and
    // take it back.
    lent[3]->ReleaseInstance();
    EXPECT_EQ(door->Play(false, false), lent[3]) << "a finished instance is taken back and lent again";
    EXPECT_EQ(door->Play(false, false), nullptr);
    lent[5]->Finish();
    // All 16 are lent again at this point, so taking back the finished one leaves 15.
    manager.Update(0.02f);
    EXPECT_EQ(manager.GetActiveInstanceCount(), 15) << "the update took the finished one back";
}

TEST_F(SoundManagerTest, AutoReleaseInstancesComeBackAfterTheyStop)
{
    const Fw::SoundSourcePtr door = Load("Door.ogg");
    EXPECT_EQ(door->Play(false, true), nullptr) << "an auto-release instance is not handed to the caller";
    // Null from Play also means that no instance was free; the count of 1 shows that this one did
    // start.
    EXPECT_EQ(manager.GetActiveInstanceCount(), 1);

    FakeSoundInstance* automatic = Start(*door, true);
    FakeSoundInstance* kept = Start(*door, false);
    manager.Update(0.02f);
    EXPECT_EQ(manager.GetActiveInstanceCount(), 3) << "all still playing";

    // Three are active: the one from Play, automatic and kept. Both named ones stop here, but the
    // update takes back automatic alone, which leaves 2.
    automatic->RunOut();
    kept->RunOut();
    manager.Update(0.02f);
    EXPECT_EQ(manager.GetActiveInstanceCount(), 2) << "the auto-release one is back in the pool";
    EXPECT_EQ(automatic->GetSource(), nullptr);
    EXPECT_EQ(kept->GetSource(), door.get()) << "stays lent until released";
    // Running out is not the same as being finished: the caller still holds the pointer, so the
    // instance must not be lent to someone else yet.
    EXPECT_FALSE(kept->IsFinished());
}

TEST_F(SoundManagerTest, FadesOut)
{
    const Fw::SoundSourcePtr door = Load("Door.ogg");
    FakeSoundInstance* quick = Start(*door, false);
    quick->FadeOut(0.0005f);
    EXPECT_FALSE(quick->IsPlaying()) << "too short a fade stops at once";

    FakeSoundInstance* slow = Start(*door, false);
    slow->SetVolume(0.8f);
    slow->FadeOut(2.0f);
    // Ten steps of 0.1 s are half of the 2 s fade, so the fade volume is 0.5 and the applied
    // volume 0.8 x 0.5 x 1 = 0.4. The tolerance covers the rounding of the repeated float steps.
    for (int i = 0; i < 10; ++i) {
        manager.Update(0.1f);
    }
    EXPECT_NEAR(slow->GetFadeVolume(), 0.5f, 1e-5f);
    EXPECT_NEAR(slow->GetAppliedVolume(), 0.4f, 1e-5f) << "own volume x fade x manager volume";
    EXPECT_TRUE(slow->IsPlaying());
    for (int i = 0; i < 10; ++i) {
        manager.Update(0.1f);
    }
    EXPECT_FALSE(slow->IsPlaying()) << "silent after 2 s";
    // The rate returns to 0 once the fade has ended, so no fade is left running on the stopped
    // instance.
    EXPECT_FLOAT_EQ(slow->GetFadeRate(), 0.0f);
}

TEST_F(SoundManagerTest, ManagerVolumeReachesLentInstances)
{
    const Fw::SoundSourcePtr door = Load("Door.ogg");
    door->mBaseVolume = 0.5f;
    FakeSoundInstance* playing = Start(*door, false);
    EXPECT_FLOAT_EQ(playing->GetVolume(), 0.5f) << "the source's default volume";
    manager.SetVolume(0.5f);
    // 0.5 of the instance times 0.5 of the manager. No Update comes between, so setting the
    // manager's volume reaches playing instances at once.
    EXPECT_FLOAT_EQ(playing->GetAppliedVolume(), 0.25f);
}

TEST_F(SoundManagerTest, ActiveInstancesAreGroupedBySource)
{
    const Fw::SoundSourcePtr door = Load("Door.ogg");
    const Fw::SoundSourcePtr bell = Load("Bell.ogg");
    FakeSoundInstance* door1 = Start(*door, false);
    FakeSoundInstance* bell1 = Start(*bell, false);
    // Started last, yet expected right behind door1: a new instance goes after the newest one of
    // its own source, not at the end of the list.
    FakeSoundInstance* door2 = Start(*door, false);
    Collect walk;
    manager.ForEachActiveInstance(walk);
    EXPECT_EQ(walk.seen, (std::vector<Fw::SoundInstance*> { door1, door2, bell1 }));

    // The newest of a source falls back to the one before it, so grouping holds after a release.
    door2->ReleaseInstance();
    // A step of zero seconds takes back the released instance without moving any sound forward.
    manager.Update(0);
    FakeSoundInstance* door3 = Start(*door, false);
    Collect again;
    manager.ForEachActiveInstance(again);
    EXPECT_EQ(again.seen, (std::vector<Fw::SoundInstance*> { door1, door3, bell1 }));
}

TEST_F(SoundManagerTest, UnloadTakesBackTheSourcesInstances)
{
    Fw::SoundSourcePtr door = Load("Door.ogg");
    Start(*door, false);
    Start(*door, false);
    // Both instances are still playing and lent; unloading takes them back without waiting for a
    // release or an update.
    door->Unload();
    EXPECT_EQ(manager.GetActiveInstanceCount(), 0);
    EXPECT_EQ(door->GetManager(), nullptr);
    EXPECT_EQ(door->Play(false, false), nullptr) << "a source without manager plays nothing";
    // The old source is still held here, so its address cannot be reused and the comparison really
    // tells two sources apart.
    EXPECT_NE(Load("Door.ogg"), door) << "it left the manager's list";
}

TEST(SoundVolumeTest, VolumeToDB)
{
    const struct {
        float volume;
        int db;
    } cases[] = { { 1.0f, 0 }, { 0.5f, -605 }, { 0.05f, -1956 }, { 0.04f, -10000 }, { 0.0f, -10000 } };
    for (const auto& c : cases) {
        EXPECT_EQ(Fw::VolumeToDB(c.volume), c.db) << c.volume;
    }
}

// Stores bare addresses. Those in gone belong to sources that are ending, so the tests compare
// them and never follow them.
class Listener : public Fw::SoundListener {
public:
    void OnNewSound(Fw::SoundSource* source) override { made.push_back(source); }
    void OnSoundGone(Fw::SoundSource* source) override { gone.push_back(source); }
    std::vector<Fw::SoundSource*> made;
    std::vector<Fw::SoundSource*> gone;
};

TEST_F(SoundManagerTest, ListenersHearOfSourcesMadeAndGone)
{
    Listener everywhere;
    Listener own;
    {
        // The list shared by all sources is changed under its lock; the block gives the lock back
        // before the load below.
        std::lock_guard hold(Fw::SoundListenersLock());
        everywhere.AttachTo(Fw::GetSoundListenable());
    }
    Fw::SoundSourcePtr door = Load("Door.ogg");
    own.AttachTo(*door);
    // Once door is cleared, this address is all that is left to compare with what the listeners
    // heard.
    Fw::SoundSource* raw = door.get();
    door = nullptr;
    EXPECT_EQ(everywhere.made, std::vector<Fw::SoundSource*> { raw });
    EXPECT_EQ(everywhere.gone, std::vector<Fw::SoundSource*> { raw });
    EXPECT_EQ(own.gone, std::vector<Fw::SoundSource*> { raw });
    EXPECT_EQ(own.Owner(), nullptr) << "the gone source detached its listeners";
    std::lock_guard hold(Fw::SoundListenersLock());
    // The shared list lives longer than this test, so the local listener is taken off it, again
    // under the lock.
    everywhere.Detach();
}

TEST(SoundManagerNullTest, EightSilentInstancesThatEndAfterARandomTime)
{
    // A fixed seed gives the same playing times on each run.
    EngineRandom().seed = 7;
    Tesk::SoundManagerNull silent;
    const Fw::SoundSourcePtr any = silent.GetSound("sfx/anything");
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(silent.GetSound("sfx/other"), any) << "one silent source for every path";
    EXPECT_TRUE(silent.IsAvailable());

    std::vector<Tesk::SoundManagerNull::Instance*> lent;
    for (int i = 0; i < 8; ++i) {
        // Only the first instance loops; the other seven get a random time.
        lent.push_back(static_cast<Tesk::SoundManagerNull::Instance*>(any->Play(i == 0, false)));
        ASSERT_NE(lent.back(), nullptr) << i;
    }
    EXPECT_EQ(any->Play(false, false), nullptr) << "the ninth cannot be made";
    for (int i = 1; i < 8; ++i) {
        EXPECT_GE(lent[i]->GetRemainingTime(), 0.1f);
        EXPECT_LE(lent[i]->GetRemainingTime(), 2.1f);
    }
    // 22 steps of 0.1 s make 2.2 s, more than the longest time of 2.1 s.
    for (int i = 0; i < 22; ++i) {
        silent.Update(0.1f);
    }
    EXPECT_TRUE(lent[0]->IsPlaying()) << "a looping instance plays on";
    for (int i = 1; i < 8; ++i) {
        EXPECT_FALSE(lent[i]->IsPlaying()) << i;
    }
    // Ended instances stay lent until released, so this release is what makes one free for the
    // next Play.
    lent[4]->ReleaseInstance();
    EXPECT_EQ(any->Play(false, false), lent[4]) << "instances taken back are reused";

    silent.SetSystemVolume(0.25f);
    EXPECT_FLOAT_EQ(silent.GetSystemVolume(), 0.25f);
}

TEST(SoundManagerNullTest, SilentSourceMovesToTheNextManager)
{
    Fw::SoundSourcePtr kept;
    {
        Tesk::SoundManagerNull first;
        kept = first.GetSound("a");
    }
    EXPECT_EQ(kept->Play(false, false), nullptr) << "its manager is gone";
    Tesk::SoundManagerNull second;
    // The source outlived its first manager. Asking the second one for a sound gives the same
    // object back and lets it play again.
    EXPECT_EQ(second.GetSound("a"), kept);
    EXPECT_NE(kept->Play(false, false), nullptr);
    EXPECT_EQ(Fw::SoundManager::Instance(), &second);
}

// A loading thread loads and shares sources while the main thread takes and drops references to
// the same paths: no source is handed out while it is being destroyed.
TEST(SoundManagerThreadsTest, LoadingThreadsAndTheMainThreadShareSources)
{
    ResourceWorkspace work("SoundManagerTest");
    constexpr int kFiles = 8;
    for (int i = 0; i < kFiles; ++i)
        work.Write("s" + std::to_string(i) + ".ogg", "sound");
    Fw::SoundManager& sounds = work.sounds;
    // The index wraps, so round 399 uses file 399 % 8 = 7 and the loader passes over each file 50
    // times.
    const auto path = [&](int i) { return work.Folder() + "s" + std::to_string(i % kFiles) + ".ogg"; };

    std::atomic<bool> done { false };
    std::thread loader([&] {
        for (int round = 0; round < 400; ++round) {
            Fw::SoundSourcePtr source = sounds.GetSound(path(round));
            // This must not be an ASSERT: its early return would skip setting done, and the main
            // thread would loop for ever.
            EXPECT_NE(source, nullptr);
        }
        done = true;
    });
    while (!done) {
        for (int i = 0; i < kFiles; ++i) {
            // The pointer is dropped at the end of each pass, so a source's last reference may go
            // on either thread while the other asks for the same path.
            Fw::SoundSourcePtr source = sounds.GetSound(path(i));
            EXPECT_TRUE(source && source->RefCount() >= 1);
        }
    }
    // A std::thread that is still joinable when destroyed ends the program, so the join has to
    // come before the scope closes.
    loader.join();
}

} // namespace
