#pragma once

#include "velk/core/Color.h"
#include "velk/core/DLinked.h"
#include "velk/framework/widgets/WidgetContainer.h"

#include <string>
#include <vector>

namespace Fw {

// Mouse click codes as the manager passes them: left single and double, right single and
// double, middle. Buttons of MouseDown and MouseUp: 0 left, 1 right, 2 middle.
enum MouseClickCode : int {
    ClickLeft = 1,
    ClickLeftDouble = 2,
    ClickRight = -1,
    ClickRightDouble = -2,
    ClickMiddle = 3,
};

// Virtual-key codes the widgets look at.
enum WidgetKey : int {
    KeyTab = 9,
    KeyShift = 16,
    KeyControl = 17,
};

// A screen element: a container that is also a child (linked into its parent's list through the
// DLinked base). It adds visibility, the enabled state, focus and mouse state, a colour table,
// insets, tab neighbours, an id and the default input handlers, most of which do nothing. Every
// screen, dialog, button and game view derives from it.
//
// Coordinates passed to the mouse handlers are the widget's own (0, 0 at its top-left corner).
// Main thread only.
class Widget : public WidgetContainer, public Tesk::DLinked<Widget> {
public:
    // id is reported to listeners; -1 for widgets nobody listens to.
    explicit Widget(int id = -1);
    // Leaves the parent (which detaches it from the manager).
    ~Widget() override;

    virtual void OnZOrderChanged() { }
    // Shows or hides; the area is redrawn and the hover state re-evaluated.
    virtual void SetVisible(bool visible);
    // table holds count entries of four (RGBA) or three (RGB, opaque) bytes.
    virtual void SetColorsRGBA(const unsigned char* table, int count);
    virtual void SetColorsRGB(const unsigned char* table, int count);
    // Grows the table with opaque black when needed.
    virtual void SetColor(int index, const Tesk::Color& colour);
    virtual Tesk::Color GetColorOr(int index, const Tesk::Color& fallback) const;
    // Opaque black for an index outside the table.
    virtual const Tesk::Color& GetColor(int index) const;
    // False: this widget shows no text. Text widgets say what index means.
    virtual bool SetText(const std::string& text, int index);
    // False when nothing changed. A disabled widget gets no mouse input.
    virtual bool SetDisabled(bool disabled);
    // Asks the application for the hand cursor (on) or the normal cursor (off); attached only.
    virtual void SetHandCursor(bool on);
    virtual void SetRect(const TRect<int>& rect);
    virtual void SetBounds(int x, int y, int w, int h);
    virtual void MoveTo(int x, int y);
    virtual bool AcceptsFocus() const { return mAcceptsFocus; }
    virtual void OnFocusGained();
    virtual void OnFocusLost();
    virtual void OnChar(int) { }
    // Tab moves the focus to mTabNext, with Shift held to mTabPrev, when that neighbour is set.
    virtual void OnKeyDown(int key);
    virtual void OnKeyUp(int) { }
    virtual void MouseEnter() { }
    virtual void MouseLeave() { }
    virtual void OnMouseMove(int, int) { }
    virtual void MouseDown(int, int, int /*button*/, int /*clicks*/) { }
    // Maps the click code to MouseDown's button and click count.
    virtual void DispatchMouseDown(int x, int y, int code);
    virtual void MouseUp(int, int, int /*button*/, int /*clicks*/) { }
    // OnMouseUpAt, then MouseUp with the mapping of DispatchMouseDown.
    virtual void DispatchMouseUp(int x, int y, int code);
    virtual void OnMouseUpAt(int, int) { }
    // (dx, dy): the movement since the last mouse event.
    virtual void OnMouseDrag(int, int, int /*dx*/, int /*dy*/) { }
    // delta in steps of 120 per wheel notch.
    virtual void OnMouseWheel(int) { }
    // False lets the hit test go on below this widget at (x, y) (own coordinates).
    virtual bool IsOpaqueAt(int, int) { return true; }
    virtual void Invalidate();
    // Invalidate, also redrawing what shows through from below.
    virtual void InvalidateFull();
    virtual void CaptureMouse();
    // Clears the capture when this widget holds it, without notification.
    virtual void ReleaseMouseCapture();
    virtual void OnMouseCaptureLost() { }
    // In the parent's coordinates.
    virtual bool Contains(int x, int y) const;
    virtual TRect<int> GetInsetRect() const;

    // Sets the colour, then draws the text with its colour codes on a line at y = 0: at x = 0
    // (flag 1, left), at mWidth (flag 2, right) or centred, with mWidth as the available width.
    void DrawAlignedText(Graphics& g, const std::string& text, const Tesk::Color& colour, int flags);

    bool mVisible = true;
    bool mHitTestable = true; // false: the hit test passes through it (its children still count)
    bool mDisabled = false;
    bool mFocused = false;
    bool mPressed = false; // a mouse button went down on it and is still held
    bool mHovered = false;
    bool mSeeThrough = false; // parts of it are transparent
    bool mHandCursor = false;
    bool mAcceptsFocus = false;
    int mId;
    std::vector<Tesk::Color> mColors;
    struct Insets {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    } mInsets; // inner margins of GetInsetRect
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;
};

} // namespace Fw
