/*
 * Builds widgets from prototype files and checks how commands, texts, mouse presses and updates
 * travel through them. Build loads the XML and creates the widget tree, Show also hands it to the
 * widget manager, and Click feeds that manager mouse events. What comes out is observed in three
 * places: commands that reach the application in posted, calls that reach the group's script in
 * the root slot "said", and script errors in reports. A group creates its script instance while it
 * is built, so SetUp prepares the script host first.
 */
#include "velk/framework/gui/WidgetWrapper.h"

#include "sqwrap/Host.h"
#include "sqwrap/ScriptApi.h"
#include "sqwrap/StackCvs.h"
#include "support/AppCommandLog.h"
#include "support/ReportRecorder.h"
#include "support/ResourceFixtures.h"
#include "velk/core/Debug.h"
#include "velk/framework/gui/GuiProto.h"
#include "velk/framework/gui/GuiRes.h"
#include "velk/framework/gui/MyButton.h"
#include "velk/framework/gui/MyList.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Tesk::Gui::ProtoPtr;
using Tesk::Gui::WidgetWrapper;

// A group script that writes what it is told into the root slot "said" and handles the command
// "keep" and the text index 0.
constexpr const char* kBoardScript = R"(
class Board {
    group = null;
    constructor(widget, props) {
        group = widget;
        ::said += "made " + props.find("title.text") + ";";
    }
    function onCommand(command, sender) {
        ::said += "command " + command + " from " + sender.mId + ";";
        return command == "keep";
    }
    function onSetText(text, index) {
        ::said += "text " + text + " " + index + ";";
        return index == 0;
    }
    function onUpdate(seconds) { ::said += "update " + seconds + ";"; }
    function onMouseDown(x, y, button, clicks) { ::said += "down " + x + " " + y + " " + button + " " + clicks + ";"; }
}
)";

class WidgetWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script functions and the slot come before any group is built: the board script
        // appends to ::said in its constructor, and += needs a slot that already exists.
        RegisterScriptApi(host);
        std::istringstream said("said <- \"\";");
        host.Run(said, "said.nut");
    }
    void TearDown() override
    {
        // The manager was given a bare pointer, so the widget is taken out of it before the shared
        // pointer lets go. Tests that only call Build leave root empty.
        if (root)
            manager.RemoveChild(root.get());
    }

    // Loads a prototype file whose prototype is widget and builds its widget; the prototype stays
    // until the next call.
    std::shared_ptr<Fw::Widget> Build(const std::string& widget)
    {
        // Cleared first, so that a failed load returns null instead of a widget of the previous
        // prototype.
        proto.reset();
        EXPECT_TRUE(Tesk::Gui::LoadProtoFile(
            work.Write("screen.xml", "<Widget>" + widget + "</Widget>"), proto, nullptr));
        return proto ? proto->CreateWidget(nullptr) : nullptr;
    }
    // Builds the widget and shows it through the manager.
    WidgetWrapper& Show(const std::string& widget)
    {
        // Call this once per test, since TearDown removes only the latest root from the manager.
        root = Build(widget);
        manager.AddChild(root.get());
        return dynamic_cast<WidgetWrapper&>(*root);
    }
    void Click(int x, int y)
    {
        // The pointer moves to the spot first, as a real mouse would, and press and release then
        // happen at the same point.
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, Fw::ClickLeft);
        manager.MouseUp(x, y, Fw::ClickLeft);
    }
    // What the script said since the last call.
    std::string Said()
    {
        const Sqwrap::Object value = host.RootTable().GetSlot("said");
        // The value is pushed onto the script stack, read from the top at index -1 and popped
        // again, which leaves the stack at the depth it had.
        value.Push();
        std::string text;
        Sqwrap::Cvt<std::string>::Get(host.GetVm(), -1, text);
        sq_poptop(host.GetVm());
        // The <- operator replaces the slot, so each call returns only what was added since the
        // one before.
        std::istringstream reset("said <- \"\";");
        host.Run(reset, "said.nut");
        return text;
    }
    std::string LogText()
    {
        Debug::FlushLog();
        return work.log.Content();
    }

    // Members are destroyed from the last to the first: the widget goes before the manager and the
    // script host, and the workspace with its files goes last.
    TestSupport::ResourceWorkspace work { "WidgetWrapperTest" };
    TestSupport::ReportRecorder reports;
    Sqwrap::Host host;
    TestSupport::AppCommandLog posted;
    Fw::WidgetManager manager { nullptr };
    ProtoPtr proto;
    std::shared_ptr<Fw::Widget> root;
};

// The prototype's type picks the kind, case ignored; unknown kinds are skipped; the common
// settings and ids come from the prototype.
TEST_F(WidgetWrapperTest, BuildsTheKindOfEachTypeWithTheCommonSettings)
{
    const auto widget
        = Build("<Widget pos=\"5 6\" size=\"300 200\">"
                "<Widget idx=\"1\" type=\"gRoUp\" visible=\"0\" text=\"Tides\"/>"
                "<Widget idx=\"2\" type=\"Slider\"/>"
                "<Widget idx=\"3\" type=\"BUTTON\" pos=\"10 20\" size=\"40 30\" finger=\"1\" disable=\"1\"/>"
                "</Widget>");
    auto* group = dynamic_cast<WidgetWrapper*>(widget.get());
    ASSERT_NE(group, nullptr) << "a Widget element without type is a group";
    // The rectangle is position and then size, taken straight from pos "5 6" and size "300 200".
    EXPECT_EQ(group->GetRect(), Fw::TRect<int>(5, 6, 300, 200));
    // Without an idx attribute the widget's id is -1.
    EXPECT_EQ(group->mId, -1);
    EXPECT_TRUE(group->mVisible);

    auto* tides = dynamic_cast<WidgetWrapper*>(group->FindChildById(1));
    ASSERT_NE(tides, nullptr);
    EXPECT_FALSE(tides->mVisible);
    EXPECT_EQ(tides->GetText(), "Tides");
    // Skipping concerns just that element; the button after it is still built.
    EXPECT_EQ(group->FindChildById(2), nullptr) << "no factory for Slider: skipped";

    auto* button = dynamic_cast<Tesk::Gui::MyButton*>(group->FindChildById(3));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetRect(), Fw::TRect<int>(10, 20, 40, 30));
    EXPECT_TRUE(button->mHandCursor);
    EXPECT_TRUE(button->mDisabled);
    EXPECT_EQ(button->mParent, group);
}

// Clicks become command texts that climb from group to group and, unhandled, are posted as
// application commands.
TEST_F(WidgetWrapperTest, ButtonClicksClimbToTheApplication)
{
    // The buttons sit in a group inside another group, so a command has two levels to climb before
    // it is posted.
    Show("<Widget size=\"400 400\"><Widget type=\"Group\" pos=\"0 0\" size=\"400 400\">"
         "<Widget idx=\"7\" type=\"Button\" pos=\"0 0\" size=\"50 50\"><Text key=\"command\" "
         "val=\"play\"/></Widget>"
         "<Widget idx=\"2\" type=\"Button\" pos=\"100 0\" size=\"50 50\"/>"
         "<Widget idx=\"-1\" type=\"Button\" pos=\"200 0\" size=\"50 50\"/>"
         "</Widget></Widget>");
    Click(10, 10);
    Click(110, 10);
    Click(210, 10);
    // A command text is sent with the button's id after a space, "play" and 7 giving "play 7". The
    // button with idx 2 has no command text and sends the plain "ButtonDepress".
    EXPECT_EQ(posted.commands, (std::vector<std::string> { "play 7", "ButtonDepress" }))
        << "a button with idx -1 and no command text sends nothing";
}

// A list's line clicks become "command.text" + the line, or "LIClicked:" + the line for a list
// with an id and no command text; lists carry their own scroll bar.
TEST_F(WidgetWrapperTest, ListLineClicksClimbToTheApplication)
{
    WidgetWrapper& group
        = Show("<Widget size=\"400 400\">"
               "<Widget idx=\"3\" type=\"list\" pos=\"0 0\" size=\"100 100\"/>"
               "<Widget idx=\"4\" type=\"List\" pos=\"100 0\" size=\"100 100\"><Text key=\"command\" "
               "val=\"pick\"/></Widget>"
               "</Widget>");
    for (int id : { 3, 4 }) {
        auto* list = dynamic_cast<Tesk::Gui::MyList*>(group.FindChildById(id));
        ASSERT_NE(list, nullptr) << id;
        EXPECT_NE(list->FindChildById(Tesk::Gui::MyList::kScrollbarId), nullptr) << id;
        // The line click is reported directly, without going through the mouse, so the result
        // doesn't depend on the list having lines.
        list->ListLineClicked(id, 5, 1);
    }
    // The default text has the line right after the colon, while a command text of the prototype
    // is followed by a space.
    EXPECT_EQ(posted.commands, (std::vector<std::string> { "LIClicked:5", "pick 5" }));
}

// The group's script sees commands, texts, updates and mouse presses; what it handles goes no
// further.
TEST_F(WidgetWrapperTest, TheScriptHandlesCommandsTextsAndUpdates)
{
    // The script's base name is also the name of the class looked up in it, and the prototype's
    // path leaves out the ".nut" ending.
    work.Write("scripts/Board.nut", kBoardScript);
    WidgetWrapper& board
        = Show("<Widget pos=\"0 0\" size=\"400 400\"><Path key=\"class\" val=\"scripts/Board\"/>"
               "<Text key=\"title\" val=\"Tide table\"/>"
               "<Widget idx=\"4\" type=\"Button\" pos=\"0 0\" size=\"50 50\"><Text key=\"command\" "
               "val=\"open\"/></Widget>"
               "</Widget>");
    ASSERT_FALSE(board.GetScriptInstance().IsNull());
    EXPECT_NE(board.GetScriptPath().find("Board.nut"), std::string::npos);
    // The constructor already receives the prototype's properties, as it can read title.text.
    EXPECT_EQ(Said(), "made Tide table;");

    // This point lies outside the 50 by 50 button, so the press goes to the board; the next click
    // lies inside it.
    Click(300, 310);
    Click(10, 10);
    EXPECT_EQ(Said(), "down 300 310 0 1;command open 4 from 4;") << "the button takes its own press";
    // onCommand returns true only for "keep". For "open 4" it returns false, and the command goes
    // on to the application.
    EXPECT_EQ(posted.commands, (std::vector<std::string> { "open 4" }));
    EXPECT_TRUE(board.OnCommand("keep", &board));
    EXPECT_EQ(posted.commands.size(), 1u) << "a command the script handles is not posted";
    // Drops the text that the "keep" command left, so that the check below sees only the SetText
    // calls.
    Said();

    EXPECT_TRUE(board.SetText("hello", 0)) << "handled by the script";
    // The script refuses index -1, and the group then sets its own text. Index 5 is refused by
    // both, hence the false below.
    EXPECT_TRUE(board.SetText("plain", -1));
    EXPECT_EQ(board.GetText(), "plain");
    EXPECT_FALSE(board.SetText("other", 5));
    // All three texts are listed because the script is asked first, whatever happens to the text
    // afterwards.
    EXPECT_EQ(Said(), "text hello 0;text plain -1;text other 5;");

    // Advance counts in hundredths of a second and the script gets seconds: 150 becomes 1.5.
    board.Advance(150.0f);
    EXPECT_EQ(Said(), "update 1.5;");
    board.SetVisible(false);
    board.Advance(150.0f);
    EXPECT_EQ(Said(), "") << "no updates while hidden";
    EXPECT_TRUE(reports.Reports().empty());
}

// "!img:" texts replace the back image of a group and the normal image of a button, sizing
// widgets that have no size.
TEST_F(WidgetWrapperTest, ImageTextsReplaceImagesAndSizeUnsizedWidgets)
{
    const std::string png = work.WritePng("art/sign.png", 64, 32, 0xFF336699u);
    const auto widget = Build("<Widget><Widget idx=\"1\" type=\"Button\"/></Widget>");
    auto& group = dynamic_cast<WidgetWrapper&>(*widget);
    // Neither pos nor size is given, so all four values are -1.
    EXPECT_EQ(group.GetRect(), Fw::TRect<int>(-1, -1, -1, -1));
    // Index -3 is the one that takes image texts, and the "!img:" prefix is recognised in either
    // case.
    EXPECT_TRUE(group.SetText("!IMG:" + png, -3));
    ASSERT_NE(group.GetBackImage(), nullptr);
    // Only the missing size is taken from the image, 64 by 32; the position stays at -1.
    EXPECT_EQ(group.GetRect(), Fw::TRect<int>(-1, -1, 64, 32));
    EXPECT_TRUE(group.SetText("!img:", -3));
    EXPECT_EQ(group.GetBackImage(), nullptr) << "an empty path drops the image";
    // The same text under index 0 isn't taken as an image, and this group has no script that could
    // accept it.
    EXPECT_FALSE(group.SetText("!img:" + png, 0));

    auto& button = dynamic_cast<Tesk::Gui::MyButton&>(*group.FindChildById(1));
    EXPECT_FALSE(button.SetText("Go", -1)) << "buttons handle only index -3";
    EXPECT_TRUE(button.SetText("!img:" + png, -3));
    ASSERT_NE(button.mNormalImage, nullptr);
    EXPECT_EQ(button.GetRect(), Fw::TRect<int>(-1, -1, 64, 32));
    // The text counts as handled even though the load fails, and the previous image is gone all
    // the same.
    EXPECT_TRUE(button.SetText("!img:" + work.Folder() + "missing.png", -3));
    EXPECT_EQ(button.mNormalImage, nullptr) << "an image that cannot be loaded leaves none";
}

// Missing and faulty scripts leave a plain group, with a message that names the file.
TEST_F(WidgetWrapperTest, MissingOrFaultyScriptsLeaveAPlainGroup)
{
    work.Write("scripts/Empty.nut", "local nothing = 1;");
    // Both calls in this constructor pass a wrong type, but the first error ends it, so a single
    // report is expected below.
    work.Write("scripts/Bad.nut", "class Bad { constructor(w, p) { w.resize(\"wide\"); w.move(null); } }");
    // The first file doesn't exist; the second runs but defines no class of its own name. The two
    // messages quote the path differently, and the texts here follow that.
    const std::pair<const char*, const char*> cases[] = {
        { "scripts/Missing", "Missing.nut\": the file is missing; the group has no script" },
        { "scripts/Empty", "Empty.nut': defines no class 'Empty'" },
    };
    for (const auto& [path, message] : cases) {
        const auto widget = Build(std::string("<Widget size=\"10 10\"><Path key=\"class\" val=\"") + path
            + "\"/><Widget idx=\"1\"/></Widget>");
        auto& group = dynamic_cast<WidgetWrapper&>(*widget);
        EXPECT_TRUE(group.GetScriptInstance().IsNull()) << path;
        EXPECT_NE(group.FindChildById(1), nullptr) << "the group is built all the same";
        // With no script to ask, the command goes straight on to the application and counts as
        // handled.
        EXPECT_TRUE(group.OnCommand("go", &group));
        EXPECT_NE(LogText().find(message), std::string::npos) << message;
    }
    // One "go" from each of the two cases.
    EXPECT_EQ(posted.commands, (std::vector<std::string> { "go", "go" }));

    const auto widget = Build("<Widget size=\"10 10\"><Path key=\"class\" val=\"scripts/Bad\"/></Widget>");
    // An error inside the script's constructor doesn't keep the widget from being built.
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(reports.Reports().size(), 1u) << "wrong argument types are a script error";
    EXPECT_EQ(reports.Reports()[0].title, "Script Runtime Error");
    EXPECT_NE(reports.Reports()[0].text.find("Bad.nut"), std::string::npos) << reports.Reports()[0].text;
}

} // namespace
