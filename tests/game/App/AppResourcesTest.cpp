/*
 * Runs AppResources through its two stages: InitResources reads the manifest and loads the
 * start-up groups, then LoadGameResources loads the group "Game" on a second thread while a
 * LoadProgress counts and carries the stop request. Some tests use the demo's staged files, others
 * a small manifest written into a workspace, and the last one starts the real program. The
 * manifest is found by a path relative to the working folder, so a test that calls InitResources
 * itself must switch folders first. Failures are judged by the message boxes that a fake collects
 * and by the log.
 */
#include "game/App/AppResources.h"

#include "game/App/GroupImageBindings.h"
#include "platform/fake/FakeMessageBox.h"
#include "sqwrap/Host.h"
#include "sqwrap/ScriptApi.h"
#include "support/AppCommandLog.h"
#include "support/GameProcess.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/_tesk/resources/ResSection.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/core/Debug.h"
#include "velk/core/Threads.h"
#include "velk/framework/font/ImageFont.h"
#include "velk/framework/gui/GuiProto.h"
#include "velk/framework/gui/MyList.h"
#include "velk/framework/gui/WidgetWrapper.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using TestSupport::ReadFile;
using TestSupport::ResourceWorkspace;

class AppResourcesTest : public ::testing::Test {
protected:
    AppResourcesTest() { work.files.SetExternalSearch(true); }

    // Loads the group "Game" on a thread of its own, as the start-up loading thread does.
    bool LoadGameOnAThread(AppResources& resources, LoadProgress& progress, std::atomic<bool>& stop)
    {
        // Written by the loader thread and read after join, so a plain bool is enough.
        bool result = false;
        std::thread loader([&] {
            // The total must be known before loading starts; it is the same count that the tests
            // compare with progress.done afterwards.
            progress.Bind(stop, 0, resources.CountGameResources());
            result = resources.LoadGameResources(progress);
            progress.Unbind();
        });
        loader.join();
        return result;
    }
    std::string Log() const
    {
        // Lines still waiting to be written would be missing from the file without this.
        Debug::FlushLog();
        return work.log.Content();
    }

    ResourceWorkspace work { "AppResourcesTest" };
    Plat::FakeMessageBox boxes;
};

// The demo's notice board: its script fills the list of days and turns the tide table to the next
// day, to the day clicked in the list and back to the first day; the board quits nothing (the
// main menu's Exit asks first).
TEST_F(AppResourcesTest, TheNoticeBoardScriptTurnsTheTideTable)
{
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    AppResources resources(&work.sounds);
    ASSERT_TRUE(resources.InitResources()) << resources.GetManager()->GetErrorText();
    // Declared before the board, so it is destroyed after it: the board's script needs the host
    // for as long as the board lives.
    Sqwrap::Host host;
    // The script functions must be registered before CreateWidget, which starts the board's
    // script.
    RegisterScriptApi(host);
    TestSupport::AppCommandLog posted;
    Fw::WidgetManager manager { nullptr };
    const Tesk::Gui::ProtoPtr proto = resources.GetManager()->GetGuiProto("GUI_NOTICE_BOARD");
    ASSERT_TRUE(proto);
    const std::shared_ptr<Fw::Widget> board = proto->CreateWidget(nullptr);
    // A cast to a reference throws when the widget is of another type, so a wrong type fails the
    // test here.
    ASSERT_FALSE(dynamic_cast<Tesk::Gui::WidgetWrapper&>(*board).GetScriptInstance().IsNull()) << Log();
    manager.AddChild(board.get());
    const auto click = [&](int x, int y) {
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, Fw::ClickLeft);
        manager.MouseUp(x, y, Fw::ClickLeft);
    };
    const auto& table = dynamic_cast<Tesk::Gui::WidgetWrapper&>(*board->FindChildById(1));
    EXPECT_EQ(table.GetText(), "High water, day 1: 06:12 and 18:40");
    // The point is x 917, y 640. The click near the end of the test has the same x and y 736, 96
    // lower, and so hits the other button.
    click(700 + 187 + 30, 584 + 40 + 16);
    EXPECT_EQ(table.GetText(), "High water, day 2: 06:58 and 19:21");
    EXPECT_TRUE(posted.commands.empty()) << "the board's script handles its own command";
    auto& days = dynamic_cast<Tesk::Gui::MyList&>(*board->FindChildById(4));
    ASSERT_EQ(days.GetLineCount(), 7) << "the script fills the list of days";
    EXPECT_EQ(days.GetLine(3), "Day 4");
    days.ListLineClicked(4, 3, 1);
    EXPECT_EQ(table.GetText(), "High water, day 4: 08:25 and 20:49");
    EXPECT_TRUE(posted.commands.empty()) << "the board's script handles the list's command";
    click(700 + 187 + 30, 584 + 136 + 16);
    EXPECT_EQ(table.GetText(), "High water, day 1: 06:12 and 18:40");
    EXPECT_TRUE(posted.commands.empty()) << "the board's script handles its own command";
    EXPECT_TRUE(boxes.Boxes().empty());
    // The manager was given a plain pointer, and the board is destroyed before the manager, so it
    // has to be taken out first.
    manager.RemoveChild(board.get());
}

// The demo's own manifest and files, as the build lays them out for packing.
TEST_F(AppResourcesTest, TheDemoLoadsAllThreeGroups)
{
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    AppResources resources(&work.sounds);
    ASSERT_TRUE(resources.InitResources()) << resources.GetManager()->GetErrorText();
    const std::string log = Log();
    // The counts are those of the demo's own manifest: a resource added to one of these groups
    // changes them here and in the last test.
    for (const char* line : { "Resource manifest \"./localized/en/properties/resources.xml\" read\n",
             "Resource group \"App.Init\" loaded: 30 resources\n",
             "Resource group \"Init\" loaded: 1 resources\n" })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\nin\n" << log;

    LoadProgress progress;
    std::atomic<bool> stop { false };
    ASSERT_TRUE(LoadGameOnAThread(resources, progress, stop)) << resources.GetManager()->GetErrorText();
    // The counter reaches the announced total, so no resource was skipped or counted twice.
    EXPECT_EQ(progress.done.load(), resources.CountGameResources());
    EXPECT_TRUE(boxes.Boxes().empty());

    Tesk::ResourceManager& manager = *resources.GetManager();
    // The notice board's prototype file: the tide table, the list of days and two buttons built
    // from its own resource section.
    const Tesk::Gui::ProtoPtr board = manager.GetGuiProto("GUI_NOTICE_BOARD");
    ASSERT_TRUE(board);
    // An assertion that ends the test, because the children are indexed below.
    ASSERT_EQ(board->children.size(), 4u);
    EXPECT_EQ(board->children[1]->type, "List");
    EXPECT_EQ(board->children[2]->type, "Button");
    EXPECT_EQ(board->children[2]->size[0], 120);
    ASSERT_NE(board->FindAs<VFS::BaseResPtr>("back.image"), nullptr);
    for (const auto* slot : { &gImageMenuCircleBig, &gImageMenuCircleSmall, &gImageMenuFound,
             &gImageProfileFrameBig, &gImageProfileFrameSmall, &gImageTextCredits })
        EXPECT_NE(slot->load(), nullptr);
    // The slot holds the very image that the manager gives for the id, not a second copy.
    EXPECT_EQ(gImageTextCredits.load(), manager.GetImage("IMAGE_TEXT_CREDITS").get());
    EXPECT_EQ(manager.GetImage("IMAGE_SCREEN_LOADING")->GetWidth(), 1024);
    EXPECT_NE(manager.GetImage("IMAGE_LAMP_BEAM")->GetAnim(), nullptr);
    // The cast gives null for a missing font as well as for one of another type.
    EXPECT_NE(dynamic_cast<Fw::ImageFont*>(manager.GetFont("FONT_TITLE")), nullptr);
    EXPECT_NE(manager.GetFont("FONT_SYS"), nullptr);
    for (const char* id : { "PS_LAMP_GLOW", "PS_SEA_SPRAY", "PS_STUDY_DUST" }) {
        // Checked first, because the next line goes through the pointer.
        ASSERT_NE(manager.GetParticleSystem(id), nullptr) << id;
        EXPECT_NE(manager.GetParticleSystem(id)->emitter.image, nullptr) << id;
    }
    EXPECT_EQ(manager.GetStringByPath("STR_COMMON/TITLE"), "The Keeper's Clock");
    EXPECT_EQ(manager.GetStringByPath("STR_DIARY/TITLE"), "The Keeper's Log");
    EXPECT_EQ(manager.GetStringByPath("STR_DIALOGS/PLAYER_1"), "Where is the keeper?");
}

TEST_F(AppResourcesTest, AStartUpFailureIsShownAndLogged)
{
    // In the second case the first picture has no id and gets "a" from its path a.png, so the
    // explicit id "a" of the second clashes with it. Neither picture exists: the clash is reported
    // before a picture is looked for.
    struct Case {
        // Empty means that the case runs without a manifest file.
        std::string manifest;
        std::string error;
    } cases[] = {
        { "", "Resource file not found: ./localized/en/properties/resources.xml" },
        { "<ResourceManifest><Resources id=\"App.Init\"><Image path=\"a.png\"/><Image path=\"b.png\" "
          "id=\"a\"/>"
          "</Resources></ResourceManifest>",
            "Resource already defined. on Line 1 in File './localized/en/properties/resources.xml'" },
        { "<ResourceManifest><Resources id=\"Init\"><Image "
          "path=\"missing.png\"/></Resources></ResourceManifest>",
            "Failed to load image: missing.png" },
        { "<ResourceManifest><Resources id=\"App.Init\"><Image path=\"bar.png\" "
          "id=\"IMAGE_SCREEN_LOADING_PROGRESS\"/>"
          "</Resources></ResourceManifest>",
            "Image resource not found: IMAGE_SCREEN_LOADING_PROGRESS_BACK"
            " (no such record in \"./localized/en/properties/resources.xml\")" },
    };
    // The one picture that exists. It lets the last case load its group and fail later, when the
    // second progress image is looked up by id.
    work.WritePng("bar.png", 4, 4, 0xFFFFFFFF);
    const TestSupport::WorkingDirectory folder(work.Folder());
    for (const Case& c : cases) {
        const std::string file = work.Folder() + "localized/en/properties/resources.xml";
        // Removes the manifest of the case before, so that a case without one finds none wherever
        // it stands in the table.
        std::remove(file.c_str());
        if (!c.manifest.empty())
            work.Write("localized/en/properties/resources.xml", c.manifest);
        // A new fake for each case, so that its count of boxes starts at zero.
        Plat::FakeMessageBox box;
        AppResources resources(&work.sounds);
        EXPECT_FALSE(resources.InitResources()) << c.manifest;
        // One failure must give exactly one box; the test ends here otherwise, since the first box
        // is read next.
        ASSERT_EQ(box.Boxes().size(), 1u) << c.manifest;
        EXPECT_EQ(box.Boxes()[0].caption, "Test") << "the title of the published paths";
        EXPECT_EQ(box.Boxes()[0].text, c.error);
        EXPECT_NE(Log().find("Resource error: " + c.error + "\n"), std::string::npos) << Log();
    }
}

TEST_F(AppResourcesTest, TheGameGroupStopsWhenAskedAndReportsWhatIsMissing)
{
    work.WritePng("bar.png", 4, 4, 0xFFFFFFFF);
    // The prefix is put before each id: IMAGE_SCREEN_ and LOADING_PROGRESS give
    // IMAGE_SCREEN_LOADING_PROGRESS, which start-up needs. The second group sets its own prefix,
    // so its ids become IMAGE_MENU_CIRCLE_BIG and so on. There is no group "Init", and start-up
    // succeeds without it.
    work.WriteManifest("localized/en/properties/resources.xml",
        "<Resources id=\"App.Init\"><SetDefaults idprefix=\"IMAGE_SCREEN_\"/>"
        "<Image path=\"bar.png\" id=\"LOADING_PROGRESS\"/><Image path=\"bar.png\" "
        "id=\"LOADING_PROGRESS_BACK\"/>"
        "</Resources><Resources id=\"Game\"><SetDefaults idprefix=\"IMAGE_\"/>"
        "<Image path=\"bar.png\" id=\"MENU_CIRCLE_BIG\"/><Image path=\"bar.png\" id=\"MENU_CIRCLE_SMALL\"/>"
        "<Image path=\"bar.png\" id=\"MENU_FOUND\"/></Resources>");
    const TestSupport::WorkingDirectory folder(work.Folder());
    AppResources resources(&work.sounds);
    ASSERT_TRUE(resources.InitResources()) << resources.GetManager()->GetErrorText();
    // The three pictures count; the SetDefaults element does not.
    EXPECT_EQ(resources.CountGameResources(), 3);

    LoadProgress stopped;
    // Set before the thread starts, so the outcome does not depend on timing.
    std::atomic<bool> stop { true };
    EXPECT_FALSE(LoadGameOnAThread(resources, stopped, stop));
    EXPECT_EQ(stopped.done.load(), 1) << "one resource, then the stop request is seen";
    EXPECT_TRUE(boxes.Boxes().empty()) << "a stop is no error";

    // The same resources are loaded again after the stop, with a new counter.
    LoadProgress progress;
    stop = false;
    EXPECT_FALSE(LoadGameOnAThread(resources, progress, stop)) << "the profile frames are missing";
    // Both profile frames are missing, but loading ends at the first one, so there is one box.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
        "Image resource not found: IMAGE_PROFILE_FRAME_BIG (no such record in "
        "\"./localized/en/properties/resources.xml\")");
}

// The game itself, run from the build folder with its packs.
TEST_F(AppResourcesTest, TheGameLoadsItsStartUpGroupsFromThePacks)
{
    // The program writes its log below this folder, so the run leaves the user's own data alone.
    const std::string home = work.Folder() + "home";
    TestSupport::GameLaunch launch;
    launch.exe = QUORVIN_BINARY_DIR "/quorvin";
    launch.dataHome = home;
    const TestSupport::GameRun run = TestSupport::RunGameProcess(launch);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Read after the process has ended, when its log is complete.
    const std::string log = ReadFile(home + "/Quorvin/The Keeper's Clock/quorvin.log");
    // The same lines as for the staged folder: the packs must hold the same start-up groups.
    for (const char* line : { "Resource manifest \"./localized/en/properties/resources.xml\" read\n",
             "Resource group \"App.Init\" loaded: 30 resources\n",
             "Resource group \"Init\" loaded: 1 resources\n" })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\nin\n" << log;
    EXPECT_EQ(run.output.find("FATAL_ERROR"), std::string::npos) << run.output;
}

} // namespace
