// A level's work of one update step: the active level's begin dialog, tutorial question and
// pointer-following modes, its objects' step, the queued requests, its container popups, hints,
// aquarium, cursor, the removed objects that went quiet, hidden-object list and puzzle.

#include "game/GAME/Level_Board.h"

#include "game/App/GameApp.h"
#include "game/App/ScreenNotes.h"
#include "game/Dialogues/DialogManager.h"
#include "game/GAME/LocationBoard.h"
#include "game/Hints/Hint.h"
#include "game/Hints/Orb.h"
#include "game/Hints/Tupac.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/InLevel/Game_Board.h"
#include "game/Puzzles/CPuzzleLogic.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/resources/XmlParser.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>

namespace {

constexpr float kTutorialQuestionDelay = 1.5f; // seconds

// Counts every queued record down by dt and acts on each that runs out, then removes those. A
// record that acting appends waits for the next step.
template <class Record, class Act> void RunQueue(std::vector<Record>& queue, float dt, Act act)
{
    // The count is taken before acting, and each record is passed as a copy, because acting may
    // append to the queue and move its memory. A delay of 0.5 with steps of 0.2 runs out in the
    // third step, at -0.1.
    const std::size_t count = queue.size();
    for (std::size_t i = 0; i < count && i < queue.size(); ++i) {
        queue[i].delay -= dt;
        if (queue[i].delay <= 0) {
            act(Record(queue[i]));
        }
    }
    queue.erase(std::remove_if(queue.begin(), queue.end(), [](const Record& r) { return r.delay <= 0; }),
        queue.end());
}

bool DialogShowing()
{
    const GameApp* app = GameApp::Instance();
    return app != nullptr && app->HasDialog(true);
}

bool DialogOnScreen(const std::string& path)
{
    GameApp* app = GameApp::Instance();
    // The path is put through ShownPath first, as the current dialog's name is compared in that
    // form.
    return app != nullptr && app->GetDialogManager().GetCurrentDialogName() == ShownPath(path);
}

} // namespace

// A paused location stops everything here. Otherwise the active level does its own work, then its
// listeners take the step, then Update runs, while the background listeners get the step whether
// the level is active or not. Each Emit gets its own copy, so a listener that changes the event
// does not affect the others.
void Level_Board::OnEvent(Game_Update& event)
{
    if (mLocation != nullptr && mLocation->IsPaused()) {
        return;
    }
    if (mLocation != nullptr && mLocation->GetActiveLevel() == this) {
        UpdateActiveLevel(event.dt);
        Game_Update step = event;
        Tesk::Generator<Game_Update>::Emit(step);
        Update(event.dt);
    }
    Game_Update background = event;
    mBackgroundUpdate.Emit(background);
}

// Needs a location, which it uses without a test; OnEvent calls it only for the location's active
// level.
void Level_Board::UpdateActiveLevel(float dt)
{
    const std::string openingDialog = mSettings.directory + "Dialogs/dialog_begin.xml";
    // The opening dialog counts as played once it has been on the screen and has gone: a player
    // who leaves during it, or whose file cannot be read, gets it when the level comes back.
    if (mBeginDialogPending && mBeginDialogAsked) {
        const bool onScreen = DialogOnScreen(openingDialog);
        // Uses the seen flag from before this step. Not yet on screen: still pending. On screen:
        // pending, and now seen. Gone again: neither holds, so the dialog counts as played.
        mBeginDialogPending = onScreen || !mOpeningDialogSeen;
        mOpeningDialogSeen = mOpeningDialogSeen || onScreen;
    }
    if (!DialogShowing()) {
        if (mBeginDialogPending && !mBeginDialogAsked) {
            // Set before sending, so the dialog is asked for once and not in each step until it
            // appears.
            mBeginDialogAsked = true;
            // A level without an opening dialog has had it.
            if (!Fw::XMLParser().OpenFile(openingDialog)) {
                mBeginDialogPending = false;
            }
            Send(GameEvent_Dialog(openingDialog, 0.0f, false, false));
        } else if (!mLocation->mTutorialDone && !mLocation->IsTutorialCloseDialogShown()) {
            // The timer belongs to the location and stands still while a dialog shows. With steps
            // of 0.5 s the question comes in the third.
            mLocation->mTutorialTimer += dt;
            if (mLocation->mTutorialTimer >= kTutorialQuestionDelay) {
                mLocation->ShowTutorialCloseDialog();
            }
        }
    }
    const Game_Board* board = mLocation->mBoard;
    // The modes below follow the pointer only in a level that is no popup and is in front on its
    // board.
    if (IsPopup() || (board != nullptr && !board->IsLevelInFront()) || mManager == nullptr) {
        return;
    }
    // These are the widget manager's coordinates, not the level's own that Update keeps in
    // mPointerX and mPointerY.
    const float x = static_cast<float>(mManager->mPointerX);
    const float y = static_cast<float>(mManager->mPointerY);
    if (Orb* orb = mLocation->GetOrb()) {
        orb->PointAt(x, y);
    }
    if (mOrbMode) {
        mOrbMode->FollowCursor(x, y);
    }
    if (mVisualMode) {
        mVisualMode->FollowCursor(x, y);
    }
}

void Level_Board::Update(float dt)
{
    if (mLocation != nullptr && mLocation->IsPaused()) {
        return;
    }
    UpdateMisclickPenalty(dt);
    const Game_Board* board = mLocation != nullptr ? mLocation->mBoard : nullptr;
    if (board != nullptr) {
        const int x = static_cast<int>(board->mMouseX) - mX;
        const int y = static_cast<int>(board->mMouseY) - mY;
        // Outside the level the last inside position is kept, edges included: with mX 100, a mouse
        // at 90 gives -10 and changes nothing.
        if (x >= 0 && x <= mWidth && y >= 0 && y <= mHeight) {
            mPointerX = static_cast<float>(x);
            mPointerY = static_cast<float>(y);
        }
    }
    // Both queues run before UpdateContainers, so a container opened by a request is already
    // updated in the same step.
    RunQueue(mPendingSkips, dt, [this](const GameEvent_SkipPoint&) { CompleteSkip(true); });
    RunQueue(mPendingContainers, dt,
        [this](const GameEvent_Container& record) { SetContainerOpen(record.name, record.open); });
    UpdateContainers();
    mSelection.UpdateHover();
    if ((board == nullptr || board->IsLevelInFront()) && !mPuzzleMode) {
        UpdateHints(dt);
    }
    mFishManager->Update(dt);
    // The selection learns the pointer's place before the cursor is chosen, since that choice asks
    // for the hovered object.
    UpdatePointer();
    UpdateCursorId();
    // Before the hidden-object list's update, which must not meet an object that has just been
    // freed.
    ReleaseSilentObjects();
    if (mISpyList) {
        mISpyList->Update(dt);
    }
    if (mPuzzle) {
        mPuzzle->Update(dt);
    }
    InvalidateAll();
}

// The hint itself moves on in each call. The tip timer runs only in levels without a hidden-object
// list and while the hint is idle, so a shown hint holds the next tip back.
void Level_Board::UpdateHints(float dt)
{
    mHint->Update(dt);
    if (mISpyList || !mHint->IsIdle()) {
        return;
    }
    mTupac->Update(dt);
    if (!mTupac->TickTipTimer(dt)) {
        return;
    }
    const Velk::AppProps* props = GetAppProps();
    // When the timer fires, a showing dialog holds the refresh back unless the Ruvo property is
    // set.
    if ((props != nullptr && props->Get<bool>("Ruvo", false)) || !DialogShowing()) {
        RefreshHintCandidates(false);
    }
}

// Carries a running penalty one step on: ApplyToCursor works on the pointer's position and tells
// whether the penalty has ended, the result is set as the mouse position, and the effect follows
// it or is let go.
void Level_Board::UpdateMisclickPenalty(float dt)
{
    mMisclick.Update(dt);
    Fw::WidgetManager* manager = mManager;
    if (!mMisclick.IsRunning() || manager == nullptr) {
        return;
    }
    int x = manager->mPointerX;
    int y = manager->mPointerY;
    const Game_Board* board = mLocation != nullptr ? mLocation->mBoard : nullptr;
    const bool ended = mMisclick.ApplyToCursor(x, y);
    if (ended && board != nullptr && board->mZadvizhka != nullptr) {
        board->mZadvizhka->SetDisabled(false);
    }
    if (ended) {
        NoteScreen("Hasty clicks: the pointer is the player's again");
    }
    manager->SetMousePos(x, y);
    ShowMisclickEffect(!ended, x, y);
}

void Level_Board::ShowMisclickEffect(bool running, int screenX, int screenY)
{
    if (!running) {
        // The effect is marked finished before the pointer to it is dropped; with the pointer
        // null, the next penalty creates a new one.
        if (mMisclickEffect) {
            mMisclickEffect->finished = true;
        }
        mMisclickEffect = nullptr;
        return;
    }
    // Screen coordinates become scene coordinates by taking off the level's place on the screen
    // and the root node's position: 500 with the level at 100 and the root at 40 gives 360.
    const Fw::TPoint<int> screen = GetScreenPos();
    const TVector2<float> at { static_cast<float>(screenX - screen.mX) - mRootNode->position.x,
        static_cast<float>(screenY - screen.mY) - mRootNode->position.y };
    // Created on the first call of a penalty; later calls only move it.
    if (!mMisclickEffect) {
        const Tesk::particle_system_definition* definition = Hint::FindDefinition("PS_MISCLICK");
        if (definition == nullptr) {
            return;
        }
        // In front of everything the level shows.
        mMisclickEffect = mParticleGroup->CreateSystem(definition, at, -100.0f, { 0.0f, 0.0f });
    }
    if (mMisclickEffect) {
        mMisclickEffect->position = at;
    }
}
