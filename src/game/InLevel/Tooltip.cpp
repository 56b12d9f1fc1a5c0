#include "game/InLevel/Tooltip.h"

#include "game/InLevel/GameBoardRules.h"
#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>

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
    g.SetFont(font);
    g.SetColor(colour);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DrawString(g, lines[i].c_str(), static_cast<int>(lines[i].size()), static_cast<float>(at.x),
            static_cast<float>(at.y + static_cast<int>(i) * spacing));
    }
    g.SetFont(previousFont);
    g.SetColor(previousColour);
}
