// A level's mouse input, the cursor it asks for and its drawing.

#include "game/GAME/Level_Board.h"

#include "game/App/GameApp.h"
#include "game/App/ScreenNotes.h"
#include "game/GAME/ContainerPopup.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/Selected_Obj.h"
#include "game/GameObjects/Selectable.h"
#include "game/Hints/Hint.h"
#include "game/Hints/Orb.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/WidgetResources.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>

void Level_Board::MouseDown(int x, int y, int button, int clicks)
{
    // The hook gets board coordinates, so the level's own offset is added first. Its answer holds
    // for the whole press: while the flag is true, OnMouseDrag and MouseUp leave the selection
    // alone, and the next press decides again. Without a location the flag is false and the
    // selection takes the press.
    mHookTookLastDown = mLocation != nullptr && mLocation->MouseHook(x + mX, y + mY, button, clicks, 2);
    if (!mHookTookLastDown) {
        mSelection.PointAt(static_cast<float>(x), static_cast<float>(y));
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
    // With AutoCloseContainer set, a release closes the containers before the frame and click
    // tests below, so it does so even where the level takes no clicks.
    const Velk::AppProps* props = GetAppProps();
    if (props != nullptr && props->Get<bool>("AutoCloseContainer", false)) {
        CloseAllContainers(false);
    }
    // A release outside a popup's frame never reaches the selection. It asks the location for a
    // jump only while clicks are enabled, but returns in either case.
    if (IsPopup() && !IsInsideFrame(x, y)) {
        if (mClicksEnabled && mLocation != nullptr) {
            mLocation->JumpToLevel(GameEvent_JumpLevel(mName, false, 0, -1.0f, 0.0f));
        }
        return;
    }
    // A popup ignores the release only when both mClicksEnabled and canClick are false; a level
    // that is no popup needs mClicksEnabled.
    if (IsPopup() ? !mClicksEnabled && !mSettings.canClick : !mClicksEnabled) {
        return;
    }
    // The selection is pointed at the place of the release first, which may differ from where the
    // button went down.
    mSelection.PointAt(static_cast<float>(x), static_cast<float>(y));
    const bool handled = mSelection.MouseUp(static_cast<float>(x), static_cast<float>(y), button);
    if (!handled) {
        CloseAllContainers(false);
    }
    OnMouseUpEvent({ x, y, button, handled });
}

// Sorts a release by whether the selection handled it. A handled one clears the count of missed
// clicks; an unhandled one drops the carried object, whichever button it was, and only button 0
// goes on to the miss sound, the effect and the penalty.
void Level_Board::OnMouseUpEvent(const GameEvent_OnMouseUp& record)
{
    if (record.handled) {
        mMisclick.ResetClicks();
        return;
    }
    mSelection.DeselectObject();
    // While a penalty runs, further misses are neither answered nor counted.
    if (record.button != 0 || mMisclick.IsRunning()) {
        return;
    }
    AnswerMissedClick(record.x, record.y);
    // The sound and effect of a miss belong to every level, the count that leads to a penalty only
    // to iSpy levels.
    if (!mSettings.iSpy) {
        return;
    }
    const Game_Board* board = mLocation != nullptr ? mLocation->mBoard : nullptr;
    const bool started = mMisclick.OnClick(board != nullptr ? board->mMouseX : static_cast<float>(record.x),
        board != nullptr ? board->mMouseY : static_cast<float>(record.y));
    // Disabled for the length of the penalty; UpdateMisclickPenalty enables it again in the step
    // where the penalty ends.
    if (started && board != nullptr && board->mZadvizhka != nullptr) {
        board->mZadvizhka->SetDisabled(true);
    }
    if (started && mManager != nullptr) {
        ShowMisclickEffect(true, mManager->mPointerX, mManager->mPointerY);
    }
}

// Takes level coordinates and subtracts the root node's position to place the effect in the scene:
// a click at x 300 with the root at 40 lands at 260. The sound comes before the checks, so a level
// without the effect's definition or particle group still answers audibly.
void Level_Board::AnswerMissedClick(int x, int y)
{
    PlayWidgetSound(FindWidgetSound("SOUND_LEVEL_MISS").get());
    const Tesk::particle_system_definition* definition = Hint::FindDefinition("PS_LEVEL_MISS");
    if (definition == nullptr || !mParticleGroup) {
        return;
    }
    // In front of everything the level shows, like the penalty's effect.
    mParticleGroup->CreateSystem(definition,
        { static_cast<float>(x) - mRootNode->position.x, static_cast<float>(y) - mRootNode->position.y },
        -100.0f, { 0.0f, 0.0f });
    NoteScreen("A click on nothing answered where it fell");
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

// Takes level coordinates. The settings' rectangle is in the space of mX and mY, so the offset is
// added for it, while the skip button is asked with the level's own coordinates. The button needs
// its own test because Draw puts its image half below the frame.
bool Level_Board::IsInsideFrame(int x, int y) const
{
    const Fw::TRect<int> level(mSettings.x, mSettings.y, mSettings.w, mSettings.h);
    if (level.Contains(x + mX, y + mY)) {
        return true;
    }
    return mSkipButton && mSkipButton->Contains(x, y);
}

// Repeats the last pointer position to the selection on each update, so the hover also follows
// objects that move under a resting mouse.
void Level_Board::UpdatePointer()
{
    if (mPointerInside) {
        mSelection.MouseMove(mPointerX, mPointerY);
    }
}

// Picks the cursor by rank: none of its own during a penalty, then the hidden cursor of a lens,
// the level's fixed cursor, the carried object's and last the hovered object's. The value -1 means
// that nothing asked for one. The hand and a popup's buttons are settled afterwards and can
// overrule the result.
void Level_Board::UpdateCursorId()
{
    int id = -1;
    Selected_Obj* hand = mSelection.GetHand();
    if (!mMisclick.IsRunning()) {
        if (mVisualMode != nullptr && mVisualMode->HidesCursor()) {
            // The lens stands for the pointer over the level and over its open containers.
            const int x = static_cast<int>(mPointerX);
            const int y = static_cast<int>(mPointerY);
            // An open container is tested apart from mPointerInside, as the lens must replace the
            // cursor over it too.
            const bool overContainer = std::any_of(mContainers.begin(), mContainers.end(),
                [x, y](const std::unique_ptr<Container>& c) { return c->IsOpen() && c->Contains(x, y); });
            if (mPointerInside || overContainer) {
                id = Fw::AppBase::kCursorNone;
            }
        } else if (mSettings.cursor_id != -1) {
            id = mSettings.cursor_id;
        } else {
            Selectable* carried = mSelection.GetSelectedObject();
            if (carried != nullptr) {
                id = carried->GetCursor();
            }
            // The hovered object counts only when nothing is carried or the carried object gives
            // -1.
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
            // A button counts only while it is attached to this level, since the pointer to it can
            // outlive its place in the widget tree.
            overButton = overButton || (button != nullptr && IsParentOf(button) && button->mHovered);
        }
        // While the skip button is shown, everywhere outside the popup's frame is treated like a
        // button.
        const bool outside = !IsInsideFrame(static_cast<int>(mPointerX), static_cast<int>(mPointerY));
        overButton = overButton || (outside && IsSkipButtonShown());
    }
    // The hand and the plain cursor take turns: over a button the hand is hidden and cursor 0
    // shows, elsewhere the hand is back.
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
    // The frame moves from the space of mX and mY into the level's own: settings x 120 with mX 100
    // gives 20.
    const Fw::TRect<int> frame(mSettings.x - mX, mSettings.y - mY, mSettings.w, mSettings.h);
    {
        // The clip is set on a copy, so the border and the skip button, drawn later through g, are
        // not cut at the frame.
        Graphics clipped(g);
        clipped.ClipRect(frame);
        // A paused location's scene stands still and keeps its time for later. Every tree drawn in
        // this frame (the scene, the orb, the lens) advances by the same time.
        const bool paused = mLocation != nullptr && mLocation->IsPaused();
        // With 0.02 s gathered, a running scene draws with mFrameTime 0.02 and leaves 0 behind; a
        // paused one draws with 0 and leaves the 0.02 for the first frame after the pause.
        const float kept = paused ? sceneTime : 0.0f;
        mFrameTime = paused ? 0.0f : sceneTime;
        sceneTime = mFrameTime;
        DrawNodeTree(clipped, nullptr);
        const Orb* orb = mLocation != nullptr ? mLocation->GetOrb() : nullptr;
        if (!IsPopup() && orb != nullptr && orb->IsFlashLightOn()) {
            // Set again because the first tree's drawing may have changed it; the orb's tree must
            // advance by the same step.
            sceneTime = mFrameTime;
            DrawNodeTree(clipped, orb->GetGroup().get());
        }
        sceneTime = kept;
    }
    if (IsPopup()) {
        DrawBorder(&g, mFrameImages, frame, mFrameRead ? &mFrameOffsets : nullptr);
    }
    if (IsSkipButtonShown() && mSkipButtonImage) {
        // Centred on the frame's bottom edge: in a frame at 0, 0 of 800 by 600, an image of 200 by
        // 60 is drawn at 300, 570, with its lower 30 pixels below the frame.
        g.DrawImage(mSkipButtonImage.get(), frame.mX + frame.mWidth / 2 - mSkipButtonImage->GetWidth() / 2,
            frame.mY + frame.mHeight - mSkipButtonImage->GetHeight() / 2);
    }
    DrawDeveloperFrames(g);
}

void Level_Board::DrawDeveloperFrames(Graphics& g)
{
    const GameApp* app = GameApp::Instance();
    const int mode = app != nullptr ? app->GetHideObjectsMode() : 0;
    if (!Velk::gDeveloperMode.load() || (mode != 1 && mode != 3)) {
        return;
    }
    // Mode 1 frames only the objects that take the pointer now, mode 3 every one.
    g.SetColor(Tesk::Color(255, 255, 255, 200));
    g.DrawRect(0, 0, mWidth, mHeight);
    mSelection.DrawDebug(g, mode == 1);
}

void Level_Board::DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g)
{
    // Counted off once per level and before the ready test, so the location's count also goes down
    // for a level that it is not yet ready to show.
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
    // Comes after the base class has drawn its tree, so the lens lies on top. It uses the
    // mFrameTime that Draw set, which keeps it in step with the scene and still during a pause.
    if (mVisualMode && mVisualMode->IsLensShown() && mVisualMode->GetLens() != nullptr) {
        Graphics placed(g);
        placed.SetOrigin({ mX, mY });
        const float kept = sceneTime;
        sceneTime = mFrameTime;
        DrawNodeTree(placed, mVisualMode->GetLens());
        sceneTime = kept;
    }
}
