#pragma once

#include "game/App/AfterExitList.h"
#include "game/App/AppResources.h"
#include "game/App/FrameShots.h"
#include "game/App/GameErrors.h"
#include "game/App/GameSounds.h"
#include "game/App/GameTexts.h"
#include "game/App/ImageLoader.h"
#include "game/App/MemoryImageFactories.h"
#include "game/App/MusicManager.h"
#include "game/App/ScreenFlow.h"
#include "game/GAME/GameEvents.h"
#include "game/Settings/GameStructure.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/framework/app/AppBase.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Fw {
class D3DInterface;
class ListWidget;
} // namespace Fw

namespace Tesk {
class AmbientSoundManager;
}
class Game_Board;
class LocationBoard;
class LocationLoadingScreen;
class LocationLoadingThread;
class MainScreen;
class ParallaxBoard;
class ProfileManagerHolder;
class ProfileRecord;
class QuitDialog;
class SG_Widget;
class TextInImageManager;
class TitleScreen;
namespace GameDialog {
class DialogManager;
}

// The game's application object: the resources, the player profiles, music and ambient sound, the
// game's cursors, the publisher's after-exit list, pausing, the quit confirmation, the developer
// commands, and the screens it holds and their order (GameAppFlow.cpp): the title screen while the
// start-up loading thread loads the group "Game" and the game structure, the intro cut-scene, the
// main menu, then the steps of the game structure (cut-scenes, and locations built on a location
// loading thread under their loading screen). The game runs until its window is closed, it is
// asked to end (SIGINT, SIGTERM), or the player quits.
//
// Threads: the loading threads share with the main thread only atomics (progress counts, flags),
// the progress text under its lock, and what they built, which the main thread takes over once
// the thread has ended. Every screen member is the main thread's.
class GameApp : public Fw::AppBase,
                public Tesk::Subscriber<GameEvent_MM>,
                public GameErrors,
                public ImageLoader,
                public GameTexts,
                public GameSounds,
                public ScreenFlow {
public:
    // Sets the logical screen (1024 × 768 × 32), both volumes to 1, the version text and the
    // window caption, sizes the dialog manager to the screen and publishes itself (Instance).
    GameApp();
    // Takes every widget off the screen and deletes the screens, unloads the resources, stops being
    // the Instance, then lets go of the profiles, the ambient sounds and the music.
    ~GameApp() override;

    static GameApp* Instance();

    // True once the start-up loading thread has loaded the group "Game".
    bool GameResourcesLoaded() const { return mGameResourcesLoaded.load(); }

    // The game's steps and locations, loaded by the start-up loading thread: read it on the main
    // thread only once that thread has ended (OnLoadingDone).
    const GameStructure& GetGameStructure() const override { return mGameStructure; }
    GameStructure& GetGameStructure() { return mGameStructure; }
    // Rebuilds every image's device copy (before drawing into a render target).
    using AppBase::RebuildAllImages;

    // Content errors are reported through GameErrors::ReportError (GameAppErrors.cpp).

    // Ends the game: the framework's shutdown (from another thread, its request). While a location
    // loads, only asks its thread to stop; the game ends once it has (VariableUpdate).
    void Quit() override;
    // The framework's end of the main loop, through Quit (so it waits for a location that loads);
    // the running location is saved as the loop ends (OnShutdown). From another thread only a
    // request, which the main thread takes up at its next frame.
    void Shutdown() override;
    bool IsQuitPending() const { return mQuitPending; }

    // The screen flow (GameAppFlow.cpp).
    // Called by the title screen once it has shown long enough: it goes, the intro plays.
    void RemoveTitleScreen() override;
    // Shows the main menu (and the demo's notice board with it) unless it shows already.
    virtual void ShowMainMenu();
    // Takes the main menu off the screen and hands it to the deferred deletion.
    void RemoveMainScreen() override;
    // The next step of the game structure that the current player has not finished in the current
    // play mode; the main menu the first time, and once every step is finished (or the end of the
    // game with the property "CloseGameAfterEnd").
    void ContinueGame() override;
    // Records the current step as finished by the current player (when a step is current).
    void FinishCurrentStep() override;
    // The current step could not play (its files are missing or damaged): it stays unfinished for
    // the player, so that it plays once its files are mended, and ContinueGame passes over it for
    // the rest of the session.
    void PassOverCurrentStep() override;
    // Starts the step of that index; nothing while a location loads, for an index that names no
    // step, or for an extra-play step without the extra content.
    void StartStep(int index, const std::string& entryLevel);
    // Starts the first location step of that name; 0 when there is none, else 1.
    int JumpToLocation(const std::string& name, const std::string& entryLevel);
    // Builds the location on a location loading thread under its loading screen.
    void StartLocation(const std::string& name, const std::string& entryLevel);
    // Loads the running location again, with reset from scratch.
    void ReloadLocation(bool reset);
    // Makes the running location jump to its level of that index.
    void JumpToLevelIndex(int index);
    // True when the current player has finished every step of that play mode.
    bool IsPlayFinished(bool extraPlay) const override;
    // Reads the game structure (and the settings) from "./locations/" again; a structure that was
    // not read whole, or holds no step, is reported (error list and box).
    void ReloadGameStructure();

    void CreateCutSceneBoard(const std::string& name, bool continueGame, float seconds);
    void StartCutSceneStep(const std::string& name, bool continueGame, float seconds);
    void RemoveCutSceneBoard();
    void ShowCutSceneBoard();
    // A cut-scene board asked for by the game (GameEvent_MM): shown over everything, without going
    // on with the game at its end.
    void OnCutSceneRequest(const GameEvent_MM& event);
    void OnEvent(GameEvent_MM& event) override { OnCutSceneRequest(event); }

    // On a location loading thread: the in-level screen of the location, built and loaded with
    // its steps counted into progress. The thread keeps it until the main thread takes it.
    virtual std::unique_ptr<Game_Board> CreateGameBoard(const std::string& name, LoadProgress& progress);

    TitleScreen* GetTitleScreen() const { return mTitleScreen; }
    MainScreen* GetMainScreen() const override { return mMainScreen; }
    Game_Board* GetGameBoard() const override { return mGameBoard; }
    ParallaxBoard* GetCutSceneBoard() const { return mCutSceneBoard; }
    LocationLoadingScreen* GetLocationLoadingScreen() const { return mLoadingScreen; }
    const std::shared_ptr<LocationLoadingThread>& GetLocationLoadingThread() const { return mLoadingThread; }
    const std::string& GetCurrentStepName() const { return mCurrentStepName; }
    // The level at which the next location starts; empty: the location's own start.
    const std::string& GetEntryLevel() const { return mEntryLevel; }
    bool IsStartUpFailed() const { return mStartUpFailed.load(); }

    // Developer display mode 0..3 that the in-level drawing reads (the widgets' developer view
    // level); each call moves to the next.
    int GetHideObjectsMode() const;
    void CycleHideObjectsMode();
    // Shows the developer's list of the game's steps, or hides it when it shows. The list is built
    // once, not while the start-up loading thread rebuilds the game structure.
    void ToggleLocationList();
    Fw::Widget* GetLocationList() const { return mLocationList.get(); }
    // A widget built from the GUI prototype, with the first list of its tree in list; null (logged)
    // when the prototype or its list is missing.
    std::shared_ptr<Fw::Widget> MakeListWidget(const std::string& protoName, Fw::ListWidget*& list) const;

    // Builds the notice board from the prototype "GUI_NOTICE_BOARD" and shows it on the main menu,
    // whose fades it shares; its script runs from then on, so call it once the script API is
    // registered. Nothing (logged) without the prototype.
    void ShowNoticeBoard();
    Fw::Widget* GetNoticeBoard() const override { return mNoticeBoard.get(); }
    // Pauses or resumes the game (the window lost or got the focus, the quit confirmation opened or
    // closed): a cut-scene pauses only its movie; in a level, a pause that does not come from a
    // dialog opens the HUD's pause unless the board is leaving or the quit confirmation is open.
    // In developer mode the property "DontUsePause" ignores the calls that are not from a dialog.
    void SetPaused(bool pause, bool fromDialog);
    bool IsFocusPaused() const { return mFocusPaused; }

    // Opens the quit confirmation (the running level's state is saved first) and pauses; nothing
    // while the title screen waits for the loading, the start-up failed, or the confirmation is
    // open already.
    void ShowQuitDialog() override;
    // Closes the quit confirmation and resumes.
    void CloseQuitDialog() override;
    QuitDialog* GetQuitDialog() const { return mQuitDialog; }
    // The strategy-guide viewer, made once the start-up loading has read an extra content; null
    // without one. Whoever shows it adds it as a child and takes it off again.
    SG_Widget* GetStrategyGuide() const override { return mStrategyGuide.get(); }

    // Saves the running level's state, hands the in-level screen to the deferred deletion and takes
    // the dialogs off the screen.
    void CloseGameBoard();
    void DisableHudButtons(bool disable) override;

    GameDialog::DialogManager& GetDialogManager() { return *mDialogManager; }
    // The application's maker of text boxes, made by the start-up loading thread once the group
    // "Game" has loaded; null before then and after a failed start-up. Any thread.
    std::shared_ptr<TextInImageManager> GetTextInImageManager() const override;
    bool HasDialog(bool currentOnly) const;

    // Plays the source; with panByCursor while a level runs, the pan follows the pointer across the
    // screen (PanByCursor). The instance, or null (always with autoRelease).
    Fw::SoundInstance* PlaySound(
        Fw::SoundSource* source, float pan, bool looped, bool autoRelease, bool panByCursor) override;
    // The same with the sound of that resource id; null (logged) when the id names no loaded sound.
    Fw::SoundInstance* PlaySoundById(
        const std::string& id, float pan, bool looped, bool autoRelease, bool panByCursor) override;
    // The pan of a pointer at x (screen pixels): -1 at the left edge, 1 at the right, times
    // coefficient, kept within -1..1.
    static float PanByCursor(float x, float coefficient);

    // The image file through the shared image cache; null when it cannot be loaded. ignored is
    // not used.
    Fw::ImagePtr LoadImage(const std::string& path, bool ignored) override;
    Fw::ImagePtr LoadImageRef(const std::string& path) override;

    // Unless the menu music plays already: fades all music out and the menu music in from its
    // start.
    void PlayMenuMusic(bool loop) override;
    void FadeOutMusic() override;
    MusicManager* GetMusicManager() const override { return mMusicManager.get(); }
    Tesk::AmbientSoundManager* GetAmbientSounds() const { return mAmbientSounds.get(); }
    MusicTrack* GetMenuTrack() const { return mMenuTrack.get(); }

    // The current player's volumes, cursors and screen mode.
    void ApplyProfileSettings();
    void ApplyProfileSettings(const ProfileRecord& record);

    const AfterExitList& GetAfterExitList() const { return mAfterExitList; }

    // The text of the front end's string table "STR_COMMON" under name; the key itself without it.
    std::string CommonText(const std::string& name) const override;

    // The application's own scene, drawn under the widgets every frame; null before InitGame.
    Tesk::SGxVecGroup* GetSceneGroup() const { return mSceneGroup.get(); }

protected:
    bool InitResources() override;
    bool InitGame(int argc, const char* const* argv) override;
    void LoadingThreadBody() override;
    void OnLoadingDone() override;
    void VariableUpdate(float units) override;
    void OnShutdown() override;
    void OnDisplayLost() override;
    void OnAppActivated() override;
    void OnAppDeactivated() override;
    void OnScreenModeChanged(int mode, bool aspect, bool maximised) override;
    // An invalid colour depth ends the game with the common string table's "INVALID_COLORDEPTH"
    // (exit code 1); other codes are the framework's.
    void HandleDisplayError(int code) override;
    // A game cursor is named by the resource id of its picture ("IMAGE_CUSTOM_JUMP").
    std::string CursorName(int type) const override;
    // The scene group over the logical screen, advanced by the time since the last drawing (at
    // most 1 s).
    void DrawBeforeWidgets(Graphics& g) override;
    void DrawAfterWidgets(Graphics& g) override;
    // Frame shots read the back buffer in the middle of a frame: while they are taken, every frame
    // is drawn.
    bool MaySkipRepeatedFrames() const override { return !mShots.IsOn(); }

    // The user-data folder moves into the property "AppDataSubDir" when it is set.
    virtual void PrepareUserData();
    // Removes the error list of an earlier run unless this run has reported already: the list holds
    // the faults of the current run only, and a run that reports none leaves none.
    void RemoveEarlierErrorList();

    // The screens the application holds; owned, null when absent.
    Game_Board* mGameBoard = nullptr;
    ParallaxBoard* mCutSceneBoard = nullptr;
    MainScreen* mMainScreen = nullptr;
    QuitDialog* mQuitDialog = nullptr;
    TitleScreen* mTitleScreen = nullptr;
    LocationLoadingScreen* mLoadingScreen = nullptr;
    // Also held by the loading screen; released here once its work is over.
    std::shared_ptr<LocationLoadingThread> mLoadingThread;
    std::unique_ptr<GameDialog::DialogManager> mDialogManager;
    // The start-up failed: the game cannot go on (set by the start-up loading thread too).
    std::atomic<bool> mStartUpFailed { false };
    bool mMainMenuFirst = true;
    bool mQuitPending = false;
    std::string mCurrentStepName;
    std::set<std::string> mPassedOverSteps;
    std::string mEntryLevel;
    Tesk::SGxVecGroupPtr mSceneGroup;
    // Seconds of play since the scene group was last drawn.
    float mTimeSinceDraw = 0.0f;

private:
    // The content-error report writes the error list and turns the boxes off under the error lock.
    friend class GameErrors;

    // Writes text to "error_list.txt": the run's first report replaces the file, later ones are
    // appended after a line break. A file that cannot be written loses the text silently.
    void WriteErrorList(const std::string& text);
    // A box when sound or music cannot play (unless the properties say no sound is needed).
    void ReportMissingAudio();
    // Deletes the screens and clears their members.
    void DeleteScreens();
    // The per-frame steps of the screen flow (VariableUpdate): the quit that waits for a location
    // loading thread (true while it waits), the loading screen giving way to the in-level screen,
    // and the end of a cut-scene.
    bool UpdateQuitPending();
    void UpdateLocationLoading();
    void UpdateCutScene();
    // The in-level screen of the finished loading screen takes its place.
    void ShowLoadedGameBoard();
    // Keeps the quit confirmation the front-most screen.
    void KeepQuitDialogInFront();
    // The moments of the title screen and the main menu that the frame shots take.
    void TakeFrameShots();
    // The location's moments: each level once it shows settled, and the middle of a transition.
    void TakeLocationShots(Fw::D3DInterface& renderer, LocationBoard& location);
    // The frame script's actions of a moment run in the next update, as input would: clicks and
    // pointer moves through the widget manager, else commands. "wait <seconds>" holds the actions
    // after it back for that long; "shot <name>" writes the next drawn frame as moment name.
    void QueueFrameScript(const std::vector<std::string>& actions);
    void RunFrameScript(float seconds);
    // Registers the developer commands with the program's command registry, when there is one.
    void RegisterDeveloperCommands();
    // On the start-up loading thread (GameAppTextBoxes.cpp): makes the text-box maker from the
    // group "Game"; false with the missing frame image shown as a fatal error.
    bool CreateTextInImageManager();

    MemoryImageFactories mImageFactories;
    std::unique_ptr<SG_Widget> mStrategyGuide;
    std::unique_ptr<AppResources> mResources;
    // Uses the resources' manager, so it is declared after them (and goes before them).
    std::shared_ptr<TextInImageManager> mTextInImageManager;
    mutable std::mutex mTextInImageMutex; // guards mTextInImageManager
    std::shared_ptr<Fw::Widget> mNoticeBoard; // built from a prototype that the resources keep
    std::shared_ptr<Fw::Widget> mLocationList; // the developer's list of steps, built once
    GameStructure mGameStructure;
    std::atomic<bool> mGameResourcesLoaded { false };
    // Guards the flags and the set below and the writing of the error list; never held while a box
    // waits.
    std::mutex mErrorMutex;
    bool mShowErrorBoxes = true;
    bool mFirstErrorMessage = true;
    std::set<std::string> mReportedErrors; // the content errors of this run, each reported once
    std::set<std::string> mDamagedImages; // the image files reported, as GameErrors keys them
    bool mFocusPaused = false;
    Tesk::DrawSortVisitor mDrawSorter;
    std::unique_ptr<ProfileManagerHolder> mProfiles;
    std::unique_ptr<Tesk::AmbientSoundManager> mAmbientSounds;
    boost::intrusive_ptr<MusicManager> mMusicManager;
    MusicTrackPtr mMenuTrack;
    AfterExitList mAfterExitList;
    FrameShots mShots;
    std::vector<std::string> mFrameScript; // actions waiting for the next update
    float mFrameScriptWait = 0.0f; // seconds the waiting actions are still held back
    std::string mScriptedShot; // the moment the next drawn frame is written as, if any
};
