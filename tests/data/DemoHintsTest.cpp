// The demo's scripted hints: the lighthouse's Hint.xml and the hint candidates of its levels,
// read from the staged demo files by the game's own readers.

#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/CISpyObj.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/HintQuery.h"
#include "game/Hints/LocationHint.h"
#include "game/Hints/TwoHintPoints.h"
#include "game/InLevel/Game_Board.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {

class DemoHintsTest : public ::testing::Test {
protected:
    DemoHintsTest()
    {
        work.files.SetExternalSearch(true);
        location.mBoard = &board;
    }

    // The level of that name, built as a location builds it.
    std::unique_ptr<Level_Board> Build(const std::string& name)
    {
        for (const LocationLevelEntry& entry : info.Levels) {
            if (entry.Path == name) {
                auto level = std::make_unique<Level_Board>(&location, info, entry, nullptr);
                level->Load(nullptr);
                return level;
            }
        }
        ADD_FAILURE() << "no level " << name;
        return nullptr;
    }

    // Every object's candidates for query, the level's objects covering.
    static HintPointDeque Collect(Level_Board& level, const HintQuery& query)
    {
        HintPointDeque points;
        for (const GameObjectPtr& object : level.GetObjects()) {
            if (auto* pro = dynamic_cast<GameObjectPro*>(object.get())) {
                pro->CollectHintPoints(points, level.GetObjects(), query);
            }
        }
        return points;
    }

    TestSupport::ResourceWorkspace work { "DemoHintsTest" };
    TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    LocationBoard location;
    Game_Board board;
    LocationInfo info { 0 };
};

TEST_F(DemoHintsTest, TheYardHintPointsAtTheThingsStillHidden)
{
    ASSERT_TRUE(info.Load("./locations/", "lighthouse"));
    const LocationHint hints("./locations/lighthouse");
    const LocationHintState* state = hints.GetCurrentState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->name, "yard_search");
    EXPECT_EQ(state->level, "yard");

    const std::unique_ptr<Level_Board> yard = Build("yard");
    ASSERT_NE(yard, nullptr);
    // Every hidden object is on the hidden-object list, as once the location has started.
    for (const GameObjectPtr& object : yard->GetObjects()) {
        if (auto* spy = dynamic_cast<CISpyObj*>(object.get())) {
            spy->mInList = true;
        }
    }
    HintQuery query;
    query.objects = false;
    for (const std::string& name : state->objects) {
        query.targetNames.insert(state->level + "." + name);
    }
    std::set<std::string> pointed;
    for (const HintPointPtr& point : Collect(*yard, query)) {
        EXPECT_EQ(point->GetKind(), HintPoint::kTarget);
        EXPECT_EQ(point->GetPriority(), 0);
        pointed.insert(point->GetName());
    }
    EXPECT_EQ(pointed, query.targetNames) << "every named object lies on the screen, uncovered";
}

// Once the oil can is taken, the hint points at the shelves' finds and the lens half they hide.
TEST_F(DemoHintsTest, TheShelvesHintPointsAtTheThingsStillHidden)
{
    ASSERT_TRUE(info.Load("./locations/", "lighthouse"));
    LocationHint hints("./locations/lighthouse");
    hints.SelectState("shelves_search");
    const LocationHintState* state = hints.GetCurrentState();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->name, "shelves_search");
    EXPECT_EQ(state->level, "shelves");

    const std::unique_ptr<Level_Board> shelves = Build("shelves");
    ASSERT_NE(shelves, nullptr);
    HintQuery query;
    query.objects = false;
    for (const std::string& name : state->objects)
        query.targetNames.insert(state->level + "." + name);
    std::set<std::string> finds;
    for (const GameObjectPtr& object : shelves->GetObjects()) {
        if (auto* spy = dynamic_cast<CISpyObj*>(object.get())) {
            spy->mInList = true;
            finds.insert(spy->GetName());
        }
    }
    EXPECT_TRUE(std::includes(query.targetNames.begin(), query.targetNames.end(), finds.begin(), finds.end()))
        << "a find the hint never points at";
    std::set<std::string> pointed;
    for (const HintPointPtr& point : Collect(*shelves, query))
        pointed.insert(point->GetName());
    EXPECT_EQ(pointed, query.targetNames) << "every named object lies on the screen, uncovered";
}

// The drawer names the items that open it; its hints are two-point hints from those items.
TEST_F(DemoHintsTest, TheStudyDrawerOffersAHintForTheItemThatOpensIt)
{
    ASSERT_TRUE(info.Load("./locations/", "lighthouse"));
    const std::unique_ptr<Level_Board> study = Build("study");
    ASSERT_NE(study, nullptr);
    const auto object = study->FindGameObject("study.drawer");
    ASSERT_NE(object, study->GetObjects().end());
    auto& drawer = dynamic_cast<GameObjectPro&>(**object);
    ASSERT_FALSE(drawer.GetInfo().appliedObjs.empty());

    // One for each item it takes: the key carried out of the belt pack.
    std::set<std::string> items;
    for (const AppliedObjPtr& entry : drawer.GetInfo().appliedObjs) {
        items.insert(entry->name);
    }
    EXPECT_EQ(items, (std::set<std::string> { "BeltPack.key" }));
    std::set<std::string> hinted;
    const Fw::TRect<int> rect = drawer.GetRect();
    for (const HintPointPtr& point : Collect(*study, {})) {
        if (point->GetName() == "study.drawer" && point->GetKind() == HintPoint::kTwoPoints) {
            EXPECT_EQ(point->GetX(), static_cast<float>(rect.mX + rect.mWidth / 2));
            EXPECT_EQ(point->GetY(), static_cast<float>(rect.mY + rect.mHeight / 2));
            hinted.insert(static_cast<const TwoHintPoints&>(*point).GetSecondName());
        }
    }
    EXPECT_EQ(hinted, items);
}

} // namespace
