#pragma once

#include "game/FrontEnd/ButtonInfo.h"
#include "game/Profile/PendingEvents.h"
#include "velk/_tesk/anima/AnimaControl.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/sound/SoundManager.h"
#include "velk/framework/widgets/Widget.h"

#include <map>
#include <string>

namespace Fw {
class ButtonListener;
}

// An invisible button of the main menu laid over the menu's scene: its pictures and animations are
// nodes of that scene, which it drives by running the animation commands of its ButtonInfo on the
// scene's animation controls when it is built and on every mouse event. It reports the events to
// its listener with its command id, plays the standard button sounds and draws its record's text in
// up to two layers (the player's name). Main thread only.
class SGxObjButton : public Tesk::GCRefable, public Tesk::SGxWidget<Fw::Widget> {
public:
    // Bounds from info's rectangle; the fonts ("FONT_MENU_PLAYER_NAME_BIG" when info names none or
    // the manager has no such font); info's text replaced by its "STR_COMMON" text; every action id
    // of info bound to the first animation control found at that path of sceneNode (ids that find
    // none are left out); then the Init actions run. info must outlive the button.
    SGxObjButton(ButtonInfo* info, Tesk::SGxNode* sceneNode, int commandId, Fw::ButtonListener* listener);
    // A bare button without record, scene or listener: it only runs the actions given to it.
    SGxObjButton();

    using Fw::Widget::SetText;
    // The text the next draw shows (the record's text).
    virtual void SetText(const std::string& text);

    void Draw(Graphics& g) override;
    // Enter: MouseEnter actions, ButtonMouseEnter, the over sound. Leave: MouseLeave actions,
    // ButtonMouseLeave.
    void MouseEnter() override;
    void MouseLeave() override;
    // Any button: MouseDown actions, ButtonPress.
    void MouseDown(int x, int y, int button, int clicks) override;
    // Any button: MouseUp actions. Only a release over the button acts: then ButtonDepress and the
    // press sound (a press slid off the button does nothing, so sliding off Exit does not quit).
    void MouseUp(int x, int y, int button, int clicks) override;

    // The control bound under the action's id takes the action's play rate and time (when it
    // gives one); "play" starts it again from that time, "stop" stops it. The action's delay is
    // not used here. An id without control does nothing.
    void RunAnimationAction(const AnimationAction& action);

    // The pen position (baseline) of a text textWidth wide in the font, by the record's alignment,
    // moved by (dx, dy) truncated: centred on the button's middle line.
    Fw::TPoint<int> TextPosition(Fw::Font& font, int textWidth, float dx, float dy) const;

    const ButtonInfo* GetInfo() const { return mInfo; }
    int GetCommandId() const { return mCommandId; }
    Fw::Font* GetFont() const { return mFont.get(); }
    Fw::Font* GetFont2() const { return mFont2.get(); }

    std::map<std::string, Tesk::AnimaControlPtr> mAnimaControls; // by animation id

private:
    void RunActions(const std::vector<AnimationAction>& actions);
    void BindControls(Tesk::SGxNode& scene, const std::vector<AnimationAction>& actions);
    void PlayButtonSound(const Fw::SoundSourcePtr& sound);

    Fw::ButtonListener* mListener = nullptr;
    ButtonInfo* mInfo = nullptr;
    Fw::FontPtr mFont;
    Fw::FontPtr mFont2;
    int mCommandId = -1;
    Fw::SoundSourcePtr mPressSound;
    Fw::SoundSourcePtr mOverSound;
};

using SGxObjButtonPtr = boost::intrusive_ptr<SGxObjButton>;
