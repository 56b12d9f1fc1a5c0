/*
 * Carries out the HUD's commands, keeps the hint meter and pauses the level under the in-game menu
 * and the strategy guide. Plain buttons and the menu arrive in ButtonDepress by id, scene buttons
 * in OnGuiButton by name, and both lead to the same board actions. ShowInGameMenu uses the HUD's
 * own pause flag to tell whether the level is already stopped, and the guide opens and closes
 * through it. The meter's arithmetic is in static functions that work on a HintMeter value,
 * whichever kind of hint button shows it.
 */
#include "game/InLevel/Gui_Board.h"

#include "game/App/ScreenFlow.h"
#include "game/App/ScreenNotes.h"
#include "game/FrontEnd/InGameMenu.h"
#include "game/FrontEnd/SG_Widget.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/Hints/Orb.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/GuiNodeButton.h"
#include "game/InLevel/Ruvo_HintButton.h"
#include "game/InLevel/Zadvizhka.h"
#include "game/Misc/TwoNumberFormat.h"
#include "game/Profile/PendingEvents.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "game/Settings/GameStructure.h"
#include "velk/core/AppPaths.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>
#include <utility>

Gui_Board::~Gui_Board()
{
    // The subscriptions end first, so that no event reaches a HUD whose buttons are already gone.
    Tesk::Subscriber<GameEvent_Hint>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_ChangeDifficulty>::UnsubscribeAll();
    RemoveStrategyGuide();
    // Each button leaves the widget tree before it is deleted, so the tree holds no pointer to a
    // dead child.
    if (mMenuButton != nullptr)
        RemoveChild(mMenuButton);
    if (mHintButton != nullptr)
        RemoveChild(mHintButton);
    for (GuiNodeButton*& button : mNodeButtons) {
        RemoveChild(button);
        // The node hint button is one of these and dies here, which is why it has no delete of its
        // own.
        delete button;
        button = nullptr;
    }
    mNodeButtons.clear();
    if (mManager != nullptr && mInGameMenu != nullptr)
        mInGameMenu->Hide(mManager);
    delete mMenuButton;
    delete mHintButton;
    RemoveAllChildren(false, false);
}

float Gui_Board::HintFillTime(const GameSettings& settings, int difficulty, int locationIndex)
{
    const int i = std::clamp(difficulty, 0, kDifficultyCount - 1);
    const int n = std::max(locationIndex, 0);
    // With a step of 5, a base of 60 and index 3 the meter takes 5 * 3 + 60 = 75 seconds.
    return settings.HintTimeStep[i] * float(n) + settings.HintFillUpTime[i];
}

float Gui_Board::HintShare(const HintMeter& meter)
{
    const float fillTime = meter.fillTime > 0.0f ? meter.fillTime : 1.0f;
    // 30 of 60 seconds is 50 percent; an overfull 70 of 60 is held at 100.
    return std::clamp(meter.fill / fillTime * 100.0f, 0.0f, 100.0f);
}

unsigned Gui_Board::SavedHintPercent(const HintMeter& meter)
{
    return unsigned(HintShare(meter));
}

HintMeter Gui_Board::Rescale(const HintMeter& meter, float newFillTime)
{
    // 30 of 60 seconds is 50 percent, so at a new fill time of 90 the fill becomes 45.
    return { HintShare(meter) * newFillTime / 100.0f, newFillTime };
}

std::string Gui_Board::ProgressText(std::string_view format, int done, int total)
{
    return FormatTwoNumbers(format, done, total);
}

void Gui_Board::InitHintMeter(int locationIndex)
{
    // Without a profile manager the first difficulty applies and the meter starts full.
    int difficulty = 0;
    unsigned percent = 100;
    if (GetProfileManager() != nullptr) {
        difficulty = GetCurrentProfile().Progress.Difficulty;
        percent = std::min(GetCurrentProfile().Progress.HintPercent, 100u);
    }
    const float fillTime = HintFillTime(GameSettings::Current(), difficulty, locationIndex);
    // A fill time of 0 or less (damaged settings) counts as one second, as in HintShare, so that
    // the saved share comes out as it went in.
    const float shareTime = fillTime > 0.0f ? fillTime : 1.0f;
    // A saved 75 percent at a fill time of 80 gives a fill of 60. The fill time itself is passed
    // on unchanged, even when it is 0 or less.
    SetHintMeter({ shareTime * float(percent) / 100.0f, fillTime });
}

HintMeter Gui_Board::GetHintMeter() const
{
    HintMeter meter { 0.0f, 1.0f };
    if (mNodeHintButton != nullptr)
        mNodeHintButton->GetFill(meter.fill, meter.fillTime);
    else if (mHintButton != nullptr)
        meter = { mHintButton->GetFill(), mHintButton->GetFillTime() };
    return meter;
}

void Gui_Board::SetHintMeter(const HintMeter& meter)
{
    if (mNodeHintButton != nullptr) {
        mNodeHintButton->SetFill(meter.fill, meter.fillTime);
    } else if (mHintButton != nullptr) {
        mHintButton->SetFillTime(meter.fillTime);
        mHintButton->SetFill(meter.fill);
    }
}

void Gui_Board::SaveHintPercent()
{
    // Without a hint button GetHintMeter answers 0 of 1 second, and saving that would wipe the
    // player's stored share.
    if ((mNodeHintButton == nullptr && mHintButton == nullptr) || GetProfileManager() == nullptr)
        return;
    GetCurrentProfileForWrite().Progress.HintPercent = SavedHintPercent(GetHintMeter());
}

void Gui_Board::SuspendHint(bool suspend)
{
    // The plain button's Pause is called only on a change of state, so repeated calls with the
    // same value leave it alone.
    if (mHintButton != nullptr && suspend != mHintButton->IsPaused())
        mHintButton->Pause(suspend);
    if (mNodeHintButton != nullptr)
        mNodeHintButton->SetDisabled(suspend);
}

void Gui_Board::OnEvent(GameEvent_Hint& event)
{
    if (mHintButton != nullptr)
        mHintButton->LockEnabled(event.suspend);
}

void Gui_Board::OnEvent(GameEvent_ChangeDifficulty& event)
{
    // The difficulty comes from the event and not from the profile, so the result does not depend
    // on whether the profile has been updated yet.
    SetHintMeter(
        Rescale(GetHintMeter(), HintFillTime(GameSettings::Current(), event.difficulty, mLocationIndex)));
}

void Gui_Board::Pause()
{
    ShowInGameMenu(true);
}

void Gui_Board::DisableButtons(bool disable)
{
    mButtonsEnabled = !disable;
    if (mInGameMenu != nullptr)
        mInGameMenu->mShown = disable;
    for (PSButtonWidget* button : mPlainButtons)
        button->SetEnabled(!disable);
}

void Gui_Board::DisableButtonsButHint()
{
    // Read before DisableButtons, which switches off the hint button along with the other plain
    // buttons and would lose its state.
    const bool hintEnabled = mHintButton != nullptr && mHintButton->IsEnabled();
    DisableButtons(true);
    if (mHintButton != nullptr)
        mHintButton->SetEnabled(hintEnabled);
}

void Gui_Board::ButtonDepress(int id)
{
    switch (id) {
    case kShowMenu:
        ShowInGameMenu(true);
        break;
    case kHint:
        RequestHint();
        break;
    case kQuitToMainMenu:
    case kRestartLocation:
        // The board's closing fade runs next; the buttons stay disabled until it replaces the HUD.
        if (mInGameMenu != nullptr && mManager != nullptr)
            mInGameMenu->Hide(mManager);
        // The exit mode is 1 for the main menu and 3 for a restart.
        BeginExit(id == kQuitToMainMenu ? 1 : 3);
        // The location and the HUD's flag are released one by one, not through
        // ShowInGameMenu(false): that would call PauseTheRest(false) and enable the plain buttons
        // again during the fade.
        if (LocationBoard* location = Location())
            location->Pause(false);
        Pauseable::Pause(false);
        break;
    case kContinue:
        ShowInGameMenu(false);
        break;
    default:
        break;
    }
}

void Gui_Board::OnGuiButton(const std::string& name)
{
    // The names are the "id" attributes of the buttons file and must match exactly, including
    // case.
    if (name == "menu")
        ButtonDepress(kShowMenu);
    else if (name == "hint")
        ButtonDepress(kHint);
    else if (name == "photo")
        TakePhoto();
    else if (name == "diary")
        ToggleDiary();
    else if (name == "photo_album")
        TogglePhotoAlbum();
    else if (name == "task_list")
        OpenTaskListPage();
    else if (name == "flash_light")
        SwitchFlashLight();
    else if (name == "sg")
        OpenStrategyGuide();
}

void Gui_Board::ShowInGameMenu(bool show)
{
    if (mManager == nullptr)
        return;
    if (show) {
        // The pausing steps run only on the change to paused, so a second request does not send
        // the events again.
        if (!IsPaused()) {
            Tesk::EmitGlobal(GameEvent_SetDeselect { 0.0f, "" });
            // DisableButtons may have set mShown with no menu on the screen, so it is cleared
            // before Show.
            if (mInGameMenu != nullptr)
                mInGameMenu->mShown = false;
            Pauseable::Pause(true);
            PauseTheRest(true);
            // Opening and closing both send this event after the flag has changed, so a listener
            // that asks IsPaused gets the new state.
            Tesk::EmitGlobal(GameEvent_OnPause { 0, true });
            NoteScreen("In-game menu opened");
        }
        // Reached when already paused too; a confirmation that is open keeps its place and the
        // menu is not shown again.
        if (mInGameMenu != nullptr && !mInGameMenu->IsConfirmationOpen())
            mInGameMenu->Show(mManager);
        return;
    }
    if (!IsPaused())
        return;
    if (mInGameMenu != nullptr)
        mInGameMenu->Hide(mManager);
    PauseTheRest(false);
    Pauseable::Pause(false);
    Tesk::EmitGlobal(GameEvent_OnPause { 0, false });
    NoteScreen("In-game menu closed");
}

void Gui_Board::PauseTheRest(bool pause)
{
    for (PSButtonWidget* button : mPlainButtons)
        button->SetEnabled(!pause);
    if (mBoard != nullptr) {
        // The cast gives null both for no panel and for a panel of another type, and either is
        // skipped.
        if (auto* panel = dynamic_cast<Zadvizhka*>(mBoard->mZadvizhka))
            panel->mLocked = pause;
        mBoard->GetBeltPackManager().SetDisabled(pause);
    }
    if (LocationBoard* location = Location()) {
        if (Level_Board* level = location->GetActiveLevel()) {
            // Not every level has a skip button, and only the active level's is switched.
            if (CFillingButton* skip = level->GetSkipButton())
                skip->SetEnabled(!pause);
        }
        location->Pause(pause);
    }
}

void Gui_Board::OpenStrategyGuide()
{
    ScreenFlow* flow = ScreenFlow::Get();
    SG_Widget* viewer = flow != nullptr ? flow->GetStrategyGuide() : nullptr;
    if (viewer == nullptr || mManager == nullptr)
        return;
    // The menu opens first: it pauses the level, and the guide added afterwards lies above it.
    ShowInGameMenu(true);
    // A guide that cannot be read still shows its panel, with its error text and its close button.
    const AppPaths* paths = GetAppPaths();
    // The last argument makes this HUD the viewer's owner, which is told of the closing and which
    // RemoveStrategyGuide compares against.
    viewer->Open(VFS::Normalize(flow->GetGameStructure().GetStrategyGuidePath(),
                     paths != nullptr ? paths->resourceDir : ""),
        this);
    // The viewer belongs to the application and may still be on this manager, so it is added only
    // when it is not.
    if (viewer->mParent != mManager)
        mManager->AddChild(viewer);
    mStrategyGuide = viewer;
    NoteScreen("Strategy guide opened");
}

void Gui_Board::OnStrategyGuideClosed()
{
    ShowInGameMenu(false);
    RemoveStrategyGuide();
}

void Gui_Board::RemoveStrategyGuide()
{
    // The member is emptied before anything else, so a further call, such as the destructor's
    // after a detach, finds nothing to do.
    SG_Widget* viewer = std::exchange(mStrategyGuide, nullptr);
    // A different owner means another screen has opened the viewer since, and it must stay there.
    if (viewer == nullptr || viewer->GetOwner() != this)
        return;
    // The owner is dropped before the viewer leaves its parent, so the removal cannot call back
    // into this HUD.
    viewer->ForgetOwner();
    if (viewer->mParent == nullptr)
        return;
    viewer->mParent->RemoveChild(viewer);
    NoteScreen("Strategy guide closed");
}

void Gui_Board::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    // The guide hangs on the manager and not on this HUD, so it would stay on the screen if it
    // were not removed here.
    RemoveStrategyGuide();
    SGxWidget<Fw::Widget>::OnDetachedFromManager(manager);
}

LocationBoard* Gui_Board::Location() const
{
    return mBoard != nullptr ? mBoard->mLocationBoard : nullptr;
}

void Gui_Board::RequestHint()
{
    LocationBoard* location = Location();
    if (location == nullptr)
        return;
    Level_Board* popup = location->GetOpenPopupLevel();
    // Such a popup answers a hint request with its opening dialog, and UseHint is not called. The
    // directory must end in a slash, since none is added before "Dialogs".
    if (popup != nullptr && popup->mDialogHint) {
        GameEvent_Dialog dialog(
            popup->GetSettings().directory + "Dialogs/dialog_begin.xml", 0.0f, false, false);
        Tesk::EmitGlobal(dialog);
        return;
    }
    location->UseHint();
}

void Gui_Board::BeginExit(int mode)
{
    if (mBoard != nullptr)
        mBoard->BeginExit(mode);
}

void Gui_Board::TakePhoto()
{
    if (LocationBoard* location = Location())
        location->TakePhoto();
}

void Gui_Board::ToggleDiary()
{
    if (mBoard != nullptr)
        mBoard->ToggleDiary();
}

void Gui_Board::TogglePhotoAlbum()
{
    if (mBoard != nullptr)
        mBoard->TogglePhotoAlbum();
}

void Gui_Board::OpenTaskListPage()
{
    if (mBoard != nullptr)
        mBoard->OpenTaskListPage();
}

void Gui_Board::SwitchFlashLight()
{
    LocationBoard* location = Location();
    if (location == nullptr || location->GetOrb() == nullptr)
        return;
    location->GetOrb()->SwitchFlashLight();
    // Read after the switch, so the level gets the light's new state.
    if (Level_Board* level = location->GetActiveLevel())
        level->SetOrbMode(location->GetOrb()->IsFlashLightOn());
}
