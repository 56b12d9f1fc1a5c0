#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace Fw {
class Widget;
class WidgetContainer;
} // namespace Fw

// The in-level screen's decisions that depend on a handful of facts only, kept apart from the
// widgets so that each rule can be read and checked on its own.
namespace GameBoardRules {

// Cursor indices of the application's cursor table.
enum Cursor : int { kArrow = 0, kHand = 1, kCarrying = 2, kNoCursor = 11, kJumpISpy = 18 };

// What the cursor choice looks at, gathered by the board every step.
struct CursorFacts {
    bool itemCarried = false;
    bool itemHovered = false;
    int diaryCursor = -1; // the shown diary's request, -1 none (or no diary shown)
    bool locationModal = false;
    bool mouseOverOpenPanel = false; // over the back-to-level panel resting fully slid in
    bool locationMissingOrPaused = false;
    bool dialogUnderMouse = false;
    bool visualModeHidesCursor = false;
    int levelCursor = -1; // the active level's request, -1 none
};

// The first rule that applies: carried item, hovered item, diary, modal location, open panel,
// absent or paused location, dialog text box (hidden by a visual mode that hides the cursor), and
// otherwise the level's request (the arrow when it asks for none).
int ChooseCursor(const CursorFacts& facts);

// One widget of the board's ordered children.
struct ZOrderEntry {
    int z = -1;
    Fw::Widget* widget = nullptr;
    Fw::WidgetContainer* parent = nullptr;
};

// Sorted by ascending z; entries of equal z keep their order.
void SortZOrder(std::vector<ZOrderEntry>& entries);

// The "ZOrder_" + name property as an integer, -1 when missing or not an integer.
int ZOrderOf(const std::string& name);

// The black veils' alpha: the start veil clears as time runs to length, the exit veil darkens.
int StartVeilAlpha(float time, float length);
int ExitVeilAlpha(float time, float length);

// A tooltip text cut into lines at each two-character sequence backslash-n (empty pieces kept).
std::vector<std::string> SplitTooltip(const std::string& text);

// The top-left of a tooltip block whose widest line is width pixels, at anchor: kept within the
// 1024 x 768 screen; y at least one line spacing down.
struct Point {
    int x = 0;
    int y = 0;
};
Point PlaceTooltip(Point anchor, int width, int lineSpacing);

// The developer hovered-thing box: the text's position for a text width w and line spacing s
// around the pointer (mx, my) on a board of that size.
Point PlaceHoveredBox(int mx, int my, int w, int s, int boardWidth, int boardHeight);

// Developer object panel placement: the panel's top-left for a panel of that size near the pointer
// (x, y): right of it when it fits, else left, else centred; below when it fits, else above.
Point PlaceObjectPanel(int x, int y, int width, int height);

// Developer sound statistics: one consumed press shows the next page of the current kind, or,
// past its last page (or from kind 0), the first page of the next kind (0 -> 1 -> 2 -> 3 -> 0).
void NextSoundInfoPage(int& kind, int& page, int pageCount);

// A column of the sound statistics: its left edge, its widest line and its text.
struct TextColumn {
    int x = 0;
    int width = 0;
    std::string text;
};
using TextPage = std::vector<TextColumn>;
// The lines of text (cut at line feeds) in columns down a 768-pixel screen, the first line at top,
// spacing apart; columns gap pixels apart; a column that would pass the 1024-pixel width opens the
// next page. measure gives a line's width.
template <class Measure>
std::vector<TextPage> LayOutColumns(
    const std::string& text, int top, int spacing, int gap, Measure&& measure);

} // namespace GameBoardRules

template <class Measure>
std::vector<GameBoardRules::TextPage> GameBoardRules::LayOutColumns(
    const std::string& text, int top, int spacing, int gap, Measure&& measure)
{
    std::vector<TextPage> pages(1);
    TextColumn column;
    int y = top;
    bool lines = false;
    const auto finish = [&] {
        if (column.x + column.width + gap > 1024 && !pages.back().empty()) {
            pages.emplace_back();
            column.x = 0;
        }
        const int next = column.x + column.width + gap;
        pages.back().push_back(std::move(column));
        column = TextColumn { next, 0, {} };
        y = top;
        lines = false;
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (lines && y + spacing > 767)
            finish();
        column.text += (lines ? "\n" : "") + line;
        column.width = std::max(column.width, measure(line));
        lines = true;
        y += spacing;
        start = end + 1;
    }
    finish();
    return pages;
}
