/*
 * Builds a location's levels from its description, restores them from the profile, runs them step
 * by step and writes their state back. The loading constructor creates the level objects, loads
 * them and then connects the links between them; Start comes after it, applies the saved state and
 * attaches the current level. From then on Advance releases destroyed levels, updates the
 * transition, the camera and the music, and counts down the queues of dialogs and jumps. Levels
 * are addressed by their index in the normal or the popup list, so whatever removes a level must
 * also correct that index.
 */
#include "game/GAME/LocationBoard.h"

#include "game/App/GameApp.h"
#include "game/App/LocalizedDir.h"
#include "game/Dialogues/DialogManager.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/GameObject.h"
#include "game/Hints/Orb.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/Gui_Board.h"
#include "game/InLevel/TaskList.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/Threads.h"
#include "velk/framework/resources/XmlParser.h"
#include "velk/framework/widgets/ListWidget.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Black that goes from clear to alpha 150 of 255 (about 59 %), so the scene behind a popup stays
// visible.
const Tesk::Color kFadeStart(0, 0, 0, 0);
const Tesk::Color kFadeTarget(0, 0, 0, 150);
constexpr float kFadeSeconds = 1.0f;
// The bit of a visual mode's state flags that says the mode is shown.
constexpr std::int32_t kVisualModeShown = 1;

// Progress steps of the location itself: 5 of its own, 7 more for every level it builds.
constexpr int kOwnSteps = 5;
// The seven steps of a level are one before its Load, one while its objects are collected for the
// links, and five in Start before it is restored.
constexpr int kStepsPerLevel = 7;

// Without application properties, or without this property, the answer is false.
bool PropertyIsTrue(const char* name)
{
    const Velk::AppProps* props = GetAppProps();
    return props != nullptr && props->Get<bool>(name, false);
}

// A build without progress cannot be stopped. The call also reports the steps as done; 0 steps
// only asks whether to stop.
bool Stopped(LoadProgress* progress, int steps)
{
    return progress != nullptr && !progress->Advance(steps);
}

// With an application the deletion is deferred, so the level can outlive the location. That is why
// it has to forget the location first.
void DeleteLevel(Level_Board* level)
{
    GameApp* app = GameApp::Instance();
    level->ForgetLocation();
    if (app != nullptr)
        app->DeferDeleteWidget(level);
    else
        delete level;
}

} // namespace

LocationBoard::LocationBoard(std::string name)
    : Tesk::SGxWidget<Fw::Widget>(-1)
    , mName(std::move(name))
    , mHint("./locations/" + mName)
    , mSceneGroup(new Tesk::SGxVecGroup)
{
    mTransition.mOwner = this;
    mFade.SetColors(kFadeStart, kFadeTarget, kFadeSeconds);
}

LocationBoard::LocationBoard(Game_Board* board, const std::string& name, LoadProgress* progress)
    : LocationBoard(name)
{
    mBoard = board;
    if (progress != nullptr)
        progress->total += kOwnSteps;
    mCamera.Load(board != nullptr ? &board->mPhotoSettings : nullptr);
    if (PropertyIsTrue("OrbMode"))
        mOrb = std::make_unique<Orb>();
    Tesk::Generator<GameEvent_JumpLevel>::Instance().Subscribe(this, 0);
    Tesk::Generator<GameEvent_Dialog>::Instance().Subscribe(this, 0);
    GameApp* app = GameApp::Instance();
    mInfo = app != nullptr ? app->GetGameStructure().FindLocation(name) : nullptr;
    // Without a description both level lists stay empty and HasAllLevels answers false, so a later
    // save leaves the saved place untouched.
    if (mInfo == nullptr) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "The location \"" << name
                                << "\" is not in the game structure: no levels\n";
        return;
    }
    // The description was found through the application, so app is not null from here on.
    mNumber = mInfo->Index;
    // The two properties silence the music in developer mode only.
    const bool noMusic = Velk::gDeveloperMode.load()
        && (PropertyIsTrue("DontLoadMusics") || PropertyIsTrue("NoSoundNeeded"));
    if (!noMusic) {
        mMusic.SetManager(app->GetMusicManager());
        mMusic.Setup(mInfo->AmbientMusic, mInfo->AwardMusic, mInfo->AmbientStartDelay, mInfo->AmbientPause);
        mMusic.SetAmbientLists(&mInfo->AmbientLists);
    }
    mDialogStrings = std::make_shared<StringTable>();
    Fw::XMLParser parser;
    if (parser.OpenFile(GetLocalizedDir() + "strings/Dialogs/Location_" + name + ".str.xml"))
        mDialogStrings->Load(parser);
    // The table is handed over even when its file could not be opened. The destructor asks the
    // dialog manager to forget this same table.
    app->GetDialogManager().SetStringTable(mDialogStrings);
    if (Stopped(progress, 1))
        return;

    mPopupIndex = 0;
    // This is an index into mNormalLevels, which leaves out completed levels, so it is checked
    // against the list's size once the list is built.
    mCurrentIndex = GetCurrentProfileForWrite().Progress.GetLocationRecord(name).CurrentLevel;
    for (const LocationLevelEntry& entry : mInfo->Levels) {
        if (!IsLevelCompleted(name, entry.Path)) {
            auto* level = new Level_Board(this, *mInfo, entry, progress);
            (entry.Popup ? mPopupLevels : mNormalLevels).push_back(level);
        }
        if (Stopped(progress, 0))
            return;
    }
    // The number of unfinished levels is known only now, and the total has to grow before their
    // steps are reported: two normal levels and one popup add 21.
    if (progress != nullptr)
        progress->total += kStepsPerLevel * int(mNormalLevels.size() + mPopupLevels.size());
    for (auto* levels : { &mPopupLevels, &mNormalLevels }) {
        for (Level_Board* level : *levels) {
            if (Stopped(progress, 1))
                return;
            level->Load(progress);
        }
    }
    const std::string& entryLevel = app->GetEntryLevel();
    // An entry level given by the application overrides the saved place. A name that no normal
    // level has changes nothing.
    if (!entryLevel.empty()) {
        const auto found = std::find_if(mNormalLevels.begin(), mNormalLevels.end(),
            [&entryLevel](const Level_Board* level) { return level->GetName() == entryLevel; });
        if (found != mNormalLevels.end())
            mCurrentIndex = int(found - mNormalLevels.begin());
    }
    // With no normal levels the index is 0 as well; GetCurrentLevel checks the range and then
    // returns null.
    if (mCurrentIndex < 0 || mCurrentIndex >= int(mNormalLevels.size()))
        mCurrentIndex = 0;
    // If the saved place is 3 and the first playable level is 1, the player starts in 1 while 3 is
    // kept aside, and SaveState writes 3 back. When no level is playable the index stays as it is.
    if (!mNormalLevels.empty() && !mNormalLevels[std::size_t(mCurrentIndex)]->IsPlayable()) {
        const auto playable = std::find_if(mNormalLevels.begin(), mNormalLevels.end(),
            [](const Level_Board* level) { return level->IsPlayable(); });
        if (playable != mNormalLevels.end()) {
            mUnplayableSavedIndex = mCurrentIndex;
            mCurrentIndex = int(playable - mNormalLevels.begin());
        }
    }
    if (Stopped(progress, 1))
        return;
    ConnectLevels(progress);
}

bool LocationBoard::ConnectLevels(LoadProgress* progress)
{
    // Links may name objects of any level of the location; one progress step per level.
    std::vector<GameObjectList*> objects;
    for (Level_Board* level : GetLevels()) {
        if (Stopped(progress, 1))
            return false;
        objects.push_back(&level->GetObjects());
    }
    // Runs after every level has been loaded, because a link can only be resolved when the object
    // it names exists.
    ConnectLocationLinks(objects, mName, true);
    if (Stopped(progress, 1))
        return false;
    if (TaskList* tasks = mBoard != nullptr ? mBoard->GetTaskList() : nullptr)
        tasks->LoadLocation(mName);
    return true;
}

LocationBoard::~LocationBoard()
{
    // Both subscriptions end first, so that no jump or dialog event reaches the location while it
    // is being taken apart. Each base has its own UnsubscribeAll, hence the qualified calls.
    Tesk::Subscriber<GameEvent_JumpLevel>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_Dialog>::UnsubscribeAll();
    if (GameApp* app = GameApp::Instance(); app != nullptr && mDialogStrings)
        app->GetDialogManager().ForgetStringTable(mDialogStrings.get());
    mSceneGroup->Clear();
    mOrb.reset();
    // The fade and the tutorial dialog belong to this object, so they leave the child list before
    // they are destroyed with it.
    if (IsParentOf(&mFade))
        RemoveChild(&mFade);
    if (mTutorialDialog && IsParentOf(mTutorialDialog.get()))
        RemoveChild(mTutorialDialog.get());
    for (auto* levels : { &mNormalLevels, &mPopupLevels }) {
        for (Level_Board* level : *levels) {
            // The level is detached without running its reactions: the location is going away and
            // nothing should start now.
            DetachLevel(level, false);
            DeleteLevel(level);
        }
        levels->clear();
    }
    // The shown flag is shared by all locations, so only one that has made a list of its own takes
    // it down here.
    if (mLevelsList && IsLevelsListShown())
        ShowLevelsList(false);
}

bool LocationBoard::Start(LoadProgress* progress)
{
    LocationRecord& record = GetCurrentProfileForWrite().Progress.GetLocationRecord(mName);
    if (GameApp* app = GameApp::Instance()) {
        // These are the dialogs that were still waiting when the player left. They are handed over
        // with no delay, and the record is cleared so that they do not play again at the next
        // start.
        for (const std::string& path : record.Dialogs) {
            GameEvent_Dialog dialog(path, 0, false, false);
            app->GetDialogManager().HandleDialogEvent(dialog);
        }
    }
    record.Dialogs.clear();
    if (Stopped(progress, 1))
        return false;
    // A saved location comes back in the states it was left in: they apply their flags, but their
    // actions (sounds, jumps, Done reactions) ran when the player reached them and do not run again.
    const bool saved = record.HasBeenSaved;
    if (saved)
        SetActionsMuted(true);
    mHint.SelectState(record.HintState);
    for (auto* levels : { &mNormalLevels, &mPopupLevels }) {
        for (Level_Board* level : *levels) {
            if (Stopped(progress, 5))
                return false; // the caller discards the location
            level->PreStartCheckLinks(record.GetLevelRecord(level->GetName()));
        }
    }
    // Every level is restored before the lists are built: a list's rows bind to found objects.
    for (auto* levels : { &mNormalLevels, &mPopupLevels }) {
        for (Level_Board* level : *levels) {
            if (level->mISpyList)
                level->mISpyList->Build();
        }
    }
    if (saved)
        SetActionsMuted(false);
    // The saved records are appended, so events queued since the constructor subscribed stay in
    // front of them.
    mDialogQueue.insert(mDialogQueue.end(), record.GE_Dialogs.begin(), record.GE_Dialogs.end());
    mJumpQueue.insert(mJumpQueue.end(), record.GE_JumpLevels.begin(), record.GE_JumpLevels.end());
    if (mOrb)
        mOrb->SetFlashLight(record.OrbIsActive);
    const int openPopup = record.OpenedPopupLevel;
    if (Level_Board* current = GetCurrentLevel()) {
        // The actions are no longer muted at this point. The second argument is true only for a
        // location that has never been saved.
        current->SetActive(true, !saved);
        AttachLevel(current, nullptr);
    }
    AddChild(&mFade);
    // A saved -1 means that no popup was open. The upper bound matters because the popup list
    // holds only unfinished levels and may be shorter than when the index was saved.
    if (openPopup >= 0 && openPopup < int(mPopupLevels.size()))
        JumpToLevel(GameEvent_JumpLevel(mPopupLevels[std::size_t(openPopup)]->GetName(), true, 0, -1.0f, 0));
    return true;
}

bool LocationBoard::IsTutorialCloseDialogShown() const
{
    // Being shown is read from the parent link and not from a flag, so a dialog that was made and
    // then removed counts as not shown.
    return mTutorialDialog && IsParentOf(mTutorialDialog.get());
}

void LocationBoard::ShowTutorialCloseDialog()
{
    if (mTutorialDone || IsTutorialCloseDialogShown())
        return;
    if (!mTutorialDialog)
        mTutorialDialog = std::make_unique<TutorialCloseDlg>(mTutorialDone);
    AddChild(mTutorialDialog.get());
}

void LocationBoard::SaveState(bool leaving)
{
    LocationRecord& record = GetCurrentProfileForWrite().Progress.GetLocationRecord(mName);
    if (GameApp* app = GameApp::Instance()) {
        GameDialog::DialogManager& dialogs = app->GetDialogManager();
        std::deque<GameDialog::DialogManager::Request>& waiting = dialogs.GetQueuedRequests();
        // A dialog still waiting for its turn holds back a save made while the player stays; one
        // made on leaving keeps the waiting dialogs in the record, to play when the location
        // starts again.
        if (!leaving && !waiting.empty())
            return;
        if (leaving) {
            for (const GameDialog::DialogManager::Request& request : waiting) {
                // The same path may already be in the record; it is kept once so that the dialog
                // does not play twice.
                if (std::find(record.Dialogs.begin(), record.Dialogs.end(), request.path)
                    == record.Dialogs.end())
                    record.Dialogs.push_back(request.path);
            }
            // The paths are in the record now, so the requests are dropped before the dialogs are
            // closed.
            waiting.clear();
        }
        dialogs.CloseAllNow();
    }
    // Open popups are closed first: their Close reactions belong to the state that is saved.
    for (auto* levels : { &mNormalLevels, &mPopupLevels }) {
        for (Level_Board* level : *levels)
            level->CloseAllContainers(true);
    }
    // The saved place indexes the lists of levels: while the description is missing or cut short,
    // the lists are not the location's and the place stays as saved, for the mended file.
    if (HasAllLevels())
        record.OpenedPopupLevel = mPopupOpen ? mPopupIndex : -1;
    record.HasBeenSaved = true;
    // This goes into the profile's progress and not into the location's record, so it holds for
    // every location.
    GetCurrentProfileForWrite().Progress.TutorialDone = mTutorialDone;
    if (mOrb)
        record.OrbIsActive = mOrb->IsFlashLightOn();
    // A place set aside as unplayable wins over the level the player was shown instead.
    if (HasAllLevels())
        record.CurrentLevel = mUnplayableSavedIndex >= 0 ? mUnplayableSavedIndex : mCurrentIndex;
    // Without a current hint state the name saved earlier is kept.
    if (const LocationHintState* state = mHint.GetCurrentState())
        record.HintState = state->name;
    for (auto* levels : { &mNormalLevels, &mPopupLevels }) {
        for (Level_Board* level : *levels)
            level->SaveLevelState(false);
    }
    mCamera.SaveTakenPhotos();
    // The records keep the delay that is left: a jump saved with 2 s to go still waits 2 s after
    // the next Start.
    record.GE_Dialogs.assign(mDialogQueue.begin(), mDialogQueue.end());
    record.GE_JumpLevels.assign(mJumpQueue.begin(), mJumpQueue.end());
}

void LocationBoard::SetActionsMuted(bool muted)
{
    for (Level_Board* level : GetLevels()) {
        for (const GameObjectPtr& object : level->GetObjects())
            object->mActionsMuted = muted;
    }
}

bool LocationBoard::IsReady() const
{
    return Level_Board::IsNormalLoadType() || mLevelsAwaitingDraw.load() <= 0;
}

Level_Board* LocationBoard::GetCurrentLevel() const
{
    if (mCurrentIndex < 0 || mCurrentIndex >= int(mNormalLevels.size()))
        return nullptr;
    return mNormalLevels[std::size_t(mCurrentIndex)];
}

Level_Board* LocationBoard::GetOpenPopupLevel() const
{
    // mPopupIndex keeps the selected popup even while none is open, so the index alone does not
    // tell that one is shown.
    if (!mPopupOpen || mPopupIndex < 0 || mPopupIndex >= int(mPopupLevels.size()))
        return nullptr;
    return mPopupLevels[std::size_t(mPopupIndex)];
}

Level_Board* LocationBoard::GetActiveLevel() const
{
    Level_Board* popup = GetOpenPopupLevel();
    return popup != nullptr ? popup : GetCurrentLevel();
}

std::string LocationBoard::GetActiveLevelName() const
{
    const Level_Board* active = GetActiveLevel();
    return active != nullptr ? active->GetName() : std::string();
}

std::vector<std::string> LocationBoard::GetLevelNames() const
{
    std::vector<std::string> names;
    for (const auto* levels : { &mNormalLevels, &mPopupLevels }) {
        for (const Level_Board* level : *levels)
            names.push_back(level->GetName());
    }
    return names;
}

bool LocationBoard::HasAllLevels() const
{
    return mInfo != nullptr && mInfo->Fault.empty();
}

std::string LocationBoard::CurrentLevelName() const
{
    const Level_Board* current = GetCurrentLevel();
    return current != nullptr ? current->GetName() : std::string();
}

void LocationBoard::PlayAwardMusic(const std::string& path)
{
    mMusic.PlayAwardMusic(path);
}

void LocationBoard::Advance(float units)
{
    Tesk::SGxWidget<Fw::Widget>::Advance(units);
    // The child widgets have already advanced; transition, camera, music and queues wait until the
    // location is ready.
    if (!IsReady())
        return;
    float seconds = units * 0.01f;
    ReleaseDestroyedLevels();
    mTransition.Update(seconds);
    // The state is read before and after the update, so the reaction runs only in the step in
    // which the photo goes from shown to fading out.
    const bool photoShown = mCamera.GetState() == PhotoCamera::kShown;
    mCamera.Update(seconds);
    // A photo that flies away by itself has been looked at as one sent off by a click: the level
    // runs its reaction to the photo it wanted and wants it no more.
    if (photoShown && mCamera.GetState() == PhotoCamera::kFadeOut) {
        if (Level_Board* current = GetCurrentLevel())
            current->RunWantedPhotoReaction();
    }
    mMusic.Update(seconds);
    WorkQueues(seconds);
    GameApp* app = GameApp::Instance();
    if (app != nullptr && app->HasDialog(false) && !app->HasDialog(true) && mBoard != nullptr)
        mBoard->DisableHudButtons(false);
    Invalidate();
}

void LocationBoard::WorkQueues(float seconds)
{
    // Starting a dialog or a jump may queue new records: walk only those that were there.
    const std::size_t dialogs = mDialogQueue.size();
    for (std::size_t i = 0; i < dialogs && i < mDialogQueue.size(); ++i) {
        mDialogQueue[i].delay -= seconds;
        if (mDialogQueue[i].delay <= 0)
            StartQueuedDialog(mDialogQueue[i]);
    }
    std::erase_if(mDialogQueue, [](const GameEvent_Dialog& record) { return record.delay <= 0.0f; });
    // Due jumps are copied out and erased from the queue before the first one runs. A jump that
    // queues another therefore neither disturbs this walk nor loses the new record, which starts
    // counting in the next step.
    std::vector<GameEvent_JumpLevel> due;
    for (GameEvent_JumpLevel& jump : mJumpQueue) {
        jump.delay -= seconds;
        if (jump.delay <= 0)
            due.push_back(jump);
    }
    std::erase_if(mJumpQueue, [](const GameEvent_JumpLevel& record) { return record.delay <= 0.0f; });
    for (const GameEvent_JumpLevel& jump : due)
        JumpToLevel(jump);
}

// The event is taken by value, so nothing the handler does to it alters the queued record, whose
// delay decides its removal.
void LocationBoard::StartQueuedDialog(GameEvent_Dialog event)
{
    if (GameApp* app = GameApp::Instance())
        app->GetDialogManager().HandleDialogEvent(event);
}

void LocationBoard::ReleaseDestroyedLevels()
{
    // While a transition runs, no level is let go; the request flag stays set and a later update
    // tries again.
    if (mTransition.IsRunning() || !mReleaseLevels)
        return;
    bool waiting = false;
    const bool normal = ReleaseDestroyed(mNormalLevels, mCurrentIndex, waiting);
    const bool popups = ReleaseDestroyed(mPopupLevels, mPopupIndex, waiting);
    // The flag stays set as long as a destroyed level in either list had to wait.
    mReleaseLevels = waiting;
    if (normal || popups) {
        // The developer list shows the numbers and names of the levels as they were, so it is
        // dropped and built anew when it is next shown.
        if (IsLevelsListShown())
            ShowLevelsList(false);
        mLevelsList.reset();
    }
}

bool LocationBoard::ReleaseDestroyed(std::vector<Level_Board*>& levels, int& index, bool& waiting)
{
    bool removed = false;
    for (std::size_t i = 0; i < levels.size();) {
        Level_Board* level = levels[i];
        if (!level->IsDestroyed()) {
            ++i;
            continue;
        }
        // A level still shown, or whose ambient track still fades out, goes in a later update.
        if (IsParentOf(level) || !level->IsAmbientTrackQuiet()) {
            waiting = true;
            ++i;
            continue;
        }
        // The state is written while the level still exists, since the next call gives the object
        // up.
        level->SaveLevelState(true);
        DeleteLevel(level);
        levels.erase(levels.begin() + std::ptrdiff_t(i));
        // Keeps the index on the same level: with three levels and index 2, removing the first
        // makes it 1. i is not advanced after the erase, because the next level has moved into its
        // place.
        if (int(i) < index)
            --index;
        removed = true;
    }
    return removed;
}

void LocationBoard::DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g)
{
    Tesk::SGxWidget<Fw::Widget>::DrawTree(flags, g);
    // Drawn after the tree, so the transition and then the photo lie over the levels.
    if (IsReady()) {
        mTransition.Draw(g);
        mCamera.Draw(g);
    }
}

// True means the click is taken here, false lets it go on to the widget. The checks run in a fixed
// order: the photo, then a running misclick or transition, then the carried thing, then a dialog,
// then the visual mode. The first one that takes the click ends the search, so changing the order
// changes who gets it.
bool LocationBoard::MouseHook(int x, int y, int button, int clicks, int source)
{
    (void)clicks;
    bool answer = false;
    Level_Board* current = GetCurrentLevel();
    // The first click on a shown photo sends it away.
    if (mCamera.Dismiss()) {
        if (current != nullptr)
            current->RunWantedPhotoReaction();
        answer = true;
    }
    if (current != nullptr && current->mMisclick.IsRunning())
        answer = true;
    // Clicks are swallowed while levels wait for their first drawing or a transition runs, so the
    // player cannot act on a level that is about to change.
    if (!IsReady() || mTransition.IsRunning())
        answer = true;
    if (answer) {
        mLastHookAnswer = true;
        return true;
    }
    Selected_Obj* hand
        = mBoard != nullptr && mBoard->mCursor != nullptr ? &mBoard->mCursor->GetSelectedObj() : nullptr;
    if (hand != nullptr && hand->GetSelected() != nullptr) {
        const int px = int(std::lround(mBoard->mMouseX));
        const int py = int(std::lround(mBoard->mMouseY));
        // The HUD covers the whole screen: only its own pictures and buttons count, and the belt
        // packs, where a carried item goes back, do not.
        Fw::Widget& packs = mBoard->GetBeltPackManager();
        Gui_Board* hud = mBoard->mHud;
        // Each test needs coordinates relative to its widget: a pointer at x 300 over a widget at
        // x 250 is tested at 50.
        const bool overPacks = packs.IsOpaqueAt(px - packs.mX, py - packs.mY);
        const bool overHud = hud != nullptr && hud->IsOpaqueAt(px - hud->mX, py - hud->mY);
        // Any button but the left puts the carried thing back wherever the pointer is. The left
        // one does so only over the HUD and outside the belt packs.
        if (button != 0 || (!overPacks && overHud)) {
            hand->mVisible = true;
            hand->Deselect();
            // A HUD button released with the left button puts the carried thing back and still
            // does its work: a hint asked for with the net in the hand is given.
            if (button != 0 || source != kHudButtons) {
                mLastHookAnswer = true;
                return true;
            }
        }
    }
    GameApp* app = GameApp::Instance();
    if (app != nullptr && app->HasDialog(true)) {
        // In developer mode any button but the left ends the dialogs at once, skippable or not.
        if (Velk::gDeveloperMode.load() && button != 0) {
            if (mBoard != nullptr)
                mBoard->DisableHudButtons(false);
            app->GetDialogManager().EndDialogs(true);
            mLastHookAnswer = true;
            return true;
        }
        // Only a click on a speech's words is the dialog's own; any click during a skippable last
        // speech (the dialog not started as one that must be heard out) also ends it, once the
        // player has seen it in full: one given while it comes up was meant for the level alone.
        GameDialog::DialogManager& dialogs = app->GetDialogManager();
        // The words are tested before the dialog may end, so a click on them is still taken when
        // it also closes the last speech.
        mLastHookAnswer = dialogs.HitTest(x, y, false);
        if (dialogs.IsSkippable() && dialogs.IsLastSpeechShown())
            dialogs.EndDialogs(true);
        return mLastHookAnswer;
    }
    // Button 1 anywhere, or a left click that came from neither a level nor a container, cancels
    // the current level's visual mode. The click is taken if CancelVisualMode says so.
    if ((button == 1 || (button == 0 && source != kLevel && source != kContainer)) && current != nullptr)
        return current->CancelVisualMode();
    mLastHookAnswer = false;
    return false;
}

bool LocationBoard::IsHoverBlocked(const Fw::Widget* widget) const
{
    if (mBoard == nullptr || widget != &mBoard->GetBeltPackManager())
        return false;
    const Level_Board* current = GetCurrentLevel();
    // Only the lowest bit of the flags counts: with flags 3 the hover is blocked, with flags 2 it
    // is not. The normal level is asked even when a popup is open over it.
    if (current != nullptr && current->mVisualMode
        && (current->mVisualMode->GetStateCommand(GameEvent_VisualMode::set_flags).int_param
               & kVisualModeShown)
            != 0)
        return true;
    return mBoard->mCursor != nullptr && mBoard->mCursor->GetSelectedObj().GetSelected() != nullptr;
}

namespace {

// One flag serves all locations, while each location has its own list widget.
bool gLevelsListShown = false;

} // namespace

bool LocationBoard::IsLevelsListShown()
{
    return gLevelsListShown;
}

void LocationBoard::ShowLevelsList(bool show)
{
    GameApp* app = GameApp::Instance();
    Fw::WidgetManager* manager = app != nullptr ? app->GetWidgetManager() : nullptr;
    // Asking to show a list that is already shown hides it, which makes the call a toggle. The
    // widget itself is kept for the next time.
    if (gLevelsListShown || !show) {
        if (gLevelsListShown && mLevelsList && mLevelsList->mParent != nullptr)
            mLevelsList->mParent->RemoveChild(mLevelsList.get());
        gLevelsListShown = false;
        return;
    }
    if (!mLevelsList) {
        Fw::ListWidget* list = nullptr;
        mLevelsList = app != nullptr ? app->MakeListWidget("GUI_LEVELS_LIST", list) : nullptr;
        // When no list could be made the flag stays false, so the next call tries again.
        if (list == nullptr)
            return;
        // Lines count from 1, so the level at index 0 reads "1. " and its name.
        for (std::size_t i = 0; i < mNormalLevels.size(); ++i)
            list->AddLine(std::to_string(i + 1) + ". " + mNormalLevels[i]->GetName(), false);
    }
    gLevelsListShown = true;
    if (manager != nullptr)
        manager->AddChild(mLevelsList.get());
}

void LocationBoard::TakePhoto()
{
    Level_Board* current = GetCurrentLevel();
    // A photo in progress has to end before another is taken, and a photo needs a current level.
    if (mCamera.GetState() != PhotoCamera::kIdle || current == nullptr)
        return;
    if (GameApp* app = GameApp::Instance())
        app->PlaySoundById("SOUND_BUTTON_PHOTO", 0, false, true, false);
    const std::string wanted = current->GetWantedPhoto();
    // A level that wants a photo gets the prepared one, whatever its scene shows at the moment;
    // only without a wanted photo is the scene itself shot.
    if (!wanted.empty()) {
        mCamera.TakeNamedPhoto(wanted);
        Tesk::EmitGlobal(GameEvent_Button("photo", "no_need"));
        return;
    }
    mCamera.Shoot(current->GetSceneGroup(), current->mOrbMode.get());
}

std::vector<Level_Board*> LocationBoard::GetLevels() const
{
    // The caller gets its own copy of the pointers, so walking it is not disturbed when the lists
    // change. The levels still belong to the location.
    std::vector<Level_Board*> levels = mNormalLevels;
    levels.insert(levels.end(), mPopupLevels.begin(), mPopupLevels.end());
    return levels;
}

void LocationBoard::FinishLocation()
{
    if (mFinished)
        return;
    // Set before the exit begins, so a second call made from within BeginExit returns at once.
    mFinished = true;
    if (mBoard != nullptr)
        mBoard->BeginExit(Game_Board::kExitContinue);
}

void LocationBoard::Resize(int x, int y, int w, int h)
{
    SetBounds(x, y, w, h);
}
