// The demo's links: the yard's door waits for the ten hidden objects, the gear in the study's drawer
// waits for the drawer, which the key opens. Both keep what the player did across a save of the
// profile and a restart of the location.

#include "game/AppTitles.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameApp.h"
#include "game/GameObjects/CISpyObj.h"
#include "game/Profile/LevelRecord.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The yard and the study of the lighthouse, built and started as the location builds and starts
// them, from the current profile.
class LighthouseLevels {
public:
    LighthouseLevels()
    {
        EXPECT_TRUE(mLighthouse.Load("./locations/", "lighthouse"));
        for (const char* path : { "yard", "study" }) {
            const auto entry = std::find_if(mLighthouse.Levels.begin(), mLighthouse.Levels.end(),
                [path](const LocationLevelEntry& level) { return level.Path == path; });
            mLevels.push_back(std::make_unique<Level_Board>(nullptr, mLighthouse, *entry, nullptr));
            mLevels.back()->Load(nullptr);
        }
        ConnectLocationLinks({ &mLevels[0]->GetObjects(), &mLevels[1]->GetObjects() }, "lighthouse", false);
        for (const auto& level : mLevels) {
            Mute(*level, true);
            level->PreStartCheckLinks(Record(level->GetName()));
            Mute(*level, false);
        }
    }

    GameObject& Object(const std::string& name)
    {
        for (const auto& level : mLevels) {
            const auto found = level->FindGameObject(name);
            if (found != level->GetObjects().end()) {
                return **found;
            }
        }
        throw std::runtime_error("no object " + name);
    }
    // Finds the hidden objects of the yard that are still there, at most count of them. A found
    // object leaves the level's list, so the names are taken first.
    void FindHiddenObjects(int count)
    {
        std::vector<std::string> names;
        for (const GameObjectPtr& object : mLevels[0]->GetObjects()) {
            if (dynamic_cast<CISpyObj*>(object.get()) != nullptr && !object->IsDone()
                && static_cast<int>(names.size()) < count) {
                names.push_back(object->GetName());
            }
        }
        for (const std::string& name : names) {
            auto& spy = dynamic_cast<CISpyObj&>(Object(name));
            spy.mInList = true; // found from the hidden-object list
            spy.RunMouseClick();
            EXPECT_EQ(mLevels[0]->FindGameObject(name), mLevels[0]->GetObjects().end()) << name;
        }
    }
    void Save()
    {
        for (const auto& level : mLevels) {
            level->SaveLevelState(false);
        }
        ASSERT_TRUE(GetProfileManager()->SaveProfiles(true));
    }

private:
    static LevelRecord& Record(const std::string& level)
    {
        return GetCurrentProfileForWrite().Progress.GetLevelRecord("lighthouse", level);
    }
    static void Mute(Level_Board& level, bool muted)
    {
        for (const GameObjectPtr& object : level.GetObjects()) {
            object->mActionsMuted = muted;
        }
    }

    LocationInfo mLighthouse { 0 };
    std::vector<std::unique_ptr<Level_Board>> mLevels;
};

// Awake through its links: it takes orders and clicks in its state "open".
void ExpectAwakeAndOpen(const GameObject& object, const std::string& openState)
{
    EXPECT_FALSE(object.mLinksPending) << object.GetName();
    EXPECT_TRUE(object.IsIncoming()) << object.GetName();
    EXPECT_EQ(object.GetStateText(), openState);
}

class DemoLinksTest : public ::testing::Test {
protected:
    DemoLinksTest()
    {
        SetAppTitle("Links");
        work.files.SetExternalSearch(true);
        profiles = std::make_unique<ProfileManagerHolder>("Profiles.xml");
        GetProfileManager()->CreateProfile("Ann", true);
    }
    ~DemoLinksTest() override { SetAppTitle(""); }

    // The game closed and started again: the profile read back from its file.
    void Restart()
    {
        profiles.reset();
        profiles = std::make_unique<ProfileManagerHolder>("Profiles.xml");
        ASSERT_EQ(GetCurrentProfileName(), "Ann");
    }

    Plat::FakeMessageBox boxes;
    TestSupport::ResourceWorkspace work { "DemoLinksTest" };
    GameApp app;
    const TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    std::unique_ptr<ProfileManagerHolder> profiles;
};

TEST_F(DemoLinksTest, TheDrawerAndTheDoorOpenThroughTheirLinksAndStaySoAcrossARestart)
{
    {
        LighthouseLevels lighthouse;
        GameObject& door = lighthouse.Object("yard.door");
        GameObject& gear = lighthouse.Object("study.gear");
        GameObject& drawer = lighthouse.Object("study.drawer");
        EXPECT_TRUE(door.mLinksPending);
        EXPECT_FALSE(door.IsIncoming());
        EXPECT_TRUE(gear.mLinksPending);

        lighthouse.FindHiddenObjects(6);
        EXPECT_TRUE(door.mLinksPending);
        // The key applied to the drawer opens it, which wakes the gear.
        ASSERT_FALSE(drawer.GetInfo().appliedObjs.empty());
        ExecuteState(drawer, *drawer.GetInfo().appliedObjs.front());
        EXPECT_EQ(drawer.GetStateText(), "[2]open");
        ExpectAwakeAndOpen(gear, "[1]lying");
        lighthouse.Save();
    }
    Restart();
    {
        LighthouseLevels lighthouse;
        GameObject& door = lighthouse.Object("yard.door");
        EXPECT_TRUE(door.mLinksPending);
        EXPECT_EQ(lighthouse.Object("study.drawer").GetStateText(), "[2]open");
        ExpectAwakeAndOpen(lighthouse.Object("study.gear"), "[1]lying");
        // The six found before count: four more open the door.
        lighthouse.FindHiddenObjects(3);
        EXPECT_TRUE(door.mLinksPending);
        lighthouse.FindHiddenObjects(1);
        ExpectAwakeAndOpen(door, "[1]open");
        lighthouse.Save();
    }
    Restart();
    LighthouseLevels lighthouse;
    ExpectAwakeAndOpen(lighthouse.Object("yard.door"), "[1]open");
    for (const auto& box : boxes.Boxes()) {
        EXPECT_EQ(box.text.find("linked for"), std::string::npos) << box.text;
    }
}

} // namespace
