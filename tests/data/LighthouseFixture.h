#pragma once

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

// The yard and the study of the staged demo's lighthouse, built and started as the location builds
// and starts them, from the current profile.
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

    Level_Board& Yard() { return *mLevels[0]; }
    Level_Board& Study() { return *mLevels[1]; }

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
    // Writes both levels into the current profile and the profile file.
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

// A player "Ann" playing the staged demo, whose game can be closed and started again.
class LighthouseTest : public ::testing::Test {
protected:
    // name is the log's and the application's title (which names the player's folder).
    explicit LighthouseTest(const char* name)
        : work(name)
    {
        SetAppTitle(name);
        work.files.SetExternalSearch(true);
        profiles = std::make_unique<ProfileManagerHolder>("Profiles.xml");
        GetProfileManager()->CreateProfile("Ann", true);
    }
    ~LighthouseTest() override { SetAppTitle(""); }

    // The game closed and started again: the profile read back from its file.
    void Restart()
    {
        profiles.reset();
        profiles = std::make_unique<ProfileManagerHolder>("Profiles.xml");
        ASSERT_EQ(GetCurrentProfileName(), "Ann");
    }

    Plat::FakeMessageBox boxes;
    TestSupport::ResourceWorkspace work;
    GameApp app;
    const TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    std::unique_ptr<ProfileManagerHolder> profiles;
};
