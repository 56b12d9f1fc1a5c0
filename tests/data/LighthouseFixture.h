#pragma once

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/CISpyObj.h"
#include "game/Profile/LevelRecord.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/framework/widgets/WidgetManager.h"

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

    // Gives the application its resources, as the game's start-up gives them.
    static void SetResources(GameApp& app, Fw::ResourceManager* resources)
    {
        (app.*(&LighthouseApp::SetResourceManager))(resources);
    }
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
    // The player finds at most count of the yard's hidden objects that are still there: the
    // lighthouse on the screen, each clicked where it lies once the hidden-object list shows it
    // (a found line makes room for the next after a while).
    void FindHiddenObjects(int count)
    {
        Level_Board& yard = Yard();
        Fw::WidgetManager screen(nullptr);
        screen.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
        mLocation->SetBounds(0, 0, 1024, 768);
        screen.AddChild(mLocation.get());
        const auto spy = [](const GameObjectPtr& object) { return dynamic_cast<CISpyObj*>(object.get()); };
        const auto listed = [&spy](const GameObjectPtr& object) {
            return spy(object) && spy(object)->mInList && !object->IsDone();
        };
        GameObjectList& objects = yard.GetObjects();
        for (int found = 0, step = 0;
             found < count && step < 1000 && std::any_of(objects.begin(), objects.end(), spy); ++step) {
            const auto next = std::find_if(objects.begin(), objects.end(), listed);
            if (next == objects.end()) {
                Send(Game_Update { 0.1f }); // a found line fades and makes room
                continue;
            }
            const std::string name = (*next)->GetName();
            const Fw::TRect<int> shape = spy(*next)->GetRect();
            const int x = shape.mX + shape.mWidth / 2;
            const int y = shape.mY + shape.mHeight / 2;
            screen.MouseMove(x, y);
            Send(Game_Update { 0.02f });
            screen.MouseDown(x, y, Fw::ClickLeft);
            screen.MouseUp(x, y, Fw::ClickLeft);
            EXPECT_EQ(yard.FindGameObject(name), objects.end()) << name;
            ++found;
        }
        screen.RemoveChild(mLocation.get());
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
