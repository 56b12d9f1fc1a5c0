#include "velk/framework/widgets/WidgetManager.h"

#include <cstdint>

namespace Fw {
namespace {

int ButtonBit(int code)
{
    return code < 0 ? 2 : code == 3 ? 4 : 1;
}

} // namespace

void WidgetManager::TickWidgets() { }

void WidgetManager::AdvanceWidgets(float) { }

void WidgetManager::DrawWidgets(Graphics&) { }

void WidgetManager::WindowFocusGained()
{
    mHasFocus = true;
}

void WidgetManager::WindowFocusLost()
{
    if (!mHasFocus)
        return;
    mPhysicalButtons = 0;
    for (int key = 0; key < kKeyCount; ++key)
        if (mKeysHeld[std::size_t(key)])
            KeyUp(key);
    mHasFocus = false;
}

bool WidgetManager::MouseMove(int x, int y)
{
    mMouseInWindow = true;
    mPointerX = x;
    mPointerY = y;
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int code)
{
    mPhysicalButtons |= ButtonBit(code);
    mHeldButtons |= ButtonBit(code);
    mPointerX = x;
    mPointerY = y;
    return true;
}

bool WidgetManager::MouseUp(int x, int y, int code)
{
    mPhysicalButtons &= ~ButtonBit(code);
    mHeldButtons &= ~ButtonBit(code);
    mPointerX = x;
    mPointerY = y;
    return true;
}

bool WidgetManager::MouseLeftWindow(int, int)
{
    mMouseInWindow = false;
    return true;
}

bool WidgetManager::MouseWheel(int)
{
    return true;
}

bool WidgetManager::CharTyped(int)
{
    return true;
}

bool WidgetManager::KeyDown(int key)
{
    if (key >= 0 && key < kKeyCount)
        mKeysHeld[std::size_t(key)] = true;
    return true;
}

bool WidgetManager::KeyUp(int key)
{
    if (key >= 0 && key < kKeyCount)
        mKeysHeld[std::size_t(key)] = false;
    return true;
}

void WidgetManager::CancelMouseButtons()
{
    if (mHeldButtons == 0)
        return;
    for (const int code : { 1, -1, 3 })
        if (mHeldButtons & ButtonBit(code))
            MouseUp(mPointerX, mPointerY, code);
    mHeldButtons = 0;
    MouseLeftWindow(mPointerX, mPointerY);
}

void WidgetManager::SetMouseMapping(const TRect<int>& dest, const TRect<int>& src)
{
    mMouseMapTo = dest;
    mMouseMapFrom = src;
    mWidth = dest.mWidth + 2 * dest.mX;
    mHeight = dest.mHeight + 2 * dest.mY;
}

TPoint<int> WidgetManager::MapWindowPoint(int x, int y) const
{
    const TRect<int>& src = mMouseMapFrom;
    const TRect<int>& dest = mMouseMapTo;
    if (src.mWidth <= 0 || src.mHeight <= 0)
        return { x, y };
    return { int((std::int64_t(x) - src.mX) * (dest.mWidth - 1) + src.mWidth - 1) / src.mWidth + dest.mX,
        int((std::int64_t(y) - src.mY) * (dest.mHeight - 1) + src.mHeight - 1) / src.mHeight + dest.mY };
}

} // namespace Fw
