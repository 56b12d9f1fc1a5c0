// Moving between the levels of a location: jumps, the developer's steps, popups, and attaching
// and detaching a level as the location's shown child.
#include "game/App/GameApp.h"
#include "game/App/ScreenNotes.h"
#include "game/Dialogues/DialogManager.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/Hints/Orb.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/Gui_Board.h"
#include "game/InLevel/Zadvizhka.h"

#include <algorithm>
#include <cmath>

namespace {

void PlaySound(const char* id)
{
    if (GameApp* app = GameApp::Instance())
        app->PlaySoundById(id, 0, false, true, false);
}

void EndDialogs()
{
    if (GameApp* app = GameApp::Instance())
        app->GetDialogManager().EndDialogs(true);
}

// Gives the index of the first level with that name, or -1. The level at skip is passed over; the
// default -1 matches no index, so nothing is skipped.
int FindLevel(const std::vector<Level_Board*>& levels, const std::string& name, int skip = -1)
{
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (int(i) != skip && levels[i]->GetName() == name)
            return int(i);
    }
    return -1;
}

// Null counts as a level without need of the flash light, so AttachLevel can pass a missing
// previous level.
bool HasFlashLight(const Level_Board* level)
{
    return level != nullptr && level->NeedsFlashLight();
}

} // namespace

void LocationBoard::OnJumpLevel(const GameEvent_JumpLevel& event)
{
    // An empty location name means this location. A jump to another one goes to the application
    // without any check of the level here.
    if (!event.location_name.empty() && event.location_name != mName) {
        if (GameApp* app = GameApp::Instance())
            app->JumpToLocation(event.location_name, event.level_name);
        return;
    }
    const int normal = FindLevel(mNormalLevels, event.level_name);
    const int popup = FindLevel(mPopupLevels, event.level_name);
    if (normal < 0 && popup < 0)
        return;
    // A level without its file was told while the location loaded: the player stays where they are
    // rather than see an empty place.
    if (!(normal >= 0 ? mNormalLevels[std::size_t(normal)] : mPopupLevels[std::size_t(popup)])->IsPlayable())
        return;
    // The checks above are made when the event arrives, also for a jump that is only queued.
    if (event.delay > 0)
        mJumpQueue.push_back(event);
    else
        JumpToLevel(event);
}

void LocationBoard::JumpToLevel(GameEvent_JumpLevel event)
{
    if (!IsReady())
        return;
    // Dialogs are ended only for a jump made from a normal level; one made out of an open popup
    // lets them run on.
    if (!mPopupOpen)
        EndDialogs();
    if (mPopupOpen) {
        if (Level_Board* popup = GetOpenPopupLevel(); popup != nullptr && IsParentOf(popup)) {
            if (mManager != nullptr)
                NoteScreen("Popup \"" + popup->GetName() + "\" closed");
            RemoveChild(popup);
            mPopupOpen = false;
            SuspendHudHint(false);
        }
    }
    // Must be read before mCurrentIndex moves, since UpdateBackLevel needs the level the player
    // came from.
    const std::string previous = CurrentLevelName();
    // The current level is passed over, so a jump to it finds no target: no transition starts and
    // the player stays, with any open popup closed above.
    const int target = FindLevel(mNormalLevels, event.level_name, mCurrentIndex);
    if (target >= 0) {
        Level_Board* old = GetCurrentLevel();
        mTransition.FinishHandOvers();
        // The sounds are handed over and the transition is started while old is still attached;
        // only then does DetachLevel deactivate and remove it. Earlier hand-overs are finished
        // first, so that the new ones do not mix with them.
        mNormalLevels[std::size_t(target)]->HandOverSounds(mTransition.GetHandOvers(), old);
        mTransition.Start(old, event);
        if (old != nullptr)
            DetachLevel(old, true);
        mCurrentIndex = target;
        mUnplayableSavedIndex = -1;
        AttachLevel(GetCurrentLevel(), old);
        if (event.play_jump_sound)
            PlaySound("SOUND_JUMP_LEVEL");
    }
    if (mBoard != nullptr)
        mBoard->DisableHudButtons(false);
    if (target < 0) {
        const int popup = FindLevel(mPopupLevels, event.level_name);
        if (popup >= 0) {
            mPopupIndex = popup;
            // SwitchPopupLevel turns mPopupOpen round, so it is first set to the opposite of what
            // is wanted. With open true it goes from false to true and the popup opens; with open
            // false it goes from true to false and the closing branch runs. Step 0 leaves the
            // chosen index alone.
            mPopupOpen = !event.open;
            SwitchPopupLevel(0);
        }
    }
    UpdateBackLevel(previous);
}

void LocationBoard::StepLevel(bool forward)
{
    if (!IsReady() || mNormalLevels.empty())
        return;
    const std::string previous = CurrentLevelName();
    // Step 0 with a popup open closes it without changing the popup index.
    if (mPopupOpen)
        SwitchPopupLevel(0);
    const int last = int(mNormalLevels.size()) - 1;
    int next = 0;
    // Steps run in a ring: with three levels, forward from 2 gives 0 and backward from 0 gives 2.
    // With a single level, the same one is detached and attached again.
    if (forward)
        next = mCurrentIndex >= last ? 0 : mCurrentIndex + 1;
    else
        next = mCurrentIndex <= 0 ? last : mCurrentIndex - 1;
    Level_Board* old = GetCurrentLevel();
    if (old != nullptr)
        DetachLevel(old, true);
    mCurrentIndex = next;
    mUnplayableSavedIndex = -1;
    if (Level_Board* current = GetCurrentLevel()) {
        // A step starts no transition, and the new level is made active here, before it is
        // attached.
        current->SetActive(true, true);
        AttachLevel(current, old);
    }
    EndDialogs();
    if (mBoard != nullptr)
        mBoard->DisableHudButtons(false);
    UpdateBackLevel(previous);
}

// Opens the popup at mPopupIndex when none is open, whatever the step. With one open, step 0
// closes it and another step moves to a neighbour, or closes when it runs past either end.
void LocationBoard::SwitchPopupLevel(int step)
{
    if (mPopupLevels.empty() || !IsReady())
        return;
    const std::string previous = CurrentLevelName();
    const bool wasOpen = mPopupOpen;
    const int oldIndex = mPopupIndex;
    if (wasOpen)
        mPopupIndex += step;
    // Traced with three popups and popup 1 open: step 1 gives index 2, and the last branch sets
    // mPopupOpen back to true, so the popups change places. A further step 1 gives index 3, which
    // wraps to 0 and leaves mPopupOpen false, so the popup closes and 0 is the next to open.
    mPopupOpen = !wasOpen;
    const int count = int(mPopupLevels.size());
    if (mPopupIndex < 0) {
        mPopupIndex = count - 1;
    } else if (mPopupIndex >= count) {
        mPopupIndex = 0;
    } else if (step != 0) {
        mPopupOpen = true;
    }
    // The old index may lie outside the list, hence the range tests here and before each detach.
    CFillingButton* skip
        = oldIndex >= 0 && oldIndex < count ? mPopupLevels[std::size_t(oldIndex)]->GetSkipButton() : nullptr;
    if (skip != nullptr)
        skip->SetEnabled(true);
    Level_Board* selected = mPopupLevels[std::size_t(mPopupIndex)];
    // One popup replaces another: the fade is already up, so neither it nor the sounds are started
    // again.
    if (wasOpen && mPopupOpen) {
        if (oldIndex >= 0 && oldIndex < count)
            DetachLevel(mPopupLevels[std::size_t(oldIndex)], true);
        AttachLevel(selected, nullptr);
    } else if (mPopupOpen) {
        SetPopupFade(true);
        PlaySound("SOUND_GUI_POPUP_LEVEL_OPEN");
        AttachLevel(selected, nullptr);
    } else {
        PlaySound("SOUND_GUI_POPUP_LEVEL_CLOSE");
        // The popup to remove is the one at the old index; after a wrap mPopupIndex already names
        // a different one.
        if (oldIndex >= 0 && oldIndex < count)
            DetachLevel(mPopupLevels[std::size_t(oldIndex)], true);
        SetPopupFade(false);
    }
    // The hint meter does not fill while a popup is open.
    SuspendHudHint(mPopupOpen);
    UpdateBackLevel(previous);
}

void LocationBoard::SuspendHudHint(bool suspend)
{
    if (mBoard != nullptr && mBoard->mHud != nullptr)
        mBoard->mHud->SuspendHint(suspend);
}

void LocationBoard::AttachLevel(Level_Board* level, Level_Board* previous)
{
    if (level == nullptr)
        return;
    AddChild(level);
    // Once the location is on the screen (the loading thread attaches its first level unseen).
    if (mManager != nullptr)
        NoteScreen((level->IsPopup() ? "Popup \"" : "Level \"") + level->GetName()
            + (level->IsPopup() ? "\" opened" : "\" shown"));
    if (mBoard != nullptr) {
        const int x = int(std::lround(mBoard->mMouseX));
        const int y = int(std::lround(mBoard->mMouseY));
        // A level that appears under a resting mouse counts as entered at once, without waiting
        // for the mouse to move.
        if (level->Contains(x, y))
            level->mPointerInside = true;
    }
    if (!level->IsPopup()) {
        // The HUD's photo button follows whether the level wants a photo.
        Tesk::EmitGlobal(GameEvent_Button("photo", level->GetWantedPhoto().empty() ? "no_need" : "need"));
        if (mOrb) {
            // The light goes out only on the way from a level that needs it to one that does not;
            // between two dark levels it keeps its state. This comes before SetOrbMode so that the
            // level is given the final state.
            if (HasFlashLight(previous) && !HasFlashLight(level))
                mOrb->SetFlashLight(false);
            level->SetOrbMode(mOrb->IsFlashLightOn());
        }
        Tesk::EmitGlobal(GameEvent_SetDeselect {});
    }
    mMusic.SelectAmbientList(level->GetSettings().ambientList);
}

void LocationBoard::DetachLevel(Level_Board* level, bool runReactions)
{
    if (level == nullptr)
        return;
    level->SetActive(false, runReactions);
    // A level that is not attached can be passed too: it is deactivated, but nothing is removed or
    // noted.
    if (IsParentOf(level)) {
        if (mManager != nullptr)
            NoteScreen((level->IsPopup() ? "Popup \"" : "Level \"") + level->GetName()
                + (level->IsPopup() ? "\" closed" : "\" left"));
        RemoveChild(level);
    }
    // AttachLevel only ever sets this to true, so without the reset a level shown again could
    // still count as under the pointer.
    level->mPointerInside = false;
    Tesk::EmitGlobal(GameEvent_SetDeselect {});
}

void LocationBoard::SetPopupFade(bool on)
{
    // The fade may still be a child from its last run; taking it out first keeps it from being
    // added twice.
    if (IsParentOf(&mFade))
        RemoveChild(&mFade);
    AddChild(&mFade);
    if (on)
        mFade.FadeIn();
    else
        mFade.FadeOut();
}

void LocationBoard::UpdateBackLevel(const std::string& previousName)
{
    Zadvizhka* panel = mBoard != nullptr ? dynamic_cast<Zadvizhka*>(mBoard->mZadvizhka) : nullptr;
    // Looks at the level active now, so callers must have finished changing levels before they
    // come here.
    Level_Board* active = GetActiveLevel();
    if (panel == nullptr || active == nullptr)
        return;
    // A back level named by the hidden-object list goes before the level the player came from. If
    // both are empty, the panel keeps what it had.
    std::string candidate = active->mISpyList ? active->mISpyList->backToLevel : std::string();
    if (candidate.empty())
        candidate = previousName;
    if (!candidate.empty())
        panel->SetBackLevel(active->mISpyList != nullptr, candidate);
}
