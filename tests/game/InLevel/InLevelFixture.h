/*
 * Gives widget tests an application object, a player profile and captured message boxes. The
 * members exist before the constructor body creates the profile through the holder. Tests then
 * change progress through the reference from Record and check error reports with Reported.
 */
#pragma once

#include "RecordingFont.h"
#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/RecordingRender.h"
#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// An application, a player "Anna" and a log folder for the in-level widgets.
class InLevelFixture : public ::testing::Test {
protected:
    InLevelFixture()
    {
        SetAppTitle("InLevel");
        holder.Get().CreateProfile("Anna", true);
    }
    ~InLevelFixture() override { SetAppTitle(""); }

    static LocationRecord& Record(const std::string& location = "loc")
    {
        return GetCurrentProfileForWrite().Progress.GetLocationRecord(location);
    }
    // Message boxes (the error report) whose text holds part.
    int Reported(const std::string& part) const
    {
        // Counts boxes, not matches: a box whose text holds part twice still adds 1.
        int count = 0;
        for (const auto& box : boxes.Boxes()) {
            count += box.text.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    TestSupport::ScopedLog log { "InLevelTest" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    ProfileManagerHolder holder { "Profiles.xml" };
};
