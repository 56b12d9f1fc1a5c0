/*
 * Builds a hidden-object level on disk and loads it through the level and list classes, for tests
 * that look into the list's state. The constructor prepares the profile and the location's texts.
 * A test then passes ISpy XML, its own or that of OneObjectGroups, to MakeLevel, which fills
 * level, list and loaded. The object and name accessors dereference level or list, so they need a
 * MakeLevel call first; Record only needs the profile.
 */
#pragma once

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/CISpyObj.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "support/TestContainer.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/scene/EngineRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A hidden-object level "yard" of location "loc" with the spy objects o0, o1, ... and an ISpy.xml,
// a player profile, and the location's texts: "g<n>" gives "Group <n>", "coins_<n>" gives "Coins".
class ISpyLevelFixture : public ::testing::Test {
protected:
    ISpyLevelFixture()
    {
        SetAppTitle("ISpy");
        holder.Get().CreateProfile("Anna", true);
        location.Name = "loc";
        location.Directory = log.Dir().Str() + "/loc/";
        location.Strings = std::make_shared<StringTable>();
        for (int i = 0; i < 20; ++i) {
            location.Strings->Add("Group " + std::to_string(i), "g" + std::to_string(i));
        }
        // The numbered names share one text and the bare name "coins" has another, so the text
        // shows which kind of name was looked up.
        for (int n = 1; n <= 3; ++n) {
            location.Strings->Add("Coins", "coins_" + std::to_string(n));
        }
        location.Strings->Add("Coin purse", "coins");
        location.Strings->Finalize();
    }
    ~ISpyLevelFixture() override { SetAppTitle(""); }

    // Builds the level with objectCount spy objects and loads its list from ispy (no file when
    // empty). The list's constructor runs after the profile exists.
    void MakeLevel(int objectCount, const std::string& ispy)
    {
        // A count of 2 writes o0 and then o1; Object(i) goes by index and so relies on this order.
        std::string objects = "<GameObjects>\n";
        for (int i = 0; i < objectCount; ++i) {
            objects += "  <GameObject name=\"o" + std::to_string(i)
                + "\" type=\"SpyObj\"><State name=\"s\"/></GameObject>\n";
        }
        objects += "</GameObjects>\n";
        log.Dir().Write("loc/yard/gameobjects.xml", objects);
        if (!ispy.empty()) {
            log.Dir().Write("loc/yard/ISpy.xml", ispy);
        }
        LocationLevelEntry entry { "yard", "", false, false, true };
        level = std::make_unique<Level_Board>("yard", nullptr);
        // A failed ASSERT_TRUE leaves MakeLevel but not the calling test; on a first call, list is
        // then still null and loaded false.
        ASSERT_TRUE(level->GetSettings().Init(location, entry, level->GetObjects()));
        list = std::make_unique<CISpyObjList>();
        // The result is kept instead of asserted, so a test can also expect a failed load.
        loaded = list->Load(level.get(), level->GetSettings().directory);
    }

    // An object of another type makes the reference cast throw std::bad_cast instead of giving a
    // null pointer.
    CISpyObj& Object(int i) { return dynamic_cast<CISpyObj&>(*level->GetObjects().at(i)); }

    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (const ISpyRow& row : list->mRows) {
            names.push_back(row.group.name);
        }
        return names;
    }
    std::vector<std::string> WaitingNames() const
    {
        std::vector<std::string> names;
        for (const ISpyGroup& group : list->mGroups) {
            names.push_back(group.name);
        }
        return names;
    }
    LevelRecord& Record() { return GetCurrentProfile().Progress.GetLevelRecord("loc", "yard"); }

    // Groups "g<i>" of one object "o<i>" each, with the given priorities.
    static std::string OneObjectGroups(const std::vector<int>& priorities, const std::string& properties = "")
    {
        // Priorities { 5, 2 } give g0 with priority 5 and object o0, then g1 with priority 2 and
        // o1: names follow the position, not the priority. The properties go in as raw XML.
        std::string xml = "<GameObjects>\n<Properties>" + properties + "</Properties>\n";
        for (std::size_t i = 0; i < priorities.size(); ++i) {
            const std::string n = std::to_string(i);
            xml += "<Group name=\"g" + n + "\" Priority=\"" + std::to_string(priorities[i])
                + "\"><Object name=\"o" + n + "\"/></Group>\n";
        }
        return xml + "</GameObjects>\n";
    }

    TestSupport::ScopedLog log { "CISpyObjListTest" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    ProfileManagerHolder holder { "Profiles.xml" };
    LocationInfo location { 0 };
    std::unique_ptr<Level_Board> level;
    // Declared after level, so it is destroyed before the level it was loaded from.
    std::unique_ptr<CISpyObjList> list;
    bool loaded = false;
};
