/*
 * Exercises the music manager against a recording music object, whose loaded ids and list of calls
 * show what reached it. Tracks are shared by path, and a track lives until an update finds it
 * silent and held by nobody; its id can then go to another track. Further tests cover a track that
 * outlives its manager and a manager without an interface. The last one uses a real mixer
 * interface and loads on a second thread while the main thread plays and updates.
 */
#include "game/App/MusicManager.h"

#include "support/RecordingMusic.h"
#include "support/ScopedLog.h"
#include "support/SoundFixtures.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/framework/sound/MixerMusicInterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::RecordingMusic;

class MusicManagerTest : public ::testing::Test {
protected:
    RecordingMusic music;
    // Declared after music, so it is destroyed first: the manager is given a plain pointer to
    // music and unloads its tracks through it when it goes.
    boost::intrusive_ptr<MusicManager> manager { new MusicManager(&music) };
};

TEST_F(MusicManagerTest, TracksAreSharedByPathAndGetFreeIds)
{
    MusicTrackPtr menu = manager->LoadTrack("music/menu.ogg");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetId(), 0);
    EXPECT_EQ(manager->LoadTrack("music/menu.ogg"), menu);
    // The returned pointer is dropped at once, yet the track stays loaded and keeps id 1, because
    // no update runs in this test. That is why the sea track below gets 2 and why four tracks are
    // loaded at the end.
    EXPECT_NE(manager->LoadTrack("music/MENU.ogg"), menu) << "letter case counts";
    MusicTrackPtr sea = manager->LoadTrack("music/sea.ogg");
    EXPECT_EQ(sea->GetId(), 2);
    EXPECT_EQ(sea->GetPath(), "music/sea.ogg");
    EXPECT_FALSE(manager->LoadTrack("music/missing.ogg")) << "a failed load gives no track";
    EXPECT_EQ(manager->LoadTrack("music/wind.ogg")->GetId(), 3) << "and keeps no id";
    EXPECT_EQ(music.loaded.size(), 4u);
}

TEST_F(MusicManagerTest, ReleasedIdsAreReusedFirst)
{
    MusicTrackPtr first = manager->LoadTrack("a.ogg");
    MusicTrackPtr second = manager->LoadTrack("b.ogg");
    MusicTrackPtr third = manager->LoadTrack("c.ogg");
    manager->Play(second->GetId());
    // The test gives up its only pointer, so from here just the playing state keeps the track with
    // id 1 through the update.
    second.reset();
    manager->Update();
    EXPECT_EQ(music.loaded.count(1), 1u) << "a playing track stays";

    manager->Stop(1);
    manager->Update();
    EXPECT_EQ(music.loaded.count(1), 0u) << "an unheld silent track is dropped by the next update";
    EXPECT_EQ(manager->GetTracks().size(), 2u);
    // Ids 0 and 2 are still held, so the gap at 1 is filled before a new id 3 would be used.
    EXPECT_EQ(manager->LoadTrack("d.ogg")->GetId(), 1) << "the released id first";
}

TEST_F(MusicManagerTest, ATrackHeldPastUnloadAllKeepsItsId)
{
    MusicTrackPtr old = manager->LoadTrack("old.ogg");
    manager->UnloadAll();
    EXPECT_TRUE(music.loaded.empty());

    MusicTrackPtr fresh = manager->LoadTrack("new.ogg");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->GetId(), old->GetId()) << "an id still held is never handed out again";
    manager->Play(fresh->GetId());
    // Both tracks were known to the same manager, the old one with id 0. Were its late release to
    // act on the wrong track, the fresh one would stop or vanish from the loaded list.
    old.reset();
    EXPECT_TRUE(fresh->IsPlaying()) << "the old track's release leaves the new one alone";
    EXPECT_EQ(music.loaded.count(fresh->GetId()), 1u);

    // Its id is free again once its holder let go.
    EXPECT_EQ(manager->LoadTrack("next.ogg")->GetId(), 0);
}

TEST_F(MusicManagerTest, RequestsAreForwarded)
{
    MusicTrackPtr track = manager->LoadTrack("a.ogg");
    music.calls.clear();
    manager->Play(0);
    // Requests that change nothing are not passed on: the second play, the resume while playing,
    // the second pause and the second stop. The sixteen requests therefore leave twelve calls.
    manager->Play(0);
    manager->Resume(0);
    manager->Pause(0);
    manager->Pause(0);
    manager->Resume(0);
    manager->Stop(0);
    manager->Stop(0);
    // The flag true arrives as "once", while the plain play above arrives as "loop".
    manager->FadeIn(0, 2, 0.006f, true);
    manager->FadeOut(0, true, 0.005f);
    manager->FadeOutAll(false, 0.005f);
    manager->SetTrackVolume(0, 0.5f);
    manager->SetTrackMaxVolume(0, 0.75f);
    // No speed is given here, so the expected 0.020000 is supplied by the manager's side.
    manager->SlideTrackVolume(0, 0.25f);
    manager->SetVolume(0.8f);
    manager->StopAll();
    const std::vector<std::string> expected = {
        "play 0 0 loop",
        "pause 0",
        "resume 0",
        "stop 0",
        "fade in 0 2 0.006000 once",
        "fade out 0 0.005000 stop",
        "fade out all 0.005000",
        "volume 0 0.500000",
        "max volume 0 0.750000",
        "slide 0 0.250000 0.020000",
        "global volume 0.800000",
        "stop all",
    };
    EXPECT_EQ(music.calls, expected);
}

TEST_F(MusicManagerTest, WithoutAnInterfaceNothingHappens)
{
    boost::intrusive_ptr<MusicManager> none { new MusicManager(nullptr) };
    EXPECT_FALSE(none->IsAvailable());
    EXPECT_FALSE(none->LoadTrack("music/menu.ogg"));
    EXPECT_TRUE(none->GetTracks().empty()) << "a track that could not load is not kept";
    EXPECT_FALSE(none->LoadTrack("music/menu.ogg")) << "nor found on the next try";
    EXPECT_FALSE(none->IsPlaying(0));
    // Every other call on the missing interface is a safe no-op, the track list stays empty.
    none->Play(0);
    none->SetVolume(0.5f);
    none->FadeOutAll(true, 0.01f);
    none->Update();
    none->UnloadAll();
    EXPECT_TRUE(none->GetTracks().empty());
    EXPECT_FALSE(none->IsPlaying(0));
}

TEST_F(MusicManagerTest, ATrackMayOutliveItsManager)
{
    MusicTrackPtr kept = manager->LoadTrack("a.ogg");
    manager.reset();
    EXPECT_TRUE(music.loaded.empty()) << "the manager unloaded everything";
    EXPECT_FALSE(kept->IsPlaying());
    // The last release comes after the manager has gone, so a track must not reach back into it.
    kept.reset();
}

// A location's loading thread loads its tracks through the manager, shares some and drops others
// (a stopped load), while the main thread plays, updates and releases; every id stays with one
// living track.
TEST(MusicManagerThreadTest, TracksLoadOnALoadingThreadWhileTheMainThreadPlays)
{
    TestSupport::ScopedLog log { "MusicManagerThreadTest" };
    VFS::MP files { false };
    constexpr int kRounds = 20;
    const std::string wave = TestSupport::WaveFile({ { "fmt ", TestSupport::WaveFormat(1, 1, 22050, 16) },
        { "data", TestSupport::SineBytes(0.05, 22050, 1000) } });
    // Makes 21 files, 0 to 20: the loader takes 0 to 19 and the last is the shared track.
    for (int round = 0; round <= kRounds; ++round)
        log.Dir().Write("tone" + std::to_string(round) + ".wav", wave);
    const auto path
        = [&log](int round) { return log.Dir().Str() + "/tone" + std::to_string(round) + ".wav"; };
    const std::string tone = path(kRounds);
    Fw::MixerMusicInterface music { std::make_shared<Fw::AudioMixer>() };
    boost::intrusive_ptr<MusicManager> manager { new MusicManager(&music) };
    MusicTrackPtr menu = manager->LoadTrack(tone);
    ASSERT_TRUE(menu);

    std::vector<MusicTrackPtr> kept;
    std::atomic<bool> loading { true };
    std::thread loader([&] {
        for (int round = 0; round < kRounds; ++round) {
            MusicTrackPtr track = manager->LoadTrack(path(round));
            EXPECT_TRUE(track) << round;
            // Even rounds keep their track, ten in all; odd rounds let go of it on this thread, so
            // ids are freed while the main thread updates.
            if (round % 2 == 0)
                kept.push_back(track);
            EXPECT_EQ(manager->LoadTrack(tone), menu) << "shared by path";
        }
        loading = false;
    });
    while (loading.load()) {
        manager->Play(menu->GetId());
        manager->Update();
        music.Update();
        manager->Stop(menu->GetId());
    }
    // The join must come before kept is read, as the vector has no lock and only the loader fills
    // it.
    loader.join();
    manager->Update();
    std::set<int> ids;
    // A set refuses a second equal id, so a failed insert means two living tracks share one.
    for (const MusicTrackPtr& track : kept)
        EXPECT_TRUE(ids.insert(track->GetId()).second) << "id " << track->GetId() << " handed out twice";
    EXPECT_FALSE(ids.count(menu->GetId()));
}

} // namespace
