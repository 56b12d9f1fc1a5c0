#include "sqwrap/Host.h"

#include "sqwrap/HostHandlers.h"
#include "sqwrap/StackCvs.h"
#include "support/ReportRecorder.h"
#include "support/ScopedLog.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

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

} // namespace
