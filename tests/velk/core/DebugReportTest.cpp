/*
 * Checks what a report says, where it goes and what its answer does. A report joins the log's
 * name, the place and text of the pending message and an expression, then goes framed into the log
 * and plain into a message box. FakeMessageBox or a report hook supplies the answer, and the tests
 * compare the captured text with the log file. Answers that end the program run in death tests,
 * whose child process writes to the file that the parent reads afterwards.
 */
#include "velk/core/Debug.h"

#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "velk/core/DeveloperMode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

using Plat::FakeMessageBox;
using Plat::MsgButtons;
using TestSupport::ReadFile;
using TestSupport::ScopedLog;

const std::string kDashes = "\n----------------\n";

// The message stays pending after the scope closes. It reaches the log when the next message
// begins, on a flush, or as part of a report.
void Trace(const char* file, int line, const std::string& text)
{
    Debug::TraceScope trace(file, line);
    Debug::GetTraceStream() << text;
}

// The framing of a report in the log, as written after the messages before it.
std::string Framed(const std::string& title, const std::string& report)
{
    // The leading newline is there even if the log already ends with one, so a report after
    // "earlier message\n" is set off by an empty line.
    return "\n" + title + kDashes + report + kDashes;
}

class DebugReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With no fake in place, the box is not shown and counts as answered with OK, so a test
        // cannot hang waiting for a person.
        setenv("QUORVIN_MSGBOX", "ok", 1);
        // The flag is global to the process and decides which buttons an assertion offers, so it
        // is reset both before and after a test.
        Velk::gDeveloperMode = false;
    }
    void TearDown() override { Velk::gDeveloperMode = false; }
};

TEST_F(DebugReportTest, ReportLayoutInTheLogAndTheBox)
{
    ScopedLog log("Game");
    FakeMessageBox box;
    Trace("src/game/Level.cpp", 42, "earlier message\n");
    Trace("src/game/Level.cpp", 57, "Missing image 'door'\n");

    EXPECT_EQ(Debug::MsgBox("DBG_MSGBOX", {}, false), Plat::kMsgOk);

    // The place comes from the pending message. Its text is followed by three spaces and two
    // newlines, even though it already ends with a newline of its own.
    const std::string report = "App: Game.log\n"
                               "File: src/game/Level.cpp\n"
                               "Line: 57\n\n"
                               "Missing image 'door'\n   \n\n";
    EXPECT_EQ(log.Content(), "earlier message\n" + Framed("DBG_MSGBOX", report));
    ASSERT_EQ(box.Boxes().size(), 1u);
    EXPECT_EQ(box.Boxes()[0].text, report);
    EXPECT_EQ(box.Boxes()[0].caption, "DBG_MSGBOX");
    EXPECT_EQ(box.Boxes()[0].buttons, MsgButtons::Ok);

    // The report took the pending message: nothing more reaches the log, and the program goes on.
    Trace("src/game/Level.cpp", 58, "after\n");
    // Without the flush "after" would still be pending and missing from the file.
    Debug::FlushLog();
    EXPECT_EQ(log.Content(), "earlier message\n" + Framed("DBG_MSGBOX", report) + "after\n");
}

TEST_F(DebugReportTest, ReportParts)
{
    ScopedLog log("Game");
    FakeMessageBox box;
    // Both long strings have 80 characters. Shortening keeps the last 47 behind "...", 50 in all,
    // so the expected part starts at index 33.
    const std::string longName(80, 'f');
    const std::string longExpr = std::string(40, 'a') + std::string(40, 'b');
    struct Case {
        const char* what;
        const char* file; // null: no message pending
        std::string text;
        std::string expression;
        std::string report;
    } cases[] = {
        { "nothing pending", nullptr, "", "", "App: Game.log\n" },
        { "expression only", nullptr, "", "x > 0", "App: Game.log\nExpression: x > 0\n\n" },
        { "place without text", "a.cpp", "", "", "App: Game.log\nFile: a.cpp\nLine: 7\n\n" },
        { "place, expression and text", "a.cpp", "why\n", "p != nullptr",
            "App: Game.log\nFile: a.cpp\nLine: 7\n\nExpression: p != nullptr\n\nwhy\n   \n\n" },
        { "long names are shortened", longName.c_str(), "", longExpr,
            "App: Game.log\nFile: ..." + longName.substr(33) + "\nLine: 7\n\nExpression: ..."
                + longExpr.substr(33) + "\n\n" },
        { "50 characters are kept", nullptr, "", std::string(50, 'e'),
            "App: Game.log\nExpression: " + std::string(50, 'e') + "\n\n" },
    };
    for (const Case& c : cases) {
        if (c.file)
            Trace(c.file, 7, c.text);
        // The report uses up the pending message, so a case with a null file sees no place left
        // over from the case before it.
        Debug::MsgBox("DBG_MSGBOX", c.expression, false);
        EXPECT_EQ(box.Boxes().back().text, c.report) << c.what;
    }
}

TEST_F(DebugReportTest, ReportInsideATraceScope)
{
    ScopedLog log;
    FakeMessageBox box;
    {
        // The report is made while its message is still being streamed. The text has no newline,
        // so the three closing spaces follow it directly, and the end of the scope must not write
        // the message a second time.
        Debug::TraceScope trace("b.cpp", 3);
        Debug::GetTraceStream() << "reported from inside";
        Debug::MsgBox("DBG_MSGBOX", {}, false);
    }
    Debug::FlushLog();
    const std::string report = "App: Test.log\nFile: b.cpp\nLine: 3\n\nreported from inside   \n\n";
    EXPECT_EQ(box.Boxes().back().text, report);
    EXPECT_EQ(log.Content(), Framed("DBG_MSGBOX", report));
}

TEST_F(DebugReportTest, ReportHookReplacesTheBoxUntilRestored)
{
    ScopedLog log;
    FakeMessageBox box;
    static std::string seenTitle;
    // The lambda needs no capture to reach seenTitle because that variable is static.
    const Debug::ReportHook hook = [](const std::string&, const std::string& title, MsgButtons) {
        seenTitle = title;
        return Plat::kMsgRetry;
    };
    const Debug::ReportHook previous = Debug::SetReportHook(hook);
    EXPECT_EQ(Debug::MsgBox("Hooked", {}, true), Plat::kMsgRetry);
    EXPECT_EQ(seenTitle, "Hooked");
    EXPECT_TRUE(box.Boxes().empty());

    EXPECT_EQ(Debug::SetReportHook(previous), hook);
    // With the earlier hook back, the fake gets the report. It holds a single box, as the hooked
    // report did not reach it.
    Debug::MsgBox("Unhooked", {}, false);
    ASSERT_EQ(box.Boxes().size(), 1u);
    EXPECT_EQ(box.Boxes()[0].caption, "Unhooked");
}

// Another thread logs while a box waits for its answer: the box must not keep it waiting.
std::atomic<bool> gOtherThreadLogged { false };
// Kept outside the hook so that the thread can outlive the hook's return. The test has to join it,
// since destroying a joinable std::thread terminates the program.
std::thread gOtherThread;

// Plays the box: it returns once the other thread has logged, or after 5 seconds. The answer
// carries the result, Ignore for success and Retry for a timeout, so a blocked logger fails the
// test instead of hanging it.
int WaitForTheOtherThread(const std::string&, const std::string&, MsgButtons)
{
    gOtherThread = std::thread([] {
        Trace("loader.cpp", 9, "logged while the box is up\n");
        gOtherThreadLogged = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!gOtherThreadLogged && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return gOtherThreadLogged ? Plat::kMsgIgnore : Plat::kMsgRetry;
}

TEST_F(DebugReportTest, OtherThreadsLogWhileTheBoxIsShown)
{
    ScopedLog log;
    // Outside developer mode the assertion would end the process instead of returning the hook's
    // answer.
    Velk::gDeveloperMode = true;
    const Debug::ReportHook previous = Debug::SetReportHook(WaitForTheOtherThread);
    bool site = false;
    int answer = 0;
    {
        // The assertion is raised with this thread's scope still open, so the other thread must be
        // able to log in spite of that scope.
        Debug::TraceScope trace("a.cpp", 5);
        Debug::GetTraceStream() << "about to assert\n";
        answer = Debug::AssertFailed("ready", &site);
    }
    gOtherThread.join();
    Trace("a.cpp", 6, "after the box\n");
    Debug::SetReportHook(previous);
    EXPECT_EQ(answer, Plat::kMsgIgnore);
    EXPECT_TRUE(site);
    Debug::FlushLog();
    const std::string text = log.Content();
    // The report must be in the log before the box goes up, so its offset comes before the text
    // logged meanwhile.
    const auto report = text.find("Expression: ready");
    const auto other = text.find("logged while the box is up\n");
    const auto after = text.find("after the box\n");
    ASSERT_NE(other, std::string::npos) << text;
    EXPECT_LT(report, other) << text;
    EXPECT_LT(other, after) << text;
}

TEST_F(DebugReportTest, AssertionInDeveloperModeOffersAbortRetryIgnore)
{
    ScopedLog log;
    FakeMessageBox box;
    Velk::gDeveloperMode = true;
    // One flag per assertion site. Retry leaves it false, so the site reports again; Ignore sets
    // it, and later failures there return 0 without a box.
    bool siteA = false;
    bool siteB = false;

    box.AnswerNext(Plat::kMsgRetry);
    EXPECT_EQ(Debug::AssertFailed("count < 10", &siteA), Plat::kMsgRetry);
    EXPECT_FALSE(siteA);
    box.AnswerNext(Plat::kMsgIgnore);
    EXPECT_EQ(Debug::AssertFailed("count < 10", &siteA), Plat::kMsgIgnore);
    EXPECT_TRUE(siteA);
    // The ignored site is silent from now on; another site still reports.
    EXPECT_EQ(Debug::AssertFailed("count < 10", &siteA), 0);
    box.AnswerNext(Plat::kMsgRetry);
    EXPECT_EQ(Debug::AssertFailed("image", &siteB), Plat::kMsgRetry);

    const auto boxes = box.Boxes();
    // Four failures at siteA and siteB give three boxes, because the silenced one shows none.
    ASSERT_EQ(boxes.size(), 3u);
    for (const FakeMessageBox::Box& b : boxes) {
        EXPECT_EQ(b.caption, "Assertion Failed!");
        EXPECT_EQ(b.buttons, MsgButtons::AbortRetryIgnore);
    }
    EXPECT_EQ(boxes[0].text, "App: Test.log\nExpression: count < 10\n\n");
    Debug::FlushLog();
    EXPECT_NE(log.Content().find(Framed("Assertion Failed!", "App: Test.log\nExpression: image\n\n")),
        std::string::npos);
}

TEST_F(DebugReportTest, AbortedAssertionEndsWithCode3AfterWritingTheLog)
{
    ScopedLog log;
    // The child process inherits this fake together with its answer, Abort.
    FakeMessageBox box(Plat::kMsgAbort);
    Velk::gDeveloperMode = true;
    bool site = false;
    Debug::FlushLog(); // nothing buffered in this process may be written again by the child
    EXPECT_EXIT(
        {
            Trace("c.cpp", 9, "before the end\n");
            Debug::AssertFailed("ready", &site);
        },
        ::testing::ExitedWithCode(3), "");
    // The child's report is in the file although it exited at once, and the pending message
    // appears once, inside the report.
    EXPECT_EQ(log.Content(),
        Framed("Assertion Failed!",
            "App: Test.log\nFile: c.cpp\nLine: 9\n\nExpression: ready\n\nbefore the end\n   \n\n"));
}

TEST_F(DebugReportTest, AssertionOutsideDeveloperModeOffersOkAndEnds)
{
    ScopedLog log;
    bool site = false;
    // No fake: the unseen box answers OK, and its caption and text go to the error stream.
    EXPECT_EXIT(Debug::AssertFailed("width > 0", &site), ::testing::ExitedWithCode(3),
        "\"Assertion Failed!\" \\(not shown, answered ok\\):\nApp: Test.log\nExpression: width > 0\n");
    // The same report goes to the log as well as to the error stream.
    EXPECT_NE(log.Content().find(Framed("Assertion Failed!", "App: Test.log\nExpression: width > 0\n\n")),
        std::string::npos);
}

TEST_F(DebugReportTest, SilencedSiteReportsNothingOutsideDeveloperMode)
{
    ScopedLog log;
    FakeMessageBox box;
    // The flag is set beforehand. An unsilenced failure would end the process here, so the mere
    // return is part of the check.
    bool site = true;
    EXPECT_EQ(Debug::AssertFailed("width > 0", &site), 0);
    EXPECT_TRUE(box.Boxes().empty());
}

TEST_F(DebugReportTest, FatalErrorAlwaysEndsWithCode3)
{
    ScopedLog log;
    EXPECT_EXIT(Debug::FatalError("Disk on fire"), ::testing::ExitedWithCode(3),
        "\"Fatal Error!\" \\(not shown, answered ok\\):\nApp: Test.log\nExpression: Disk on fire\n");
    // The fatal text takes the place of the expression, and the log holds this report alone.
    EXPECT_EQ(log.Content(), Framed("Fatal Error!", "App: Test.log\nExpression: Disk on fire\n\n"));

    // Even a hook that answers the OK box with Retry does not keep the program alive.
    FakeMessageBox box(Plat::kMsgRetry);
    EXPECT_EXIT(Debug::FatalError("again"), ::testing::ExitedWithCode(3), "");
}

TEST_F(DebugReportTest, ReportAndActAnswers)
{
    ScopedLog log;
    FakeMessageBox box;
    box.AnswerNext(Plat::kMsgRetry);
    // Retry and Ignore come back to the caller, while OK and Abort end the process with code 3.
    EXPECT_EQ(Debug::ReportAndAct("Check", "x", true), Plat::kMsgRetry);
    box.AnswerNext(Plat::kMsgIgnore);
    EXPECT_EQ(Debug::ReportAndAct("Check", "x", true), Plat::kMsgIgnore);
    // Answers given in a child process are taken from that process's own copy of the fake.
    for (int answer : { Plat::kMsgOk, Plat::kMsgAbort }) {
        // The newer fake answers while it exists, although the outer one is still alive. The third
        // argument offers Abort, Retry and Ignore for the Abort round and a plain OK box for the
        // other.
        FakeMessageBox ends(answer);
        EXPECT_EXIT(
            Debug::ReportAndAct("Check", "x", answer == Plat::kMsgAbort), ::testing::ExitedWithCode(3), "")
            << answer;
    }
    // Cancel is on neither set of buttons. Such an answer raises SIGABRT, which KilledBySignal
    // tells apart from the ordinary exit with code 3.
    FakeMessageBox unknown(Plat::kMsgCancel);
    EXPECT_EXIT(Debug::ReportAndAct("Check", "x", false), ::testing::KilledBySignal(SIGABRT), "");
}

} // namespace
