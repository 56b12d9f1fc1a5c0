#include "sqwrap/Host.h"

#include "sqwrap/HostHandlers.h"
#include "sqwrap/Invoker.h"
#include "sqwrap/StackCvs.h"
#include "support/ReportRecorder.h"
#include "support/ScopedLog.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Milliseconds since the first call, for scripts that must run for a while.
int ElapsedMs()
{
    static const auto start = std::chrono::steady_clock::now();
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                   .count());
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open(1024));
        Sqwrap::InstallStandardHandlers(host);
    }

    bool Run(const std::string& script, const char* name = "test.nut")
    {
        std::istringstream stream(script);
        return host.Run(stream, name);
    }
    std::string Log()
    {
        Debug::FlushLog();
        return log.Content();
    }

    TestSupport::ScopedLog log { "HostTest" };
    TestSupport::ReportRecorder reports;
    Sqwrap::Host host;
};

TEST_F(HostTest, RootSlotsFollowDottedNames)
{
    ASSERT_TRUE(Run("A <- { B = { C = 3 } }; function late() { return 7; }"));
    const struct {
        const char* name;
        const char* key;
        int value;
    } cases[] = {
        { "A.B.C", "C", 3 },
        { "..A..B.C", "C", 3 },
        { "late", "late", -1 },
    };
    for (const auto& c : cases) {
        const Sqwrap::SlotRef slot = host.GetRootSlot(c.name);
        EXPECT_STREQ(slot.key, c.key);
        const Sqwrap::Object value = slot.table.GetSlot(slot.key);
        if (c.value >= 0) {
            value.Push();
            int read = 0;
            EXPECT_TRUE(Sqwrap::Cvt<int>::Get(host.GetVm(), -1, read));
            sq_poptop(host.GetVm());
            EXPECT_EQ(read, c.value) << c.name;
        }
    }
    // A handle taken before the script defines the function sees it when called.
    const Sqwrap::SlotRef slot = host.GetRootSlot("later");
    ASSERT_TRUE(Run("function later() { return 11; }"));
    const Sqwrap::Object result = Sqwrap::Function(slot)();
    result.Push();
    int read = 0;
    Sqwrap::Cvt<int>::Get(host.GetVm(), -1, read);
    sq_poptop(host.GetVm());
    EXPECT_EQ(read, 11);
    EXPECT_TRUE(Sqwrap::Function(host.GetRootSlot("nothing.here")).IsNull());
}

TEST_F(HostTest, PrintsGoToTheLog)
{
    ASSERT_TRUE(Run("print(\"tide \" + 6);"));
    EXPECT_NE(Log().find("[script-out] : tide 6\n"), std::string::npos);
    EXPECT_TRUE(reports.Reports().empty());
}

// Compile errors name the file, line and column in the log and in the box; Run answers false.
TEST_F(HostTest, CompileErrorsAreLoggedAndShown)
{
    EXPECT_FALSE(Run("local a = 1;\nlocal b = ;\n", "gui/board.nut"));
    const std::string line = "expression expected in file: gui/board.nut line: 2 col: 12";
    EXPECT_NE(Log().find(line), std::string::npos) << Log();
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].title, "Script Compile Error");
    EXPECT_NE(reports.Reports()[0].text.find(line), std::string::npos) << reports.Reports()[0].text;
}

// Run-time errors still count as a run; the box shows the error, or a stand-in for a non-text.
TEST_F(HostTest, RuntimeErrorsAreShown)
{
    const std::pair<const char*, const char*> cases[] = {
        { "local t = {};\nt.missing.call();",
            "the index 'missing' does not exist in file: test.nut line: 2" },
        { "throw 42;", "An Unknown Error." },
        // An endless recursion ends when the reserved stack is full.
        { "function deep(n) { return deep(n + 1) + 1; } deep(0);", "stack overflow" },
    };
    for (const auto& [script, text] : cases) {
        reports.Clear();
        EXPECT_TRUE(Run(script)) << script;
        ASSERT_EQ(reports.Reports().size(), 1u) << script;
        EXPECT_EQ(reports.Reports()[0].title, "Script Runtime Error");
        EXPECT_NE(reports.Reports()[0].text.find(text), std::string::npos) << reports.Reports()[0].text;
    }
}

// The stack limit that stops an endless recursion leaves deep recursion and generators working.
TEST_F(HostTest, DeepRecursionAndGeneratorsRun)
{
    EXPECT_TRUE(Run("function depth(n) { return n == 0 ? 0 : 1 + depth(n - 1); }\n"
                    "function pair() { yield 1; yield 2; }\n"
                    "local sum = 0; foreach (v in pair()) sum += v;\n"
                    "print(depth(5000) + sum);"));
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_NE(Log().find("[script-out] : 5003\n"), std::string::npos);
}

TEST_F(HostTest, CaughtErrorsAreNotReported)
{
    EXPECT_TRUE(Run("try { throw \"caught\"; } catch (e) { print(e); }"));
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_NE(Log().find("[script-out] : caught\n"), std::string::npos);
}

TEST_F(HostTest, OpensOnceAndDoesNothingWhenClosed)
{
    const HSQUIRRELVM first = host.GetVm();
    EXPECT_FALSE(host.Open(1024));
    EXPECT_EQ(host.GetVm(), first);
    EXPECT_TRUE(host.Close());
    EXPECT_FALSE(host.Close());
    EXPECT_TRUE(host.RootTable().IsNull());
    EXPECT_FALSE(Run("print(1);"));
    EXPECT_TRUE(host.Open(64));
}

// A watched call that runs past the limit is logged with its script file (in the player's
// spelling, whatever separators the script was loaded with) and function, and that function is not
// called again; other functions go on being called.
TEST_F(HostTest, ACallPastTheLimitIsReportedAndNotRepeated)
{
    host.WatchCalls(50ms, 1h);
    host.RootTable().BindFunction("ms", Sqwrap::MakeFunction(&ElapsedMs));
    ASSERT_TRUE(Run("calls <- 0;\n"
                    "function slow() { ::calls++; local t = ms(); while (ms() - t < 300) {} return 1; }\n"
                    "function quick() { return 2; }",
        "scripts\\menu/screen.nut"));
    const auto call = [this](const char* name) {
        const Sqwrap::Object result = Sqwrap::Function(host.GetRootSlot(name))();
        int value = 0;
        if (!result.IsNull()) {
            result.Push();
            Sqwrap::Cvt<int>::Get(host.GetVm(), -1, value);
            sq_poptop(host.GetVm());
        }
        return value;
    };
    EXPECT_EQ(call("quick"), 2);
    EXPECT_EQ(call("slow"), 1) << "a call that returns keeps its result";
    EXPECT_EQ(call("slow"), 0) << "not called again";
    EXPECT_EQ(call("quick"), 2);
    const Sqwrap::Object calls = host.RootTable().GetSlot("calls");
    calls.Push();
    int count = 0;
    Sqwrap::Cvt<int>::Get(host.GetVm(), -1, count);
    sq_poptop(host.GetVm());
    EXPECT_EQ(count, 1);
    EXPECT_NE(Log().find("The script function 'slow' of script 'scripts/menu/screen.nut' has run for more "
                         "than 0.05 s"),
        std::string::npos)
        << Log();
    EXPECT_TRUE(reports.Reports().empty());
}

// A call that never returns ends the program with the fatal-error report instead of freezing it.
TEST_F(HostTest, ACallWithoutEndEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            host.WatchCalls(50ms, 300ms);
            Run("function spin() { while (true) {} }\nspin();", "screen.nut");
        },
        ::testing::ExitedWithCode(3), "");
}

} // namespace
