/*
 * Turns mouse events on an area of the menu into scene animations, listener calls and sounds. The
 * constructor looks up fonts and text, binds the animation controls and runs the Init actions.
 * After that each mouse handler works in the same order: base class, the record's actions, then
 * the listener. The ButtonInfo is shared with the caller, so text written through SetText lands in
 * the caller's record and is what Draw shows next.
 */
#include "game/FrontEnd/SGxObjButton.h"

#include "game/App/GameSounds.h"
#include "game/App/GameTexts.h"
#include "game/InLevel/WidgetResources.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/widgets/ButtonListener.h"

namespace {

constexpr const char* kDefaultButtonFont = "FONT_MENU_PLAYER_NAME_BIG";

// The font of that id; null for an empty or unknown id or without resources (the menu file's
// loading reports unknown ids).
Fw::FontPtr ButtonFont(Fw::ResourceManager* resources, const std::string& id)
{
    if (resources == nullptr || id.empty())
        return nullptr;
    return resources->GetFont(id);
}

} // namespace

SGxObjButton::SGxObjButton() = default;

// info must not be null here. Only the default constructor leaves mInfo null, and the tests in the
// handlers and in Draw are there for that case.
SGxObjButton::SGxObjButton(
    ButtonInfo* info, Tesk::SGxNode* sceneNode, int commandId, Fw::ButtonListener* listener)
    : mListener(listener)
    , mInfo(info)
    , mCommandId(commandId)
{
    SetRect(info->rect);
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app != nullptr ? app->GetResourceManager() : nullptr;
    mFont = ButtonFont(resources, info->font);
    // Only the main font has a fallback; a null mFont2 simply means that the text is drawn in one
    // layer.
    if (!mFont && resources != nullptr)
        mFont = resources->GetFont(kDefaultButtonFont);
    mFont2 = ButtonFont(resources, info->font2);
    // The text found replaces its key in the caller's record, and from then on the field holds the
    // text to draw.
    if (GameTexts* texts = GameTexts::Get(); texts != nullptr && !info->text.empty())
        info->text = texts->CommonText(info->text);
    if (sceneNode != nullptr) {
        // All five lists are bound up front, so later mouse events need no search through the
        // scene.
        for (const auto* actions : { &info->initActions, &info->mouseEnterActions, &info->mouseLeaveActions,
                 &info->mouseDownActions, &info->mouseUpActions })
            BindControls(*sceneNode, *actions);
    }
    // Has to follow the binding, since RunAnimationAction skips ids that have no control yet.
    RunActions(info->initActions);
    if (resources != nullptr) {
        mPressSound = resources->GetSound("SOUND_BUTTON_MOUSE_PRESS");
        mOverSound = resources->GetSound("SOUND_BUTTON_MOUSE_OVER");
    }
}

void SGxObjButton::BindControls(Tesk::SGxNode& scene, const std::vector<AnimationAction>& actions)
{
    for (const AnimationAction& action : actions) {
        // Several lists may name the same animation; the first control bound to an id is kept and
        // shared.
        if (mAnimaControls.contains(action.id))
            continue;
        if (Tesk::SGxAnimaControl* link = scene.Find<Tesk::SGxAnimaControl>(action.id); link && link->control)
            mAnimaControls[action.id] = link->control;
    }
}

void SGxObjButton::SetText(const std::string& text)
{
    if (mInfo != nullptr)
        mInfo->text = text;
}

void SGxObjButton::RunActions(const std::vector<AnimationAction>& actions)
{
    for (const AnimationAction& action : actions)
        RunAnimationAction(action);
}

void SGxObjButton::RunAnimationAction(const AnimationAction& action)
{
    const auto found = mAnimaControls.find(action.id);
    if (found == mAnimaControls.end() || !found->second)
        return;
    Tesk::AnimaControl& control = *found->second;
    // The rate is set whatever the state says. An action that is neither "play" nor "stop" changes
    // only the rate and, if given, the time.
    control.playRate = action.play_rate;
    // The animations are evaluated again at the new time: a "stop" action (and Stop does not
    // evaluate them) would otherwise leave the scene showing the pose of the old time.
    if (action.time_given)
        control.SetTime(action.time, true);
    if (action.state == "play") {
        control.Stop();
        control.Play();
    } else if (action.state == "stop") {
        control.Stop();
    }
}

void SGxObjButton::PlayButtonSound(const Fw::SoundSourcePtr& sound)
{
    if (GameSounds* sounds = GameSounds::Get(); sounds != nullptr && sound)
        sounds->PlaySound(sound.get(), 0.0f, false, true, false);
}

void SGxObjButton::MouseEnter()
{
    SGxWidget::MouseEnter();
    if (mInfo != nullptr)
        RunActions(mInfo->mouseEnterActions);
    if (mListener != nullptr)
        mListener->ButtonMouseEnter(mCommandId);
    PlayButtonSound(mOverSound);
}

void SGxObjButton::MouseLeave()
{
    SGxWidget::MouseLeave();
    if (mInfo != nullptr)
        RunActions(mInfo->mouseLeaveActions);
    if (mListener != nullptr)
        mListener->ButtonMouseLeave(mCommandId);
}

// No sound is played here: mPressSound waits for MouseUp and a completed click.
void SGxObjButton::MouseDown(int x, int y, int button, int clicks)
{
    SGxWidget::MouseDown(x, y, button, clicks);
    if (mInfo != nullptr)
        RunActions(mInfo->mouseDownActions);
    if (mListener != nullptr)
        mListener->ButtonPress(mCommandId);
}

void SGxObjButton::MouseUp(int x, int y, int button, int clicks)
{
    SGxWidget::MouseUp(x, y, button, clicks);
    // These actions run before the position is tested, so a button that was pressed and then slid
    // off still gets its release animation.
    if (mInfo != nullptr)
        RunActions(mInfo->mouseUpActions);
    // The manager sends the release to the widget that took the press, wherever the pointer is.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return;
    // The button has to survive this call, because its press sound is read afterwards.
    if (mListener != nullptr)
        mListener->ButtonDepress(mCommandId);
    PlayButtonSound(mPressSound);
}

// Needs a record, which Draw has checked. On a button 200 wide, a text 80 wide starts at x 60 for
// alignment 0, at 120 for 1 and at 0 for other values. With a button height of 60, padding 4, font
// height 20 and ascent 16, the baseline is 30 + 4 + 16 - 12 = 38.
Fw::TPoint<int> SGxObjButton::TextPosition(Fw::Font& font, int textWidth, float dx, float dy) const
{
    const int ori = mInfo->textOri;
    const int x = (ori == 0 ? (mWidth - textWidth) / 2 : ori == 1 ? mWidth - textWidth : 0) + int(dx);
    const int m3 = font.mVertPadding;
    const int y = int(dy) + mHeight / 2 + m3 + font.mAscent - (m3 + font.mHeight) / 2;
    return { x, y };
}

void SGxObjButton::Draw(Graphics& g)
{
    if (mInfo != nullptr && !mInfo->text.empty()) {
        const std::string& text = mInfo->text;
        const auto layer = [&](Fw::Font* font, const Tesk::Color& color, float dx, float dy) {
            // Measured for each layer, because the two fonts can give the same text different
            // widths and each layer is aligned by its own.
            const int width = font->StringWidth(text.c_str(), int(text.size()), 0);
            const Fw::TPoint<int> at = TextPosition(*font, width, dx, dy);
            g.SetFont(font);
            g.SetColor(color);
            DrawString(g, text.c_str(), float(at.mX), float(at.mY));
        };
        // The second font goes first, moved by the record's offset, so that the main text lies on
        // top of it.
        if (mFont2)
            layer(mFont2.get(), mInfo->color2, mInfo->offsetPos[0], mInfo->offsetPos[1]);
        if (mFont)
            layer(mFont.get(), mInfo->color, 0.0f, 0.0f);
    }
    // Does not depend on the record, so a button without one shows its area and hover state too.
    if (GetDeveloperViewLevel() > 0) {
        g.SetColor(Tesk::Color(255, 0, 0, 30));
        g.FillRect(0, 0, mWidth, mHeight);
        g.SetColor(Tesk::Color(255, 0, 0, 100));
        g.DrawRect(0, 0, mWidth - 1, mHeight - 1);
        Fw::AppBase* app = Fw::AppBase::Instance();
        if (Fw::Font* font = app && app->GetResourceManager()
                ? app->GetResourceManager()->GetFont("FONT_DEVELOP_TEXT_16")
                : nullptr) {
            g.SetFont(font);
            g.SetColor(Tesk::Color(255, 0, 0, 255));
            DrawString(g, mHovered ? "Enter" : "Leave", 10.0f, 10.0f);
        }
    }
}
