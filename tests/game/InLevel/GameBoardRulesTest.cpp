/*
 * Checks the rules the game board uses for cursor choice, drawing order, text layout, fades and
 * the placing of boxes. They are free functions that take plain values and return a result, so
 * most tests are tables of input and expected output and need no board. The drawing order is the
 * exception, as it reads the global application properties. Positions refer to a screen of 1024 by
 * 768.
 */
#include "game/InLevel/GameBoardRules.h"

#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/widgets/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace GameBoardRules;

TEST(GameBoardRulesTest, CursorTakesTheFirstRuleThatApplies)
{
    // Builds facts that ask for cursor 14 and lets each case change what it is about.
    const auto facts = [](auto change) {
        CursorFacts f;
        f.levelCursor = 14;
        change(f);
        return f;
    };
    struct Case {
        const char* name;
        CursorFacts facts;
        int cursor;
    };
    // The cases run from the strongest rule down, and most also set the fact of a weaker rule,
    // which must lose. The order is carried item, hovered item, diary, modal location, open panel,
    // missing or paused location, dialog, and last the level's own cursor.
    const Case cases[] = {
        { "level cursor", facts([](CursorFacts&) {}), 14 },
        { "level asks none", facts([](CursorFacts& f) { f.levelCursor = -1; }), kArrow },
        { "carried beats all", facts([](CursorFacts& f) {
             f.itemCarried = f.itemHovered = f.locationModal = true;
             f.diaryCursor = 20;
         }),
            kCarrying },
        { "hovered item", facts([](CursorFacts& f) { f.itemHovered = f.locationModal = true; }), kHand },
        { "diary", facts([](CursorFacts& f) {
             f.diaryCursor = 20;
             f.locationModal = true;
         }),
            20 },
        { "modal location", facts([](CursorFacts& f) { f.locationModal = f.mouseOverOpenPanel = true; }),
            kArrow },
        { "open panel",
            facts([](CursorFacts& f) { f.mouseOverOpenPanel = f.locationMissingOrPaused = true; }),
            kJumpISpy },
        { "paused", facts([](CursorFacts& f) { f.locationMissingOrPaused = f.dialogUnderMouse = true; }),
            kArrow },
        { "dialog", facts([](CursorFacts& f) { f.dialogUnderMouse = true; }), kArrow },
        { "dialog in a cursor-hiding visual mode",
            facts([](CursorFacts& f) { f.dialogUnderMouse = f.visualModeHidesCursor = true; }), kNoCursor },
        { "visual mode without a dialog", facts([](CursorFacts& f) { f.visualModeHidesCursor = true; }), 14 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseCursor(c.facts), c.cursor) << c.name;
}

TEST(GameBoardRulesTest, ZOrderPropertiesSortStably)
{
    Velk::AppProps props;
    props.Set("ZOrder_GUI", -5);
    props.Set("ZOrder_TaskList", std::string("front"));
    // The properties are reached through a global pointer, so it must be reset below before props
    // goes out of scope.
    SetAppProps(&props);
    EXPECT_EQ(ZOrderOf("GUI"), -5);
    EXPECT_EQ(ZOrderOf("TaskList"), -1) << "not an integer";
    EXPECT_EQ(ZOrderOf("Beltpack"), -1) << "missing";
    SetAppProps(nullptr);

    Fw::Widget a, b, c, d;
    Fw::Widget* const wa = &a;
    Fw::Widget* const wb = &b;
    Fw::Widget* const wc = &c;
    Fw::Widget* const wd = &d;
    // a and d share -1, with a listed first, to show that equals keep their order.
    std::vector<ZOrderEntry> entries { { -1, wa, nullptr }, { 3, wb, nullptr }, { -5, wc, nullptr },
        { -1, wd, nullptr } };
    SortZOrder(entries);
    std::vector<Fw::Widget*> order;
    for (const ZOrderEntry& entry : entries)
        order.push_back(entry.widget);
    EXPECT_EQ(order, (std::vector<Fw::Widget*> { wc, wa, wd, wb }));
}

TEST(GameBoardRulesTest, TooltipsBreakAtBackslashNAndStayOnScreen)
{
    // The break is a backslash followed by the letter n, as typed in a text file. A break at the
    // end yields an empty last line.
    EXPECT_EQ(SplitTooltip("one\\ntwo\\n"), (std::vector<std::string> { "one", "two", "" }));
    EXPECT_EQ(SplitTooltip("line\nfeed"), (std::vector<std::string> { "line\nfeed" }))
        << "a real line feed stays";
    struct Case {
        Point anchor;
        int width, spacing;
        Point expected;
    };
    // In turn: unchanged; moved left so that 974 + 50 meets the edge at 1024; raised to x 0 and
    // one spacing from the top; held at 768; and a text wider than the screen, which starts at 0
    // and not at a negative x.
    const Case cases[] = {
        { { 100, 200 }, 50, 24, { 100, 200 } },
        { { 1000, 200 }, 50, 24, { 974, 200 } },
        { { -30, 5 }, 50, 24, { 0, 24 } },
        { { 10, 900 }, 50, 24, { 10, 768 } },
        { { 10, 100 }, 2000, 24, { 0, 100 } },
    };
    for (const Case& c : cases) {
        const Point at = PlaceTooltip(c.anchor, c.width, c.spacing);
        EXPECT_EQ(at.x, c.expected.x) << c.anchor.x << "," << c.anchor.y;
        EXPECT_EQ(at.y, c.expected.y) << c.anchor.x << "," << c.anchor.y;
    }
}

TEST(GameBoardRulesTest, VeilsFadeOverTheirLength)
{
    EXPECT_EQ(StartVeilAlpha(0.0f, 2.0f), 255);
    // Half of 255 is 127.5 and is cut to 127.
    EXPECT_EQ(StartVeilAlpha(1.0f, 2.0f), 127);
    EXPECT_EQ(StartVeilAlpha(2.0f, 2.0f), 0);
    // A quarter of 255 is 63.75 and 64 is expected, so this fade does not cut as the one above
    // does.
    EXPECT_EQ(ExitVeilAlpha(0.5f, 2.0f), 64);
    EXPECT_EQ(ExitVeilAlpha(2.0f, 2.0f), 255);
}

TEST(GameBoardRulesTest, HoveredBoxStaysInsideTheBoard)
{
    // Near the right edge the box's text starts 20 pixels plus its width inside.
    const Point right = PlaceHoveredBox(1020, 300, 200, 20, 1024, 768);
    EXPECT_EQ(right.x, 1024 - 200 - 20);
    EXPECT_EQ(right.y, 300 - 40 - 15);
    // The rule for y used above would give 0 - 40 - 15, which is -55 and off the board, so the box
    // is held at 20 on both axes.
    const Point corner = PlaceHoveredBox(0, 0, 200, 20, 1024, 768);
    EXPECT_EQ(corner.x, 20);
    EXPECT_EQ(corner.y, 35 - 15);
}

TEST(GameBoardRulesTest, ObjectPanelGoesBesideThePointerOrCentred)
{
    struct Case {
        const char* name;
        int x, y, w, h;
        Point expected;
    };
    // The panel goes 25 pixels beside the pointer and 50 below it: 100 + 25 and 100 + 50. At x 900
    // it would end at 1125, so it flips to 900 - 25 - 200 = 675. At y 600 it would end at 950, so
    // it goes up to 600 - 50 - 300 = 250. If neither side has room it is centred: (1024 - 600) / 2
    // = 212.
    const Case cases[] = {
        { "right and below", 100, 100, 200, 300, { 125, 150 } },
        { "left", 900, 100, 200, 300, { 675, 150 } },
        { "above near the bottom", 100, 600, 200, 300, { 125, 250 } },
        // Thirty states of 20 pixels do not fit beside a pointer in the middle of a wide panel.
        { "centred", 500, 700, 600, 620, { 212, 74 } },
    };
    for (const Case& c : cases) {
        const Point at = PlaceObjectPanel(c.x, c.y, c.w, c.h);
        EXPECT_EQ(at.x, c.expected.x) << c.name;
        EXPECT_EQ(at.y, c.expected.y) << c.name;
    }
}

TEST(GameBoardRulesTest, SoundInfoPressesStepThroughPagesThenKinds)
{
    int kind = 0;
    int page = 0;
    std::vector<int> kinds;
    for (int press = 0; press < 4; ++press) {
        // With a single page each press moves on to the next kind, and after kind 3 back to 0.
        NextSoundInfoPage(kind, page, 1);
        kinds.push_back(kind);
    }
    EXPECT_EQ(kinds, (std::vector<int> { 1, 2, 3, 0 }));

    kind = 2;
    page = 1;
    NextSoundInfoPage(kind, page, 3);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(page, 2);
    // From the last of three pages this press goes to kind 3 at page 0, and the next one to its
    // page 1.
    NextSoundInfoPage(kind, page, 3);
    NextSoundInfoPage(kind, page, 3);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(page, 1);
}

TEST(GameBoardRulesTest, StatisticsFillColumnsThenPages)
{
    // Lines 20 pixels apart from 16 down: 37 fit a column before one would end below 767. Lines
    // of 1 to 7 characters at 60 pixels each make 420-pixel columns 30 apart: two to a page.
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += (i ? "\n" : "") + std::string(static_cast<std::size_t>(i % 7 + 1), 'x');
    // Stands in for a font, with 60 pixels to a character.
    const auto measure = [](const std::string& line) { return static_cast<int>(line.size()) * 60; };
    const std::vector<TextPage> pages = LayOutColumns(text, 16, 20, 30, measure);
    // The 100 lines split into 37, 37 and 26. A third column would start at 900 and end at 1320,
    // past the screen, so it opens the second page at x 0.
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].size(), 2u);
    ASSERT_EQ(pages[1].size(), 1u);
    EXPECT_EQ(pages[0][1].x, 450);
    EXPECT_EQ(pages[1][0].x, 0);
    const auto lines = [](const TextColumn& column) {
        // The last line has no line feed behind it, hence the one added.
        return static_cast<int>(std::count(column.text.begin(), column.text.end(), '\n')) + 1;
    };
    EXPECT_EQ(lines(pages[0][0]), 37);
    EXPECT_EQ(lines(pages[0][1]), 37);
    EXPECT_EQ(lines(pages[1][0]), 26);
    EXPECT_EQ(pages[0][0].width, 420);
}

} // namespace
