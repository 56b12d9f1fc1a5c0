/*
 * Checks how frame pacing is read from properties and turned into sleep times. FramePacing::Read
 * takes a frame rate limit, clamps it and turns it into a millisecond budget, logging what it
 * refuses; SleepAfter and ThrottleSleep then compute sleeps from plain numbers. The tests that
 * look at the log open a ScopedLog before the read and flush before they search its content.
 */
#include "velk/framework/display/FramePacing.h"

#include "support/ScopedLog.h"
#include "velk/_tesk/properties/AnyProperties.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Fw::FramePacing;

TEST(FramePacingTest, ReadsAndClampsTheProperties)
{
    const struct {
        const char* name;
        int maxFps; // 0: property absent
        int msPerFrame;
        const char* logged; // empty: nothing
    } cases[] = {
        { "default", 0, 10, "" },
        { "1000 fps", 1000, 2, "\"Render.MaxFPS\" 1000 is outside 10..500; 500 is used" },
        { "100000 fps", 100000, 2, "\"Render.MaxFPS\" 100000 is outside 10..500; 500 is used" },
        { "5 fps", 5, 100, "\"Render.MaxFPS\" 5 is outside 10..500; 10 is used" },
        { "60 fps", 60, 16, "" },
    };
    for (const auto& c : cases) {
        // A message that an earlier test left pending goes to the log closed now, not to this one.
        Debug::FlushTrace();
        TestSupport::ScopedLog log;
        Tesk::AnyProperties props;
        // Zero stands for an absent key here, so a limit of 0 fps can't be a row of this table and
        // has its own test.
        if (c.maxFps != 0)
            props.Set("Render.MaxFPS", c.maxFps);
        // The budget is 1000 / fps in whole milliseconds: 60 gives 16, and 1000 is first clamped
        // to 500, which gives 2.
        const FramePacing pacing = FramePacing::Read(&props);
        EXPECT_EQ(pacing.msPerFrame, c.msPerFrame) << c.name;
        EXPECT_TRUE(pacing.vsync);
        EXPECT_EQ(pacing.minFrameSleep, 1);
        Debug::FlushLog();
        if (*c.logged)
            EXPECT_NE(log.Content().find(c.logged), std::string::npos) << c.name << "\n" << log.Content();
        else
            EXPECT_EQ(log.Content(), "") << c.name;
    }
}

TEST(FramePacingTest, ZeroFpsIsClampedNotDividedBy)
{
    Tesk::AnyProperties props;
    // Clamped to 10 fps before the division, so the budget is 1000 / 10 = 100 ms.
    props.Set("Render.MaxFPS", 0);
    EXPECT_EQ(FramePacing::Read(&props).msPerFrame, 100);
}

// A value of another type keeps the default and names its key in the log.
TEST(FramePacingTest, WrongTypesKeepTheDefaults)
{
    TestSupport::ScopedLog log;
    Tesk::AnyProperties props;
    props.Set("Render.MaxFPS", std::string("abc"));
    // An int 0 is not taken as false: vsync stays on.
    props.Set("Render.VSync", 0);
    props.Set("Render.MinFrameSleep", 2.5f);
    const FramePacing pacing = FramePacing::Read(&props);
    EXPECT_EQ(pacing.msPerFrame, 10);
    EXPECT_TRUE(pacing.vsync);
    EXPECT_EQ(pacing.minFrameSleep, 1);
    Debug::FlushLog();
    for (const char* key : { "Render.MaxFPS", "Render.VSync", "Render.MinFrameSleep" })
        EXPECT_NE(
            log.Content().find(std::string("Property \"") + key + "\" is not of type"), std::string::npos)
            << key << "\n"
            << log.Content();
}

TEST(FramePacingTest, Sleeps)
{
    FramePacing pacing; // 10 ms budget, at least 1 ms
    EXPECT_EQ(pacing.SleepAfter(3), 7);
    EXPECT_EQ(pacing.SleepAfter(10), 1);
    EXPECT_EQ(pacing.SleepAfter(500), 1);
    // The largest elapsed time must not wrap: 10 - 0xFFFFFFFF in unsigned arithmetic would be 11.
    EXPECT_EQ(pacing.SleepAfter(0xFFFFFFFFu), 1);
    pacing.msPerFrame = 100;
    // The whole 100 ms is left, but one sleep is capped at 40.
    EXPECT_EQ(pacing.SleepAfter(0), 40);
    pacing.minFrameSleep = 0;
    pacing.msPerFrame = 2;
    EXPECT_EQ(pacing.SleepAfter(5), 0);

    // 2 × frame − 3 × slept, at most 40, none when negative.
    EXPECT_EQ(Fw::ThrottleSleep(10, 2), 14);
    EXPECT_EQ(Fw::ThrottleSleep(30, 0), 40);
    EXPECT_EQ(Fw::ThrottleSleep(3, 7), 0);
    EXPECT_EQ(Fw::ThrottleSleep(3, 2), 0);
}

} // namespace
