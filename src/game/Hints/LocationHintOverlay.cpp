// The developer overlay of the location's hint states.

#include "game/Hints/LocationHint.h"
#include "game/InLevel/WidgetResources.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/render/Graphics.h"

namespace {

// Alpha 150 of 255 leaves about 41 percent of the scene visible under normal blending.
const Tesk::Color kShade { 0, 0, 0, 150 };
constexpr float kLeft = 15.0f;
constexpr float kObjectsLeft = 512.0f;
constexpr float kListTop = 70.0f;
constexpr float kLastHintTop = 200.0f;

void Text(Graphics& g, const std::string& text, float x, float y)
{
    DrawString(g, text.c_str(), static_cast<int>(text.size()), x, y);
}

} // namespace

// The font is looked up again on each call, and a null result is passed on as it is.
void LocationHint::DrawDebugInfo(Graphics& g) const
{
    DrawDebugInfo(g, FindWidgetFont("FONT_DEVELOP_TEXT_12"));
}

void LocationHint::DrawDebugInfo(Graphics& g, Fw::Font* font) const
{
    // This check comes before the shade, so outside developer mode nothing at all is drawn.
    if (!Velk::gDeveloperMode.load()) {
        return;
    }
    g.SetColor(kShade);
    g.FillRect(0, 0, 1024, 1024);
    if (font == nullptr) {
        return;
    }
    g.SetColor(Tesk::Color::White);
    g.SetFont(font);
    // A font of height 12 with spacing 3 steps 15 pixels, putting the third dialog at y = 70 + 30
    // = 100.
    const float line = static_cast<float>(font->mHeight + font->mLineSpacing);
    if (mCurrent != nullptr) {
        Text(g, "Hint state: name = '" + mCurrent->name + "'", kLeft, 15.0f);
        Text(g, "Dialogs ", kLeft, 50.0f);
        Text(g, "Objects: ", kObjectsLeft, 50.0f);
        float y = kListTop;
        for (const std::string& dialog : mCurrent->dialogs) {
            Text(g, dialog, kLeft, y);
            y += line;
        }
        // Back to the top, so that both columns start level whatever the number of dialogs.
        y = kListTop;
        for (const std::string& object : mCurrent->objects) {
            Text(g, object, kObjectsLeft, y);
            y += line;
        }
    }
    // Outside the state check: the last hint's names appear even when there is no current state.
    for (std::size_t i = 0; i < mLastSuccessHint.size(); ++i) {
        Text(
            g, "LastSuccessHint: " + mLastSuccessHint[i], kLeft, kLastHintTop + static_cast<float>(i) * line);
    }
}
