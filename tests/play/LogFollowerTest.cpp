// The log follower of the play steps, over a log file the test writes itself: no game, no desktop.
#include "LogFollower.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using PlayTest::LogFollower;
using PlayTest::LogMark;
using PlayTest::ScreenPicture;

class LogFollowerTest : public ::testing::Test {
protected:
    // Appends text to the log as its writer does.
    void Write(const std::string& text) const { std::ofstream(file, std::ios::app) << text; }

    // A picture of one pixel of the given colour.
    static ScreenPicture Picture(std::uint32_t colour) { return { 1, 1, { colour } }; }

    TestSupport::TempDir dir;
    const std::string file = (dir.Path() / "quorvin.log").string();
    LogFollower log { file };
};

// A step follows the log line by line: a mark lies after the line waited for, a line still being
// written is not read, and the first of several lines is the one written first.
TEST_F(LogFollowerTest, FollowsWholeLinesInTheOrderTheyCame)
{
    Write("Level \"yard\" shown\n");
    LogMark mark = log.Mark();
    EXPECT_FALSE(log.Logged(mark, "yard")) << "a mark takes in what came before it";
    Write("Photo flies away\nPhoto go");
    EXPECT_FALSE(log.Logged(mark, "Photo go")) << "a line being written was read";
    EXPECT_EQ(log.AwaitFirstOf(mark, { "Photo gone", "Photo flies away" }, 0), 1);
    Write("ne\nCamera flash\nPhoto gone\n");
    EXPECT_EQ(log.LogAfter(mark), "Photo gone\nCamera flash\nPhoto gone\n");
    EXPECT_EQ(log.CountLogged(mark, "Photo gone"), 2);
    EXPECT_TRUE(log.AwaitLog(mark, "Photo gone", 0, 2));
    EXPECT_EQ(log.LogAfter(mark), "");
    const ::testing::AssertionResult missing = log.AwaitLog(mark, "Photo shown", 100);
    ASSERT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("did not say \"Photo shown\""), std::string::npos)
        << missing.message();
    EXPECT_EQ(log.AwaitFirstOf(mark, { "Photo shown" }, 0), -1);
}

// Every search starts at its mark: a game restarted writes the same lines again, and a line of the
// first run must not stand for one of the second.
TEST_F(LogFollowerTest, EverySearchLooksOnlyAfterTheMark)
{
    Write("Game started\nSpeech \"one\" shown\nSpeech \"two\" shown\n");
    const LogMark mark = log.Mark();
    Write("Game restarted\nSpeech \"two\" shown\nSpeech \"one\" shown\n");
    EXPECT_FALSE(log.Logged(mark, "Game started"));
    EXPECT_FALSE(log.LoggedAnyOf(mark, { "Game started", "Speech \"three\"" }));
    EXPECT_EQ(log.CountLogged(mark, "Speech"), 2);
    EXPECT_EQ(log.LogAfter(mark), "Game restarted\nSpeech \"two\" shown\nSpeech \"one\" shown\n");

    LogMark awaited = mark;
    ASSERT_TRUE(log.AwaitLog(awaited, "Speech", 0));
    EXPECT_EQ(log.LogAfter(awaited), "Speech \"one\" shown\n");

    LogMark first = mark;
    EXPECT_EQ(log.AwaitFirstOf(first, { "Speech \"one\"", "Speech \"two\"" }, 0), 1)
        << "a line before the mark was taken";
    EXPECT_EQ(log.LogAfter(first), "Speech \"one\" shown\n");
    EXPECT_EQ(log.AwaitFirstOf(first, { "Game started", "Speech \"two\"" }, 0), -1);
}

// A look at a screen counts only when the log did not say the screen was over before it ended:
// the writer notes its line before it draws the next screen.
TEST_F(LogFollowerTest, OnlyALookThatEndedBeforeTheScreenWasOverCounts)
{
    constexpr std::uint32_t kShown = 0xffffffffu;
    constexpr std::uint32_t kOther = 0xff000000u;
    const auto shows
        = [](const ScreenPicture& screen) { return !screen.pixels.empty() && screen.At(0, 0) == kShown; };
    struct Case {
        const char* what;
        std::vector<std::uint32_t> looks; // what each look reads
        int overDuringLook; // the look (from 1) while which the screen ends; 0: it ends before the first
        std::size_t looked;
        bool counted;
        std::uint32_t kept;
    };
    const std::vector<Case> cases {
        { "the screen shows at the second look", { kOther, kShown }, 3, 2, true, kShown },
        { "the screen ends while the first look is taken", { kShown }, 1, 1, false, 0 },
        { "the screen ends while the second look is taken", { kOther, kShown }, 2, 2, true, kOther },
        { "the screen ended before the first look", { kShown }, 0, 0, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LogMark mark = log.Mark();
        if (c.overDuringLook == 0)
            Write("Photo gone\n");
        std::size_t looked = 0;
        const PlayTest::Look look = [&] {
            ++looked;
            if (int(looked) == c.overDuringLook)
                Write("Photo gone\n");
            return Picture(c.looks.at(std::min(looked, c.looks.size()) - 1));
        };
        const ScreenPicture kept = log.ScreenWhileUp(mark, { "Photo gone" }, shows, look, 2000);
        EXPECT_EQ(looked, c.looked);
        EXPECT_EQ(!kept.pixels.empty(), c.counted);
        if (!kept.pixels.empty()) {
            EXPECT_EQ(kept.At(0, 0), c.kept);
        }
        if (!log.Logged(mark, "Photo gone"))
            Write("Photo gone\n");
    }
}

} // namespace
