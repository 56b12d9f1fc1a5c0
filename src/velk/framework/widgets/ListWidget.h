#pragma once

#include "velk/framework/font/Font.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/ScrollListener.h"
#include "velk/framework/widgets/Widget.h"

#include <string>
#include <vector>

namespace Fw {

class ListListener;
class ScrollbarWidget;

// A list of text lines, each in its own colour, wrapped to the list's width and scrolled by an
// optional scroll bar (a child of the list, which listens to it). The line under the mouse is
// shown in the hover colour (and font) when those differ from the text's, and a press on it is
// reported; the selected line gets a bar. Colours: 0 background, 1 outline, 2 text (of new
// lines), 3 hovered text, 4 selection bar, 5 selected text. The hovered and selected indices
// follow their lines when lines are inserted or removed.
class ListWidget : public Widget, public ScrollListener {
public:
    // font may be null (the drawing context's font is used); listener may be null.
    ListWidget(int id, Font* font, ListListener* listener);
    // Leaves the scroll bar without a listener.
    ~ListWidget() override;
    ListWidget(const ListWidget&) = delete;
    ListWidget& operator=(const ListWidget&) = delete;

    // The scroll bar leaving the list (also when it is destroyed) detaches it.
    void RemoveChild(Widget* w) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void Draw(Graphics& g) override;
    void OnZOrderChanged() override { }
    // -2 removes all lines, -1 appends one, an index replaces that line; false for other indices.
    bool SetText(const std::string& text, int index) override;
    void SetBounds(int x, int y, int w, int h) override;
    void MouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void OnMouseWheel(int delta) override;

    // A stable sort, byte-wise and case-sensitive; lines keep their colours.
    virtual void Sort(bool ascending);
    // Empty for an index out of range.
    virtual std::string GetLine(int index) const;
    // With sorted, before the first line not less than text; else at the end. Returns its index.
    virtual int AddLine(const std::string& text, bool sorted);
    virtual void SetLine(int index, const std::string& text);
    virtual int GetLineCount() const;
    // The index of the first line equal to text, -1 when none is.
    virtual int GetLineIndex(const std::string& text) const;
    virtual void SetLineColorByText(const std::string& text, const Tesk::Color& colour);
    virtual void SetLineColor(int index, const Tesk::Color& colour);
    virtual void RemoveLine(int index);
    virtual void RemoveAll();
    // The widest line + 16.
    virtual int GetOptimalWidth();
    // All lines one row each, + 8.
    virtual int GetOptimalHeight();
    virtual void SetSelected(int index);

    void ScrollValueChanged(int id, float value) override;

    // Attaches scrollbar (required) on the right or the left, replacing an attached one.
    void SetScrollbar(ScrollbarWidget* scrollbar, bool onLeft, bool hideWhenNotNeeded);
    // Tells the listener about a change when notify is set.
    void SetHoverLine(int index, bool notify);

    ScrollbarWidget* mScrollbar = nullptr;
    FontPtr mFont;
    FontPtr mHoverFont;
    int mAlign = 0; // 0 left, 1 centred, 2 right
    ImagePtr mItemImage; // drawn before every line's first row
    std::vector<std::string> mLines;
    std::vector<Tesk::Color> mLineColors;
    float mPosition = 0; // first line shown
    int mPageSize = 0; // lines that fit
    int mHoverLine = -1;
    int mSelected = -1;
    ListListener* mListener;
    bool mDrawOutline = true;
    int mItemHeight; // -1: the font's line spacing
    bool mHoverBar = false; // the hovered line also gets the selection bar
    bool mScrollbarLeft = false;

private:
    // The row height with font (the list's own when null); 0 when unknown.
    int RowHeight(const Font* font) const;
    void UpdatePageSize();
    void UpdateScrollbar();
};

} // namespace Fw
