/*
 * Checks how saved object records find their objects again once some objects have been deleted.
 * Lists of records and object names go through PairGameObjectRecords, and the returned index pairs
 * are compared together with the count of bad records. IsGameObjectDeleted is checked on the same
 * kind of list, including indices outside it.
 */
#include "game/Profile/GameObjectPairing.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

GameObjectRecord Rec(const char* name, int state, bool deleted = false)
{
    GameObjectRecord record(name, deleted);
    record.State = state;
    return record;
}

using Pairs = std::vector<std::pair<int, int>>;

// Flattens each restore to { record index, object index }, so that a whole pairing is compared at
// once.
Pairs Pair(const std::vector<GameObjectRecord>& records, const std::vector<std::string>& objects, int& bad)
{
    Pairs pairs;
    for (const GameObjectRestore& restore : PairGameObjectRecords(records, objects, &bad)) {
        pairs.emplace_back(restore.record, restore.object);
    }
    return pairs;
}

TEST(GameObjectPairingTest, DeletedObjectsAreNotCreatedAndPassedOver)
{
    const std::vector<GameObjectRecord> records
        = { Rec("hall.A", 0), Rec("hall.B", -1, true), Rec("hall.C", 2) };
    EXPECT_FALSE(IsGameObjectDeleted(records, 0, "A"));
    EXPECT_TRUE(IsGameObjectDeleted(records, 1, "B")); // the factory names objects without the level
    EXPECT_FALSE(IsGameObjectDeleted(records, 1, "X")); // another object at that index
    EXPECT_FALSE(IsGameObjectDeleted(records, 3, "D"));
    EXPECT_FALSE(IsGameObjectDeleted(records, -1, "A"));

    // Starting at -1 shows that the call itself writes the 0. Record 1 is deleted and takes no
    // object, so record 2 goes to object 1.
    int bad = -1;
    EXPECT_EQ(Pair(records, { "hall.A", "hall.C" }, bad), (Pairs { { 0, 0 }, { 2, 1 } }));
    EXPECT_EQ(bad, 0);
}

TEST(GameObjectPairingTest, ADoneRecordOfAnotherObjectIsNotLoadedAndKeepsTheCursor)
{
    struct Case {
        const char* name;
        std::vector<GameObjectRecord> records;
        std::vector<std::string> objects;
        Pairs pairs;
        int bad;
    };
    // A record with state -1 and another name is skipped while the object waits for the next
    // record. With state 2 the same mismatch is paired by position. Records left when the objects
    // run out count as bad: B and C give 2.
    const Case cases[] = {
        { "an object that was not created", { Rec("A", 0), Rec("X", -1), Rec("B", 1) }, { "A", "B" },
            { { 0, 0 }, { 2, 1 } }, 0 },
        { "an empty hole", { Rec("", -1), Rec("A", 1) }, { "A" }, { { 1, 0 } }, 0 },
        { "its own done record", { Rec("A", -1), Rec("B", 0) }, { "A", "B" }, { { 0, 0 }, { 1, 1 } }, 0 },
        { "another object's record with a state", { Rec("X", 2), Rec("B", 0) }, { "A", "B" },
            { { 0, 0 }, { 1, 1 } }, 0 },
        { "more records than objects", { Rec("A", 0), Rec("B", 0), Rec("C", -1) }, { "A" }, { { 0, 0 } }, 2 },
    };
    for (const Case& c : cases) {
        int bad = -1;
        EXPECT_EQ(Pair(c.records, c.objects, bad), c.pairs) << c.name;
        EXPECT_EQ(bad, c.bad) << c.name;
    }
}

} // namespace
