/*
 * Checks the log file behind the trace stream: its name and folder, what is written when, and how
 * holds keep it open. A message stays pending until the next one starts, a flush, a close or the
 * crash path writes it, and many expected texts depend on that delay. ScopedLog opens a log in a
 * temporary folder with one hold, so a test that releases this hold opens the log again before it
 * ends.
 */
#include "velk/core/Debug.h"

#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Utf8Files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using TestSupport::ReadFile;
using TestSupport::ScopedLog;
using TestSupport::TempDir;

// Leaves the text pending after return. A test that reads the file must first flush, release the
// last hold or trace again.
void Trace(const std::string& text)
{
    Debug::TraceScope trace("DebugTest.cpp", 1);
    Debug::GetTraceStream() << text;
}

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("QUORVIN_MSGBOX", "ok", 1); }
};

TEST_F(DebugLogTest, LogIsNamedAfterTheGivenNameInTheUserDataFolder)
{
    ScopedLog log("Game");
    Trace("hello\n");
    Debug::FlushLog();
    EXPECT_TRUE(std::filesystem::exists(log.Dir().Path() / "Game.log"));
    EXPECT_EQ(log.Content(), "hello\n");
}

TEST_F(DebugLogTest, MessagesAreWrittenAsStreamedWithNothingAdded)
{
    ScopedLog log;
    // No newline here, so the result shows that the log puts no separator between two messages.
    Trace("one ");
    {
        Debug::TraceScope trace("DebugTest.cpp", 2);
        Debug::GetTraceStream() << "two " << 42 << ' ' << 0.5 << '\n';
    }
    Debug::FlushLog();
    EXPECT_EQ(log.Content(), "one two 42 0.5\n");
}

TEST_F(DebugLogTest, FlushAndCloseWriteThePendingMessage)
{
    ScopedLog log;
    Trace("a");
    Trace("b");
    Debug::FlushLog();
    EXPECT_EQ(log.Content(), "ab");
    Trace("c");
    // This releases the last hold, which closes the log and writes the pending "c" without a
    // flush.
    ReleaseLogUser();
    EXPECT_EQ(log.Content(), "abc");
    // Puts back the hold that the ScopedLog came with.
    OpenLogUser("Test");
}

TEST_F(DebugLogTest, MessageIsCutAt256Characters)
{
    ScopedLog log;
    // Of the 300 characters the first 256 are kept and 44 are lost; the next message is whole
    // again.
    Trace(std::string(300, 'x'));
    Trace("next");
    Debug::FlushLog();
    EXPECT_EQ(log.Content(), std::string(256, 'x') + "next");
}

TEST_F(DebugLogTest, StreamAfterAnOverflowIsDroppedUntilTheNextMessage)
{
    ScopedLog log;
    {
        Debug::TraceScope trace("DebugTest.cpp", 3);
        // Exactly 256 characters still fit. The "z" is the one too many and sets the stream bad,
        // so "w" is ignored; the next message starts with a good stream.
        Debug::GetTraceStream() << std::string(256, 'y');
        Debug::GetTraceStream() << "z";
        Debug::GetTraceStream() << "w";
        EXPECT_TRUE(Debug::GetTraceStream().bad());
    }
    Trace("ok");
    EXPECT_TRUE(Debug::GetTraceStream().good());
    Debug::FlushLog();
    EXPECT_EQ(log.Content(), std::string(256, 'y') + "ok");
}

TEST_F(DebugLogTest, ReopeningAfterACloseAppends)
{
    ScopedLog log("Game");
    Trace("first run\n");
    ReleaseLogUser();
    OpenLogUser("Game");
    Trace("second run\n");
    Debug::FlushLog();
    EXPECT_EQ(log.Content(), "first run\nsecond run\n");
}

TEST_F(DebugLogTest, ReopeningWithoutANameKeepsTheLogName)
{
    ScopedLog log("Game");
    Trace("before\n");
    ReleaseLogUser();
    OpenLogUser({});
    Trace("after\n");
    Debug::FlushLog();
    EXPECT_EQ(log.Content(), "before\nafter\n");
    // The kept name must not get its extension a second time.
    EXPECT_FALSE(std::filesystem::exists(log.Dir().Path() / "Game.log.log"));
}

TEST_F(DebugLogTest, LogNameIsCutTo59Characters)
{
    const std::string name(70, 'n');
    // Opened under the 59 characters that should remain, so Content() reads the file that the
    // 70-character name has to end up in.
    ScopedLog log(name.substr(0, 59));
    ReleaseLogUser();
    OpenLogUser(name);
    Trace("x");
    Debug::FlushLog();
    EXPECT_EQ(log.Content(), "x");
}

TEST_F(DebugLogTest, WritingWhileClosedIsDropped)
{
    ScopedLog log;
    Trace("kept\n");
    ReleaseLogUser();
    Trace("dropped\n");
    // Starting this message pushes "dropped" out while there is no file to take it. This one is
    // still pending when the log opens again, so it survives.
    Trace("pending while closed\n");
    OpenLogUser("Test");
    Debug::FlushLog();
    EXPECT_EQ(log.Content(), "kept\npending while closed\n");
}

TEST_F(DebugLogTest, LogStaysOpenUntilTheLastUserIsReleased)
{
    ScopedLog log;
    // The log is already open, so this call adds a hold and its name is ignored. One release then
    // leaves one hold, and the log stays open.
    OpenLogUser("Other");
    ReleaseLogUser();
    Trace("still open\n");
    Debug::FlushLog();
    EXPECT_EQ(log.Content(), "still open\n");
    EXPECT_FALSE(std::filesystem::exists(log.Dir().Path() / "Other.log"));
}

// The game's teardown: the hold that the run's first write took lasts until the process ends, so
// the game closes the log itself once its own hold is released; what comes after is dropped and
// the release at exit writes nothing.
TEST_F(DebugLogTest, CloseLogEndsTheLogWhileAnotherHoldRemains)
{
    ScopedLog log;
    OpenLogUser({});
    Trace("before the teardown\n");
    ReleaseLogUser();
    // Closes the log in spite of the hold that ScopedLog still has. The path is empty from then
    // on.
    Debug::CloseLog();
    EXPECT_TRUE(Debug::GetLogPath().empty());
    Trace("written by a later destructor\n");
    // Forces the late message out while the log is closed, so the release below finds nothing to
    // write.
    Debug::FlushTrace();
    ReleaseLogUser();
    EXPECT_EQ(log.Content(), "before the teardown\n");
    OpenLogUser("Test");
}

TEST_F(DebugLogTest, FallsBackToTheWorkingDirectory)
{
    ScopedLog log;
    ReleaseLogUser();
    TempDir cwd;
    // This folder does not exist, so opening the log there fails and the working directory is
    // tried next.
    log.Paths().userDataDir = log.Dir().Str() + "/missing/folder/";
    const std::string old = Utf8GetCwd();
    ASSERT_TRUE(Utf8ChDir(cwd.Str()));
    OpenLogUser("Here");
    Trace("in the working directory\n");
    ReleaseLogUser();
    // The working directory belongs to the whole process and has to be put back for the other
    // tests.
    ASSERT_TRUE(Utf8ChDir(old));
    EXPECT_EQ(ReadFile(cwd.Str() + "/Here.log"), "in the working directory\n");
    OpenLogUser("Test");
}

TEST_F(DebugLogTest, UnopenableLogEndsTheProgramWithCode3)
{
    ScopedLog log;
    ReleaseLogUser();
    TempDir cwd;
    // A read-only file of the log's name in both places refuses the log.
    for (const std::string& file : { log.Dir().Str() + "/Fail.log", cwd.Str() + "/Fail.log" }) {
        std::ofstream(file) << "keep";
        // Permission bits do not stop a root user from writing, so this test needs an ordinary
        // account.
        std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    }
    const std::string old = Utf8GetCwd();
    ASSERT_TRUE(Utf8ChDir(cwd.Str()));
    EXPECT_EXIT(OpenLogUser("Fail"), ::testing::ExitedWithCode(3),
        "\"Debug::OpenFile\\(\\) Failed!!\".*\nApp: Fail.log\n.*Expression: Fail.log\n\nThe log Fail.log can "
        "be "
        "written neither in .*/ nor in .*quorvin");
    ASSERT_TRUE(Utf8ChDir(old));
    // Both files keep their content: a log that cannot be opened must not damage what is there.
    EXPECT_EQ(ReadFile(cwd.Str() + "/Fail.log"), "keep");
    EXPECT_EQ(ReadFile(log.Dir().Str() + "/Fail.log"), "keep");
    OpenLogUser("Test");
}

TEST_F(DebugLogTest, AKilledProcessLeavesEveryMessageButThePendingOne)
{
    ScopedLog log;
    // The child inherits the open log. SIGKILL runs no cleanup, so the file holds just what was
    // written before: messages 0 to 3, each pushed out by its successor, while message 4 was still
    // pending.
    const pid_t child = fork();
    if (child == 0) {
        for (int i = 0; i < 5; ++i)
            Trace("message " + std::to_string(i) + "\n");
        kill(getpid(), SIGKILL);
        // Keeps the child from running on into the parent's part of the test if the kill fails.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(log.Content(), "message 0\nmessage 1\nmessage 2\nmessage 3\n");
}

TEST_F(DebugLogTest, TheCrashPathWritesThePendingMessageAndItsLine)
{
    ScopedLog log;
    Trace("before\n");
    Trace("pending\n");
    Debug::WriteLogInCrash("crashed\n");
    EXPECT_EQ(log.Content(), "before\npending\ncrashed\n");
    Debug::FlushTrace();
}

TEST_F(DebugLogTest, MovingTheLogKeepsThePreviousRunsLogThereBesideIt)
{
    ScopedLog log("Game");
    TempDir title;
    std::ofstream(title.Str() + "/Game.log") << "the last run\n";
    Trace("this run\n");
    // The move takes the current log's content along, the pending message included, and renames
    // the file already there to Game.log.1.
    ASSERT_TRUE(Debug::MoveLog(title.Str() + "/"));
    Trace("moved\n");
    Debug::FlushLog();
    EXPECT_EQ(ReadFile(title.Str() + "/Game.log"), "this run\nmoved\n");
    EXPECT_EQ(ReadFile(title.Str() + "/Game.log.1"), "the last run\n");
    // title is destroyed before log, so the log must leave that folder first.
    ASSERT_TRUE(Debug::MoveLog(log.Dir().Str() + "/"));
}

TEST_F(DebugLogTest, AHeldLogWritesNothingUntilItOpensAndThenBeginsWithWhatWasHeld)
{
    ScopedLog log("Game");
    Trace("before\n");
    Debug::CloseLog();
    // A closed log drops messages, but a held one collects them. Even a flush writes nothing until
    // OpenFile puts the collected messages in front of the new ones.
    Debug::HoldLog();
    Trace("held one\n");
    Trace("held two\n");
    Debug::FlushLog();
    EXPECT_EQ(log.Content(), "before\n") << "nothing written while held";
    Debug::OpenFile("Game");
    Trace("open\n");
    Debug::FlushLog();
    EXPECT_EQ(log.Content(), "before\nheld one\nheld two\nopen\n");
}

TEST_F(DebugLogTest, NoTwoThreadsMixTheirMessages)
{
    ScopedLog log;
    constexpr int kThreads = 8;
    constexpr int kMessages = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Captures t by value, as the loop goes on changing it while the thread runs.
        threads.emplace_back([t] {
            for (int i = 0; i < kMessages; ++i) {
                Debug::TraceScope trace("DebugTest.cpp", t);
                Debug::GetTraceStream() << "thread " << t << " message " << i << '\n';
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    Debug::FlushLog();

    std::istringstream lines(log.Content());
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);)
        seen.insert(line);
    // The 8 * 400 = 3200 messages all differ, so a lost or mixed line shows up as a wrong count or
    // as a missing entry below.
    EXPECT_EQ(seen.size(), size_t(kThreads * kMessages));
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kMessages; ++i)
            EXPECT_TRUE(seen.count("thread " + std::to_string(t) + " message " + std::to_string(i)))
                << t << " " << i;
}

TEST(FloatIdentityTest, ReturnsItsArgument)
{
    // -2.5 has an exact binary form, so an exact comparison is right.
    EXPECT_EQ(FloatIdentity(-2.5f), -2.5f);
}

} // namespace
