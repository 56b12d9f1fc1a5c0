/*
 * Turns mouse events into listener calls and draws the button from its state. MouseEnter and
 * MouseLeave set where the over image's fade starts, Tick moves mOverAlpha one step and asks for a
 * repaint while it changes, and Draw reads the result together with the pressed, hovered and
 * disabled state. Draw chooses between the image style and the bevel style, then puts the caption
 * over either and restores the colour and font of the Graphics it was given.
 */
#include "velk/framework/widgets/ButtonWidget.h"

#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Fw {

namespace {

// One RGBA row for each ColorIndex, in its order; the constructor passes them as a flat run of
// bytes.
const unsigned char kDefaultColors[9][4] = {
    { 255, 255, 255, 255 },
    { 0, 0, 0, 255 },
    { 0, 0, 0, 255 },
    { 100, 100, 100, 255 },
    { 0, 0, 0, 255 },
    { 255, 255, 255, 255 },
    { 132, 132, 132, 255 },
    { 212, 212, 212, 255 },
    { 232, 232, 232, 255 },
};

} // namespace

// A null listener is replaced by the shared one, so the handlers call mListener without a check.
ButtonWidget::ButtonWidget(int id, ButtonListener* listener)
    : Widget(id)
    , mListener(listener ? listener : &ButtonListener::Default())
{
    mTranslucent = true;
    SetColorsRGBA(&kDefaultColors[0][0], 9);
}

// A width alone counts as present, so DrawButtonImage can be handed a null image and must cope
// with it.
bool ButtonWidget::HasButtonImage(const ImagePtr& image, const TRect<int>& rect)
{
    return image || rect.mWidth != 0;
}

bool ButtonWidget::IsShownPressed() const
{
    return mPressed && mHovered && !mDisabled;
}

void ButtonWidget::SetFont(Font* font)
{
    mFont = font;
}

void ButtonWidget::Tick()
{
    Widget::Tick();
    if (mPressed && mHovered)
        mListener->ButtonHeldTick(mId);
    // Held but dragged off: the fade stands still until the button is released or the mouse
    // returns.
    if (mPressed && !mHovered)
        return;
    if (!mHovered) {
        if (mOverAlpha <= 0)
            return;
        // From 1 at a speed of 0.3 the steps are 0.7, 0.4 and 0.1; the next falls below 0 and is
        // set to 0 further down. With no fade-out speed it goes to 0 at once.
        if (mFadeOutSpeed > 0) {
            mOverAlpha -= mFadeOutSpeed;
            if (mOverAlpha >= 0) {
                Invalidate();
                return;
            }
        }
        mOverAlpha = 0;
        Invalidate();
        return;
    }
    if (mFadeInSpeed > 0 && mOverAlpha < 1) {
        mOverAlpha = std::min(mOverAlpha + mFadeInSpeed, 1.0f);
        Invalidate();
    }
}

void ButtonWidget::MouseEnter()
{
    // Without a fade-in, the rest of an earlier fade-out has to go: a leftover mOverAlpha would
    // keep DrawImageStyle drawing the over image half faded.
    if (mFadeInSpeed <= 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    if (mPressed || HasButtonImage(mOverImage, mOverRect)
        || GetColor(ColorCaption) != GetColor(ColorCaptionHover))
        Invalidate();
    mListener->ButtonMouseEnter(mId);
}

void ButtonWidget::MouseLeave()
{
    // A hover without a fade-in leaves mOverAlpha at 0, so a fade-out has to begin from 1 to have
    // anything to fade.
    if (mFadeOutSpeed <= 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    else if (mFadeOutSpeed > 0 && mOverAlpha == 0)
        mOverAlpha = 1;
    if (mPressed || HasButtonImage(mOverImage, mOverRect)
        || GetColor(ColorCaption) != GetColor(ColorCaptionHover))
        Invalidate();
    mListener->ButtonMouseLeave(mId);
}

void ButtonWidget::OnMouseMove(int x, int y)
{
    mListener->ButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseDown(int, int, int, int clicks)
{
    Invalidate();
    mListener->ButtonPressClicks(mId, clicks);
}

void ButtonWidget::MouseUp(int, int, int, int)
{
    Invalidate();
    if (mHovered && mManager && mManager->mHasFocus)
        mListener->ButtonDepress(mId);
}

bool ButtonWidget::SetDisabled(bool disabled)
{
    const bool changed = Widget::SetDisabled(disabled);
    if (HasButtonImage(mDisabledImage, mDisabledRect) || HasButtonImage(mNormalImage, mNormalRect))
        Invalidate();
    return changed;
}

void ButtonWidget::DrawButtonImage(Graphics& g, Image* image, const TRect<int>& rect, int x, int y)
{
    if (!image)
        return;
    const TRect<int> source
        = rect.mWidth != 0 ? rect : TRect<int>(0, 0, image->GetWidth(), image->GetHeight());
    g.DrawImagePartStretched(image, source, { x, y, mWidth, mHeight });
}

void ButtonWidget::Draw(Graphics& g)
{
    if (mNoDraw)
        return;
    const Tesk::Color savedColor = g.GetColor();
    Font* const savedFont = g.GetFont();
    // mInverted flips the look, so an inverted button looks pressed at rest and released while
    // held.
    const bool pressedLook = IsShownPressed() != mInverted;
    const Tesk::Color base = GetColor(ColorBase);

    Font* font = mFont ? mFont.get() : (mLabel.empty() ? nullptr : savedFont);
    int textX = 0;
    int textY = 0;
    if (font) {
        const int labelWidth = font->StringWidth(mLabel.data(), static_cast<int>(mLabel.size()), 0);
        // Width 100 and label 40: x is 30 centred, 60 right-aligned and 0 otherwise.
        textX = mLabelAlign == 0 ? (mWidth - labelWidth) / 2 : mLabelAlign == 1 ? mWidth - labelWidth : 0;
        textY = (font->mAscent + font->mLineSpacing + mHeight) / 2 + 1;
    }

    int caption = ColorCaption;
    if (HasButtonImage(mNormalImage, mNormalRect) || HasButtonImage(mDownImage, mDownRect)) {
        DrawImageStyle(g, pressedLook, base);
        // With images the hover caption colour belongs to the pressed look; the bevel style uses
        // it on mere hovering.
        caption = pressedLook ? ColorCaptionHover : mDisabled ? ColorCaptionDisabled : ColorCaption;
    } else {
        DrawBevelStyle(g, pressedLook, base);
        caption = mDisabled ? ColorCaptionDisabled : mHovered ? ColorCaptionHover : ColorCaption;
    }

    if (font && !mLabel.empty()) {
        const int shift = pressedLook ? 1 : 0;
        g.SetColor(Tesk::MultiplyColor(GetColor(caption), base));
        g.SetFont(font);
        DrawString(
            g, mLabel.c_str(), static_cast<int>(mLabel.size()), float(textX + shift), float(textY + shift));
    }
    g.SetColor(savedColor);
    g.SetFont(savedFont);
}

void ButtonWidget::DrawImageStyle(Graphics& g, bool pressedLook, const Tesk::Color& base)
{
    const bool hasNormal = HasButtonImage(mNormalImage, mNormalRect);
    const bool hasOver = HasButtonImage(mOverImage, mOverRect);
    // Without a down image the press shows as the over or normal image moved one pixel right and
    // down, as the caption moves too. This path returns before the overlay.
    if (pressedLook) {
        if (HasButtonImage(mDownImage, mDownRect))
            DrawButtonImage(g, mDownImage.get(), mDownRect, 0, 0);
        else if (hasOver)
            DrawButtonImage(g, mOverImage.get(), mOverRect, 1, 1);
        else
            DrawButtonImage(g, mNormalImage.get(), mNormalRect, 1, 1);
        return;
    }
    const bool hasDisabled = HasButtonImage(mDisabledImage, mDisabledRect);
    if (mDisabled && (hasDisabled || hasNormal)) {
        if (mDisabledColor.a > 0)
            g.SetColor(Tesk::MultiplyColor(base, mDisabledColor));
        if (hasDisabled)
            DrawButtonImage(g, mDisabledImage.get(), mDisabledRect, 0, 0);
        else
            DrawButtonImage(g, mNormalImage.get(), mNormalRect, 0, 0);
    } else if (mOverAlpha > 0 && hasOver) {
        // At 0.5 the over image gets alpha 127 on top of the normal image; at 1 the normal image
        // is left out.
        if (hasNormal && mOverAlpha < 1)
            DrawButtonImage(g, mNormalImage.get(), mNormalRect, 0, 0);
        g.SetColor(Tesk::MultiplyColor(base, Tesk::Color(255, 255, 255, static_cast<int>(mOverAlpha * 255))));
        DrawButtonImage(g, mOverImage.get(), mOverRect, 0, 0);
    } else if ((mHovered || mPressed) && hasOver) {
        if (mHoverColor.a > 0)
            g.SetColor(Tesk::MultiplyColor(base, mHoverColor));
        DrawButtonImage(g, mOverImage.get(), mOverRect, 0, 0);
    } else {
        if ((mHovered || mPressed) && mHoverColor.a > 0)
            g.SetColor(Tesk::MultiplyColor(base, mHoverColor));
        DrawButtonImage(g, mNormalImage.get(), mNormalRect, 0, 0);
    }
    if ((mHovered || mPressed) && HasButtonImage(mOverlayImage, mOverlayRect))
        DrawButtonImage(g, mOverlayImage.get(), mOverlayRect, 0, 0);
}

void ButtonWidget::DrawBevelStyle(Graphics& g, bool pressedLook, const Tesk::Color& base)
{
    if (mNoFrame)
        return;
    const auto colour = [&](int index) { g.SetColor(Tesk::MultiplyColor(GetColor(index), base)); };
    colour(mHovered ? ColorFaceHover : ColorFace);
    g.FillRect(0, 0, mWidth, mHeight);
    colour(pressedLook ? ColorDarkEdge : ColorLightEdge);
    // The top and left edges stop one pixel short, so the top right and bottom left corners belong
    // to the bottom and right edges drawn next.
    g.FillRect(0, 0, mWidth - 1, 1);
    g.FillRect(0, 0, 1, mHeight - 1);
    colour(pressedLook ? ColorLightEdge : ColorDarkEdge);
    g.FillRect(0, mHeight - 1, mWidth, 1);
    g.FillRect(mWidth - 1, 0, 1, mHeight);
    colour(ColorShadow);
    if (pressedLook) {
        g.FillRect(1, 1, mWidth - 3, 1);
        g.FillRect(1, 1, 1, mHeight - 3);
    } else {
        g.FillRect(1, mHeight - 2, mWidth - 2, 1);
        g.FillRect(mWidth - 2, 1, 1, mHeight - 2);
    }
}

} // namespace Fw
