/*
 * Properties XML is turned into named values, key bindings and a trace level here, and the results
 * are checked from the outside. A loader feeds the text into AppProps, the bindings land in the
 * key table that the fixture has published, and simulated key presses then show which commands
 * come out. The published table, the trace level, developer mode and the command generator are
 * shared by the whole program, so the fixture sets or resets them around each test. Log text is
 * compared piecewise: each look returns only what was added since the one before.
 */
#include "velk/_tesk/properties/AppProps.h"

#include "platform/NativeFs.h"
#include "platform/fake/FakeClock.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/input/AppCommand.h"
#include "velk/_tesk/input/KbdBinds.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/_tesk/vfs/ZipWriter.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/Events.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Velk::KbdBinds;

// Keeps the order in which the properties are iterated, so a test can check the place of a name as
// well as its presence.
std::vector<std::string> PropertyNames(const Tesk::AnyProperties& props)
{
    std::vector<std::string> names;
    for (const auto& entry : props) {
        names.push_back(entry.name);
    }
    return names;
}

// Every command emitted on the program-wide generator while it lives.
class CommandLog final : public Tesk::Subscriber<Velk::AppCommand> {
public:
    CommandLog() { Tesk::Generator<Velk::AppCommand>::Instance().Subscribe(this, 0); }
    void OnEvent(Velk::AppCommand& event) override { commands.push_back(event.command); }
    // Hands out the collected commands and leaves the list empty, so two key presses in a row
    // never see each other's commands.
    std::vector<std::string> Take() { return std::exchange(commands, {}); }

    std::vector<std::string> commands;
};

// A published key-binding table on a fake clock, a log of its own and the commands it emits.
class AppPropsTest : public ::testing::Test {
protected:
    // The table must be published before anything is read, because Serialize is given only the
    // loader and puts the bindings into the published table. With none published they are dropped,
    // as TraceLevelAndUnpublishedBindings shows.
    void SetUp() override
    {
        Velk::SetKbdBinds(&binds);
        // The level is a global that TearDown does not reset, so each test starts it from 0 here.
        Velk::gTraceLevel = 0;
    }
    // Withdraws the pointer while binds still exists; the table dies with the fixture and the
    // global would otherwise point at a dead object. Developer mode is switched off because a test
    // that left it on would enable developer bindings in the next one.
    void TearDown() override
    {
        Velk::SetKbdBinds(nullptr);
        Velk::gDeveloperMode = false;
    }

    // Reads one properties file from text.
    void Read(const std::string& xml, const std::string& name = "properties/test.xml")
    {
        std::istringstream input(xml);
        VFS::LoaderXml loader(input, name);
        // A failed ASSERT returns from this helper only, so the calling test goes on with props as
        // they were.
        ASSERT_FALSE(loader.HasError()) << loader.GetErrorText();
        // The properties are not cleared first: several reads in one test pile up in the same
        // object.
        props.Serialize(loader);
    }

    // The commands that one key press runs (the press comes 1 s after the previous one).
    std::vector<std::string> Press(const char* spec)
    {
        clock.Advance(1000);
        // The parsed code carries the key from bit 16 up and the second argument of OnKey in bits
        // 8 to 15. For instance 0x00510200 would be split into 0x51 and 0x02; the lowest byte is
        // not passed on.
        const std::uint32_t code = KbdBinds::ParseKeySpec(spec);
        binds.OnKey(static_cast<int>(code >> 16), static_cast<int>((code >> 8) & 0xFF));
        return commands.Take();
    }

    // The commands that typing text quickly, after a pause, runs.
    std::vector<std::string> Type(const std::string& text)
    {
        // With the 100 ms step in the loop the first character comes 1100 ms after the previous
        // key and the others 100 ms apart, so "ABC" takes the clock 1300 ms forward.
        clock.Advance(1000);
        for (char c : text) {
            clock.Advance(100);
            // Characters are passed as key codes unchanged, and the tests type capitals: "ABC"
            // runs a binding written as seq="abc".
            binds.OnKey(c, 0);
        }
        return commands.Take();
    }

    // What was logged since the last call.
    std::string Logged()
    {
        // Lines still waiting to be written would be missing from the content read next.
        Debug::FlushLog();
        const std::string all = log.Content();
        // The start is capped because substr throws when it lies beyond the end. With 40
        // characters seen and 55 in the log the last 15 are returned; with nothing new the result
        // is empty.
        std::string fresh = all.substr(std::min(seen, all.size()));
        seen = all.size();
        return fresh;
    }

    TestSupport::ScopedLog log { "AppPropsTest" };
    // Length of the log text that Logged has already handed out.
    std::size_t seen = 0;
    // Declared ahead of the table, so it is built before it and destroyed after it.
    Plat::FakeClock clock { 50000 };
    KbdBinds binds;
    CommandLog commands;
    Velk::AppProps props;
};

// Follows one set of names and keys through the base file, the localized file and the two
// developer files. A later file replaces values of the same name, adds bindings beside those with
// another id, replaces those with the same id, and can remove a binding altogether.
TEST_F(AppPropsTest, FourFilesLoadInOrderEachOnTopOfTheEarlierOnes)
{
    // The property files are found relative to the working directory, so the test moves into a
    // temporary folder and returns before it checks anything.
    const std::string oldCwd = Plat::GetCwd();
    TestSupport::TempDir work;
    ASSERT_TRUE(Plat::ChDir(work.Str()));
    work.Write("properties/properties.xml", R"(<App.Properties>
        <TraceLevel val="1"/>
        <Props>
            <AppTitle text="First"/>
            <Shared int="1"/>
            <OnlyFirst int="11"/>
        </Props>
        <Bindings>
            <Bind cmd="cm:app.one" key="F1"/>
            <Bind cmd="cm:app.quit" key="ctrl Q" seq="QQ"/>
            <Bind cmd="cm:app.two" key="F2" id="two"/>
        </Bindings>
    </App.Properties>)");
    {
        // The localized file is read from the archives only (its path begins with "./").
        VFS::ZipWriter pak(work.Str() + "/localized.pak");
        // Only the title and the trace level change here; the other properties and the bindings of
        // the base file must survive.
        pak.Add("localized/de/properties/properties.xml", R"(<App.Properties>
            <TraceLevel val="2"/>
            <Props> <AppTitle text="Localized"/> </Props>
        </App.Properties>)");
        ASSERT_TRUE(pak.Finish()) << pak.Error();
    }
    // A decoy: if this loose copy were read, Loose would turn up in the list of names below.
    work.Write("localized/de/properties/properties.xml",
        "<App.Properties><Props><Loose int='1'/></Props></App.Properties>");
    // Each element meets an earlier one. The property shared differs from Shared in case and type,
    // the Bind without cmd removes the earlier ctrl Q binding although its sequence is written in
    // small letters, F1 gets a second id and F2 repeats the id "two".
    work.Write("properties/properties.dev.xml", R"(<App.Properties>
        <Props> <shared float="2.5"/> </Props>
        <Bindings>
            <Bind key="ctrl Q" seq="qq"/>
            <Bind cmd="cm:app.oneMore" key="F1" id="more"/>
            <Bind cmd="cm:app.twoAgain" key="F2" id="two"/>
        </Bindings>
    </App.Properties>)");
    // The devmode attribute outweighs cat="0", so F3 has to stay silent until developer mode is
    // on. The trace level 3 is the last of 1, 2 and 3 to be read and therefore the one that stays.
    work.Write("properties/!properties.dev.xml", R"(<App.Properties>
        <Props> <Last bool="1"/> </Props>
        <Bindings cat="0" devmode="">
            <Bind cmd="cm:app.devmodeOnly" key="F3"/>
        </Bindings>
        <TraceLevel val="3"/>
    </App.Properties>)");

    {
        VFS::MP files(false);
        // The pack has to be mounted before LoadAll, since the localized file is taken from there
        // and not from the folder.
        ASSERT_TRUE(files.Mount("localized.pak", ""));
        props.LoadAll("./localized/de/");
    }
    Plat::ChDir(oldCwd);

    // The whole text is compared, which fixes the order of the four files and places the message
    // about the removed binding right after the line of the file that caused it.
    EXPECT_EQ(Logged(),
        "Properties file \"properties/properties.xml\"\n"
        "Properties file \"./localized/de/properties/properties.xml\"\n"
        "Properties file \"properties/properties.dev.xml\"\n"
        "XML file \"properties/properties.dev.xml\": <Bindings>/<Bind key=\"ctrl Q\" seq=\"qq\">: no cmd; "
        "the "
        "bindings of this key and sequence are removed\n"
        "Properties file \"properties/!properties.dev.xml\"\n");
    // A replaced property keeps its first place and spelling: Shared stays second although a later
    // file wrote it as shared.
    EXPECT_EQ(PropertyNames(props), (std::vector<std::string> { "AppTitle", "Shared", "OnlyFirst", "Last" }));
    EXPECT_EQ(props.Get<std::string>("AppTitle", ""), "Localized");
    EXPECT_EQ(props.Get<float>("Shared", 0), 2.5f);
    // The float took the place of the int instead of standing beside it, so looking for the old
    // type finds nothing.
    EXPECT_EQ(props.Find<int>("Shared"), nullptr);
    EXPECT_EQ(props.Get<int>("OnlyFirst", 0), 11);
    EXPECT_EQ(props.Get<bool>("Last", false), true);
    EXPECT_EQ(Velk::gTraceLevel, 3);

    // The two bindings have different ids, the first one using its command as id, so both run and
    // the earlier comes first.
    EXPECT_EQ(Press("F1"), (std::vector<std::string> { "cm:app.one", "cm:app.oneMore" }));
    EXPECT_EQ(Press("F2"), (std::vector<std::string> { "cm:app.twoAgain" })) << "same id: replaced";
    EXPECT_TRUE(Press("ctrl Q").empty()) << "unbound by a later file";
    EXPECT_TRUE(Type("QQ").empty());
    EXPECT_TRUE(Press("F3").empty());
    // The mode is looked at when the key is pressed; nothing is read again between the silent F3
    // and the working one.
    Velk::gDeveloperMode = true;
    EXPECT_EQ(Press("F3"), (std::vector<std::string> { "cm:app.devmodeOnly" }));
}

// Two of the four files do not exist and the last one is malformed. The first must load as usual,
// the absent ones must leave no trace in the log, and the malformed one must be named there
// without touching a value.
TEST_F(AppPropsTest, MissingFilesAreSkippedSilentlyAndBrokenOnesChangeNothing)
{
    const std::string oldCwd = Plat::GetCwd();
    TestSupport::TempDir work;
    ASSERT_TRUE(Plat::ChDir(work.Str()));
    work.Write("properties/properties.xml", R"(<App.Properties>
        <Props> <AppTitle text="Only"/> </Props>
        <Bindings> <Bind cmd="cm:app.quit" key="alt F4"/> </Bindings>
    </App.Properties>)");
    // AppTitle is never closed, so the file fails as a whole and its title, though it stands
    // before the error, is not taken over.
    work.Write("properties/!properties.dev.xml", "<App.Properties><Props><AppTitle text='Broken'></Props>");
    {
        VFS::MP files(false);
        props.LoadAll("./localized/en/");
    }
    Plat::ChDir(oldCwd);

    const std::string logged = Logged();
    EXPECT_NE(logged.find("Properties file \"properties/properties.xml\"\n"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("localized"), std::string::npos) << logged;
    // The opening quote belongs to the search text, so the logged name of the file that begins
    // with "!" does not match by accident.
    EXPECT_EQ(logged.find("\"properties/properties.dev.xml\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("XML file \"properties/!properties.dev.xml\""), std::string::npos) << logged;
    EXPECT_EQ(props.Get<std::string>("AppTitle", ""), "Only");
    EXPECT_EQ(Press("alt F4"), (std::vector<std::string> { "cm:app.quit" }));
}

// Covers priority, sequences without a key, ids, categories and the devmode attribute. The first
// element is written bindings in small letters and must be accepted all the same.
TEST_F(AppPropsTest, BindingsFollowTheirAttributes)
{
    Read(R"(<App.Properties>
        <bindings cat="0">
            <Bind cmd="cm:app.low" key="F5" priority="10"/>
            <Bind cmd="cm:app.high" key="F5" priority="50"/>
            <Bind cmd="cm:app.seqOnly" seq="abc"/>
            <Bind cmd="cm:app.same" key="F6" id="x"/>
            <Bind cmd="cm:app.sameAgain" key="F6" id="x"/>
            <Bind cmd="cm:app.emptyId" key="F6" id=""/>
            <Bind cmd="cm:app.emptyId" key="F6"/>
        </bindings>
        <Bindings cat="3"> <Bind cmd="cm:app.cat3" key="F7"/> </Bindings>
        <Bindings cat="3" devmode="no"> <Bind cmd="cm:app.dev" key="F8"/> </Bindings>
    </App.Properties>)");

    // Priority 50 runs before priority 10 although it was declared second.
    EXPECT_EQ(Press("F5"), (std::vector<std::string> { "cm:app.high", "cm:app.low" }));
    EXPECT_EQ(Type("ABC"), (std::vector<std::string> { "cm:app.seqOnly" }));
    // Four elements leave two bindings. The id "x" is used twice, so the second replaces the
    // first, and an empty id counts like a missing one, so the two emptyId elements share their
    // command as id.
    EXPECT_EQ(Press("F6"), (std::vector<std::string> { "cm:app.sameAgain", "cm:app.emptyId" }))
        << "without id the command is the id";
    EXPECT_TRUE(Press("F7").empty()) << "category 3 is never enabled";
    EXPECT_TRUE(Press("F8").empty());
    // Only the devmode binding wakes up. The presence of the attribute counts, not its value "no",
    // and it overrides cat="3", whose own binding stays silent.
    Velk::gDeveloperMode = true;
    EXPECT_EQ(Press("F8"), (std::vector<std::string> { "cm:app.dev" })) << "devmode means category 31";
    EXPECT_TRUE(Press("F7").empty());
}

TEST_F(AppPropsTest, TraceLevelAndUnpublishedBindings)
{
    Read(R"(<App.Properties> <TraceLevel val="4"/> </App.Properties>)");
    EXPECT_EQ(Velk::gTraceLevel, 4);
    // The level was 4 before this read, so the 0 shows that an element without val does write the
    // level.
    Read(R"(<App.Properties> <traceLevel/> </App.Properties>)");
    EXPECT_EQ(Velk::gTraceLevel, 0) << "TraceLevel without val is 0";

    Velk::SetKbdBinds(nullptr);
    Read(R"(<App.Properties>
        <Bindings> <Bind cmd="cm:app.quit" key="F4"/> </Bindings>
        <Props> <After int="1"/> </Props>
    </App.Properties>)");
    // Publishing the table again does not bring F4 back, since the binding was never stored; the
    // property that followed it was still read.
    Velk::SetKbdBinds(&binds);
    EXPECT_TRUE(Press("F4").empty());
    EXPECT_EQ(props.Get<int>("After", 0), 1);
    EXPECT_EQ(Logged(), "") << "without a table the bindings are left alone quietly";
}

// Each case puts one faulty element in front of good ones. The fault must be logged, must bind
// nothing, and the elements after it must still be read.
TEST_F(AppPropsTest, BadInputIsSkippedWithALogLineAndLoadingGoesOn)
{
    struct Case {
        const char* content;
        const char* logged;
    } cases[] = {
        { "<Foo/>", "<App.Properties>/<Foo>: unknown element; skipped" },
        { "<Props><Speed float='fast'/></Props>",
            "<Props>/<Speed>: float value \"fast\" does not parse; skipped" },
        { "<Bindings><Bind cmd='cm:a' key='ctrl Fx'/></Bindings>",
            "<Bindings>/<Bind cmd=\"cm:a\" key=\"ctrl Fx\">: the key names no key; the key is skipped" },
        { "<Bindings><Bind cmd='cm:a' key='UP'/></Bindings>", "key=\"UP\">: the key names no key" },
        { "<Bindings><Bind key='F9'/></Bindings>",
            "<Bindings>/<Bind key=\"F9\">: no cmd; the bindings of this key and sequence are removed" },
        { "<Bindings><Bind cmd='cm:a' id='a'/></Bindings>",
            "<Bind cmd=\"cm:a\">: neither key nor seq; skipped" },
        { "<Bindings><Bnd cmd='cm:a' key='F9'/></Bindings>", "<Bindings>/<Bnd>: unknown element; skipped" },
    };
    for (const Case& c : cases) {
        // New properties for each case, so After cannot be left over from the one before.
        Velk::AppProps fresh;
        std::istringstream input(std::string("<App.Properties>") + c.content
            + "<Props><After int='1'/></Props><Bindings><Bind cmd='cm:after' "
              "key='F10'/></Bindings></App.Properties>");
        VFS::LoaderXml loader(input, "properties/bad.xml");
        fresh.Serialize(loader);

        const std::string logged = Logged();
        EXPECT_NE(logged.find("XML file \"properties/bad.xml\": "), std::string::npos) << c.content;
        EXPECT_NE(logged.find(c.logged), std::string::npos) << c.content << "\n" << logged;
        EXPECT_EQ(fresh.Get<int>("After", 0), 1) << c.content;
        EXPECT_EQ(Press("F10"), (std::vector<std::string> { "cm:after" })) << c.content;
        EXPECT_TRUE(Press("F9").empty()) << c.content << ": the bad binding binds nothing";
        // A null command removes the bindings of this key. The table is shared by all cases, and a
        // remaining F10 would hide a case in which the binding after the fault was not read.
        binds.AddBinding(nullptr, KbdBinds::ParseKeySpec("F10"), "");
    }

    // With another root the contents are ignored even though they are valid. The fixture's own
    // props can be checked for emptiness because the cases above wrote only to their local ones.
    Read("<Properties><Props><After int='1'/></Props></Properties>", "properties/noroot.xml");
    EXPECT_NE(
        Logged().find("XML file \"properties/noroot.xml\": no <App.Properties> root element; nothing read"),
        std::string::npos);
    EXPECT_TRUE(props.IsEmpty());
}

// Unlike the faults that cost an element, a bad priority or category falls back to 0 and the
// binding stays usable, because category 0 is enabled.
TEST_F(AppPropsTest, BadNumbersMeanZeroWithALogLineAndTheBindingsStay)
{
    struct Case {
        const char* content;
        const char* logged;
    } cases[] = {
        { "<Bindings><Bind cmd='cm:a' key='F9' priority='high'/></Bindings>",
            "<Bind cmd=\"cm:a\" key=\"F9\">: priority \"high\" is not a number; 0 is used" },
        { "<Bindings cat='x'><Bind cmd='cm:a' key='F9'/></Bindings>",
            "<Bindings>: cat \"x\" is not a number; 0 is used" },
        { "<Bindings cat='40'><Bind cmd='cm:a' key='F9'/></Bindings>",
            "<Bindings>: cat 40 is not a category 0..31; category 0 is used" },
        { "<Bindings cat='-1'><Bind cmd='cm:a' key='F9'/></Bindings>", "cat -1 is not a category 0..31" },
    };
    for (const Case& c : cases) {
        Read(std::string("<App.Properties>") + c.content + "</App.Properties>", "properties/bad.xml");
        const std::string logged = Logged();
        EXPECT_NE(logged.find(c.logged), std::string::npos) << c.content << "\n" << logged;
        EXPECT_EQ(Press("F9"), (std::vector<std::string> { "cm:a" })) << c.content;
        // The next case uses the same key and command, so a leftover binding would make it pass
        // without being read.
        binds.AddBinding(nullptr, KbdBinds::ParseKeySpec("F9"), "");
    }

    // Starts from a value other than 0, so that the 0 below must come from the unreadable val.
    Velk::gTraceLevel = 5;
    Read("<App.Properties><TraceLevel val='loud'/></App.Properties>", "properties/bad.xml");
    EXPECT_EQ(Velk::gTraceLevel, 0);
    EXPECT_NE(Logged().find("<TraceLevel>: val \"loud\" is not a number; 0 is used"), std::string::npos);

    // A readable start counts.
    Read(R"(<App.Properties> <TraceLevel val="2.5"/>
        <Bindings cat="0.5"> <Bind cmd="cm:low" key="F9" priority="10"/>
            <Bind cmd="cm:high" key="F9" priority="20x"/> </Bindings>
    </App.Properties>)");
    EXPECT_EQ(Velk::gTraceLevel, 2);
    EXPECT_EQ(Press("F9"), (std::vector<std::string> { "cm:high", "cm:low" }));
}

// Reads the demo's real properties file from the source tree, so an element or value there that
// the reader does not understand fails this test.
TEST_F(AppPropsTest, DemoPropertiesReadCleanly)
{
    const std::string path = QUORVIN_SOURCE_DIR "/data/demo/properties/properties.xml";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good()) << path;
    VFS::LoaderXml loader(file, "properties/properties.xml");
    ASSERT_FALSE(loader.HasError()) << loader.GetErrorText();
    props.Serialize(loader);

    EXPECT_EQ(Logged(), "") << "every element and value of the demo is understood";
    EXPECT_EQ(props.Get<std::string>("AppTitle", ""), "The Keeper's Clock");
    // These two are checked only for presence and type, so the demo may change their values
    // freely.
    EXPECT_NE(props.Find<bool>("VfsDoExternalSearch"), nullptr);
    EXPECT_NE(props.Find<bool>("NoSoundNeeded"), nullptr);
    EXPECT_EQ(props.Get<bool>("CustomCursors", false), true);
    EXPECT_EQ(props.Get<int>("Render.MaxFPS", 0), 100);
    EXPECT_EQ(props.Get<int>("Render.MinFrameSleep", 0), 1);
    EXPECT_EQ(props.Get<bool>("Render.VSync", false), true);

    EXPECT_EQ(Press("ctrl shift D"), (std::vector<std::string> { "cm:app.devmode" }));
    EXPECT_TRUE(Press("ctrl F5").empty()) << "developer bindings wait for developer mode";
    Velk::gDeveloperMode = true;
    EXPECT_EQ(Press("ctrl F5"), (std::vector<std::string> { "cm:app.switchPSysDraw" }));
}

} // namespace
