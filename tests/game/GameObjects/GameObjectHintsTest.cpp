/*
 * Checks which hint points a GameObjectPro offers, where they lie and in what order they come. Box
 * builds objects with a rectangular shape, Collect asks one for its points under a query and a
 * list of possible covers, and Kinds reduces the points to comparable pairs. An object inside a
 * container first needs a rectangle, its own through an open frame or that of the container's
 * opener. That rectangle must then have its centre in the hint area and not lie behind another
 * object.
 */
#include "game/GameObjects/GameObjectPro.h"

#include "game/Hints/HintQuery.h"
#include "game/Hints/TwoHintPoints.h"
#include "support/GameObjectFixtures.h"
#include "support/TestContainer.h"
#include "velk/_tesk/properties/AppProps.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using ProPtr = boost::intrusive_ptr<GameObjectPro>;

// An object whose collision shape is the rectangle (left, top, width, height), at depth z.
ProPtr Box(const std::string& name, Fw::TRect<int> rect, float z)
{
    ProPtr object = TestSupport::MakeObject<GameObjectPro>(name, { "idle" });
    boost::intrusive_ptr<ObjCollision> shape(new ObjCollision);
    shape->AddRect(rect.mX + rect.mWidth / 2, rect.mY + rect.mHeight / 2, rect.mWidth, rect.mHeight, 0.0f);
    // The depth decides who is in front: a smaller z is nearer to the player.
    shape->SetPos(static_cast<float>(rect.mX), static_cast<float>(rect.mY), z);
    object->GetInfo().collision = shape;
    return object;
}

AppliedObjPtr Entry(const std::string& item)
{
    AppliedObjPtr entry(new AppliedObj);
    entry->name = item;
    return entry;
}

// By default nothing can cover the object, and no level or target is asked for.
HintPointDeque Collect(
    GameObjectPro& object, const HintQuery& query = {}, const GameObjectList& covering = {})
{
    HintPointDeque points;
    object.CollectHintPoints(points, covering, query);
    return points;
}

// Each point as its kind and, for two-point hints, the item's name.
std::vector<std::pair<int, std::string>> Kinds(const HintPointDeque& points)
{
    std::vector<std::pair<int, std::string>> kinds;
    for (const HintPointPtr& point : points) {
        // The cast gives null for a point with a single position, and its name is then left empty.
        const auto* two = dynamic_cast<const TwoHintPoints*>(point.get());
        kinds.emplace_back(point->GetKind(), two != nullptr ? two->GetSecondName() : "");
    }
    return kinds;
}

// Makes its properties the global ones for the length of a test. The destructor clears the pointer
// before the member is destroyed, also when a failed ASSERT leaves the test early.
class ScopedProps {
public:
    ScopedProps() { SetAppProps(&props); }
    ~ScopedProps() { SetAppProps(nullptr); }
    Velk::AppProps props;
};

TEST(GameObjectHintsTest, TheHintAreaKeepsCentresInsideItsBorders)
{
    const ProPtr object = Box("yard.shell", { 0, 0, 10, 10 }, 0.0f);
    struct Case {
        Fw::TRect<int> rect;
        bool covered;
    };
    // Default area: left 5, top 5, right margin 5, bottom 680; centres rounded toward zero.
    const Case cases[] = {
        { { 1014, 300, 10, 10 }, false }, // centre x 1019
        { { 1015, 300, 10, 10 }, true }, // centre x 1020
        { { 0, 300, 11, 10 }, false }, // centre x 5
        { { -1, 300, 11, 10 }, true }, // centre x 4
        { { 300, 0, 10, 11 }, false }, // centre y 5
        { { 300, 675, 10, 10 }, false }, // centre y 680
        { { 300, 676, 10, 10 }, true }, // centre y 681
        { { 300, -5, 10, 17 }, true }, // centre y -5 + 8 = 3
    };
    for (const Case& c : cases) {
        // Only the rectangle passed in is judged, with an empty list so that nothing but the hint
        // area can reject it.
        EXPECT_EQ(object->IsCoveredForHint(c.rect, {}), c.covered) << c.rect.mX << "," << c.rect.mY;
    }

    ScopedProps scoped;
    // The third number is a margin from the right side of a screen 1024 wide, and the fourth is
    // the bottom line itself. The last centre allowed is therefore x = 1024 - 100 = 924 and y =
    // 500, both still inside.
    scoped.props.Set("GUI_HINT_Rect", Fw::TRect<int>(100, 100, 100, 500));
    EXPECT_FALSE(object->IsCoveredForHint({ 914, 480, 20, 40 }, {})); // centre (924, 500)
    // Each of these three misses by one pixel: centre x 925, centre x 99 and centre y 501.
    EXPECT_TRUE(object->IsCoveredForHint({ 915, 480, 20, 40 }, {}));
    EXPECT_TRUE(object->IsCoveredForHint({ 89, 300, 20, 40 }, {}));
    EXPECT_TRUE(object->IsCoveredForHint({ 300, 481, 20, 40 }, {}));
    scoped.props.Set("GUI_HINT_Rect", "100 100 100 500"); // not a rectangle: the default area
    // The centre (1019, 605) lies below the line at 500, so it passes only under the default area.
    EXPECT_FALSE(object->IsCoveredForHint({ 1014, 600, 10, 10 }, {}));
}

TEST(GameObjectHintsTest, OnlyAnObjectInFrontUnderAllFourCornersCovers)
{
    const ProPtr shell = Box("yard.shell", { 400, 300, 40, 20 }, 5.0f);
    struct Case {
        const char* name;
        Fw::TRect<int> wall;
        float z;
        bool enabled;
        bool captured;
        bool covered;
    };
    // The shell reaches from 400 to 440 across and from 300 to 320 down. A wall starting at 390
    // needs to reach 440, and with a width of 49 it ends at 439; one starting at 290 with a height
    // of 29 ends at 319.
    const Case cases[] = {
        { "wall in front over every corner", { 390, 290, 60, 40 }, 1.0f, true, false, true },
        { "wall missing the right edge", { 390, 290, 49, 40 }, 1.0f, true, false, false },
        { "wall missing the bottom edge", { 390, 290, 60, 29 }, 1.0f, true, false, false },
        { "wall at the same depth", { 390, 290, 60, 40 }, 5.0f, true, false, false },
        { "wall behind", { 390, 290, 60, 40 }, 9.0f, true, false, false },
        { "disabled wall", { 390, 290, 60, 40 }, 1.0f, false, false, false },
        { "captured wall", { 390, 290, 60, 40 }, 1.0f, true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProPtr wall = Box("yard.wall", c.wall, c.z);
        wall->mEnabled = c.enabled;
        wall->mCaptured = c.captured;
        // Reaches from 390 to 420 and so hides only the left corners. It is nearest and first in
        // the list, so the search must go on past it to the wall.
        const ProPtr halfWall = Box("yard.half", { 390, 290, 30, 40 }, 0.0f);
        // The shell is in the list too and lies under its own corners, but being at its own depth
        // it does not cover itself.
        const GameObjectList covering { halfWall, shell, wall };
        EXPECT_EQ(shell->IsCoveredForHint(shell->GetRect(), covering), c.covered);
        EXPECT_EQ(Collect(*shell, {}, covering).empty(), c.covered);
    }
}

TEST(GameObjectHintsTest, ObjectsInContainersPointThroughOpenFramesOrAtTheOpener)
{
    const ProPtr door = Box("study.shelf_door", { 760, 300, 200, 160 }, 0.0f);
    const ProPtr can = Box("study.oil_can", { 10, 20, 40, 60 }, 0.0f);
    // Positions inside the container count from the corner of this frame, (700, 200).
    TestSupport::TestContainer shelf("study.shelf", { 700, 200, 320, 260 });
    can->SetContainer(&shelf);

    // Closed without an opener: hidden from the hint.
    EXPECT_TRUE(Collect(*can).empty());

    shelf.mContainerObject = door.get();
    HintPointDeque points = Collect(*can);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->GetName(), "study.oil_can");
    // The middle of the door: 760 + 200 / 2 across and 300 + 160 / 2 down. The point keeps the
    // name of the can although it lies on the door.
    EXPECT_EQ(points[0]->GetX(), 860.0f);
    EXPECT_EQ(points[0]->GetY(), 380.0f);
    EXPECT_EQ(points[0]->GetWidth(), 200.0f);
    // The door is not in a container, so no open frame lies on the way to it.
    EXPECT_EQ(points[0]->GetPriority(), 0);
    EXPECT_TRUE(points[0]->GetContainers().empty());

    shelf.open = true;
    points = Collect(*can);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->GetX(), 730.0f); // 700 + 10 + 40 / 2
    EXPECT_EQ(points[0]->GetY(), 250.0f); // 200 + 20 + 60 / 2
    EXPECT_EQ(points[0]->GetPriority(), 1);
    EXPECT_EQ(points[0]->GetContainers(), std::set<std::string> { "study.shelf" });

    // A disabled opener has nothing to point at.
    shelf.open = false;
    door->mEnabled = false;
    EXPECT_TRUE(Collect(*can).empty());
}

TEST(GameObjectHintsTest, OpenersLeadOnThroughClosedContainersAndCirclesEnd)
{
    const ProPtr box = Box("cellar.box", { 100, 100, 20, 20 }, 0.0f);
    const ProPtr chest = Box("cellar.chest", { 200, 200, 40, 40 }, 0.0f);
    const ProPtr ring = Box("cellar.ring", { 0, 0, 4, 4 }, 0.0f);
    TestSupport::TestContainer inner("cellar.box_inside");
    inner.mContainerObject = box.get();
    TestSupport::TestContainer outer("cellar.chest_inside");
    outer.mContainerObject = chest.get();
    ring->SetContainer(&inner);
    box->SetContainer(&outer);

    Fw::TRect<int> rect;
    std::set<std::string> names;
    int count = 0;
    // The ring's container is closed, which leads to the box; the box's container is closed too,
    // which leads to the chest.
    ASSERT_TRUE(ring->GetHintRect(rect, names, count));
    EXPECT_EQ(rect, Fw::TRect<int>(200, 200, 40, 40));

    outer.open = true;
    ASSERT_TRUE(ring->GetHintRect(rect, names, count));
    EXPECT_EQ(rect, Fw::TRect<int>(100, 100, 20, 20));
    // Only the open container on the way is counted and named, not the closed one that holds the
    // ring.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(names, std::set<std::string> { "cellar.chest_inside" });

    // The chest lies in the box it is the key to: no rectangle, no endless search.
    outer.open = false;
    chest->SetContainer(&inner);
    count = 0;
    // The ring leads to the box, the box to the chest, and the chest lies in the container that
    // the box opens, which would start the round again.
    EXPECT_FALSE(ring->GetHintRect(rect, names, count));
}

TEST(GameObjectHintsTest, CandidatesComeInTheirOrderWithTheirKinds)
{
    using Kinds = std::vector<std::pair<int, std::string>>;
    const ProPtr drawer = Box("study.drawer", { 420, 560, 180, 60 }, 0.0f);
    GameObjectInfo& info = drawer->GetInfo();
    info.mouseEnter.carried.push_back(Entry("BeltPack.oil_can"));
    // The leading colons pick the function, since the local alias of the same name hides it.
    EXPECT_EQ(::Kinds(Collect(*drawer)), (Kinds { { 0, "" } })) << "no Objects entries: no item hints";

    info.appliedObjs.push_back(Entry("BeltPack.key"));
    info.appliedObjs.push_back(Entry("BeltPack.gear"));
    // Applied items come in reverse order, the last added first, then the carried item and at the
    // end the object's own point.
    EXPECT_EQ(::Kinds(Collect(*drawer)),
        (Kinds { { 4, "BeltPack.gear" }, { 4, "BeltPack.key" }, { 4, "BeltPack.oil_can" }, { 0, "" } }));

    HintQuery query;
    query.itemsFirst = true;
    // With itemsFirst a point of kind 3 comes before each group of items, once for the applied and
    // once for the carried ones.
    EXPECT_EQ(::Kinds(Collect(*drawer, query)),
        (Kinds { { 3, "" }, { 4, "BeltPack.gear" }, { 4, "BeltPack.key" }, { 3, "" },
            { 4, "BeltPack.oil_can" }, { 0, "" } }));

    info.mouseEnter.carried.clear();
    GameEvent_JumpLevel toClock;
    toClock.level_name = "clock";
    GameEvent_JumpLevel toCellar;
    toCellar.level_name = "cellar";
    info.mouseClick.mJumps = { toClock, toCellar, toClock };
    query = {};
    query.levelNames = { "clock" };
    query.targetNames = { "study.drawer" };
    // The jump to the cellar is not asked for and gives no point, while the two to the clock give
    // one each, without merging duplicates. The target name adds the last point.
    EXPECT_EQ(::Kinds(Collect(*drawer, query)),
        (Kinds {
            { 4, "BeltPack.gear" }, { 4, "BeltPack.key" }, { 0, "" }, { 1, "" }, { 1, "" }, { 2, "" } }));

    query.objects = false;
    query.jumps = false;
    // Switching off objects removes the item hints together with the object's own point, and
    // switching off jumps removes kind 1.
    EXPECT_EQ(::Kinds(Collect(*drawer, query)), (Kinds { { 2, "" } }));
    query.targets = false;
    EXPECT_TRUE(Collect(*drawer, query).empty());

    drawer->mEnabled = false;
    EXPECT_TRUE(Collect(*drawer).empty());
}

TEST(GameObjectHintsTest, TheOwnPointIsAnObjectHintWhenItsStateAsksOrItIsApplied)
{
    const ProPtr lever = Box("clock.lever", { 100, 100, 30, 50 }, 0.0f);
    // An object with its hint off still gets its point, only without the flag.
    lever->GetInfo().hint = false;
    HintPointDeque points = Collect(*lever);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->GetKind(), HintPoint::kPlain);
    EXPECT_FALSE(points[0]->GetFlag());
    EXPECT_EQ(points[0]->GetX(), 115.0f);
    EXPECT_EQ(points[0]->GetY(), 125.0f);
    EXPECT_EQ(points[0]->GetHeight(), 50.0f);

    HintQuery itemsFirst;
    itemsFirst.itemsFirst = true;
    lever->mKind = 6; // carried and applied
    // This kind alone changes nothing; it takes itemsFirst as well to make the point an object
    // hint.
    EXPECT_EQ(Collect(*lever)[0]->GetKind(), HintPoint::kPlain);
    EXPECT_EQ(Collect(*lever, itemsFirst)[0]->GetKind(), HintPoint::kObject);

    // Back to 0, so that the object hint below comes from the state's flag alone.
    lever->mKind = 0;
    lever->GetInfo().states[0]->enable_to_hint = true;
    lever->SetStateIndex(0);
    EXPECT_EQ(Collect(*lever)[0]->GetKind(), HintPoint::kObject);

    // Item hints are two-point hints, always flagged.
    lever->GetInfo().appliedObjs.push_back(Entry("BeltPack.oil_can"));
    points = Collect(*lever);
    ASSERT_EQ(points.size(), 2u);
    // The item hint comes first and is flagged, although hint is still off for the lever.
    EXPECT_TRUE(points[0]->GetFlag());
    EXPECT_FALSE(points[0]->HasKind()) << "the item is not resolved yet";
}

} // namespace
