#pragma once

#include "game/AppResources.h"
#include "game/MemoryImageFactories.h"
#include "game/Settings/GameStructure.h"
#include "velk/framework/app/AppBase.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

// The game's application object. For now it loads the resources: the start-up groups in
// InitResources, the group "Game" on the start-up loading thread; the game runs until its window
// is closed or the program is asked to end (SIGINT, SIGTERM).
class GameApp : public Fw::AppBase {
public:
    // Sets the logical screen (1024 × 768 × 32), both volumes to 1, the version text and the
    // window caption, and publishes itself (Instance).
    GameApp();
    // Waits for the loading thread, which uses the resources, before they go.
    ~GameApp() override;

    static GameApp* Instance();

    // True once the start-up loading thread has loaded the group "Game".
    bool GameResourcesLoaded() const { return mGameResourcesLoaded.load(); }

    // The game's steps and locations, loaded by the start-up loading thread: read it on the main
    // thread only once that thread has ended (OnLoadingDone).
    const GameStructure& GetGameStructure() const { return mGameStructure; }

    // Reports a content error (a bad attribute, an unknown name in a level file) through the
    // published application: the text goes to "error_list.txt" in the user-data folder and, until
    // the player answers anything but OK once, into an OK/Cancel box that asks whether to go on
    // showing errors; with quit the game then ends (Quit). Without an application the text only
    // goes to the log. Any thread: the list is written one report at a time.
    static void ReportError(const std::string& text, bool quit);

    // Ends the game: the framework's shutdown (from another thread, its request).
    void Quit();

    // Builds the notice board from the prototype "GUI_NOTICE_BOARD" and shows it; its script runs
    // from then on, so call it once the script API is registered. Nothing (logged) without the
    // prototype.
    void ShowNoticeBoard();
    Fw::Widget* GetNoticeBoard() const { return mNoticeBoard.get(); }

protected:
    bool InitResources() override;
    bool InitGame(int argc, const char* const* argv) override;
    void LoadingThreadBody() override;
    void OnLoadingDone() override;

private:
    // Writes text to "error_list.txt": the run's first report replaces the file, later ones are
    // appended after a line break. A file that cannot be written loses the text silently.
    void WriteErrorList(const std::string& text);

    MemoryImageFactories mImageFactories;
    std::unique_ptr<AppResources> mResources;
    std::shared_ptr<Fw::Widget> mNoticeBoard; // built from a prototype that the resources keep
    GameStructure mGameStructure;
    std::atomic<bool> mGameResourcesLoaded { false };
    // Guards the two flags below and the writing of the error list; never held while a box waits.
    std::mutex mErrorMutex;
    bool mShowErrorBoxes = true;
    bool mFirstErrorMessage = true;
};
