/*
 * Pins down the behaviour of the base Widget: its colour table, click codes, text alignment,
 * geometry, tab order, hover state and hand cursor. Tests of plain values use a bare Widget, while
 * those about calls use Probe and compare the whole log, so an extra, missing or reordered call
 * fails them. Where the mouse or the focus matters, the widget is first added to a manager, which
 * is then driven with mouse and key events.
 */
#include "velk/framework/widgets/Widget.h"

#include "RecordingFont.h"
#include "WidgetProbe.h"
#include "support/RecordingRender.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

namespace {

using WidgetTests::Probe;

TEST(WidgetTest, ColourTableGrowsWithOpaqueBlackAndAnswersFallbacksOutside)
{
    Fw::Widget w;
    EXPECT_EQ(w.mId, -1);
    const Tesk::Color red(255, 0, 0, 128);
    w.SetColor(3, red);
    // Setting index 3 in an empty table makes four entries, the three before it filled with black.
    ASSERT_EQ(w.mColors.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.GetColor(i), Tesk::Color::Black);
    EXPECT_EQ(w.GetColor(3), red);
    EXPECT_EQ(w.GetColor(4), Tesk::Color::Black);
    EXPECT_EQ(w.GetColor(-1), Tesk::Color::Black);
    EXPECT_EQ(w.GetColorOr(9, red), red);
    // The fallback is used only outside the table: index 3 exists, so the answer is red and not
    // white.
    EXPECT_EQ(w.GetColorOr(3, Tesk::Color::White), red);

    const unsigned char rgb[] = { 1, 2, 3, 4, 5, 6 };
    w.SetColorsRGB(rgb, 2);
    // Loading colours replaces the table instead of merging into it: the four entries shrink to
    // two. Entry 1 comes from bytes 4, 5 and 6, with alpha 255 filled in.
    ASSERT_EQ(w.mColors.size(), 2u);
    EXPECT_EQ(w.GetColor(1), Tesk::Color(4, 5, 6, 255));
    const unsigned char rgba[] = { 1, 2, 3, 4 };
    w.SetColorsRGBA(rgba, 1);
    ASSERT_EQ(w.mColors.size(), 1u);
    EXPECT_EQ(w.GetColor(0), Tesk::Color(1, 2, 3, 4));
    EXPECT_FALSE(w.SetText("x", 0));
}

TEST(WidgetTest, ClickCodesMapToButtonAndClickCount)
{
    struct Case {
        int code;
        const char* down;
    };
    const Case cases[] = {
        { Fw::ClickLeft, "w down 3 4 0 1" },
        { Fw::ClickLeftDouble, "w down 3 4 0 2" },
        { Fw::ClickRight, "w down 3 4 1 1" },
        { Fw::ClickRightDouble, "w down 3 4 1 2" },
        { Fw::ClickMiddle, "w down 3 4 2 1" },
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Probe w(log, "w");
        w.DispatchMouseDown(3, 4, c.code);
        w.DispatchMouseUp(3, 4, c.code);
        std::string up = c.down;
        // Replaces the four letters of "down" after "w ", so "w down 3 4 1 2" becomes "w up 3 4 1
        // 2": button and click count must be the same on release.
        up.replace(2, 4, "up");
        EXPECT_EQ(log, (std::vector<std::string> { c.down, "w upat 3 4", up })) << c.code;
    }
}

TEST(WidgetTest, AlignedTextSitsAtTheLeftTheRightOrTheMiddleOfTheWidget)
{
    Fw::Widget w;
    w.mWidth = 60;
    boost::intrusive_ptr<WidgetTests::RecordingFont> font(new WidgetTests::RecordingFont);
    TestSupport::RecordingRender render({ 0, 0, 100, 100 });
    Graphics g(&render);
    g.SetFont(font.get());
    // The last argument picks the place: 1 is left, 2 right and 0 the middle. With a width of 60
    // and text 10 wide, x is 0, 60 - 10 = 50 and (60 - 10) / 2 = 25.
    w.DrawAlignedText(g, "ab", Tesk::Color(1, 2, 3, 255), 1);
    w.DrawAlignedText(g, "ab", Tesk::Color(1, 2, 3, 255), 2);
    w.DrawAlignedText(g, "ab", Tesk::Color(1, 2, 3, 255), 0);
    ASSERT_EQ(font->drawn.size(), 3u);
    // The search starts behind "ab " and finds the space that ends x. The rest, from the vertical
    // position to the colour, must be equal in all three entries.
    const std::string y = font->drawn[0].substr(font->drawn[0].find(' ', 3));
    EXPECT_EQ(font->drawn[0], "ab 0" + y);
    EXPECT_EQ(font->drawn[1], "ab 50" + y) << "the text's width (10) before the right edge";
    EXPECT_EQ(font->drawn[2], "ab 25" + y);
    EXPECT_EQ(y.substr(y.size() - 8), "010203FF");
    EXPECT_EQ(g.GetColor(), Tesk::Color(1, 2, 3, 255));
}

TEST(WidgetTest, InsetRectAndContainsUseTheParentsCoordinates)
{
    Fw::Widget w;
    w.mX = 10;
    w.mY = 20;
    w.mWidth = 30;
    w.mHeight = 40;
    w.mInsets.left = 1;
    w.mInsets.top = 2;
    w.mInsets.right = 3;
    w.mInsets.bottom = 4;
    // The last two numbers are a width and a height: 30 - 1 - 3 = 26 and 40 - 2 - 4 = 34.
    EXPECT_EQ(w.GetInsetRect(), (Fw::TRect<int>(11, 22, 26, 34)));
    EXPECT_TRUE(w.Contains(10, 20));
    // The right and bottom edges are exclusive: x covers 10 to 39 and y covers 20 to 59.
    EXPECT_TRUE(w.Contains(39, 59));
    EXPECT_FALSE(w.Contains(40, 20));
    EXPECT_FALSE(w.Contains(10, 60));
}

TEST(WidgetTest, TabMovesTheFocusToTheNeighbours)
{
    std::vector<std::string> log;
    Fw::WidgetManager manager(nullptr);
    Probe a(log, "a");
    Probe b(log, "b");
    Probe c(log, "c");
    for (Probe* p : { &a, &b, &c })
        manager.AddChild(p);
    // Only b gets neighbours, so a Tab pressed in a has nowhere to go.
    b.mTabNext = &c;
    b.mTabPrev = &a;
    manager.SetFocusWidget(&b);
    manager.KeyDown(Fw::KeyTab);
    EXPECT_EQ(manager.mFocusHolder, &c);
    EXPECT_TRUE(c.mFocused);
    EXPECT_FALSE(b.mFocused);

    manager.SetFocusWidget(&b);
    // Shift has to be down before Tab for the focus to go backwards, and it is released before the
    // last Tab, which asks for the next widget.
    manager.KeyDown(Fw::KeyShift);
    manager.KeyDown(Fw::KeyTab);
    EXPECT_EQ(manager.mFocusHolder, &a);
    manager.KeyUp(Fw::KeyShift);

    manager.KeyDown(Fw::KeyTab);
    EXPECT_EQ(manager.mFocusHolder, &a) << "no neighbour: the focus stays";
}

TEST(WidgetTest, ShowingMovingAndResizingRefreshTheHoverState)
{
    std::vector<std::string> log;
    Fw::WidgetManager manager(nullptr);
    Probe w(log, "w", 0, 0, 10, 10);
    manager.AddChild(&w);
    manager.MouseMove(5, 5);
    // Drops the lines from attaching and the first hover, so only what the changes below cause is
    // compared.
    log.clear();

    w.SetVisible(false);
    EXPECT_EQ(log, (std::vector<std::string> { "w leave" }));
    w.SetVisible(true);
    // The mouse has not moved since (5, 5), yet showing the widget brings an enter and a move with
    // that position. The log was not cleared, so the earlier leave is still in front.
    EXPECT_EQ(log, (std::vector<std::string> { "w leave", "w enter", "w move 5 5" }));

    log.clear();
    // The widget now covers x from 20 to 29, away from the mouse at 5.
    w.MoveTo(20, 0);
    EXPECT_EQ(log, (std::vector<std::string> { "w leave" }));
    w.SetBounds(0, 0, 10, 10);
    EXPECT_EQ(log, (std::vector<std::string> { "w leave", "w enter", "w move 5 5" }));
    log.clear();
    w.SetRect({ 0, 0, 10, 10 });
    EXPECT_TRUE(log.empty()) << "the same bounds change nothing";
}

TEST(WidgetTest, HandCursorShowsOverWidgetsThatAskForIt)
{
    WidgetTests::CursorApp app;
    // The manager comes from the application, so the cursor a widget asks for can be read back
    // from app.
    Fw::WidgetManager& manager = *app.GetWidgetManager();
    std::vector<std::string> log;
    Probe w(log, "w", 0, 0, 10, 10);
    w.mHandCursor = true;
    manager.AddChild(&w);
    app.SetCursorType(0);
    manager.MouseMove(5, 5);
    EXPECT_EQ(app.GetCursorType(), 1);
    manager.MouseMove(50, 5);
    EXPECT_EQ(app.GetCursorType(), 0);

    // Disabled while the mouse is elsewhere, so the next move enters a widget that is already
    // disabled.
    w.SetDisabled(true);
    manager.MouseMove(5, 5);
    EXPECT_EQ(app.GetCursorType(), 0) << "not over a disabled widget";
    manager.RemoveChild(&w);
    w.SetHandCursor(true);
    EXPECT_EQ(app.GetCursorType(), 0) << "a detached widget asks nothing";
}

} // namespace
