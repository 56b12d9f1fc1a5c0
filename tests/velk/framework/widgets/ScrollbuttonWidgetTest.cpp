/*
 * Tests how a scroll button is drawn, by comparing logged drawing calls with expected ones. The
 * frame comes first in the log and the arrow last, so each test looks at just its own end of the
 * log. Order matters, because later fills cover earlier ones.
 */
#include "velk/framework/widgets/ScrollbuttonWidget.h"

#include "DrawLog.h"

#include <gtest/gtest.h>

namespace {

using WidgetTests::Log;

// The four arrow rows (or columns) a 15 × 15 scroll button draws last.
Log Arrow(Fw::ScrollbuttonWidget& button)
{
    // Counting from the end works whichever frame came before it, but needs a button that draws at
    // least four entries.
    const Log drawn = WidgetTests::Drawn(button);
    return Log(drawn.end() - 4, drawn.end());
}

TEST(ScrollbuttonWidgetTest, ArrowsPointByTypeOrIdAndMoveWhenPressed)
{
    struct Case {
        const char* name;
        int id, type;
        bool horizontal, pressed, disabled;
        Log arrow;
    };
    // Type 0 leaves the direction to the id: 0 is up and 1 is down, or right when horizontal. An
    // explicit type wins over the id, as with id 5. Pressing shifts the arrow one pixel right and
    // down, so the tip at 6 5 moves to 7 6.
    const Case cases[] = {
        { "up by id", 0, 0, false, false, false,
            { "fill 6 5 1 1 000000FF", "fill 5 6 3 1 000000FF", "fill 4 7 5 1 000000FF",
                "fill 3 8 7 1 000000FF" } },
        { "down by type", 0, Fw::ScrollbuttonWidget::ArrowDown, false, false, false,
            { "fill 6 8 1 1 000000FF", "fill 5 7 3 1 000000FF", "fill 4 6 5 1 000000FF",
                "fill 3 5 7 1 000000FF" } },
        { "down by id", 1, 0, false, false, false,
            { "fill 6 8 1 1 000000FF", "fill 5 7 3 1 000000FF", "fill 4 6 5 1 000000FF",
                "fill 3 5 7 1 000000FF" } },
        { "up pressed", 5, Fw::ScrollbuttonWidget::ArrowUp, false, true, false,
            { "fill 7 6 1 1 000000FF", "fill 6 7 3 1 000000FF", "fill 5 8 5 1 000000FF",
                "fill 4 9 7 1 000000FF" } },
        { "left by type", 5, Fw::ScrollbuttonWidget::ArrowLeft, false, false, false,
            { "fill 5 6 1 1 000000FF", "fill 6 5 1 3 000000FF", "fill 7 4 1 5 000000FF",
                "fill 8 3 1 7 000000FF" } },
        { "right when horizontal", 1, 0, true, false, true,
            { "fill 8 6 1 1 848484FF", "fill 7 5 1 3 848484FF", "fill 6 4 1 5 848484FF",
                "fill 5 3 1 7 848484FF" } },
    };
    for (const Case& c : cases) {
        Fw::ScrollbuttonWidget button(c.id, nullptr, c.type);
        button.mWidth = 15;
        button.mHeight = 15;
        button.mHorizontal = c.horizontal;
        button.mPressed = c.pressed;
        // Pressed cases count as hovered too, as when the mouse is held down over the button.
        button.mHovered = c.pressed;
        button.mDisabled = c.disabled;
        EXPECT_EQ(Arrow(button), c.arrow) << c.name;
    }
}

TEST(ScrollbuttonWidgetTest, TheFrameIsRaisedOrSunken)
{
    Fw::ScrollbuttonWidget button(0, nullptr, 0);
    button.mWidth = 15;
    button.mHeight = 15;
    const Log raised = WidgetTests::Drawn(button);
    // White lines on the top and left, with black and grey on the bottom and right, make the
    // raised look; pressed, one grey outline replaces them.
    EXPECT_EQ(Log(raised.begin(), raised.begin() + 7),
        (Log { "fill 0 0 15 15 D4D4D4FF", "fill 1 1 13 1 FFFFFFFF", "fill 1 1 1 13 FFFFFFFF",
            "fill 0 14 15 1 000000FF", "fill 14 0 1 15 000000FF", "fill 1 13 13 1 848484FF",
            "fill 13 1 1 13 848484FF" }));

    button.mPressed = true;
    button.mHovered = true;
    const Log sunken = WidgetTests::Drawn(button);
    EXPECT_EQ(Log(sunken.begin(), sunken.begin() + 2),
        (Log { "fill 0 0 15 15 D4D4D4FF", "rect 0 0 14 14 848484FF" }));
}

} // namespace
