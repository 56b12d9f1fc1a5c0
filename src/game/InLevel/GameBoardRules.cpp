/*
 * Turns plain numbers and flags into cursor choices, child order, veil strengths, tooltip lines
 * and positions for the in-level screen. Apart from ZOrderOf, which reads the application's
 * properties, the functions depend on their arguments alone, so they can be called in any order.
 */
#include "game/InLevel/GameBoardRules.h"

#include "velk/_tesk/properties/AppProps.h"

#include <algorithm>
#include <cmath>

namespace GameBoardRules {

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// clamp(lo, value, hi) with lo winning when the range is empty, as the screen rules want.
int ClampLow(int lo, int value, int hi)
{
    return std::max(lo, std::min(value, hi));
}

} // namespace

int ChooseCursor(const CursorFacts& facts)
{
    if (facts.itemCarried)
        return kCarrying;
    if (facts.itemHovered)
        return kHand;
    if (facts.diaryCursor != -1)
        return facts.diaryCursor;
    if (facts.locationModal)
        return kArrow;
    if (facts.mouseOverOpenPanel)
        return kJumpISpy;
    if (facts.locationMissingOrPaused)
        return kArrow;
    if (facts.dialogUnderMouse)
        return facts.visualModeHidesCursor ? kNoCursor : kArrow;
    return facts.levelCursor == -1 ? kArrow : facts.levelCursor;
}

void SortZOrder(std::vector<ZOrderEntry>& entries)
{
    std::stable_sort(
        entries.begin(), entries.end(), [](const ZOrderEntry& a, const ZOrderEntry& b) { return a.z < b.z; });
}

int ZOrderOf(const std::string& name)
{
    const Velk::AppProps* props = GetAppProps();
    return props != nullptr ? props->Get<int>("ZOrder_" + name, -1) : -1;
}

// At time 0.25 of length 1 the share is 63.75, rounded to 64, which leaves 191. A length of 0
// means that this veil is gone at once, while the exit veil is black at once.
int StartVeilAlpha(float time, float length)
{
    if (length <= 0.0f)
        return 0;
    return 255 - static_cast<int>(std::lround(time / length * 255.0f));
}

int ExitVeilAlpha(float time, float length)
{
    if (length <= 0.0f)
        return 255;
    return static_cast<int>(std::lround(time / length * 255.0f));
}

std::vector<std::string> SplitTooltip(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", start)) {
        lines.push_back(text.substr(start, at - start));
        // Skips both characters of the separator; two in a row give an empty line, and an empty
        // text gives one empty line.
        start = at + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

Point PlaceTooltip(Point anchor, int width, int lineSpacing)
{
    return { ClampLow(0, anchor.x, kScreenWidth - width), ClampLow(lineSpacing, anchor.y, kScreenHeight) };
}

Point PlaceHoveredBox(int mx, int my, int w, int s, int boardWidth, int boardHeight)
{
    Point at;
    at.x = ClampLow(20, mx - w / 2, boardWidth - w - 20);
    at.y = ClampLow(s + 15, my - 2 * s, boardHeight - 20);
    // Pointer (500, 400), w 100 and s 20 on a 1024 x 768 board: x is 450, y is 360 and then goes
    // 15 up to 345.
    at.y -= (s / 4) * 3;
    return at;
}

Point PlaceObjectPanel(int x, int y, int width, int height)
{
    Point at;
    const bool fitsRight = width + x + 25 < kScreenWidth;
    const bool fitsLeft = x - width - 25 > 0;
    // With x 900 and width 150 the right side would end at 1075, so the panel goes left to 725.
    if (!fitsRight && !fitsLeft)
        return { (kScreenWidth - width) / 2, (kScreenHeight - height) / 2 };
    at.x = fitsRight ? x + 25 : x - width - 25;
    at.y = height + y + 50 < kScreenHeight ? y + 50 : y - height - 50;
    return at;
}

void NextSoundInfoPage(int& kind, int& page, int pageCount)
{
    ++page;
    // Page 2 of 2 steps to 3, which wraps to page 1 of the next kind.
    if (page > pageCount || kind == 0) {
        kind = (kind + 1) % 4;
        page = 1;
    }
}

} // namespace GameBoardRules
