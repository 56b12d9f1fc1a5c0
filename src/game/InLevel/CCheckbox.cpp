/*
 * Keeps mCurrentImage in step with the checked, disabled and hovered looks, and uses it both for
 * drawing and for hit-testing. Update picks the look without hover and ShowHovered the one with
 * it; hovering itself is not stored, so the caller decides which of the two applies. mCurrentImage
 * only borrows from the six image members, so replacing one of them calls for an Update.
 */
#include "game/InLevel/CCheckbox.h"

#include "game/InLevel/ImageAlphaHitTest.h"
#include "game/InLevel/WidgetResources.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"

#include <utility>

CCheckbox::CCheckbox(const std::string& text, const std::string& fontId, Fw::ImagePtr unchecked,
    Fw::ImagePtr checked, Fw::ImagePtr hoverUnchecked, Fw::ImagePtr hoverChecked, int id,
    Fw::CheckboxListener* listener)
    : mUncheckedImage(std::move(unchecked))
    , mCheckedImage(std::move(checked))
    , mHoverUncheckedImage(std::move(hoverUnchecked))
    , mHoverCheckedImage(std::move(hoverChecked))
    , mListener(listener)
    , mFont(FindWidgetFont(fontId))
    , mText(text)
    , mCheckboxId(id)
    , mPressSound(FindWidgetSound("SOUND_BUTTON_MOUSE_PRESS"))
    , mOverSound(FindWidgetSound("SOUND_BUTTON_MOUSE_OVER"))
{
    Update();
}

Fw::Image* CCheckbox::Choose(const Fw::ImagePtr& checkedImage, const Fw::ImagePtr& uncheckedImage) const
{
    // A checked box that has only an unchecked image shows that one; the result is null only when
    // the pair has neither.
    const Fw::ImagePtr& own = mChecked ? checkedImage : uncheckedImage;
    const Fw::ImagePtr& other = mChecked ? uncheckedImage : checkedImage;
    return own ? own.get() : other.get();
}

void CCheckbox::Update()
{
    Fw::Image* disabled = mDisabled ? Choose(mDisabledCheckedImage, mDisabledUncheckedImage) : nullptr;
    mCurrentImage = disabled != nullptr ? disabled : Choose(mCheckedImage, mUncheckedImage);
}

void CCheckbox::ShowHovered()
{
    Update();
    // A disabled look wins over hovering; Update has already chosen it.
    if (mDisabled && Choose(mDisabledCheckedImage, mDisabledUncheckedImage) != nullptr)
        return;
    if (Fw::Image* hover = Choose(mHoverCheckedImage, mHoverUncheckedImage))
        mCurrentImage = hover;
}

void CCheckbox::SetImages(Fw::ImagePtr disabledUnchecked, Fw::ImagePtr disabledChecked)
{
    mDisabledUncheckedImage = std::move(disabledUnchecked);
    mDisabledCheckedImage = std::move(disabledChecked);
    // mCurrentImage may still point at a disabled image that was just replaced.
    Update();
}

void CCheckbox::SetChecked(bool checked, bool notify)
{
    mChecked = checked;
    // The listener runs after mChecked has changed but before the image has, so it can read the
    // new state but not yet the new look.
    if (notify && mListener != nullptr)
        mListener->CheckboxToggled(mCheckboxId, checked);
    Invalidate();
    Update();
}

bool CCheckbox::SetDisabled(bool disabled)
{
    // Asking for the present state is no change and leaves the current look alone, hovered or not.
    if (disabled == mDisabled)
        return false;
    const bool changed = Widget::SetDisabled(disabled);
    Update();
    return changed;
}

void CCheckbox::MouseEnter()
{
    Widget::MouseEnter();
    ShowHovered();
    PlayWidgetSound(mOverSound.get());
}

void CCheckbox::MouseLeave()
{
    Widget::MouseLeave();
    Update();
}

void CCheckbox::MouseDown(int x, int y, int button, int clicks)
{
    Widget::MouseDown(x, y, button, clicks);
    if (mDisabled)
        return;
    SetChecked(!mChecked, true);
    // SetChecked ends with the look without hover; the pointer is still on the box, so the hovered
    // one is put back.
    ShowHovered();
    PlayWidgetSound(mPressSound.get());
}

bool CCheckbox::IsOpaqueAt(int x, int y)
{
    return ImageAlphaHitTest(mCurrentImage, { x, y }, 0);
}

void CCheckbox::Draw(Graphics& g)
{
    Widget::Draw(g);
    if (mUncheckedImage || mCheckedImage) {
        if (mCurrentImage != nullptr)
            g.DrawImage(mCurrentImage, 0, 0);
    } else {
        Fw::DrawCheckboxBox(g, mWidth, mHeight, mFrameColor, mBoxColor, mCrossColor, mChecked);
    }
    if (mText.empty())
        return;
    Fw::Font* font = mFont ? mFont.get() : g.GetFont();
    if (font == nullptr)
        return;
    // The result is kept for later draws. With a height of 40, a margin of 4, a font height of 20
    // and an ascent of 16 it is 8 + 4 + 16 = 28.
    if (mTextX == 0 && mTextY == 0) {
        // Centred in the height that the font's top margin leaves below it.
        const int margin = font->mVertPadding;
        mTextY = (mHeight - margin - font->mHeight) / 2 + margin + font->mAscent;
    }
    g.SetFont(font);
    g.SetColor(mDisabled ? mDisabledTextColor : mTextColor);
    DrawString(g, mText.c_str(), int(mText.size()), float(mTextX), float(mTextY));
}
