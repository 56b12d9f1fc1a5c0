#pragma once

#include "game/Profile/PendingEvents.h"
#include "velk/_tesk/anima/AnimaControl.h"
#include "velk/framework/widgets/Widget.h"

#include <map>
#include <string>

// A main-menu button drawn by a scene object, whose animations its actions start and stop. For
// now only its animation controls and the running of an animation action; the button itself
// comes with the main menu.
class SGxObjButton : public Fw::Widget {
public:
    // The control bound under the action's id takes the action's play rate and time (when it
    // gives one); "play" starts it again from that time, "stop" stops it. The action's delay is
    // not used here. An id without control does nothing.
    void RunAnimationAction(const AnimationAction& action);

    std::map<std::string, Tesk::AnimaControlPtr> mAnimaControls; // by animation id
};
