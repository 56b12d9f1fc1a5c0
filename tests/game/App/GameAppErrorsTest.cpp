#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/core/Debug.h"
#include "velk/framework/resources/XmlParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

namespace {

using Plat::FakeMessageBox;
using TestSupport::ReadFile;
using TestSupport::ScopedLog;

// The application with its start's removal of an earlier list in reach.
class ErrorListApp : public GameApp {
public:
    using GameApp::RemoveEarlierErrorList;
};

class GameAppErrorsTest : public ::testing::Test {
protected:
    GameAppErrorsTest() { SetAppTitle("Error Test"); }
    ~GameAppErrorsTest() override { SetAppTitle(""); }

    std::string ErrorList() const { return ReadFile(log.Dir().Str() + "/error_list.txt"); }

    ScopedLog log;
    FakeMessageBox boxes;
};

TEST_F(GameAppErrorsTest, ReportsGoToTheListSeparatedByLineBreaksAndIntoBoxes)
{
    GameApp app;
    GameApp::ReportError("first", false);
    GameApp::ReportError("second\nline", false);
    GameApp::ReportError("third", false);

    EXPECT_EQ(ErrorList(), "first\nsecond\nline\nthird");
    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "first\n\n\n     Continue showing errors?");
    EXPECT_EQ(shown[0].caption, "Error Test");
    EXPECT_EQ(shown[0].buttons, Plat::MsgButtons::OkCancel);
    EXPECT_FALSE(app.IsShuttingDown());
}

TEST_F(GameAppErrorsTest, AFaultMetAgainIsReportedOnceAndEveryReportIsLogged)
{
    GameApp app;
    GameApp::ReportError("\"yard/ISpy.xml\": cut short", false);
    GameApp::ReportError("\"yard/ISpy.xml\": cut short", false); // the file read again
    GameApp::ReportError("\"yard/Puzzle.xml\": cut short", false);
    // The engine's own content faults come the same way.
    Tesk::LogContentError("anims/flight.xml: no frames");

    EXPECT_EQ(ErrorList(),
        "\"yard/ISpy.xml\": cut short\n\"yard/Puzzle.xml\": cut short\nanims/flight.xml: no frames");
    EXPECT_EQ(boxes.Boxes().size(), 3u);
    Debug::FlushTrace();
    Debug::FlushLog();
    const std::string logged = log.Content();
    EXPECT_NE(logged.find("Content error: \"yard/Puzzle.xml\": cut short"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Content error: anims/flight.xml: no frames"), std::string::npos) << logged;
}

TEST_F(GameAppErrorsTest, ANewRunReplacesTheListOnItsFirstReport)
{
    {
        GameApp app;
        GameApp::ReportError("old one", false);
        GameApp::ReportError("old two", false);
    }
    GameApp app;
    GameApp::ReportError("new", false);
    EXPECT_EQ(ErrorList(), "new");
}

// The game's start removes the list of an earlier run, so that a run without faults leaves none;
// a report this run made before (of a file read early) stays.
TEST_F(GameAppErrorsTest, TheStartRemovesAnEarlierRunsListButNotThisRunsReports)
{
    const std::filesystem::path list = log.Dir().Path() / "error_list.txt";
    log.Dir().Write("error_list.txt", "a fault of the last run, mended since");
    {
        ErrorListApp app;
        app.RemoveEarlierErrorList();
        EXPECT_FALSE(std::filesystem::exists(list));
    }
    log.Dir().Write("error_list.txt", "a fault of the last run, mended since");
    ErrorListApp app;
    GameApp::ReportError("met before the start", false);
    app.RemoveEarlierErrorList();
    EXPECT_EQ(ErrorList(), "met before the start");
}

// A text that a string table lacks shows as its key, and the key is listed once with the table's file.
TEST_F(GameAppErrorsTest, AKeyAStringTableLacksIsListedOnceWithTheFile)
{
    GameApp app;
    Fw::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(log.Dir().Write("common.str.xml", "<StringTable NotFoundString=\"[?] \"/>")));
    StringTable table;
    ASSERT_TRUE(table.Load(parser));
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(table.Get("STR_COMMON/HUD_TASKS"), "[?] STR_COMMON/HUD_TASKS");
    EXPECT_EQ(ErrorList(),
        "\"" + log.Dir().Str()
            + "/common.str.xml\": the string table has no text for the key \"STR_COMMON/HUD_TASKS\"; "
              "\"[?] STR_COMMON/HUD_TASKS\" is shown in its place");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(GameAppErrorsTest, AnswerOtherThanOkStopsTheBoxesButNotTheList)
{
    GameApp app;
    boxes.AnswerNext(Plat::kMsgCancel);
    GameApp::ReportError("one", false);
    GameApp::ReportError("two", false);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(ErrorList(), "one\ntwo");
}

// A game that cannot go on ends as one that could not start: with the start-up failure's exit code.
TEST_F(GameAppErrorsTest, QuitEndsTheGameAfterTheReport)
{
    GameApp app;
    GameApp::ReportError("fatal content", true);
    EXPECT_TRUE(app.IsShuttingDown());
    EXPECT_TRUE(app.IsStartUpFailed());
    EXPECT_EQ(ErrorList(), "fatal content");
}

TEST_F(GameAppErrorsTest, AnUnwritableListLosesTheTextButTheBoxStillShows)
{
    // A folder where the file should be: it cannot be opened for writing.
    std::filesystem::create_directory(log.Dir().Path() / "error_list.txt");
    GameApp app;
    GameApp::ReportError("lost", false);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(GameAppErrorsTest, WithoutAnApplicationTheTextOnlyGoesToTheLog)
{
    GameApp::ReportError("no app yet", false);
    Debug::FlushLog();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(std::filesystem::exists(log.Dir().Path() / "error_list.txt"));
    EXPECT_NE(log.Content().find("no app yet"), std::string::npos);
}

// A damaged picture may be loaded again and again, on the loading threads as on the main thread:
// it is reported once a run, and again in the next.
TEST_F(GameAppErrorsTest, ADamagedImageIsReportedOnceARunFromAnyThread)
{
    {
        GameApp app;
        auto report = [] {
            for (int i = 0; i < 20; ++i) {
                GameApp::ReportDamagedImage("a.jpg", "damaged", "a.jpg is damaged");
                GameApp::ReportDamagedImage("b.png", "damaged", "b.png is damaged");
            }
        };
        std::thread loader(report);
        report();
        loader.join();
        const std::string list = ErrorList();
        EXPECT_TRUE(
            list == "a.jpg is damaged\nb.png is damaged" || list == "b.png is damaged\na.jpg is damaged")
            << list;
        EXPECT_EQ(boxes.Boxes().size(), 2u);
    }
    GameApp app;
    GameApp::ReportDamagedImage("a.jpg", "damaged", "a.jpg is damaged");
    EXPECT_EQ(ErrorList(), "a.jpg is damaged");
}

// A caller that holds the loader's reports of a picture it reports in its own box takes the reason
// given for the picture's own file, however its path is spelled; the reports of other files tried
// for it (its alpha image) are logged, and no file of them is reported again in the run.
TEST_F(GameAppErrorsTest, AHeldPictureReportGivesItsReasonToTheCallerOnItsThread)
{
    GameApp app;
    std::string why;
    std::string none;
    std::thread loader([&] {
        GameErrors::HeldImageReports held;
        GameApp::ReportDamagedImage(
            "yard/shell_.png", "not a PNG file", "Can't load image \"yard/shell_.png\"");
        GameApp::ReportDamagedImage(
            "yard/Shell.png", "picture too large", "Can't load image \"yard/Shell.png\"");
        why = held.TakeAll("yard/shell.png");
        GameErrors::HeldImageReports nothingHeld;
        none = nothingHeld.TakeAll("yard/key.png");
    });
    loader.join();
    EXPECT_EQ(why, "picture too large");
    EXPECT_EQ(none, "");
    GameApp::ReportDamagedImage("yard/shell.png", "picture too large", "Can't load image \"yard/shell.png\"");
    GameApp::ReportDamagedImage("yard/shell_.png", "not a PNG file", "Can't load image \"yard/shell_.png\"");
    EXPECT_TRUE(boxes.Boxes().empty());
    Debug::FlushLog();
    EXPECT_NE(log.Content().find("Can't load image \"yard/shell_.png\""), std::string::npos) << log.Content();
}

TEST_F(GameAppErrorsTest, ReportsFromTwoThreadsKeepEachTextWhole)
{
    GameApp app;
    constexpr int kEach = 50;
    // Each text differs from the others (a text made again is reported once).
    auto report = [](char tag) {
        for (int i = 0; i < kEach; ++i) {
            GameApp::ReportError(std::string(20, tag) + " #" + std::to_string(100 + i) + ".", false);
        }
    };
    std::thread loader(report, 'a');
    report('b');
    loader.join();

    const std::string list = ErrorList();
    int lines = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = list.find('\n', start);
        const std::string line = list.substr(start, end == std::string::npos ? end : end - start);
        EXPECT_TRUE(
            line.starts_with(std::string(20, 'a') + " #") || line.starts_with(std::string(20, 'b') + " #"))
            << line;
        EXPECT_EQ(line.size(), 26u) << line;
        ++lines;
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    EXPECT_EQ(lines, 2 * kEach);
}

} // namespace
