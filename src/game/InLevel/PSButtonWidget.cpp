/*
 * Puts a gate, Reacts(), between the pointer and the framework's button: enter, move, press and
 * release pass on only while it is open, whereas leaving passes always. A release goes to the
 * click hook before the gate, then to the sound and the framework. mPointerInside remembers where
 * the pointer is while the gate is shut, so that SetEnabled can restore the highlight. One
 * particle system is made on attachment, switched by hovering and given up on detachment. Drawing
 * runs from the images to the label and ends with the draw group, which holds the particle
 * manager.
 */
#include "game/InLevel/PSButtonWidget.h"

#include "game/GAME/HookInterface.h"
#include "game/InLevel/ImageAlphaHitTest.h"
#include "game/InLevel/WidgetResources.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"

#include <utility>

namespace {

const Tesk::Color kDisabledLabel { 0, 0, 0, 100 };
const Tesk::Color kOverlayOutline { 255, 255, 255, 190 };
const Tesk::Color kPressOverlayFill { 255, 255, 255, 100 };

// A system that stops emitting keeps its particles until they die out.
void SetEmitting(Tesk::SGxPSys& system, bool emit)
{
    system.finished = !emit;
}

} // namespace

// mPointerInside can start from mHovered because the base class is constructed before the members.
// The two default sounds stand until SetSound replaces them.
PSButtonWidget::PSButtonWidget(int id, Fw::ButtonListener* listener, HookInterface* hook)
    : SGxWidget<Fw::ButtonWidget>(id, listener)
    , mDrawGroup(new Tesk::SGxVecGroup)
    , mParticleManager(new Tesk::particle_system_manager)
    , mPointerInside(mHovered)
    , mHook(hook)
    , mPressSound(FindWidgetSound("SOUND_BUTTON_MOUSE_PRESS"))
    , mOverSound(FindWidgetSound("SOUND_BUTTON_MOUSE_OVER"))
{
    mDrawGroup->AddChild(mParticleManager);
}

void PSButtonWidget::SetEnabled(bool enable)
{
    mEnabled = enable;
    // Worked out from the remembered pointer position, so a pointer already inside needs no new
    // MouseEnter. This changes the highlight alone and starts neither sound nor particles.
    mHovered = enable && mPointerInside;
    Invalidate();
}

Tesk::SGxPSys* PSButtonWidget::AddParticles(
    const Tesk::particle_system_definition* definition, TVector2<float> position)
{
    return mParticleManager->CreateSystem(definition, position, 0.0f, { 0.0f, 0.0f });
}

void PSButtonWidget::SetSound(int kind, const std::string& id)
{
    if (kind == SoundOver)
        mOverSound = FindWidgetSound(id);
    else if (kind == SoundPress)
        mPressSound = FindWidgetSound(id);
}

Tesk::SGxPSys* PSButtonWidget::AddButtonParticles()
{
    // The position is the button's centre: a button of 120 x 40 gets its system at {60, 20} with
    // an emitter of 120 x 40.
    Tesk::SGxPSys* system = AddParticles(mParticleDefinition, { mWidth * 0.5f, mHeight * 0.5f });
    // The system runs on its own copy of the definition: the shared one keeps its emitter.
    if (system != nullptr)
        system->SetEmitterSize({ float(mWidth), float(mHeight) });
    return system;
}

void PSButtonWidget::EmitParticles()
{
    // Normally the system made on attachment is reused. One is made here when there is none yet,
    // for example when the definition was set after the button was attached.
    if (!mParticles && mParticleDefinition != nullptr)
        mParticles = AddButtonParticles();
    if (mParticles)
        SetEmitting(*mParticles, true);
}

void PSButtonWidget::StopEmitting()
{
    if (mParticles)
        SetEmitting(*mParticles, false);
}

void PSButtonWidget::OnAttachedToManager(Fw::WidgetManager* manager)
{
    SGxWidget<Fw::ButtonWidget>::OnAttachedToManager(manager);
    if (mParticleDefinition == nullptr)
        return;
    // Made idle now so that the first hover only switches it on.
    mParticles = AddButtonParticles();
    StopEmitting();
}

void PSButtonWidget::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    // Drops the update steps gathered since the last draw, so they do not advance the particles of
    // a later attachment.
    sceneTime = 0;
    SGxWidget<Fw::ButtonWidget>::OnDetachedFromManager(manager);
    if (mParticles) {
        // Marked before the reference is dropped, for whoever else still holds the system. With
        // mParticles null, the next attachment or hover starts a new one.
        mParticles->stopped = true;
        mParticles = nullptr;
    }
    mParticleManager->Clear();
}

void PSButtonWidget::HoverEffects()
{
    ButtonWidget::MouseEnter();
    if (mParticleDefinition != nullptr)
        EmitParticles();
    PlayWidgetSound(mOverSound.get());
}

void PSButtonWidget::MouseEnter()
{
    // Recorded before the gate, since a button that ignores the pointer now may be enabled while
    // it is still inside.
    mPointerInside = true;
    if (!Reacts()) {
        mHovered = false;
        return;
    }
    HoverEffects();
}

void PSButtonWidget::MouseLeave()
{
    mPointerInside = false;
    // Not gated: a button disabled or paused under the pointer must still lose its highlight and
    // stop emitting.
    ButtonWidget::MouseLeave();
    StopEmitting();
}

void PSButtonWidget::OnMouseMove(int x, int y)
{
    if (Reacts())
        ButtonWidget::OnMouseMove(x, y);
}

void PSButtonWidget::MouseDown(int x, int y, int button, int clicks)
{
    if (!Reacts()) {
        // Clears any press that began before the button was disabled or paused.
        mPressed = false;
        return;
    }
    ButtonWidget::MouseDown(x, y, button, clicks);
}

bool PSButtonWidget::HookTakesRelease(int x, int y, int button, int clicks)
{
    if (mHook == nullptr)
        return false;
    // The hook works in screen coordinates: a button at {300, 200} released at {10, 5} passes 310,
    // 205.
    const Fw::TPoint<int> screen = GetScreenPos();
    return mHook->MouseHook(screen.mX + x, screen.mY + y, button, clicks, kHookSourceButton);
}

void PSButtonWidget::PressRelease(int x, int y, int button, int clicks)
{
    // Started first, so the sound does not depend on what the framework makes of the release.
    PlayWidgetSound(mPressSound.get());
    ButtonWidget::MouseUp(x, y, button, clicks);
}

void PSButtonWidget::MouseUp(int x, int y, int button, int clicks)
{
    // The hook stands first in the condition, so it is offered the release even of a disabled or
    // paused button. A release it takes causes neither sound nor click.
    if (HookTakesRelease(x, y, button, clicks) || !Reacts())
        return;
    PressRelease(x, y, button, clicks);
}

bool PSButtonWidget::IsOpaqueAt(int x, int y)
{
    // With neither image, as for a button drawn as a bare frame, the hit test gets null and the
    // button is opaque nowhere.
    Fw::Image* image = mOverImage ? mOverImage.get() : mNormalImage.get();
    return ImageAlphaHitTest(image, { x, y }, 0);
}

void PSButtonWidget::Draw(Graphics& g)
{
    // The frame, the label and the overlay change colour and font, so the state is put back at the
    // end for the widgets drawn next.
    const Tesk::Color savedColor = g.GetColor();
    Fw::Font* const savedFont = g.GetFont();
    const int savedMode = g.GetDrawMode();

    if (mDisabled && mDisabledColor.a != 0) {
        // For this one call the colour table is replaced by one of the same size holding the
        // disabled colour throughout, so colour lookups by index stay in range. The second swap
        // brings the real table back.
        std::vector<Tesk::Color> table(mColors.size(), mDisabledColor);
        std::swap(table, mColors);
        DrawButton(g);
        std::swap(table, mColors);
    } else {
        DrawButton(g);
    }

    if (GetDeveloperViewLevel() > 0) {
        g.SetColor(kOverlayOutline);
        g.DrawRect(0, 0, mWidth - 1, mHeight - 1);
        if (mHovered) {
            g.SetColor(kPressOverlayFill);
            g.FillRect(0, 0, mWidth - 1, mHeight - 1);
        }
    }

    DrawNodeTree(g, mDrawGroup.get());

    g.SetColor(savedColor);
    g.SetFont(savedFont);
    g.SetDrawMode(savedMode);
}

void PSButtonWidget::DrawButton(Graphics& g)
{
    DrawImages(g);
    DrawLabel(g);
}

void PSButtonWidget::DrawImages(Graphics& g)
{
    if (mNoDraw)
        return;
    const bool shownDown = ShownDown();
    // An over image alone does not count as having images: the frame is drawn then.
    if (!HasButtonImage(mNormalImage, mNormalRect) && !HasButtonImage(mDownImage, mDownRect)) {
        if (!mNoFrame)
            DrawFrame(g, shownDown);
        return;
    }
    const bool hasOver = HasButtonImage(mOverImage, mOverRect);
    // The pressed look takes the best image there is: the down image over the normal one, else the
    // over image moved by one pixel, else the normal image moved by one pixel.
    if (shownDown) {
        if (HasButtonImage(mDownImage, mDownRect)) {
            DrawButtonImage(g, mNormalImage.get(), mNormalRect, 0, 0);
            DrawButtonImage(g, mDownImage.get(), mDownRect, 0, 0);
        } else if (hasOver) {
            DrawButtonImage(g, mNormalImage.get(), mNormalRect, 0, 0);
            DrawButtonImage(g, mOverImage.get(), mOverRect, 1, 1);
        } else {
            DrawButtonImage(g, mNormalImage.get(), mNormalRect, 1, 1);
        }
        return;
    }
    DrawButtonImage(g, mNormalImage.get(), mNormalRect, 0, 0);
    // The first match wins: the disabled image, then the over image while it fades, then the full
    // over image. A disabled button without a disabled image goes on to the hover cases.
    if (mDisabled && HasButtonImage(mDisabledImage, mDisabledRect)) {
        DrawButtonImage(g, mDisabledImage.get(), mDisabledRect, 0, 0);
    } else if (mOverAlpha > 0 && hasOver) {
        // The fade becomes the alpha of the drawing colour: 0.5 gives int(127.5) = 127.
        const Tesk::Color saved = g.ExchangeColor({ 255, 255, 255, int(mOverAlpha * 255) });
        DrawButtonImage(g, mOverImage.get(), mOverRect, 0, 0);
        g.SetColor(saved);
    } else if ((mHovered || mPressed) && hasOver) {
        DrawButtonImage(g, mOverImage.get(), mOverRect, 0, 0);
    }
}

void PSButtonWidget::DrawFrame(Graphics& g, bool shownDown)
{
    g.SetColor(GetColor(ColorFace));
    g.FillRect(0, 0, mWidth, mHeight);
    // Exchanging the light and dark edges makes the frame look sunken. The top and left strips
    // stop one pixel short, and the bottom and right strips fill those corners.
    g.SetColor(GetColor(shownDown ? ColorDarkEdge : ColorLightEdge));
    g.FillRect(0, 0, mWidth - 1, 1);
    g.FillRect(0, 0, 1, mHeight - 1);
    g.SetColor(GetColor(shownDown ? ColorLightEdge : ColorDarkEdge));
    g.FillRect(0, mHeight - 1, mWidth, 1);
    g.FillRect(mWidth - 1, 0, 1, mHeight);
    g.SetColor(GetColor(ColorShadow));
    if (shownDown) {
        g.FillRect(1, 1, mWidth - 3, 1);
        g.FillRect(1, 1, 1, mHeight - 3);
    } else {
        g.FillRect(1, mHeight - 2, mWidth - 2, 1);
        g.FillRect(mWidth - 2, 1, 1, mHeight - 2);
    }
}

void PSButtonWidget::DrawLabel(Graphics& g)
{
    if (mNoDraw)
        return;
    // Chosen at the first drawing of a labelled button without a font; if that font is missing
    // too, the label is left out.
    if (!mLabel.empty() && !mFont)
        SetFont(FindWidgetFont("FONT_DEVELOP_TEXT_16"));
    if (!mFont || mLabel.empty())
        return;
    const bool hasImages = HasButtonImage(mNormalImage, mNormalRect) || HasButtonImage(mDownImage, mDownRect);
    const bool shownDown = ShownDown();
    // This case comes before the enabled test, so a button with images that is shown pressed uses
    // the hover colour even when disabled.
    if (hasImages && shownDown)
        g.SetColor(GetColor(ColorCaptionHover));
    else if (mEnabled)
        g.SetColor(GetColor(mHovered ? ColorCaptionHover : ColorCaption));
    else
        g.SetColor(kDisabledLabel);

    const int length = int(mLabel.size());
    const int textWidth = mFont->StringWidth(mLabel.data(), length, 0);
    // 0 centres, 1 aligns right, other values align left: for a button 200 wide and a text of 80,
    // x is 60, 120 or 0.
    int x = mLabelAlign == 0 ? (mWidth - textWidth) / 2 : mLabelAlign == 1 ? mWidth - textWidth : 0;
    // Centred in the height that the font's top margin leaves below it.
    const int margin = mFont->mVertPadding;
    // With ascent 16, button height 40, margin 4 and font height 20 this gives 16 + 8 + 4 + 1 =
    // 29.
    int y = mFont->mAscent + (mHeight - margin - mFont->mHeight) / 2 + margin + 1;
    // The same one-pixel shift that DrawImages gives a pressed button without a down image.
    if (shownDown) {
        ++x;
        ++y;
    }
    g.SetFont(mFont.get());
    DrawString(g, mLabel.c_str(), length, float(x), float(y));
}
