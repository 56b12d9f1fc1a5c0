/*
 * Covers the record of one location: its XML, the compact text of its belt pack items, the lookup
 * of locations and levels, and the members outside the dump. WithBeltPack wraps a belt pack text
 * in a small record so that good and broken texts take the same path. The lookup test goes through
 * ProfileProgress, which holds the locations, while each location holds its levels.
 */
#include "game/Profile/LocationRecord.h"

#include "RecordIo.h"
#include "game/Profile/ProfileRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(LocationRecordTest, NewRecordGolden)
{
    LocationRecord record;
    record.Name = "forest";
    EXPECT_EQ(RecordIo::Save(record, "LocationResult"),
        "<LocationResult name=\"forest\">\n"
        "    <BeltPackItems>0</BeltPackItems>\n"
        "    <BPINodeChanges size=\"0\" />\n    <Levels size=\"0\" />\n    <Tasks size=\"0\" />\n"
        "    <Dialogs size=\"0\" />\n    <GE_Dialogs size=\"0\" />\n    <GE_JumpLevels size=\"0\" />\n"
        "    <GE_TaskLists size=\"0\" />\n    <GE_BeltPackItems size=\"0\" />\n    <BeltPackAnimas "
        "size=\"0\" />\n"
        "    <GE_SetSelecteds size=\"0\" />\n"
        "</LocationResult>\n");
    // Neither key is in this input, so -1 and true are the defaults. The second load shows that a
    // written 0 does turn LE_MC off.
    const LocationRecord back
        = RecordIo::Load<LocationRecord>("<L name=\"forest\"><BeltPackItems>0</BeltPackItems></L>");
    EXPECT_EQ(back.OpenedPopupLevel, -1);
    EXPECT_TRUE(back.LE_MC);
    EXPECT_FALSE(
        RecordIo::Load<LocationRecord>("<L name=\"f\" LE_MC=\"0\"><BeltPackItems>0</BeltPackItems></L>")
            .LE_MC);
}

// A level list follows the belt pack text, so a test can see whether reading went on after it or
// stopped there.
std::string WithBeltPack(const std::string& text)
{
    return "<L name=\"f\"><BeltPackItems>" + text
        + "</BeltPackItems><Levels><Level name=\"a\"/></Levels></L>";
}

TEST(LocationRecordTest, BeltPackItems)
{
    bool ok = false;
    // The first number is the count of entries, followed by pack, item and count for each: 2, then
    // 0 5 1, then 1 7 3.
    const LocationRecord two = RecordIo::Load<LocationRecord>(WithBeltPack("2 0 5 1 1 7 3"), &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(two.BeltPackItems.size(), 2u);
    EXPECT_EQ(two.BeltPackItems[0].item, 5);
    EXPECT_EQ(two.BeltPackItems[1].pack, 1);
    EXPECT_EQ(two.BeltPackItems[1].item, 7);
    EXPECT_EQ(two.BeltPackItems[1].count, 3);
    EXPECT_EQ(two.Levels.size(), 1u);
    EXPECT_NE(RecordIo::Save(two).find("<BeltPackItems>2 0 5 1 1 7 3</BeltPackItems>"), std::string::npos);
    // The dump holds the count and the ints raw.
    LocationRecord bare;
    bare.Name = "f";
    bare.BeltPackItems = two.BeltPackItems;
    // Seven ints of four bytes make the 28 bytes, low byte first. The length is passed to
    // std::string because the literal holds zero bytes and would otherwise end at the first one.
    EXPECT_EQ(RecordIo::Dump(bare).substr(1, 28),
        std::string("\2\0\0\0\0\0\0\0\5\0\0\0\1\0\0\0\1\0\0\0\7\0\0\0\3\0\0\0", 28));

    // Short, negative, huge or missing counts fail the record; its lists are then not read.
    struct Case {
        // Entries read before the failure stay in the list. "2 0 5 1 1" leaves one full entry and
        // one just begun, so 2. The huge count leaves 1, as the list grows with the entries found
        // and not by the count announced.
        const char* text;
        std::size_t entries;
    } bad[] = { { "2 0 5 1 1", 2 }, { "-1 0 5 1", 0 }, { "2147483647 1 2 3", 1 }, { "x", 0 }, { "", 0 } };
    for (const Case& c : bad) {
        const LocationRecord r = RecordIo::Load<LocationRecord>(WithBeltPack(c.text), &ok);
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(r.BeltPackItems.size(), c.entries) << c.text;
        EXPECT_TRUE(r.Levels.empty()) << c.text;
    }
    const LocationRecord partial = RecordIo::Load<LocationRecord>(WithBeltPack("2 0 5 1 1"));
    EXPECT_EQ(partial.BeltPackItems[1].pack, 1);
    EXPECT_EQ(partial.BeltPackItems[1].item, -1);

    // Adding the same pack and item again raises no second entry, and a count already at kMaxCount
    // stays there. Pack 2 with item 4 is new and starts at 1.
    std::vector<BeltPackItemEntry> live;
    AddBeltPackItem(live, 1, 9);
    live[0].count = BeltPackItemEntry::kMaxCount;
    AddBeltPackItem(live, 1, 9);
    AddBeltPackItem(live, 2, 4);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].count, BeltPackItemEntry::kMaxCount);
    EXPECT_EQ(live[1].count, 1);
}

TEST(LocationRecordTest, FindOrAddIsExactAndKeepsReferences)
{
    ProfileProgress progress;
    // The references are held while 100 more locations and levels are added, so the containers
    // must not move their elements as they grow.
    LocationRecord& forest = progress.GetLocationRecord("Forest");
    LevelRecord& hall = progress.GetLevelRecord("Forest", "hall");
    for (int i = 0; i < 100; ++i) {
        progress.GetLevelRecord("L" + std::to_string(i), "x");
        forest.GetLevelRecord("level" + std::to_string(i));
    }
    EXPECT_EQ(&progress.GetLocationRecord("Forest"), &forest);
    EXPECT_EQ(&forest.GetLevelRecord("hall"), &hall);
    EXPECT_NE(&progress.GetLocationRecord("forest"), &forest);
    // The lookup of "forest" above differs in case and so adds a record: "Forest", the 100 from
    // the loop and "forest" make 102.
    EXPECT_EQ(progress.LocationResults.size(), 102u);
}

TEST(LocationRecordTest, RoundTripAndTransientMembers)
{
    LocationRecord record;
    record.Name = "forest";
    record.HasBeenSaved = true;
    record.CurrentLevel = 2;
    record.HintState = "h2";
    record.OpenedPopupLevel = 1;
    record.BeltPackItems = { { 0, 5, 1 } };
    record.BPINodeChanges = { { 1, 5, "lid", 1 } };
    record.GetLevelRecord("hall").started = true;
    record.Tasks = { { "t1", 1 }, { "t2", 0 } };
    record.Dialogs = { "Dialogs/a.xml" };
    record.LE_Delay = 2;
    record.GE_JumpLevels.resize(1);
    record.GE_BeltPackItems.resize(2);
    record.GE_BeltPackItems[1].bp_number = 1;
    bool ok = false;
    const LocationRecord back = RecordIo::RoundTrip(record, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(RecordIo::Save(back), RecordIo::Save(record));
    EXPECT_EQ(RecordIo::Dump(back), RecordIo::Dump(record));
    EXPECT_EQ(back.Tasks[1].ID, "t2");
    EXPECT_EQ(back.GE_BeltPackItems[1].bp_number, 1);

    // These four members change without changing the dump. LiveBeltPackItems is a separate list
    // from BeltPackItems, whose entries do go into the dump.
    LocationRecord transient = record;
    transient.LE_Delay = 5;
    transient.GE_Dialogs.resize(3);
    transient.BeltPackAnimas.resize(1);
    transient.LiveBeltPackItems = { { 0, 1, 1 } };
    EXPECT_EQ(RecordIo::Dump(transient), RecordIo::Dump(record));
}

} // namespace
