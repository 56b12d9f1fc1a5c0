/*
 * Helpers through which the front-end screens fetch pictures, fonts, texts and colours, and from
 * which they build captions, menu buttons and fault reports. The lookups tolerate a missing
 * application or text table by returning null or a fallback, and the builders are put together
 * from those lookups. Callers therefore have to test pictures and fonts before using them.
 */
#include "game/FrontEnd/FrontEndParts.h"

#include "game/App/GameTexts.h"
#include "game/Dialogues/TextInImageManager.h"
#include "game/FrontEnd/CreateGameButton.h"
#include "game/InLevel/CCheckbox.h"
#include "game/InLevel/PSButtonWidget.h"
#include "game/Misc/GameHelpers.h"
#include "velk/core/Debug.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/resources/ResourceManager.h"

#include <set>

namespace {

Fw::ResourceManager* FrontEndResourceManager()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    return app != nullptr ? app->GetResourceManager() : nullptr;
}

} // namespace

Fw::ImagePtr FrontImage(const std::string& id)
{
    Fw::ResourceManager* resources = FrontEndResourceManager();
    Fw::ImagePtr image = resources != nullptr ? resources->GetImage(id) : nullptr;
    static std::set<std::string> reported;
    // insert comes last on purpose: an id is recorded only when a manager was there and had no
    // picture for it. A lookup made too early thus does not use up the one log line of that id.
    if (!image && resources != nullptr && reported.insert(id).second) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "Front end: image resource not found: " << id << '\n';
    }
    return image;
}

Fw::Font* FrontFont(const std::string& id)
{
    Fw::ResourceManager* resources = FrontEndResourceManager();
    return resources != nullptr ? resources->GetFont(id) : nullptr;
}

std::string FrontText(const std::string& key)
{
    GameTexts* texts = GameTexts::Get();
    // Without the text table the key itself is returned, so a label is still given something to
    // show.
    return texts != nullptr ? texts->CommonText(key) : key;
}

Tesk::Color FrontColor(std::string_view property)
{
    Tesk::Color color;
    GetPropColor(property, color, Tesk::Color::White);
    return color;
}

Fw::ImagePtr RenderCaption(const std::string& key, const std::string& fontId, std::string_view colorProperty)
{
    GameTexts* texts = GameTexts::Get();
    const std::shared_ptr<TextInImageManager> maker
        = texts != nullptr ? texts->GetTextInImageManager() : nullptr;
    // The font is looked up only to see that it exists; the maker is given its id.
    if (!maker || FrontFont(fontId) == nullptr)
        return nullptr;
    return maker->RenderText(
        0, FrontText(key), true, fontId, FrontColor(colorProperty), "", 0, TextBoxCentred);
}

PSButtonWidget* CreateMenuButton(int id, const std::string& labelKey, const std::string& prefix, float x,
    float y, Fw::ButtonListener* listener, const std::string& fontId, bool disabledLook)
{
    PSButtonWidget* button
        = CreateLabelledGameButton(id, "", prefix, prefix + "_HOVER", x, y, listener, "", true, nullptr);
    button->mDownImage = FrontImage(prefix + "_ON");
    if (disabledLook) {
        // Looked up only on request, so an image set without a disabled picture causes no log
        // line.
        button->mDisabledImage = FrontImage(prefix + "_DIS");
        button->mDisabledColor = Tesk::Color(0, 0, 0, 100);
    }
    button->SetFont(FrontFont(fontId));
    const Tesk::Color label = FrontColor("GUI_FontColor");
    button->SetColor(Fw::ButtonWidget::ColorCaption, label);
    // The same colour as the normal caption, so the label does not change under the mouse.
    button->SetColor(Fw::ButtonWidget::ColorCaptionHover, label);
    button->mLabelAlign = 0;
    button->mLabel = FrontText(labelKey);
    return button;
}

void IndentCheckboxText(CCheckbox& box)
{
    constexpr int kTextMargin = 12;
    if (!box.mFont)
        return;
    // Reads the height of the box, so the bounds must be set before this is called.
    box.mTextX = kTextMargin;
    // Our fonts have no top margin above their ascent.
    box.mTextY = (box.mHeight - box.mFont->mHeight) / 2 + box.mFont->mAscent;
}

Tesk::Color DimmedLabelColor(const Tesk::Color& color)
{
    // Multiplies before dividing, as 9 / 20 alone would be 0 in integers; an alpha of 255 becomes
    // 114.
    return Tesk::Color(color.r, color.g, color.b, color.a * 9 / 20);
}

void ReportFrontEndFault(const char* file, int line, std::string_view message)
{
    // File and line are the caller's, so the trace points to the screen and not to this helper.
    Debug::TraceScope trace(file, line);
    Debug::GetTraceStream() << message;
    Debug::MsgBox("DBG_MSGBOX", "", false);
}
