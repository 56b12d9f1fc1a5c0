/*
 * Evaluates script expressions on a host that has the script API registered and compares the text
 * of each result with what a script should see. The tests put native objects and strings into root
 * slots of the host, run expressions that name those slots, and then look for side effects in the
 * C++ objects, the recorded reports, the log and the disk. A failing script evaluates to "error",
 * so failures stand in the tables beside ordinary values. Expressions of one test share the
 * fixture's host, so a later one sees what an earlier one left behind.
 */
#include "sqwrap/ScriptApi.h"

#include "sqwrap/Host.h"
#include "sqwrap/StackCvs.h"
#include "support/ReportRecorder.h"
#include "support/ScopedLog.h"
#include "support/ScriptEval.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Color.h"
#include "velk/core/Debug.h"
#include "velk/framework/gui/GuiProps.h"
#include "velk/framework/widgets/Widget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
public:
    // Keeps the pointer to the name, not a copy, so the name must outlive the object; the callers
    // here pass literals.
    ScopedEnv(const char* name, const std::string& value)
        : mName(name)
    {
        // The old value is copied before setenv, which may invalidate the pointer getenv gave.
        if (const char* old = std::getenv(name)) {
            mOld = old;
            mHadOld = true;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that was set to an empty text is put back as empty, one that was not set is
        // removed; mOld alone could not tell the two apart.
        if (mHadOld)
            ::setenv(mName, mOld.c_str(), 1);
        else
            ::unsetenv(mName);
    }
    // A copy would put the old value back twice, the first time while the original still needs the
    // new one.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* mName;
    std::string mOld;
    bool mHadOld = false;
};

// Members are destroyed in reverse order, so the host goes first, while the reports and the log
// still exist.
class ScriptApiTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterScriptApi(host); }

    template <class T> void Set(const char* name, T* object) { TestSupport::SetRootSlot(host, name, object); }
    std::string Eval(const std::string& expression)
    {
        return TestSupport::EvalScript(host, reports, expression);
    }
    // Runs the cases in the order given, which matters where one changes an object that a later
    // one reads. A mismatch does not stop the rest, and the failure message shows the expression.
    void ExpectAll(std::initializer_list<std::pair<const char*, const char*>> cases)
    {
        for (const auto& [expression, expected] : cases)
            EXPECT_EQ(Eval(expression), expected) << expression;
    }
    // The flush comes first so that lines still waiting to be written are part of the text.
    std::string LogText()
    {
        Debug::FlushLog();
        return log.Content();
    }

    TestSupport::ScopedLog log { "ScriptApiTest" };
    TestSupport::ReportRecorder reports;
    Sqwrap::Host host;
};

TEST_F(ScriptApiTest, ValueClasses)
{
    ExpectAll({
        { "Color(1, 2, 3).a", "255" }, { "Color().r", "0" }, { "Color().a", "255" },
        { "Color(1, 2, 3, 4).a", "4" }, { "Color(300, -1, 0).r", "300" }, // not clamped
        { "Vec2(3, 4).length()", "5" }, { "Vec2().x", "0" }, { "Rect(1, 2, 3, 4).mHeight", "4" },
        { "Rect().mX", "0" }, { "Color(\"red\").a", "255" }, // no constructor fits: the default one runs
    });
}

TEST_F(ScriptApiTest, WidgetsAsScriptsSeeThem)
{
    Fw::Widget group(-1);
    Fw::Widget child(5);
    group.AddChild(&child);
    Set("group", &group);
    Set("child", &child);
    // The rows build on each other. A comma expression has the value of its last part, so a call's
    // effect can be read in the same row.
    ExpectAll({
        { "group.child(5).mId", "5" },
        { "group.child(6)", "null" },
        { "child.mParent.mWidth", "0" },
        { "(child.resize(Rect(1, 2, 30, 40)), child.mWidth)", "30" },
        { "(child.resize(1, 2, 30, 40), child.mHeight)", "40" },
        { "(child.move(7, 8), child.mX)", "7" },
        { "child.setText(\"x\")", "false" }, // a plain widget handles no text
        { "child.setText(3, 0)", "false" },
        { "(child.mVisible = false, child.mVisible)", "false" },
        { "child.mParent = null", "error" },
        { "group.moveFront(null)", "null" },
        { "child.resize(\"wide\")", "error" },
        { "Gui.Widget().move(1, 2)", "null" }, // wraps no object: nothing happens
        { "group.setColor(0, Color(1, 2, 3))", "null" },
    });
    // The position comes from move(7, 8) and the size from the resize before it, so the failed
    // resize("wide") left the widget alone.
    EXPECT_EQ(child.GetRect(), Fw::TRect<int>(7, 8, 30, 40));
    EXPECT_FALSE(child.mVisible);
    EXPECT_EQ(group.GetColor(0), Tesk::Color(1, 2, 3, 255));
}

// A script that keeps a widget past its deletion gets a script error from every use of it; the
// other wrappers of living widgets go on working.
TEST_F(ScriptApiTest, AWidgetKeptPastItsDeletionFailsInScripts)
{
    Fw::Widget group(-1);
    // On the heap, so that the test can end its life while the group and the script still know it.
    auto* child = new Fw::Widget(5);
    group.AddChild(child);
    Set("group", &group);
    // The new slots of the root table keep both wrappers beyond this expression, for the
    // evaluations after the deletion.
    ASSERT_EQ(Eval("(::kept <- group.child(5), ::parent <- kept.mParent, kept.mId)"), "5");
    delete child;
    EXPECT_EQ(Eval("kept.move(1, 2)"), "error");
    // Asserted rather than expected, since front() below needs a report to be there.
    ASSERT_FALSE(reports.Reports().empty());
    EXPECT_NE(
        reports.Reports().front().text.find("the object of the instance was destroyed"), std::string::npos)
        << reports.Reports().front().text;
    ExpectAll({
        { "kept.resize(1, 2, 3, 4)", "error" },
        { "kept.mX", "error" },
        { "kept.mVisible = false", "error" },
        { "group.moveFront(kept)", "null" }, // an argument that wraps nothing is passed as null
        { "(parent.child(5) == null) && (parent.mWidth == 0)", "true" },
    });
}

TEST_F(ScriptApiTest, PropsFindAnswersStringsOnly)
{
    Tesk::Gui::PropsPtr base(new Tesk::Gui::Props);
    base->properties.Set("only.base.text", std::string("from base"));
    Tesk::Gui::PropsPtr props(new Tesk::Gui::Props);
    props->base = base;
    props->properties.Set("title.text", std::string("Tides"));
    props->properties.Set("back.color", Tesk::Color(1, 2, 3, 4));
    // The script gets the bare pointer; props holds the object until the test ends.
    Set("props", props.get());
    // The first row finds "title.text" in spite of the capitals, and the second finds its name in
    // the base. A value that is not a string, here the color, answers null just like a missing
    // name.
    ExpectAll({
        { "props.find(\"TITLE.text\")", "Tides" },
        { "props.find(\"only.base.text\")", "from base" },
        { "props.find(\"back.color\")", "null" },
        { "props.find(\"nothing\")", "null" },
        { "props.find(5)", "null" },
        { "Gui.Props().find(\"title.text\")", "null" },
    });
}

TEST_F(ScriptApiTest, ReaderNavigatesXmlFiles)
{
    VFS::MP files(false);
    const std::string path = log.Dir().Write("data/tides.xml",
        "<Tides port=\"Hale\"><Day n=\"1\">06:12</Day><Day n=\"2\">07:01</Day><Note>calm</Note></Tides>");
    TestSupport::SetRootString(host, "path", path);
    // Each row is a function called on the spot, since a reader needs several statements. In the
    // second row, entering "Day" again after leaving the first one moves on to the next, hence
    // "2".
    ExpectAll({
        { "(function() { local r = VFS.Reader(path); r.enterSection(\"tides\"); r.attrib(\"port\"); return "
          "r.read(); })()",
            "Hale" },
        { "(function() { local r = VFS.Reader(path); r.enterSection(\"Tides\"); r.enterSection(\"Day\"); "
          "r.leaveSection(); r.enterSection(\"Day\"); r.attrib(\"n\"); return r.read(); })()",
            "2" },
        // A failed enterSection still entered a level: leaveSection comes first.
        { "(function() { local r = VFS.Reader(path); r.enterSection(\"Tides\"); local a = "
          "r.enterSection(\"Wind\"); "
          "r.leaveSection(); r.resetSection(); local b = r.enterSection(\"Note\"); r.tag(); return a + \" \" "
          "+ b + \" \" + r.read(); })()",
            "false true calm" },
        { "(function() { local r = VFS.Reader(path); r.enterSection(\"Tides\"); r.attrib(\"none\"); return "
          "r.read(); })()",
            "" },
        { "(function() { local r = VFS.Reader(path + \".missing\"); return r.enterSection(\"Tides\") + \" \" "
          "+ r.attrib(\"port\") + \" [\" + r.read() + \"]\"; })()",
            "false false []" },
        { "VFS.Reader().tag(\"x\")", "false" },
    });
}

// A reader opens files of the game's folder, of the user-data folder and of the mounted archives;
// a file elsewhere on disk, or a link to one, gives a reader without a document and a log line.
TEST_F(ScriptApiTest, ReaderOpensOnlyTheGameAndUserDataFiles)
{
    namespace fs = std::filesystem;
    VFS::MP files(false);
    TestSupport::TempDir other;
    // The game's folder is one part of the temporary folder, so files beside it lie outside the
    // allowed places.
    log.Paths().resourceDir = other.Str() + "/game/";
    // The same content goes into each file, so that its place alone decides whether it opens.
    const std::string xml = "<Tides port=\"Hale\"/>";
    const std::string outside = other.Write("elsewhere/secret.xml", xml);
    const std::string link = log.Dir().Str() + "/link.xml";
    // The link itself lies in an allowed folder, so a check of its own path would not be enough to
    // refuse it.
    fs::create_symlink(outside, link);
    // The last path starts with the game's folder and climbs out of it by "..", which a plain
    // comparison of beginnings would let through.
    const struct {
        std::string path;
        bool opens;
    } cases[] = {
        { other.Write("game/data/tides.xml", xml), true },
        { log.Dir().Write("saves/tides.xml", xml), true },
        { outside, false },
        { link, false },
        { other.Str() + "/game/../elsewhere/secret.xml", false },
    };
    for (const auto& c : cases) {
        TestSupport::SetRootString(host, "path", c.path);
        EXPECT_EQ(Eval("(function() { local r = VFS.Reader(path); return r.enterSection(\"Tides\"); })()"),
            c.opens ? "true" : "false")
            << c.path;
        // The refusal must be logged exactly when the file does not open. The path is part of the
        // text searched for, so the line of an earlier case does not count.
        EXPECT_EQ(LogText().find("Script file read refused: '" + c.path + "'") != std::string::npos, !c.opens)
            << c.path;
    }
}

TEST_F(ScriptApiTest, PathHelpersAndMessageBox)
{
    // An empty path and one that already ends in a slash stay as they are. In the Normalize row
    // "b" and ".." cancel out, which leaves "c" below the base.
    ExpectAll({
        { "VFS.AddSlash(\"\")", "" },
        { "VFS.AddSlash(\"data/\")", "data/" },
        { "VFS.AddSlash(\"data\")", "data\\" },
        { "VFS.Normalize(\"b/../c\", \"/base/a\")", "\\base\\a\\c" },
        { "VFS.AddSlash()", "error" },
    });
    Eval("MsgBox(\"Tides\", \"High water at six\")");
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].title, "Tides");
    EXPECT_NE(reports.Reports()[0].text.find("High water at six"), std::string::npos);
}

// Scripts copy files only out of the game's folders, only into the desktop or the user-data
// folder.
TEST_F(ScriptApiTest, FileCopiesStayInsideTheAllowedFolders)
{
    namespace fs = std::filesystem;
    TestSupport::TempDir other;
    const std::string home = other.Str() + "/home";
    fs::create_directories(home);
    // Both variables point into the temporary folder, so the test does not touch the desktop or
    // settings of the user who runs it.
    ScopedEnv homeEnv("HOME", home);
    ScopedEnv configEnv("XDG_CONFIG_HOME", other.Str() + "/config");
    log.Paths().resourceDir = other.Str() + "/game/";
    const std::string game = other.Write("game/readme.txt", "from the game");
    const std::string outside = other.Write("elsewhere/secret.txt", "private");
    const std::string user = log.Dir().Write("saves/slot1.txt", "saved");
    const std::string desktop = home + "/Desktop";

    // This call also creates the desktop folder, so it has to come before the link and the copies
    // that are put there.
    EXPECT_EQ(Eval("VFS.GetSysDesktopPath()"), desktop);
    EXPECT_TRUE(fs::is_directory(desktop)) << "created when missing";
    fs::create_symlink(outside, desktop + "/link.txt");

    // The path "/../escape.txt" leads from the desktop to the home folder, which is not an allowed
    // destination although the desktop inside it is.
    const struct {
        std::string destination;
        std::string source;
        bool copied;
    } cases[] = {
        { desktop + "/readme.txt", game, true }, { log.Dir().Str() + "/copy.txt", user, true },
        { desktop + "/slot1.txt", user, true }, { desktop + "/secret.txt", outside, false },
        { other.Str() + "/elsewhere/readme.txt", game, false }, { desktop + "/../escape.txt", game, false },
        { desktop + "/link.txt", game, false }, // a link to a file elsewhere
        { desktop + "/none.txt", game + ".missing", false },
        { desktop, game, false }, // a folder, not a file name
    };
    for (const auto& c : cases) {
        TestSupport::SetRootString(host, "dest", c.destination);
        TestSupport::SetRootString(host, "src", c.source);
        EXPECT_EQ(Eval("VFS.DoSysFileCopy(dest, src)"), c.copied ? "true" : "false") << c.destination;
        if (c.copied)
            EXPECT_EQ(TestSupport::ReadFile(c.destination), TestSupport::ReadFile(c.source));
        else
            EXPECT_NE(LogText().find("Script file copy refused from '" + c.source + "' to '" + c.destination),
                std::string::npos)
                << c.destination;
    }
    // A copy to link.txt that followed the link would have overwritten this file.
    EXPECT_EQ(TestSupport::ReadFile(outside), "private") << "the link's target is untouched";
    EXPECT_FALSE(fs::exists(home + "/escape.txt"));
}

} // namespace
