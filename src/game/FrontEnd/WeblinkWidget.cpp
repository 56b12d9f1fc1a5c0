/*
 * Lays out, draws and hit-tests a link made of a picture, a text or both. The constructor works in
 * the coordinates of imagePos, takes the rectangle round both parts, then stores their corners
 * relative to it; Draw and IsOpaqueAt rely on those stored corners. MouseEnter and MouseLeave
 * switch the frame that Draw picks, and MouseUp runs the stored function if one was set.
 */
#include "game/FrontEnd/WeblinkWidget.h"

#include "game/InLevel/ImageAlphaHitTest.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>

namespace gui {

WeblinkWidget::WeblinkWidget(const Fw::TPoint<int>& imagePos, int anchorX, int anchorY,
    const Fw::TPoint<int>& textPos, Fw::ImagePtr image, const Fw::TRect<int>& imageRect,
    Fw::ImagePtr overImage, const Fw::TRect<int>& overRect, Fw::Font* font, const std::string& text,
    const Fw::TPoint<int>& shadowDepth)
    : mCallback(std::make_unique<std::function<void()>>())
    , mImageRect(imageRect)
    , mImage(std::move(image))
    , mOverRect(overRect)
    , mOverImage(std::move(overImage))
    , mText(text)
    , mFont(font)
    , mShadowDepth(shadowDepth)
{
    int tw = 0;
    int th = 0;
    // The text block includes the shadow's offset. Without a text or a font both sizes stay 0,
    // which leaves the block out of the layout.
    if (!mText.empty() && mFont != nullptr) {
        tw = TextWidth() + mShadowDepth.mX;
        th = mShadowDepth.mY + mFont->mHeight + mFont->mVertPadding;
    }
    // The members are read here because the image parameters have been moved from.
    const int iw = mImage ? mImageRect.mWidth : 0;
    const int ih = mImage ? mImageRect.mHeight : 0;
    // With imagePos.mX = 800 and a picture 200 wide, ix is 600 for AnchorRight and 700 for
    // AnchorCentre. Without a picture the size is 0 and the anchor has no effect.
    const int ix = imagePos.mX - (anchorX == AnchorRight ? iw : anchorX == AnchorCentre ? iw / 2 : 0);
    const int iy = imagePos.mY - (anchorY == AnchorRight ? ih : anchorY == AnchorCentre ? ih / 2 : 0);
    int tx = 0;
    int ty = 0;
    if (tw != 0 && th != 0) {
        // A text 120 wide on a picture 200 wide is centred at an offset of 40. A wider text gets a
        // negative offset and sticks out on both sides.
        tx = ix + (textPos.mX == -1 ? (iw - tw) / 2 : textPos.mX);
        ty = iy + (textPos.mY == -1 ? (ih - th) / 2 : textPos.mY);
    }
    Fw::TRect<int> rect;
    if (iw != 0 && ih != 0) {
        rect = { ix, iy, iw, ih };
        if (tw != 0 && th != 0) {
            const int left = std::min(ix, tx);
            const int top = std::min(iy, ty);
            // A picture from 600 to 800 and a text from 550 to 850 give left 550 and width 300.
            rect = { left, top, std::max(ix + iw, tx + tw) - left, std::max(iy + ih, ty + th) - top };
        }
    } else if (tw != 0 && th != 0) {
        rect = { tx, ty, tw, th };
    }
    SetRect(rect);
    mImagePos = { ix - rect.mX, iy - rect.mY };
    mTextPos = { tx - rect.mX, ty - rect.mY };
}

WeblinkWidget::~WeblinkWidget() = default;

void WeblinkWidget::SetColors(const Tesk::Color& textColor, const Tesk::Color& shadowColor)
{
    mTextColor = textColor;
    mShadowColor = shadowColor;
}

void WeblinkWidget::SetCallback(std::function<void()> callback)
{
    *mCallback = std::move(callback);
}

int WeblinkWidget::TextWidth() const
{
    return mFont != nullptr ? mFont->StringWidth(mText.c_str(), int(mText.size()), 0) : 0;
}

void WeblinkWidget::Draw(Graphics& g)
{
    // Without a hover picture the normal one stays while the pointer is over the link.
    const bool over = mHoveredLink && mOverImage;
    if (Fw::Image* frame = over ? mOverImage.get() : mImage.get())
        g.DrawImagePart(frame, mImagePos.mX, mImagePos.mY, over ? mOverRect : mImageRect);
    if (mText.empty() || mFont == nullptr)
        return;
    g.SetFont(mFont);
    const int baseline = mTextPos.mY + mFont->mVertPadding + mFont->mAscent;
    // The shadow is drawn first so that the text lies over it; an offset of 0 in both directions
    // would only hide it, so it is left out.
    if (mShadowDepth.mX != 0 || mShadowDepth.mY != 0) {
        g.SetColor(mShadowColor);
        DrawString(g, mText.c_str(), float(mTextPos.mX + mShadowDepth.mX), float(baseline + mShadowDepth.mY));
    }
    g.SetColor(mTextColor);
    DrawString(g, mText.c_str(), float(mTextPos.mX), float(baseline));
}

void WeblinkWidget::MouseEnter()
{
    mHoveredLink = true;
    Invalidate();
}

void WeblinkWidget::MouseLeave()
{
    mHoveredLink = false;
    Invalidate();
}

void WeblinkWidget::MouseUp(int, int, int button, int clicks)
{
    if (button == 0 && clicks == 1 && HasCallback())
        (*mCallback)();
}

bool WeblinkWidget::IsOpaqueAt(int x, int y)
{
    // A part with alpha 0 is not seen and must not catch the mouse; if both are, only the picture
    // is tested.
    if (!mText.empty() && mFont != nullptr && (mTextColor.a != 0 || mShadowColor.a != 0)) {
        const Fw::TRect<int> text(
            mTextPos.mX, mTextPos.mY, TextWidth(), mFont->mHeight + mFont->mVertPadding);
        const Fw::TRect<int> shadow(
            text.mX + mShadowDepth.mX, text.mY + mShadowDepth.mY, text.mWidth, text.mHeight);
        Fw::TRect<int> tested = mTextColor.a == 0 ? shadow : text;
        // With both visible, one rectangle spans them: a 100 by 20 text at 0, 0 with a depth of 2,
        // 2 gives 102 by 22.
        if (mTextColor.a != 0 && mShadowColor.a != 0) {
            const int left = std::min(text.mX, shadow.mX);
            const int top = std::min(text.mY, shadow.mY);
            tested = { left, top, std::max(text.mX + text.mWidth, shadow.mX + shadow.mWidth) - left,
                std::max(text.mY + text.mHeight, shadow.mY + shadow.mHeight) - top };
        }
        if (x >= tested.mX && y >= tested.mY && x < tested.mX + tested.mWidth
            && y < tested.mY + tested.mHeight)
            return true;
    }
    // The point is moved into the picture's coordinates. The normal picture is tested even while
    // the hover frame shows, so hovering does not change the area that responds.
    return ImageAlphaHitTest(mImage.get(), { x - mImagePos.mX, y - mImagePos.mY }, 0);
}

} // namespace gui
