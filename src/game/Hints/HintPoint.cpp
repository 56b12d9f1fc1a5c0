/*
 * Gives the base behaviour of a point without a second one.
 */
#include "game/Hints/HintPoint.h"

HintPoint::HintPoint(const std::string& name, int centreX, int centreY, int width, int height, bool flag)
    : mName(name)
    , mX(static_cast<float>(centreX))
    , mY(static_cast<float>(centreY))
    , mWidth(static_cast<float>(width))
    , mHeight(static_cast<float>(height))
    , mFlag(flag)
{
}

void HintPoint::ResolveSecond(const HintPointDeque&) { }

bool HintPoint::GetSecond(HintPointPtr&) const
{
    return false;
}

void HintPoint::CollectNames(std::set<std::string>& names) const
{
    // Inserting into the caller's set merges the containers of several points, with a shared name
    // kept once.
    names.insert(mNames.begin(), mNames.end());
}
