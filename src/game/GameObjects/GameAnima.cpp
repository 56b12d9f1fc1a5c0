/*
 * Wraps an animation control so that one object can play, save and restore it by id. Each anima
 * sits in its owner's list, whose order records which was played last, and it keeps its own rate
 * because the control's rate can be overwritten by another anima sharing it.
 */
#include "game/GameObjects/GameAnima.h"

#include "game/Profile/ObjectSubRecords.h"

#include <algorithm>

GameAnima::GameAnima(
    const GameAnimaInfo& description, Tesk::AnimaControlPtr control, std::list<GameAnimaPtr>& owner)
    : mControl(std::move(control))
    , mPlayRate(mControl->playRate * description.play_rate)
    , mAutoPlay(description.auto_play)
    , mAutoDrop(description.auto_drop)
    , mDontSave(description.dont_save)
    , mOwner(&owner)
    , mId(description.id)
{
    // The list takes the first counted reference, so it must come before Play, whose MoveToBack
    // makes a temporary pointer to this object.
    owner.emplace_back(this);
    if (description.activate) {
        mControl->QueueBoundAnimas();
    }
    if (mAutoPlay) {
        Play();
    }
}

void GameAnima::MoveToBack()
{
    const auto self = std::find(mOwner->begin(), mOwner->end(), GameAnimaPtr(this));
    if (self != mOwner->end() && std::next(self) != mOwner->end()) {
        // Splicing relinks the existing node, so no reference is dropped on the way.
        mOwner->splice(mOwner->end(), *mOwner, self);
    }
}

void GameAnima::Play()
{
    mControl->playRate = mPlayRate;
    mControl->Play();
    MoveToBack();
    mPlayed = true;
}

void GameAnima::Stop()
{
    mControl->Stop();
}

void GameAnima::SetPlayRate(float rate)
{
    mPlayRate = rate;
}

void GameAnima::SetTime(float seconds)
{
    mControl->SetTime(seconds, false);
}

bool GameAnima::IsRunning() const
{
    return mControl->IsPlaying();
}

bool GameAnima::Save(AnimaStateRecord& entry) const
{
    if (mDontSave || !mPlayed) {
        return false;
    }
    entry.id = mId;
    entry.state = mControl->IsPlaying() ? AnimaStateRecord::playing : AnimaStateRecord::stopped;
    entry.time = mControl->time;
    entry.play_rate = mControl->playRate;
    return true;
}

void GameAnima::Restore(const AnimaStateRecord& entry)
{
    if (entry.state == AnimaStateRecord::nothing) {
        return;
    }
    SetTime(entry.time);
    // Both rates are set: the stored one for a later Play, the control's for running on now. The
    // saved rate already includes the description's factor, so it is not multiplied again.
    SetPlayRate(entry.play_rate);
    mControl->playRate = entry.play_rate;
    if (entry.state == AnimaStateRecord::stopped) {
        mControl->Stop();
    } else if (entry.state == AnimaStateRecord::playing) {
        mControl->Play();
    }
    mPlayed = true;
    mControl->QueueBoundAnimas();
    MoveToBack();
}
