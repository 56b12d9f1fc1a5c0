/*
 * Checks how emitted command texts become handler calls. Emit sends a text through the
 * program-wide generator, the registry follows its registered fragments as far as they match, and
 * the command reached gets the rest of the text as its argument. Recorder makes handlers that note
 * their call in the fixture's list, and Run emits one text and takes that list away, so each
 * result belongs to one text.
 */
#include "velk/_tesk/input/GameCPU.h"

#include "support/ScopedLog.h"
#include "velk/_tesk/input/AppCommand.h"
#include "velk/core/Debug.h"
#include "velk/core/Events.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

void Emit(const std::string& text)
{
    Velk::AppCommand event { text };
    Tesk::Generator<Velk::AppCommand>::Instance().Emit(event);
}

// A registry whose handlers write "<handler>(<argument text>)" into calls.
class GameCPUTest : public ::testing::Test {
protected:
    // The name is copied into the handler, so callers may pass a temporary or a reused buffer. The
    // handler also keeps this and must not run once the fixture is gone.
    Tesk::GameCPU::Handler Recorder(const std::string& name)
    {
        return [this, name](const char* arguments) { calls.push_back(name + "(" + arguments + ")"); };
    }
    // Relies on handlers running inside Emit: the list is complete when it returns.
    std::vector<std::string> Run(const std::string& text)
    {
        Emit(text);
        return std::exchange(calls, {});
    }

    Tesk::GameCPU cpu;
    std::vector<std::string> calls;
};

TEST_F(GameCPUTest, ExecutesByPrefixWithTheArgumentText)
{
    cpu.AddCommandGroup("cm:");
    cpu.AddCommandGroup("cm:level.");
    cpu.AddCommand("cm:level.jump", Recorder("jump"));
    cpu.AddCommand("cm:level.prev", Recorder("prev"));
    cpu.AddCommandGroup("cm:app.");
    cpu.AddCommand("cm:app.quit", Recorder("quit"));
    cpu.AddCommand("cm:app.switchPSysDraw", Recorder("psysDraw"));
    cpu.AddCommand("cm:app.switchPSysUpdate", Recorder("psysUpdate"));
    // The null name sets the handler for texts that enter a group but reach no command, the empty
    // name the one for texts that match nothing from the root. Both get the whole text, not a
    // remainder.
    cpu.AddCommand(nullptr, Recorder("partial"));
    cpu.AddCommand("", Recorder("none"));

    // No separator is needed before an argument: "cm:app.quitnow" reaches quit and leaves "now".
    // "cm:app.qui" falls short of quit and goes to partial, while "c" does not even complete "cm:"
    // and goes to none.
    struct Case {
        const char* text;
        const char* call;
    } cases[] = {
        { "cm:app.quit", "quit()" },
        { "CM:APP.QUIT", "quit()" },
        { "cm:app.quit now", "quit( now)" },
        { "cm:app.quitnow", "quit(now)" },
        { "cm:level.jump 3", "jump( 3)" },
        { "cm:app.switchPSysDraw", "psysDraw()" },
        { "cm:app.switchpsysupdate", "psysUpdate()" },
        { "cm:app.", "partial(cm:app.)" },
        { "cm:app.unknown", "partial(cm:app.unknown)" },
        { "cm:app.qui", "partial(cm:app.qui)" },
        { "cm:lev", "partial(cm:lev)" },
        { "cm:", "partial(cm:)" },
        { "app.quit", "none(app.quit)" },
        { "c", "none(c)" },
        { "", "none()" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.text), (std::vector<std::string> { c.call })) << '"' << c.text << '"';
    }
}

TEST_F(GameCPUTest, UnmatchedTextsDoNothingByDefault)
{
    cpu.AddCommand("cm:app.quit", Recorder("quit"));
    EXPECT_TRUE(Run("cm:app.unknown").empty());
    EXPECT_TRUE(Run("unknown").empty());
    EXPECT_EQ(Run("cm:app.quit"), (std::vector<std::string> { "quit()" }));
}

TEST_F(GameCPUTest, RegisteringAgainReplacesTheHandler)
{
    cpu.AddCommand("cm:level.next", Recorder("first"));
    cpu.AddCommand("cm:level.next", Recorder("second"));
    EXPECT_EQ(Run("cm:level.next"), (std::vector<std::string> { "second()" }));

    // A longer name that begins with a registered one reaches that name's node.
    cpu.AddCommand("cm:app.quit", Recorder("quit"));
    // No second node is made: the walk ends at quit with "Now" left over and replaces the handler
    // there. The longer text then calls it with "Now" as argument.
    cpu.AddCommand("cm:app.quitNow", Recorder("quitNow"));
    EXPECT_EQ(Run("cm:app.quit"), (std::vector<std::string> { "quitNow()" }));
    EXPECT_EQ(Run("cm:app.quitNow"), (std::vector<std::string> { "quitNow(Now)" }));
}

TEST_F(GameCPUTest, GroupsMakeFragmentsBelowTheirPrefix)
{
    // The result is the fragment's index in the table, with the root at 0. Letter case does not
    // count, so "CM:LEVEL." finds 2 again.
    EXPECT_EQ(cpu.AddCommandGroup("cm:"), 1);
    EXPECT_EQ(cpu.AddCommandGroup("cm:level."), 2);
    EXPECT_EQ(cpu.AddCommandGroup("cm:location."), 3);
    EXPECT_EQ(cpu.AddCommandGroup("CM:LEVEL."), 2);
    cpu.AddCommand("cm:level.prev", Recorder("prev"));
    // AddCommand already made node 4 for prev, so naming it as a group returns that index and
    // keeps its handler.
    EXPECT_EQ(cpu.AddCommandGroup("cm:level.prev"), 4) << "prev is a fragment of its own below level.";
    cpu.AddCommand("cm:location.start", Recorder("start"));
    EXPECT_EQ(cpu.AddCommandGroup("cm:location.start"), 5);
    EXPECT_EQ(cpu.AddCommandGroup(nullptr), -1);

    // A group named again after commands came below it changes nothing.
    EXPECT_EQ(cpu.AddCommandGroup("cm:"), 1);
    EXPECT_EQ(cpu.AddCommandGroup("cm:level."), 2);
    EXPECT_EQ(Run("cm:level.prev"), (std::vector<std::string> { "prev()" }));
    EXPECT_EQ(Run("cm:location.start 2"), (std::vector<std::string> { "start( 2)" }));
}

TEST_F(GameCPUTest, NamesOutsideCmAreRegisteredBelowTheRoot)
{
    cpu.AddCommand("dbg.dump", Recorder("dump"));
    cpu.AddCommand("cm:app.quit", Recorder("quit"));
    EXPECT_EQ(Run("DBG.dump all"), (std::vector<std::string> { "dump( all)" }));
    EXPECT_EQ(Run("cm:app.quit"), (std::vector<std::string> { "quit()" }));
}

// A bare function pointer cannot capture a counter, hence the global. It outlives the fixture, so
// its user resets it first.
int gPlainCalls = 0;
void Plain()
{
    ++gPlainCalls;
}

TEST_F(GameCPUTest, PlainFunctionsIgnoreTheArgument)
{
    gPlainCalls = 0;
    cpu.AddCommandFn("cm:app.fullscreen", &Plain);
    cpu.AddCommandFn("cm:app.nothing", nullptr);
    Emit("cm:app.fullscreen");
    Emit("cm:app.fullscreen whatever");
    Emit("cm:app.nothing");
    EXPECT_EQ(gPlainCalls, 2);
}

TEST_F(GameCPUTest, RefusedRegistrationsAreLoggedAndHarmNothing)
{
    TestSupport::ScopedLog log("GameCPUTest");
    cpu.AddCommandGroup("cm:level.");
    cpu.AddCommand("cm:level.prev", Recorder("prev"));
    // Node 0 is the root, 1 "cm:", 2 "level.", 3 "prev": 252 more fragments fit.
    for (int i = 0; i < 252; ++i) {
        char name[32];
        // The zero padding matters: "cm:x1" would be a prefix of "cm:x10", whose registration
        // would then replace a handler instead of taking a node. The loop fills indices 4 to 255.
        std::snprintf(name, sizeof name, "cm:x%03d", i);
        cpu.AddCommand(name, Recorder(name));
    }
    cpu.AddCommand("cm:full", Recorder("full"));
    EXPECT_EQ(cpu.AddCommandGroup("cm:fullgroup."), -1);
    // This name needs no new node, so the full table is not the reason for its refusal: prev lies
    // below it.
    cpu.AddCommand("cm:level.", Recorder("group"));
    Debug::FlushLog();
    const std::string logged = log.Content();

    EXPECT_NE(logged.find(R"(Developer command "cm:full" not registered: the command table is full)"),
        std::string::npos)
        << logged;
    EXPECT_NE(logged.find(R"(Developer command "cm:fullgroup." not registered)"), std::string::npos)
        << logged;
    EXPECT_NE(
        logged.find(R"(Developer command "cm:level." not registered: other commands are registered below)"),
        std::string::npos)
        << logged;
    EXPECT_EQ(Run("cm:full"), (std::vector<std::string> {}));
    EXPECT_EQ(Run("cm:x000 a"), (std::vector<std::string> { "cm:x000( a)" }));
    EXPECT_EQ(Run("cm:x251"), (std::vector<std::string> { "cm:x251()" }));
    EXPECT_EQ(Run("cm:level.prev"), (std::vector<std::string> { "prev()" }));
    // Names that fit still replace handlers.
    cpu.AddCommand("cm:x100", Recorder("replaced"));
    EXPECT_EQ(Run("cm:x100"), (std::vector<std::string> { "replaced()" }));
}

TEST_F(GameCPUTest, LongNameIsRefusedWhenItsFragmentIsTooLong)
{
    TestSupport::ScopedLog log("GameCPUTest");
    const std::string name = "cm:" + std::string(40000, 'z');
    cpu.AddCommand(name.c_str(), Recorder("long"));
    cpu.AddCommand("cm:ok", Recorder("ok"));
    Debug::FlushLog();
    EXPECT_NE(log.Content().find("not registered: the name is too long"), std::string::npos);
    EXPECT_TRUE(Run(name).empty());
    EXPECT_EQ(Run("cm:ok"), (std::vector<std::string> { "ok()" }));
}

TEST_F(GameCPUTest, HandlerMayRegisterCommandsWhileItRuns)
{
    std::string seen;
    // Writing seen after 100 registrations checks that the running handler's captures and its
    // argument text survive changes to the table.
    cpu.AddCommand("cm:app.register", [this, &seen](const char* arguments) {
        for (int i = 0; i < 100; ++i) {
            // The trailing dot keeps "cm:new4." from being a prefix of "cm:new42.", so each number
            // gets its own node.
            cpu.AddCommand(("cm:new" + std::to_string(i) + ".").c_str(), Recorder("new"));
        }
        seen = arguments;
    });
    Emit("cm:app.register tail");
    EXPECT_EQ(seen, " tail");
    EXPECT_EQ(Run("cm:new42.x"), (std::vector<std::string> { "new(x)" }));
}

TEST(GameCPULifetimeTest, DestroyedRegistryHearsNothing)
{
    // The counter lives outside the block so that it can still be read, and would still be raised
    // by a stray call, after the registry is destroyed.
    int calls = 0;
    {
        Tesk::GameCPU cpu;
        cpu.AddCommand("cm:app.quit", [&calls](const char*) { ++calls; });
        Emit("cm:app.quit");
    }
    Emit("cm:app.quit");
    EXPECT_EQ(calls, 1);
}

} // namespace
