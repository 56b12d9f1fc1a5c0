#pragma once

#include "game/GAME/DelayedEvents.h"
#include "game/GAME/GameEvents.h"
#include "game/GameObjects/GameAnima.h"
#include "game/GameObjects/GameObjectInfo.h"
#include "game/GameObjects/Object_Container.h"
#include "game/GameObjects/Sound_GameObject.h"
#include "game/Profile/GameObjectRecord.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/Events.h"
#include "velk/core/GCRefable.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class Level_Board;
class StringTable;

class GameObject;
using GameObjectPtr = boost::intrusive_ptr<GameObject>;
// A level's objects in creation order.
using GameObjectList = std::vector<GameObjectPtr>;
// The objects of a location by qualified name, for connecting links; not owned.
using GameObjectsByName = std::map<std::string, GameObject*>;

// A particle command of a state: start (play) or stop the visual's particles; nothing unless set.
struct PSysCommand {
    bool play = false;
    bool set = false;
};

// The base of every object of a level. Created by the level's factory from a GameObject element,
// which it describes (GetInfo); it holds the object's current state and takes part in the game's
// event traffic: it obeys state changes and done orders addressed to it, runs its reactions
// (ExecuteState), counts down what it was told to do later, and announces its right flag to the
// objects linked to it on its own generator.
//
// A state is an entry of the description's state list; entering it applies its flags and runs its
// actions. Done is a final condition outside the list: a done object has applied its Done state,
// takes no more orders and, when invisible, asks its level to delete it.
//
// Names: the object's name is its level's name, a dot and its own name; orders address it by that
// name, or by "_ACTIVE_LEVEL_." and that name while its level is active.
//
// Threads: built, read and started on the location-loading thread, which subscribes it to the
// program-wide events (their lists are locked); only a running location sends those events, on the
// main thread, where everything else happens. Events are dispatched synchronously, so a handler here
// may run nested inside another object's reaction.
class GameObject : public Tesk::GCRefable,
                   public Tesk::Subscriber<GameEvent_InActiveLevel>,
                   public Tesk::Subscriber<GameEvent_ChangeState>,
                   public Tesk::Subscriber<GameEvent_setDone>,
                   public Tesk::Subscriber<GameEvent_setRight>,
                   public Tesk::Generator<GameEvent_setRight>,
                   public Tesk::Subscriber<Game_Update>,
                   public Tesk::Generator<Game_Update>,
                   public Tesk::Subscriber<GameEvent_GenVirtEvent>,
                   public Tesk::Subscriber<GameEvent_OnPhoto> {
public:
    // Subscribes to the program-wide state changes, done orders and virtual pointer events.
    GameObject();
    // Stops its sounds and takes its root out of the scene.
    ~GameObject() override;

    // Marks the visual ready and hands it the particle commands that waited for it, in order
    // (dropped when the object has no visual).
    virtual void ReplayVisualCommands();
    // Remembers the level, gives clickable hidden objects and free objects their SetDone on click,
    // and makes the state template the only state of an object without states.
    virtual void Load(Level_Board* level);
    // One frame of dt seconds (OnGameUpdate).
    virtual void Update(float dt);
    // By reference: the factory qualifies it in place.
    virtual std::string& GetName() { return mInfo.name; }
    // The object's progress into record (GameObjectSaving.cpp): its state (kDone, or
    // kWaitingForLinks with the outstanding links or the links delay left), the animas played, the
    // visual's snapshot, the item entries used up and every delayed thing still running. Only the
    // name and the Deleted flag of record are kept. Kinds save their fields after the base.
    virtual void SaveState(GameObjectRecord& record) const;
    // Takes back what SaveState wrote, once at location start after PreStart, with the actions
    // muted: a restored state applies its flags but runs no actions. Bad values (a state index
    // outside the list, delays that are not numbers or negative, unknown names) are logged and left
    // out; the object then keeps what its settings gave it. Kinds load their fields after the base.
    virtual void LoadState(const GameObjectRecord& record);
    // The element's own attributes (GameObjectAttributes.cpp); strings looks up the tooltip and may
    // be null; directory is the level's folder.
    virtual void ReadGameObjectAttributes(
        const Fw::XMLElement& element, const StringTable* strings, const std::string& directory);
    // For developer displays: "Done", or "[<index + 1>]<state name>".
    virtual std::string GetStateText() const;
    virtual bool IsVisible() const { return true; }
    // Done, invisible and without looped sounds: the level may delete it.
    virtual bool CanBeRemoved() const;
    virtual bool IsSilent() const;
    // Takes the current state's flags and particle command and runs its actions (once the first
    // application has passed when first_state_execute is false).
    virtual void ApplyCurrentState();
    // Takes the Done state's flags and particle command and runs its actions; an invisible object
    // then asks its level to destroy it.
    virtual void ApplyDoneState();
    // The state of an object waiting for its links: it takes nothing and shows the links' right flag.
    virtual void ApplyLinksState();
    // Once only: stops listening to orders and applies the Done state.
    virtual void BecomeDone();

    const std::string& GetName() const { return mInfo.name; }
    std::string GetNameCopy() const { return mInfo.name; }
    GameObjectInfo& GetInfo() { return mInfo; }
    const GameObjectInfo& GetInfo() const { return mInfo; }

    // Called once for every object after the level file is read, opened or not.
    virtual void OnEndLoading(GameObjectList& objects);
    // Takes the visibility of the current state.
    virtual void ReadVisibility();

    // Stores the level's scene group and appends the root to it.
    void AttachToGroup(const Tesk::SGxVecGroupPtr& group);
    // Installs the visual: wraps its node in a white colour node under the root (unless the visual
    // has a parent of its own), takes the collision position from it when none was given, leaves
    // out the animas whose frame tracks do not fit the visual's cels and binds the animas that
    // have an anima container of their own.
    void SetVisual(const boost::intrusive_ptr<Object_Container>& container);
    void SetNodeColour(const Tesk::Color& colour);
    // At level start: the links state while links are pending, else state 0; then the visual's
    // particle commands when the location loads normally.
    void PreStart();

    // A state index outside the list, or a done object, changes nothing; the current index is
    // entered again.
    void SetStateIndex(int index);
    // Enters, in list order, every state of that name.
    void SetStateByName(const std::string& name);
    // A state name, else a step of offset states with wrap-around (0 enters the current one again).
    void ApplyStateChange(const GameEvent_ChangeState& event);
    // Stores the flag and announces it on the object's own generator.
    void SetRight(bool right);
    // Takes orders from others: incoming, not done, and not restricted to an active level that is not.
    bool CanReceive() const;
    // The own name, or "_ACTIVE_LEVEL_." and the own name while the level is active.
    bool NameMatches(const std::string& name) const;

    // Reactions to the pointer (GameObjectReactions.cpp).
    void HoldMouseLeave(bool hold);
    void RunMouseClick();
    // Empty item: the plain MouseEnter reaction; else the MouseEnter entry of that carried item.
    void RunMouseEnter(const std::string& item);
    void RunMouseLeave();
    void RunDecapture();
    // Starts the hover delay of a MouseEnter: at once without a mouse_enter period.
    void BeginMouseEnter(const std::string& item);
    // Drops a MouseEnter still waiting for its hover delay; true when one was waiting.
    bool CancelPendingMouseEnter();
    void StepPendingMouseEnter(float dt);
    // Plays, stops or retimes the first anima of the action's id, now or after its delay.
    void RunAnimationAction(const AnimationAction& action);

    // Links (GameObjectLinks.cpp). Listens to the right flag of every linked object found in
    // objects, which then makes links pending; a name not found stays in the list and is reported
    // in developer mode when report is set and the linked object's level is not completed in
    // locationName.
    void ConnectLinks(const GameObjectsByName& objects, const std::string& locationName, bool report);
    // The right flag of a linked object: once all links are right the object wakes into state 0,
    // at once or, with a links delay, on the first update after it has run out.
    void OnSetRight(const GameEvent_setRight& event);
    // True when one of the object's animations has the id.
    bool HasAnima(const std::string& id) const;
    // The last step of LoadState, and again once a level built late has made the visual: the saved
    // animas are replayed onto the object's animas, then the visual takes back its snapshot.
    void RestoreAnimas();

    // The animas, in play order (the last played at the back).
    std::list<GameAnimaPtr>& GetAnimas() { return mAnimas; }
    Level_Board* GetLevel() const { return mLevel; }
    const Tesk::SGxVecGroupPtr& GetRoot() const { return mRoot; }
    const boost::intrusive_ptr<Object_Container>& GetVisual() const { return mVisual; }
    Sound_GameObject& GetSounds() { return *mSounds; }
    int GetCurrentState() const { return mState; }
    bool IsDone() const { return mDone; }
    bool IsRight() const { return mRight; }
    bool IsIncoming() const { return mIncoming; }
    bool IsEnabledToHint() const { return mEnableToHint; }
    bool IsLevelActive() const { return mLevelActive; }
    // A SetDone for this object that waits for its delay (seconds left), or 0.
    float GetPendingDoneDelay() const;
    const DelayedEvents<GameEvent_ChangeState>& GetQueuedStateChanges() const { return mQueuedStateChanges; }
    const DelayedEvents<AnimationAction>& GetDelayedAnimations() const { return mDelayedAnimations; }

    void OnEvent(GameEvent_InActiveLevel& event) override;
    void OnEvent(GameEvent_ChangeState& event) override;
    void OnEvent(GameEvent_setDone& event) override;
    void OnEvent(GameEvent_setRight& event) override { OnSetRight(event); }
    void OnEvent(Game_Update& event) override;
    void OnEvent(GameEvent_GenVirtEvent& event) override;
    void OnEvent(GameEvent_OnPhoto& event) override;

    int mKind = -1;
    bool mOwnParticle = false; // use_own_particle: its own burst when it is finished
    std::string mOwnParticleId = "PS_OWN_IPSY";
    std::string mOwnParticleMask;
    std::string mOwnParticleMaskPath; // resolved by the level's object builder
    int mOwnRect[4] = { -300, -300, 10, 10 }; // left, top, width, height without a visual
    bool mActionsMuted = false; // set while the location starts: ExecuteState does nothing
    int mCreationIndex = -1; // position of its element in gameobjects.xml; finds its saved record
    bool mIncomingOnlyInLevel = false;
    bool mLinksPending = false;
    bool mVisible = true;

protected:
    // Hands a particle command to the visual once it is ready, else queues it.
    void HandVisualCommand(const PSysCommand& command);

    GameObjectInfo mInfo;
    SoundGameObjectPtr mSounds { new Sound_GameObject };

private:
    void OnChangeState(const GameEvent_ChangeState& event);
    void OnSetDone(const GameEvent_setDone& event);
    void OnGenVirtEvent(const GameEvent_GenVirtEvent& event);
    // Orders from the object's own reactions always reach it; from others only while it receives.
    bool Accepts(const std::string& sender) const;
    // Makes a GameAnima of every anima description that loads; the others are reported and left out.
    void LoadAnimas();
    // Drops, with a content-error line naming the file and the anima, each anima whose frame
    // tracks cannot show a picture of that many cels (0: none fits), with the animas sharing its
    // clock.
    void LeaveOutMisfitAnimas(int cels);
    // LoadState's steps (GameObjectSaving.cpp).
    void LoadSavedState(const GameObjectRecord& record);
    void LoadSavedQueues(const GameObjectRecord& record);
    // Stops waiting for links: leaves every linked object's generator and forgets the links.
    void DropLinks();

    Tesk::SGxVecGroupPtr mSceneGroup;
    Tesk::SGxVecGroupPtr mRoot;
    boost::intrusive_ptr<Object_Container> mVisual;
    std::list<GameAnimaPtr> mAnimas;
    Level_Board* mLevel = nullptr;
    DelayedEvents<GameEvent_ChangeState> mQueuedStateChanges;
    GameEvent_setDone mPendingDone;
    int mState = 0;
    bool mMouseEnterPending = false;
    std::string mMouseEnterItem;
    float mMouseEnterElapsed = 0.0f; // seconds
    bool mVisualReady = false;
    std::deque<PSysCommand> mVisualCommands;
    boost::intrusive_ptr<Tesk::SGxColor> mColourNode;
    DelayedEvents<AnimationAction> mDelayedAnimations;
    bool mEnableToHint = false;
    bool mRight = false;
    bool mIncoming = true;
    bool mLevelActive = false;
    bool mDone = false;
    GameObjectProperties* mHeldMouseLeave = nullptr;
    GameObjectRecord mRestored; // the record LoadState took, for RestoreAnimas
    // Saved animation states of ids that no animation of the object has: written back as they were.
    std::vector<AnimaStateRecord> mHeldAnimas;
};

// Connects the links of every object of a location's levels, each level's objects in creation
// order (GameObject::ConnectLinks).
void ConnectLocationLinks(
    const std::vector<GameObjectList*>& levels, const std::string& locationName, bool report);

// Runs reaction for object: sends its actions as game events in a fixed order of the lists, plays
// the object's animations and sounds, and sends its SetDone orders last. Nothing while the object's
// actions are muted. Every send has reached all its receivers before the next one goes out.
void ExecuteState(GameObject& object, GameObjectProperties& reaction);
