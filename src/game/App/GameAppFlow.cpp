// The game application's flow of screens: the title screen, the intro, the main menu, the steps
// of the game structure with their cut-scene boards and location loading, and the per-frame
// update that moves between them.
#include "game/App/GameApp.h"
#include "game/App/LocationLoadingThread.h"
#include "game/App/ScreenNotes.h"
#include "game/Dialogues/DialogManager.h"
#include "game/FrontEnd/LocationLoadingScreen.h"
#include "game/FrontEnd/MainScreen.h"
#include "game/FrontEnd/QuitDialog.h"
#include "game/FrontEnd/TitleScreen.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/InLevel/Game_Board.h"
#include "game/ME/ParallaxBoard.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/properties/PropRead.h"
#include "velk/core/Events.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/sound/AmbientSoundManager.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>

namespace {

constexpr const char* kLocationsFolder = "./locations/";
// The time a cut-scene step's board is given.
constexpr float kCutSceneStepSeconds = 10.0f;

// The flow's changes of screen go to the log at once.
void NoteFlow(const std::string& text)
{
    NoteScreen(text);
}

bool HasProfiles()
{
    return GetProfileManager() != nullptr;
}

// Whether the current player has finished the step; false while there are no players.
bool StepFinished(const std::string& name)
{
    return HasProfiles() && IsSceneFinished(name);
}

} // namespace

void GameApp::RemoveTitleScreen()
{
    if (mTitleScreen) {
        // The screen leaves the widget tree before its deletion is queued. Clearing the pointer
        // makes a second call skip this part.
        GetWidgetManager()->RemoveChild(mTitleScreen);
        DeferDeleteWidget(mTitleScreen);
        mTitleScreen = nullptr;
    }
    if (Fw::ResourceManager* resources = GetResourceManager())
        resources->DeleteResources("Init");
    // Without an intro of its own at the start, the game goes on at once (to the main menu).
    if (mCutSceneBoard)
        ShowCutSceneBoard();
    else
        ContinueGame();
}

void GameApp::ShowMainMenu()
{
    // Repeated calls do nothing while the menu is up, so the failure paths can fall back to it
    // without checking first.
    if (mMainScreen)
        return;
    mMainScreen = new MainScreen;
    GetWidgetManager()->AddChild(mMainScreen);
    SetCursorType(0);
    PlayMenuMusic(true);
    ShowNoticeBoard();
    NoteFlow("Main menu shown");
}

void GameApp::RemoveMainScreen()
{
    if (!mMainScreen)
        return;
    // The notice board is only detached here, because its own holder keeps it for the next
    // showing. The main screen below is given up for deletion instead.
    if (mNoticeBoard && mNoticeBoard->mParent)
        mNoticeBoard->mParent->RemoveChild(mNoticeBoard.get());
    GetWidgetManager()->RemoveChild(mMainScreen);
    DeferDeleteWidget(mMainScreen);
    mMainScreen = nullptr;
    NoteFlow("Main menu left");
}

// Takes the first step, in structure order, that belongs to the current play and is neither
// finished nor passed over. With A finished, B passed over and C untouched, C starts. When no step
// is left, the game ends or returns to the main menu.
void GameApp::ContinueGame()
{
    const bool extraPlay = HasProfiles() && GetCurrentProfile().ExtraPlayMode;
    const GameStructureStep* next = nullptr;
    for (const GameStructureStep& step : mGameStructure.GetSteps()) {
        if (step.ExtraPlay == extraPlay && !StepFinished(step.Name)
            && mPassedOverSteps.count(step.Name) == 0) {
            next = &step;
            break;
        }
    }
    // mMainMenuFirst sends one call to the menu even though a step is waiting. It is cleared
    // below, so the next call can start that step.
    if (!mMainMenuFirst && next) {
        // A location is already on its way, so this call leaves it and the present boards alone.
        if (mLoadingThread || mLoadingScreen)
            return;
        const GameStructureStep step = *next;
        // The old cut-scene board must go before the next step starts: CreateCutSceneBoard and
        // StartLocation both keep an existing board, so the new step would otherwise play behind
        // the old one's movie.
        RemoveCutSceneBoard();
        CloseGameBoard();
        if (step.Kind == GameStructureStep::kParallax)
            StartCutSceneStep(step.Name, true, kCutSceneStepSeconds);
        else
            StartLocation(step.Name, {});
        return;
    }
    mMainMenuFirst = false;
    RemoveCutSceneBoard();
    CloseGameBoard();
    const Velk::AppProps* props = GetAppProps();
    // The step name is set once a step starts, so a run in which nothing has been played yet goes
    // to the menu instead of quitting. Without the property the default is also the menu.
    if (!mCurrentStepName.empty() && props
        && AnyProps::GetLogged<bool>(*props, "CloseGameAfterEnd", false, "bool")) {
        Quit();
        return;
    }
    ShowMainMenu();
}

// Starts the step at the given index whether or not the player has finished it. The entry level
// matters for locations only; a cut-scene step ignores it.
void GameApp::StartStep(int index, const std::string& entryLevel)
{
    if (mLoadingThread || mLoadingScreen)
        return;
    const std::vector<GameStructureStep>& steps = mGameStructure.GetSteps();
    if (index < 0 || std::size_t(index) >= steps.size()) {
        NoteFlow("No game step of index " + std::to_string(index) + ": nothing starts");
        return;
    }
    const GameStructureStep step = steps[std::size_t(index)];
    // Steps of the extra play are turned down when the structure has no extra content, before the
    // present boards are touched.
    if (!mGameStructure.HasExtraContent() && step.ExtraPlay)
        return;
    RemoveCutSceneBoard();
    CloseGameBoard();
    if (step.Kind == GameStructureStep::kParallax) {
        StartCutSceneStep(step.Name, true, kCutSceneStepSeconds);
        return;
    }
    // The profile's mode follows the chosen location, so that ContinueGame later picks the next
    // step from the same play. A cut-scene step has returned above and leaves the mode unchanged.
    if (HasProfiles())
        GetCurrentProfileForWrite().ExtraPlayMode = step.ExtraPlay;
    StartLocation(step.Name, entryLevel);
}

// Returns 1 when a location step of that name exists, even if StartStep then turns it down, for
// example during a loading. Cut-scene steps of the same name are not matched.
int GameApp::JumpToLocation(const std::string& name, const std::string& entryLevel)
{
    const std::vector<GameStructureStep>& steps = mGameStructure.GetSteps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].Kind == GameStructureStep::kLocation && steps[i].Name == name) {
            StartStep(int(i), entryLevel);
            return 1;
        }
    }
    return 0;
}

// Only records the step as finished, which makes ContinueGame skip it from then on; moving to the
// next screen is left to the caller.
void GameApp::FinishCurrentStep()
{
    if (!mCurrentStepName.empty() && HasProfiles())
        AddFinishedScene(mCurrentStepName);
}

// The name goes into the application's own set, not into the player's finished scenes:
// ContinueGame skips the step, yet IsPlayFinished still counts it as unfinished.
void GameApp::PassOverCurrentStep()
{
    if (!mCurrentStepName.empty())
        mPassedOverSteps.insert(mCurrentStepName);
}

// The caller must have removed the earlier cut-scene board, since CreateCutSceneBoard does nothing
// while one exists. The step name is set here so that FinishCurrentStep credits this cut-scene.
void GameApp::StartCutSceneStep(const std::string& name, bool continueGame, float seconds)
{
    mCurrentStepName = name;
    CreateCutSceneBoard(name, continueGame, seconds);
    GetWidgetManager()->AddChild(mCutSceneBoard);
    NoteFlow("Cut-scene \"" + name + "\" plays");
}

// The new board is left out of the widget tree, so it can be prepared early and shown later by
// ShowCutSceneBoard.
void GameApp::CreateCutSceneBoard(const std::string& name, bool continueGame, float seconds)
{
    if (mCutSceneBoard)
        return;
    mCutSceneBoard = new ParallaxBoard(name, continueGame, seconds);
    mCutSceneBoard->SetBounds(0, 0, 1024, 768);
}

void GameApp::ShowCutSceneBoard()
{
    if (mCutSceneBoard && !mCutSceneBoard->mParent)
        GetWidgetManager()->AddChild(mCutSceneBoard);
}

void GameApp::RemoveCutSceneBoard()
{
    if (!mCutSceneBoard)
        return;
    // The movie is skipped first, while the board is still in place and its pointer is valid; then
    // the board is detached and queued for deletion.
    if (ME* movie = mCutSceneBoard->GetMovie())
        movie->Skip(true);
    if (mCutSceneBoard->mParent)
        mCutSceneBoard->mParent->RemoveChild(mCutSceneBoard);
    DeferDeleteWidget(mCutSceneBoard);
    mCutSceneBoard = nullptr;
}

void GameApp::OnCutSceneRequest(const GameEvent_MM& event)
{
    // A board that already exists is used again, and the event's name counts only when a new one
    // has to be made.
    if (!mCutSceneBoard) {
        mCutSceneBoard = new ParallaxBoard(event.name, false, 0.0f);
        mCutSceneBoard->SetBounds(0, 0, 1024, 768);
    }
    // Taking the board out and adding it again puts it last among the children, in front of the
    // other screens.
    if (mCutSceneBoard->mParent)
        mCutSceneBoard->mParent->RemoveChild(mCutSceneBoard);
    GetWidgetManager()->AddChild(mCutSceneBoard);
}

// Only starts the loading. The finished game board is fetched frames later, when
// UpdateLocationLoading finds the loading screen finished.
void GameApp::StartLocation(const std::string& name, const std::string& entryLevel)
{
    const LocationInfo* location = mGameStructure.FindLocation(name);
    if (location == nullptr) {
        // A step whose description cannot be read waits for the mended file: the player goes back
        // to the menu, never on past it.
        const std::vector<GameStructureStep>& steps = mGameStructure.GetSteps();
        // Tells apart a step of the game whose description was not found from a name that the
        // structure does not list at all, so the message can fit the case.
        const bool isStep = std::any_of(steps.begin(), steps.end(), [&name](const GameStructureStep& step) {
            return step.Kind == GameStructureStep::kLocation && step.Name == name;
        });
        ReportError(isStep ? "\"" + std::string(kLocationsFolder) + name
                    + "/Location.xml\" cannot be read: the location \"" + name
                    + "\" cannot be played until the file is mended. The game goes back to the main menu."
                           : "The location \"" + name + "\" is not in the game structure: it cannot start.",
            false);
        ShowMainMenu();
        return;
    }
    // Set only after the lookup has succeeded, so a failed start leaves the earlier step as the
    // current one.
    mCurrentStepName = name;
    mEntryLevel = entryLevel;
    if (!mCutSceneBoard && !location->Parallax.empty()) {
        mCutSceneBoard = new ParallaxBoard(location->Parallax, false, -1.0f);
        mCutSceneBoard->SetBounds(0, 0, 1024, 768);
    }
    // The thread object is shared with the loading screen, which is why it must exist before the
    // screen, and why mLoadingThread can be dropped later without losing the loaded board.
    mLoadingThread = std::make_shared<Tesk::JoinedThread<LocationLoadingThread>>(name);
    mLoadingScreen = new LocationLoadingScreen(mLoadingThread);
    // The cut-scene board is added before the loading screen, so the loading screen lies in front
    // of it.
    if (mCutSceneBoard && !mCutSceneBoard->mParent)
        GetWidgetManager()->AddChild(mCutSceneBoard);
    GetWidgetManager()->AddChild(mLoadingScreen);
    NoteFlow("Location \"" + name + "\" loading");
}

std::unique_ptr<Game_Board> GameApp::CreateGameBoard(const std::string& name, LoadProgress& progress)
{
    auto board = std::make_unique<Game_Board>();
    // A board that fails to initialise is destroyed on return, and the caller gets null instead of
    // a half-built board.
    if (!board->Init(name, progress))
        return nullptr;
    return board;
}

void GameApp::ReloadGameStructure()
{
    mGameStructure.Load(kLocationsFolder);
    mGameStructure.Log();
    // The player is told once why the game cannot start, or that it has lost the steps after a
    // fault of the file.
    const std::string& fault = mGameStructure.GetFault();
    // No steps means the game cannot start, with the fault as the reason if there is one. Steps
    // together with a fault mean a shortened game. ReportError shows the same text once in a run,
    // so reloading an unchanged file does not ask the player again.
    if (mGameStructure.GetSteps().empty())
        ReportError((fault.empty() ? "\"./locations/GameStructure.xml\" holds no step of the game" : fault)
                + "\nThe game cannot start without its steps.",
            false);
    else if (!fault.empty())
        ReportError(fault + "\nThe game goes on with the steps read before the fault.", false);
}

void GameApp::ReloadLocation(bool reset)
{
    if (!mGameBoard || !mGameBoard->mLocationBoard)
        return;
    // The name is copied because closing the game board comes next and the name is still needed
    // afterwards.
    const std::string name = mGameBoard->mLocationBoard->GetName();
    CloseGameBoard();
    // Progress is reset and the structure read again before StartLocation, which looks the
    // location up in the fresh structure and starts loading it.
    if (reset && HasProfiles())
        ResetLocationProgress(name);
    ReloadGameStructure();
    StartLocation(name, {});
}

void GameApp::JumpToLevelIndex(int index)
{
    if (!mGameBoard || !mGameBoard->mLocationBoard)
        return;
    LocationBoard& location = *mGameBoard->mLocationBoard;
    const std::vector<std::string> levels = location.GetLevelNames();
    // With three levels the indexes 0 to 2 are accepted; others are ignored without a message.
    if (index < 0 || std::size_t(index) >= levels.size())
        return;
    location.JumpToLevel(GameEvent_JumpLevel(levels[std::size_t(index)], false, 0, -1.0f, 0.0f));
}

// A play without steps counts as finished. Without players StepFinished is false, so a play that
// has steps is then unfinished.
bool GameApp::IsPlayFinished(bool extraPlay) const
{
    for (const GameStructureStep& step : mGameStructure.GetSteps()) {
        if (step.ExtraPlay == extraPlay && !StepFinished(step.Name))
            return false;
    }
    return true;
}

void GameApp::VariableUpdate(float units)
{
    // Once a quit is pending the rest of the frame is skipped, including the base class update, so
    // no screen changes while the loading thread winds down.
    if (UpdateQuitPending())
        return;
    // One unit is a hundredth of a second: 2 units give 0.02 seconds.
    const float seconds = units * 0.01f;
    RunFrameScript(seconds);
    // Only the application's own hold on the thread ends here; the loading screen keeps its share
    // until ShowLoadedGameBoard has taken the board.
    if (mLoadingThread && mLoadingThread->GetResult())
        mLoadingThread.reset();
    // While the loading screen exists this call looks after the cut-scene board and UpdateCutScene
    // does nothing. Once it has gone, UpdateCutScene takes over, in this same frame.
    UpdateLocationLoading();
    UpdateCutScene();
    if (!mFocusPaused) {
        if (mAmbientSounds)
            mAmbientSounds->UpdateAll(seconds);
        if (mMusicManager)
            mMusicManager->Update();
    }
    // The game world gets its time step only when no loading is under way and the shown location
    // is ready, so time spent on a loading screen does not count in it.
    if (!mLoadingThread && !mLoadingScreen && mGameBoard && mGameBoard->mAttached
        && mGameBoard->mLocationBoard && mGameBoard->mLocationBoard->IsReady())
        Tesk::EmitGlobal(Game_Update { seconds });
    mTimeSinceDraw += seconds;
    AppBase::VariableUpdate(units);
    // Comes last, since the updates above may have added a screen over the dialog.
    KeepQuitDialogInFront();
}

// Finishes a quit that Quit put off: it asked the thread to stop, and this check runs each frame
// until the thread has ended. The result stays true in the frame of the shutdown itself, so
// VariableUpdate goes no further.
bool GameApp::UpdateQuitPending()
{
    if (!mQuitPending)
        return false;
    if (mLoadingThread && !mLoadingThread->IsRunning())
        mLoadingThread.reset();
    if (!mLoadingThread) {
        mQuitPending = false;
        AppBase::Shutdown();
    }
    return true;
}

void GameApp::UpdateLocationLoading()
{
    if (!mLoadingScreen || !mLoadingScreen->IsFinished())
        return;
    if (!mCutSceneBoard) {
        ShowLoadedGameBoard();
        return;
    }
    // The location is loaded, so the board is told it may end. The game board waits in the thread
    // until the cut-scene has stopped running.
    mCutSceneBoard->SetReady(true);
    if (mCutSceneBoard->IsRunning())
        return;
    // The game board, or the main menu after a failed loading, is put up before the cut-scene
    // board goes, so the cut-scene gives way to a screen that is already there.
    ShowLoadedGameBoard();
    RemoveCutSceneBoard();
}

void GameApp::ShowLoadedGameBoard()
{
    // This copy keeps the thread object alive after the loading screen, perhaps its last other
    // holder, is deleted below.
    const std::shared_ptr<LocationLoadingThread> thread = mLoadingScreen->GetThread();
    std::unique_ptr<Game_Board> board = thread ? thread->TakeGameBoard() : nullptr;
    const std::string name = thread ? thread->GetLocationName() : std::string();
    GetWidgetManager()->RemoveChild(mLoadingScreen);
    delete mLoadingScreen;
    mLoadingScreen = nullptr;
    // Covers both a missing thread and one that has no board to give.
    if (!board) {
        ReportError(
            "The location \"" + name + "\" could not be loaded: the game goes back to the main menu.", false);
        ShowMainMenu();
        return;
    }
    // From here the board is held by a plain pointer, so its deletion is no longer automatic.
    mGameBoard = board.release();
    mGameBoard->SetBounds(0, 0, 1024, 768);
    GetWidgetManager()->AddChild(mGameBoard);
    // Added after the game board so that dialogues lie over it.
    GetWidgetManager()->AddChild(mDialogManager.get());
    NoteFlow("Location \"" + name + "\" shown");
    // The level it shows, and the popup open over it when it was left with one.
    if (LocationBoard* location = mGameBoard->mLocationBoard) {
        if (Level_Board* level = location->GetCurrentLevel())
            NoteFlow("Level \"" + level->GetName() + "\" shown");
        if (Level_Board* popup = location->GetOpenPopupLevel())
            NoteFlow("Popup \"" + popup->GetName() + "\" opened");
    }
}

// Looks after cut-scenes that play without a loading behind them: there is nothing to wait for, so
// the board is ready at once and is removed when it stops running.
void GameApp::UpdateCutScene()
{
    if (mLoadingScreen || !mCutSceneBoard)
        return;
    mCutSceneBoard->SetReady(true);
    if (!mCutSceneBoard->IsRunning())
        RemoveCutSceneBoard();
}

void GameApp::KeepQuitDialogInFront()
{
    // Children added later lie in front. With the order board, dialog, loading screen, the dialog
    // is taken out and added again, giving board, loading screen, dialog. A dialog that is closed,
    // or already last, is left alone.
    if (mQuitDialog && mQuitDialog->mParent == GetWidgetManager()
        && GetWidgetManager()->LastChild() != mQuitDialog) {
        GetWidgetManager()->RemoveChild(mQuitDialog);
        GetWidgetManager()->AddChild(mQuitDialog);
    }
}
