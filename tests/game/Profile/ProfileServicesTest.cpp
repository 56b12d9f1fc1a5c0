/*
 * Exercises the free functions through which the game reads and changes the current player's
 * record. Most tests watch the record's Changed mark: setters raise it only for a new value, some
 * queries raise it regardless, and play time leaves it alone. The functions work on shared state,
 * the current profile and the play time clock, so each test builds its own manager and resets the
 * clock where it matters.
 */
#include "game/Profile/ProfileServices.h"

#include "game/Profile/PlayTimeClock.h"
#include "game/Profile/ProfileManager.h"
#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class ProfileServicesTest : public ::testing::Test {
protected:
    TestSupport::ScopedLog log { "ProfileServicesTest" };
    ProfileManagerHolder holder { "Profiles.xml" };

    void SetUp() override
    {
        holder.Get().CreateProfile("Anna", true);
        // Creating the profile may leave the mark set, so it is cleared to let each test see only
        // its own changes.
        GetCurrentProfile().Changed = false;
    }
};

TEST_F(ProfileServicesTest, OptionsFlagTheRecordOnlyWhenTheyChange)
{
    // Volumes are stored as whole percent with the fraction cut off: 0.555 becomes 55, not 56, and
    // reads back as 0.55.
    SetProfileMusicVolume(0.555f);
    EXPECT_EQ(GetCurrentProfile().MusicVolume, 55);
    EXPECT_FLOAT_EQ(GetProfileMusicVolume(), 0.55f);
    EXPECT_TRUE(GetCurrentProfile().Changed);
    GetCurrentProfile().Changed = false;
    SetProfileSoundVolume(1.0f); // the stored value
    SetProfileFullScreen(GetCurrentProfile().FullScreen);
    SetProfileCustomCursors(IsProfileCustomCursors());
    SetProfileAspectCorrected(false);
    EXPECT_FALSE(GetCurrentProfile().Changed);
    SetProfileAspectCorrected(true);
    EXPECT_TRUE(GetCurrentProfile().Changed);
}

TEST_F(ProfileServicesTest, ScenesLevelsAndLocations)
{
    EXPECT_FALSE(IsSceneFinished("intro"));
    EXPECT_TRUE(GetCurrentProfile().Changed); // flagged even when false
    AddFinishedScene("intro");
    GetCurrentProfile().Changed = false;
    // A scene already in the list is neither added twice nor marked as a change.
    AddFinishedScene("intro");
    EXPECT_FALSE(GetCurrentProfile().Changed);
    EXPECT_EQ(GetCurrentProfile().Progress.Scenes.size(), 1u);

    EXPECT_FALSE(IsLevelCompleted("forest", "hall"));
    EXPECT_TRUE(GetCurrentProfile().Changed);
    GetCurrentProfileForWrite().Progress.GetLevelRecord("forest", "hall").completed = true;
    EXPECT_TRUE(IsLevelCompleted("forest", "hall"));

    // The reference stays valid across the reset below, which changes this same record in place.
    ProfileProgress& progress = GetCurrentProfileForWrite().Progress;
    progress.Scenes.push_back("forest");
    progress.Photos = { "p" };
    progress.TutorialDone = true;
    progress.HintPercent = 3;
    // Only "forest" leaves the scene list and "intro" stays, but photos, the tutorial flag and
    // hints are reset for the whole profile.
    ResetLocationProgress("forest");
    EXPECT_EQ(progress.Scenes, std::vector<std::string>({ "intro" }));
    EXPECT_TRUE(progress.LocationResults.empty());
    EXPECT_TRUE(progress.Photos.empty());
    EXPECT_FALSE(progress.TutorialDone);
    EXPECT_EQ(progress.HintPercent, 100u);
}

// The location-loading thread marks the record through the write accessor while the main thread asks
// for finished scenes, which marks it too, and saves, which clears the mark (a thread-checker build
// shows a race on a plain flag).
TEST_F(ProfileServicesTest, TheChangedMarkIsSetFromTwoThreadsAtOnce)
{
    std::thread loading([] {
        for (int i = 0; i < 1000; ++i)
            GetCurrentProfileForWrite();
    });
    for (int i = 0; i < 1000; ++i) {
        IsSceneFinished("intro");
        GetCurrentProfile().Changed = false;
    }
    loading.join();
    // After the join the mark may be either value, as the loop's last clear can fall after the
    // thread's last call. One more call makes the outcome certain.
    GetCurrentProfileForWrite();
    EXPECT_TRUE(GetCurrentProfile().Changed);
    const ProfileRecord copy = GetCurrentProfile();
    EXPECT_TRUE(copy.Changed);
}

TEST_F(ProfileServicesTest, PlayTimeNeverAddsAWrappedDifference)
{
    // The clock lives outside the record, so a reading left by earlier code would otherwise count
    // as the starting point.
    ResetPlayTimeClock();
    ProfileRecord& record = GetCurrentProfile();
    AddPlayTime(record, 1000); // only starts the clock
    EXPECT_EQ(record.InGameTime, 0u);
    AddPlayTime(record, 1060);
    EXPECT_EQ(record.InGameTime, 60u);
    AddPlayTime(record, 500); // the clock went back
    EXPECT_EQ(record.InGameTime, 60u);
    // The step back to 500 also moved the reference point. From there 4294967396 seconds pass, and
    // with the 60 already counted the sum exceeds the 32-bit maximum, so it stops at 4294967295.
    // Measured from 1060 it would have stayed below that.
    AddPlayTime(record, 4294967296LL + 600); // past the 32-bit wrap of the seconds
    EXPECT_EQ(record.InGameTime, 4294967295u);
    EXPECT_FALSE(record.Changed);
    ResetPlayTimeClock();
    EXPECT_EQ(AccumulatePlayTime(), 0);
    EXPECT_FALSE(record.Changed);
}

// Does not use the fixture, whose SetUp creates a player. Without one, setters and autosave still
// work on a default record, and an index with no profile selects 0.
TEST(ProfileServicesNoPlayerTest, DefaultRecordStandsIn)
{
    TestSupport::ScopedLog log("ProfileServicesTest");
    ProfileManagerHolder holder("Profiles.xml");
    EXPECT_EQ(GetCurrentProfileName(), "\\QUORVIN");
    EXPECT_EQ(SelectProfileByIndex(3), 0);
    SetProfileMusicVolume(0.1f);
    EXPECT_EQ(AutosaveProfile().MusicVolume, 10);
    // Starts with an entry to show that the call empties the list rather than leaving it
    // untouched.
    std::vector<std::string> names = { "x" };
    GetProfileNames(names);
    EXPECT_TRUE(names.empty());
}

} // namespace
