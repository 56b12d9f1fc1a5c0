/*
 * Brings the application up and down around the loading thread. The constructor publishes the
 * instance, InitResources creates mResources, and LoadingThreadBody then uses it without a null
 * check, so that order is required. OnLoadingDone reports how the loading ended.
 */
#include "game/GameApp.h"

#include "game/AppTitles.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/core/Debug.h"
#include "velk/framework/gui/GuiProto.h"
#include "velk/framework/widgets/Widget.h"

namespace {

std::atomic<GameApp*> gGameApp { nullptr };

void Note(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

} // namespace

GameApp::GameApp()
{
    gGameApp.store(this);
    mWidth = 1024;
    mHeight = 768;
    mColorDepth = 32;
    mMusicVolume = 1.0f;
    mSoundVolume = 1.0f;
    mProductVersion = " v0.2189.alpha";
    mTitle = GetWinTitle(mTitle);
}

GameApp::~GameApp()
{
    // The board goes before the resources that keep its prototype, and the thread is waited for
    // because it still uses mResources.
    mNoticeBoard.reset();
    WaitForLoadingThread();
    SetResourceManager(nullptr);
    GameApp* self = this;
    // Clears the pointer only if it still names this object; an application published later stays
    // in place.
    gGameApp.compare_exchange_strong(self, nullptr);
}

GameApp* GameApp::Instance()
{
    return gGameApp.load();
}

bool GameApp::InitResources()
{
    mResources = std::make_unique<AppResources>(GetSoundManager());
    const bool loaded = mResources->InitResources();
    // Handed over even when loading failed; the result only tells the caller.
    SetResourceManager(mResources->GetManager());
    return loaded;
}

void GameApp::ShowNoticeBoard()
{
    Tesk::ResourceManager* manager = mResources ? mResources->GetManager() : nullptr;
    const Tesk::Gui::ProtoPtr proto = manager != nullptr ? manager->GetGuiProto("GUI_NOTICE_BOARD") : nullptr;
    mNoticeBoard = proto ? proto->CreateWidget(nullptr) : nullptr;
    if (!mNoticeBoard) {
        Note("The notice board cannot be built: no prototype \"GUI_NOTICE_BOARD\"");
        return;
    }
    // The manager receives a bare pointer; mNoticeBoard stays the owner.
    GetWidgetManager()->AddChild(mNoticeBoard.get());
}

bool GameApp::InitGame(int, const char* const*)
{
    return true;
}

void GameApp::LoadingThreadBody()
{
    LoadProgress& progress = GetProgress();
    progress.Bind(ShuttingDownFlag(), 0, mResources->CountGameResources());
    // Set before the structure is read, so GameResourcesLoaded() alone does not mean that the
    // steps are ready.
    mGameResourcesLoaded = mResources->LoadGameResources(progress);
    progress.Unbind();
    if (!IsShuttingDown()) {
        mGameStructure.Load("./locations/");
        mGameStructure.Log();
    }
}

void GameApp::OnLoadingDone()
{
    Note(GameResourcesLoaded() ? "Start-up loading done"
                               : "Start-up loading ended without the group \"Game\"");
    // The log shows the whole start-up even when the program is killed later.
    Debug::FlushTrace();
    Debug::FlushLog();
}
