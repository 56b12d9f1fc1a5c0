#include "game/App/LocationLoadingThread.h"

#include "game/App/GameApp.h"
#include "game/InLevel/Game_Board.h"
#include "velk/_tesk/vfs/VfsMp.h"

LocationLoadingThread::LocationLoadingThread(std::string locationName)
    : mLocationName(std::move(locationName))
{
}

LocationLoadingThread::~LocationLoadingThread() = default;

bool LocationLoadingThread::Run()
{
    GameApp* app = GameApp::Instance();
    if (app == nullptr)
        return false;
    app->AddLoadingThreads(1);
    mProgress.Bind(StopFlag(), 0, 0);
    std::unique_ptr<Game_Board> board;
    {
        // The location's damaged files are reported once it is built, in the words of the readers
        // that know what they cost.
        const VFS::HeldDamage heldDamage;
        board = app->CreateGameBoard(mLocationName, mProgress);
    }
    mProgress.Unbind();
    {
        std::lock_guard<std::mutex> lock(mBoardLock);
        // A stopped load is incomplete: it is dropped with the thread, never shown.
        if (!IsStopRequested())
            mBoard = std::move(board);
    }
    app->AddLoadingThreads(-1);
    return true;
}

std::unique_ptr<Game_Board> LocationLoadingThread::TakeGameBoard()
{
    if (IsRunning())
        return nullptr;
    std::lock_guard<std::mutex> lock(mBoardLock);
    return std::move(mBoard);
}
