/*
 * Tests the small records held inside an object record: animation states, neighbours, sounds and
 * links. Each is saved to XML, compared with the expected keys and loaded again. Values at their
 * defaults are left out, and some keys carry two numbers in one text.
 */
#include "game/Profile/ObjectSubRecords.h"

#include "RecordIo.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectSubRecordsTest, AnimaStateWithoutStateKeepsOnlyItsId)
{
    // Without a state, time and play_rate mean nothing to the file: they are not written even when
    // set, and are ignored when the file has them.
    AnimaStateRecord idle;
    idle.id = "idle";
    idle.play_rate = 2;
    idle.time = 3;
    EXPECT_EQ(RecordIo::Save(idle), "<R id=\"idle\" />\n");
    const AnimaStateRecord back
        = RecordIo::Load<AnimaStateRecord>("<R id=\"idle\" time=\"4\" play_rate=\"5\"/>");
    EXPECT_EQ(back.state, AnimaStateRecord::nothing);
    EXPECT_EQ(back.time, 0.0f);
    EXPECT_EQ(back.play_rate, 1.0f);

    AnimaStateRecord playing = idle;
    playing.state = AnimaStateRecord::playing;
    EXPECT_EQ(RecordIo::Save(playing), "<R id=\"idle\" state=\"2\" time=\"3\" play_rate=\"2\" />\n");
    const AnimaStateRecord playingBack = RecordIo::RoundTrip(playing);
    EXPECT_EQ(playingBack.time, 3.0f);
    EXPECT_EQ(playingBack.play_rate, 2.0f);
}

TEST(ObjectSubRecordsTest, PairKeysAndRoundTrips)
{
    NeighbourRecord neighbour;
    neighbour.name = "piece2";
    EXPECT_EQ(RecordIo::Save(neighbour), "<R name=\"piece2\" />\n");
    // One changed half is enough to write both numbers, so the untouched 0 is saved in front of
    // -7.
    neighbour.point[1] = -7;
    neighbour.connected = true;
    EXPECT_EQ(RecordIo::Save(neighbour), "<R name=\"piece2\" point=\"0 -7\" connected=\"1\" />\n");
    const NeighbourRecord neighbourBack = RecordIo::RoundTrip(neighbour);
    EXPECT_EQ(neighbourBack.point[1], -7);
    EXPECT_EQ(RecordIo::Dump(neighbourBack), RecordIo::Dump(neighbour));

    SoundRecord sound;
    EXPECT_EQ(RecordIo::Save(sound), "<R />\n");
    sound.state = 1;
    sound.info.path = "sounds/drip.ogg";
    sound.info.looped = false;
    sound.info.use_pan = true;
    sound.info.use_cursor_pan = true;
    sound.info.pan_coeff = 0.5f;
    // Only the first two values go into the pan key. The third, 0.25, is the current one and comes
    // back as 0.
    sound.info.pan = { -1, 1, 0.25f };
    sound.info.pitch_rand = true;
    sound.info.pitch = { 0.9f, 0 };
    sound.info.volume = { 0, 0.8f };
    sound.info.fade_in = 1;
    sound.info.fade_out = 2;
    sound.info.time_delay = 3;
    const std::string xml = RecordIo::Save(sound);
    EXPECT_NE(xml.find("pan=\"-1 1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("pitch=\"0.9 0\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("volume=\"0 0.8\""), std::string::npos) << xml;
    const SoundRecord back = RecordIo::Load<SoundRecord>(xml);
    // Comparing the full text covers all the saved sound keys at once, including those with no
    // check of their own.
    EXPECT_EQ(RecordIo::Save(back), xml);
    EXPECT_EQ(back.info.pan.max, 1.0f);
    EXPECT_EQ(back.info.pan.current, 0.0f); // the value in use is not saved

    LinkRecord link { "door", true };
    EXPECT_EQ(RecordIo::Save(RecordIo::RoundTrip(link)), "<R name=\"door\" right=\"1\" />\n");
}

} // namespace
