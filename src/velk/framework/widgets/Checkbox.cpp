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

void Checkbox::Draw(Graphics& g)
{
    if (mUncheckedImage && mCheckedImage && mCheckedRect.mWidth == 0) {
        g.DrawImage(mChecked ? mCheckedImage.get() : mUncheckedImage.get(), 0, 0);
    } else if (mCheckedRect.mWidth != 0 && mUncheckedImage) {
        g.DrawImagePart(mUncheckedImage.get(), 0, 0, mChecked ? mCheckedRect : mUncheckedRect);
    } else if (!mUncheckedImage && !mCheckedImage) {
        g.SetColor(mOutlineColor);
        g.FillRect(0, 0, mWidth, mHeight);
        g.SetColor(mInnerColor);
        g.FillRect(1, 1, mWidth - 2, mHeight - 2);
        if (mChecked) {
            g.SetColor(mCheckColor);
            g.DrawLine(1, 1, mWidth - 2, mHeight - 2);
            g.DrawLine(mWidth - 1, 1, 1, mHeight - 2);
        }
    }
}

void Checkbox::MouseDown(int, int, int, int)
{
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
