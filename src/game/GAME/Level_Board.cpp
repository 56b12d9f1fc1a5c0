/*
 * Takes a level from construction through being shown and hidden to destruction, with the small
 * lookups that the rest of the class leans on. The loading constructor reads settings and objects
 * first, because the step count and the hint setup depend on them, and subscribes last. Attaching
 * the widget finishes a deferred build, loads mode images, starts sounds and runs a first update;
 * detaching stops sounds and hints and releases those images, so the two must stay in balance. The
 * widget tree refers to popups and buttons that the level itself owns, so they are taken out of it
 * before they are destroyed.
 */
#include "game/GAME/Level_Board.h"

#include "game/GAME/ContainerPopup.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/GAME/ReactionExecution.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/Hint.h"
#include "game/Hints/Tupac.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/InLevel/Game_Board.h"
#include "game/Puzzles/CPuzzleLogic.h"
#include "game/Settings/GameSettings.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/Threads.h"

#include <algorithm>
#include <utility>

Level_Board::Level_Board(std::string name, LocationBoard* location)
    : Tesk::SGxWidget<Fw::Widget>(-1)
    , mHint(std::make_unique<Hint>(false))
    , mTupac(std::make_unique<Tupac>())
    , mName(std::move(name))
    , mLocation(location)
{
    // Read from mName, because the parameter was moved from in the initialiser list.
    mSettings.levelName = mName;
    AddHintGroups();
}

Level_Board::Level_Board(LocationBoard* location, const LocationInfo& info, const LocationLevelEntry& entry,
    LoadProgress* progress)
    : Tesk::SGxWidget<Fw::Widget>(-1)
    , mHint(std::make_unique<Hint>(entry.ISpy))
    , mTupac(std::make_unique<Tupac>())
    , mName(entry.Path)
    , mLocation(location)
{
    AddHintGroups();
    // Init fills both the settings and mObjects, so whatever reads either of them has to come
    // after this call.
    mPlayable = mSettings.Init(info, entry, mObjects);
    mSettings.levelName = mName;
    if (progress != nullptr) {
        // Five steps apply to every load type; a normal load adds two plus one per anima. With 3
        // animas that is 5 + 2 + 3 = 10, while a deferred load stays at 5 because its animas are
        // built on first use.
        int steps = 5;
        if (IsNormalLoadType()) {
            steps += 2 + static_cast<int>(mSettings.animas.size());
        }
        progress->total += steps;
    }
    SetHintParticleDefs(entry.ISpy);
    SetTipTimes(0);
    Tesk::Generator<GameEvent_Container>::Instance().Subscribe(this, 0);
    Tesk::Generator<GameEvent_SkipPoint>::Instance().Subscribe(this, 0);
    Tesk::Generator<GameEvent_Destroy>::Instance().Subscribe(this, 0);
    Tesk::Generator<GameEvent_OnDlgTxtFinish>::Instance().Subscribe(this, 0);
    Tesk::Generator<GameEvent_setPhoto>::Instance().Subscribe(this, 0);
    Tesk::Generator<GameEvent_SwitchTutorial>::Instance().Subscribe(this, 0);
    Tesk::Generator<GameEvent_SetPuzzleMode>::Instance().Subscribe(this, 0);
    Tesk::Generator<GameEvent_ChangeDifficulty>::Instance().Subscribe(this, 0);
}

bool Level_Board::IsNormalLoadType()
{
    const Velk::AppProps* props = GetAppProps();
    // Without application properties the answer is true, the same as for an absent key.
    return props == nullptr || props->Get<std::string>("LocationLoadType", "Normal") == "Normal";
}

Level_Board::~Level_Board()
{
    // Every subscription ends before the members go: the level may be destroyed on another
    // thread than the one that sends (a location discarded by its loading thread).
    Tesk::Subscriber<Game_Update>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_Container>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_OnMouseUp>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_SkipPoint>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_Destroy>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_OnDlgTxtFinish>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_setPhoto>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_SwitchTutorial>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_stateHaseBeenChanged>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_SetPuzzleMode>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_ChangeDifficulty>::UnsubscribeAll();
    mSelection.Detach();
    // Members are destroyed before the Fw::Widget base, so a popup or button still listed as a
    // child would leave the base with a dangling pointer.
    for (const std::unique_ptr<Container>& container : mContainers) {
        RemoveIfChild(container.get());
    }
    RemoveIfChild(mCloseButton.get());
    RemoveIfChild(mHelpButton.get());
    RemoveIfChild(mSkipButton.get());
    // Done while mObjects and mAmbientTrack still exist, since the sounds are reached through
    // them.
    ReleaseSounds();
}

void Level_Board::ForgetLocation()
{
    // Only the update subscription ends here; the others last until the destructor, so their
    // handlers can still run with mLocation null.
    Tesk::Subscriber<Game_Update>::UnsubscribeAll();
    mLocation = nullptr;
}

void Level_Board::RunReaction(GameObjectProperties& reaction)
{
    RunLevelReaction(reaction, mName, mLocation);
}

GameObjectList::iterator Level_Board::FindGameObject(const std::string& name)
{
    // Names need not be unique: the earliest match in list order wins. Compare the result with
    // mObjects.end() before using it.
    return std::find_if(mObjects.begin(), mObjects.end(),
        [&name](const GameObjectPtr& object) { return object->GetName() == name; });
}

GameObjectPro* Level_Board::AsPro(GameObject& object)
{
    // Null for an object of another kind, so callers have to test the result.
    return dynamic_cast<GameObjectPro*>(&object);
}

void Level_Board::RemoveIfChild(Fw::Widget* widget)
{
    // Accepts null and widgets that are not shown, which lets teardown code call it without
    // knowing which popups or buttons were created or are open.
    if (widget != nullptr && IsParentOf(widget)) {
        RemoveChild(widget);
    }
}

bool Level_Board::IsSkipButtonShown() const
{
    return mSkipButton && IsParentOf(mSkipButton.get());
}

void Level_Board::AcceptScene(Tesk::SGxVisitor& visitor)
{
    // The root node is empty until the scene has been built, and a visitor then finds nothing.
    if (mRootNode) {
        mRootNode->Accept(visitor);
    }
}

void Level_Board::OnAttachedToManager(Fw::WidgetManager* manager)
{
    mAwaitingFirstDraw = true;
    if (mLocation != nullptr) {
        ++mLocation->mLevelsAwaitingDraw;
    }
    // Comes before the images, the base class attach and the sounds, so that they meet a level
    // whose objects already have their visuals.
    InitOnFirstUse();
    if (mOrbMode) {
        mOrbMode->LoadImages();
    }
    if (mVisualMode) {
        mVisualMode->LoadImages();
    }
    Tesk::SGxWidget<Fw::Widget>::OnAttachedToManager(manager);
    // A popup activates itself as it appears; for a full-screen level nothing is activated here.
    if (IsPopup()) {
        SetActive(true, true);
    }
    if (mAmbientTrack) {
        mAmbientTrack->FadeIn(GameSettings::Current().TransitionLevelTime);
    }
    if (!IsPopup()) {
        PlayObjectSounds();
    }
    if (mISpyList) {
        mISpyList->ResumeTracks();
    }
    // Tip candidates gathered during an earlier showing may no longer hold, so each showing starts
    // from an empty list.
    mHintCandidates.clear();
    // Held only while the level is attached; OnDetachedFromManager ends it.
    Tesk::Generator<GameEvent_stateHaseBeenChanged>::Instance().Subscribe(this, 0);
    // The level's own Game_Update subscribers get one step right away, and Update then runs with
    // zero seconds, so queued work is handled without time being added.
    Game_Update step;
    Tesk::Generator<Game_Update>::Emit(step);
    Update(0);
}

void Level_Board::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    Tesk::SGxWidget<Fw::Widget>::OnDetachedFromManager(manager);
    if (mAmbientTrack) {
        mAmbientTrack->FadeOut(GameSettings::Current().TransitionLevelTime);
    }
    // Each link may be missing: a level can have no location, and a location no board or cursor.
    // When all exist, the object selected on the cursor is made visible again, so leaving the
    // level does not keep it hidden.
    if (mLocation != nullptr && mLocation->mBoard != nullptr && mLocation->mBoard->mCursor != nullptr) {
        mLocation->mBoard->mCursor->GetSelectedObj().mVisible = true;
    }
    StopObjectSounds();
    // An open popup leaves the screen with its level (its Close reaction ran as it was detached):
    // left a child, it would open again, Open reaction and all, when the level comes back.
    for (const std::unique_ptr<Container>& container : mContainers) {
        RemoveIfChild(container.get());
    }
    if (mISpyList) {
        mISpyList->StopTracks();
    }
    mTupac->Stop();
    mHint->Stop();
    if (mOrbMode) {
        mOrbMode->ReleaseImages();
    }
    if (mVisualMode) {
        mVisualMode->ReleaseImages();
    }
    // Clicks that were switched off during this showing do not stay off for the next one.
    mClicksEnabled = true;
    DeletePendingObjects();
    Tesk::Subscriber<GameEvent_stateHaseBeenChanged>::UnsubscribeAll();
}

void Level_Board::InitOnFirstUse()
{
    if (mInitialised) {
        return;
    }
    // Set before the build and for both load types, so the work below is tried at most once in the
    // level's life, however often it is attached.
    mInitialised = true;
    if (IsNormalLoadType()) {
        return;
    }
    // No progress record is passed, because this build runs on attach, outside the location's
    // loading.
    BuildObjects(nullptr);
    // The objects took their saved states when the location started, before they had visuals:
    // the particle commands waiting since then and the saved animas and snapshots reach the
    // visuals now, in the order a normal load gives them.
    for (const GameObjectPtr& object : mObjects) {
        object->ReadVisibility();
        object->ReplayVisualCommands();
        object->RestoreAnimas();
    }
    // The puzzle follows the loop, so it restores its state over objects that already have their
    // visibility and animas back.
    if (mPuzzle) {
        mPuzzle->RestoreState();
    }
}
