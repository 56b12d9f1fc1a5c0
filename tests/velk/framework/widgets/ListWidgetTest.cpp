/*
 * Tests a text list working together with the scroll bar attached to it, using a font and a
 * listener that log what reaches them. Adding lines updates the bar's total and page, while moving
 * the bar or turning the wheel changes the list's position, which decides the rows drawn. Listener
 * calls are compared as one ordered log, so an extra notification fails a test just as a missing
 * one does.
 */
#include "velk/framework/widgets/ListWidget.h"

#include "DrawLog.h"
#include "RecordingFont.h"
#include "WidgetProbe.h"
#include "velk/framework/widgets/ListListener.h"
#include "velk/framework/widgets/ScrollbarWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using WidgetTests::Log;

class ListLog : public Fw::ListListener {
public:
    void ListLineClicked(int id, int index, int clicks) override
    {
        heard.push_back(
            "clicked " + std::to_string(id) + " " + std::to_string(index) + " " + std::to_string(clicks));
    }
    void ListDismissed(int id) override { heard.push_back("dismissed " + std::to_string(id)); }
    void ListHoverChanged(int id, int oldIndex, int newIndex) override
    {
        heard.push_back(
            "hover " + std::to_string(id) + " " + std::to_string(oldIndex) + " " + std::to_string(newIndex));
    }

    Log heard;
};

// Rows are 12 pixels (a 10-pixel font with 2 of line spacing); letters 5 pixels wide.
class ListWidgetTest : public ::testing::Test {
protected:
    ListWidgetTest()
    {
        bar.SetBounds(0, 0, 15, 15);
        list.SetBounds(0, 0, 100, 68); // (68 - 8) / 12: five rows
        // From here on the list places its bar: the 15 by 15 bounds above give only the width, and
        // the bar ends up 68 high at x 100 - 15 = 85.
        list.SetScrollbar(&bar, false, false);
    }

    // The texts drawn, without their places.
    Log DrawnTexts()
    {
        font->drawn.clear();
        TestSupport::RecordingRender render;
        Graphics g(&render);
        list.Draw(g);
        Log texts;
        // Each entry ends in x, y and colour, and the text itself may contain spaces, so the three
        // fields are cut off from the right, on a copy.
        for (std::string line : font->drawn) {
            for (int field = 0; field < 3; ++field)
                line.resize(line.rfind(' '));
            texts.push_back(line);
        }
        return texts;
    }

    boost::intrusive_ptr<WidgetTests::RecordingFont> font { new WidgetTests::RecordingFont };
    ListLog listener;
    Fw::ListWidget list { 37, font.get(), &listener };
    // Members are destroyed in reverse order, so the bar goes before the list that points to it,
    // and the list has to forget the bar at that moment.
    Fw::ScrollbarWidget bar { -11, nullptr };
};

TEST_F(ListWidgetTest, TwentyLinesInABoxForFiveScrollFromZeroToFifteen)
{
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(list.AddLine("line" + std::to_string(i), false), i);
    EXPECT_EQ(bar.mMaxValue, 20);
    EXPECT_EQ(bar.mPageSize, 5);
    EXPECT_EQ(list.mPageSize, 5);
    EXPECT_FALSE(bar.mDisabled);
    EXPECT_EQ(bar.mScrollListener, &list);
    EXPECT_EQ(bar.mX, 85) << "on the right, as high as the list";
    EXPECT_EQ(bar.mHeight, 68);

    // The last position is total minus page, 20 - 5 = 15, so 100 is cut to 15. A wheel notch of
    // 120 then goes back five lines.
    bar.SetValue(100);
    EXPECT_EQ(bar.mValue, 15);
    EXPECT_EQ(list.mPosition, 15);
    EXPECT_TRUE(bar.IsAtEnd());
    list.OnMouseWheel(120);
    EXPECT_EQ(list.mPosition, 10);
    list.OnMouseWheel(-120);
    list.OnMouseWheel(-120);
    EXPECT_EQ(list.mPosition, 15);
    bar.SetValue(-3);
    EXPECT_EQ(list.mPosition, 0);
    EXPECT_EQ(DrawnTexts(), (Log { "line0", "line1", "line2", "line3", "line4" }));
}

TEST_F(ListWidgetTest, ALongLineWrapsIntoRowsAndCountsAsOneLine)
{
    // The 77 pixels are 100 less the bar's 15 and margins of 8. Three words with their spaces take
    // 14 × 5 = 70, a fourth would make 95. Seven words thus fill three rows, and "y" no longer
    // fits.
    list.AddLine("aaaa bbbb cccc dddd eeee ffff gggg", false); // rows of 77 pixels: three words
    list.AddLine("short", false);
    list.AddLine("x", false);
    list.AddLine("y", false);
    EXPECT_EQ(DrawnTexts(), (Log { "aaaa bbbb cccc", "dddd eeee ffff", "gggg", "short", "x" }));
    EXPECT_EQ(list.mPageSize, 3) << "five rows show three whole lines";
    EXPECT_EQ(bar.mPageSize, 3);
}

TEST_F(ListWidgetTest, SortedAddsAndSortsKeepEachLinesColour)
{
    const Tesk::Color red(255, 0, 0, 255);
    for (const char* text : { "b", "a", "c" })
        list.AddLine(text, true);
    EXPECT_EQ(list.mLines, (std::vector<std::string> { "a", "b", "c" }));
    list.SetLineColorByText("b", red);
    list.Sort(false);
    EXPECT_EQ(list.mLines, (std::vector<std::string> { "c", "b", "a" }));
    EXPECT_EQ(list.mLineColors[1], red);
    EXPECT_EQ(list.GetLineIndex("a"), 2);
    EXPECT_EQ(list.GetLineIndex("A"), -1);
    list.AddLine("B", true);
    EXPECT_EQ(list.GetLine(0), "B") << "byte-wise: capitals first";

    // Index -1 appends, an index in use replaces that line, 5 is refused because five lines end at
    // index 4, and -2 empties the list and the bar's total.
    EXPECT_TRUE(list.SetText("d", -1));
    EXPECT_EQ(list.GetLine(4), "d");
    EXPECT_TRUE(list.SetText("e", 0));
    EXPECT_EQ(list.GetLine(0), "e");
    EXPECT_FALSE(list.SetText("f", 5));
    EXPECT_TRUE(list.SetText("", -2));
    EXPECT_EQ(list.GetLineCount(), 0);
    EXPECT_EQ(bar.mMaxValue, 0);
}

TEST_F(ListWidgetTest, RemovingAndInsertingLinesKeepsHoverAndSelectionOnTheirLines)
{
    for (const char* text : { "a", "c", "e", "g" })
        list.AddLine(text, false);
    list.SetSelected(2); // "e"
    list.SetHoverLine(3, false); // "g"
    // Both indexes have to shift with their lines: removing "a" takes the selection from 2 to 1
    // and the hover from 3 to 2, and inserting "d" at 1 moves both up again.
    list.RemoveLine(0);
    EXPECT_EQ(list.GetLine(list.mSelected), "e");
    EXPECT_EQ(list.GetLine(list.mHoverLine), "g");
    list.AddLine("d", true);
    EXPECT_EQ(list.GetLine(list.mSelected), "e");
    EXPECT_EQ(list.GetLine(list.mHoverLine), "g");
    list.RemoveLine(list.mHoverLine);
    EXPECT_EQ(list.mHoverLine, -1);
    // Only the loss of the hovered line is reported; the shifts above and SetHoverLine with false
    // stay silent.
    EXPECT_EQ(listener.heard, (Log { "hover 37 3 -1" }));
    list.RemoveLine(list.mSelected);
    EXPECT_EQ(list.mSelected, -1);
    list.RemoveLine(-1);
    list.RemoveLine(7);
    EXPECT_EQ(list.mLines, (std::vector<std::string> { "c", "d" }));
}

TEST_F(ListWidgetTest, ClicksNeedAVisibleHover)
{
    list.AddLine("one", false);
    list.AddLine("two", false);
    // This is y 19: less the top margin of 4, 15 / 12 gives row 1.
    list.OnMouseMove(10, 4 + 12 + 3);
    EXPECT_EQ(list.mHoverLine, 1);
    list.MouseDown(10, 19, 0, 2);
    list.OnMouseMove(10, 60);
    EXPECT_EQ(list.mHoverLine, -1) << "below the lines";
    list.MouseDown(10, 60, 0, 1);
    EXPECT_EQ(listener.heard, (Log { "hover 37 -1 1", "clicked 37 1 2", "hover 37 1 -1" }));

    listener.heard.clear();
    list.SetColor(3, list.GetColor(2));
    list.OnMouseMove(10, 8);
    EXPECT_EQ(list.mHoverLine, -1) << "hover colour equal to the text colour: no hover";
    list.MouseDown(10, 8, 0, 1);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(ListWidgetTest, AScrollBarDestroyedFirstLeavesTheList)
{
    Fw::ListWidget other(5, font.get(), nullptr);
    Fw::ScrollbarWidget replacement(-12, nullptr);
    {
        Fw::ScrollbarWidget shortLived(-11, nullptr);
        other.SetScrollbar(&shortLived, true, false);
        EXPECT_EQ(other.mScrollbar, &shortLived);
        // Changing bars has to clear the old bar's listener and parent, or it would keep reporting
        // to a list that has let it go.
        other.SetScrollbar(&replacement, false, false);
        EXPECT_EQ(shortLived.mScrollListener, nullptr);
        EXPECT_EQ(shortLived.mParent, nullptr);
        other.SetScrollbar(&shortLived, true, false);
    }
    EXPECT_EQ(other.mScrollbar, nullptr);
    other.AddLine("still works", false);
    other.OnMouseWheel(120);
}

TEST_F(ListWidgetTest, OptimalSizeAndDismissal)
{
    EXPECT_EQ(list.GetOptimalWidth(), 16);
    list.AddLine("abc", false);
    list.AddLine("abcdefg", false);
    // The longest line decides, 7 letters × 5 = 35, and the 16 is added even for an empty list.
    EXPECT_EQ(list.GetOptimalWidth(), 35 + 16);
    EXPECT_EQ(list.GetOptimalHeight(), 2 * 12 + 8);

    WidgetTests::CursorApp app;
    app.GetWidgetManager()->AddChild(&list);
    app.GetWidgetManager()->RemoveChild(&list);
    EXPECT_EQ(listener.heard, (Log { "dismissed 37" }));
}

} // namespace
