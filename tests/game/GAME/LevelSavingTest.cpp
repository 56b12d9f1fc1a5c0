#include "game/GAME/Level_Board.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/GameEvents.h"
#include "game/GAME/LocationInfo.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/Profile/LevelRecord.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GameObjectFixtures.h"
#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Levels "cellar" of location "loc" with three objects a, b and c of two states each, saved into
// the profile of player "Ann".
class LevelSavingTest : public ::testing::Test {
protected:
    LevelSavingTest()
    {
        SetAppTitle("Level");
        log.Dir().Write("loc/cellar/gameobjects.xml", R"(<GameObjects>
  <GameObject name="a" type="ClickObj"><Collision><CollisionRect rect="100,100,20,20"/></Collision>
    <State name="one"/><State name="two"/></GameObject>
  <GameObject name="b" type="ClickObj"><Collision><CollisionRect rect="200,100,20,20"/></Collision>
    <State name="one"/><State name="two"/></GameObject>
  <GameObject name="c" type="ClickObj"><Collision><CollisionRect rect="300,100,20,20"/></Collision>
    <State name="one"/><State name="two"/></GameObject>
</GameObjects>)");
        location.Name = "loc";
        location.Directory = log.Dir().Str() + "/loc/";
        profiles = std::make_unique<ProfileManagerHolder>("Profiles.xml");
        GetProfileManager()->CreateProfile("Ann", true);
    }
    ~LevelSavingTest() override { SetAppTitle(""); }

    std::unique_ptr<Level_Board> Build()
    {
        const LocationLevelEntry entry { "cellar", "", false, true, false };
        return std::make_unique<Level_Board>(nullptr, location, entry, nullptr);
    }
    // Replaces the object at index by an invisible one of the same name and place, which the level
    // may remove once it is done; done already with doneBefore (its own removal request then finds
    // the object it replaces, which stays).
    static GameObject& MakeRemovable(Level_Board& level, std::size_t index, bool doneBefore = false)
    {
        GameObjectPtr& slot = level.GetObjects()[index];
        const auto object
            = TestSupport::MakeObject<TestSupport::InvisibleObject>(slot->GetName(), { "one", "two" });
        object->mCreationIndex = slot->mCreationIndex;
        if (doneBefore) {
            object->BecomeDone();
        }
        slot = object;
        return *object;
    }
    static std::vector<std::string> States(Level_Board& level)
    {
        std::vector<std::string> states;
        for (const GameObjectPtr& object : level.GetObjects()) {
            states.push_back(object->GetName() + "=" + std::to_string(object->GetCurrentState()));
        }
        return states;
    }
    static LevelRecord& Record()
    {
        return GetCurrentProfileForWrite().Progress.GetLevelRecord("loc", "cellar");
    }

    TestSupport::ScopedLog log { "LevelSavingTest" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    LocationInfo location { 0 };
    std::unique_ptr<ProfileManagerHolder> profiles;
};

TEST_F(LevelSavingTest, ASavedLevelReadBackFromTheProfileFileHasTheSameStates)
{
    {
        std::unique_ptr<Level_Board> level = Build();
        level->GetObjects()[0]->SetStateIndex(1);
        level->GetObjects()[2]->SetStateIndex(1);
        level->mBeginDialogPending = false;
        level->mWantedPhoto = "cellar.portrait";
        level->mPendingSkips.push_back({ "cellar", 2.5f });
        MakeRemovable(*level, 1).BecomeDone(); // asks the level to remove it
        EXPECT_EQ(States(*level), (std::vector<std::string> { "cellar.a=1", "cellar.c=1" }));
        level->SaveLevelState(false);
        ASSERT_TRUE(GetProfileManager()->SaveProfiles(true));
    }
    profiles.reset();
    profiles = std::make_unique<ProfileManagerHolder>("Profiles.xml");
    ASSERT_EQ(GetCurrentProfileName(), "Ann");
    const LevelRecord& saved = Record();
    ASSERT_EQ(saved.GameObjects.size(), 3u);
    EXPECT_TRUE(saved.GameObjects[1].Deleted);
    EXPECT_EQ(saved.GameObjects[1].State, -1);
    EXPECT_TRUE(saved.started);

    // The removed object is not built again.
    std::unique_ptr<Level_Board> level = Build();
    level->PreStartCheckLinks(saved);
    EXPECT_EQ(States(*level), (std::vector<std::string> { "cellar.a=1", "cellar.c=1" }));
    EXPECT_FALSE(level->mBeginDialogPending);
    EXPECT_EQ(level->mWantedPhoto, "cellar.portrait");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LevelSavingTest, SavingTwiceWritesEachListOnceAndACompactSaveLeavesACompletedRecord)
{
    std::unique_ptr<Level_Board> level = Build();
    level->mPendingSkips.push_back({ "cellar", 1.0f });
    level->SaveLevelState(false);
    level->SaveLevelState(false);
    EXPECT_EQ(Record().GE_SkipPoints.size(), 1u);
    EXPECT_EQ(Record().GameObjects.size(), 3u);

    // A compact save of a live level is a normal save.
    level->SaveLevelState(true);
    EXPECT_FALSE(Record().completed);
    EXPECT_EQ(Record().GameObjects.size(), 3u);

    Send(GameEvent_Destroy { "cellar", false });
    EXPECT_TRUE(level->IsDestroyed());
    level->SaveLevelState(true);
    EXPECT_TRUE(Record().completed);
    EXPECT_EQ(Record().Name, "cellar");
    EXPECT_TRUE(Record().GameObjects.empty());
    EXPECT_TRUE(Record().GE_SkipPoints.empty());
}

TEST_F(LevelSavingTest, DestroyEventsOfOtherLevelsAndUnknownObjectsDoNothing)
{
    std::unique_ptr<Level_Board> level = Build();
    Send(GameEvent_Destroy { "attic.a", true });
    Send(GameEvent_Destroy { "cellar.zz", true });
    Send(GameEvent_Destroy { "attic", false });
    EXPECT_EQ(level->GetObjects().size(), 3u);
    EXPECT_FALSE(level->IsDestroyed());
    EXPECT_TRUE(Record().GameObjects.empty());

    // An object that does not allow its removal yet stays.
    Send(GameEvent_Destroy { "cellar.c", true });
    EXPECT_EQ(level->GetObjects().size(), 3u);
    EXPECT_TRUE(Record().GameObjects.empty());

    // A deletion before any save makes the list, one default entry per object.
    MakeRemovable(*level, 2).BecomeDone();
    EXPECT_EQ(level->GetObjects().size(), 2u);
    ASSERT_EQ(Record().GameObjects.size(), 3u);
    EXPECT_TRUE(Record().GameObjects[2].Deleted);
    EXPECT_FALSE(Record().GameObjects[0].Deleted);
}

TEST_F(LevelSavingTest, PendingRemovalRemovesAdjacentObjects)
{
    std::unique_ptr<Level_Board> level = Build();
    for (std::size_t i = 0; i < 2; ++i) {
        MakeRemovable(*level, i, true);
    }
    level->DeletePendingObjects();
    EXPECT_EQ(States(*level), std::vector<std::string> { "cellar.c=0" });
    ASSERT_EQ(Record().GameObjects.size(), 3u);
    EXPECT_TRUE(Record().GameObjects[0].Deleted);
    EXPECT_TRUE(Record().GameObjects[1].Deleted);
    EXPECT_FALSE(Record().GameObjects[2].Deleted);
}

// A removed object is let go once its sounds have ended, and the hidden-object list forgets it
// first: its entry counts as found and points at nothing, so that the list's next step reaches no
// object that is gone.
TEST_F(LevelSavingTest, ARemovedObjectGoesOnceSilentAndTheHiddenObjectListForgetsItFirst)
{
    log.Dir().Write("loc/cellar/ISpy.xml", R"(<GameObjects>
  <Group name="g0"><Object name="a"/></Group>
  <Group name="g1"><Object name="b"/></Group>
</GameObjects>)");
    Level_Board level(nullptr, location, { "cellar", "", false, true, true }, nullptr);
    GameObject& a = MakeRemovable(level, 0);
    level.PreStartCheckLinks(Record());
    ASSERT_NE(level.mISpyList, nullptr);
    level.mISpyList->Build();
    const auto entryOf = [&level](const std::string& name) -> const ISpyEntry* {
        for (const ISpyRow& row : level.mISpyList->mRows) {
            for (const ISpyEntry& entry : row.group.entries) {
                if (entry.name == name)
                    return &entry;
            }
        }
        return nullptr;
    };
    ASSERT_NE(entryOf("cellar.a"), nullptr);
    ASSERT_EQ(entryOf("cellar.a")->object, &a);

    a.BecomeDone();
    ASSERT_EQ(level.GetRemovedObjects().size(), 1u) << "removed, and held while it might still sound";
    level.Update(0.1f);
    EXPECT_TRUE(level.GetRemovedObjects().empty());
    EXPECT_EQ(entryOf("cellar.a")->object, nullptr);
    EXPECT_TRUE(entryOf("cellar.a")->found);
    EXPECT_EQ(entryOf("cellar.b")->object, level.GetObjects()[0].get()) << "the others stay bound";
    level.Update(0.1f);
}

} // namespace
