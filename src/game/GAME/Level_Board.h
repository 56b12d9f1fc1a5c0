#pragma once

#include "game/Aquarium/FishManager.h"
#include "game/GAME/BoardSettings.h"
#include "game/GAME/GameEvents.h"
#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/LevelFrame.h"
#include "game/GAME/MisclickPenalty.h"
#include "game/GameObjects/GameObject.h"
#include "game/GameObjects/SoundHandover.h"
#include "game/Hints/HintPoint.h"
#include "game/ME/BoardAnima.h"
#include "game/Profile/PendingEvents.h"
#include "velk/_tesk/particles/ParticleSystemManager.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/sound/AmbientTrack.h"
#include "velk/framework/widgets/ButtonListener.h"
#include "velk/framework/widgets/Widget.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CFillingButton;
class CISpyObjList;
class Container;
class Hint;
class Tupac;
class CPuzzleLogic;
class GameObjectPro;
class GameObjectProperties;
class LevelRecord;
class LoadProgress;
class LocationBoard;
class OrbMode;
class VisualMode;
struct HintQuery; // the hint filter of the level's hint search
struct LocationHintState;
struct LocationInfo;
struct LocationLevelEntry;

namespace Fw {
class ButtonWidget;
}

// One level of a location: a full-screen scene with its game objects, or a popup scene that opens
// over another level. The location creates one for every level it holds; the level is a widget
// that the location shows as its child while the player is in it.
//
// Lifecycle: constructed (settings read, objects created), loaded (scene, buttons, frame built),
// initialised on its first attach, started by the location, shown and hidden as the player moves,
// active while it is the location's current level or open popup.
//
// Threads: the full constructor and Load run on the location-loading thread while the main thread
// only draws the loading screen; they touch nothing the main thread reads except the progress
// record (atomic counters) and the event lists (guarded by the events' own lock). Everything else
// runs on the main thread.
class Level_Board : public Tesk::SGxWidget<Fw::Widget>,
                    public Tesk::Subscriber<Game_Update>,
                    public Tesk::Generator<Game_Update>,
                    public Tesk::Subscriber<GameEvent_Container>,
                    public Tesk::Subscriber<GameEvent_OnMouseUp>,
                    public Tesk::Subscriber<GameEvent_SkipPoint>,
                    public Tesk::Subscriber<GameEvent_Destroy>,
                    public Tesk::Subscriber<GameEvent_OnDlgTxtFinish>,
                    public Tesk::Subscriber<GameEvent_setPhoto>,
                    public Tesk::Subscriber<GameEvent_SwitchTutorial>,
                    public Tesk::Subscriber<GameEvent_stateHaseBeenChanged>,
                    public Tesk::Subscriber<GameEvent_SetPuzzleMode>,
                    public Tesk::Subscriber<GameEvent_ChangeDifficulty>,
                    public Tesk::Generator<GameEvent_InActiveLevel>,
                    public Fw::ButtonListener {
public:
    // Button ids of the level's buttons.
    enum : int { kHelpButtonId = 2, kCloseButtonId = 4, kSkipButtonId = 5 };

    // A level outside any loading: its name only, no files read, no subscriptions. location is not
    // owned and may be null.
    Level_Board(std::string name, LocationBoard* location);
    // The level of a location: reads its settings and creates its objects (a level whose
    // gameobjects.xml is missing goes on without objects), adds its loading steps to progress and
    // subscribes to the program-wide events. Load builds it next.
    Level_Board(LocationBoard* location, const LocationInfo& info, const LocationLevelEntry& entry,
        LoadProgress* progress);
    ~Level_Board() override;

    const std::string& GetName() const { return mName; }
    // The location that holds the level; null for a level outside any location.
    LocationBoard* GetLocation() const { return mLocation; }
    // The location lets go of the level before the application deletes it later: from then on the
    // level hears no update and reaches no location.
    void ForgetLocation();
    BoardSettings& GetSettings() { return mSettings; }
    // False when the level's own file is missing or empty (reported while loading): it cannot be
    // entered, and its saved state is kept as it was.
    bool IsPlayable() const { return mPlayable; }
    GameObjectList& GetObjects() { return mObjects; }
    GameObj_SelectionManager& GetSelectionManager() { return mSelection; }
    // The last pointer position inside the level, in level coordinates (as the objects see it).
    Fw::TPoint<float> GetPointer() const { return { mPointerX, mPointerY }; }
    Tesk::SGxVecGroup* GetSceneGroup() const { return mSceneGroup.get(); }
    bool IsPopup() const { return mSettings.popup; }

    // Runs one of the level's reactions (RunLevelReaction with this level's name and location).
    void RunReaction(GameObjectProperties& reaction);
    // The reaction of a completed jigsaw, run by its pieces.
    void RunJigsawPuzzleDoneReaction() { RunReaction(mSettings.JigsawPuzzleDone); }

    // Building (on the loading thread): the scene, the objects' places, the frame and buttons of a
    // popup, the skip-puzzle button, the level's bounds and origin. A progress that asks to stop
    // ends the build where it is.
    void Load(LoadProgress* progress);
    void LoadContent(LoadProgress* progress);
    // Turns the particle, anima and scene-object placements into nodes and the objects' visuals.
    void BuildObjects(LoadProgress* progress);
    void AttachObjects();
    // Puts the object into the container popup that lists it; false when none does.
    bool PlaceInContainer(GameObject& object);
    bool AttachNodeToContainer(const std::string& name, const Tesk::SGxNodePtr& node);
    bool IsContainerObjectName(const std::string& name) const;

    // Container popups. Opening adds the popup as a child (it runs its Open reaction) and plays
    // the open sound; closing removes it (Close reaction, game saved), re-enters the level and
    // plays the close sound; either stops both hint effects. A popup already shown (or not shown)
    // is left as it is.
    void ShowContainer(Container& container, bool open);
    // ShowContainer on the first popup of that name; nothing when there is none.
    void SetContainerOpen(const std::string& name, bool open);
    // Closes every open popup in list order; immediate takes each out at once, without sound,
    // re-entry or hint stop (its Close reaction still runs).
    void CloseAllContainers(bool immediate);
    // The first popup of that name, or null.
    Container* FindContainer(const std::string& name) const;
    const std::vector<std::unique_ptr<Container>>& GetContainers() const { return mContainers; }
    void LoadVisualModes();

    // The application property LocationLoadType is "Normal" (or absent): levels are built whole
    // while the location loads; otherwise objects get click boxes then and the rest on first use.
    static bool IsNormalLoadType();

    // Creates the level's swap puzzle when its folder has a Puzzle.xml; nothing when it has one.
    void CreatePuzzleLogic();
    // Brings the level back to the state of its saved record before it is shown: modes, flags,
    // puzzle, object states and pending events.
    void PreStartCheckLinks(const LevelRecord& record);
    // The first object of that name, or the end of the object list.
    GameObjectList::iterator FindGameObject(const std::string& name);

    // Writes the level into its record of the current profile; compact turns the record of a
    // destroyed level into a completed one holding only its name.
    void SaveLevelState(bool compact);
    // Removes the object when it allows it now and no anima hangs under its own, recording it as
    // deleted; answers the position that follows it (position itself when it stays).
    GameObjectList::iterator DeleteGameObject(GameObjectList::iterator position);
    // Removes every object that allows its removal now (run when the level is hidden).
    void DeletePendingObjects();
    // Lets go of the removed objects whose sounds have ended, after the hidden-object list has
    // forgotten them (every step of the active level). The kinds that answer IsSilent with false
    // stay until the level goes.
    void ReleaseSilentObjects();
    bool IsDestroyed() const { return mDestroyed; }

    // Activation: Leave runs while the objects still see the level active, Enter after they were
    // told.
    void SetActive(bool active, bool runReactions);
    bool IsActive() const { return mActive; }
    // The level's own name, or "_ACTIVE_LEVEL_" while active.
    bool MatchesName(const std::string& name) const;
    // The deferred build of a level loaded with a load type other than "Normal"; once.
    void InitOnFirstUse();
    // The skip-puzzle button's action: the level's puzzle pieces complete themselves and the
    // level completes the skip at its next update.
    void SkipPuzzle();
    // A popup loses its clicks, buttons and skip button; with runReaction the SkipPoint reaction
    // runs.
    void CompleteSkip(bool runReaction);
    // A SetPuzzleMode for this level: puzzle mode on, the skip button as the record says.
    void OnSetPuzzleMode(const GameEvent_SetPuzzleMode& record);
    void SetOrbMode(bool on);
    // The level is dark: its orb mode shows its darkness, which only the flash light opens.
    bool NeedsFlashLight() const;
    bool CancelVisualMode();
    std::string GetWantedPhoto() const;
    void RunWantedPhotoReaction();
    bool IsSkipButtonShown() const;
    CFillingButton* GetSkipButton() const { return mSkipButton.get(); }
    Fw::ButtonWidget* GetHelpButton() const { return mHelpButton.get(); }
    Fw::ButtonWidget* GetCloseButton() const { return mCloseButton.get(); }

    // What the in-level screen reads of its levels.
    // The objects deleted from the level and not let go yet, for the developer's object list.
    const GameObjectList& GetRemovedObjects() const { return mRemovedObjects; }
    // Developer: adds every container widget of the level as its child (show) or removes them all.
    void ShowAllContainers(bool show);

    // One step of the active level (dt seconds): queued skips and containers, hover, pointer and
    // cursor.
    void Update(float dt);
    // True when the point (level widget coordinates) lies in the level rectangle (right and bottom
    // edges outside), or on the skip-puzzle button.
    bool IsInsideFrame(int x, int y) const;
    // A release over the level or one of its container popups, handled by an object or not.
    void OnMouseUpEvent(const GameEvent_OnMouseUp& record);
    // A left click that hit nothing is answered where it fell (level widget coordinates): the sound
    // "SOUND_LEVEL_MISS" and the short effect "PS_LEVEL_MISS", each when the resources have it. A
    // click that drops what the hand carries counts as handled and is not answered.
    void AnswerMissedClick(int x, int y);
    // The selection manager follows the pointer while it is over the level.
    void UpdatePointer();
    // Advances the misclick penalty and, while it runs, moves the system pointer along its path.
    void UpdateMisclickPenalty(float dt);
    // While a penalty runs, its effect ("PS_MISCLICK", when the resources have it) follows the
    // wandering pointer (screen coordinates), so that the punishment is seen where the pointer
    // goes, also where the pointer is the system's own; when the penalty ends the effect dies out.
    void ShowMisclickEffect(bool running, int screenX, int screenY);
    // The cursor the level asks for: -1 none, else an index of the in-level screen's cursors.
    void UpdateCursorId();
    int GetCursorId() const { return mCursorId; }

    // Hint search. Points of every object for the filter, plus (with items) one plain point per
    // belt-pack item; plain points are dropped.
    void CollectHintPoints(HintPointDeque& points, const HintQuery& filter);
    // The objects that may cover a hint target: the enabled ones of the level's hidden-object names.
    GameObjectList GetHintCoveringObjects() const;
    // Every point for tips, the location's level names and hint state included, kinds highest first.
    void GetHintPoints(HintPointDeque& points);
    // Points of objects named by the location hint's current state; unless a query, one is shown.
    // False when there is none.
    bool FindStateHint(const LocationHintState* state, bool queryOnly);
    // The same for item-to-target points (kinds above 2).
    bool FindItemHint(bool queryOnly);
    // Starts the hint effect on one of the highest-priority points (chosen at random), resets the
    // tip countdown and takes out open popups that the point does not lead through.
    void ShowHint(HintPointDeque& points);
    // Merges the current points into the candidates; unless mergeOnly, shows the next tip.
    void RefreshHintCandidates(bool mergeOnly);
    Hint* GetHint() const { return mHint.get(); }
    Tupac* GetTupac() const { return mTupac.get(); }
    const HintPointDeque& GetHintCandidates() const { return mHintCandidates; }

    // Sounds (LevelSounds.cpp). On the level being entered by a jump from previous (may be null):
    // the previous level's looped sounds go into handOvers, carried over where this level plays
    // the same file (its own copy then does not start), fading out otherwise.
    void HandOverSounds(std::vector<SoundHandover>& handOvers, Level_Board* previous);
    // The ambient track at once and every looped sound of the objects.
    void StopAllSounds();
    // Every object's looped sounds start (the level is shown).
    void PlayObjectSounds();
    // The looped sounds of the objects and of the objects taken out of the level stop.
    void StopObjectSounds();
    // The ambient track goes; every object's sounds stop and its sound files are let go.
    void ReleaseSounds();
    // "AmbientTrack.amb.xml" of the level's folder through the ambient sound manager (none in
    // developer mode with the property DontLoadSounds, without a manager, or without the file).
    void LoadAmbientTrack();
    Tesk::TheAmbientTrack* GetAmbientTrack() const { return mAmbientTrack.get(); }
    // No ambient track, or one that is silent and not fading: the level may be let go.
    bool IsAmbientTrackQuiet() const;

    // Fw::Widget
    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    void Advance(float units) override;
    void Draw(Graphics& g) override;
    // In developer mode, with the developer view at 1 or 3: the level's outline and the hit areas
    // of its objects (mode 1 only those that take the pointer now).
    void DrawDeveloperFrames(Graphics& g);
    void DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    void OnMouseDrag(int x, int y, int dx, int dy) override;
    bool IsOpaqueAt(int, int) override { return true; }
    void AcceptScene(Tesk::SGxVisitor& visitor) override;

    // Events
    void OnEvent(Game_Update& event) override;
    void OnEvent(GameEvent_Container& event) override;
    void OnEvent(GameEvent_OnMouseUp& event) override { OnMouseUpEvent(event); }
    void OnEvent(GameEvent_SkipPoint& event) override;
    void OnEvent(GameEvent_Destroy& event) override;
    void OnEvent(GameEvent_OnDlgTxtFinish& event) override;
    void OnEvent(GameEvent_setPhoto& event) override;
    void OnEvent(GameEvent_SwitchTutorial& event) override;
    void OnEvent(GameEvent_stateHaseBeenChanged& event) override;
    void OnEvent(GameEvent_SetPuzzleMode& event) override;
    void OnEvent(GameEvent_ChangeDifficulty& event) override;

    // Fw::ButtonListener: 2 help, 4 close the popup, 5 skip the puzzle.
    void ButtonDepress(int id) override;

    std::unique_ptr<VisualMode> mVisualMode;
    std::unique_ptr<OrbMode> mOrbMode;
    std::unique_ptr<CPuzzleLogic> mPuzzle;
    // The level's fish: filled while the level loads, in the scene from then on.
    FishManagerPtr mFishManager { new FishManager };
    std::unique_ptr<CISpyObjList> mISpyList;
    std::unique_ptr<Hint> mHint;
    std::unique_ptr<Tupac> mTupac;
    bool mAwaitingFirstDraw = false;
    // Saved: the begin dialog has not played yet. Only a begin dialog that can play, or a level
    // without one, clears it; one whose file is damaged is asked for again in the next session.
    bool mBeginDialogPending = true;
    bool mBeginDialogAsked = false; // this session
    bool mOpeningDialogSeen = false; // the opening dialog has been on the screen this session
    bool mPlayable = true;
    bool mSkipped = false;
    bool mPuzzleMode = false;
    bool mSkipButtonWanted = false;
    bool mClicksEnabled = true;
    bool mDestroyed = false;
    bool mInitialised = false;
    bool mPointerInside = false;
    std::string mWantedPhoto;
    std::vector<std::int32_t> mFinishedPSys;
    std::vector<GameEvent_SkipPoint> mPendingSkips;
    std::vector<GameEvent_Container> mPendingContainers;
    MisclickPenalty mMisclick;
    Tesk::SGxPSysPtr mMisclickEffect; // the running penalty's effect, in the particle group
    float mPointerX = 0; // the last pointer position inside the level, level coordinates
    float mPointerY = 0;
    float mFirstTipTime = 0; // seconds
    float mTipTime = 0;
    // The popup frame: its part images (L, R, T, B, LT, RT, LB, RB) and offsets from its file.
    BorderImages mFrameImages {};
    std::array<Fw::ImagePtr, kBorderPartCount> mFrameImageRefs; // hold the frame images
    BorderOffsets mFrameOffsets {};
    bool mFrameRead = false;
    // Dialog hint: the level shows no hint effects, and a hint request while it is the open popup
    // plays its opening dialog again instead of searching for a hint.
    bool mDialogHint = false;
    // The level's hidden-object count is not shown.
    bool mHideISpyCount = false;

private:
    // The skip fill-up time for a difficulty: the level's own value, else the game setting grown
    // with the location's number.
    float SkipFillTime(int difficulty) const;
    void SetTipTimes(int difficulty);
    // The jump indicators of the hint and of the tip are part of the level's scene; their other
    // effects are drawn by the HUD above the interface.
    void AddHintGroups();
    // The tip's effects, and those of the hint of a hidden-object level, from the game's particle
    // definitions; other levels' hints keep their defaults.
    void SetHintParticleDefs(bool iSpy);
    int LocationNumber() const;
    std::string QualifiedName(const std::string& name) const;
    // The centre of a popup button: the anchor of the level rectangle that the property anchorKey
    // names ("LT" when empty) moved by the two integers of offsetKey, in screen coordinates.
    Fw::TPoint<float> ButtonCentre(const std::string& anchorKey, const std::string& offsetKey) const;
    void BuildPopupButtons();
    void BuildSkipButton();
    // Removes the child when it is one of the level's.
    void RemoveIfChild(Fw::Widget* widget);
    void SubscribeObject(GameObject& object);
    // The selectable part of an object, null for objects the pointer cannot reach.
    static GameObjectPro* AsPro(GameObject& object);
    void BuildParticleSystems(std::list<std::pair<std::string, Tesk::SGxNodePtr>>& byParent);
    void BuildAnimas(LoadProgress* progress);
    // One popup for every container of the settings that the saved record does not list as
    // destroyed; the object names of every container end up qualified.
    void BuildContainers();
    // Popups asked to go and no longer open are recorded as destroyed and deleted; the others
    // check whether all their objects are done.
    void UpdateContainers();
    // The tip step of the update: the hint effect, and while idle the tip effect and its timer.
    void UpdateHints(float dt);
    // The state objects of the location hint's current state, when that state is about this level.
    void CollectStateObjects(HintQuery& filter) const;
    // Collects for the filter and keeps the wanted points; false when none is left. In developer
    // mode the points found are announced; unless queryOnly one of them is shown.
    bool FindHint(const HintQuery& filter, bool queryOnly, bool (*wanted)(const HintPoint&));
    // Before the level's objects update: the begin dialog, the close-tutorial question and the
    // orb and modes following the pointer.
    void UpdateActiveLevel(float dt);
    // The level's record of the current profile, looked up for writing.
    LevelRecord& GetRecordForWrite() const;
    // An object that a container popup holds leaves the popup's list and selection manager.
    void ForgetContainedObject(GameObject& object);
    // The particle systems listed as finished in the saved record start stopped.
    void ApplyFinishedParticleSystems();
    // An object given a second visual: the diagnostic report, then the game ends.
    void ReportSecondVisual(const std::string& objectName) const;

    std::string mName;
    LocationBoard* mLocation; // not owned
    BoardSettings mSettings;
    GameObjectList mObjects;
    GameObjectList mRemovedObjects;
    GameObj_SelectionManager mSelection;
    boost::intrusive_ptr<Tesk::particle_system_manager> mParticleGroup;
    Tesk::SGxVecGroupPtr mSceneGroup { new Tesk::SGxVecGroup };
    Tesk::SGxPositionPtr mRootNode;
    std::vector<Tesk::SGxNodePtr> mParticleSystems; // one per PSystem placement; null when missing
    std::list<BoardAnimaPtr> mAnimas; // shared with the visuals of the objects they show
    Tesk::Generator<Game_Update> mBackgroundUpdate;
    std::unique_ptr<CFillingButton> mSkipButton;
    std::unique_ptr<Fw::ButtonWidget> mHelpButton;
    std::unique_ptr<Fw::ButtonWidget> mCloseButton;
    Fw::ImagePtr mSkipButtonImage; // drawn under the skip-puzzle button
    int mCursorId = -1;
    float mFrameTime = 0; // the scene time drawn in the current frame, units of 10 ms
    bool mActive = false;
    bool mHookTookLastDown = false;
    bool mSaving = false; // SaveLevelState is writing the record
    Tesk::AmbientTrackPtr mAmbientTrack; // the level's background sounds, or null
    // Container popups, in settings order; their settings stay in mSettings.containers.
    std::vector<std::unique_ptr<Container>> mContainers;
    HintPointDeque mHintCandidates; // survives between tips; not saved
};
