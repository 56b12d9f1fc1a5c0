/*
 * Tests ambient tracks from XML text to sounding voices. The fixture writes small sound files and
 * a track file, loads the track through the ambient manager, moves time on with explicit UpdateAll
 * steps, and looks at the result through fake sound instances and the statistics visitors. A track
 * begins stopped, so the playback tests call FadeIn before they update. The random seed and the
 * content error report are shared beyond one test: the fixture sets the seed anew, and the test
 * that swaps the report puts the former one back.
 */
#include "velk/framework/sound/AmbientTrack.h"

#include "support/FakeSoundManager.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/SaverXml.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/sound/AmbientSoundManager.h"
#include "velk/framework/sound/AmbientStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using TestSupport::FakeSoundInstance;

class AmbientTrackTest : public ::testing::Test {
protected:
    AmbientTrackTest()
    {
        // A fixed seed makes the random picks repeat from run to run. OneAtATimeWithMaxSoundsOne
        // relies on it, as it expects twelve picks to cover three entries.
        EngineRandom().seed = 1;
        for (const char* name : { "wind", "gull", "bell", "drip" }) {
            // The content is plain text, not Ogg data. That is enough here because the fake
            // manager gives a source for it without decoding; a test that needs real samples can't
            // use these files.
            log.Dir().Write(std::string("sfx/") + name + ".ogg", "sound");
        }
    }

    // Writes a track file into the level folder "level/" and loads it.
    Tesk::AmbientTrackPtr Load(const std::string& xml)
    {
        const std::string path = log.Dir().Write("level/AmbientTrack.amb.xml", xml);
        return ambient.LoadTrack(path);
    }

    // The fake instance playing entry `index`, or null.
    FakeSoundInstance* PlayingOf(Tesk::TheAmbientTrack& track, int index)
    {
        struct Find : Fw::SoundInstanceVisitor {
            void Visit(Fw::SoundInstance& instance) override
            {
                // The cast holds because the instances come from the FakeSoundManager below.
                all.push_back(static_cast<FakeSoundInstance*>(&instance));
            }
            std::vector<FakeSoundInstance*> all;
        } find;
        sounds.ForEachActiveInstance(find);
        const auto entries = track.GetPlayingEntries();
        for (FakeSoundInstance* instance : find.all) {
            const auto& path = track.GetEntries()[static_cast<std::size_t>(index)].sound;
            // An active instance alone is not enough: the manager may still count one that the
            // track has already let go, so the index must also be in the track's own playing list.
            if (path && instance->GetSource() == path.get()
                && std::count(entries.begin(), entries.end(), index) > 0) {
                return instance;
            }
        }
        return nullptr;
    }

    TestSupport::ScopedLog log { "AmbientTrackTest" };
    VFS::MP files { false };
    TestSupport::FakeSoundManager sounds;
    // Declared after the sound manager whose address it takes, so it is built later and destroyed
    // earlier.
    Tesk::AmbientSoundManager ambient { &sounds };
};

TEST_F(AmbientTrackTest, ReadsTheFile)
{
    const Tesk::AmbientTrackPtr track
        = Load("<AmbientTrack maxSounds=\"4\" path=\"../sfx/\">"
               "<Ambient path=\"wind\" volume=\"0.5\" pan=\"-1, 1\" interval=\"2 , 6\"/>"
               "<Ambient path=\"gull\" pitch=\"3\"/>"
               "<Ambient path=\"missing\"/>"
               "</AmbientTrack>");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetMaxSounds(), 4);
    EXPECT_EQ(track->GetFileName(), "AmbientTrack.amb.xml");
    const auto& entries = track->GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].volume[0], 0.5f);
    EXPECT_EQ(entries[0].volume[1], 1.0f) << "one number sets the low end; volume keeps 1";
    EXPECT_EQ(entries[0].pan[1], 1.0f);
    EXPECT_EQ(entries[0].interval[0], 2.0f);
    EXPECT_EQ(entries[0].interval[1], 6.0f);
    // The end that is not written keeps the default of its own attribute: "3" for pitch reads as
    // 3, 0, while "0.5" for volume reads as 0.5, 1. A lone number therefore does not set both
    // ends.
    EXPECT_EQ(entries[1].pitch[0], 3.0f);
    EXPECT_EQ(entries[1].pitch[1], 0.0f) << "the others keep 0";
    EXPECT_EQ(entries[1].volume[0], 1.0f);
    EXPECT_NE(entries[0].sound, nullptr) << "paths start at the path attribute, against the file's folder";
    // An unknown sound keeps its entry with a null source, so the indexes of the other entries
    // don't shift.
    EXPECT_EQ(entries[2].sound, nullptr);

    // A file with another root element still gives a track, just an empty one. Null is the answer
    // for a file that does not exist, as the next line shows.
    EXPECT_EQ(Load("<Other/>")->GetEntries().size(), 0u);
    EXPECT_EQ(ambient.LoadTrack(log.Dir().Str() + "/none.amb.xml"), nullptr);
}

// The content error report of the test below.
std::vector<std::string> gAmbientReports;

// A number that is a word or far out of range is reported with the file, line and key, and the
// default kept; a file cut short is reported and plays nothing.
TEST_F(AmbientTrackTest, DamageIsReportedAndTheDefaultsKept)
{
    const struct {
        const char* xml;
        const char* report; // after the file's path
    } cases[] = {
        { "<AmbientTrack maxSounds=\"abc\" path=\"../sfx/\"><Ambient path=\"wind\"/></AmbientTrack>",
            " (line 1): AmbientTrack maxSounds \"abc\": the value \"abc\" is not a whole number; the default "
            "30 is kept" },
        { "<AmbientTrack path=\"../sfx/\">\n<Ambient path=\"wind\" pitch=\"1e9, -4\"/></AmbientTrack>",
            " (line 2): Ambient pitch \"1e9, -4\": item 1 1e+09 is not within -120..120; the default 0, 0 is "
            "kept" },
        { "<AmbientTrack path=\"../sfx/\"><Ambient path=\"wind\" volume=\"0.5, x\"/></AmbientTrack>",
            " (line 1): Ambient volume \"0.5, x\": item 2 \"x\" is not a decimal number; the default 1, 1 is "
            "kept" },
        { "<AmbientTrack path=\"../sfx/\"><Ambient path=\"wind\" interval=\"\"/></AmbientTrack>",
            " (line 1): Ambient interval \"\": is not up to 2 decimal numbers; the default 0, 0 is kept" },
    };
    // The handler captures nothing and so writes to a vector at namespace scope. The former
    // handler is kept to be set again at the end.
    const Tesk::ContentErrorReport before
        = Tesk::SetContentErrorReport([](const std::string& text) { gAmbientReports.push_back(text); });
    const std::string file = ShownPath(log.Dir().Str() + "/level/AmbientTrack.amb.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        // Emptied per row, since the comparison below takes the whole list and so also fails on a
        // second report.
        gAmbientReports.clear();
        const Tesk::AmbientTrackPtr track = Load(c.xml);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(gAmbientReports, std::vector<std::string> { file + c.report });
        EXPECT_EQ(track->GetMaxSounds(), Tesk::AmbientTrack::kDefaultMaxSounds);
        ASSERT_EQ(track->GetEntries().size(), 1u);
        const auto& entry = track->GetEntries()[0];
        // One expectation serves every row: volume 1, 1, pitch low 0 and interval high 0 are
        // defaults. For "0.5, x" it shows that the readable 0.5 is not kept either.
        EXPECT_EQ(std::vector<float>({ entry.volume[0], entry.volume[1], entry.pitch[0], entry.interval[1] }),
            std::vector<float>({ 1, 1, 0, 0 }));
    }
    gAmbientReports.clear();
    // The first Ambient element is complete, yet it is dropped too: after a break in the XML the
    // track is there but has no entries at all.
    const Tesk::AmbientTrackPtr cut = Load("<AmbientTrack path=\"../sfx/\"><Ambient path=\"wind\"/><Amb");
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->GetEntries().empty());
    ASSERT_EQ(gAmbientReports.size(), 1u);
    EXPECT_NE(gAmbientReports[0].find("AmbientTrack.amb.xml"), std::string::npos) << gAmbientReports[0];
    EXPECT_TRUE(gAmbientReports[0].ends_with("; the ambient sounds stay silent")) << gAmbientReports[0];
    Tesk::SetContentErrorReport(before);
}

// An empty path is treated differently from a path without a file. It makes Serialize fail at that
// element, so "wind" stays, "gull" is never reached and one entry is left. The track is read
// directly here to see that return value.
TEST_F(AmbientTrackTest, AnEntryWithoutPathEndsTheReading)
{
    std::istringstream xml("<AmbientTrack path=\"../sfx/\"><Ambient path=\"wind\"/><Ambient path=\"\"/>"
                           "<Ambient path=\"gull\"/></AmbientTrack>");
    VFS::LoaderXml loader(xml, log.Dir().Str() + "/level/AmbientTrack.amb.xml");
    Tesk::TheAmbientTrack track(&sounds);
    EXPECT_FALSE(track.Serialize(loader));
    EXPECT_EQ(track.GetEntries().size(), 1u);
}

TEST_F(AmbientTrackTest, WritesMaxSoundsOnlyWhenNotTheDefault)
{
    // 30 is the default and must be left out of the saved text; 5 must be written.
    for (int maxSounds : { 30, 5 }) {
        // Shared with the saver and declared outside the block, so the text can be read after the
        // track and the saver are gone.
        auto out = std::make_shared<std::ostringstream>();
        {
            Tesk::AmbientTrack track(&sounds);
            std::istringstream in("<AmbientTrack maxSounds=\"" + std::to_string(maxSounds)
                + "\" path=\"amb/\"><Ambient path=\"wind\"/></AmbientTrack>");
            VFS::LoaderXml loader(in, "a.xml");
            ASSERT_TRUE(track.Serialize(loader));
            VFS::SaverXml saver("a.xml", out);
            ASSERT_TRUE(track.Serialize(saver));
        }
        const std::string text = out->str();
        EXPECT_EQ(text.find("maxSounds") != std::string::npos, maxSounds != 30) << text;
        EXPECT_NE(text.find("path=\"amb/\""), std::string::npos) << text;
        // The space in the search text matters: "Ambient " would match an entry element but does
        // not match the root name AmbientTrack.
        EXPECT_EQ(text.find("Ambient "), std::string::npos) << "entries are not written: " << text;
    }
}

TEST_F(AmbientTrackTest, OneAtATimeWithMaxSoundsOne)
{
    const Tesk::AmbientTrackPtr track
        = Load("<AmbientTrack maxSounds=\"1\" path=\"../sfx/\"><Ambient path=\"wind\"/>"
               "<Ambient path=\"gull\"/><Ambient path=\"bell\"/></AmbientTrack>");
    // A fade of 0 seconds brings the track to full volume without waiting for an update.
    track->FadeIn(0);
    std::vector<int> started;
    // A round starts one sound, checks that a second update leaves it alone, then runs it out, so
    // that the first update of the next round has to release it and pick again within the limit of
    // one.
    for (int round = 0; round < 12; ++round) {
        ambient.UpdateAll(0.02f);
        ASSERT_EQ(track->GetPlayingCount(), 1) << round;
        const int entry = track->GetPlayingEntries()[0];
        started.push_back(entry);
        FakeSoundInstance* playing = PlayingOf(*track, entry);
        ASSERT_NE(playing, nullptr);
        EXPECT_TRUE(playing->IsLooped()) << "interval high 0 loops";
        ambient.UpdateAll(0.02f);
        EXPECT_EQ(PlayingOf(*track, entry), playing) << "a loop is not rescheduled while it plays";
        playing->RunOut();
    }
    // Sorted so that equal indexes stand together, which std::unique needs. Picks such as 2, 0, 0,
    // 1 become 0, 0, 1, 2 and leave three distinct values.
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started.front(), 0);
    EXPECT_EQ(std::unique(started.begin(), started.end()) - started.begin(), 3) << "each entry had its turn";
}

TEST_F(AmbientTrackTest, EntriesWaitTheirIntervalAndTakeTheirRanges)
{
    // Ranges with equal ends take the chance out of the picks, so wait, volume, pitch and pan can
    // be compared with fixed numbers.
    const Tesk::AmbientTrackPtr track
        = Load("<AmbientTrack path=\"../sfx/\"><Ambient path=\"bell\" interval=\"1, 1\" "
               "volume=\"0.5, 0.5\" pitch=\"-2, -2\" pan=\"0.25, 0.25\"/></AmbientTrack>");
    track->FadeIn(0);
    ambient.SetMasterVolume(0.5f);
    // Two steps of 0.5 s make up the 1 s interval: nothing may sound after the first, and the bell
    // starts in the second.
    ambient.UpdateAll(0.5f);
    EXPECT_EQ(track->GetPlayingCount(), 0);
    ambient.UpdateAll(0.5f);
    ASSERT_EQ(track->GetPlayingCount(), 1) << "after 1 s";
    FakeSoundInstance* bell = PlayingOf(*track, 0);
    EXPECT_FALSE(bell->IsLooped());
    // Master 0.5 times track 1 times picked 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(bell->GetVolume(), 0.25f) << "master x track x picked";
    EXPECT_FLOAT_EQ(bell->GetPitch(), -2.0f);
    EXPECT_FLOAT_EQ(bell->GetPan(), 0.25f);

    bell->RunOut();
    ambient.UpdateAll(0.5f);
    EXPECT_EQ(track->GetPlayingCount(), 0) << "released, waiting again";
    EXPECT_TRUE(bell->IsFinished());
    Tesk::AmbientStatsVisitor stats(0.5f, false);
    ambient.AcceptAll(stats);
    // The update after the bell ran out has used 0.5 s of the new 1 s wait, so 0.5 is shown.
    EXPECT_NE(stats.text.find("1.   bell    - pause ( 0.5 )\n"), std::string::npos) << stats.text;
}

TEST_F(AmbientTrackTest, MissingSoundsShowRedAndNeverPlay)
{
    const Tesk::AmbientTrackPtr track = Load(
        "<AmbientTrack path=\"../sfx/\"><Ambient path=\"ghost\"/><Ambient path=\"wind\"/></AmbientTrack>");
    track->FadeIn(0);
    // Fifty steps of 20 s make 1000 s, ample time for the entry without a sound to start by
    // mistake.
    for (int i = 0; i < 50; ++i) {
        ambient.UpdateAll(20.0f);
    }
    // Playing entries are indexes from 0, while the statistics number the lines from 1, so index 1
    // is the line "2.   wind" below.
    EXPECT_EQ(track->GetPlayingEntries(), std::vector<int> { 1 });
    Tesk::AmbientStatsVisitor stats(1.0f, false);
    ambient.AcceptAll(stats);
    EXPECT_NE(stats.text.find("Ambient Track : "), std::string::npos);
    EXPECT_NE(stats.text.find(" (../sfx/)\n"), std::string::npos) << stats.text;
    EXPECT_NE(stats.text.find(" Vol=1 MasterVol=1\n\n"), std::string::npos) << stats.text;
    EXPECT_NE(stats.text.find("1.   ^FF0000^ghost^oldclr^    - pause ( 666 )\n"), std::string::npos)
        << stats.text;
    EXPECT_NE(stats.text.find("2.   wind    - playing\n"), std::string::npos) << stats.text;

    Tesk::SoundsStatsVisitor sources(false);
    sounds.ForEachSource(sources);
    // The whole text is compared: the missing sound must not leave a source behind.
    EXPECT_EQ(sources.text, "1.wind\n");
    Tesk::ChannelsStatsVisitor channels(false);
    sounds.ForEachActiveInstance(channels);
    // Numbered among the active instances, not by entry, so wind is 1 here although it is the
    // second entry.
    EXPECT_NE(channels.text.find("1.wind ["), std::string::npos) << channels.text;
    EXPECT_NE(channels.text.find("Vol=( 1 ) =PLAYING= \n"), std::string::npos) << channels.text;
}

TEST_F(AmbientTrackTest, Fades)
{
    const Tesk::AmbientTrackPtr track
        = Load("<AmbientTrack path=\"../sfx/\"><Ambient path=\"wind\"/></AmbientTrack>");
    EXPECT_TRUE(track->IsStopped());
    ambient.UpdateAll(0.1f);
    EXPECT_EQ(track->GetPlayingCount(), 0) << "a stopped track starts nothing";

    track->FadeIn(4);
    // 2 s of a 4 s fade give 0.5. Another 2.5 s would pass the end at 4.5 s, so the volume has to
    // stop at 1.
    ambient.UpdateAll(2.0f);
    EXPECT_FLOAT_EQ(track->GetVolume(), 0.5f);
    ambient.UpdateAll(2.5f);
    EXPECT_FLOAT_EQ(track->GetVolume(), 1.0f) << "stops at the maximum";
    EXPECT_EQ(track->GetPlayingCount(), 1);

    track->FadeOut(2);
    ambient.UpdateAll(1.0f);
    EXPECT_FLOAT_EQ(track->GetVolume(), 0.5f);
    FakeSoundInstance* wind = PlayingOf(*track, 0);
    ASSERT_NE(wind, nullptr);
    EXPECT_FLOAT_EQ(wind->GetVolume(), 0.5f) << "the playing sound follows the fade";
    wind->RunOut();
    // The fade is 1.5 s into its 2 s and the volume is still above 0, yet the sound that ran out
    // gets no successor.
    ambient.UpdateAll(0.5f);
    EXPECT_EQ(track->GetPlayingCount(), 0) << "nothing starts while fading out";
    // The total of 2.1 s passes the end of the fade, which stops the track with a volume of
    // exactly 0.
    ambient.UpdateAll(0.6f);
    EXPECT_TRUE(track->IsStopped());
    EXPECT_EQ(track->GetVolume(), 0.0f);

    track->FadeIn(0);
    EXPECT_FLOAT_EQ(track->GetVolume(), 1.0f) << "at once";
    ambient.UpdateAll(0.1f);
    ASSERT_EQ(track->GetPlayingCount(), 1);
    // With 0 seconds the stop happens inside FadeOut itself. The track's own count falls to 0 at
    // once, but the sound manager counts the instance until its own Update runs.
    track->FadeOut(0);
    EXPECT_TRUE(track->IsStopped());
    EXPECT_EQ(track->GetPlayingCount(), 0) << "released at once";
    EXPECT_EQ(sounds.GetActiveInstanceCount(), 1) << "finished, taken back by the next update";
    sounds.Update(0.02f);
    EXPECT_EQ(sounds.GetActiveInstanceCount(), 0);
}

TEST_F(AmbientTrackTest, NoFreeVoiceKeepsTheEntryReady)
{
    const Tesk::AmbientTrackPtr track
        = Load("<AmbientTrack path=\"../sfx/\"><Ambient path=\"drip\"/></AmbientTrack>");
    const Fw::SoundSourcePtr drip = sounds.GetSound(log.Dir().Str() + "/sfx/drip.ogg");
    std::vector<Fw::SoundInstance*> busy;
    // Takes as many voices as the manager lends. They loop, so none ends by itself and frees a
    // place too early.
    for (int i = 0; i < Fw::SoundManager::kMaxLent; ++i) {
        busy.push_back(drip->Play(true, false));
    }
    track->FadeIn(0);
    ambient.UpdateAll(0.1f);
    // The entry has no interval and is due, but gets no voice. It must neither count as playing
    // nor lose its turn, so the update after the release starts it.
    EXPECT_EQ(track->GetPlayingCount(), 0);
    busy.back()->ReleaseInstance();
    ambient.UpdateAll(0.1f);
    EXPECT_EQ(track->GetPlayingCount(), 1) << "started once a voice was free";
}

TEST_F(AmbientTrackTest, RemoveAllStopsAndEmptiesTracks)
{
    // The test holds its own reference, so it can still look at the track after the manager has
    // dropped it.
    const Tesk::AmbientTrackPtr track
        = Load("<AmbientTrack path=\"../sfx/\"><Ambient path=\"wind\"/></AmbientTrack>");
    track->FadeIn(0);
    ambient.UpdateAll(0.1f);
    ambient.RemoveAll();
    EXPECT_TRUE(track->IsStopped());
    EXPECT_EQ(track->GetPlayingCount(), 0);
    EXPECT_TRUE(track->GetEntries().empty());
    track->FadeIn(0);
    ambient.UpdateAll(0.1f);
    EXPECT_EQ(track->GetPlayingCount(), 0) << "no longer updated";
}

} // namespace
