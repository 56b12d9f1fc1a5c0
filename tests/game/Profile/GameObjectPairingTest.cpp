#include "game/Profile/GameObjectPairing.h"

#include <gtest/gtest.h>

namespace {

GameObjectRecord Rec(const char* name, int state, bool deleted = false)
{
    GameObjectRecord record(name, deleted);
    record.State = state;
    return record;
}

TEST(GameObjectPairingTest, DeletedObjectsAreNotCreatedAndPassedOver)
{
    const std::vector<GameObjectRecord> records = { Rec("A", 0), Rec("B", -1, true), Rec("C", 2) };
    EXPECT_FALSE(IsGameObjectDeleted(records, 0, "A"));
    EXPECT_TRUE(IsGameObjectDeleted(records, 1, "B"));
    EXPECT_FALSE(IsGameObjectDeleted(records, 1, "X")); // another object at that index
    EXPECT_FALSE(IsGameObjectDeleted(records, 3, "D"));
    EXPECT_FALSE(IsGameObjectDeleted(records, -1, "A"));

    int bad = -1;
    const auto pairs = PairGameObjectRecords(records, { "A", "C" }, &bad);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].record, 0);
    EXPECT_EQ(pairs[0].object, 0);
    EXPECT_EQ(pairs[1].record, 2);
    EXPECT_EQ(pairs[1].object, 1);
    EXPECT_EQ(bad, 0);
}

TEST(GameObjectPairingTest, DoneRecordOfAnotherObjectKeepsTheCursor)
{
    int bad = -1;
    const auto pairs = PairGameObjectRecords({ Rec("A", 0), Rec("X", -1), Rec("B", 1) }, { "A", "B" }, &bad);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[1].record, 1);
    EXPECT_EQ(pairs[1].object, 1);
    EXPECT_EQ(pairs[2].record, 2);
    EXPECT_EQ(pairs[2].object, 1);
    EXPECT_EQ(bad, 0);

    // More records than objects: the surplus ones are skipped and counted.
    const auto surplus = PairGameObjectRecords({ Rec("A", 0), Rec("B", 0) }, { "A" }, &bad);
    EXPECT_EQ(surplus.size(), 1u);
    EXPECT_EQ(bad, 1);
}

} // namespace
