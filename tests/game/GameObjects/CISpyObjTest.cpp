/*
 * Tests objects that can be found only while they are on the list: EnterList puts one there and
 * BecomeDone takes it off. One test loads the object through a level's XML, the other makes it
 * directly and probes it with a pointer. Results are read from program-wide events, so the
 * listeners must exist before the calls they record.
 */
#include "game/GameObjects/CISpyObj.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/GameEvents.h"
#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationInfo.h"
#include "game/GAME/ObjCollision.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GameObjectFixtures.h"
#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HintStates : public Tesk::Subscriber<GameEvent_HintState> {
public:
    HintStates() { Tesk::Generator<GameEvent_HintState>::Instance().Subscribe(this, 0); }
    void OnEvent(GameEvent_HintState& event) override { names.push_back(event.name); }

    std::vector<std::string> names;
};

TEST(CISpyObjTest, FoundOnlyOnceOnTheListAndEveryEntryRunsItsSpyList)
{
    SetAppTitle("ISpy");
    TestSupport::ScopedLog log { "CISpyObjTest" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    log.Dir().Write("loc/yard/gameobjects.xml", R"(<GameObjects>
  <GameObject name="shell" type="SpyObj"><State name="s"/><SpyList><SetHintState name="look"/></SpyList></GameObject>
</GameObjects>)");
    LocationInfo location { 0 };
    location.Name = "loc";
    location.Directory = log.Dir().Str() + "/loc/";
    Level_Board level("yard", nullptr);
    ASSERT_TRUE(level.GetSettings().Init(location, { "yard", "", false, false, true }, level.GetObjects()));
    // A cast to a reference throws if the type is wrong, so this also proves that "SpyObj" in the
    // XML creates this class.
    auto& shell = dynamic_cast<CISpyObj&>(*level.GetObjects().at(0));
    EXPECT_EQ(shell.mKind, 3);

    HintStates hints;
    EXPECT_FALSE(shell.IsEnabled());
    shell.EnterList();
    EXPECT_TRUE(shell.IsEnabled());
    shell.EnterList();
    EXPECT_EQ(hints.names, (std::vector<std::string> { "look", "look" }));
    // Being on the list is not enough: the object's own switch must be on as well.
    shell.mEnabled = false;
    EXPECT_FALSE(shell.IsEnabled());
    SetAppTitle("");
}

// Keeps repeats and their order, so a second announcement of the same object shows up.
class Finds : public Tesk::Subscriber<GameEvent_CISpyObj_isDone> {
public:
    Finds() { Tesk::Generator<GameEvent_CISpyObj_isDone>::Instance().Subscribe(this, 0); }
    void OnEvent(GameEvent_CISpyObj_isDone& event) override { names.push_back(event.obj_name); }

    std::vector<std::string> names;
};

TEST(CISpyObjTest, HiddenFromThePointerUntilListedAndAnnouncedOnEveryDone)
{
    TestSupport::Log said;
    TestSupport::Hear<GameEvent_HintState> hints(said);
    Finds finds;
    const auto shell = TestSupport::MakeObject<CISpyObj>("yard.shell", { "hidden" });
    shell->GetInfo().collision = new ObjCollision;
    shell->GetInfo().collision->AddEllipse(120, 420, 0.0f, 60, 40);
    shell->PreStart();
    SelectionPointerState pointer;
    // The pointer sits on the point given to the ellipse, so a refusal comes from the list and not
    // from a miss.
    pointer.x = 120;
    pointer.y = 420;
    EXPECT_FALSE(shell->CanSelect(pointer)) << "visible and enabled, but not on the list yet";
    shell->EnterList();
    EXPECT_TRUE(shell->CanSelect(pointer));
    EXPECT_EQ(shell->mDebugColour, Tesk::Color(255, 255, 255, 255));

    // Drops earlier lines, so the comparison below covers only the two BecomeDone calls.
    said.clear();
    shell->BecomeDone();
    EXPECT_FALSE(shell->mInList);
    EXPECT_FALSE(shell->CanSelect(pointer));
    // The second call announces the object again but does not run its Done state again.
    shell->BecomeDone();
    EXPECT_EQ(finds.names, (std::vector<std::string> { "yard.shell", "yard.shell" }));
    EXPECT_EQ(said, (TestSupport::Log { "HintState done" })) << "the Done state runs once";

    // Destroyed before the list ever showed it: announced all the same.
    const auto crab = TestSupport::MakeObject<CISpyObj>("yard.crab", { "hidden" });
    crab->BecomeDone();
    EXPECT_EQ(finds.names.back(), "yard.crab");
}

} // namespace
