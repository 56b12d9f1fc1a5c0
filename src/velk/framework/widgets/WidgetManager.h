#pragma once

#include "velk/core/Geometry.h"

#include <array>

class Graphics;

namespace Fw {

// The root of all screens and the one entry point for input. For now it holds no widgets: the
// main loop already calls it once per fixed step (TickWidgets), once per variable update
// (AdvanceWidgets) and once per drawn frame (DrawWidgets), and the window's message pump hands it
// the mouse and the keyboard in logical coordinates; it keeps the pointer, button and key state
// that the application reads back until the widget tree exists. The input entry points are
// virtual. Main thread only.
class WidgetManager {
public:
    WidgetManager() = default;
    WidgetManager(const WidgetManager&) = delete;
    WidgetManager& operator=(const WidgetManager&) = delete;
    virtual ~WidgetManager() = default;

    void TickWidgets();
    // units: the elapsed time in units of 10 ms.
    void AdvanceWidgets(float units);
    void DrawWidgets(Graphics& g);

    // Sets this node and every direct child dirty.
    virtual void InvalidateAll() { }
    virtual void BroadcastSysColorChange() { }

    virtual void WindowFocusGained();
    virtual void WindowFocusLost();
    // Input in logical coordinates. Button codes: 1 left, 2 left double, -1 right, -2 right
    // double, 3 middle. All answer true.
    virtual bool MouseMove(int x, int y);
    virtual bool MouseDown(int x, int y, int code);
    virtual bool MouseUp(int x, int y, int code);
    virtual bool MouseLeftWindow(int x, int y);
    virtual bool MouseWheel(int delta);
    virtual bool CharTyped(int c);
    virtual bool KeyDown(int key);
    virtual bool KeyUp(int key);
    // Mouse-ups for every held button, then the mouse leaves at its last position.
    virtual void CancelMouseButtons();
    virtual void RefreshMouseOver() { }

    // dest: the logical screen area of the window's picture; src: the client area it is shown in.
    void SetMouseMapping(const TRect<int>& dest, const TRect<int>& src);
    // Window client coordinates to logical ones.
    TPoint<int> MapWindowPoint(int x, int y) const;
    bool IsKeyDown(int key) const { return key >= 0 && key < kKeyCount && mKeysHeld[std::size_t(key)]; }

    static constexpr int kKeyCount = 255;

    TRect<int> mMouseMapTo;
    TRect<int> mMouseMapFrom;
    bool mHasFocus = true;
    bool mMouseInWindow = false;
    int mPointerX = 0;
    int mPointerY = 0;
    int mHeldButtons = 0; // 1 left, 2 right, 4 middle
    int mPhysicalButtons = 0;
    std::array<bool, kKeyCount> mKeysHeld {};
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace Fw
