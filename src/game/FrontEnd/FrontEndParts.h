#pragma once

#include "velk/core/Color.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/image/Image.h"

#include <string>
#include <string_view>

class CCheckbox;
class PSButtonWidget;

namespace Fw {
class ButtonListener;
}

// What every front-end screen takes from the application: images, fonts and the texts of the
// string table "STR_COMMON" by id, colours from the application properties, caption images made by
// the text-box maker, and the plain menu buttons. Without the application (or before the group
// "Game" has loaded) images, fonts and captions are none; a missing text shows the string table's
// own not-found text. Main thread only.

// The image of that id, or none (logged once per id).
Fw::ImagePtr FrontImage(const std::string& id);
// The font of that id, or none.
Fw::Font* FrontFont(const std::string& id);
// The "STR_COMMON" text of that key.
std::string FrontText(const std::string& key);
// The colour property of that name; white when it is not set.
Tesk::Color FrontColor(std::string_view property);

// A caption box: the text of key in the dialog frame, line breaks written as "\n" unescaped, in
// the font and the colour of the colour property, not wrapped, lines centred. None when the
// application has no text-box maker or the font is missing.
Fw::ImagePtr RenderCaption(const std::string& key, const std::string& fontId, std::string_view colorProperty);

// A plain game button of the front end's button images (prefix "IMAGE_BUTTON_MINI",
// "IMAGE_BUTTON_MIDLE" or "IMAGE_BUTTON_BIG"): prefix and prefix + "_HOVER" as normal and hover
// image, prefix + "_ON" pressed, the disabled image prefix + "_DIS" with a tint of black at alpha
// 100 when disabledLook is set, centred on (x, y), with the label of labelKey in the font fontId
// and the label colours of "GUI_FontColor", centred.
PSButtonWidget* CreateMenuButton(int id, const std::string& labelKey, const std::string& prefix, float x,
    float y, Fw::ButtonListener* listener, const std::string& fontId, bool disabledLook);

// A menu check box's label moved in from the left edge of its picture by a margin, centred on its
// height in the box's font (the check box itself would write it on the picture's edge).
void IndentCheckboxText(CCheckbox& box);
// The look of a label that cannot be used now: its own colour, faded, so that it still reads on
// the dark boards the labels stand on.
Tesk::Color DimmedLabelColor(const Tesk::Color& color);

// The engine diagnostic of a front-end screen: a trace line naming the source file and the
// "DBG_MSGBOX" report with message.
void ReportFrontEndFault(const char* file, int line, std::string_view message);
