/*
 * Turns an object's reactions into sent events, animations and sounds. ExecuteState is the common
 * end: clicks, pointer enter and leave and decapture each pick a reaction and pass it there. An
 * enter may first wait out a delay, kept in the mMouseEnter fields and advanced by
 * StepPendingMouseEnter, and a leave can be held back until HoldMouseLeave releases it. Animation
 * actions go through mDelayedAnimations and reach the animation when due.
 */
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/ReactionSending.h"
#include "game/GameObjects/GameObject.h"
#include "velk/_tesk/scene/EngineRandom.h"

#include <algorithm>

namespace {

// An Animation action whose delay has run out: rate and time first, then play (from the start when
// running) or stop; any other state only retimes.
void Animate(GameAnima& anima, const AnimationAction& action)
{
    // Rate and time change only when the action gave them, so a bare "play" keeps the rate in
    // effect.
    if (action.play_rate_changed) {
        anima.SetPlayRate(action.play_rate);
    }
    if (action.time_given) {
        anima.SetTime(action.time);
    }
    if (action.state == "play") {
        if (anima.IsRunning()) {
            anima.Stop();
        }
        anima.Play();
    } else if (action.state == "stop") {
        anima.Stop();
    }
}

} // namespace

// Runs the actions in a fixed order, with the state changes of other objects first and the done
// changes last. Both object and reaction are used by reference to the end, so a caller whose
// reaction could be removed meanwhile must hold it, as RunMouseEnter does.
void ExecuteState(GameObject& object, GameObjectProperties& reaction)
{
    if (object.mActionsMuted) {
        return;
    }
    const std::string& name = object.GetName();
    SendFrom(reaction.mSetStates, name);
    SendEach(reaction.mContainers);
    SendEach(reaction.mBeltPackItems);
    const int dialogs = static_cast<int>(reaction.mDialogs.size());
    // With three dialogs the index is drawn from 0 to 2. The size test keeps an empty list from
    // being indexed.
    if (reaction.mRandomPick && dialogs > 0) {
        Send(reaction.mDialogs[RandomInt(0, dialogs - 1)]);
    } else {
        SendEach(reaction.mDialogs);
    }
    for (const AnimationAction& action : reaction.mAnimations) {
        object.RunAnimationAction(action);
    }
    SendNames<GameEvent_MM>(reaction.mParallaxes);
    SendEach(reaction.mTaskLists);
    SendNames<GameEvent_HintState>(reaction.mHintStates);
    SendEach(reaction.mSkipPoints);
    SendEach(reaction.mDestroys);
    SendEach(reaction.mJumps);
    SendEach(reaction.mPuzzleModes);
    SendNames<GameEvent_setPhoto>(reaction.mPhotos);
    SendEach(reaction.mDiaryStates);
    SendEach(reaction.mDecaptures);
    SendEach(reaction.mSelects);
    SendEach(reaction.mDeselects);
    SendEach(reaction.mVisualModes);
    const bool queueSounds = object.GetInfo().global_update || object.IsLevelActive();
    for (const ObjectSoundInfo& sound : reaction.mSounds) {
        object.GetSounds().ExecuteSound(sound, queueSounds);
    }
    Level_Board* level = object.GetLevel();
    if (!reaction.mAwardMusicPath.empty() && level != nullptr && level->GetLocation() != nullptr) {
        level->GetLocation()->PlayAwardMusic(reaction.mAwardMusicPath);
    }
    SendLocationExit(reaction);
    SendFrom(reaction.mSetDones, name);
}

void GameObject::RunMouseClick()
{
    ExecuteState(*this, mInfo.mouseClick);
}

void GameObject::RunDecapture()
{
    ExecuteState(*this, mInfo.decapture);
}

void GameObject::RunMouseEnter(const std::string& item)
{
    if (item.empty()) {
        ExecuteState(*this, mInfo.mouseEnter);
        return;
    }
    std::list<AppliedObjPtr>& entries = mInfo.mouseEnter.carried;
    const auto entry = std::find_if(entries.begin(), entries.end(),
        [&item](const AppliedObjPtr& carried) { return carried->name == item; });
    // A carried item without an entry runs nothing; the plain MouseEnter reaction is for an empty
    // hand only.
    if (entry != entries.end()) {
        // The entry stays alive while it runs, even when its reaction removes it.
        const AppliedObjPtr reaction = *entry;
        ExecuteState(*this, *reaction);
    }
}

void GameObject::RunMouseLeave()
{
    if (mHeldMouseLeave == nullptr) {
        ExecuteState(*this, mInfo.mouseLeave);
    }
}

void GameObject::HoldMouseLeave(bool hold)
{
    if (hold) {
        // While this is set, RunMouseLeave does nothing.
        mHeldMouseLeave = &mInfo.mouseLeave;
    } else if (mHeldMouseLeave != nullptr) {
        GameObjectProperties* held = mHeldMouseLeave;
        // Cleared before the reaction runs, so the hold is already over for anything it sets off.
        // The release runs the leave reaction whether or not the pointer left meanwhile; a second
        // release does nothing.
        mHeldMouseLeave = nullptr;
        ExecuteState(*this, *held);
    }
}

void GameObject::BeginMouseEnter(const std::string& item)
{
    if (mInfo.visibility.mouse_enter == 0.0f) {
        RunMouseEnter(item);
        return;
    }
    // A new enter replaces the waiting item and starts the delay afresh.
    mMouseEnterPending = true;
    mMouseEnterItem = item;
    mMouseEnterElapsed = 0.0f;
}

bool GameObject::CancelPendingMouseEnter()
{
    const bool pending = mMouseEnterPending;
    mMouseEnterPending = false;
    mMouseEnterItem.clear();
    mMouseEnterElapsed = 0.0f;
    return pending;
}

void GameObject::StepPendingMouseEnter(float dt)
{
    if (!mMouseEnterPending) {
        return;
    }
    const float period = mInfo.visibility.mouse_enter;
    mMouseEnterElapsed = std::clamp(mMouseEnterElapsed + dt, 0.0f, period);
    // Equality is reliable because the clamp returns the period itself: with 0.5 and steps of 0.2
    // the timer goes 0.2, 0.4, 0.5.
    if (mMouseEnterElapsed == period) {
        // Cleared first, so a leave during the reaction finds nothing pending and can run its own
        // reaction.
        mMouseEnterPending = false;
        RunMouseEnter(mMouseEnterItem);
        mMouseEnterItem.clear();
        mMouseEnterElapsed = 0.0f;
    }
}

void GameObject::RunAnimationAction(const AnimationAction& action)
{
    const auto found = std::find_if(mAnimas.begin(), mAnimas.end(),
        [&action](const GameAnimaPtr& anima) { return anima->GetId() == action.id; });
    // An action for an unknown id is dropped.
    if (found != mAnimas.end()) {
        // Held by value: playing moves the anima within the list.
        mDelayedAnimations.Receive(action, [anima = *found](AnimationAction& due) { Animate(*anima, due); });
    }
}
