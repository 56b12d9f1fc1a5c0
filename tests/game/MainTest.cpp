#include "support/GameProcess.h"
#include "support/GoldenImage.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include "velk/_tesk/vfs/PakBuilder.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::ExpectInOrder;
using TestSupport::ReadFile;
using TestSupport::TempDir;

constexpr const char* kTitle = "The Keeper's Clock"; // the demo's AppTitle

using TestSupport::GameRun;

struct RunSetup {
    std::vector<std::string> args;
    std::string dataHome;
    std::string workDir; // empty: the test's own
    std::string exe = QUORVIN_BINARY_DIR "/quorvin";
};

TestSupport::GameLaunch Launch(const RunSetup& setup)
{
    TestSupport::GameLaunch launch;
    launch.exe = setup.exe;
    launch.args = setup.args;
    launch.dataHome = setup.dataHome;
    launch.workDir = setup.workDir;
    return launch;
}

// Runs the game headless with its data home in setup.dataHome and message boxes answered OK; a run
// that gets through start-up is ended with SIGTERM once its loading is over.
GameRun RunGame(const RunSetup& setup)
{
    return TestSupport::RunGameProcess(Launch(setup));
}

GameRun RunGame(const std::vector<std::string>& args, const std::string& dataHome)
{
    return RunGame(RunSetup { args, dataHome, {} });
}

std::string TitleLog(const TempDir& home, const std::string& title = kTitle)
{
    return ReadFile((home.Path() / "Quorvin" / title / "quorvin.log").string());
}

// A copy of the game in a folder of its own, so that a test can take its packs away or damage them.
class GameCopy {
public:
    GameCopy()
    {
        for (const char* file : { "quorvin", "data.pak", "localized.pak", "main.pak" })
            fs::copy_file(fs::path(QUORVIN_BINARY_DIR) / file, mDir.Path() / file);
    }
    std::string Exe() const { return (mDir.Path() / "quorvin").string(); }
    const TempDir& Dir() const { return mDir; }

private:
    TempDir mDir;
};

// The demo packed again from its staged files with one file replaced, into the data.pak of a folder
// of its own: the game started in that folder takes it before the data.pak beside the game.
class RepackedDemo {
public:
    RepackedDemo(const std::string& file, const std::string& text)
    {
        std::error_code error;
        fs::copy(fs::path(QUORVIN_BINARY_DIR) / "data" / "demo-staged", mSources.Path(),
            fs::copy_options::recursive, error);
        if (error) {
            mError = "the staged demo cannot be copied: " + error.message();
            return;
        }
        std::ofstream(mSources.Path() / file, std::ios::binary | std::ios::trunc) << text;
        VFS::PakOptions options;
        options.exclude = { "main", "localized" };
        options.password = ReadFile(QUORVIN_BINARY_DIR "/data/private/pak-password");
        VFS::BuildPak(mSources.Str(), (mGame.Path() / "data.pak").string(), options, mError);
    }
    std::string Folder() const { return mGame.Str(); }
    // Empty when the pack was made.
    const std::string& Error() const { return mError; }

private:
    TempDir mSources;
    TempDir mGame;
    std::string mError;
};

// A working folder whose developer properties (read on top of the game's) give the task list no
// line: the player who starts the lighthouse gets a content error.
class BrokenTaskList {
public:
    BrokenTaskList()
    {
        mDir.Write("properties/properties.dev.xml",
            R"(<App.Properties><Props><TaskList_MaxNumLines int="0"/></Props></App.Properties>)");
    }
    std::string Str() const { return mDir.Str(); }

private:
    TempDir mDir;
};

// Starts the game in the broken task list's folder with a frame script that presses the main menu's
// Play button.
TestSupport::StartedGame StartTheLighthouse(TestSupport::GameLaunch& launch, const BrokenTaskList& work,
    const TempDir& home, const TempDir& shots, std::vector<std::string> env)
{
    std::ofstream(shots.Path() / "script.txt") << TestSupport::kFirstStartScript;
    launch = Launch({ {}, home.Str(), work.Str() });
    launch.env = std::move(env);
    launch.env.push_back("QUORVIN_FRAME_SHOTS=" + shots.Str());
    return TestSupport::StartGameProcess(launch, shots.Str() + "/out.txt");
}

bool WaitForFile(const fs::path& file, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs && !fs::exists(file); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(file);
}

bool WaitForFileHolding(const fs::path& file, const std::string& part, int timeoutMs)
{
    const auto holds = [&] { return ReadFile(file.string()).find(part) != std::string::npos; };
    for (int waited = 0; waited < timeoutMs && !holds(); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return holds();
}

// An X server of its own for one test (Xvfb, without a window manager), ended with the test.
class VirtualScreen {
public:
    VirtualScreen()
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        mPid = fork();
        if (mPid == 0) {
            close(pipeFds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(pipeFds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        // Xvfb writes the display number once it accepts clients, then a line end in a write of
        // its own. The whole line is read before the pipe closes: a server whose line end finds
        // the pipe closed ends at once, and the game then finds no display.
        std::string number;
        char c = 0;
        while (mPid > 0 && number.size() < 16 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeFds[0]);
        if (c == '\n' && !number.empty())
            mDisplay = ":" + number;
    }
    ~VirtualScreen()
    {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // ":n", or empty when the server did not start.
    const std::string& Display() const { return mDisplay; }

    // The names of the windows on the screen, as the window tree lists them.
    std::string WindowTree() const
    {
        std::string tree;
        if (FILE* list = popen(("xwininfo -root -tree -display " + mDisplay + " 2>&1").c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, list)) > 0;)
                tree.append(buffer, n);
            pclose(list);
        }
        return tree;
    }

private:
    pid_t mPid = -1;
    std::string mDisplay;
};

int CountMatches(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A normal headless run: the packs and the properties are read, the log moves into the title's
// folder, the window opens, the players are read, the menu music is ready, the application loads
// its resources on the loading thread and runs until SIGTERM (or SIGINT) asks it to end; teardown
// runs in reverse order and the exit code is 0.
TEST(MainTest, HeadlessRunStartsLoadsAndEndsWhenAsked)
{
    TempDir home;
    home.Write("Quorvin/The Keeper's Clock/quorvin.log", "left over from the last run\n");
    home.Write("Quorvin/The Keeper's Clock/error_list.txt", "a fault of the last run, mended since");
    const GameRun run = RunGame({}, home.Str());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(home.Path() / "Quorvin" / kTitle / "error_list.txt"))
        << "a run that finds no fault leaves no list";
    const std::string log = TitleLog(home);
    EXPECT_EQ(log.find("left over"), std::string::npos) << "the log is made afresh";
    EXPECT_EQ(ReadFile((home.Path() / "Quorvin" / kTitle / "quorvin.log.1").string()),
        "left over from the last run\n")
        << "the last run's log is kept beside it";
    ExpectInOrder(log,
        { "Language \"en\", localized files in ./localized/en/\n",
            "Properties file \"properties/properties.xml\"\n",
            "Title \"The Keeper's Clock\", user data in " + home.Str() + "/Quorvin/The Keeper's Clock/\n",
            "Resource group \"Init\" loaded", " players in \"Profiles.xml\"\n",
            "Menu music \"music/menu.ogg\" loaded\n", "Start-up loading: ", "Script API registered\n",
            "Start-up loading done\n", "Asked by a signal to end: the main window closes\n",
            "The main window was closed: the program ends\n", "Application object destroyed\n",
            "Script host destroyed\n" });
    EXPECT_FALSE(fs::exists(home.Path() / "Quorvin" / "quorvin.log")) << "moved into the title's folder";
    EXPECT_TRUE(run.signalled);

    TempDir interrupted;
    TestSupport::GameLaunch launch = Launch({ {}, interrupted.Str(), {} });
    launch.stopSignal = SIGINT;
    const GameRun stopped = TestSupport::RunGameProcess(launch);
    EXPECT_EQ(stopped.exitCode, 0) << stopped.output;
    EXPECT_TRUE(stopped.signalled);
}

// The screens a player sees first, read back from the drawn frames: the publisher's logo clip
// held on its last frame, the maker's logo scene once the white cover has faded, and the main menu
// (asking a first player for a name) once the title screen has gone.
TEST(MainTest, TitleScreenThenTheMainMenu)
{
    TempDir home;
    TempDir shots;
    TestSupport::GameLaunch launch = Launch({ {}, home.Str(), {} });
    launch.env = { "QUORVIN_FRAME_SHOTS=" + shots.Str() };
    const TestSupport::StartedGame game = TestSupport::StartGameProcess(launch, shots.Str() + "/out.txt");
    for (int i = 0; i < 6000 && !TestSupport::GameLogHolds(launch, "Frame shot \"main-menu\""); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(game.pid, SIGTERM);
    EXPECT_EQ(TestSupport::WaitForGame(game.pid, 60000), 0) << ReadFile(game.outFile);
    const std::string log = TitleLog(home);
    ExpectInOrder(log,
        { "Frame shot \"title-logo\" written", "Frame shot \"title-scene\" written",
            "Frame shot \"main-menu\" written" });
    EXPECT_NE(log.find("Start-up loading done\n"), std::string::npos) << log;
    for (const char* moment : { "title-logo", "title-scene", "main-menu" }) {
        const std::string png = ReadFile(shots.Path() / (std::string(moment) + ".png"));
        ASSERT_FALSE(png.empty()) << moment;
        const std::vector<std::uint8_t> bytes(png.begin(), png.end());
        boost::intrusive_ptr<Fw::MemoryImage> picture(new Fw::MemoryImage);
        std::string error;
        ASSERT_TRUE(ImageLib::DecodePNG(bytes.data(), bytes.size(), *picture, error))
            << moment << ": " << error;
        // Video decoding and GPU filtering may move a few levels; a wrong screen moves most pixels.
        TestSupport::ExpectNearGolden(
            *picture, std::string("title/") + moment + ".png", 12, 1024 * 768 / 100);
    }
}

// A crash of the running game leaves its report in crash.txt of the title's user-data folder,
// with the run block of the game as it runs: a new player plays in full screen.
TEST(MainTest, ACrashLeavesItsReportInTheUserDataFolder)
{
    TempDir home;
    TempDir scratch;
    const TestSupport::GameLaunch launch = Launch({ {}, home.Str(), {} });
    const TestSupport::StartedGame game = TestSupport::StartGameProcess(launch, scratch.Str() + "/out.txt");
    for (int i = 0; i < 6000 && !TestSupport::GameLogHolds(launch, "Start-up loading done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The fault on the main thread, where the game's own code runs.
    syscall(SYS_tgkill, game.pid, game.pid, SIGSEGV);
    EXPECT_EQ(TestSupport::WaitForGame(game.pid, 60000), -1) << "ended by the fault";
    const std::string output = ReadFile(game.outFile);
    const std::string report = ReadFile((home.Path() / "Quorvin" / kTitle / "crash.txt").string());
    EXPECT_EQ(report.rfind("Exception: Access Violation", 0), 0u) << output;
    EXPECT_NE(report.find("\r\nProduct: The Keeper's Clock\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nFullscreen: Yes\r\n"), std::string::npos) << report;
    const std::string log = TitleLog(home);
    EXPECT_TRUE(log.ends_with("\nThe program crashed with signal 11; the report goes to " + home.Str()
        + "/Quorvin/" + kTitle + "/crash.txt\n"))
        << log;
    EXPECT_NE(output.find("\"Fatal Error!\" (not shown, answered ok):\nAn unexpected error has occured!"),
        std::string::npos)
        << output;
}

// A content error goes to error_list.txt in the title's user-data folder and into a box.
TEST(MainTest, AContentErrorIsListedAndShown)
{
    const BrokenTaskList work;
    TempDir home;
    home.Write("Quorvin/The Keeper's Clock/error_list.txt", "a fault of the last run, mended since");
    TempDir shots;
    TestSupport::GameLaunch launch;
    const TestSupport::StartedGame game = StartTheLighthouse(launch, work, home, shots, {});
    const fs::path list = home.Path() / "Quorvin" / kTitle / "error_list.txt";
    EXPECT_TRUE(WaitForFileHolding(list, "TaskList", 90000)) << TitleLog(home);
    for (int i = 0; i < 3000 && !TestSupport::GameLogHolds(launch, "Location \"lighthouse\" shown"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(game.pid, SIGTERM);
    EXPECT_EQ(TestSupport::WaitForGame(game.pid, 60000), 0) << ReadFile(game.outFile);
    const std::string text = "The application properties: TaskList_MaxNumLines is 0; the task list needs at "
                             "least 1 and uses 1";
    const std::string errors = ReadFile(list.string());
    EXPECT_NE(errors.find(text), std::string::npos) << errors;
    EXPECT_EQ(errors.find("mended since"), std::string::npos) << "the list holds this run's faults only";
    const std::string output = ReadFile(game.outFile);
    EXPECT_NE(output.find("\"The Keeper's Clock\" (not shown, answered ok):\n" + text
                  + "\n\n\n     Continue showing errors?"),
        std::string::npos)
        << output;
}

// On a desktop that shows the box (an X server without a window manager, where the box takes no
// input), a stop request still ends the game at once, with the exit code of any stop request.
TEST(MainTest, AStopRequestEndsTheGameWhileABoxIsUp)
{
    const VirtualScreen screen;
    ASSERT_FALSE(screen.Display().empty()) << "Xvfb did not start (scripts/install-deps.sh installs it)";
    const BrokenTaskList work;
    TempDir home;
    TempDir shots;
    TestSupport::GameLaunch launch;
    // No box policy: the box really shows.
    const TestSupport::StartedGame game = StartTheLighthouse(launch, work, home, shots,
        { "QUORVIN_MSGBOX=", "SDL_VIDEODRIVER=x11", "DISPLAY=" + screen.Display() });
    const fs::path list = home.Path() / "Quorvin" / kTitle / "error_list.txt";
    ASSERT_TRUE(WaitForFile(list, 90000)) << TitleLog(home) << ReadFile(game.outFile);
    // The box is a second window with the game's title.
    std::string windows;
    for (int i = 0; i < 1000 && CountMatches(windows, "\"The Keeper's Clock\"") < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        windows = screen.WindowTree();
    }
    EXPECT_GE(CountMatches(windows, "\"The Keeper's Clock\""), 2) << windows;
    // The box closes at once (its line below); the game's teardown after it is slow in a sanitizer
    // build on a busy machine, so the wait is as long as for any other end of the game.
    kill(game.pid, SIGTERM);
    EXPECT_EQ(TestSupport::WaitForGame(game.pid, 60000), 0) << ReadFile(game.outFile);
    EXPECT_NE(ReadFile(game.outFile).find("(closed: the program is asked to end, answered ok):\n"),
        std::string::npos)
        << ReadFile(game.outFile);
    EXPECT_LT(CountMatches(screen.WindowTree(), "\"The Keeper's Clock\""), 1) << "no box is left behind";
}

// A display that cannot be opened: the display's error in a message box and exit code 1.
TEST(MainTest, NoDisplay)
{
    TempDir home;
    TestSupport::GameLaunch launch = Launch({ {}, home.Str(), {} });
    launch.env = { "SDL_VIDEODRIVER=no-such-driver" };
    const GameRun run = TestSupport::RunGameProcess(launch);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(
        run.output.find("\"The Keeper's Clock\" (not shown, answered ok):\nFailed to initialize Direct3D: "),
        std::string::npos)
        << run.output;
    EXPECT_FALSE(run.signalled);
}

// Started with no display and no driver asked for, SDL falls back to a window nobody sees: the game
// runs, and says in one line what is missing and how to run it headless. A run that asks for the
// offscreen driver itself hears nothing of it.
TEST(MainTest, NoDisplayFoundIsSaidInOneLine)
{
    TempDir home;
    TestSupport::GameLaunch launch = Launch({ {}, home.Str(), {} });
    launch.env = { "SDL_VIDEODRIVER=", "DISPLAY=", "WAYLAND_DISPLAY=" };
    const GameRun run = TestSupport::RunGameProcess(launch);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.signalled);
    EXPECT_NE(
        run.output.find("No display (DISPLAY is unset, WAYLAND_DISPLAY is unset): the game runs in a window "
                        "nobody sees. To run it headless, as the README says: SDL_VIDEODRIVER=offscreen "
                        "SDL_AUDIODRIVER=dummy QUORVIN_MSGBOX=ok ./quorvin\n"),
        std::string::npos)
        << run.output;

    TempDir asked;
    const GameRun headless = RunGame({}, asked.Str());
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_EQ(headless.output.find("No display"), std::string::npos) << headless.output;
}

// A second copy of the game asks the first to come to the front and ends with code 0; the first
// runs on.
TEST(MainTest, SingleInstance)
{
    TempDir home;
    TempDir scratch;
    TestSupport::GameLaunch launch = Launch({ {}, home.Str(), {} });
    const TestSupport::StartedGame first
        = TestSupport::StartGameProcess(launch, scratch.Str() + "/first.txt");
    for (int i = 0; i < 6000 && !TestSupport::GameLogHolds(launch, "Start-up loading "); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    launch.stopSignal = 0;
    const GameRun second = TestSupport::RunGameProcess(launch);
    EXPECT_EQ(second.exitCode, 0) << second.output;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(first.pid, SIGTERM);
    EXPECT_EQ(TestSupport::WaitForGame(first.pid, 60000), 0) << ReadFile(first.outFile);
    const std::string log = TitleLog(home);
    EXPECT_NE(log.find("Another copy of the program asked this one to come to the front"), std::string::npos)
        << log;
}

// The start-up loading thread reads the demo's settings, game structure and location after the
// group "Game", and logs what it read once.
TEST(MainTest, StartUpReadsTheGameStructure)
{
    TempDir home;
    const GameRun run = RunGame({}, home.Str());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string log = TitleLog(home);
    ExpectInOrder(log,
        { "Resource group \"Game\" loaded", "Settings: HintFillUpTime = 45, 90\n",
            "Game step 1: cut-scene \"PX_intro\"\n", "Game step 2: location \"lighthouse\"\n",
            "Location \"lighthouse\" level \"lamp_room\": normal, ambient list \"lamp\"\n",
            "Start-up loading done\n" });
    const std::size_t first = log.find("Game step 1:");
    EXPECT_EQ(log.find("Game step 1:", first + 1), std::string::npos) << "logged once";
}

// A game structure damaged by a cut is named to the player once, with its line and what is wrong, in
// error_list.txt and in a box. Cut inside its opening comment it holds no step, and the game ends
// with the start-up failure's code; cut after the lighthouse, the game goes on with what it read.
TEST(MainTest, ADamagedGameStructureIsNamedToThePlayer)
{
    const std::string whole = ReadFile(QUORVIN_BINARY_DIR "/data/demo-staged/locations/GameStructure.xml");
    const std::size_t ending = whole.find("    <Parallax path=\"PX_ending\"");
    ASSERT_NE(ending, std::string::npos) << whole;
    const struct {
        const char* name;
        std::string text;
        int exitCode;
        std::string fault;
        const char* consequence;
    } cases[] = {
        { "cut at half", whole.substr(0, whole.size() / 2), 3,
            "not well-formed XML at line 3 (Unexpected End of File (the comment opened on line 2 is not "
            "closed)): the rest of the file is ignored",
            "The game cannot start without its steps." },
        { "cut before the ending", whole.substr(0, ending), 0,
            "ends at line 8 inside the element GameStructure: the file is cut short, what came after the "
            "cut is missing",
            "The game goes on with the steps read before the fault." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RepackedDemo demo("locations/GameStructure.xml", c.text);
        ASSERT_EQ(demo.Error(), "");
        TempDir home;
        TempDir scratch;
        TestSupport::GameLaunch launch = Launch({ {}, home.Str(), demo.Folder() });
        const TestSupport::StartedGame game
            = TestSupport::StartGameProcess(launch, scratch.Str() + "/out.txt");
        for (int i = 0; i < 6000 && !TestSupport::GameLogHolds(launch, "Start-up loading done")
             && !TestSupport::GameLogHolds(launch, "Start-up loading failed");
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (c.exitCode == 0)
            kill(game.pid, SIGTERM);
        EXPECT_EQ(TestSupport::WaitForGame(game.pid, 60000), c.exitCode) << ReadFile(game.outFile);
        const std::string text = "\"./locations/GameStructure.xml\": " + c.fault + "\n" + c.consequence;
        const std::string errors = ReadFile((home.Path() / "Quorvin" / kTitle / "error_list.txt").string());
        EXPECT_EQ(errors, text);
        const std::string output = ReadFile(game.outFile);
        EXPECT_EQ(CountMatches(output, "Message box \""), 1) << output;
        EXPECT_NE(output.find("\"The Keeper's Clock\" (not shown, answered ok):\n" + text), std::string::npos)
            << output;
        EXPECT_EQ(CountMatches(TitleLog(home), c.fault), 1) << TitleLog(home);
    }
}

// A player's file damaged (no longer XML) is set aside with a box; the new player the first start
// then asks for gets a file and a folder of their own and plays into the lighthouse, whose first
// start clears that player's photos: the set-aside file and the photos of its player stay.
TEST(MainTest, ANewPlayerLeavesTheFolderOfADamagedOneAlone)
{
    TempDir home;
    TempDir shots;
    const std::string data = "Quorvin/" + std::string(kTitle) + "/";
    home.Write(data + "Profiles.xml",
        "<?xml version=\"1.0\" encoding=\"ascii\" ?>\n<Profiles>\n    <Version>41</Version>\n"
        "    <CurrentName>Old</CurrentName>\n    <Profiles size=\"1\">\n"
        "        <Name Name=\"Old\" Path=\"0\" />\n    </Profiles>\n</Profiles>\n");
    const std::string damaged
        = "<?xml version=\"1.0\" encoding=\"ascii\" ?>\n<Profile>\n" + std::string(200, ' ');
    home.Write(data + "0.xml", damaged);
    home.Write(data + "0/photo_1.png", "the old player's photo");
    home.Write(data + "0/thumbs/photo_1.png", "the old player's thumbnail");
    std::ofstream(shots.Path() / "script.txt") << TestSupport::kFirstStartScript;
    TestSupport::GameLaunch launch = Launch({ {}, home.Str(), {} });
    launch.env = { "QUORVIN_FRAME_SHOTS=" + shots.Str() };
    const TestSupport::StartedGame game = TestSupport::StartGameProcess(launch, shots.Str() + "/out.txt");
    for (int i = 0; i < 9000 && !TestSupport::GameLogHolds(launch, "Location \"lighthouse\" shown"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(game.pid, SIGTERM);
    EXPECT_EQ(TestSupport::WaitForGame(game.pid, 60000), 0) << ReadFile(game.outFile);
    const std::string output = ReadFile(game.outFile);
    EXPECT_EQ(CountMatches(output, "Message box \""), 1) << output;
    EXPECT_NE(output.find("The profile 'Old' is corrupted and cannot be played."), std::string::npos)
        << output;
    const fs::path folder = home.Path() / data;
    EXPECT_EQ(ReadFile((folder / "0.xml.bad").string()), damaged);
    EXPECT_EQ(ReadFile((folder / "0/photo_1.png").string()), "the old player's photo");
    EXPECT_EQ(ReadFile((folder / "0/thumbs/photo_1.png").string()), "the old player's thumbnail");
    EXPECT_FALSE(fs::exists(folder / "0.xml"));
    EXPECT_NE(ReadFile((folder / "Profiles.xml").string()).find("<Name Name=\"Anna\" Path=\"1\" />"),
        std::string::npos)
        << ReadFile((folder / "Profiles.xml").string());
    EXPECT_NE(ReadFile((folder / "1.xml").string()).find("<Name>Anna</Name>"), std::string::npos);
}

TEST(MainTest, CommandLine)
{
    TempDir start;
    const std::string startDir = fs::canonical(start.Path()).string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string logged; // a line the log holds
    } cases[] = {
        { { "-ard=cwd" }, 0, "" },
        { { "-ARD=CWD" }, 0, "" },
        { { "-chdir=" + startDir }, 0, "Working directory: " + startDir + "\n" },
        { { "-chdir=" }, 0, "" },
        { { "-CHDIR=/tmp" }, 3, "Invalid command line parameter: -CHDIR=/tmp\n" },
        { { "-ard=cwd", "-x", "-y" }, 3, "Invalid command line parameter: -x\n" },
        { { "data.pak" }, 3, "Invalid command line parameter: data.pak\n" },
    };
    for (const Case& c : cases) {
        TempDir home;
        const GameRun run = RunGame(c.args, home.Str());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0] << "\n" << run.output;
        const std::string log = TitleLog(home);
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.args[0] << "\n" << log;
        if (c.exitCode != 0) {
            EXPECT_NE(run.output.find("\"The Keeper's Clock\" (not shown, answered ok):\n" + c.logged),
                std::string::npos)
                << run.output;
            // A failed initialisation registers no script API and runs no loop, and still tears down.
            EXPECT_EQ(log.find("Script API registered"), std::string::npos) << log;
            EXPECT_EQ(log.find("Start-up loading done"), std::string::npos) << log;
            ExpectInOrder(log, { c.logged, "Application object destroyed\n", "Script host destroyed\n" });
            EXPECT_EQ(log.find("parameter: -y"), std::string::npos) << "nothing after the first bad argument";
        }
    }
}

// The pack with comment (at most 65535 bytes) as its zip comment.
std::string WithZipComment(std::string pack, const std::string& comment)
{
    pack[pack.size() - 2] = static_cast<char>(comment.size() & 0xff);
    pack[pack.size() - 1] = static_cast<char>(comment.size() >> 8);
    return pack + comment;
}

// Every file and folder under root, relative to it, in order.
std::vector<std::string> TreeOf(const fs::path& root)
{
    std::vector<std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        tree.push_back(fs::relative(entry.path(), root).string());
    std::sort(tree.begin(), tree.end());
    return tree;
}

// The pack with 64 bytes flipped in the middle of its directory.
std::string WithDirectoryFlipped(std::string pack)
{
    const std::size_t middle = (pack.find("PK\1\2") + pack.rfind("PK\5\6")) / 2 - 32;
    for (std::size_t i = middle; i < middle + 64; ++i)
        pack[i] = static_cast<char>(~pack[i]);
    return pack;
}

// The pack with 16 bytes flipped in the data of its entry `name` (past an encryption header).
std::string WithDataFlipped(std::string pack, const std::string& name)
{
    const std::size_t header = pack.find(name) - 30;
    const std::size_t extra
        = static_cast<unsigned char>(pack[header + 28]) | static_cast<unsigned char>(pack[header + 29]) << 8;
    const std::size_t data = header + 30 + name.size() + extra + 20;
    for (std::size_t i = data; i < data + 16; ++i)
        pack[i] = static_cast<char>(~pack[i]);
    return pack;
}

// A pack that is missing or damaged in any way is named to the player in one box captioned with
// the maker's name (the title is not known), and start-up ends with code 3. Nothing but the log
// is written: no folder is made for a title the game could not read.
TEST(MainTest, MissingOrDamagedPacks)
{
    const std::string emptyEndRecord = std::string("PK\5\6") + std::string(18, '\0');
    const std::string properties = "properties/properties.xml";
    const struct {
        const char* name;
        const char* pack;
        std::function<std::string(const std::string&)> damage; // null: removed
        std::string box; // how the box's text begins
    } cases[] = {
        { "no data.pak", "data.pak", nullptr,
            "The game's data file \"data.pak\" is missing: \"properties/properties.xml\" cannot be read." },
        { "no localized.pak", "localized.pak", nullptr,
            "The game's data file \"localized.pak\" is missing: " },
        { "data.pak no pack at all", "data.pak", [](const std::string&) { return std::string(4096, 'x'); },
            "The pack \"data.pak\" is damaged: it is cut short or is no pack at all" },
        { "data.pak cut short", "data.pak",
            [](const std::string& pack) { return pack.substr(0, pack.size() / 2); },
            "The pack \"data.pak\" is damaged: it is cut short or is no pack at all" },
        { "data.pak empty", "data.pak", [](const std::string&) { return std::string(); },
            "The pack \"data.pak\" is damaged: it is cut short or is no pack at all" },
        { "data.pak whose comment ends in an end record of no entry", "data.pak",
            [&](const std::string& pack) { return WithZipComment(pack, "a comment " + emptyEndRecord); },
            "The pack \"data.pak\" is damaged: its directory lists no entry. Install the game again to "
            "replace it." },
        { "data.pak directory flipped", "data.pak", WithDirectoryFlipped,
            "The pack \"data.pak\" is damaged: its directory breaks after " },
        { "data.pak data flipped", "data.pak",
            [&](const std::string& pack) { return WithDataFlipped(pack, properties); },
            "The pack \"data.pak\" is damaged: \"properties/properties.xml\" in it fails its check (" },
        { "data.pak of another password", "data.pak",
            [&](const std::string&) {
                TempDir sources;
                sources.Write(properties, ReadFile(QUORVIN_BINARY_DIR "/data/demo-staged/" + properties));
                TempDir out;
                VFS::PakOptions options;
                options.password = "Not-The-Password.19";
                std::string error;
                EXPECT_TRUE(VFS::BuildPak(sources.Str(), out.Str() + "/data.pak", options, error)) << error;
                return ReadFile(out.Str() + "/data.pak");
            },
            "The pack \"data.pak\" is damaged: \"properties/properties.xml\" fails its check (the pack's "
            "password does not open it)" },
        { "localized.pak directory flipped", "localized.pak", WithDirectoryFlipped,
            "The pack \"localized.pak\" is damaged: its directory breaks after " },
        { "localized.pak cut short", "localized.pak",
            [](const std::string& pack) { return pack.substr(0, pack.size() / 2); },
            "The pack \"localized.pak\" is damaged: it is cut short or is no pack at all" },
    };
    for (const auto& c : cases) {
        const GameCopy game;
        const fs::path pack = game.Dir().Path() / c.pack;
        const std::string bytes = ReadFile(pack.string());
        fs::remove(pack);
        if (c.damage)
            game.Dir().Write(c.pack, c.damage(bytes));
        TempDir home;
        const GameRun run = RunGame(RunSetup { {}, home.Str(), game.Dir().Str(), game.Exe() });
        EXPECT_EQ(run.exitCode, 3) << c.name << "\n" << run.output;
        EXPECT_NE(
            run.output.find("Message box \"Quorvin\" (not shown, answered ok):\n" + c.box), std::string::npos)
            << c.name << "\n"
            << run.output;
        EXPECT_EQ(CountMatches(run.output, "Message box \""), 1) << c.name << "\n" << run.output;
        EXPECT_EQ(TreeOf(home.Path()), (std::vector<std::string> { "Quorvin", "Quorvin/quorvin.log" }))
            << c.name;
        const std::string log = ReadFile((home.Path() / "Quorvin" / "quorvin.log").string());
        EXPECT_EQ(CountMatches(log, c.box), 1) << c.name << ": logged once\n" << log;
    }
}

// A damaged main.pak (the program's cursors and sounds) is a content error naming it, and the game
// plays on with what it could read.
TEST(MainTest, ADamagedMainPakIsNamedAndTheGamePlaysOn)
{
    const GameCopy game;
    const fs::path pack = game.Dir().Path() / "main.pak";
    game.Dir().Write("main.pak", WithDirectoryFlipped(ReadFile(pack.string())));
    TempDir home;
    const GameRun run = RunGame(RunSetup { {}, home.Str(), game.Dir().Str(), game.Exe() });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountMatches(run.output, "Message box \""), 1) << run.output;
    EXPECT_NE(run.output.find("\"The Keeper's Clock\" (not shown, answered ok):\nThe pack \"main.pak\" is "
                              "damaged: its directory breaks after "),
        std::string::npos)
        << run.output;
    EXPECT_NE(TitleLog(home).find("Start-up loading done\n"), std::string::npos) << TitleLog(home);
}

// The pack with 64 bytes inverted in the middle of the data of its entry `name`, whose local header
// stays as it was.
std::string WithEntryDamaged(std::string pack, const std::string& name)
{
    const auto number = [&](std::size_t at, int bytes) {
        std::size_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(pack[at + std::size_t(i)]);
        return value;
    };
    for (std::size_t header = pack.find("PK\3\4"); header != std::string::npos;
         header = pack.find("PK\3\4", header + 4)) {
        const std::size_t nameLength = number(header + 26, 2);
        if (pack.compare(header + 30, nameLength, name) != 0)
            continue;
        const std::size_t size = number(header + 18, 4);
        const std::size_t data = header + 30 + nameLength + number(header + 28, 2);
        // Past an encryption header of 12 bytes.
        const std::size_t from = data + std::max<std::size_t>(12, size / 2 - 32);
        for (std::size_t i = from; i < std::min(from + 64, data + size); ++i)
            pack[i] = static_cast<char>(~pack[i]);
        return pack;
    }
    ADD_FAILURE() << "no entry " << name;
    return pack;
}

// Damages the entries of each pack of the game copy.
void DamageEntries(const GameCopy& game, const std::map<std::string, std::vector<std::string>>& entries)
{
    for (const auto& [pack, names] : entries) {
        std::string bytes = ReadFile((game.Dir().Path() / pack).string());
        for (const std::string& name : names)
            bytes = WithEntryDamaged(bytes, name);
        game.Dir().Write(pack, bytes);
    }
}

// A pack that is there but cannot be read is named with the system's reason, in one box: start-up
// ends without data.pak or localized.pak, and the game plays on without main.pak. A folder in the
// pack's place cannot be read by anyone; a file without read permission stops all but the
// super-user.
TEST(MainTest, APackThatCannotBeReadIsNamedWithTheSystemsReason)
{
    struct Case {
        const char* pack;
        bool folder;
        const char* reason;
        int exitCode;
        const char* caption;
    };
    std::vector<Case> cases { { "data.pak", true, "Is a directory", 3, "Quorvin" },
        { "localized.pak", true, "Is a directory", 3, "Quorvin" },
        { "main.pak", true, "Is a directory", 0, kTitle } };
    if (geteuid() != 0)
        cases.push_back({ "data.pak", false, "Permission denied", 3, "Quorvin" });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + ": " + c.reason);
        const GameCopy game;
        const fs::path pack = game.Dir().Path() / c.pack;
        if (c.folder) {
            fs::remove(pack);
            fs::create_directory(pack);
        } else {
            fs::permissions(pack, fs::perms::none);
        }
        TempDir home;
        const GameRun run = RunGame(RunSetup { {}, home.Str(), game.Dir().Str(), game.Exe() });
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_EQ(CountMatches(run.output, "Message box \""), 1) << run.output;
        EXPECT_NE(run.output.find("Message box \"" + std::string(c.caption)
                      + "\" (not shown, answered ok):\nThe pack \"" + c.pack + "\" ("
                      + fs::canonical(pack).string() + ") cannot be read: " + c.reason
                      + ". Let the player's account read it, or install the game again.\n"),
            std::string::npos)
            << run.output;
    }
}

// A file that a reader cannot read because its entry in a pack is damaged is one report in the
// reader's words: the file is damaged in that pack (never missing), what that costs the player and
// what to do, in one box. A file start-up cannot do without ends it (exit 3) with that box; a
// cursor picture leaves the system's pointer, and the game plays on.
TEST(MainTest, ADamagedFileOfAPackIsOneBoxNamingThePack)
{
    const struct {
        const char* reader;
        const char* pack;
        const char* entry;
        int exitCode;
        std::vector<std::string> box; // parts of the box's text, in order
    } cases[] = {
        { "font", "data.pak", "fonts/menu_name.png", 3,
            { "Failed to load font: fonts/menu_name.txt. The game cannot go on.\nFont descriptor "
              "'fonts/menu_name.txt', line ",
                ": Failed to Load Image \"fonts/menu_name.png\": the file is damaged in data.pak. Install "
                "the "
                "game again to replace the pack \"data.pak\"." } },
        { "string table", "localized.pak", "localized/en/strings/common.str.xml", 3,
            { "String Table file is damaged in localized.pak: ./localized/en/strings/common.str.xml. The "
              "game "
              "cannot go on.\nThe pack \"localized.pak\" is damaged: \"localized/en/strings/common.str.xml\" "
              "in "
              "it fails its check (",
                "). Install the game again to replace it." } },
        { "picture", "main.pak", "cursors/130.png", 0,
            { "The pointer picture \"cursors/130.png\": the file is damaged in main.pak: the system's pointer stands "
              "in "
              "for it. Install the game again to replace the pack \"main.pak\"." } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        const GameCopy game;
        DamageEntries(game, { { c.pack, { c.entry } } });
        TempDir home;
        const GameRun run = RunGame(RunSetup { {}, home.Str(), game.Dir().Str(), game.Exe() });
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_EQ(CountMatches(run.output, "Message box \""), 1) << run.output;
        const std::size_t box = run.output.find("(not shown, answered ok):\n");
        ASSERT_NE(box, std::string::npos) << run.output;
        ExpectInOrder(run.output.substr(box), c.box);
        EXPECT_EQ(run.output.find("missing"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("not found"), std::string::npos) << run.output;
        // The report is in the run's list of content errors.
        const std::string errors = ReadFile((home.Path() / "Quorvin" / kTitle / "error_list.txt").string());
        EXPECT_NE(errors.find(c.box.back()), std::string::npos) << errors;
    }
}

// A damaged main menu file leaves the plain Play and Exit buttons, and says so in one box naming
// data.pak.
TEST(MainTest, ADamagedMainMenuFileIsOneBoxNamingThePack)
{
    const GameCopy game;
    DamageEntries(game, { { "data.pak", { "mainmenu/mainmenu.xml" } } });
    TempDir home;
    TempDir scratch;
    TestSupport::GameLaunch launch = Launch({ {}, home.Str(), game.Dir().Str(), game.Exe() });
    const TestSupport::StartedGame started
        = TestSupport::StartGameProcess(launch, scratch.Str() + "/out.txt");
    for (int i = 0; i < 6000 && !TestSupport::GameLogHolds(launch, "Main menu: faded in"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(started.pid, SIGTERM);
    EXPECT_EQ(TestSupport::WaitForGame(started.pid, 60000), 0);
    const std::string output = ReadFile(started.outFile);
    EXPECT_EQ(CountMatches(output, "Message box \""), 1) << output;
    EXPECT_NE(
        output.find("(not shown, answered ok):\nThe main menu's file ./mainmenu/mainmenu.xml is damaged in "
                    "data.pak: plain Play and Exit buttons stand in. Install the game again to replace the "
                    "pack \"data.pak\".\n"),
        std::string::npos)
        << output;
}

// In a location, damaged files of two packs give one box per pack: the first damaged picture of
// data.pak, and the location's texts of localized.pak, each naming what it costs; the second damaged
// picture of data.pak is listed with the others, without a box.
TEST(MainTest, DamagedFilesOfALocationAreOneBoxPerPack)
{
    const GameCopy game;
    const std::string pics = "locations/lighthouse/shelves/pics/";
    DamageEntries(game,
        { { "data.pak", { pics + "thimble.png", pics + "compass.png" } },
            { "localized.pak", { "localized/en/strings/lighthouse.str.xml" } } });
    TempDir home;
    TempDir shots;
    std::ofstream(shots.Path() / "script.txt") << TestSupport::kFirstStartScript;
    TestSupport::GameLaunch launch = Launch({ {}, home.Str(), game.Dir().Str(), game.Exe() });
    launch.env.push_back("QUORVIN_FRAME_SHOTS=" + shots.Str());
    const TestSupport::StartedGame started = TestSupport::StartGameProcess(launch, shots.Str() + "/out.txt");
    for (int i = 0; i < 9000 && !TestSupport::GameLogHolds(launch, "Location \"lighthouse\" shown"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(started.pid, SIGTERM);
    EXPECT_EQ(TestSupport::WaitForGame(started.pid, 60000), 0);
    const std::string output = ReadFile(started.outFile);
    const std::string errors = ReadFile((home.Path() / "Quorvin" / kTitle / "error_list.txt").string());
    const std::string texts
        = "\"./localized/en/strings/lighthouse.str.xml\": the file is damaged in localized.pak: "
          "the location's texts show their keys until it is there. Install the game again to "
          "replace the pack \"localized.pak\".";
    const std::string thimble = "./" + pics + "thimble.png: the file is damaged in data.pak; the object "
        + "\"thimble\" cannot be clicked until the picture is mended. Install the game again to replace the "
          "pack "
          "\"data.pak\".";
    const std::string compass = "./" + pics + "compass.png: the file is damaged in data.pak";
    EXPECT_EQ(CountMatches(output, "Message box \""), 2) << output;
    EXPECT_EQ(CountMatches(output, "answered ok):\n" + texts), 1) << output;
    EXPECT_EQ(CountMatches(output, "Install the game again to replace the pack \"data.pak\"."), 1) << output;
    for (const std::string& report : { texts, thimble, compass })
        EXPECT_NE(errors.find(report), std::string::npos) << report << "\n" << errors;
    EXPECT_EQ(errors.find("missing"), std::string::npos) << errors;
}

// A data.pak with the longest comment a zip archive can have is read.
TEST(MainTest, APackWithTheLongestCommentIsRead)
{
    const GameCopy game;
    const fs::path pack = game.Dir().Path() / "data.pak";
    game.Dir().Write("data.pak", WithZipComment(ReadFile(pack.string()), std::string(0xFFFF, 'c')));
    TempDir home;
    const GameRun run = RunGame(RunSetup { {}, home.Str(), game.Dir().Str(), game.Exe() });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Message box \""), std::string::npos) << run.output;
    EXPECT_NE(TitleLog(home).find("Title \"The Keeper's Clock\""), std::string::npos) << TitleLog(home);
}

// The base properties file that is there but no readable XML ends start-up with a message naming
// it, instead of a game whose saves go to another folder. A title of the wrong type counts as
// absent, with a log line naming it.
TEST(MainTest, BaseProperties)
{
    {
        TempDir work;
        work.Write("properties/properties.xml", "<App.Properties><Props>");
        TempDir home;
        const GameRun run = RunGame(RunSetup { {}, home.Str(), work.Str() });
        EXPECT_EQ(run.exitCode, 3) << run.output;
        EXPECT_NE(run.output.find("The properties file \"properties/properties.xml\" cannot be read"),
            std::string::npos)
            << run.output;
        EXPECT_FALSE(fs::exists(home.Path() / "Quorvin" / "QUORVIN_PROJECT"));
    }
    {
        TempDir work;
        work.Write("properties/properties.xml",
            R"(<App.Properties><Props><AppTitle int="5"/></Props></App.Properties>)");
        TempDir home;
        const GameRun run = RunGame(RunSetup { {}, home.Str(), work.Str() });
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string log = TitleLog(home, "QUORVIN_PROJECT");
        EXPECT_NE(log.find("Property \"AppTitle\" is not of type text"), std::string::npos) << log;
    }
}

// A user-data folder that cannot be written is reported with the place the log went; when the log
// can be written nowhere, the message names both places.
TEST(MainTest, UnwritableUserDataFolder)
{
    {
        TempDir home;
        home.Write("Quorvin/The Keeper's Clock", "a file where the folder should be");
        const GameRun run = RunGame({}, home.Str());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string logPath = home.Str() + "/Quorvin/quorvin.log";
        const std::string text = "The user-data folder " + home.Str()
            + "/Quorvin/The Keeper's Clock/ cannot be written: saved games cannot be kept there. The log is "
            + logPath;
        EXPECT_NE(ReadFile(logPath).find(text), std::string::npos) << ReadFile(logPath);
        EXPECT_NE(run.output.find(text), std::string::npos) << run.output;
    }
    {
        TempDir home;
        home.Write("Quorvin", "a file where the folder should be");
        TempDir work;
        fs::create_directories(work.Path() / "quorvin.log");
        const GameRun run = RunGame(RunSetup { {}, home.Str(), work.Str() });
        EXPECT_EQ(run.exitCode, 3) << run.output;
        const std::string workDir = fs::canonical(work.Path()).string();
        EXPECT_NE(run.output.find("The log quorvin.log can be written neither in " + home.Str()
                      + "/Quorvin/ nor in " + workDir),
            std::string::npos)
            << run.output;
    }
}

} // namespace
