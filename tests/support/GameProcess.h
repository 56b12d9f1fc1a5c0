#pragma once

#include <string>
#include <vector>

// Runs the game executable headless in a child process, as a player's desktop would: the game runs
// until it is asked to end, so a run that gets through start-up is ended with a signal once its log
// says that the start-up loading is over.
namespace TestSupport {

struct GameRun {
    int exitCode = -1; // -1: killed, or still running at the deadline
    std::string output; // standard output and error together
    bool signalled = false; // the run got as far as the loading and was asked to end
};

struct GameLaunch {
    std::string exe;
    std::vector<std::string> args;
    std::string dataHome; // XDG_DATA_HOME
    std::string workDir; // empty: the test's own
    int stopSignal = 15; // sent once the loading is over; 0 sends none
    // More variables for the child, "NAME=value"; they win over the headless defaults.
    std::vector<std::string> env;
};

// Starts the game; stops it once a quorvin.log below dataHome or in workDir holds a line that
// the start-up loading ended; waits for its end (at most 120 s, then kills it).
GameRun RunGameProcess(const GameLaunch& launch);

// The pid of a started game, for tests that drive it themselves; StartGameProcess leaves waiting
// and stopping to the caller.
struct StartedGame {
    int pid = -1;
    std::string outFile;
};
StartedGame StartGameProcess(const GameLaunch& launch, const std::string& outFile);
// True once a quorvin.log below dataHome (or in workDir) holds the text.
bool GameLogHolds(const GameLaunch& launch, const std::string& text);
// Waits for the child's end (at most timeoutMs, then kills it); its exit code, -1 when killed.
int WaitForGame(int pid, int timeoutMs);
// The frame-script lines (FrameShots.h) of a first start of the demo: a player named in the
// new-player dialog that opens over the main menu, then Play, and the easy difficulty chosen; the
// intro and the lighthouse's loading scene skipped with their plaque once it works, as a player
// who has seen them does.
constexpr const char* kFirstStartScript = "main-menu type Anna\n"
                                          "main-menu click 512 416\n"
                                          "main-menu click 760 300\n"
                                          "main-menu click 488 337\n"
                                          "main-menu click 512 536\n"
                                          "cutscene-PX_intro click 800 670\n"
                                          "cutscene-PX_loading click 800 670\n";
// Fails the test unless each line appears in text, in this order.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines);

} // namespace TestSupport
