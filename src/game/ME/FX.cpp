/*
 * Puts each effect's own group into a host group and takes it out again, and sets the direction of
 * the bars and fades at construction. Setting a host does not show the effect; Show has to follow.
 */
#include "game/ME/FX.h"

FX::FX(Tesk::SGxVecGroup* host)
    : mGroup(new Tesk::SGxVecGroup)
{
    SetHost(host);
}

FX::~FX()
{
    // The host is a plain pointer, so it must still exist when an effect that has one is
    // destroyed.
    Hide();
}

void FX::SetHost(Tesk::SGxVecGroup* host)
{
    if (mHost != nullptr)
        Hide();
    mHost = host;
}

void FX::Show()
{
    if (mHost != nullptr)
        mHost->AddChild(mGroup);
}

void FX::Hide()
{
    if (mHost != nullptr)
        mHost->RemoveChild(mGroup.get());
}

BorderFX::BorderFX(float duration, const std::string& colorName, Tesk::SGxVecGroup* host)
    : FX(host)
    , mBorders(*mGroup, duration, colorName)
{
}

StartFX::StartFX(float duration, const std::string& colorName, Tesk::SGxVecGroup* host)
    : BorderFX(duration, colorName, host)
{
    mBorders.StartForward();
}

EndFX::EndFX(float duration, const std::string& colorName, Tesk::SGxVecGroup* host)
    : BorderFX(duration, colorName, host)
{
    mBorders.StartBackward();
}

TransitionFX::TransitionFX(float duration, Tesk::SGxVecGroup* host)
    : FX(host)
    , mTransition(*mGroup, duration, "Black")
{
}

TransitionInFX::TransitionInFX(float duration, Tesk::SGxVecGroup* host)
    : TransitionFX(duration, host)
{
    mTransition.StartForward();
}

TransitionOutFX::TransitionOutFX(float duration, Tesk::SGxVecGroup* host)
    : TransitionFX(duration, host)
{
    mTransition.StartBackward();
}

SceneFX::SceneFX(float playTime, Tesk::SGxVecGroup* host)
    : FX(host)
    , mParticles(new Tesk::particle_system_manager)
    , mObjects(new Tesk::SGxVecGroup)
    , mMoveText(*mGroup)
    , mStaticText(*mGroup)
    , mPlayTime(playTime)
{
    mGroup->AddChild(mParticles);
    mGroup->AddChild(mObjects);
}

bool SceneFX::Update(float dt)
{
    mElapsed += dt;
    mStaticText.Update(dt);
    const bool captionsDone = mMoveText.Update(dt);
    // The static caption has no say in the end. With a play time of 5, captions done after 3
    // seconds still leave the scene running until 5.
    return captionsDone && (mPlayTime == 0.0f || mPlayTime <= mElapsed);
}
