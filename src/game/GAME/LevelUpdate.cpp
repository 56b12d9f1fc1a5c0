// A level's work of one update step: the active level's begin dialog, tutorial question and
// pointer-following modes, its objects' step, the queued requests, its container popups, hints,
// aquarium, cursor, the removed objects that went quiet, hidden-object list and puzzle.

#include "game/GAME/Level_Board.h"

#include "game/App/GameApp.h"
#include "game/Dialogues/DialogDescription.h"
#include "game/Dialogues/DialogManager.h"
#include "game/GAME/LocationBoard.h"
#include "game/Hints/Hint.h"
#include "game/Hints/Orb.h"
#include "game/Hints/Tupac.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/InLevel/Game_Board.h"
#include "game/Misc/DataFileReader.h"
#include "game/Puzzles/CPuzzleLogic.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/resources/XmlParser.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>

namespace {

constexpr float kTutorialQuestionDelay = 1.5f; // seconds

// Counts every queued record down by dt and acts on each that runs out, then removes those. A
// record that acting appends waits for the next step.
template <class Record, class Act> void RunQueue(std::vector<Record>& queue, float dt, Act act)
{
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

// True when the dialog file reads whole with something to say, or when there is none: only then
// does the begin dialog count as played. Its texts are looked up as the dialog manager looks them up.
bool BeginDialogPlays(const std::string& path)
{
    if (!Fw::XMLParser().OpenFile(path))
        return true;
    GameApp* app = GameApp::Instance();
    const std::shared_ptr<const StringTable> strings
        = app != nullptr ? app->GetDialogManager().GetStringTable() : nullptr;
    GameDialog::DialogDescription description;
    // The dialog manager reads the file again to play it and reports its faults then.
    const DataFileReader::Quiet quiet;
    if (!GameDialog::LoadDialogDescription(description, strings.get(), path))
        return false;
    GameDialog::TrimDialogDescription(description);
    return !description.speakers.empty();
}

bool DialogShowing()
{
    const GameApp* app = GameApp::Instance();
    return app != nullptr && app->HasDialog(true);
}

} // namespace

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

void Level_Board::UpdateActiveLevel(float dt)
{
    if (!DialogShowing()) {
        if (mBeginDialogPending && !mBeginDialogAsked) {
            mBeginDialogAsked = true;
            const std::string path = mSettings.directory + "Dialogs/dialog_begin.xml";
            mBeginDialogPending = !BeginDialogPlays(path);
            Send(GameEvent_Dialog(path, 0.0f, false, false));
        } else if (!mLocation->mTutorialDone && !mLocation->IsTutorialCloseDialogShown()) {
            mLocation->mTutorialTimer += dt;
            if (mLocation->mTutorialTimer >= kTutorialQuestionDelay) {
                mLocation->ShowTutorialCloseDialog();
            }
        }
    }
    const Game_Board* board = mLocation->mBoard;
    if (IsPopup() || (board != nullptr && !board->IsLevelInFront()) || mManager == nullptr) {
        return;
    }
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
        if (x >= 0 && x <= mWidth && y >= 0 && y <= mHeight) {
            mPointerX = static_cast<float>(x);
            mPointerY = static_cast<float>(y);
        }
    }
    RunQueue(mPendingSkips, dt, [this](const GameEvent_SkipPoint&) { CompleteSkip(true); });
    RunQueue(mPendingContainers, dt,
        [this](const GameEvent_Container& record) { SetContainerOpen(record.name, record.open); });
    UpdateContainers();
    mSelection.UpdateHover();
    if ((board == nullptr || board->IsLevelInFront()) && !mPuzzleMode) {
        UpdateHints(dt);
    }
    mFishManager->Update(dt);
    UpdatePointer();
    UpdateCursorId();
    ReleaseSilentObjects();
    if (mISpyList) {
        mISpyList->Update(dt);
    }
    if (mPuzzle) {
        mPuzzle->Update(dt);
    }
    InvalidateAll();
}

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
    if ((props != nullptr && props->Get<bool>("Ruvo", false)) || !DialogShowing()) {
        RefreshHintCandidates(false);
    }
}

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
    manager->SetMousePos(x, y);
    ShowMisclickEffect(!ended, x, y);
}

void Level_Board::ShowMisclickEffect(bool running, int screenX, int screenY)
{
    if (!running) {
        if (mMisclickEffect) {
            mMisclickEffect->finished = true;
        }
        mMisclickEffect = nullptr;
        return;
    }
    const Fw::TPoint<int> screen = GetScreenPos();
    const TVector2<float> at { static_cast<float>(screenX - screen.mX) - mRootNode->position.x,
        static_cast<float>(screenY - screen.mY) - mRootNode->position.y };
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
