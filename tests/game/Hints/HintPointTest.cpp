/*
 * Checks single hint points first, then the two list operations. A TwoHintPoints looks up its item
 * by name in a list of candidates and takes over that item's priority. MergeHintPoints updates a
 * kept list from a newly offered one, and FilterHintPointsByPriority reduces a list to its top
 * priority. The list tests compare names in order, since the position in the list is part of the
 * result.
 */
#include "game/Hints/HintPoint.h"
#include "game/Hints/HintPointLists.h"
#include "game/Hints/TwoHintPoints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rectangle is the same for each point, so the tests built on this differ only in name, kind
// and priority.
HintPointPtr Point(const std::string& name, int kind, int priority = 0)
{
    HintPointPtr point(new HintPoint(name, 10, 20, 30, 40, false));
    point->SetKind(kind);
    point->SetPriority(priority);
    return point;
}

std::vector<std::string> Names(const HintPointDeque& points)
{
    std::vector<std::string> names;
    for (const HintPointPtr& point : points)
        names.push_back(point->GetName());
    return names;
}

using NameList = std::vector<std::string>;

TEST(HintPointTest, ConstructorKeepsTheCentreRectangleAndStartsPlain)
{
    HintPoint point("Key", 100, 200, 30, 40, true);
    EXPECT_EQ(point.GetX(), 100.0f);
    EXPECT_EQ(point.GetY(), 200.0f);
    EXPECT_EQ(point.GetWidth(), 30.0f);
    EXPECT_EQ(point.GetHeight(), 40.0f);
    EXPECT_TRUE(point.GetFlag());
    EXPECT_FALSE(point.HasKind());
    EXPECT_EQ(point.GetPriority(), 0);
    HintPointPtr untouched = Point("X", 1);
    // A plain point answers false and leaves the caller's pointer as it was.
    EXPECT_FALSE(point.GetSecond(untouched));
    EXPECT_EQ(untouched->GetName(), "X");
}

TEST(HintPointTest, TwoPointHintResolvesItsItemByExactName)
{
    boost::intrusive_ptr<TwoHintPoints> two(new TwoHintPoints("Drawer", 1, 2, 3, 4));
    two->SetSecondName("BeltPack.key");
    two->SetPriority(1);
    two->SetContainers({ "Desk" }, 1);
    EXPECT_EQ(two->GetKind(), HintPoint::kTwoPoints);

    // The name differs only in case, so nothing matches: the hint has no kind and keeps its own
    // priority of 1.
    two->ResolveSecond({ Point("beltpack.key", 0, 7) });
    EXPECT_FALSE(two->HasKind());
    EXPECT_EQ(two->GetPriority(), 1);
    HintPointPtr second = Point("stale", 0);
    // Unlike a plain point, an unresolved two-point hint answers true and sets the stale pointer
    // to null.
    EXPECT_TRUE(two->GetSecond(second));
    EXPECT_EQ(second, nullptr);

    HintPointPtr item = Point("BeltPack.key", 0, 7);
    item->SetContainers({ "Bag" }, 7);
    // Two candidates match; the first wins, so the priority becomes 7 and not 9.
    two->ResolveSecond({ Point("Other", 0), item, Point("BeltPack.key", 0, 9) });
    EXPECT_TRUE(two->HasKind());
    EXPECT_EQ(two->GetPriority(), 7);
    EXPECT_TRUE(two->GetSecond(second));
    EXPECT_EQ(second, item);
    std::set<std::string> names;
    // The names come from the containers of both the hint and its resolved item.
    two->CollectNames(names);
    EXPECT_EQ(names, (std::set<std::string> { "Bag", "Desk" }));

    two->ResolveSecond({});
    EXPECT_EQ(two->GetPriority(), 7) << "an unmatched search keeps the resolved point";
}

TEST(HintPointListsTest, MergeIntoEmptyOrdersByKindNewestFirstAmongEquals)
{
    HintPointDeque kept;
    // Each point goes before the first kept one of equal or lower kind: "c" lands before "a", both
    // of kind 1, and "e" of kind 0 goes last.
    MergeHintPoints({ Point("a", 1), Point("b", 3), Point("c", 1), Point("d", 4), Point("e", 0) }, kept);
    EXPECT_EQ(Names(kept), (NameList { "d", "b", "c", "a", "e" }));
}

TEST(HintPointListsTest, MergeOfNothingEmptiesTheKeptList)
{
    HintPointDeque kept { Point("a", 1), Point("b", 2) };
    MergeHintPoints({}, kept);
    EXPECT_TRUE(kept.empty());
}

TEST(HintPointListsTest, MergeDropsWhatIsGoneAndReplacesWhatIsOfferedAgainInPlace)
{
    HintPointDeque kept { Point("a", 3), Point("gone", 3), Point("b", 2), Point("c", 1) };
    HintPointPtr freshA = Point("a", 1);
    HintPointPtr freshC = Point("c", 1);
    // The offered points are handled in turn. When "new" is placed, the kept "a" still has kind 3,
    // because freshA comes later, so "new" lands behind it and before "c".
    MergeHintPoints({ freshC, Point("new", 2), freshA, Point("b", 2) }, kept);
    // "gone" swapped with the last survivor "c"; "new" goes before the first kept kind <= 2.
    EXPECT_EQ(Names(kept), (NameList { "a", "new", "c", "b" }));
    // Pointers are compared to prove the object was exchanged. freshA keeps the first place
    // although its kind is now only 1: a replacement does not sort again.
    EXPECT_EQ(kept[0], freshA);
    EXPECT_EQ(kept[2], freshC);
}

TEST(HintPointListsTest, FilterKeepsOnlyTheHighestPriority)
{
    struct Case {
        std::vector<int> priorities;
        NameList left;
    };
    // The names are the indexes into the priorities. Survivors keep their order, and negative
    // priorities are dropped even when they are the highest, as with -1 and -3.
    const Case cases[] = {
        { { 2, 5, 5, 1 }, { "1", "2" } },
        { { -1, -3 }, {} },
        { { 0, -2, 0 }, { "0", "2" } },
        { { 4, 4 }, { "0", "1" } },
        { {}, {} },
    };
    for (const Case& c : cases) {
        HintPointDeque points;
        for (size_t i = 0; i < c.priorities.size(); ++i)
            points.push_back(Point(std::to_string(i), 3, c.priorities[i]));
        FilterHintPointsByPriority(points);
        EXPECT_EQ(Names(points), c.left) << ::testing::PrintToString(c.priorities);
    }
}

TEST(HintPointListsTest, FilterUsesTheResolvedTwoPointPriority)
{
    boost::intrusive_ptr<TwoHintPoints> two(new TwoHintPoints("Drawer", 1, 2, 3, 4));
    two->SetSecondName("BeltPack.key");
    HintPointPtr item = Point("BeltPack.key", 0, 6);
    // Resolving raises the drawer to its item's priority of 6, so it ties with the item and
    // outranks "a" with 5.
    two->ResolveSecond({ item });
    HintPointDeque points { Point("a", 3, 5), two, item };
    FilterHintPointsByPriority(points);
    EXPECT_EQ(Names(points), (NameList { "Drawer", "BeltPack.key" }));
}

} // namespace
