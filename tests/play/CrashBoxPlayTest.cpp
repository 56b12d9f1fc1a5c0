// A crash of the game on a desktop: the "Fatal Error!" box shows, and while it shows the report is
// on the clipboard, where a program that pastes finds it; once the box is closed the game ends.
#include "PlaySupport.h"
#include "VirtualDesktop.h"
#include "support/GameProcess.h"
#include "support/LogicalScreen.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

namespace {

using namespace PlayTest;
using TestSupport::ReadFile;

TEST(CrashBoxPlayTest, TheReportIsOnTheClipboardWhileTheCrashBoxShows)
{
    TestSupport::VirtualDesktop desktop { kScreenWidth, kScreenHeight };
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    TestSupport::TempDir home;
    TestSupport::TempDir scratch;
    TestSupport::GameLaunch launch;
    launch.exe = QUORVIN_BINARY_DIR "/quorvin";
    launch.dataHome = home.Str();
    // Boxes are shown on the desktop, as a player sees them.
    launch.env = { "DISPLAY=" + desktop.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
        "LC_ALL=C.UTF-8", "QUORVIN_MSGBOX=" };
    const TestSupport::StartedGame game = TestSupport::StartGameProcess(launch, scratch.Str() + "/out.txt");
    ASSERT_TRUE(
        WaitFor([&] { return TestSupport::GameLogHolds(launch, "Start-up loading done"); }, 2 * kPatienceMs))
        << ReadFile(game.outFile);
    EXPECT_EQ(desktop.ClipboardText(), "");

    syscall(SYS_tgkill, game.pid, game.pid, SIGSEGV);
    unsigned long box = 0;
    ASSERT_TRUE(WaitFor([&] { return (box = desktop.WindowNamed("Fatal Error!")) != 0; }, kPatienceMs))
        << ReadFile(game.outFile);
    const std::string report
        = ReadFile((home.Path() / "Quorvin" / "The Keeper's Clock" / "crash.txt").string());
    ASSERT_EQ(report.rfind("Exception: Access Violation", 0), 0u) << report;
    // No map file lies in the working directory: the clipboard holds the report as it was stored.
    std::string pasted;
    EXPECT_TRUE(WaitFor([&] { return !(pasted = desktop.ClipboardText()).empty(); }, kPatienceMs));
    EXPECT_EQ(pasted + "\n", report);

    EXPECT_TRUE(desktop.Close(box));
    EXPECT_EQ(TestSupport::WaitForGame(game.pid, kPatienceMs), -1) << "ended by the fault";
    EXPECT_EQ(desktop.ClipboardText(), "") << "the clipboard goes with the box";
}

} // namespace
