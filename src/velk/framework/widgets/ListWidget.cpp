/*
 * Draws a scrollable list of coloured text lines, wrapping long ones over several rows, and
 * reports hovering and clicks to a listener. Text and colours sit in two parallel vectors, mLines
 * and mLineColors, so adding, removing and sorting change both in step. Scrolling goes through the
 * scroll bar: the wheel changes the bar's value, ScrollValueChanged stores what the bar reports in
 * mPosition, and Draw starts at that line. Sizing and editing set an estimated page size, which
 * Draw replaces with the number of lines it could show completely. Clicks depend on an earlier
 * mouse move, because MouseDown reports the stored hover line.
 */
#include "velk/framework/widgets/ListWidget.h"

#include "velk/framework/app/AppBase.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/TextLayout.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/ListListener.h"
#include "velk/framework/widgets/Outline.h"
#include "velk/framework/widgets/ScrollbarWidget.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>

namespace Fw {

namespace {

constexpr int kListMargin = 4; // around the text, and between the text and a scroll bar
constexpr int kOptimalExtra = 16; // added to the widest line by GetOptimalWidth
constexpr int kWheelLines = 5;
constexpr int kChildGap = 2; // space kept between rows and child widgets beside them
constexpr std::size_t kMaxObstacles = 6;
constexpr int kListCursorPointer = 0;
constexpr int kListCursorHand = 1;

// Their order fixes the indices 0 to 5 that the GetColor calls below use.
constexpr unsigned char kListColours[] = {
    255, 255, 255, // background
    255, 255, 255, // outline
    0, 0, 0, // text
    0, 192, 0, // hovered text
    0, 0, 128, // selection bar
    255, 255, 255, // selected text
};

int LineSpacing(const Font& font)
{
    return font.mHeight + font.mLineSpacing;
}

// Strict comparisons: rectangles that merely touch along an edge do not overlap.
bool Overlaps(const TRect<int>& a, const TRect<int>& b)
{
    return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight
        && b.mY < a.mY + a.mHeight;
}

// The index after inserting a line at position (shifted) or removing the line at position.
int ShiftIndex(int index, int position, bool inserted)
{
    // -1 (no line) passes through unchanged, as does an index before the position.
    if (index < 0 || index < position)
        return index;
    if (inserted)
        return index + 1;
    return index == position ? -1 : index - 1;
}

} // namespace

// The row height is taken from the font once, here. Without a font it stays -1, and RowHeight then
// works it out from whichever font is at hand.
ListWidget::ListWidget(int id, Font* font, ListListener* listener)
    : Widget(id)
    , mFont(font)
    , mListener(listener)
    , mItemHeight(font ? LineSpacing(*font) : -1)
{
    SetColorsRGB(kListColours, 6);
}

ListWidget::~ListWidget()
{
    // The bar holds a plain pointer back to this list, which must not outlive it.
    if (mScrollbar)
        mScrollbar->mScrollListener = nullptr;
}

// A stored height other than -1 wins over any font, with negative values raised to 0. A result of
// 0 means no usable height, so callers test for it before dividing.
int ListWidget::RowHeight(const Font* font) const
{
    if (mItemHeight != -1)
        return std::max(mItemHeight, 0);
    if (!font)
        font = mFont.get();
    return font ? LineSpacing(*font) : 0;
}

void ListWidget::UpdatePageSize()
{
    const int row = RowHeight(nullptr);
    // Estimates one row per line: height 100 and rows of 20 give 92 / 20 = 4. A list too low for
    // more than one row, or without a row height, gets 1.
    mPageSize = row > 0 && row + 2 * kListMargin < mHeight ? (mHeight - 2 * kListMargin) / row : 1;
}

void ListWidget::UpdateScrollbar()
{
    if (!mScrollbar)
        return;
    mScrollbar->SetMaxValue(float(mLines.size()));
    mScrollbar->SetPageSize(float(mPageSize));
}

void ListWidget::RemoveChild(Widget* w)
{
    // Forgets the bar however it is removed, so later calls do not use a stale pointer.
    // SetScrollbar relies on this too; w is a copy, so clearing the member does not affect the
    // base call.
    if (w == mScrollbar)
        mScrollbar = nullptr;
    Widget::RemoveChild(w);
}

void ListWidget::OnDetachedFromManager(WidgetManager* manager)
{
    Widget::OnDetachedFromManager(manager);
    if (mListener)
        mListener->ListDismissed(mId);
}

std::string ListWidget::GetLine(int index) const
{
    return index >= 0 && index < GetLineCount() ? mLines[std::size_t(index)] : std::string();
}

int ListWidget::GetLineCount() const
{
    return static_cast<int>(mLines.size());
}

int ListWidget::AddLine(const std::string& text, bool sorted)
{
    int index = GetLineCount();
    if (sorted) {
        // Takes the place before the first line not less than the text, so an equal line ends up
        // after the new one. The comparison is bytewise and expects the lines to be in ascending
        // order already.
        const auto at = std::find_if(
            mLines.begin(), mLines.end(), [&](const std::string& line) { return line >= text; });
        index = static_cast<int>(at - mLines.begin());
    }
    mLines.insert(mLines.begin() + index, text);
    // The line gets its own copy of the current text colour; changing colour 2 later leaves it as
    // it is.
    mLineColors.insert(mLineColors.begin() + index, GetColor(2));
    mHoverLine = ShiftIndex(mHoverLine, index, true);
    mSelected = ShiftIndex(mSelected, index, true);
    Invalidate();
    UpdatePageSize();
    UpdateScrollbar();
    return index;
}

void ListWidget::SetLine(int index, const std::string& text)
{
    if (index < 0 || index >= GetLineCount())
        return;
    mLines[std::size_t(index)] = text;
    Invalidate();
}

int ListWidget::GetLineIndex(const std::string& text) const
{
    const auto at = std::find(mLines.begin(), mLines.end(), text);
    return at == mLines.end() ? -1 : static_cast<int>(at - mLines.begin());
}

void ListWidget::SetLineColor(int index, const Tesk::Color& colour)
{
    if (index < 0 || index >= GetLineCount())
        return;
    mLineColors[std::size_t(index)] = colour;
    Invalidate();
}

void ListWidget::SetLineColorByText(const std::string& text, const Tesk::Color& colour)
{
    // An unknown text gives index -1, which SetLineColor ignores.
    SetLineColor(GetLineIndex(text), colour);
}

void ListWidget::RemoveLine(int index)
{
    if (index < 0 || index >= GetLineCount())
        return;
    mLines.erase(mLines.begin() + index);
    mLineColors.erase(mLineColors.begin() + index);
    mSelected = ShiftIndex(mSelected, index, false);
    const int hover = ShiftIndex(mHoverLine, index, false);
    // Tells the listener when the hovered line itself was removed. If nothing was hovered, old and
    // new are both -1 and no call is made; a mere shift is stored silently below.
    if (hover == -1)
        SetHoverLine(-1, true);
    mHoverLine = hover;
    Invalidate();
    if (mScrollbar)
        mScrollbar->SetMaxValue(float(mLines.size()));
}

void ListWidget::RemoveAll()
{
    mLines.clear();
    mLineColors.clear();
    mHoverLine = -1;
    mSelected = -1;
    Invalidate();
    if (mScrollbar)
        mScrollbar->SetMaxValue(0);
}

// Index -2 empties the list, -1 appends, an existing index replaces that line and keeps its
// colour, and anything else answers false.
bool ListWidget::SetText(const std::string& text, int index)
{
    if (index == -2)
        RemoveAll();
    else if (index == -1)
        AddLine(text, false);
    else if (index >= 0 && index < GetLineCount())
        SetLine(index, text);
    else
        return false;
    return true;
}

// Insertion sort, carrying each colour along with its text. Because the comparison is strict,
// equal lines keep their order in both directions.
void ListWidget::Sort(bool ascending)
{
    const auto before
        = [ascending](const std::string& a, const std::string& b) { return ascending ? a < b : b < a; };
    for (std::size_t i = 1; i < mLines.size(); ++i) {
        std::string line = std::move(mLines[i]);
        const Tesk::Color colour = mLineColors[i];
        std::size_t j = i;
        for (; j > 0 && before(line, mLines[j - 1]); --j) {
            mLines[j] = std::move(mLines[j - 1]);
            mLineColors[j] = mLineColors[j - 1];
        }
        mLines[j] = std::move(line);
        mLineColors[j] = colour;
    }
    Invalidate();
}

int ListWidget::GetOptimalWidth()
{
    int widest = 0;
    if (mFont) {
        for (const std::string& line : mLines)
            widest = std::max(widest,
                MeasureTextLine(
                    mFont.get(), line.data(), static_cast<int>(line.size()), TextAlignLeft, nullptr));
    }
    return widest + kOptimalExtra;
}

int ListWidget::GetOptimalHeight()
{
    // Counts one row per line, without wrapping: ten lines of 20 need 208.
    return RowHeight(nullptr) * GetLineCount() + 2 * kListMargin;
}

void ListWidget::SetSelected(int index)
{
    mSelected = index;
    Invalidate();
}

void ListWidget::SetHoverLine(int index, bool notify)
{
    const int old = mHoverLine;
    // Stored before the call, so a listener that looks at the list already sees the new line.
    mHoverLine = index;
    if (old != index && notify && mListener)
        mListener->ListHoverChanged(mId, old, index);
}

void ListWidget::SetScrollbar(ScrollbarWidget* scrollbar, bool onLeft, bool hideWhenNotNeeded)
{
    if (mScrollbar) {
        // Detached first, so the old bar can no longer move this list.
        mScrollbar->mScrollListener = nullptr;
        RemoveChild(mScrollbar);
    }
    mScrollbar = scrollbar;
    mScrollbar->mScrollListener = this;
    mScrollbar->SetHideWhenNotNeeded(hideWhenNotNeeded);
    mScrollbarLeft = onLeft;
    AddChild(mScrollbar);
    // The rectangle is unchanged; the call is made to place the new bar at its side and give it
    // the page size.
    SetBounds(mX, mY, mWidth, mHeight);
    mScrollbar->SetMaxValue(float(mLines.size()));
}

void ListWidget::ScrollValueChanged(int, float value)
{
    mPosition = value;
    Invalidate();
}

void ListWidget::SetBounds(int x, int y, int w, int h)
{
    // Must come first, since UpdatePageSize reads the new height.
    Widget::SetBounds(x, y, w, h);
    UpdatePageSize();
    if (!mScrollbar)
        return;
    const int barWidth = mScrollbar->mWidth;
    mScrollbar->SetBounds(mScrollbarLeft ? 0 : w - barWidth, 0, barWidth, h);
    mScrollbar->SetPageSize(float(mPageSize));
}

void ListWidget::OnMouseMove(int, int y)
{
    int index = -1;
    const int row = RowHeight(nullptr);
    // Hovering is tracked only if it would look different, by colour or by font. Otherwise the
    // index stays -1, and MouseDown then has no line to report.
    if ((GetColor(2) != GetColor(3) || mHoverFont) && row > 0) {
        const float line = std::trunc(float(y - kListMargin) / float(row) + mPosition);
        if (line >= 0 && line < float(GetLineCount()))
            index = static_cast<int>(line);
    }
    if (index == mHoverLine)
        return;
    SetHoverLine(index, true);
    Invalidate();
    if (mManager && mManager->GetApp())
        mManager->GetApp()->SetCursorType(index >= 0 && mHandCursor ? kListCursorHand : kListCursorPointer);
}

void ListWidget::MouseLeave()
{
    SetHoverLine(-1, true);
    Invalidate();
    if (mManager && mManager->GetApp())
        mManager->GetApp()->SetCursorType(kListCursorPointer);
}

void ListWidget::MouseDown(int, int, int, int clicks)
{
    if (mHoverLine >= 0 && mListener)
        mListener->ListLineClicked(mId, mHoverLine, clicks);
}

void ListWidget::OnMouseWheel(int delta)
{
    if (!mScrollbar || delta == 0)
        return;
    // A positive delta moves five lines towards the start.
    mScrollbar->SetValue(mScrollbar->mValue + float(delta > 0 ? -kWheelLines : kWheelLines));
}

void ListWidget::Draw(Graphics& g)
{
    if (GetColor(0).a > 0) {
        g.SetColor(GetColor(0));
        g.FillRect(0, 0, mWidth, mHeight);
    }
    Font* font = mFont ? mFont.get() : g.GetFont();
    if (!font)
        return;
    g.SetFont(font);
    const int row = RowHeight(font);
    if (row <= 0)
        return;
    // Centres the text in a row of set height: a row of 30 with line spacing 20 moves it down by
    // 5.
    const int textOffset = mItemHeight == -1 ? 0 : (row - LineSpacing(*font)) / 2;

    int left = kListMargin;
    int right = kListMargin;
    if (mScrollbar && mScrollbar->mVisible)
        (mScrollbarLeft ? left : right) = mScrollbar->mWidth + kListMargin;
    const TRect<int> textArea { left, kListMargin, mWidth - right - left, mHeight - 2 * kListMargin };
    const int icon = mItemImage ? row : 0;
    const int bottom = mHeight - kListMargin;

    // Children beside the text narrow the rows they reach (left-aligned lists only).
    std::vector<TRect<int>> obstacles;
    if (mAlign == 0) {
        for (Widget* child = FirstChild(); child; child = NextChild(child)) {
            if (!child->mVisible)
                continue;
            const TRect<int> grown { child->mX - kChildGap, child->mY - kChildGap,
                child->mWidth + 2 * kChildGap, child->mHeight + 2 * kChildGap };
            // A bar placed by SetBounds is not caught here, as the gap of 2 is smaller than the
            // margin of 4 between it and the text.
            if (Overlaps(grown, textArea) && obstacles.size() < kMaxObstacles)
                obstacles.push_back(grown);
        }
    }

    const int rowsFit = std::max((mHeight - 2 * kListMargin) / row, 1);
    const int first = std::max(static_cast<int>(mPosition), 0);
    // Tries up to two lines more than the last page size, so the page can grow again when shorter
    // lines come into view.
    const int last = std::min(first + 1 + mPageSize, GetLineCount() - 1);
    int y = kListMargin;
    int rows = 0;
    int whole = 0;
    for (int i = first; i <= last && rows < rowsFit && y + row <= bottom; ++i) {
        const bool selected = i == mSelected;
        const bool hovered = i == mHoverLine;
        if (selected || (hovered && mHoverBar)) {
            g.SetColor(GetColor(4));
            g.FillRect(0, y, mWidth, row);
        }
        Tesk::Color colour = mLineColors[std::size_t(i)];
        Font* lineFont = font;
        if (hovered) {
            colour = GetColor(3);
            if (mHoverFont)
                lineFont = mHoverFont.get();
        }
        // Tested after hovering, so the selected colour wins on a line that is both.
        if (selected && mColors.size() >= 6)
            colour = GetColor(5);

        // The clip to the text area is set on this copy; bars and icons are drawn through g.
        Graphics text(g);
        text.ClipRect(textArea);
        text.SetFont(lineFont);
        text.SetColor(colour);
        const std::string& line = mLines[std::size_t(i)];
        const int size = static_cast<int>(line.size());
        int pos = 0;
        bool complete = false;
        bool firstRow = true;
        while (rows < rowsFit && y + row <= bottom) {
            int rowRight = textArea.mX + textArea.mWidth;
            for (const TRect<int>& obstacle : obstacles) {
                if (y < obstacle.mY + obstacle.mHeight && obstacle.mY < y + row)
                    rowRight = std::min(rowRight, obstacle.mX);
            }
            int rowEnd = std::max(rowRight - left - icon, 0);
            // rowEnd goes in as the pixels available and comes back as the number of bytes that
            // fit.
            MeasureTextLine(lineFont, line.data() + pos, size - pos, TextAlignLeft, &rowEnd);
            int x = left + icon;
            int align = TextAlignLeft;
            if (mAlign == 1) {
                x = mWidth / 2;
                align = TextAlignCentre;
            } else if (mAlign == 2) {
                x = mWidth - right - 1;
                align = TextAlignRight;
            }
            const int width = DrawTextLine(
                text, line.data() + pos, rowEnd, { x, y + textOffset }, align | TextTop, 0, nullptr);
            if (firstRow && mItemImage) {
                // Steps back from the alignment point to the left edge of the drawn text, so the
                // icon sits beside it in every alignment.
                const int rowStart = x - width * kTextAlignFactor[align] / 2;
                g.SetColor(Tesk::Color::White);
                g.DrawImage(mItemImage.get(), rowStart - icon + icon / 2, y + icon / 2, true);
            }
            firstRow = false;
            y += row;
            ++rows;
            // Moves on by at least one byte, so a row too narrow for any text cannot loop forever.
            // An empty line also finishes here after taking one row.
            pos += std::max(rowEnd, 1);
            // Spaces at the break are dropped, so a continued row starts with text.
            while (pos < size && line[std::size_t(pos)] == ' ')
                ++pos;
            if (pos >= size) {
                complete = true;
                break;
            }
        }
        // A line cut off at the bottom is not counted. If four rows fit and the first line wraps
        // over two, three lines are whole and the page size becomes 3.
        if (complete)
            ++whole;
    }
    whole = std::max(whole, 1);
    if (whole != mPageSize) {
        mPageSize = whole;
        if (mScrollbar)
            mScrollbar->SetPageSize(float(whole));
    }

    if (mDrawOutline) {
        g.SetColor(GetColor(1));
        DrawOutline(g, { 0, 0, mWidth - 1, mHeight - 1 });
    }
}

} // namespace Fw
