/*
 * Uses a control as a countdown from -delay to 0, which the track itself stops once it has
 * answered play.
 */
#include "velk/_tesk/anima/AutoplayAnima.h"

namespace Tesk {

AutoplayAnima::AutoplayAnima(AnimaControl& control, float delay)
{
    control.SetRange(-delay, 0);
    control.SetClamp(ClampMode::None, ClampMode::None);
    control.SetTime(-delay, false);
    SetControl(&control);
    // Play comes after the binding because it queues only animas already bound.
    control.Play();
}

void AutoplayAnima::GetValue(PlayableActionId& value)
{
    AnimaControl* control = GetControl();
    if (control && control->time < 0) {
        value = PlayableActionId::Stop;
        return;
    }
    value = PlayableActionId::Play;
    if (control) {
        control->Stop();
    }
}

} // namespace Tesk
