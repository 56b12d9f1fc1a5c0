/*
 * Draws a tooltip in one pass: the text is split into lines, the widest line is measured,
 * GameBoardRules places the block, and the plate is filled before the lines go over it. Colour and
 * anchor are looked up by property name on each call, so nothing is kept between calls. The font
 * and colour that the Graphics held are put back at the end.
 */
#include "game/InLevel/Tooltip.h"

#include "game/InLevel/GameBoardRules.h"
#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>

namespace {

// Room round the text on its plate, in pixels.
constexpr int kPlatePadding = 5;

// A plate under the text that sets it off from whatever lies below (the scene, the HUD's labels,
// a dialog's text): dark under light text, light under dark text.
Tesk::Color PlateColour(const Tesk::Color& text)
{
    // The weights add up to 1000, so the result stays on the scale of the channels: yellow (255,
    // 255, 0) gives 225 and a dark plate, black gives 0 and a light one.
    const int brightness = (text.r * 299 + text.g * 587 + text.b * 114) / 1000;
    return brightness >= 128 ? Tesk::Color(24, 16, 10, 190) : Tesk::Color(248, 240, 224, 210);
}

} // namespace

void DrawTooltip(Graphics& g, Fw::Font* font, const std::string& text, float dx, float dy)
{
    if (font == nullptr)
        return;
    Tesk::Color colour;
    GetPropColor("GUI_TooltipColor", colour, Tesk::Color(0, 0, 0, 255));
    Fw::TPoint<int> anchor { 0, 0 };
    if (const Velk::AppProps* props = GetAppProps())
        anchor = props->Get<Fw::TPoint<int>>("GUI_TooltipPos", anchor);
    const std::vector<std::string> lines = GameBoardRules::SplitTooltip(text);
    int width = 0;
    for (const std::string& line : lines)
        width = std::max(width, font->StringWidth(line.c_str(), static_cast<int>(line.size()), 0));
    const int spacing = font->mHeight + font->mLineSpacing;
    const GameBoardRules::Point at = GameBoardRules::PlaceTooltip(
        { anchor.mX + static_cast<int>(dx), anchor.mY + static_cast<int>(dy) }, width, spacing);
    Fw::Font* previousFont = g.GetFont();
    const Tesk::Color previousColour = g.GetColor();
    // at.y is the baseline of the first line, hence the ascent taken off. With height 20, ascent
    // 15, spacing 22 and two lines at y 100, the text runs from 85 to 127.
    const int top = at.y - font->mAscent;
    const int bottom = at.y + static_cast<int>(lines.size() - 1) * spacing + font->mHeight - font->mAscent;
    g.SetColor(PlateColour(colour));
    g.FillRect(at.x - kPlatePadding, top - kPlatePadding, width + 2 * kPlatePadding,
        bottom - top + 2 * kPlatePadding);
    g.SetFont(font);
    g.SetColor(colour);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DrawString(g, lines[i].c_str(), static_cast<int>(lines[i].size()), static_cast<float>(at.x),
            static_cast<float>(at.y + static_cast<int>(i) * spacing));
    }
    g.SetFont(previousFont);
    g.SetColor(previousColour);
}
