/*
 * Centres a picture on a point by sizing the widget to it; with no picture the bounds are empty
 * and drawing stops early.
 */
#include "game/FrontEnd/MenuPanel.h"

#include "game/FrontEnd/FrontEndParts.h"
#include "velk/framework/render/Graphics.h"

MenuPanel::MenuPanel(const std::string& imageId, int x, int y)
    : mImage(FrontImage(imageId))
{
    const int w = mImage ? mImage->GetWidth() : 0;
    const int h = mImage ? mImage->GetHeight() : 0;
    SetBounds(x - w / 2, y - h / 2, w, h);
}

void MenuPanel::Draw(Graphics& g)
{
    if (!mImage)
        return;
    g.SetColor(Tesk::Color::White);
    g.DrawImage(mImage.get(), 0, 0);
}
