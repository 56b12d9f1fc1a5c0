#pragma once

#include "game/AppResources.h"
#include "game/MemoryImageFactories.h"
#include "velk/framework/app/AppBase.h"

#include <atomic>
#include <memory>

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

protected:
    bool InitResources() override;
    bool InitGame(int argc, const char* const* argv) override;
    void LoadingThreadBody() override;
    void OnLoadingDone() override;

private:
    MemoryImageFactories mImageFactories;
    std::unique_ptr<AppResources> mResources;
    std::atomic<bool> mGameResourcesLoaded { false };
};
