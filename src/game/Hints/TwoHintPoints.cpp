/*
 * Links a hint point to a second one by name and folds that point's priority and names into its
 * own. SetSecondName has to come before ResolveSecond, which does the search; until a match is
 * found the point answers for itself alone.
 */
#include "game/Hints/TwoHintPoints.h"

#include <algorithm>

TwoHintPoints::TwoHintPoints(
    const std::string& name, int centreX, int centreY, int width, int height, bool flag)
    : HintPoint(name, centreX, centreY, width, height, flag)
{
    SetKind(kTwoPoints);
}

int TwoHintPoints::GetPriority() const
{
    if (!mSecond)
        return GetOwnPriority();
    return std::max(GetOwnPriority(), mSecond->GetPriority());
}

void TwoHintPoints::ResolveSecond(const HintPointDeque& candidates)
{
    auto found = std::find_if(candidates.begin(), candidates.end(),
        [&](const HintPointPtr& point) { return point && point->GetName() == mSecondName; });
    if (found != candidates.end())
        mSecond = *found;
}

bool TwoHintPoints::GetSecond(HintPointPtr& out) const
{
    out = mSecond;
    // The result is true even while out is null, so callers must test the pointer too.
    return true;
}

void TwoHintPoints::CollectNames(std::set<std::string>& names) const
{
    HintPoint::CollectNames(names);
    if (mSecond)
        mSecond->CollectNames(names);
}
