#include "game/GameObjects/GameAnima.h"

#include <algorithm>

GameAnima::GameAnima(
    const GameAnimaInfo& description, Tesk::AnimaControlPtr control, std::list<GameAnimaPtr>& owner)
    : mControl(std::move(control))
    , mPlayRate(mControl->playRate * description.play_rate)
    , mOwner(&owner)
    , mId(description.id)
{
    owner.emplace_back(this);
}

void GameAnima::Play()
{
    mControl->playRate = mPlayRate;
    mControl->Play();
    const auto self = std::find(mOwner->begin(), mOwner->end(), GameAnimaPtr(this));
    if (self != mOwner->end()) {
        mOwner->splice(mOwner->end(), *mOwner, self);
    }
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
