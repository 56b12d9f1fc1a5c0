#pragma once

#include "game/FrontEnd/QuitDialog.h"
#include "game/GAME/HookInterface.h"
#include "game/GAME/LocationMusic.h"
#include "game/GAME/TransitionLevel.h"
#include "game/Hints/LocationHint.h"
#include "game/InLevel/Pauseable.h"
#include "game/ME/SceneFade.h"
#include "game/PhotoAlbum/PhotoCamera.h"
#include "game/Profile/PendingEvents.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/core/Events.h"
#include "velk/framework/widgets/Widget.h"

#include <atomic>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Game_Board;
class Level_Board;
class LoadProgress;
class Orb;
class StringTable;
struct LocationInfo;

// The location being played: it builds one level for every level of its description that the
// player has not finished, shows one normal level at a time as its child (with at most one popup
// level over it), moves the player between them with a transition, and owns what the levels share:
// the hint states, the flash-light orb, the fade behind popups, the music and the queues of
// delayed dialogs and jumps.
//
// Threads: the constructor and Start run on the location-loading thread while nothing else touches
// the location; the loading progress is all they share with the main thread, and every progress
// step returns early once a stop was asked (the caller then discards the partly built location).
// Everything else runs on the main thread.
class LocationBoard : public Tesk::SGxWidget<Fw::Widget>,
                      public HookInterface,
                      public Pauseable,
                      public Tesk::Subscriber<GameEvent_JumpLevel>,
                      public Tesk::Subscriber<GameEvent_Dialog> {
public:
    // A location outside any loading: no levels, no subscriptions, always ready.
    explicit LocationBoard(std::string name = std::string());
    // Builds the location of that name (it must be in the game structure) with all its unfinished
    // levels, adding its steps to progress; board may be null.
    LocationBoard(Game_Board* board, const std::string& name, LoadProgress* progress);
    ~LocationBoard() override;
    LocationBoard(const LocationBoard&) = delete;
    LocationBoard& operator=(const LocationBoard&) = delete;

    const std::string& GetName() const { return mName; }

    // Restores the saved state of the current profile and shows the current level. False when the
    // progress asked to stop.
    virtual bool Start(LoadProgress* progress);
    // Writes the location's state into the current profile; without leaving, nothing is written
    // while the dialog manager holds deferred requests.
    virtual void SaveState(bool leaving);

    // False only while levels of a location loaded lazily (LocationLoadType not "Normal") wait for
    // their first drawing: update, drawing, jumps and input wait.
    virtual bool IsReady() const;
    virtual Level_Board* GetCurrentLevel() const;
    virtual Level_Board* GetOpenPopupLevel() const;
    // The open popup level, else the current level; null while none is shown.
    virtual Level_Board* GetActiveLevel() const;
    // Its name; empty while none is shown.
    std::string GetActiveLevelName() const;
    const std::vector<Level_Board*>& GetNormalLevels() const { return mNormalLevels; }
    const std::vector<Level_Board*>& GetPopupLevels() const { return mPopupLevels; }
    int GetCurrentIndex() const { return mCurrentIndex; }
    int GetPopupIndex() const { return mPopupIndex; }
    bool IsPopupOpen() const { return mPopupOpen; }
    // The names of the location's levels in order (those of the normal levels, then the popups).
    virtual std::vector<std::string> GetLevelNames() const;

    virtual void PlayAwardMusic(const std::string& path);
    // The developer list of the normal levels; show true toggles it.
    virtual void ShowLevelsList(bool show);

    // Moving between levels. OnJumpLevel hands a jump for another location to the application,
    // queues a delayed one and runs the others at once.
    void OnJumpLevel(const GameEvent_JumpLevel& event);
    // Makes the named level current, or opens or closes the named popup level.
    virtual void JumpToLevel(GameEvent_JumpLevel event);
    // Developer moves: the next (forward) or previous normal level, wrapping; no transition.
    virtual void StepLevel(bool forward);
    // 0 toggles the selected popup; +1 or -1 moves to the next or previous one (past either end
    // closes it and selects the one at the other end).
    virtual void SwitchPopupLevel(int step);
    void AttachLevel(Level_Board* level, Level_Board* previous);
    void DetachLevel(Level_Board* level, bool runReactions);
    void SetPopupFade(bool on);
    void UpdateBackLevel(const std::string& previousName);
    void OnDialog(const GameEvent_Dialog& event) { mDialogQueue.push_back(event); }
    void StartQueuedDialog(GameEvent_Dialog event);

    // HookInterface. While the hand carries something, a click over the HUD puts it back and is
    // taken, except the left release of a HUD button, which then goes on to the button.
    bool MouseHook(int x, int y, int button, int clicks, int source) override;
    std::string GetLocationName() const override { return mName; }
    // Only the board's belt packs are kept from hovering: while the current level's visual mode
    // is shown or the hand carries something.
    bool IsHoverBlocked(const Fw::Widget* widget) const override;
    bool HasOpenPopupLevel() const override { return mPopupOpen; }

    // Fw::Widget
    void Advance(float units) override;
    void DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g) override;
    bool IsOpaqueAt(int, int) override { return false; }

    void OnEvent(GameEvent_JumpLevel& event) override { OnJumpLevel(event); }
    void OnEvent(GameEvent_Dialog& event) override { OnDialog(event); }

    TransitionLevel& GetTransition() { return mTransition; }
    LocationMusic& GetMusic() { return mMusic; }
    LocationHint& GetHint() { return mHint; }
    virtual Orb* GetOrb() const { return mOrb.get(); }
    SceneFade& GetFade() { return mFade; }
    PhotoCamera& GetCamera() { return mCamera; }
    const std::deque<GameEvent_Dialog>& GetDialogQueue() const { return mDialogQueue; }
    const std::deque<GameEvent_JumpLevel>& GetJumpQueue() const { return mJumpQueue; }
    Fw::Widget* GetLevelsList() const { return mLevelsList.get(); }

    // The in-level screen that owns the location; null outside one. Its cursor carries the hand.
    Game_Board* mBoard = nullptr;
    // The location's position among the locations of the game structure, 0 for the first.
    int mNumber = 0;
    // Levels added to the screen and not drawn yet. Written by the main thread only.
    std::atomic<int> mLevelsAwaitingDraw { 0 };

    // What the HUD asks of the location. The hint request (LocationHintSearch.cpp): an item hint in
    // the active level, else the way to the nearest level with one; else the current hint state's
    // dialogs and objects, or the way to its level; else the general hint dialog. In a dark level
    // with the flash light off, what would be shown in that level is not seen: the HUD's
    // flash-light button is shown in its place (the ways out of a dark level are lit and are shown
    // as they are). The photo button (while the camera is idle): the prepared photo the current
    // level wants, else a photo of its scene.
    virtual void UseHint();
    // The HUD's flash-light button on the screen; false when the HUD has none.
    virtual bool FindFlashLightButton(Fw::TRect<int>& rect) const;
    virtual void TakePhoto();
    // The location hint.
    virtual const LocationHint* GetLocationHint() const { return &mHint; }
    // The levels, normal ones first, then the popups.
    virtual std::vector<Level_Board*> GetLevels() const;
    // The close-tutorial question: asked once the tutorial timer reaches 1.5 s while the tutorial
    // is not done (the question's answer sets mTutorialDone); made when it is first shown, on the
    // main thread, and shown once at most.
    virtual bool IsTutorialCloseDialogShown() const;
    virtual void ShowTutorialCloseDialog();
    TutorialCloseDlg* GetTutorialCloseDialog() const { return mTutorialDialog.get(); }
    bool mTutorialDone = false;
    // A level was destroyed: the location releases it.
    bool mReleaseLevels = false;
    float mTutorialTimer = 0; // seconds

    // Acts once: the location is finished and the board starts its exit towards the next step.
    virtual void FinishLocation();
    bool IsFinished() const { return mFinished; }
    // The location's rectangle on the screen follows the board's.
    virtual void Resize(int x, int y, int w, int h);
    // Not 0 while the location holds the screen for itself: no dialogs, the arrow cursor, no photo.
    int mModalState = 0;
    bool IsModal() const { return mModalState != 0; }

private:
    // The last steps of the build, one per level; false on a stop.
    bool ConnectLevels(LoadProgress* progress);
    // Sets the flag of every object of every level that keeps its state actions from running.
    void SetActionsMuted(bool muted);
    // Saves and lets go of the destroyed levels that are not shown and whose ambient track is
    // quiet; while one has to wait, the next update tries again.
    void ReleaseDestroyedLevels();
    // Those of one list; true when one was let go. waiting is set when one has to wait.
    bool ReleaseDestroyed(std::vector<Level_Board*>& levels, int& index, bool& waiting);
    void WorkQueues(float seconds);
    // The HUD's hint button, when there is a HUD: suspended while a popup level is open.
    void SuspendHudHint(bool suspend);
    std::string CurrentLevelName() const;
    // True when the levels were built from a description read whole.
    bool HasAllLevels() const;
    static bool IsLevelsListShown();

    bool mFinished = false;
    std::string mName;
    std::shared_ptr<Fw::Widget> mLevelsList;
    LocationHint mHint;
    PhotoCamera mCamera;
    std::unique_ptr<Orb> mOrb;
    std::vector<Level_Board*> mNormalLevels; // owned
    std::vector<Level_Board*> mPopupLevels; // owned
    int mCurrentIndex = 0;
    // The saved place when it is a level without its file: the player starts in the first level
    // that can be played, and the place stays saved as it was until the player moves. -1: none.
    int mUnplayableSavedIndex = -1;
    int mPopupIndex = 0;
    bool mPopupOpen = false;
    SceneFade mFade;
    LocationInfo* mInfo = nullptr; // the game structure's; null outside one
    std::deque<GameEvent_Dialog> mDialogQueue;
    LocationMusic mMusic;
    std::deque<GameEvent_JumpLevel> mJumpQueue;
    // The texts of the location's dialogs, handed to the dialog manager for as long as the
    // location lives.
    std::shared_ptr<StringTable> mDialogStrings;
    std::unique_ptr<TutorialCloseDlg> mTutorialDialog;
    TransitionLevel mTransition;
    Tesk::SGxVecGroupPtr mSceneGroup;

    // The hint request's reports of bad hint states (LocationHintSearch.cpp): a state without
    // objects and dialogs, a level the location does not have, objects its level does not have.
    // Each problem is reported once.
    void ReportHintStateProblems(const std::string& fileName, const LocationHintState& state);
    // The level is dark and the flash light off: its hint shows the flash-light button, whose place
    // goes to button. False, button untouched, otherwise or when the HUD has no such button.
    bool IsInTheDark(const Level_Board& level, Fw::TRect<int>& button) const;
    std::set<std::string> mReportedHintProblems;
};
