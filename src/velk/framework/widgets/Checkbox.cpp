/*
 * Holds a checked flag that a press or SetChecked changes, reports it to the listener and
 * repaints. The drawing follows from which images and part rectangles are set.
 */
#include "velk/framework/widgets/Checkbox.h"

#include "velk/framework/render/Graphics.h"

#include <utility>

namespace Fw {

Checkbox::Checkbox(ImagePtr uncheckedImage, ImagePtr checkedImage, int id, CheckboxListener* listener)
    : Widget(id)
    , mListener(listener)
    , mUncheckedImage(std::move(uncheckedImage))
    , mCheckedImage(std::move(checkedImage))
{
    mHandCursor = true;
}

void DrawCheckboxBox(Graphics& g, int width, int height, const Tesk::Color& outline, const Tesk::Color& inner,
    const Tesk::Color& cross, bool checked)
{
    g.SetColor(outline);
    g.FillRect(0, 0, width, height);
    g.SetColor(inner);
    // A 13 by 13 box keeps 11 by 11 for the inside, from pixel 1 to 11 each way.
    g.FillRect(1, 1, width - 2, height - 2);
    if (checked) {
        g.SetColor(cross);
        g.DrawLine(1, 1, width - 2, height - 2);
        g.DrawLine(width - 1, 1, 1, height - 2);
    }
}

void Checkbox::Draw(Graphics& g)
{
    // A checked rectangle with a width takes precedence over a second image. With just one image
    // and no such rectangle nothing is drawn.
    if (mUncheckedImage && mCheckedImage && mCheckedRect.mWidth == 0) {
        g.DrawImage(mChecked ? mCheckedImage.get() : mUncheckedImage.get(), 0, 0);
    } else if (mCheckedRect.mWidth != 0 && mUncheckedImage) {
        g.DrawImagePart(mUncheckedImage.get(), 0, 0, mChecked ? mCheckedRect : mUncheckedRect);
    } else if (!mUncheckedImage && !mCheckedImage) {
        DrawCheckboxBox(g, mWidth, mHeight, mOutlineColor, mInnerColor, mCheckColor, mChecked);
    }
}

void Checkbox::MouseDown(int, int, int, int)
{
    // Flipped before the call, so a listener that asks IsChecked sees the new state.
    mChecked = !mChecked;
    if (mListener)
        mListener->CheckboxToggled(mId, mChecked);
    Invalidate();
}

void Checkbox::SetChecked(bool checked, bool tell)
{
    mChecked = checked;
    if (tell && mListener)
        mListener->CheckboxToggled(mId, checked);
    Invalidate();
}

} // namespace Fw
