#include "GameOnDesktop.h"

#include "support/ScopedLog.h"

#include <signal.h>

namespace PlayTest {

GameOnDesktop::GameOnDesktop(const TestSupport::VirtualDesktop& desktop, const TestSupport::TempDir& home,
    const std::string& audioFile, const std::string& outFile, const std::string& workDir)
    : mDesktop(desktop)
    , mLogFile((home.Path() / "Quorvin" / "The Keeper's Clock" / "quorvin.log").string())
{
    TestSupport::GameLaunch launch;
    launch.exe = QUORVIN_BINARY_DIR "/quorvin";
    launch.dataHome = home.Str();
    launch.workDir = workDir;
    launch.env = { "DISPLAY=" + desktop.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=disk",
        "SDL_DISKAUDIOFILE=" + audioFile };
    mGame = TestSupport::StartGameProcess(launch, outFile);
    WaitFor([this] { return (mWindow = mDesktop.WindowOf(mGame.pid)) != 0; }, 30000);
    mDesktop.WindowOrigin(mWindow, mOriginX, mOriginY);
}

GameOnDesktop::~GameOnDesktop()
{
    if (!mEnded) {
        kill(mGame.pid, SIGKILL);
        TestSupport::WaitForGame(mGame.pid, 10000);
    }
}

std::string GameOnDesktop::Log() const
{
    return TestSupport::ReadFile(mLogFile);
}

std::string GameOnDesktop::Output() const
{
    return TestSupport::ReadFile(mGame.outFile);
}

ScreenPicture GameOnDesktop::Screen() const
{
    const ScreenPicture desktop = mDesktop.Shot();
    ScreenPicture screen;
    if (desktop.pixels.empty())
        return screen;
    screen.width = kScreenWidth;
    screen.height = kScreenHeight;
    screen.pixels.resize(std::size_t(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const int dx = x + mOriginX;
            const int dy = y + mOriginY;
            const bool inside = dx >= 0 && dy >= 0 && dx < desktop.width && dy < desktop.height;
            screen.pixels[std::size_t(y) * kScreenWidth + std::size_t(x)] = inside ? desktop.At(dx, dy) : 0;
        }
    return screen;
}

void GameOnDesktop::Drag(Point from, Point to) const
{
    constexpr int kMoves = 8;
    Move(from);
    Rest(250);
    mDesktop.Xdotool({ "mousedown", "1" });
    for (int move = 1; move <= kMoves; ++move) {
        Rest(40);
        Move({ from.x + (to.x - from.x) * move / kMoves, from.y + (to.y - from.y) * move / kMoves });
    }
    Rest(200);
    mDesktop.Xdotool({ "mouseup", "1" });
}

int GameOnDesktop::CloseWindow()
{
    mDesktop.Close(mWindow);
    return WaitForExit(60000);
}

int GameOnDesktop::WaitForExit(int timeoutMs)
{
    const int code = TestSupport::WaitForGame(mGame.pid, timeoutMs);
    mEnded = true;
    return code;
}

} // namespace PlayTest
