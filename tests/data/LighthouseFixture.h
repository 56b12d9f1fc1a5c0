#pragma once

#include "game/AppTitles.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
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

// The application of these tests: it lets go of the widgets it was asked to delete when told.
class LighthouseApp : public GameApp {
public:
    using GameApp::RunDeferredDeletions;
};

// The staged demo's lighthouse, built and started by its location from the current profile, as
// the in-level screen builds and starts it. Its yard and study are the levels these tests play.
class LighthouseLevels {
public:
    LighthouseLevels()
    {
        GameApp::Instance()->ReloadGameStructure();
        mLocation = std::make_unique<LocationBoard>(nullptr, "lighthouse", nullptr);
        EXPECT_TRUE(mLocation->Start(nullptr));
    }
    ~LighthouseLevels()
    {
        mLocation.reset();
        static_cast<LighthouseApp*>(GameApp::Instance())->RunDeferredDeletions(); // its levels
    }

    LocationBoard& Location() { return *mLocation; }
    Level_Board& Yard() { return Level("yard"); }
    Level_Board& Study() { return Level("study"); }
    Level_Board& Level(const std::string& name)
    {
        for (Level_Board* level : mLocation->GetLevels()) {
            if (level->GetName() == name) {
                return *level;
            }
        }
        throw std::runtime_error("no level " + name);
    }

    GameObject& Object(const std::string& name)
    {
        for (Level_Board* level : mLocation->GetLevels()) {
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
        Level_Board& yard = Yard();
        std::vector<std::string> names;
        for (const GameObjectPtr& object : yard.GetObjects()) {
            if (dynamic_cast<CISpyObj*>(object.get()) != nullptr && !object->IsDone()
                && static_cast<int>(names.size()) < count) {
                names.push_back(object->GetName());
            }
        }
        for (const std::string& name : names) {
            auto& spy = dynamic_cast<CISpyObj&>(Object(name));
            spy.mInList = true; // found from the hidden-object list
            spy.RunMouseClick();
            EXPECT_EQ(yard.FindGameObject(name), yard.GetObjects().end()) << name;
        }
    }
    // The location writes itself into the current profile, which is written to its file.
    void Save()
    {
        mLocation->SaveState(true);
        ASSERT_TRUE(GetProfileManager()->SaveProfiles(true));
    }

private:
    std::unique_ptr<LocationBoard> mLocation;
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
    LighthouseApp app;
    const TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    std::unique_ptr<ProfileManagerHolder> profiles;
};
