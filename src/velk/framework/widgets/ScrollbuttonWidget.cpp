/*
 * Paints a scroll bar's arrow button in its raised or pressed look and lends the raised face to
 * the bar's thumb. Draw lays down the box first, then builds the arrow from four one-pixel strips
 * of growing length, shifted by one pixel while pressed.
 */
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

// The order of the strips decides the corners: black and then shadow are painted over the ends of
// the white highlight.
void ScrollbuttonWidget::DrawRaisedFace(Graphics& g, const TRect<int>& rect)
{
    const int x = rect.mX;
    const int y = rect.mY;
    const int w = rect.mWidth;
    const int h = rect.mHeight;
    g.SetColor(kFace);
    g.FillRect(x, y, w, h);
    g.SetColor(Tesk::Color::White);
    g.FillRect(x + 1, y + 1, w - 2, 1);
    g.FillRect(x + 1, y + 1, 1, h - 2);
    g.SetColor(Tesk::Color::Black);
    g.FillRect(x, y + h - 1, w, 1);
    g.FillRect(x + w - 1, y, 1, h);
    g.SetColor(kShadow);
    g.FillRect(x + 1, y + h - 2, w - 2, 1);
    g.FillRect(x + w - 2, y + 1, 1, h - 2);
}

void ScrollbuttonWidget::Draw(Graphics& g)
{
    const bool pressed = IsShownPressed();
    if (pressed) {
        g.SetColor(kFace);
        g.FillRect(0, 0, mWidth, mHeight);
        g.SetColor(kShadow);
        g.DrawRect(0, 0, mWidth - 1, mHeight - 1);
    } else {
        DrawRaisedFace(g, { 0, 0, mWidth, mHeight });
    }

    g.SetColor(mDisabled ? kShadow : Tesk::Color::Black);
    const int p = pressed ? 1 : 0;
    if (!mHorizontal && mArrowType != ArrowLeft && mArrowType != ArrowRight) {
        const bool up = mArrowType == ArrowUp || (mArrowType != ArrowDown && mId == 0);
        // Strip k is 2k + 1 pixels long. In a released button 16 high, up fills rows 6 to 9 with
        // 1, 3, 5 and 7 pixels; down starts at row 9 and goes upwards, putting the tip below.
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
