/*
 * Pins down what an object record writes to XML, what it reads back and which members reach its
 * dump. The tests build a record, send it through the RecordIo helpers and compare whole texts or
 * search them for single keys. Filled supplies one record with its lists in use, shared by the
 * round trip and by the case of a missing name. Save, Load and RoundTrip can also report through a
 * flag whether the record was accepted.
 */
#include "game/Profile/GameObjectRecord.h"

#include "RecordIo.h"

#include <gtest/gtest.h>

namespace {

// The whole text is compared, so the order of the lists counts, and so does writing each empty
// list with size 0.
TEST(GameObjectRecordTest, StateOnlyRecordSavesItsContainers)
{
    GameObjectRecord record("vase", false);
    record.State = 3;
    EXPECT_EQ(RecordIo::Save(record),
        "<R name=\"vase\" state=\"3\">\n"
        "    <Animas size=\"0\" />\n    <Links size=\"0\" />\n    <GE_ChangeStates size=\"0\" />\n"
        "    <GE_Animas size=\"0\" />\n    <GE_Decaptures size=\"0\" />\n    <DelayedSounds size=\"0\" />\n"
        "    <LoopedSounds size=\"0\" />\n    <AppliedObjs size=\"0\" />\n    <ME_AppliedObjs size=\"0\" />\n"
        "    <JigsawPuzzleObjs size=\"0\" />\n    <Neighboors size=\"0\" />\n    <KeyCircles size=\"0\" />\n"
        "</R>\n");
    // A new record saves state 0: the key's default is "done".
    EXPECT_NE(RecordIo::Save(GameObjectRecord("a", false)).find("state=\"0\""), std::string::npos);
    EXPECT_EQ(RecordIo::Load<GameObjectRecord>("<R name=\"a\"/>").State, GameObjectRecord::kDone);
}

TEST(GameObjectRecordTest, SnapshotOnlyWithCpSave)
{
    // CP_x differs from its default here, yet no CP key is written until CP_Save is set. Once it
    // is set, members still at their defaults, such as CP_a at 255, stay out.
    GameObjectRecord record("piece", false);
    record.CP_x = 5;
    EXPECT_EQ(RecordIo::Save(record).find("CP_"), std::string::npos);
    record.CP_Save = true;
    const std::string xml = RecordIo::Save(record);
    EXPECT_NE(xml.find("CP_Save=\"1\" CP_x=\"5\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("CP_a"), std::string::npos);
    EXPECT_EQ(xml.find("CP_scale"), std::string::npos);

    // Only one half of the scale is given: the y value becomes 2 and the x value keeps its default
    // of 1.
    const GameObjectRecord loaded
        = RecordIo::Load<GameObjectRecord>("<R name=\"p\" CP_Save=\"1\" CP_a=\"128\" CP_scale_y=\"2\"/>");
    EXPECT_EQ(loaded.CP_a, 128);
    EXPECT_EQ(loaded.CP_scale_x, 1.0f);
    EXPECT_EQ(loaded.CP_scale_y, 2.0f);
    // Without CP_Save the CP keys of the file are not read.
    EXPECT_EQ(RecordIo::Load<GameObjectRecord>("<R name=\"p\" CP_a=\"128\"/>").CP_a, 255);
}

// Puts at least one entry in each list, since an empty list would pass a round trip even if its
// entries were not saved.
GameObjectRecord Filled()
{
    GameObjectRecord record("key", false);
    record.State = GameObjectRecord::kWaitingForLinks;
    record.Animas = { { "idle", AnimaStateRecord::playing, 1.5f, 2 } };
    record.AppliedObjs = { "coin" };
    record.ME_AppliedObjs = { "hand" };
    record.JigsawPuzzleObjs = { "p2" };
    record.Neighboors = { { "p2", { 10, -4 }, true } };
    record.Links = { { "door", true } };
    record.LinkDelay = 0.5f;
    record.DoneDelay = 0.25f;
    record.GE_ChangeStates = { { "door", "hall", "open", 0, 1 } };
    record.GE_Animas = { { "wave", 1, true, 2, false, -1, "play" } };
    record.GE_Decaptures = { { "bird", "hall", 2 } };
    record.DelayedSounds.resize(1);
    record.DelayedSounds[0].state = 1;
    record.DelayedSounds[0].info.path = "a.ogg";
    record.LoopedSounds = record.DelayedSounds;
    record.LoopedSounds[0].info.looped = false;
    record.CapturedObjName = "bird";
    record.KeyIsOpened = true;
    record.KeyCircles = { 0, 2 };
    return record;
}

TEST(GameObjectRecordTest, RoundTripAndSignatureBytes)
{
    const GameObjectRecord record = Filled();
    bool ok = false;
    const GameObjectRecord back = RecordIo::RoundTrip(record, &ok);
    EXPECT_TRUE(ok);
    // The XML has to be compared as well as the dump: LoopedSounds and Links are not in the dump,
    // so their loss would show only here.
    EXPECT_EQ(RecordIo::Save(back), RecordIo::Save(record));
    EXPECT_EQ(RecordIo::Dump(back), RecordIo::Dump(record));
    EXPECT_EQ(back.KeyCircles, record.KeyCircles);
    EXPECT_EQ(back.GE_Animas[0].state, "play");

    // Transient members never reach the dump; the jigsaw connections do.
    GameObjectRecord sounds = record;
    sounds.LoopedSounds.clear();
    sounds.Links.clear();
    sounds.CP_Save = true;
    EXPECT_EQ(RecordIo::Dump(sounds), RecordIo::Dump(record));
    GameObjectRecord connected = record;
    connected.JigsawPuzzleObjs.push_back("p3");
    EXPECT_NE(RecordIo::Dump(connected), RecordIo::Dump(record));
}

// An empty name makes the save report failure after the state, KeyIsOpened and CapturedObjName,
// with no list written. Loading stops in the same way: state 1 is taken, but the Anima entry in
// the file is not.
TEST(GameObjectRecordTest, RecordWithoutNameMovesOnlyItsFirstKeys)
{
    GameObjectRecord unnamed = Filled();
    unnamed.Name.clear();
    // Starts as true, so the false below must come from the save.
    bool ok = true;
    EXPECT_EQ(
        RecordIo::Save(unnamed, "R", &ok), "<R state=\"-2\" KeyIsOpened=\"1\" CapturedObjName=\"bird\" />\n");
    EXPECT_FALSE(ok);
    const GameObjectRecord loaded = RecordIo::Load<GameObjectRecord>(
        "<R state=\"1\"><Animas size=\"1\"><Anima id=\"x\"/></Animas></R>", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(loaded.State, 1);
    EXPECT_TRUE(loaded.Animas.empty());
}

} // namespace
