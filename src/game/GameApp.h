#pragma once

#include "game/AppResources.h"
#include "game/MemoryImageFactories.h"
#include "game/Settings/GameStructure.h"
#include "velk/framework/app/AppBase.h"

#include <atomic>
#include <memory>

// The game's application object. For now it loads the resources: the start-up groups in
// InitResources, the group "Game" on the start-up loading thread. With no window to show the game
// in, it ends itself once that loading is done, so that a run without a window layer comes to a
// clean end.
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

protected:
    bool InitResources() override;
    bool InitGame(int argc, const char* const* argv) override;
    void LoadingThreadBody() override;
    void OnLoadingDone() override;

private:
    MemoryImageFactories mImageFactories;
    std::unique_ptr<AppResources> mResources;
    GameStructure mGameStructure;
    std::atomic<bool> mGameResourcesLoaded { false };
};
