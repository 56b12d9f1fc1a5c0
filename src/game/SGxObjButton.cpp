/*
 * Applies an animation action to its control: play rate first, then time, then the command.
 */
#include "game/SGxObjButton.h"

void SGxObjButton::RunAnimationAction(const AnimationAction& action)
{
    const auto found = mAnimaControls.find(action.id);
    if (found == mAnimaControls.end() || !found->second)
        return;
    Tesk::AnimaControl& control = *found->second;
    control.playRate = action.play_rate;
    if (action.time_given)
        control.SetTime(action.time, true);
    // Any other state, an empty one included, issues neither call, so only rate and time are
    // applied.
    if (action.state == "play") {
        control.Stop();
        control.Play();
    } else if (action.state == "stop") {
        control.Stop();
    }
}
