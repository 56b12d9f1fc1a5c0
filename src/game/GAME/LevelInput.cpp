// A level's mouse input, its per-step update, the cursor it asks for and its drawing.

#include "game/GAME/Level_Board.h"

#include "game/GAME/LocationBoard.h"
#include "game/GAME/Selected_Obj.h"
#include "game/GameApp.h"
#include "game/GameObjects/Selectable.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/Game_Board.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>

namespace {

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

} // namespace

void Level_Board::MouseDown(int x, int y, int button, int clicks)
{
    mHookTookLastDown = mLocation != nullptr && mLocation->MouseHook(x + mX, y + mY, button, clicks, 2);
    if (!mHookTookLastDown) {
        mSelection.MouseDown();
    }
}

void Level_Board::OnMouseDrag(int x, int y, int, int)
{
    if (!mHookTookLastDown) {
        mSelection.MouseDrag(static_cast<float>(x), static_cast<float>(y));
    }
}

void Level_Board::MouseUp(int x, int y, int button, int)
{
    if (mHookTookLastDown) {
        return;
    }
    if (IsPopup() && !IsInsideFrame(x, y)) {
        if (mClicksEnabled && mLocation != nullptr) {
            mLocation->JumpToLevel(GameEvent_JumpLevel(mName, false, 0, -1.0f, 0.0f));
        }
        return;
    }
    if (IsPopup() ? !mClicksEnabled && !mSettings.canClick : !mClicksEnabled) {
        return;
    }
    const bool handled = mSelection.MouseUp(static_cast<float>(x), static_cast<float>(y), button);
    OnMouseUpEvent({ x, y, button, handled });
}

void Level_Board::OnMouseUpEvent(const GameEvent_OnMouseUp& record)
{
    if (record.handled) {
        mMisclick.ResetClicks();
        return;
    }
    mSelection.DeselectObject();
    if (record.button != 0 || !mSettings.iSpy || mMisclick.IsRunning()) {
        return;
    }
    const Game_Board* board = mLocation != nullptr ? mLocation->mBoard : nullptr;
    const bool started = mMisclick.OnClick(board != nullptr ? board->mMouseX : static_cast<float>(record.x),
        board != nullptr ? board->mMouseY : static_cast<float>(record.y));
    if (started && board != nullptr && board->mZadvizhka != nullptr) {
        board->mZadvizhka->SetDisabled(true);
    }
}

void Level_Board::MouseEnter()
{
    mPointerInside = true;
    mSelection.SetEnabled(true);
    if (IsPopup()) {
        RunReaction(mSettings.MouseEnter);
    }
}

void Level_Board::MouseLeave()
{
    mPointerInside = false;
    mCursorId = -1;
    mSelection.Reset();
    if (IsPopup()) {
        RunReaction(mSettings.MouseLeave);
    }
}

bool Level_Board::IsInsideFrame(int x, int y) const
{
    const Fw::TRect<int> level(mSettings.x, mSettings.y, mSettings.w, mSettings.h);
    if (level.Contains(x + mX, y + mY)) {
        return true;
    }
    return mSkipButton && mSkipButton->Contains(x, y);
}

void Level_Board::OnEvent(Game_Update& event)
{
    if (mLocation != nullptr && mLocation->IsPaused()) {
        return;
    }
    if (mLocation != nullptr && mLocation->GetActiveLevel() == this) {
        const GameApp* app = GameApp::Instance();
        if (mBeginDialogPending && (app == nullptr || !app->HasDialog(true))) {
            mBeginDialogPending = false;
            Send(GameEvent_Dialog(mSettings.directory + "Dialogs/dialog_begin.xml", 0.0f, false, false));
        }
        Game_Update step = event;
        Tesk::Generator<Game_Update>::Emit(step);
        Update(event.dt);
    }
    Game_Update background = event;
    mBackgroundUpdate.Emit(background);
}

void Level_Board::Update(float dt)
{
    if (mLocation != nullptr && mLocation->IsPaused()) {
        return;
    }
    UpdateMisclickPenalty(dt);
    if (const Game_Board* board = mLocation != nullptr ? mLocation->mBoard : nullptr) {
        const int x = static_cast<int>(board->mMouseX) - mX;
        const int y = static_cast<int>(board->mMouseY) - mY;
        if (x >= 0 && x <= mWidth && y >= 0 && y <= mHeight) {
            mPointerX = static_cast<float>(x);
            mPointerY = static_cast<float>(y);
        }
    }
    RunQueue(mPendingSkips, dt, [this](const GameEvent_SkipPoint&) { CompleteSkip(true); });
    // Run-out container requests name popups that a level without container popups lacks.
    RunQueue(mPendingContainers, dt, [](const GameEvent_Container&) {});
    mSelection.UpdateHover();
    UpdatePointer();
    UpdateCursorId();
    InvalidateAll();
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
    if (mMisclick.ApplyToCursor(x, y) && board != nullptr && board->mZadvizhka != nullptr) {
        board->mZadvizhka->SetDisabled(false);
    }
    manager->SetMousePos(x, y);
}

void Level_Board::UpdatePointer()
{
    if (mPointerInside) {
        mSelection.MouseMove(mPointerX, mPointerY);
    }
}

void Level_Board::UpdateCursorId()
{
    int id = -1;
    Selected_Obj* hand = mSelection.GetHand();
    if (!mMisclick.IsRunning()) {
        if (mSettings.cursor_id != -1) {
            id = mSettings.cursor_id;
        } else {
            Selectable* carried = mSelection.GetSelectedObject();
            if (carried != nullptr) {
                id = carried->GetCursor();
            }
            Selectable* hovered = mSelection.GetHoveredIfEnabled();
            if (id == -1 && hovered != nullptr) {
                id = hovered->GetCursor();
            }
        }
    }
    mCursorId = id;
    if (hand == nullptr) {
        return;
    }
    bool overButton = false;
    if (IsPopup()) {
        for (Fw::Widget* button :
            std::initializer_list<Fw::Widget*> { mHelpButton.get(), mCloseButton.get(), mSkipButton.get() }) {
            overButton = overButton || (button != nullptr && IsParentOf(button) && button->mHovered);
        }
        const bool outside = !IsInsideFrame(static_cast<int>(mPointerX), static_cast<int>(mPointerY));
        overButton = overButton || (outside && IsSkipButtonShown());
    }
    hand->mVisible = !overButton;
    if (overButton) {
        mCursorId = 0;
    }
}

void Level_Board::Advance(float units)
{
    if (mLocation == nullptr || mLocation->IsReady()) {
        Tesk::SGxWidget<Fw::Widget>::Advance(units);
    }
}

void Level_Board::Draw(Graphics& g)
{
    if (mLocation != nullptr && !mLocation->IsReady()) {
        return;
    }
    const Fw::TRect<int> frame(mSettings.x - mX, mSettings.y - mY, mSettings.w, mSettings.h);
    {
        Graphics clipped(g);
        clipped.ClipRect(frame);
        const bool paused = mLocation != nullptr && mLocation->IsPaused();
        const float time = sceneTime;
        if (paused) {
            sceneTime = 0;
        }
        DrawNodeTree(clipped, nullptr);
        if (paused) {
            sceneTime = time;
        }
    }
    if (IsPopup()) {
        DrawBorder(&g, mFrameImages, frame, mFrameRead ? &mFrameOffsets : nullptr);
    }
    if (IsSkipButtonShown() && mSkipButtonImage) {
        g.DrawImage(mSkipButtonImage.get(), frame.mX + frame.mWidth / 2 - mSkipButtonImage->GetWidth() / 2,
            frame.mY + frame.mHeight - mSkipButtonImage->GetHeight() / 2);
    }
}

void Level_Board::DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g)
{
    if (mAwaitingFirstDraw) {
        mAwaitingFirstDraw = false;
        if (mLocation != nullptr) {
            --mLocation->mLevelsAwaitingDraw;
        }
    }
    if (mLocation != nullptr && !mLocation->IsReady()) {
        return;
    }
    Tesk::SGxWidget<Fw::Widget>::DrawTree(flags, g);
}
