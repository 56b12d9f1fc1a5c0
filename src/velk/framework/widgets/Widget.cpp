/*
 * Gives widgets their default behaviour for visibility, colours, geometry, focus and mouse input.
 * Changes to look or geometry end in Invalidate or InvalidateFull, which hand the redraw work to
 * the parent, or just set mDirty when there is none. Focus, capture, cursor and hover requests go
 * through mManager, which is null while the widget is detached, so these paths test it first.
 * Mouse buttons arrive as one click code, which the Dispatch methods unpack for the plain
 * handlers.
 */
#include "velk/framework/widgets/Widget.h"

#include "velk/framework/app/AppBase.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/TextLayout.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/WidgetManager.h"

namespace Fw {

namespace {

// Cursor types of the application (AppBase::SetCursorType).
constexpr int kCursorPointer = 0;
constexpr int kCursorHand = 1;

// Splits a click code into MouseDown's button and click count.
void MapClickCode(int code, int& button, int& clicks)
{
    // Middle is tested first because its code, 3, would otherwise end in the last branch as a left
    // click with count 3. For right clicks the sign carries the button and the magnitude the
    // count: -2 gives button 1 and 2 clicks.
    if (code == ClickMiddle) {
        button = 2;
        clicks = 1;
    } else if (code < 0) {
        button = 1;
        clicks = -code;
    } else {
        button = 0;
        clicks = code;
    }
}

} // namespace

Widget::Widget(int id)
    : mId(id)
{
}

Widget::~Widget()
{
    mColors.clear();
    // Subclass parts are already destroyed here, so the virtual calls RemoveChild makes on this
    // widget, such as OnDetachedFromManager, do not reach a subclass's override.
    if (mParent)
        mParent->RemoveChild(this);
}

void Widget::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    mVisible = visible;
    // Hiding uncovers what lies below, so it needs the full variant; showing normally only affects
    // this widget and those above it.
    if (visible)
        Invalidate();
    else
        InvalidateFull();
    if (mManager)
        mManager->RefreshMouseOver();
}

void Widget::SetColorsRGBA(const unsigned char* table, int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i) {
        const unsigned char* entry = table + 4 * i;
        SetColor(i, Tesk::Color(entry[0], entry[1], entry[2], entry[3]));
    }
    Invalidate();
}

void Widget::SetColorsRGB(const unsigned char* table, int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i) {
        const unsigned char* entry = table + 3 * i;
        SetColor(i, Tesk::Color(entry[0], entry[1], entry[2], 255));
    }
    Invalidate();
}

void Widget::SetColor(int index, const Tesk::Color& colour)
{
    if (index < 0)
        return;
    // Setting index 5 on an empty table makes six entries, with 0 to 4 black.
    if (static_cast<std::size_t>(index) >= mColors.size())
        mColors.resize(static_cast<std::size_t>(index) + 1, Tesk::Color::Black);
    mColors[static_cast<std::size_t>(index)] = colour;
    Invalidate();
}

Tesk::Color Widget::GetColorOr(int index, const Tesk::Color& fallback) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mColors.size())
        return fallback;
    return mColors[static_cast<std::size_t>(index)];
}

const Tesk::Color& Widget::GetColor(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mColors.size())
        return Tesk::Color::Black;
    // The reference points into mColors, so it must not be kept across a SetColor that grows the
    // table or a call that refills it.
    return mColors[static_cast<std::size_t>(index)];
}

bool Widget::SetText(const std::string&, int)
{
    return false;
}

bool Widget::SetDisabled(bool disabled)
{
    if (disabled == mDisabled)
        return false;
    mDisabled = disabled;
    if (disabled && mManager)
        mManager->ForgetWidget(this);
    Invalidate();
    if (!disabled && mManager) {
        // The last mouse position is logical; Contains takes the parent's coordinates.
        const TPoint<int> origin = mParent ? mParent->GetScreenPos() : TPoint<int>();
        // Replays the last pointer position, so re-enabling a widget under a resting mouse does
        // not have to wait for a movement. With the parent at (100, 50) and the pointer at (130,
        // 70), the point tested is (30, 20).
        if (Contains(mManager->mPointerX - origin.mX, mManager->mPointerY - origin.mY))
            mManager->TrackMouse(mManager->mPointerX, mManager->mPointerY);
    }
    return true;
}

void Widget::SetHandCursor(bool on)
{
    if (mManager && mManager->GetApp())
        mManager->GetApp()->SetCursorType(on ? kCursorHand : kCursorPointer);
}

void Widget::SetRect(const TRect<int>& rect)
{
    SetBounds(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Widget::SetBounds(int x, int y, int w, int h)
{
    if (x == mX && y == mY && w == mWidth && h == mHeight)
        return;
    // Must run before the fields change: the parent picks the siblings to redraw by intersecting
    // them with the old rectangle.
    InvalidateFull();
    mX = x;
    mY = y;
    mWidth = w;
    mHeight = h;
    Invalidate();
    if (mManager)
        mManager->RefreshMouseOver();
}

void Widget::MoveTo(int x, int y)
{
    SetBounds(x, y, mWidth, mHeight);
}

void Widget::OnFocusGained()
{
    mFocused = true;
}

void Widget::OnFocusLost()
{
    mFocused = false;
}

void Widget::OnKeyDown(int key)
{
    if (key != KeyTab || !mManager)
        return;
    Widget* next = mManager->IsKeyDown(KeyShift) ? mTabPrev : mTabNext;
    if (next)
        mManager->SetFocusWidget(next);
}

void Widget::DispatchMouseDown(int x, int y, int code)
{
    int button = 0;
    int clicks = 0;
    MapClickCode(code, button, clicks);
    MouseDown(x, y, button, clicks);
}

void Widget::DispatchMouseUp(int x, int y, int code)
{
    OnMouseUpAt(x, y);
    int button = 0;
    int clicks = 0;
    MapClickCode(code, button, clicks);
    MouseUp(x, y, button, clicks);
}

void Widget::Invalidate()
{
    if (mParent)
        mParent->InvalidateChild(this);
    else
        mDirty = true;
}

void Widget::InvalidateFull()
{
    if (mParent)
        mParent->InvalidateChildFull(this);
    else
        mDirty = true;
}

void Widget::CaptureMouse()
{
    if (mManager)
        mManager->SetCaptureWidget(this);
}

void Widget::ReleaseMouseCapture()
{
    if (mManager && mManager->mCaptureWidget == this)
        mManager->mCaptureWidget = nullptr;
}

bool Widget::Contains(int x, int y) const
{
    // The right and bottom edges are exclusive: mX 10 with width 20 covers 10 to 29, so two
    // widgets side by side never both claim a point.
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

TRect<int> Widget::GetInsetRect() const
{
    // Width 100 with insets 5 left and 10 right gives a rectangle 85 wide. Insets larger than the
    // widget give a negative size, which no point can hit.
    return { mX + mInsets.left, mY + mInsets.top, mWidth - mInsets.right - mInsets.left,
        mHeight - mInsets.bottom - mInsets.top };
}

void Widget::DrawAlignedText(Graphics& g, const std::string& text, const Tesk::Color& colour, int flags)
{
    g.SetColor(colour);
    int x = mWidth / 2;
    int align = TextAlignCentre;
    // Left wins when both flags are set.
    if (flags & 1) {
        x = 0;
        align = TextAlignLeft;
    } else if (flags & 2) {
        x = mWidth;
        align = TextAlignRight;
    }
    int limit = mWidth;
    DrawTextLine(g, text.data(), static_cast<int>(text.size()), { x, 0 }, align | TextTop, 0, &limit);
}

} // namespace Fw
