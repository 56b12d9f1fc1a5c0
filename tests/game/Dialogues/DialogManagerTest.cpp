#include "game/Dialogues/DialogManager.h"

#include "game/App/GameApp.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/Gui_Board.h"
#include "game/Profile/PendingEvents.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/GraphicsNullRender.h"
#include "velk/framework/resources/XmlParser.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace GameDialog;

// Boxes of 100 × 40 pixels and a background over the whole screen; no character pictures.
DialogResources BoxesOnly()
{
    DialogResources resources;
    resources.makeBox = [](const DialogText&, int) {
        Fw::ImagePtr box(new Fw::MemoryImage);
        box->Create(100, 40);
        return box;
    };
    resources.loadOwnImage = [](const std::string&) {
        Fw::ImagePtr back(new Fw::MemoryImage);
        back->Create(1024, 768);
        return back;
    };
    return resources;
}

// A manager whose dialogs read their texts from the test's table and show plain boxes.
class TestDialogManager : public DialogManager {
public:
    explicit TestDialogManager(const StringTable& table)
        : strings(table)
    {
    }

protected:
    CDialogPtr MakeDialog(const DialogDescription& description, bool dontSkip) override
    {
        return new CDialog(description, dontSkip, BoxesOnly());
    }
    bool LoadDescription(DialogDescription& description, const std::string& path, std::string& error) override
    {
        return LoadDialogDescription(description, &strings, path, &error);
    }

private:
    const StringTable& strings;
};

// Answers the manager's question whether a dialog may start, and hears the hint events.
class Screen : public Tesk::Subscriber<GameEvent_IsMustShowDialog>, public Tesk::Subscriber<GameEvent_Hint> {
public:
    Screen()
    {
        Tesk::Generator<GameEvent_IsMustShowDialog>::Instance().Subscribe(this, 0);
        Tesk::Generator<GameEvent_Hint>::Instance().Subscribe(this, 0);
    }
    ~Screen() override
    {
        Tesk::Subscriber<GameEvent_IsMustShowDialog>::UnsubscribeAll();
        Tesk::Subscriber<GameEvent_Hint>::UnsubscribeAll();
    }
    void OnEvent(GameEvent_IsMustShowDialog& event) override { event.answer = mayShow; }
    void OnEvent(GameEvent_Hint& event) override { hints.push_back(event.suspend); }

    bool mayShow = true;
    std::vector<bool> hints;
};

// The application, whose level board a test sets.
class HudApp : public GameApp {
public:
    using GameApp::mGameBoard;
};

class DialogManagerTest : public ::testing::Test {
protected:
    DialogManagerTest()
    {
        strings.Add("Ahoy.", "HELLO");
        strings.Finalize();
    }

    // A dialog file of speeches of 0.5 s transitions and texts of 1 s each, one per speech unless
    // texts says more; fade darkens the level behind it.
    std::string Dialog(const std::string& name, int speeches, const std::string& rootAttributes = "",
        bool fade = false, int texts = 1)
    {
        std::string body = "<Dialog" + rootAttributes + "><Character id=\"a\"/>";
        if (fade)
            body += "<Fade pos=\"512,384\"/>";
        for (int i = 0; i < speeches; ++i) {
            body += "<Speaker id=\"a\" time_transition=\"0.5\">";
            for (int text = 0; text < texts; ++text)
                body += "<Text text=\"HELLO\" time=\"1\"/>";
            body += "</Speaker>";
        }
        return work.Write(name, body + "</Dialog>");
    }
    int Start(const std::string& path)
    {
        int result = 0;
        manager.StartDialog(path, false, result);
        return result;
    }
    std::string Log()
    {
        Debug::FlushLog();
        return work.log.Content();
    }
    // The update of a frame of 20 ms.
    void Update()
    {
        Fw::ModeFlagsRecord flags;
        flags.aboveFlags = flags.belowFlags = Fw::WidgetFlagTick;
        manager.AdvanceTree(flags, 2);
    }
    // The drawing of a frame: a speech drawn in full has been seen.
    void Draw()
    {
        Fw::ModeFlagsRecord flags;
        flags.aboveFlags = flags.belowFlags = Fw::WidgetFlagDraw;
        Graphics g(&GraphicsNullRender::Instance());
        manager.DrawTree(flags, g);
    }
    void Frame()
    {
        Update();
        Draw();
    }

    TestSupport::ResourceWorkspace work { "DialogManagerTest" };
    StringTable strings;
    Screen screen;
    TestDialogManager manager { strings };
};

// A level over the whole screen that counts the presses it gets.
struct ClickedLevel : Fw::Widget {
    void MouseDown(int, int, int, int) override { ++presses; }
    int presses = 0;
};

// A screen's widget manager with a level over the whole screen and the dialog manager above it, as
// the game stacks them; both leave the screen with it.
struct LevelUnderTheManager {
    explicit LevelUnderTheManager(Fw::Widget& manager)
        : dialogs(manager)
    {
        screen.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
        level.SetBounds(0, 0, 1024, 768);
        screen.AddChild(&level);
        screen.AddChild(&dialogs);
    }
    ~LevelUnderTheManager()
    {
        screen.RemoveChild(&dialogs);
        screen.RemoveChild(&level);
    }
    Fw::WidgetManager screen { nullptr };
    ClickedLevel level;
    Fw::Widget& dialogs;
};

TEST_F(DialogManagerTest, ResultCodes)
{
    const std::string one = Dialog("one.xml", 1);
    const std::string two = Dialog("two.xml", 1);
    const std::string empty = Dialog("empty.xml", 0);
    EXPECT_EQ(Start(work.Folder() + "missing.xml"), DialogManager::esdrInvalid);
    EXPECT_EQ(Start(empty), DialogManager::esdrInvalid);
    EXPECT_FALSE(manager.HasDialog(false));
    EXPECT_EQ(Start(one), DialogManager::esdrStarted);
    EXPECT_EQ(manager.GetCurrentDialogName(), one);
    EXPECT_EQ(Start(one), DialogManager::esdrCurrent);
    EXPECT_EQ(Start(two), DialogManager::esdrQueued);
    EXPECT_TRUE(manager.EndDialogs(false)) << "its only speech was the last";
    EXPECT_EQ(Start(one), DialogManager::esdrClosing);
    EXPECT_EQ(manager.GetQueuedRequests().size(), 1u) << "a closing dialog's request is not queued";
}

// A level need not have an opening dialog: a missing one is answered without a report; any other
// dialog file that is missing is a content error that names it.
TEST_F(DialogManagerTest, AMissingOpeningDialogIsAnsweredQuietly)
{
    const TestSupport::WorkingDirectory cwd(work.Folder());
    const std::string opening = "./yard/Dialogs/dialog_begin.xml";
    const std::string help = "./yard/Dialogs/dialog_help.xml";
    EXPECT_FALSE(manager.HandleDialogEvent(GameEvent_Dialog(opening, 0, false, false)));
    EXPECT_FALSE(manager.HandleDialogEvent(GameEvent_Dialog(help, 0, false, false)));
    const std::string log = Log();
    EXPECT_EQ(log.find("dialog_begin.xml\": the file is missing"), std::string::npos) << log;
    EXPECT_NE(
        log.find("Content error: \"./yard/Dialogs/dialog_help.xml\": the file is missing: the dialog cannot "
                 "be played until it is there"),
        std::string::npos)
        << log;
}

// A request is one dialog whichever separators its path is written with: asked for again with the
// other spelling it is the current one, and a hide request in either spelling ends it.
TEST_F(DialogManagerTest, APathWrittenWithEitherSeparatorNamesOneDialog)
{
    const TestSupport::WorkingDirectory cwd(work.Folder());
    Dialog("yard/Dialogs/talk.xml", 2);
    const std::string slashes = "./yard/Dialogs/talk.xml";
    const std::string backslashes = ".\\yard\\Dialogs\\talk.xml";
    ASSERT_TRUE(manager.HandleDialogEvent(GameEvent_Dialog(backslashes, 0, false, false)));
    EXPECT_EQ(manager.GetCurrentDialogName(), slashes);
    const CDialogPtr current = manager.GetCurrentDialog();
    EXPECT_FALSE(manager.HandleDialogEvent(GameEvent_Dialog(slashes, 0, false, false)));
    EXPECT_EQ(manager.GetCurrentDialog(), current);
    EXPECT_TRUE(manager.GetQueuedRequests().empty()) << "not queued as another dialog";
    ASSERT_NE(current->GetMonologs().front()->GetState(), Monolog::Leaving);
    manager.HandleDialogEvent(GameEvent_Dialog(backslashes, 0, true, false));
    EXPECT_EQ(current->GetMonologs().front()->GetState(), Monolog::Leaving)
        << "the hide request skips a speech";
}

// The queued dialog starts in the update in which the old one moves to the closing list, so its
// first speech appears while the old one's last speech leaves.
TEST_F(DialogManagerTest, AQueuedDialogStartsAsTheCurrentOneCloses)
{
    const std::string first = Dialog("first.xml", 1);
    const std::string second = Dialog("second.xml", 1);
    ASSERT_EQ(Start(first), DialogManager::esdrStarted);
    ASSERT_EQ(Start(second), DialogManager::esdrQueued);
    const CDialogPtr old = manager.GetCurrentDialog();
    while (manager.GetCurrentDialog() == old)
        Frame();
    EXPECT_EQ(manager.GetCurrentDialogName(), second);
    ASSERT_EQ(manager.GetClosingDialogs().size(), 1u);
    EXPECT_EQ(manager.GetClosingDialogs()[0], old);
    EXPECT_EQ(old->GetMonologs().front()->GetState(), Monolog::Leaving);
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    EXPECT_TRUE(manager.GetClosingDialogs().empty()) << "removed once its speech has left";
    EXPECT_FALSE(manager.IsParentOf(old.get()));
}

// A second request for a path waits in the queue too; taken once the first has moved to the
// closing list, it is dropped with result 2.
TEST_F(DialogManagerTest, ADuplicateQueuedRequestIsDropped)
{
    const std::string first = Dialog("first.xml", 1);
    const std::string second = Dialog("second.xml", 1);
    ASSERT_EQ(Start(first), DialogManager::esdrStarted);
    EXPECT_EQ(Start(second), DialogManager::esdrQueued);
    EXPECT_EQ(Start(second), DialogManager::esdrQueued);
    EXPECT_EQ(manager.GetQueuedRequests().size(), 2u);
    manager.EndDialogs(false);
    Frame(); // the first closes, the second starts
    EXPECT_EQ(manager.GetCurrentDialogName(), second);
    for (int frame = 0; frame < 30; ++frame)
        Frame(); // talking: skipped now, it still leaves for a while
    EXPECT_TRUE(manager.EndDialogs(false));
    Frame(); // the second closes; its twin is taken and dropped
    EXPECT_TRUE(manager.GetQueuedRequests().empty());
    EXPECT_FALSE(manager.HasDialog(true));
    EXPECT_NE(Log().find("second.xml\" waited and was dropped: result 2"), std::string::npos);
}

TEST_F(DialogManagerTest, WithoutLeaveToShowEverythingWaits)
{
    screen.mayShow = false;
    const std::string one = Dialog("one.xml", 1);
    EXPECT_EQ(Start(one), DialogManager::esdrQueued);
    Frame();
    EXPECT_FALSE(manager.HasDialog(false));
    screen.mayShow = true;
    Frame();
    EXPECT_EQ(manager.GetCurrentDialogName(), one);
}

// A dialog that keeps the hint usable holds it from its start until its last speech has left.
TEST_F(DialogManagerTest, AHintHoldingDialogHoldsTheHintWhileItPlays)
{
    const std::string held = Dialog("held.xml", 2, " DontDisableHint=\"\"");
    ASSERT_EQ(Start(held), DialogManager::esdrStarted);
    EXPECT_EQ(screen.hints, std::vector<bool>({ true }));
    manager.EndDialogs(false);
    manager.EndDialogs(false);
    Frame();
    EXPECT_FALSE(manager.HasDialog(true));
    EXPECT_TRUE(manager.HasDialog(false));
    EXPECT_EQ(screen.hints, std::vector<bool>({ true })) << "released before the speeches left";
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    EXPECT_EQ(screen.hints, std::vector<bool>({ true, false }));
}

// The manager takes the mouse while two speeches are to come or while the dimmer fades in; during
// the last speech clicks reach the level.
TEST_F(DialogManagerTest, WhenTheManagerTakesTheMouse)
{
    EXPECT_FALSE(manager.IsOpaqueAt(10, 10));
    ASSERT_EQ(Start(Dialog("two.xml", 2)), DialogManager::esdrStarted);
    EXPECT_TRUE(manager.IsOpaqueAt(10, 10));
    manager.EndDialogs(false);
    EXPECT_FALSE(manager.IsOpaqueAt(10, 10));
    GameEvent_OnPause pause { 0, true };
    Tesk::EmitGlobal(pause);
    EXPECT_TRUE(manager.IsOpaqueAt(10, 10));
    Tesk::EmitGlobal(GameEvent_OnPause { 1, false });
    EXPECT_TRUE(manager.IsOpaqueAt(10, 10)) << "an event of another flag is ignored";
    Tesk::EmitGlobal(GameEvent_OnPause { 0, false });
    EXPECT_FALSE(manager.IsOpaqueAt(10, 10));
}

// While the game is paused the dialogs stand still; the dimmer darkens the screen.
TEST_F(DialogManagerTest, APausedGameHoldsTheDialogs)
{
    ASSERT_EQ(Start(Dialog("one.xml", 1)), DialogManager::esdrStarted);
    const MonologPtr speech = manager.GetCurrentDialog()->GetMonologs().front();
    Frame();
    const double clock = speech->GetClock();
    Tesk::EmitGlobal(GameEvent_OnPause { 0, true });
    for (int frame = 0; frame < 200; ++frame)
        Frame();
    EXPECT_EQ(speech->GetClock(), clock);
    EXPECT_EQ(manager.GetCurrentDialogName().empty(), false);
    Tesk::EmitGlobal(GameEvent_OnPause { 0, false });
    Frame();
    EXPECT_GT(speech->GetClock(), clock);
}

// A dialog started on the screen goes behind the pause dimmer, so that a pause darkens it too;
// the dialog queued behind it, started later, goes there as well.
TEST_F(DialogManagerTest, AStartedDialogLiesBehindThePauseDimmer)
{
    Fw::WidgetManager screen(nullptr);
    screen.AddChild(&manager);
    ASSERT_EQ(manager.LastChild(), &manager.GetDimmer());
    ASSERT_EQ(Start(Dialog("one.xml", 1)), DialogManager::esdrStarted);
    EXPECT_EQ(manager.LastChild(), &manager.GetDimmer());
    ASSERT_EQ(Start(Dialog("two.xml", 1)), DialogManager::esdrQueued);
    manager.EndDialogs(false);
    Frame();
    ASSERT_EQ(manager.GetCurrentDialogName(), work.Folder() + "two.xml");
    EXPECT_EQ(manager.LastChild(), &manager.GetDimmer());
    screen.RemoveChild(&manager);
}

// A queued dialog that starts disables the level's HUD buttons, as a dialog the game starts at
// once does.
TEST_F(DialogManagerTest, AQueuedDialogThatStartsDisablesTheHudButtons)
{
    HudApp app;
    Gui_Board hud;
    Game_Board board;
    board.mHud = &hud;
    app.mGameBoard = &board;
    ASSERT_EQ(Start(Dialog("one.xml", 1)), DialogManager::esdrStarted);
    ASSERT_EQ(Start(Dialog("two.xml", 1)), DialogManager::esdrQueued);
    ASSERT_FALSE(hud.AreButtonsDisabled());
    manager.EndDialogs(false);
    Frame();
    ASSERT_EQ(manager.GetCurrentDialogName(), work.Folder() + "two.xml");
    EXPECT_TRUE(hud.AreButtonsDisabled());
    board.mHud = nullptr;
    app.mGameBoard = nullptr;
}

// The in-game menu's Main menu and Restart leave the location while the game is paused, and no
// event ends that pause: the manager joins the next location's screen unpaused, so that its
// dialogs play and the clicks reach its level.
TEST_F(DialogManagerTest, TheNextLocationStartsUnpaused)
{
    Fw::WidgetManager screen(nullptr);
    screen.AddChild(&manager);
    Tesk::EmitGlobal(GameEvent_OnPause { 0, true });
    screen.RemoveChild(&manager);
    screen.AddChild(&manager);
    EXPECT_FALSE(manager.IsPaused());
    ASSERT_EQ(Start(Dialog("one.xml", 1)), DialogManager::esdrStarted);
    const MonologPtr speech = manager.GetCurrentDialog()->GetMonologs().front();
    Frame();
    const double clock = speech->GetClock();
    Frame();
    EXPECT_GT(speech->GetClock(), clock) << "the dialog stands still";
    screen.RemoveChild(&manager);
}

// On the screen: while two speeches are to come the manager takes the click; during the last one
// of a dialog that leaves the level light, and once the dialog is over, the click reaches the level
// below, through the dialog and the dimmer, except on the last speech's words, which take it.
TEST_F(DialogManagerTest, ClicksReachALightLevelBelowDuringTheLastSpeech)
{
    LevelUnderTheManager below(manager);
    Fw::WidgetManager& screen = below.screen;
    Fw::Widget& level = below.level;
    int x = 0;
    int y = 0;
    EXPECT_EQ(screen.GetWidgetAt(300, 300, x, y), &level);
    ASSERT_EQ(Start(Dialog("two.xml", 2)), DialogManager::esdrStarted);
    EXPECT_EQ(screen.GetWidgetAt(300, 300, x, y), &manager);
    manager.EndDialogs(false);
    EXPECT_EQ(screen.GetWidgetAt(300, 300, x, y), &level) << "the last speech holds the click";
    Frame();
    ASSERT_TRUE(manager.HitTest(10, 10, true)) << "the last speech's box, around the screen's corner";
    EXPECT_EQ(screen.GetWidgetAt(10, 10, x, y), &manager) << "its words let the click through";
    EXPECT_EQ(screen.GetWidgetAt(300, 300, x, y), &level);
    for (int frame = 0; frame < 300; ++frame)
        Frame();
    EXPECT_FALSE(manager.HasDialog(false));
    EXPECT_EQ(screen.GetWidgetAt(300, 300, x, y), &level);
}

// A dialog that darkens the level keeps every click from it while the darkening shows: during its
// last speech too, and while that leaves. A burst of clicks given while the player still saw the
// level dark goes on reaching nothing once it shows light again, until the player pauses.
TEST_F(DialogManagerTest, NoClickReachesADarkenedLevel)
{
    Plat::FakeClock clock;
    LevelUnderTheManager below(manager);
    Fw::WidgetManager& screen = below.screen;
    const auto input = [&screen](bool click) {
        screen.BeginInput(Plat::NowMs());
        if (click) {
            screen.MouseDown(300, 300, Fw::ClickLeft);
            screen.MouseUp(300, 300, Fw::ClickLeft);
        }
        screen.EndInput();
    };
    const auto frame = [this, &screen, &clock] {
        clock.Advance(20);
        screen.AdvanceWidgets(2.0f);
        Draw();
        screen.NoteFramePresented();
    };
    ASSERT_EQ(Start(Dialog("dark.xml", 2, "", true)), DialogManager::esdrStarted);
    ASSERT_TRUE(manager.DimsTheLevel());
    manager.EndDialogs(false);
    frame();
    input(true);
    manager.EndDialogs(false);
    ASSERT_FALSE(manager.HasDialog(true));
    for (int step = 0; step < 300 && manager.HasDialog(false); ++step) {
        input(true);
        frame();
    }
    ASSERT_FALSE(manager.HasDialog(false));
    EXPECT_EQ(below.level.presses, 0) << "a click reached the darkened level";
    input(true);
    EXPECT_EQ(below.level.presses, 0) << "a click given as the light level showed reached it";
    for (int step = 0; step < 15; ++step)
        frame();
    input(true);
    EXPECT_EQ(below.level.presses, 0) << "a click of the burst 0.3 s after the light level showed reached it";
    EXPECT_NE(Log().find("A click at (300, 300) came before the screen had been seen: it acts on nothing"),
        std::string::npos)
        << "a click that acted on nothing went unrecorded";
    for (int step = 0; step < 35; ++step)
        frame();
    input(true);
    EXPECT_EQ(below.level.presses, 1) << "after a pause the level stays out of reach";
}

// Clicks reach the manager through the screen's widget manager, as the player gives them: each on
// a speech shown in full ends it, and one given before the dialog could be seen (it started in the
// frame after the click, or showed a moment ago) ends none. The player moves the pointer a little
// between the clicks.
TEST_F(DialogManagerTest, OneClickSkipsOneSpeechAndOneGivenBeforeTheDialogShowedNone)
{
    Plat::FakeClock clock;
    LevelUnderTheManager below(manager);
    Fw::WidgetManager& screen = below.screen;
    int x = 300;
    const auto click = [&screen, &x] {
        x += 10;
        screen.BeginInput(Plat::NowMs());
        screen.MouseMove(x, 300);
        screen.MouseDown(x, 300, Fw::ClickLeft);
        screen.MouseUp(x, 300, Fw::ClickLeft);
        screen.EndInput();
    };
    const auto frame = [this, &screen, &clock] {
        clock.Advance(20);
        screen.AdvanceWidgets(2.0f);
        Draw();
        screen.NoteFramePresented();
    };
    const auto toCome = [this] {
        const auto& speeches = manager.GetCurrentDialog()->GetMonologs();
        return std::count_if(speeches.begin(), speeches.end(),
            [](const MonologPtr& speech) { return speech->GetState() <= Monolog::Talking; });
    };
    screen.NoteFramePresented();
    click();
    ASSERT_EQ(Start(Dialog("four.xml", 4)), DialogManager::esdrStarted);
    screen.NoteFramePresented();
    click();
    frame();
    EXPECT_EQ(toCome(), 4) << "a click given before the dialog showed skipped a speech";
    for (int step = 0; step < 8; ++step)
        frame(); // 0.18 s after the dialog showed
    click();
    frame();
    EXPECT_EQ(toCome(), 4) << "a click given a moment after the dialog showed skipped a speech";
    for (int step = 0; step < 12; ++step)
        frame(); // the first speech has come, 0.42 s after the dialog showed
    for (int skipped = 1; skipped <= 3; ++skipped) {
        for (int step = 0; step < 35; ++step)
            frame(); // the speech has come and shown in full for a moment
        click();
        frame();
        EXPECT_EQ(toCome(), 4 - skipped) << "after " << skipped << " clicks";
    }
    manager.EndDialogs(true);
}

// A click acts on what the player saw as he pressed. A press on a speech that comes up shows it in
// full at once, and its release, which comes after that, does nothing more. The release of a press
// given once a text had shown in full for a moment moves that text on; a click given sooner (also
// one on a text not drawn yet) acts on nothing and the log says so; a text that came while a press
// was held stays at its release. Two clicks in one input move one text on. In developer mode the
// release of another button than the left ends all.
TEST_F(DialogManagerTest, AClickActsOnWhatItsPressLandedOn)
{
    const std::string path = Dialog("two.xml", 2, "", false, 3);
    ASSERT_EQ(Start(path), DialogManager::esdrStarted);
    const auto& speeches = manager.GetCurrentDialog()->GetMonologs();
    const MonologPtr first = speeches.front();
    const MonologPtr second = speeches.back();
    const auto press = [this] { manager.MouseDown(5, 5, 0, 1); };
    const auto release = [this] { manager.MouseUp(5, 5, 0, 1); };
    const auto click = [&] {
        press();
        release();
    };
    const auto frames = [this](int count) {
        for (int frame = 0; frame < count; ++frame)
            Frame();
    };
    ASSERT_EQ(first->GetState(), Monolog::Appearing);
    frames(5);
    press();
    EXPECT_EQ(first->GetState(), Monolog::Appearing) << "a press while it comes up skipped it";
    Frame();
    EXPECT_EQ(first->GetState(), Monolog::Talking) << "the press did not show it in full at once";
    frames(6);
    release();
    Frame();
    EXPECT_EQ(first->GetCurrentTextIndex(), 0) << "the release of a press given as it came up moved it on";

    frames(3);
    click();
    Frame();
    EXPECT_EQ(first->GetCurrentTextIndex(), 0) << "a click 0.2 s after the text showed in full moved it on";
    EXPECT_NE(Log().find("Dialog \"" + path
                  + "\": speech 1 of 2 (a) was clicked too soon after text 1 of 3 showed in full: the click "
                    "acts on nothing"),
        std::string::npos)
        << "a click that acted on nothing went unrecorded:\n"
        << Log();
    frames(2);
    click();
    click();
    Update();
    EXPECT_EQ(first->GetCurrentTextIndex(), 1) << "a click 0.3 s after the text showed in full stayed";
    click();
    Draw();
    Frame();
    EXPECT_EQ(first->GetCurrentTextIndex(), 1) << "the clicks moved two texts on";

    frames(15);
    press();
    for (int frame = 0; frame < 100 && first->GetCurrentTextIndex() == 1; ++frame)
        Frame();
    ASSERT_EQ(first->GetCurrentTextIndex(), 2) << "the second text did not run its time";
    frames(15);
    release();
    Frame();
    EXPECT_EQ(first->GetCurrentTextIndex(), 2) << "a release moved on the text that came after its press";
    click();
    EXPECT_EQ(first->GetState(), Monolog::Leaving);
    EXPECT_TRUE(manager.IsSkippable());

    for (int frame = 0; frame < 100 && !manager.IsLastSpeechShown(); ++frame) {
        Frame();
        if (second->GetState() == Monolog::Talking && frame % 20 == 0)
            click();
    }
    ASSERT_TRUE(manager.IsLastSpeechShown());
    frames(15);
    Velk::gDeveloperMode.store(true);
    manager.MouseDown(5, 5, 1, 1);
    EXPECT_TRUE(manager.HasDialog(true)) << "a press ended the dialog";
    manager.MouseUp(5, 5, 1, 1);
    Velk::gDeveloperMode.store(false);
    EXPECT_FALSE(manager.HasDialog(true)) << "in developer mode the right button does not end all";
    Frame();
    EXPECT_EQ(second->GetState(), Monolog::Finished);
}

// Requests that name no file inside the game are refused with a report; a flood of requests is
// bounded.
TEST_F(DialogManagerTest, BadRequestsAreRefusedAndTheQueueIsBounded)
{
    for (const char* path :
        { "", "./locations/yard/", "/etc/passwd", "../../secret.xml", "a/../../b.xml", "C:\\x.xml" }) {
        GameEvent_Dialog event(path, 0, false, false);
        EXPECT_FALSE(manager.HandleDialogEvent(event)) << path;
        EXPECT_FALSE(manager.HasDialog(false)) << path;
        EXPECT_TRUE(manager.GetQueuedRequests().empty()) << path;
    }
    EXPECT_NE(Log().find("\"../../secret.xml\" refused: the path climbs out"), std::string::npos);
    EXPECT_NE(Log().find("\"/etc/passwd\" refused: the path is absolute"), std::string::npos);
    ASSERT_EQ(Start(Dialog("one.xml", 1)), DialogManager::esdrStarted);
    for (int i = 0; i < 1000; ++i)
        manager.HandleDialogEvent(
            GameEvent_Dialog("./dialogs/q" + std::to_string(i) + ".xml", 0, false, false));
    EXPECT_EQ(manager.GetQueuedRequests().size(), DialogManager::kMaxQueuedRequests);
}

// The demo's keeper monolog, asked for while the ferryman's exchange plays, waits for its end and
// then plays.
TEST_F(DialogManagerTest, TheKeepersMonologWaitsForTheFerrymansExchange)
{
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    work.files.SetExternalSearch(true);
    StringTable demoStrings;
    Fw::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile("./localized/en/strings/dialogs.str.xml"));
    ASSERT_TRUE(demoStrings.Load(parser));
    TestDialogManager demoManager { demoStrings };
    const std::string exchange = "./locations/lighthouse/yard/Dialogs/dialog_begin.xml";
    const std::string monolog = "./locations/lighthouse/study/Dialogs/Keeper_diary_monolog.xml";
    EXPECT_TRUE(demoManager.HandleDialogEvent(GameEvent_Dialog(exchange, 0, false, false)));
    EXPECT_FALSE(demoManager.HandleDialogEvent(GameEvent_Dialog(monolog, 0, false, false)));
    ASSERT_EQ(demoManager.GetQueuedRequests().size(), 1u);
    EXPECT_EQ(demoManager.GetCurrentDialog()->GetMonologs().size(), 4u);
    Fw::ModeFlagsRecord flags;
    flags.aboveFlags = flags.belowFlags = Fw::WidgetFlagTick;
    int frames = 0;
    while (demoManager.GetCurrentDialogName() == exchange && frames < 5000) {
        demoManager.AdvanceTree(flags, 2);
        ++frames;
    }
    EXPECT_EQ(demoManager.GetCurrentDialogName(), monolog);
    EXPECT_GT(frames * 0.02, 15.0) << "the exchange was cut short";
    EXPECT_TRUE(demoManager.GetQueuedRequests().empty());
}

TEST_F(DialogManagerTest, EndingAllClosesEverythingNow)
{
    ASSERT_EQ(Start(Dialog("two.xml", 2)), DialogManager::esdrStarted);
    EXPECT_TRUE(manager.EndDialogs(true));
    EXPECT_FALSE(manager.HasDialog(true));
    Frame();
    EXPECT_FALSE(manager.HasDialog(false));
}

// Leaving the location from the paused in-game menu closes its dialogs at once all the same, so
// that the location started again can play them from the beginning.
TEST_F(DialogManagerTest, ClosingAllNowWhilePausedLeavesNoDialog)
{
    Fw::WidgetManager screen(nullptr);
    screen.AddChild(&manager);
    const std::string path = Dialog("two.xml", 2);
    ASSERT_EQ(Start(path), DialogManager::esdrStarted);
    Tesk::EmitGlobal(GameEvent_OnPause { 0, true });
    manager.CloseAllNow();
    EXPECT_FALSE(manager.HasDialog(false));
    screen.RemoveChild(&manager);
    screen.AddChild(&manager);
    EXPECT_EQ(Start(path), DialogManager::esdrStarted);
    screen.RemoveChild(&manager);
}

} // namespace
