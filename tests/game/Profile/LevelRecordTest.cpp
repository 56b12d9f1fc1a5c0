/*
 * Checks the XML layout of a level record, its round trip and how it copes with input that lacks
 * parts. A new record is compared with a complete text, while FilledLevelRecord gives the round
 * trip a record with entries in its lists. Copies of that record are then changed one way at a
 * time to tell members inside the dump from those outside it.
 */
#include "game/Profile/LevelRecord.h"

#include "RecordIo.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelRecordTest, NewRecordGolden)
{
    // Sections and lists are written even when there is nothing in them, while flags at their
    // defaults, such as started and completed, leave no key.
    LevelRecord record;
    record.Name = "hall";
    EXPECT_EQ(RecordIo::Save(record, "Level"),
        "<Level name=\"hall\">\n"
        "    <VisualMode>\n        <GEs_VisualMode size=\"0\" />\n    </VisualMode>\n"
        "    <OrbMode />\n"
        "    <Containers>\n        <DestroyConts size=\"0\" />\n    </Containers>\n"
        "    <ISpy>\n        <SpyList size=\"0\" />\n    </ISpy>\n"
        "    <GameObjects size=\"0\" />\n    <GE_SkipPoints size=\"0\" />\n    <GE_Containers size=\"0\" />\n"
        "    <PSys size=\"0\" />\n    <PuzzleLogic size=\"0\" />\n"
        "</Level>\n");
}

LevelRecord FilledLevelRecord()
{
    LevelRecord record;
    record.Name = "hall";
    record.CurrentPhotoName = "photo_a";
    record.started = true;
    record.PuzzleMode = true;
    record.GEs_VisualMode = { { "hall.Vis", GameEvent_VisualMode::set_flags, 5, "" },
        { "hall.Vis", GameEvent_VisualMode::set_animation, 1200, "glow" } };
    record.OrbMode = { "hall.Orb", GameEvent_VisualMode::set_flags, 2, "" };
    // The last two points hold the same numbers in opposite order, which the swap in the round
    // trip test relies on.
    record.PuzzleLogic = { { -1, -1 }, { 0, 1 }, { 1, 0 } };
    record.GE_SkipPoints = { { "attic", 2 } };
    record.GE_Containers = { { "chest", false, 1 } };
    record.PSys = { 0, 3 };
    record.GameObjects = { GameObjectRecord("vase", false), GameObjectRecord("lamp", true) };
    record.DestroyConts = { "crate" };
    record.SpyList = { "g1", "g2" };
    return record;
}

TEST(LevelRecordTest, RoundTripAndSignatureBytes)
{
    const LevelRecord record = FilledLevelRecord();
    bool ok = false;
    const LevelRecord back = RecordIo::RoundTrip(record, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(RecordIo::Save(back), RecordIo::Save(record));
    EXPECT_EQ(RecordIo::Dump(back), RecordIo::Dump(record));
    EXPECT_EQ(back.PuzzleLogic, record.PuzzleLogic);
    EXPECT_EQ(back.OrbMode.int_param, 2);

    // PSys gains an entry and GE_SkipPoints loses its own, yet the dump stays the same, so neither
    // list is part of it.
    LevelRecord transient = record;
    transient.PSys.push_back(4);
    transient.GE_SkipPoints.clear();
    EXPECT_EQ(RecordIo::Dump(transient), RecordIo::Dump(record));
    LevelRecord moved = record;
    // Swapping { 0, 1 } and { 1, 0 } keeps the set of points and changes only their order, so a
    // dump that ignored positions would fail here.
    std::swap(moved.PuzzleLogic[1], moved.PuzzleLogic[2]);
    EXPECT_NE(RecordIo::Dump(moved), RecordIo::Dump(record));
}

TEST(LevelRecordTest, MissingSectionsAndListsLeaveTheirMembers)
{
    bool ok = false;
    const LevelRecord completed = RecordIo::Load<LevelRecord>("<Level name=\"a\" completed=\"1\"/>", &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(completed.completed);
    EXPECT_TRUE(completed.GameObjects.empty());

    // Without its "ISpy" section (and "VisualMode") a level still loads what follows.
    const LevelRecord noSpy
        = RecordIo::Load<LevelRecord>("<Level name=\"a\"><OrbMode int_param=\"2\"/>"
                                      "<GameObjects size=\"1\"><Object name=\"v\" state=\"1\"/></GameObjects>"
                                      "<PuzzleLogic><ObjGridPos X=\"1\"/></PuzzleLogic></Level>");
    EXPECT_EQ(noSpy.OrbMode.int_param, 2);
    ASSERT_EQ(noSpy.GameObjects.size(), 1u);
    EXPECT_EQ(noSpy.GameObjects[0].State, 1);
    // The list has no size key and its entry is still read. The point gives only X, so Y keeps its
    // default and the result is { 1, -1 }.
    ASSERT_EQ(noSpy.PuzzleLogic.size(), 1u);
    EXPECT_EQ(noSpy.PuzzleLogic[0], (VFS::GridPoint { 1, -1 }));

    // Without a name the level's own keys are still read, so started is true, but the load reports
    // failure and leaves the object list empty.
    const LevelRecord unnamed = RecordIo::Load<LevelRecord>(
        "<Level started=\"1\"><GameObjects><Object name=\"v\"/></GameObjects></Level>", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(unnamed.started);
    EXPECT_TRUE(unnamed.GameObjects.empty());
}

} // namespace
