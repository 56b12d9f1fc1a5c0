#pragma once

#include "velk/core/Threads.h"

#include <memory>
#include <mutex>
#include <string>

class Game_Board;

// The thread that builds a location: the in-level screen (Game_Board) with the location and its
// levels, through GameApp::CreateGameBoard, counting its steps into its progress record. It stops
// early once a stop is asked (the game quits while the location loads), leaving a partly built
// board that goes with the thread.
//
// Create it as Tesk::JoinedThread<LocationLoadingThread>. Threads: the main thread reads the
// progress record (counts without a lock, text through its lock) and the thread's flags; the built
// board is handed over under a lock, and the main thread takes it only once the thread has ended.
class LocationLoadingThread : public Tesk::ThreadSimple {
public:
    explicit LocationLoadingThread(std::string locationName);
    ~LocationLoadingThread() override;

    const std::string& GetLocationName() const { return mLocationName; }
    LoadProgress& GetProgress() { return mProgress; }
    // The built board, once; null while the thread runs, after a stop, or when nothing was built.
    std::unique_ptr<Game_Board> TakeGameBoard();

protected:
    bool Run() override;

private:
    const std::string mLocationName;
    LoadProgress mProgress;
    std::mutex mBoardLock; // guards mBoard
    std::unique_ptr<Game_Board> mBoard;
};
