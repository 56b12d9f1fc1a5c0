// A level's activation, its answers to the program-wide game events and the presses of its buttons.

#include "game/GAME/Level_Board.h"

#include "game/App/GameApp.h"
#include "game/Dialogues/DialogManager.h"
#include "game/GAME/ContainerPopup.h"
#include "game/GAME/LocationBoard.h"
#include "game/GameObjects/GameObjectKinds.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/CFillingButton.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/_tesk/properties/AppProps.h"

#include <algorithm>

namespace {

// An event addressed to this name reaches the level that is active at that moment; MatchesName
// compares it.
constexpr const char* kActiveLevelName = "_ACTIVE_LEVEL_";

// Bits of a visual mode's flags (command 1).
constexpr std::int32_t kModeShown = 1;
constexpr std::int32_t kModeFlashLight = 2;
// Of an orb mode: its darkness is shown, and only the flash light sees through it.
constexpr std::int32_t kModeNeedsFlashLight = 4;

bool PhotoTaken(const std::string& name)
{
    if (GetProfileManager() == nullptr) {
        return false;
    }
    const std::vector<std::string>& photos = GetCurrentProfile().Progress.Photos;
    return std::find(photos.begin(), photos.end(), name) != photos.end();
}

void SetPhotoButtonNeed(bool need)
{
    Send(GameEvent_Button("photo", need ? "need" : "no_need"));
}

} // namespace

// The order matters. mActive changes first, so while the Leave reaction runs the active-level
// alias no longer matches this level. Leave runs before the subscribers hear of the change and
// Enter after it, so Enter finds them already activated. Without runReactions the announcement
// still goes out.
void Level_Board::SetActive(bool active, bool runReactions)
{
    mActive = active;
    if (!active && runReactions) {
        RunReaction(mSettings.Leave);
    }
    GameEvent_InActiveLevel record { active };
    Tesk::Generator<GameEvent_InActiveLevel>::Emit(record);
    if (active && runReactions) {
        RunReaction(mSettings.Enter);
    }
}

bool Level_Board::MatchesName(const std::string& name) const
{
    return name == mName || (mActive && name == kActiveLevelName);
}

void Level_Board::OnEvent(GameEvent_SkipPoint& event)
{
    if (!MatchesName(event.level_name)) {
        return;
    }
    if (event.delay <= 0) {
        CompleteSkip(true);
    } else {
        // A positive delay, say 1.5, only queues the record; zero or less completes the skip at
        // once.
        mPendingSkips.push_back(event);
    }
}

void Level_Board::OnEvent(GameEvent_Destroy& event)
{
    // The scope is the text before the first dot: "cellar.key" gives "cellar". A name without a
    // dot gives npos, and substr then returns the whole name.
    const std::string scope = event.name.substr(0, event.name.find('.'));
    if (event.is_object) {
        if (scope == mName) {
            const auto object = FindGameObject(event.name);
            if (object != mObjects.end()) {
                DeleteGameObject(object);
            }
        }
    } else if (MatchesName(event.name)) {
        // The level is running its own handler here, so it deletes nothing of itself: it marks
        // itself and raises the location's release flag.
        mDestroyed = true;
        if (mLocation != nullptr) {
            mLocation->mReleaseLevels = true;
        }
    } else if (scope == mName) {
        if (Container* container = FindContainer(event.name)) {
            container->mDestroyRequested = true;
        }
    }
}

void Level_Board::SkipPuzzle()
{
    // Unsubscribing comes first so that the record sent below does not come back to this level,
    // where its zero delay would complete the skip immediately. The level queues its own copy in
    // mPendingSkips instead.
    Tesk::Subscriber<GameEvent_SkipPoint>::UnsubscribeAll();
    const GameEvent_SkipPoint record { mName, 0.0f };
    Send(record);
    mPendingSkips.push_back(record);
}

void Level_Board::CompleteSkip(bool runReaction)
{
    if (IsPopup()) {
        mClicksEnabled = false;
        for (Fw::ButtonWidget* button : { mCloseButton.get(), mHelpButton.get() }) {
            if (button != nullptr) {
                button->SetDisabled(true);
            }
        }
        if (mSkipButton) {
            // The button must leave the widget tree before it is destroyed, or the parent would
            // keep a pointer to a dead child.
            RemoveIfChild(mSkipButton.get());
            mSkipButton.reset();
        }
    }
    // Set before the reaction runs, so that a SetPuzzleMode record sent by that reaction is
    // ignored by OnSetPuzzleMode.
    mSkipped = true;
    if (runReaction) {
        RunReaction(mSettings.SkipPoint);
    }
}

void Level_Board::OnEvent(GameEvent_SetPuzzleMode& event)
{
    OnSetPuzzleMode(event);
}

void Level_Board::OnSetPuzzleMode(const GameEvent_SetPuzzleMode& record)
{
    if (mSkipped || !MatchesName(record.level_name)) {
        return;
    }
    mPuzzleMode = true;
    // The wish for a skip button sticks: once one record has asked for it, a later record without
    // it does not take it back.
    if (!mSkipButtonWanted) {
        mSkipButtonWanted = record.skip_puzzle_button;
    }
    if (!mSkipButtonWanted || !mSkipButton || IsParentOf(mSkipButton.get())) {
        return;
    }
    // BuildPopupButtons makes the help button without adding it, so a popup's help appears
    // together with its skip button. A full-screen level has no help button, hence the null test.
    if (mHelpButton && !IsParentOf(mHelpButton.get())) {
        AddChild(mHelpButton.get());
    }
    AddChild(mSkipButton.get());
}

void Level_Board::OnEvent(GameEvent_ChangeDifficulty& event)
{
    const int difficulty = std::clamp(event.difficulty, 0, 2);
    if (mSkipButton) {
        // The charge is carried over as a percentage, so a change of difficulty neither loses nor
        // completes it: 30 of 60 seconds is 50 percent, and with a new time of 90 the fill becomes
        // 45. A fill time of zero or less counts as 1 to keep the division valid.
        const float fillTime = mSkipButton->GetFillTime() <= 0 ? 1.0f : mSkipButton->GetFillTime();
        const float percent = std::clamp(mSkipButton->GetFill() / fillTime * 100.0f, 0.0f, 100.0f);
        const float newFillTime = SkipFillTime(difficulty);
        mSkipButton->SetFill(newFillTime * percent / 100.0f);
        mSkipButton->SetFillTime(newFillTime);
    }
    SetTipTimes(difficulty);
    const Velk::AppProps* props = GetAppProps();
    const bool handOnApply = props != nullptr && props->Get<bool>("CURSOR_Hand_On_Apply", false);
    for (const GameObjectPtr& object : mObjects) {
        auto* apply = dynamic_cast<Apply_Obj*>(object.get());
        if (apply != nullptr && !apply->mHandCursorFixed) {
            // Difficulty 0 gives the hand cursor whatever the property says; objects marked as
            // fixed keep the cursor they have.
            apply->mHandCursor = handOnApply || event.difficulty == 0;
        }
    }
}

void Level_Board::OnEvent(GameEvent_setPhoto& event)
{
    // The location's camera knows the photos taken since the profile was last written too.
    const bool taken
        = mLocation != nullptr ? mLocation->GetCamera().HasPhoto(event.name) : PhotoTaken(event.name);
    if (mSettings.photos.empty() || mSettings.photos.count(event.name) == 0 || taken) {
        return;
    }
    SetPhotoButtonNeed(true);
    mWantedPhoto = event.name;
}

std::string Level_Board::GetWantedPhoto() const
{
    return !mWantedPhoto.empty() && mSettings.photos.count(mWantedPhoto) != 0 ? mWantedPhoto : std::string();
}

void Level_Board::RunWantedPhotoReaction()
{
    const auto photo = mWantedPhoto.empty() ? mSettings.photos.end() : mSettings.photos.find(mWantedPhoto);
    if (photo != mSettings.photos.end()) {
        RunReaction(photo->second.reaction);
    }
    // Cleared even when no photo matched, so one request runs its reaction at most once.
    mWantedPhoto.clear();
}

void Level_Board::OnEvent(GameEvent_OnDlgTxtFinish& event)
{
    // There is no early exit: several points may wait for the same text, and their reactions run
    // in list order.
    for (BoardSettings::SDialogPoint& point : mSettings.dialogPoints) {
        if (point.text_id == event.text_id) {
            RunReaction(point);
        }
    }
}

void Level_Board::OnEvent(GameEvent_SwitchTutorial& event)
{
    RunReaction(event.on ? mSettings.TutorialOn : mSettings.TutorialOff);
}

void Level_Board::SetOrbMode(bool on)
{
    if (!mOrbMode) {
        return;
    }
    // The mode itself holds the state. Asking for what its flash light bit already says returns
    // early, so OrbOn and OrbOff run only on a real change.
    const GameEvent_VisualMode state = mOrbMode->GetStateCommand(GameEvent_VisualMode::set_flags);
    if (((state.int_param & kModeFlashLight) != 0) == on) {
        return;
    }
    mOrbMode->SetFlashLightFlag(on);
    RunReaction(on ? mSettings.OrbOn : mSettings.OrbOff);
}

bool Level_Board::NeedsFlashLight() const
{
    return mOrbMode
        && (mOrbMode->GetStateCommand(GameEvent_VisualMode::set_flags).int_param & kModeNeedsFlashLight) != 0;
}

bool Level_Board::CancelVisualMode()
{
    if (!mVisualMode
        || (mVisualMode->GetStateCommand(GameEvent_VisualMode::set_flags).int_param & kModeShown) == 0) {
        return false;
    }
    RunReaction(mSettings.CancelVisualMode);
    // The flags are read again because the reaction may have changed the mode. Only the two lowest
    // bits are cleared, so flags of 7 become 4.
    GameEvent_VisualMode state = mVisualMode->GetStateCommand(GameEvent_VisualMode::set_flags);
    state.int_param &= ~(kModeShown | kModeFlashLight);
    mVisualMode->OnVisualMode(state);
    return true;
}

void Level_Board::ButtonDepress(int id)
{
    switch (id) {
    case kHelpButtonId:
        // Running dialogs end before the help dialog is sent, so that the two do not talk over
        // each other.
        if (GameApp* app = GameApp::Instance())
            app->GetDialogManager().EndDialogs(false);
        Send(GameEvent_Dialog(mSettings.directory + "Dialogs/dialog_help.xml", 0.0f, false, false));
        break;
    case kCloseButtonId:
        // The jump that closes a popup ends no dialog itself: what the popup was saying goes too.
        if (GameApp* app = GameApp::Instance())
            app->GetDialogManager().EndDialogs(false);
        if (mLocation != nullptr) {
            mLocation->JumpToLevel(GameEvent_JumpLevel(mName, false, 0, -1.0f, 0.0f));
        }
        break;
    case kSkipButtonId:
        SkipPuzzle();
        break;
    default:
        break;
    }
}
