/*
 * Measures one line of text, sizes the widget round it, and later draws it centred in that box in
 * one font and colour.
 */
#include "game/FrontEnd/StringWidget.h"

#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"

namespace {

// A missing font measures as 0, so the constructor still gets a 10 by 10 box.
int TextWidth(Fw::Font* font, const std::string& text)
{
    return font != nullptr ? font->StringWidth(text.c_str(), int(text.size()), 0) : 0;
}

} // namespace

StringWidget::StringWidget(int x, int y, const std::string& text, Fw::Font* font, const Tesk::Color& color)
    : mText(text)
    , mFont(font)
    , mColor(color)
{
    const int width = TextWidth(font, text) + 10;
    const int height = (font != nullptr ? font->mHeight + font->mVertPadding : 0) + 10;
    // For a text 90 wide and x = 200, the width is 100 and the left edge 150.
    SetBounds(x - width / 2, y - height / 2, width, height);
}

void StringWidget::Draw(Graphics& g)
{
    if (!mDisabled || mFont == nullptr)
        return;
    const int top = mFont->mAscent + mFont->mVertPadding;
    g.SetFont(mFont);
    g.SetColor(mColor);
    DrawString(g, mText.c_str(), float((mWidth - TextWidth(mFont, mText)) / 2),
        float((top - top / 6 + mHeight - 1) / 2));
}
