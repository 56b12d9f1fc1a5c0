#pragma once

#include "game/AfterExitList.h"
#include "game/AppResources.h"
#include "game/MemoryImageFactories.h"
#include "game/MusicManager.h"
#include "game/Settings/GameStructure.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/framework/app/AppBase.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace Tesk {
class AmbientSoundManager;
}
class Game_Board;
class MainScreen;
class ParallaxBoard;
class ProfileManagerHolder;
class ProfileRecord;
class QuitDialog;
namespace GameDialog {
class DialogManager;
}

// The game's application object: the resources, the player profiles, music and ambient sound, the
// game's cursors, the publisher's after-exit list, pausing, the quit confirmation, and the screens
// it holds (in-level screen, cut-scene, main menu). The start-up loading thread loads the group
// "Game" and the game structure; the game runs until its window is closed or the program is asked
// to end (SIGINT, SIGTERM).
class GameApp : public Fw::AppBase {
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
    // Pauses or resumes the game (the window lost or got the focus, the quit confirmation opened or
    // closed): a cut-scene pauses only its movie; in a level, a pause that does not come from a
    // dialog opens the HUD's pause unless the board is leaving or the quit confirmation is open.
    // In developer mode the property "DontUsePause" ignores the calls that are not from a dialog.
    void SetPaused(bool pause, bool fromDialog);
    bool IsFocusPaused() const { return mFocusPaused; }

    // Opens the quit confirmation (the running level's state is saved first) and pauses; nothing
    // while the start-up failed or the confirmation is open already.
    void ShowQuitDialog();
    // Closes the quit confirmation and resumes.
    void CloseQuitDialog();
    QuitDialog* GetQuitDialog() const { return mQuitDialog; }

    // Saves the running level's state, hands the in-level screen to the deferred deletion and takes
    // the dialogs off the screen.
    void CloseGameBoard();
    void DisableHudButtons(bool disable);

    GameDialog::DialogManager& GetDialogManager() { return *mDialogManager; }
    bool HasDialog(bool currentOnly) const;

    // Plays the source; with panByCursor while a level runs, the pan follows the pointer across the
    // screen (PanByCursor). The instance, or null (always with autoRelease).
    Fw::SoundInstance* PlaySound(
        Fw::SoundSource* source, float pan, bool looped, bool autoRelease, bool panByCursor);
    // The same with the sound of that resource id; null (logged) when the id names no loaded sound.
    Fw::SoundInstance* PlaySoundById(
        const std::string& id, float pan, bool looped, bool autoRelease, bool panByCursor);
    // The pan of a pointer at x (screen pixels): -1 at the left edge, 1 at the right, times
    // coefficient, kept within -1..1.
    static float PanByCursor(float x, float coefficient);

    // The image file through the shared image cache; null when it cannot be loaded. ignored is
    // not used.
    Fw::ImagePtr LoadImage(const std::string& path, bool ignored);
    Fw::ImagePtr LoadImageRef(const std::string& path);

    // Unless the menu music plays already: fades all music out and the menu music in from its
    // start.
    void PlayMenuMusic(bool loop);
    void FadeOutMusic();
    MusicManager* GetMusicManager() const { return mMusicManager.get(); }
    MusicTrack* GetMenuTrack() const { return mMenuTrack.get(); }

    // The current player's volumes, cursors and screen mode.
    void ApplyProfileSettings();
    void ApplyProfileSettings(const ProfileRecord& record);

    const AfterExitList& GetAfterExitList() const { return mAfterExitList; }

    // The application's own scene, drawn under the widgets every frame; null before InitGame.
    Tesk::SGxVecGroup* GetSceneGroup() const { return mSceneGroup.get(); }

protected:
    bool InitResources() override;
    bool InitGame(int argc, const char* const* argv) override;
    void LoadingThreadBody() override;
    void OnLoadingDone() override;
    void VariableUpdate(float units) override;
    void OnShutdown() override;
    void OnAppActivated() override;
    void OnAppDeactivated() override;
    void OnScreenModeChanged(int mode, bool aspect, bool maximised) override;
    // An invalid colour depth ends the game with the common string table's "INVALID_COLORDEPTH"
    // (exit code 1); other codes are the framework's.
    void HandleDisplayError(int code) override;
    // The scene group over the logical screen, advanced by the time since the last drawing (at
    // most 1 s).
    void DrawBeforeWidgets(Graphics& g) override;
    void DrawAfterWidgets(Graphics& g) override;

    // The user-data folder moves into the property "AppDataSubDir" when it is set.
    virtual void PrepareUserData();

    // The screens the application holds; owned, null when absent.
    Game_Board* mGameBoard = nullptr;
    ParallaxBoard* mCutSceneBoard = nullptr;
    MainScreen* mMainScreen = nullptr;
    QuitDialog* mQuitDialog = nullptr;
    std::unique_ptr<GameDialog::DialogManager> mDialogManager;
    // The start-up failed: the game cannot go on.
    bool mStartUpFailed = false;
    Tesk::SGxVecGroupPtr mSceneGroup;
    // Seconds of play since the scene group was last drawn.
    float mTimeSinceDraw = 0.0f;

private:
    // Writes text to "error_list.txt": the run's first report replaces the file, later ones are
    // appended after a line break. A file that cannot be written loses the text silently.
    void WriteErrorList(const std::string& text);
    // A box when sound or music cannot play (unless the properties say no sound is needed).
    void ReportMissingAudio();
    // The text of the front end's string table "STR_COMMON" under name.
    std::string CommonText(const std::string& name) const;
    // Deletes the screens and clears their members.
    void DeleteScreens();

    MemoryImageFactories mImageFactories;
    std::unique_ptr<AppResources> mResources;
    std::shared_ptr<Fw::Widget> mNoticeBoard; // built from a prototype that the resources keep
    GameStructure mGameStructure;
    std::atomic<bool> mGameResourcesLoaded { false };
    // Guards the two flags below and the writing of the error list; never held while a box waits.
    std::mutex mErrorMutex;
    bool mShowErrorBoxes = true;
    bool mFirstErrorMessage = true;
    bool mFocusPaused = false;
    Tesk::DrawSortVisitor mDrawSorter;
    std::unique_ptr<ProfileManagerHolder> mProfiles;
    std::unique_ptr<Tesk::AmbientSoundManager> mAmbientSounds;
    boost::intrusive_ptr<MusicManager> mMusicManager;
    MusicTrackPtr mMenuTrack;
    AfterExitList mAfterExitList;
};
