#include "velk/framework/widgets/ScrollbuttonWidget.h"

#include "velk/framework/render/Graphics.h"

namespace Fw {

namespace {

const Tesk::Color kFace(212, 212, 212, 255);
const Tesk::Color kShadow(132, 132, 132, 255);

} // namespace

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener, int arrowType)
    : ButtonWidget(id, listener)
    , mArrowType(arrowType)
{
}

void ScrollbuttonWidget::Draw(Graphics& g)
{
    const bool pressed = IsShownPressed();
    g.SetColor(kFace);
    g.FillRect(0, 0, mWidth, mHeight);
    if (pressed) {
        g.SetColor(kShadow);
        g.DrawRect(0, 0, mWidth - 1, mHeight - 1);
    } else {
        g.SetColor(Tesk::Color::White);
        g.FillRect(1, 1, mWidth - 2, 1);
        g.FillRect(1, 1, 1, mHeight - 2);
        g.SetColor(Tesk::Color::Black);
        g.FillRect(0, mHeight - 1, mWidth, 1);
        g.FillRect(mWidth - 1, 0, 1, mHeight);
        g.SetColor(kShadow);
        g.FillRect(1, mHeight - 2, mWidth - 2, 1);
        g.FillRect(mWidth - 2, 1, 1, mHeight - 2);
    }

    g.SetColor(mDisabled ? kShadow : Tesk::Color::Black);
    const int p = pressed ? 1 : 0;
    if (!mHorizontal && mArrowType != ArrowLeft && mArrowType != ArrowRight) {
        const bool up = mArrowType == ArrowUp || (mArrowType != ArrowDown && mId == 0);
        for (int k = 0; k < 4; ++k) {
            const int y = up ? (mHeight - 4) / 2 + p + k : (mHeight - 4) / 2 + p - k + 3;
            g.FillRect(mWidth / 2 - k - (1 - p), y, 2 * k + 1, 1);
        }
    } else {
        const bool left = mArrowType == ArrowLeft || (mArrowType != ArrowRight && mId == 0);
        for (int k = 0; k < 4; ++k) {
            const int x = left ? (mWidth - 4) / 2 + p + k : (mWidth - 4) / 2 + p - k + 3;
            g.FillRect(x, mHeight / 2 - k - (1 - p), 1, 2 * k + 1);
        }
    }
}

} // namespace Fw
