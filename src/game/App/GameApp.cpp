/*
 * Drives the game from start-up to exit: it opens the resources and profiles, runs the loading
 * thread's work, draws the background scene, and handles pausing, sound, cursors and display
 * settings. Control passes from InitResources to InitGame, then to LoadingThreadBody on its own
 * thread, and returns to the main thread in OnLoadingDone, which reads what that thread left in
 * mStartUpFailed and mGameStructure. Screens are raw pointers that this object owns, and a null
 * pointer means the screen is absent, which many methods use to decide what to do. For scripted
 * test runs, frames are captured after drawing, and the actions they trigger are queued in
 * mFrameScript and played back by RunFrameScript.
 */
#include "game/App/GameApp.h"

#include "game/App/AppTitles.h"
#include "game/App/GameCursors.h"
#include "game/App/LocationLoadingThread.h"
#include "game/Dialogues/DialogManager.h"
#include "game/FrontEnd/LocationLoadingScreen.h"
#include "game/FrontEnd/MainScreen.h"
#include "game/FrontEnd/QuitDialog.h"
#include "game/FrontEnd/SG_Widget.h"
#include "game/FrontEnd/TitleScreen.h"
#include "game/GAME/LocationBoard.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/Gui_Board.h"
#include "game/ME/ParallaxBoard.h"
#include "game/Misc/GameHelpers.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileServices.h"
#include "game/Settings/GameSettings.h"
#include "platform/NativeFs.h"
#include "velk/_tesk/anima/AnimaClock.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/input/AppCommand.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/properties/PropRead.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/app/CrashHandler.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/gui/GuiProto.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/sound/AmbientSoundManager.h"
#include "velk/framework/widgets/Widget.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdio>

namespace {

// Set by the constructor and cleared by the destructor, so Instance() returns null outside the
// lifetime of a GameApp.
std::atomic<GameApp*> gGameApp { nullptr };

constexpr const char* kMenuMusic = "music/menu.ogg";
constexpr const char* kCommonTable = "STR_COMMON";
constexpr const char* kProfilesFile = "Profiles.xml";
// Steps of the start-up loading thread besides the resources of the group "Game": one before
// them, one after them, four once the game structure is read.
constexpr int kStartUpSteps = 6;
// LoadingThreadBody advances 1 before the resources, 1 after them and these 4 at the end, which
// makes the 6 of kStartUpSteps. Change the two constants together, or the progress no longer ends
// at its total.
constexpr int kStepsAfterStructure = 4;
constexpr const char* kIntroBoard = "PX_intro";

void Note(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

// The property, or fallback when the application properties do not hold it.
template <class T> T Property(const char* name, T fallback, const char* kind)
{
    const Velk::AppProps* props = GetAppProps();
    return props ? AnyProps::GetLogged<T>(*props, name, fallback, kind) : fallback;
}

} // namespace

// Publishes the object first, then installs the process-wide error hooks last. The destructor has
// to undo each of these, since the hooks would otherwise outlive the object.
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
    mDialogManager = std::make_unique<GameDialog::DialogManager>();
    mDialogManager->SetBounds(0, 0, 1024, 768);
    Tesk::Generator<GameEvent_MM>::Instance().Subscribe(this, 0);
    // Faults the engine finds in scene, animation and particle files reach the player's error
    // report as the game's own do.
    Tesk::SetContentErrorReport([](const std::string& text) { GameErrors::ReportError(text, false); });
    Tesk::SetContentErrorList(&GameErrors::ListError);
    ImageLib::SetDamageReporter(&GameErrors::ReportDamagedImage);
}

// The order matters: the loading thread ends before anything it works on goes, widgets leave the
// manager before they are deleted, and the screens go before the resources they were built from.
GameApp::~GameApp()
{
    Tesk::SetContentErrorReport(nullptr);
    Tesk::SetContentErrorList(nullptr);
    WaitForLoadingThread();
    GetWidgetManager()->RemoveAllChildren(false, false);
    // Released before DeleteResources below, because the prototype it was built from belongs to
    // the resources.
    mNoticeBoard.reset();
    DeleteScreens();
    // Widgets handed over earlier, such as the board from CloseGameBoard, are still waiting here
    // and must go while the resources exist.
    RunDeferredDeletions();
    if (mResources && mResources->GetManager())
        mResources->GetManager()->DeleteResources({});
    SetResourceManager(nullptr);
    // The exchange succeeds only while the global still points to this object. If another GameApp
    // has published itself since, both its pointer and the damage reporter stay in place.
    GameApp* self = this;
    if (gGameApp.compare_exchange_strong(self, nullptr))
        ImageLib::SetDamageReporter(nullptr);
    mProfiles.reset();
    Tesk::AmbientSoundManager::SetInstance(nullptr);
    mAmbientSounds.reset();
    mDialogManager.reset();
    mMenuTrack = nullptr;
    mMusicManager = nullptr;
    mSceneGroup = nullptr;
    UnsubscribeAll();
}

GameApp* GameApp::Instance()
{
    return gGameApp.load();
}

// Each raw pointer is nulled after its delete, so a repeated call does nothing and no later check
// sees a deleted screen.
void GameApp::DeleteScreens()
{
    // The loading screen holds the location loading thread too: the thread has ended (stopped and
    // joined) once both are gone, before anything it uses goes.
    delete mLoadingScreen;
    mLoadingScreen = nullptr;
    mLoadingThread.reset();
    delete mTitleScreen;
    mTitleScreen = nullptr;
    mLocationList.reset();
    delete mGameBoard;
    mGameBoard = nullptr;
    delete mCutSceneBoard;
    mCutSceneBoard = nullptr;
    delete mMainScreen;
    mMainScreen = nullptr;
    mStrategyGuide.reset();
    delete mQuitDialog;
    mQuitDialog = nullptr;
}

// Appends the subfolder to the current user-data folder: "D:/data/" with "Game" becomes
// "D:/data/Game/". Since the result is stored back in the same field, a second call would nest the
// subfolder again. An empty property leaves the folder as it is.
void GameApp::PrepareUserData()
{
    const std::string sub = Property<std::string>("AppDataSubDir", {}, "text");
    AppPaths* paths = GetAppPaths();
    if (sub.empty() || !paths)
        return;
    const std::string base = VFS::AddSlash(VFS::Normalize(paths->userDataDir, {}));
    paths->userDataDir = VFS::AddSlash(VFS::Normalize(base + sub, {}));
    CreateDirectories(paths->userDataDir);
    Fw::SetCrashReportFolder(paths->userDataDir);
    Note("User data in " + Plat::NativePath(paths->userDataDir));
}

// Moves the user-data folder before anything else, so that later steps see the final path. The
// resource manager is published even when loading fails; the failure is then recorded in
// mStartUpFailed and no profiles are opened.
bool GameApp::InitResources()
{
    PrepareUserData();
    mResources = std::make_unique<AppResources>(GetSoundManager());
    const bool loaded = mResources->InitResources();
    SetResourceManager(mResources->GetManager());
    if (!loaded) {
        mStartUpFailed = true;
        return false;
    }
    // Assigning alone would construct the new holder while the old one still exists; the reset
    // makes sure that two holders never have the same profile file at once.
    mProfiles.reset();
    mProfiles = std::make_unique<ProfileManagerHolder>(
        kProfilesFile, [this](const ProfileRecord& record) { ApplyProfileSettings(record); });
    Note(std::to_string(mProfiles->Get().Profiles.size()) + " players in \"" + kProfilesFile + "\"");
    ApplyProfileSettings();
    return true;
}

// The widget is built once and kept, and later calls only show it again. Called while there is no
// main menu, it leaves the board without a parent, and a later call attaches it.
void GameApp::ShowNoticeBoard()
{
    Tesk::ResourceManager* manager = mResources ? mResources->GetManager() : nullptr;
    const Tesk::Gui::ProtoPtr proto = manager != nullptr ? manager->GetGuiProto("GUI_NOTICE_BOARD") : nullptr;
    if (!mNoticeBoard)
        mNoticeBoard = proto ? proto->CreateWidget(nullptr) : nullptr;
    if (!mNoticeBoard) {
        Note("The notice board cannot be built: no prototype \"GUI_NOTICE_BOARD\"");
        return;
    }
    mNoticeBoard->SetVisible(true);
    // On the menu, above what the menu shows: the menu's fades cover the board too.
    if (!mNoticeBoard->mParent && mMainScreen)
        mMainScreen->AddChild(mNoticeBoard.get());
}

// Needs the resources from InitResources. The music manager is created before ReportMissingAudio,
// which uses it unchecked, and the progress total is set before LoadingThreadBody reads it.
bool GameApp::InitGame(int, const char* const*)
{
    // Only now that this copy of the game holds the user-data folder: a second copy, which ends
    // before, must not take the list of the one that runs.
    RemoveEarlierErrorList();
    RegisterDeveloperCommands();
    const AppPaths* paths = GetAppPaths();
    mAfterExitList.Read(AfterExitList::kPublisherFile, paths ? paths->resourceDir : std::string());
    mMusicManager = new MusicManager(GetMusicInterface());
    SetCursorType(kCursorNone);
    GetProgress().total = 0;
    ReportMissingAudio();
    mAmbientSounds = std::make_unique<Tesk::AmbientSoundManager>(GetSoundManager());
    Tesk::AmbientSoundManager::SetInstance(mAmbientSounds.get());
    if (!Property<bool>("DontLoadMusics", false, "bool")) {
        // With "DontLoadMusics" set, or when the track cannot be loaded, mMenuTrack stays null and
        // PlayMenuMusic does nothing.
        mMenuTrack = mMusicManager->LoadTrack(kMenuMusic);
        Note(std::string("Menu music \"") + kMenuMusic + (mMenuTrack ? "\" loaded" : "\" cannot be played"));
    }
    mTitleScreen = new TitleScreen;
    mTitleScreen->SetBounds(0, 0, mWidth, mHeight);
    GetWidgetManager()->AddChild(mTitleScreen);
    // With 200 resources in the group, for example, the total is 206.
    GetProgress().total = mResources->CountGameResources() + kStartUpSteps;
    mSceneGroup = new Tesk::SGxVecGroup;
    Note("Start-up loading: " + std::to_string(GetProgress().total.load()) + " steps");
    SetGameCursorImages([this](int index, const Fw::ImagePtr& image) { SetCursorImage(index, image); },
        *mResources->GetManager());
    return true;
}

// Types without a game picture fall back to the framework's own name.
std::string GameApp::CursorName(int type) const
{
    const std::string id = GetGameCursorImageId(type);
    return id.empty() ? AppBase::CursorName(type) : id;
}

// Works before the resources exist, as an early display error may need: the caller then gets the
// key, for example "STR_COMMON/INVALID_COLORDEPTH".
std::string GameApp::CommonText(const std::string& name) const
{
    // The table's keys carry the table's id ("STR_COMMON/NAME"); without the table the key shows.
    const std::string key = std::string(kCommonTable) + "/" + name;
    Tesk::ResourceManager* resources = mResources ? mResources->GetManager() : nullptr;
    const auto table = resources ? resources->GetStringTable(kCommonTable) : nullptr;
    return table ? table->GetString(key) : key;
}

// With both missing, the two texts share one box, separated by a line break; with one missing,
// only its text shows.
void GameApp::ReportMissingAudio()
{
    if (mNoSound)
        return;
    const bool sound = GetSoundManager() && GetSoundManager()->IsAvailable();
    const bool music = mMusicManager->IsAvailable();
    if (sound && music)
        return;
    std::string text;
    if (!sound)
        text = CommonText("NO_SOUND_MSG");
    if (!sound && !music)
        text += '\n';
    if (!music)
        text += CommonText("NO_MUSIC_MSG");
    Note(text);
    ShowMessageBox(text, GetAppTitle(), Plat::MsgButtons::Ok);
}

// Runs on the start-up loading thread, so it touches no screen and reports failure through
// mStartUpFailed. Every way out unbinds the progress that was bound at the top.
void GameApp::LoadingThreadBody()
{
    LoadProgress& progress = GetProgress();
    progress.Bind(ShuttingDownFlag(), 0, progress.total.load());
    progress.Advance(1);
    // The text-box maker is built from the loaded group, so it is tried only when the load
    // succeeded; a failure of either counts as the whole load failing.
    mGameResourcesLoaded = mResources->LoadGameResources(progress) && CreateTextInImageManager();
    // Tested before the result, so that a load cut short by the game's end is not recorded as a
    // failed start-up.
    if (IsShuttingDown()) {
        progress.Unbind();
        return;
    }
    if (!mGameResourcesLoaded) {
        // The report is shown already; the main thread ends the game (OnLoadingDone).
        mStartUpFailed = true;
        progress.Unbind();
        return;
    }
    progress.Advance(1);
    // This fills mGameStructure, which the main thread may read only once this thread has ended.
    ReloadGameStructure();
    if (mGameStructure.GetSteps().empty()) {
        Note("The game structure \"./locations/GameStructure.xml\" holds no step: the game cannot start");
        mStartUpFailed = true;
        progress.Unbind();
        return;
    }
    progress.Advance(kStepsAfterStructure);
    progress.Unbind();
}

// Back on the main thread after LoadingThreadBody. A failed start-up ends the game here, with the
// log flushed first so that the reason reaches it.
void GameApp::OnLoadingDone()
{
    if (mStartUpFailed.load()) {
        Note("Start-up loading failed: the game ends");
        Debug::FlushLog();
        Shutdown();
        return;
    }
    Note(GameResourcesLoaded() ? "Start-up loading done"
                               : "Start-up loading ended without the group \"Game\"");
    // The log shows the whole start-up even when the program is killed later.
    Debug::FlushTrace();
    Debug::FlushLog();
    if (IsShuttingDown())
        return;
    // The intro is made here rather than on the loading thread: the screens are the main thread's.
    // A game that plays the intro as a step of its structure (after Play, once per player) does
    // not play it again before the main menu at every start.
    const std::vector<GameStructureStep>& steps = mGameStructure.GetSteps();
    if (std::none_of(steps.begin(), steps.end(),
            [](const GameStructureStep& step) { return step.Name == kIntroBoard; }))
        CreateCutSceneBoard(kIntroBoard, true, 0.0f);
    if (mGameStructure.HasExtraContent() && !mStrategyGuide)
        mStrategyGuide = std::make_unique<SG_Widget>(mGameStructure.GetStrategyGuidePath());
    // Comes last, once the intro and the strategy guide exist. From here on ShowQuitDialog is no
    // longer held back by the title screen.
    if (mTitleScreen) {
        mTitleScreen->SetLoadingDone(true);
        mTitleScreen->Invalidate();
    }
}

// Draws the application's scene in one pass: the visitor collects the nodes, sorts them, renders
// them in that order and is reset for the next frame.
void GameApp::DrawBeforeWidgets(Graphics& g)
{
    // Once a frame, before any scene draws: every anima control advances by this clock.
    TickAnimaClock();
    if (!mSceneGroup || !g.GetRenderer())
        return;
    Tesk::SGxContext start;
    start.clipRect = { 0, 0, 1024, 768 };
    // After a stall of 5 seconds, for example, the scene advances by 1 second rather than jumping
    // the whole way.
    mDrawSorter.Begin(std::min(mTimeSinceDraw, 1.0f), start);
    mSceneGroup->Accept(mDrawSorter);
    mDrawSorter.Sort();
    mDrawSorter.Render(*g.GetRenderer());
    mDrawSorter.Reset();
}

// The draw time is zeroed even when the scene was not drawn, so skipped time does not pile up.
// Tooltips are left out while a cut-scene or the quit confirmation is up, and the shots come last
// so that they include the tooltips.
void GameApp::DrawAfterWidgets(Graphics& g)
{
    mTimeSinceDraw = 0.0f;
    if (mGameBoard != nullptr && mCutSceneBoard == nullptr && mQuitDialog == nullptr)
        mGameBoard->DrawTooltipsOnTop(g);
    if (mShots.IsOn())
        TakeFrameShots();
}

// Runs on every drawn frame while shots are on. The branches are tried in order, so one kind of
// screen at most is considered per frame; repeats are harmless because Take returns actions only
// when it has just written the moment.
void GameApp::TakeFrameShots()
{
    auto* renderer = dynamic_cast<Fw::D3DInterface*>(GetRenderInterface());
    if (!renderer)
        return;
    // Handled before the automatic moments, so the actions of a requested shot are queued ahead of
    // theirs. The name is cleared whether or not the picture could be written, so a request is
    // tried once.
    if (!mScriptedShot.empty()) {
        QueueFrameScript(mShots.Take(*renderer, mScriptedShot));
        mScriptedShot.clear();
    }
    if (mTitleScreen) {
        const LogoSequence& logos = mTitleScreen->GetLogos();
        // The last half second of the first logo's hold: its clip has ended on its last frame.
        if (logos.GetAttempts() == 1 && logos.HasImage() && logos.GetElapsed() >= logos.GetHoldEnd() - 0.5f
            && logos.GetElapsed() < logos.GetHoldEnd())
            mShots.Take(*renderer, "title-logo");
        if (mTitleScreen->IsSceneShown() && !logos.HasImage() && logos.GetAlpha() == 255)
            mShots.Take(*renderer, "title-scene");
    } else if (mMainScreen && mMainScreen->mParent && mMainScreen->ButtonsEnabled()) {
        QueueFrameScript(mShots.Take(*renderer, "main-menu"));
    } else if (mCutSceneBoard && mCutSceneBoard->GetSkipState() == 2) {
        // A cut-scene once its skip button works.
        QueueFrameScript(mShots.Take(*renderer, "cutscene-" + mCutSceneBoard->GetName()));
    } else if (mGameBoard && mGameBoard->mAttached && mGameBoard->mLocationBoard) {
        // The location once the board's start veil has lifted.
        if (mGameBoard->IsStartVeilOver())
            TakeLocationShots(*renderer, *mGameBoard->mLocationBoard);
    }
}

// A running transition returns early, so a level is never captured half way through a change.
void GameApp::TakeLocationShots(Fw::D3DInterface& renderer, LocationBoard& location)
{
    const std::string active = location.GetActiveLevelName();
    if (!location.IsReady() || active.empty())
        return;
    const TransitionLevel& transition = location.GetTransition();
    // Progress moves in jumps from frame to frame, so a range is tested rather than exactly 0.5.
    // The first frame inside it is the one kept.
    if (transition.IsRunning()) {
        // The middle of the first transition.
        if (transition.GetProgress() >= 0.4f && transition.GetProgress() <= 0.6f)
            QueueFrameScript(mShots.Take(renderer, "transition"));
        return;
    }
    // Once the fade behind a popup has settled and no dialog plays over the level.
    if (location.GetFade().GetRemaining() == 0.0f && !HasDialog(false))
        QueueFrameScript(mShots.Take(renderer, "level-" + active));
}

// Appends behind whatever still waits, so the actions of several moments run in the order the
// moments were taken.
void GameApp::QueueFrameScript(const std::vector<std::string>& actions)
{
    mFrameScript.insert(mFrameScript.end(), actions.begin(), actions.end());
}

// Runs queued actions until the queue is empty or a "wait" holds the rest back. After "wait 2"
// with updates of 0.5 seconds, the wait falls to 1.5, 1.0, 0.5 and 0, and the rest run in the
// fourth update.
void GameApp::RunFrameScript(float seconds)
{
    mFrameScriptWait -= seconds;
    if (mFrameScriptWait > 0.0f)
        return;
    mFrameScriptWait = 0.0f;
    // By index: a command may queue further actions behind the ones waiting.
    std::size_t ran = 0;
    while (ran < mFrameScript.size() && mFrameScriptWait <= 0.0f) {
        // Copied rather than referenced, because a command that queues more actions can reallocate
        // the vector while this one is still running.
        const std::string action = mFrameScript[ran++];
        Note("Frame script: " + action);
        int x = 0;
        int y = 0;
        float wait = 0.0f;
        // An action must match its whole pattern to count: "wait" without a number, or "click 10",
        // fails every test here and is sent as a developer command.
        if (std::sscanf(action.c_str(), "wait %f", &wait) == 1) {
            // A positive value ends the loop after this action; zero or less lets the next one run
            // at once.
            mFrameScriptWait = wait;
        } else if (action.rfind("shot ", 0) == 0) {
            // Drops the five characters of "shot ", so "shot menu2" gives "menu2". Only one name
            // is held: another "shot" before the next drawn frame replaces it.
            mScriptedShot = action.substr(5);
        } else if (action.rfind("type ", 0) == 0) {
            // Byte by byte, as the message pump delivers typed text.
            for (const char c : action.substr(5))
                GetWidgetManager()->CharTyped(static_cast<unsigned char>(c));
        } else if (std::sscanf(action.c_str(), "move %d %d", &x, &y) == 2) {
            GetWidgetManager()->MouseMove(x, y);
        } else if (std::sscanf(action.c_str(), "click %d %d", &x, &y) == 2) {
            // A click on the window gives it the input focus, as the desktop would.
            GetWidgetManager()->WindowFocusGained();
            // The pointer moves first, so the press and release arrive with the pointer already at
            // that point, as with a real mouse.
            GetWidgetManager()->MouseMove(x, y);
            GetWidgetManager()->MouseDown(x, y, Fw::ClickLeft);
            GetWidgetManager()->MouseUp(x, y, Fw::ClickLeft);
        } else {
            Velk::AppCommand command { action };
            Tesk::Generator<Velk::AppCommand>::Instance().Emit(command);
        }
    }
    // Removes only what has run. Actions held back by a wait stay at the front for a later update.
    mFrameScript.erase(mFrameScript.begin(), mFrameScript.begin() + std::ptrdiff_t(ran));
    if (ran != 0) {
        // Whoever drives the script reads the log.
        Debug::FlushTrace();
        Debug::FlushLog();
    }
}

void GameApp::OnShutdown()
{
    // Here rather than in Shutdown itself: this runs once, on the main thread, whichever thread
    // asked for the end.
    if (mGameBoard)
        mGameBoard->SaveGameState(1);
    // The level has already been saved at this point, so this return skips only the after-exit
    // pages. The property is read in developer mode alone, and by default the pages open there
    // too.
    if (Velk::gDeveloperMode.load() && !Property<bool>("AfterExitOpenURL", true, "bool"))
        return;
    mAfterExitList.OpenAll();
}

void GameApp::OnDisplayLost()
{
    // The save of OnShutdown; the publisher's pages are not opened on a desktop that is gone.
    if (mGameBoard)
        mGameBoard->SaveGameState(1);
}

void GameApp::HandleDisplayError(int code)
{
    if (code != Fw::ResultInvalidColorDepth) {
        AppBase::HandleDisplayError(code);
        return;
    }
    const std::string text = CommonText("INVALID_COLORDEPTH");
    Note(text);
    ShowFatalError(text);
    ExitApplication(1);
}

void GameApp::OnAppActivated()
{
    SetPaused(false, false);
}

void GameApp::OnAppDeactivated()
{
    SetPaused(true, false);
}

// A mode of -1 leaves the stored full-screen choice alone; 0 means full screen and other values
// windowed, the same numbering ApplyProfileSettings passes to ChangeDisplayMode.
void GameApp::OnScreenModeChanged(int mode, bool aspect, bool)
{
    if (mode != -1)
        SetProfileFullScreen(mode == 0);
    SetProfileAspectCorrected(aspect);
}

// The flag is stored before the early returns, so IsFocusPaused follows calls that are otherwise
// ignored. For a level only a pause from outside a dialog acts; a resume does not close the HUD's
// pause from here.
void GameApp::SetPaused(bool pause, bool fromDialog)
{
    mFocusPaused = pause;
    if (!fromDialog && Velk::gDeveloperMode.load() && Property<bool>("DontUsePause", false, "bool"))
        return;
    // A cut-scene takes the call even when it has no movie, so a level behind it does not open its
    // pause.
    if (mCutSceneBoard) {
        if (ME* movie = mCutSceneBoard->GetMovie())
            movie->Pause(pause);
        return;
    }
    if (pause && mGameBoard && mGameBoard->mExitRequest == 0 && !fromDialog && !mQuitDialog
        && mGameBoard->mHud) {
        mGameBoard->mHud->Pause();
        SetCursorType(0);
    }
}

// A non-null mQuitDialog also serves as the sign that the dialog is open, which stops a second
// one. It is set before SetPaused runs.
void GameApp::ShowQuitDialog()
{
    if ((mTitleScreen && !mTitleScreen->IsLoadingDone()) || mStartUpFailed || mQuitDialog || IsShuttingDown())
        return;
    if (mGameBoard)
        mGameBoard->SaveGameState(1);
    mQuitDialog = new QuitDialog;
    GetWidgetManager()->AddChild(mQuitDialog);
    SetPaused(true, true);
}

void GameApp::CloseQuitDialog()
{
    if (!mQuitDialog)
        return;
    // Taken out of the widget manager before the delete, so the manager keeps no pointer to a
    // deleted widget.
    GetWidgetManager()->RemoveChild(mQuitDialog);
    delete mQuitDialog;
    mQuitDialog = nullptr;
    SetPaused(false, true);
}

// Deletion is deferred, so the board stays alive for code of its own that may still be running
// when this is called. mGameBoard is null straight away, and the other methods treat the level as
// gone.
void GameApp::CloseGameBoard()
{
    if (!mGameBoard)
        return;
    mGameBoard->SaveGameState(1);
    DeferDeleteWidget(mGameBoard);
    GetWidgetManager()->RemoveChild(mDialogManager.get());
    mGameBoard = nullptr;
}

void GameApp::DisableHudButtons(bool disable)
{
    if (mGameBoard)
        mGameBoard->DisableHudButtons(disable);
}

bool GameApp::HasDialog(bool currentOnly) const
{
    return mDialogManager->HasDialog(currentOnly);
}

// Maps 0..1024 onto -1..1, scales it, then clamps. For x = 768 and a coefficient of 0.5 the result
// is 0.25; x = 1024 with a coefficient of 2 gives 2, cut to 1.
float GameApp::PanByCursor(float x, float coefficient)
{
    return ClampFloat(-1.0f, (x / 1024.0f * 2.0f - 1.0f) * coefficient, 1.0f);
}

Fw::SoundInstance* GameApp::PlaySound(
    Fw::SoundSource* source, float pan, bool looped, bool autoRelease, bool panByCursor)
{
    if (!source)
        return nullptr;
    // The cursor's pan replaces the caller's value only while a level exists; otherwise the given
    // pan is kept even with panByCursor set.
    if (panByCursor && mGameBoard)
        pan = PanByCursor(mGameBoard->mMouseX, GameSettings::Current().PanaramaCoefficient);
    return source->PlayPanned(pan, looped, autoRelease);
}

Fw::SoundInstance* GameApp::PlaySoundById(
    const std::string& id, float pan, bool looped, bool autoRelease, bool panByCursor)
{
    Fw::ResourceManager* resources = GetResourceManager();
    if (!resources)
        return nullptr;
    // The local pointer holds the source for the length of the PlaySound call.
    const Fw::SoundSourcePtr source = resources->GetSound(id);
    if (!source) {
        Note("No loaded sound \"" + id + "\": nothing plays");
        return nullptr;
    }
    return PlaySound(source.get(), pan, looped, autoRelease, panByCursor);
}

Fw::ImagePtr GameApp::LoadImage(const std::string& path, bool)
{
    Velk::ImageFileFactory* factory = Velk::ImageFileFactory::Instance();
    if (!factory || path.empty())
        return nullptr;
    Fw::ImagePtr image;
    // Starts as true, so only a factory that clears it marks the load as failed and keeps the
    // format flag off.
    bool loaded = true;
    factory->GetImage(image, path, &loaded);
    if (image && loaded)
        image->mFlags |= Fw::Image::FlagA8R8G8B8;
    return image;
}

Fw::ImagePtr GameApp::LoadImageRef(const std::string& path)
{
    return LoadImage(path, false);
}

// When the menu track is already playing, loop is ignored and the track goes on unchanged.
void GameApp::PlayMenuMusic(bool loop)
{
    if (!mMenuTrack || mMenuTrack->IsPlaying())
        return;
    // Must come before the fade-in, because it fades every track and would otherwise silence the
    // menu music too.
    FadeOutMusic();
    mMusicManager->FadeIn(mMenuTrack->GetId(), 0, 0.006f, !loop);
}

void GameApp::FadeOutMusic()
{
    if (mMusicManager)
        mMusicManager->FadeOutAll(true, 0.005f);
}

void GameApp::ApplyProfileSettings()
{
    if (ProfileManager* profiles = GetProfileManager())
        ApplyProfileSettings(profiles->GetCurrentRecord());
}

// Volumes are stored as percentages, so 75 becomes 0.75. Before the window exists, the screen
// choices are only noted for its creation; afterwards the display mode is changed at once.
void GameApp::ApplyProfileSettings(const ProfileRecord& record)
{
    SetMusicVolume(float(record.MusicVolume) / 100.0f);
    SetSoundVolume(float(record.SoundVolume) / 100.0f);
    SetCustomCursorsEnabled(record.CustomCursors);
    if (!HasWindow()) {
        mAspectCorrection = record.AspectCorrected;
        mStartWindowed = !record.FullScreen;
    } else {
        ChangeDisplayMode(record.FullScreen ? 0 : 1, record.AspectCorrected, -1);
    }
}
