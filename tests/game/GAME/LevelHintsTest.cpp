/*
 * Checks how a level collects hint points from its objects, pairs item points with belt pack slots
 * and picks what to show. A test fills the makers of one PointObject, the level asks that object
 * with a HintQuery, and the outcome is read from the target of the hint or tip effect, from the
 * collected points, or from the query the object kept. Belt packs are reached through the
 * location's board, so they have to be loaded and added there before the level is asked. The
 * object ignores the query when it answers, which leaves the sorting out of unwanted kinds to the
 * level.
 */
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/Hint.h"
#include "game/Hints/HintQuery.h"
#include "game/Hints/Tupac.h"
#include "game/Hints/TwoHintPoints.h"
#include "game/InLevel/Game_Board.h"
#include "game/Inventory/BeltPackWidget.h"
#include "game/Inventory/InventoryFixture.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/core/DeveloperMode.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// An object that offers the points its test gives it, and remembers the filter it was asked with.
class PointObject : public GameObjectPro {
public:
    // Overwrites asked on each call, so tests see the latest query. The makers build new points
    // every time, so a change the level makes to a point, such as moving it to a popup's place,
    // does not carry over into the next collection.
    void CollectHintPoints(HintPointDeque& points, const GameObjectList&, const HintQuery& query) override
    {
        asked = query;
        for (const std::function<HintPointPtr()>& make : makers) {
            points.push_back(make());
        }
    }

    std::vector<std::function<HintPointPtr()>> makers;
    HintQuery asked;
};

// All points share y = 100 and a size of 20 by 20, so tests tell them apart by x or by name.
HintPointPtr Point(const std::string& name, int kind, int x, int priority = 0)
{
    HintPointPtr point(new HintPoint(name, x, 100, 20, 20, true));
    point->SetKind(kind);
    point->SetPriority(priority);
    return point;
}

// The point needs an item: it is offered when the item called by the second name lies in a belt
// pack, and that item becomes its partner. The return hands the new object to the smart pointer.
HintPointPtr ItemPoint(const std::string& name, const std::string& item, int x)
{
    auto* point = new TwoHintPoints(name, x, 100, 20, 20);
    point->SetSecondName(item);
    return point;
}

// Gives the level a list of neighbours that the test sets, empty at first. The pointers are not
// owned, so the listed levels must live as long as they are asked for.
class HintsLocation : public LocationBoard {
public:
    std::vector<Level_Board*> GetLevels() const override { return levels; }

    std::vector<Level_Board*> levels;
};

// Records the lines of every success event. The generator is shared by the whole process, so the
// destructor must unsubscribe before sent is gone.
class Successes : public Tesk::Subscriber<GameEvent_Success_Hint> {
public:
    Successes() { Tesk::Generator<GameEvent_Success_Hint>::Instance().Subscribe(this, 0); }
    ~Successes() override { Tesk::Subscriber<GameEvent_Success_Hint>::UnsubscribeAll(); }
    void OnEvent(GameEvent_Success_Hint& event) override { sent.push_back(event.lines); }

    std::vector<std::vector<std::string>> sent;
};

// Level "den" with one object whose points each test chooses, and three belt packs of the
// location "lighthouse" on the in-level screen.
class LevelHintsTest : public InventoryFixture {
protected:
    LevelHintsTest()
        : InventoryFixture("LevelHintsTest")
    {
        // Links the location to the board whose mBeltPacks the tests fill; the level itself is
        // given just the location.
        location.mBoard = &board;
        object->GetInfo().name = "den.desk";
        level.GetObjects().push_back(object);
        // Points of equal priority are picked at random, and a fixed seed makes those picks the
        // same on every run.
        EngineRandom().seed = 7;
    }
    // The flag is global. Resetting it here also covers a test that leaves early through a failed
    // ASSERT.
    ~LevelHintsTest() override { Velk::gDeveloperMode = false; }

    // The x of the hint effect's target, or -1 while it is idle.
    static float Shown(const Hint& hint) { return hint.IsIdle() ? -1.0f : hint.GetTarget().x; }

    // Declared before level, which takes its address, and therefore destroyed after it.
    HintsLocation location;
    Game_Board board;
    Level_Board level { "den", &location };
    boost::intrusive_ptr<PointObject> object { new PointObject };
    Successes successes;
};

TEST_F(LevelHintsTest, WithoutPointsNothingIsFoundOrShown)
{
    EXPECT_FALSE(level.FindStateHint(nullptr, false));
    EXPECT_FALSE(level.FindItemHint(false));
    level.RefreshHintCandidates(false);
    EXPECT_TRUE(level.GetHint()->IsIdle());
    EXPECT_TRUE(level.GetTupac()->IsIdle());

    // Points of kind 0, and item points whose item is in no belt pack, are never offered.
    object->makers = { [] { return Point("den.plain", HintPoint::kPlain, 10); },
        [] { return ItemPoint("den.lock", "BeltPack.key", 20); } };
    // No belt pack is on the board in this test, so den.lock has no partner, and den.plain is
    // dropped for its kind.
    EXPECT_FALSE(level.FindItemHint(false));
    HintPointDeque points;
    level.GetHintPoints(points);
    EXPECT_TRUE(points.empty());
}

TEST_F(LevelHintsTest, OnlyTheHighestPriorityIsShownAndEqualOnesAtRandom)
{
    object->makers = { [] { return Point("den.a", HintPoint::kObject, 10, 2); },
        [] { return Point("den.b", HintPoint::kObject, 20, 2); },
        [] { return Point("den.c", HintPoint::kObject, 30, 1); },
        [] { return Point("den.d", HintPoint::kTarget, 40, 9); } }; // not an item point
    // Forty picks give both equal points ample chance to appear. The set must hold exactly 10 and
    // 20: a 30 would mean priority was ignored, a 40 that the kind was.
    std::set<float> shown;
    for (int i = 0; i < 40; ++i) {
        // Stopped first, so that the target read below belongs to this round. A round that showed
        // nothing would put -1 into the set.
        level.GetHint()->Stop();
        ASSERT_TRUE(level.FindItemHint(false));
        shown.insert(Shown(*level.GetHint()));
    }
    EXPECT_EQ(shown, (std::set<float> { 10, 20 }));
    EXPECT_TRUE(object->asked.objects);
    EXPECT_FALSE(object->asked.targets);

    // The state hint takes only the points of the location hint's state objects.
    ASSERT_TRUE(level.FindStateHint(nullptr, false));
    // The target point den.d wins here although the same object also offers three points of kind
    // kObject.
    EXPECT_EQ(level.GetHint()->GetTarget().x, 40.0f);
    EXPECT_FALSE(object->asked.objects);
    EXPECT_FALSE(object->asked.jumps);
    EXPECT_TRUE(object->asked.targets);

    // A query shows nothing; a hint resets the tip countdown.
    level.GetHint()->Stop();
    // With true the call just answers whether there is a hint and leaves the effect idle.
    EXPECT_TRUE(level.FindItemHint(true));
    EXPECT_TRUE(level.GetHint()->IsIdle());
    // Moves the countdown off zero, otherwise the reset by the next hint could not be seen.
    level.GetTupac()->TickTipTimer(0.5f);
    level.FindItemHint(false);
    EXPECT_EQ(level.GetTupac()->GetTipTimer(), 0.0f);

    // Points of negative priority only: found, but there is nothing worth showing.
    object->makers = { [] { return Point("den.e", HintPoint::kObject, 50, -1); } };
    level.GetHint()->Stop();
    EXPECT_TRUE(level.FindItemHint(false));
    EXPECT_TRUE(level.GetHint()->IsIdle());
    // The idle effect's target is checked too, so the point was not even handed over.
    EXPECT_NE(level.GetHint()->GetTarget().x, 50.0f);
}

TEST_F(LevelHintsTest, BeltPackItemsAreFoundInTheirSlotsWithTheirPacksSlotWidth)
{
    for (const char* id : { "rope", "oar", "hook" }) {
        AddLighthouseItem(id, 1);
    }
    // Pack 0 takes the unnumbered BP_SlotWidth of 40 and pack 2 takes BP3_SlotWidth of 33. Pack 1
    // has no value of its own here and comes out at 60, not at the 40 of pack 0.
    props.Set("BP_SlotWidth", 40);
    props.Set("BP1_SlotWidth", 11); // read by no pack
    props.Set("BP3_SlotWidth", 33);
    Tesk::BeltPackWidget first { nullptr, 0, Tesk::BeltPackGeometry() };
    Tesk::BeltPackWidget second { nullptr, 1, Tesk::BeltPackGeometry() };
    Tesk::BeltPackWidget third { nullptr, 2, Tesk::BeltPackGeometry() };
    // Puts rope, oar and hook into the first, second and third pack. The packs are then given the
    // location and advanced before the board gets them.
    Record("lighthouse").LiveBeltPackItems = { { 0, 0, 1 }, { 1, 1, 1 }, { 2, 2, 1 } };
    for (Tesk::BeltPackWidget* pack : { &first, &second, &third }) {
        pack->SetLocation("lighthouse");
        pack->Advance(1);
        board.mBeltPacks.push_back(pack);
    }
    object->makers = { [] { return ItemPoint("den.well", "BeltPack.rope", 10); },
        [] { return ItemPoint("den.boat", "BeltPack.oar", 20); },
        [] { return ItemPoint("den.pike", "BeltPack.hook", 30); },
        [] { return ItemPoint("den.net", "BeltPack.float", 40); } }; // not held
    HintPointDeque points;
    HintQuery filter;
    level.CollectHintPoints(points, filter);
    std::vector<std::string> found;
    for (const HintPointPtr& point : points) {
        HintPointPtr item;
        // GetSecond fills item with the partner and tells whether there is one. Its width is that
        // of the slot it was found in, which is how the test knows the pack.
        ASSERT_TRUE(point->GetSecond(item));
        found.push_back(
            point->GetName() + "<-" + item->GetName() + ":" + std::to_string(int(item->GetWidth())));
    }
    // Sorted because the order of collection is not what is checked here.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found,
        (std::vector<std::string> {
            "den.boat<-BeltPack.oar:60", "den.pike<-BeltPack.hook:33", "den.well<-BeltPack.rope:40" }));
    HintPointPtr rope;
    points.front()->GetSecond(rope);

    // Announced in developer mode only, one line per point; the hint is shown either way.
    ASSERT_TRUE(level.FindItemHint(false));
    // Developer mode is still off, so the hint was shown without an event.
    EXPECT_TRUE(successes.sent.empty());
    EXPECT_FALSE(level.GetHint()->IsIdle());
    Velk::gDeveloperMode = true;
    // Keeps den.well alone, so that exactly one line is expected. The query form with true
    // announces it as well, though it shows nothing.
    object->makers.resize(1);
    ASSERT_TRUE(level.FindItemHint(true));
    EXPECT_EQ(successes.sent, (std::vector<std::vector<std::string>> { { "den.well <- BeltPack.rope" } }));
    EXPECT_FALSE(object->asked.targets);
}

// A belt pack laid out beyond the int range by its content: the item's point takes the nearest
// int, far right and far up, as level building does with positions.
TEST_F(LevelHintsTest, ABeltPackSlotBeyondTheIntRangeGivesThePointTheNearestInt)
{
    AddLighthouseItem("rope", 1);
    Tesk::BeltPackGeometry far;
    // Each value fits an int, whose limit is 2,147,483,647, but the bounds and the offset together
    // come to 4,000,000,000.
    far.offsetX = 2000000000;
    far.offsetY = -2000000000;
    Tesk::BeltPackWidget pack { nullptr, 0, far };
    pack.SetBounds(2000000000, -2000000000, 120, 60);
    Record("lighthouse").LiveBeltPackItems = { { 0, 0, 1 } };
    pack.SetLocation("lighthouse");
    pack.Advance(1);
    board.mBeltPacks.push_back(&pack);
    // Confirms that the slot really lies that far out; otherwise the checks below would prove
    // nothing about the conversion.
    ASSERT_GT(pack.GetSlotPosition(0).x, 2e9f);
    object->makers = { [] { return ItemPoint("den.well", "BeltPack.rope", 10); } };
    HintPointDeque points;
    HintQuery filter;
    level.CollectHintPoints(points, filter);
    ASSERT_EQ(points.size(), 1u);
    HintPointPtr rope;
    ASSERT_TRUE(points.front()->GetSecond(rope));
    // A wrapped conversion could flip the sign or land near zero. The bound of 2e9 leaves room for
    // the rounding of the largest int to a float.
    EXPECT_GT(rope->GetX(), 2e9f);
    EXPECT_LT(rope->GetY(), -2e9f);
}

TEST_F(LevelHintsTest, TipsTurnThroughTheCandidatesAtOnePlaceAndSkipOtherPlacesUntilTheyLead)
{
    // Two candidates at one place, one of lower priority elsewhere.
    object->makers = { [] { return Point("den.a", HintPoint::kObject, 10, 1); },
        [] { return Point("den.b", HintPoint::kObject, 10, 1); },
        [] { return Point("den.c", HintPoint::kTarget, 90, 0); } };
    std::vector<std::string> tips;
    // Each refresh shows a tip at x = 10, and the candidate just used is read from the back of the
    // list. So den.b and den.a take turns, while den.c at x = 90 waits behind them with its lower
    // priority.
    for (int i = 0; i < 4; ++i) {
        level.RefreshHintCandidates(false);
        tips.push_back(level.GetHintCandidates().back()->GetName());
        EXPECT_EQ(Shown(*level.GetTupac()), 10.0f);
    }
    EXPECT_EQ(tips, (std::vector<std::string> { "den.b", "den.a", "den.b", "den.a" })); // merged b before a
    EXPECT_TRUE(object->asked.itemsFirst);

    // A merge only keeps the candidates up to date.
    level.GetTupac()->Stop();
    // Removes the makers of den.a and den.b, so den.c is all the object still offers.
    object->makers.erase(object->makers.begin(), object->makers.begin() + 2);
    // The event names this level. It drops the two old candidates and keeps den.c, but leaves the
    // stopped tip idle, unlike RefreshHintCandidates(false).
    GameEvent_stateHaseBeenChanged changed { "den" };
    level.OnEvent(changed);
    EXPECT_TRUE(level.GetTupac()->IsIdle());
    ASSERT_EQ(level.GetHintCandidates().size(), 1u);
    EXPECT_EQ(level.GetHintCandidates().front()->GetName(), "den.c");
}

TEST_F(LevelHintsTest, TheTipTimerShowsATipOnceItRunsOutWhileTheHintIsIdle)
{
    object->makers = { [] { return Point("den.a", HintPoint::kObject, 10); } };
    level.GetTupac()->SetTipTimes(1.0f, 2.0f);
    // The first step stays below the 1.0 set above; the second brings the total to 1.2 and the tip
    // appears.
    level.Update(0.6f);
    EXPECT_TRUE(level.GetTupac()->IsIdle());
    level.Update(0.6f);
    EXPECT_EQ(Shown(*level.GetTupac()), 10.0f);

    // While a hint runs, and in puzzle mode, the tip timer stands still.
    HintPointDeque points { Point("den.a", HintPoint::kObject, 10) };
    level.ShowHint(points);
    // Read after ShowHint, because showing a hint may itself reset the countdown.
    const float timer = level.GetTupac()->GetTipTimer();
    level.Update(0.1f);
    EXPECT_EQ(level.GetTupac()->GetTipTimer(), timer);
    level.mPuzzleMode = true;
    // With the hint stopped, puzzle mode is the one reason left for the timer to stand still.
    level.GetHint()->Stop();
    level.Update(0.1f);
    EXPECT_EQ(level.GetTupac()->GetTipTimer(), timer);
}

TEST_F(LevelHintsTest, APopupLevelsPointsAreOnTheScreenAndLinksGoToLevelsNotInAPuzzle)
{
    Level_Board hall("hall", &location);
    Level_Board safe("safe", &location);
    Level_Board drawer("drawer", &location);
    safe.GetSettings().popup = true;
    safe.mPuzzleMode = true;
    drawer.GetSettings().popup = true;
    // The popup safe is in puzzle mode and is left out of the query's level names; drawer is a
    // popup too but stays in. The level itself is listed as well.
    location.levels = { &hall, &safe, &drawer, &level };
    level.GetSettings().popup = true;
    level.GetSettings().x = 200;
    level.GetSettings().y = 150;
    object->makers = { [] { return Point("den.a", HintPoint::kJump, 10); } };
    HintPointDeque points;
    level.GetHintPoints(points);
    ASSERT_EQ(points.size(), 1u);
    // The popup's corner is added to the point's own place: 200 + 10 = 210 across and 150 + 100 =
    // 250 down.
    EXPECT_EQ(points.front()->GetX(), 210.0f);
    EXPECT_EQ(points.front()->GetY(), 250.0f);
    EXPECT_EQ(object->asked.levelNames, (std::set<std::string> { "hall", "drawer", "den" }));
}

} // namespace
