/*
 * Checks the options a new player starts with and how they are copied between players. The custom
 * cursor setting can be overridden by the application properties, which are read through a global
 * pointer, so the test installs and removes them around each case.
 */
#include "game/App/PlayerOptions.h"

#include "velk/_tesk/properties/AppProps.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerOptionsTest, DefaultsAndCustomCursorsFromTheProperties)
{
    const PlayerOptions withoutProps("Ann");
    EXPECT_EQ(withoutProps.Name, "Ann");
    EXPECT_EQ(withoutProps.SoundVolume, 768);
    EXPECT_EQ(withoutProps.MusicVolume, 768);
    EXPECT_FALSE(withoutProps.Mute || withoutProps.FullScreen || withoutProps.AspectCorrected);
    EXPECT_TRUE(withoutProps.CustomCursors);

    struct Case {
        const char* description;
        void (*set)(Velk::AppProps&);
        bool customCursors;
    } cases[] = {
        { "absent", [](Velk::AppProps&) {}, true },
        { "bool false", [](Velk::AppProps& p) { p.Set("CustomCursors", false); }, false },
        { "bool true", [](Velk::AppProps& p) { p.Set("CustomCursors", true); }, true },
        { "an int", [](Velk::AppProps& p) { p.Set("CustomCursors", 0); }, true },
    };
    for (const Case& c : cases) {
        Velk::AppProps props;
        c.set(props);
        SetAppProps(&props);
        EXPECT_EQ(PlayerOptions("Bo").CustomCursors, c.customCursors) << c.description;
        // The global pointer must be cleared before props dies at the end of the round.
        SetAppProps(nullptr);
    }
}

TEST(PlayerOptionsTest, CopyingKeepsTheName)
{
    PlayerOptions source("Source");
    // Every option differs from its default, so one left out of the copy would show.
    source.SoundVolume = 10;
    source.MusicVolume = 20;
    source.Mute = true;
    source.CustomCursors = false;
    source.FullScreen = true;
    source.AspectCorrected = true;
    PlayerOptions target("Target");
    target.CopyOptionsFrom(source);
    EXPECT_EQ(target.Name, "Target");
    EXPECT_EQ(target.SoundVolume, 10);
    EXPECT_EQ(target.MusicVolume, 20);
    EXPECT_TRUE(target.Mute && target.FullScreen && target.AspectCorrected);
    EXPECT_FALSE(target.CustomCursors);
}

} // namespace
