// The location's music on a fake clock: the start delay, the pauses counted only while nothing
// plays, the ambient lists in turn, the switch on entering a level of another list, and the award
// music that holds the ambient tracks back.
#include "game/GAME/LocationMusic.h"
#include "game/GAME/LocationInfo.h"
#include "support/RecordingMusic.h"
#include "support/ScopedLog.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

// Music that plays a faded-in track until the test ends it.
class Player : public TestSupport::RecordingMusic {
public:
    // The base class records the call first. The id then counts as playing until End or a
    // fade-out, and its file name joins the list the tests compare.
    void FadeInTrack(int id, int offset, float speed, bool noLoop) override
    {
        RecordingMusic::FadeInTrack(id, offset, speed, noLoop);
        playing.insert(id);
        started.push_back(loaded[id]);
    }
    void FadeOutAllTracks(bool stop, float speed) override
    {
        RecordingMusic::FadeOutAllTracks(stop, speed);
        playing.clear();
    }
    // Stands for a track running out by itself: unlike a fade-out, it adds nothing to the recorded
    // calls.
    void End() { playing.clear(); }

    // File names in the order they were started, repeats included; ending or fading a track
    // removes nothing.
    std::vector<std::string> started;
};

AmbientList List(const std::string& id, std::vector<std::string> tracks)
{
    AmbientList list;
    list.Id = id;
    list.Tracks = std::move(tracks);
    return list;
}

class LocationMusicTest : public ::testing::Test {
protected:
    // Steps of 0.5 s for that many seconds.
    void Run(float seconds)
    {
        // Run(1.5f) makes three updates, at t = 0, 0.5 and 1. The small margin keeps a rounding
        // error in t from adding another.
        for (float t = 0; t < seconds - 0.001f; t += 0.5f)
            music.Update(0.5f);
    }

    // The manager works on this player and the music on the manager, so the three are declared in
    // that order and destroyed in the reverse one.
    Player player;
    boost::intrusive_ptr<MusicManager> manager { new MusicManager(&player) };
    LocationMusic music { manager.get() };
    std::list<AmbientList> lists { List("shore", { "music/a.ogg", "music/b.ogg", "music/c.ogg" }),
        List("tower", { "music/t.ogg" }), List("broken", { "music/missing.ogg" }) };
};

TEST_F(LocationMusicTest, AmbientMusicAfterTheStartDelayThenAfterEachPause)
{
    // A start delay of 5 s and a pause of 3 s: 4.5 s stay silent, and the next second crosses the
    // delay.
    music.Setup("music/amb", "", 5, 3);
    Run(4.5f);
    EXPECT_TRUE(player.started.empty());
    Run(1.0f);
    ASSERT_EQ(player.started, std::vector<std::string>({ "music/amb.ogg" }));
    // The track is played once, not looped. A looping track would never end, and the pause would
    // never begin.
    EXPECT_NE(
        std::find(player.calls.begin(), player.calls.end(), "fade in 0 0 0.006000 once"), player.calls.end());
    Run(10); // the pause only runs once the track has ended
    EXPECT_EQ(player.started.size(), 1u);
    player.End();
    // 2.5 s fall short of the 3 s pause; the further second passes it and starts the track again.
    Run(2.5f);
    EXPECT_EQ(player.started.size(), 1u);
    Run(1.0f);
    EXPECT_EQ(player.started.size(), 2u);
}

TEST_F(LocationMusicTest, ListsPlayInTurnAndSwitchOnEntering)
{
    music.Setup("music/amb", "", 0, 1);
    // The failing track of the third list makes the answer false.
    EXPECT_FALSE(music.SetAmbientLists(&lists));
    music.SelectAmbientList("shore");
    // Each round of 1.5 s outlasts the pause of 1 s, so one track starts and is then ended. The
    // fourth round wraps from c back to a.
    for (int i = 0; i < 4; ++i) {
        Run(1.5f);
        player.End();
    }
    EXPECT_EQ(player.started,
        std::vector<std::string>({ "music/a.ogg", "music/b.ogg", "music/c.ogg", "music/a.ogg" }));
    // After a, at index 0, has started for the second time, Current already points at b, the next
    // to play.
    EXPECT_EQ(lists.front().Current, 1) << "the index lives in the description";

    Run(1.5f); // b plays
    music.SelectAmbientList("shore");
    EXPECT_EQ(player.started.size(), 5u) << "the list holds the playing track: it goes on";
    // No Update runs between this call and the check, so the switch happens inside the call
    // itself.
    music.SelectAmbientList("tower");
    EXPECT_EQ(player.started.back(), "music/t.ogg") << "another list switches at once";
    music.SelectAmbientList("");
    EXPECT_EQ(music.GetCurrentList(), nullptr);
    EXPECT_EQ(player.started.back(), "music/t.ogg") << "no list: the playing track goes on";
    // Once the tower track ends and the pause has passed, the ambient music given to Setup takes
    // over, since no list is selected.
    player.End();
    Run(1.5f);
    EXPECT_EQ(player.started.back(), "music/amb.ogg");
}

TEST_F(LocationMusicTest, AMissingListTrackIsReportedAndTheOthersStillPlay)
{
    TestSupport::ScopedLog log;
    std::list<AmbientList> broken { List("b", { "music/missing.ogg", "music/x.ogg" }),
        List("later", { "music/y.ogg" }) };
    // With no delay and no pause, a single short update is enough to start the next track.
    music.Setup("music/amb", "", 0, 0);
    EXPECT_FALSE(music.SetAmbientLists(&broken));
    Debug::FlushLog();
    EXPECT_NE(log.Content().find("\"music/missing.ogg\""), std::string::npos) << log.Content();

    music.SelectAmbientList("b");
    for (int i = 0; i < 3; ++i) {
        music.Update(0.1f);
        player.End();
    }
    EXPECT_EQ(player.started, std::vector<std::string>({ "music/amb.ogg", "music/x.ogg", "music/amb.ogg" }))
        << "the missing track's turn is the ambient music; the track after it plays";
    music.SelectAmbientList("later");
    music.Update(0.1f);
    EXPECT_EQ(player.started.back(), "music/y.ogg") << "a list after the missing track is loaded";
}

TEST_F(LocationMusicTest, AwardMusicHoldsTheAmbientTracksBack)
{
    music.Setup("music/amb", "music/award", 10, 2);
    music.PlayAwardMusic("music/award");
    music.PlayAwardMusic("music/award");
    EXPECT_EQ(player.started, std::vector<std::string>({ "music/award.ogg" })) << "not restarted";
    // 20 s would outlast both the start delay of 10 s and the pause of 2 s, so it is the playing
    // award that keeps the ambient music silent.
    Run(20);
    EXPECT_EQ(player.started.size(), 1u);
    player.End();
    Run(1.5f);
    EXPECT_EQ(player.started.size(), 1u) << "the pause runs from the award's end";
    // 1.5 s and 1 s together pass the 2 s pause.
    Run(1.0f);
    EXPECT_EQ(player.started.back(), "music/amb.ogg");
    // An award that cannot be loaded leaves no award track, not the earlier one.
    music.PlayAwardMusic("music/missing");
    EXPECT_EQ(music.GetAwardTrack(), nullptr);
}

} // namespace
