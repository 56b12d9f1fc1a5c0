#include "platform/sdl/X11BoxText.h"

#include "platform/sdl/BoxTextLayout.h"

// After the platform's own headers: Xlib defines macros (None, Bool) that those use as names.
#include <X11/Xlib.h>

#include <clocale>
#include <string_view>

namespace Plat {
namespace {

// SDL's X11 box draws its text in this font set, in the user's locale, and breaks lines only at
// the text's own line breaks. The text is measured in the same font, so that a line is exactly as
// wide as the box will draw it: a character count would have to assume the widest glyph of
// whatever font the pattern finds and would break most texts far too early.
constexpr const char* kBoxFontSet = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";

// The box adds a margin of one line height on each side of the text, and above and below it blank
// rows and the row of buttons: at most six line heights. A quarter of the screen stays
// free around the box, for a window manager's frame and so that the box reads as a box.
constexpr int kBoxRowsBesideText = 6;

int ScreenShare(int size)
{
    return size * 3 / 4;
}

// Sets the user's locale, as SDL's box does while it draws, and puts the previous one back.
class UserLocale {
public:
    UserLocale()
    {
        if (const char* current = std::setlocale(LC_ALL, nullptr))
            mPrevious = current;
        std::setlocale(LC_ALL, "");
    }
    ~UserLocale()
    {
        if (!mPrevious.empty())
            std::setlocale(LC_ALL, mPrevious.c_str());
    }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

private:
    std::string mPrevious;
};

} // namespace

std::string FitBoxTextToScreen(const std::string& text)
{
    const UserLocale locale;
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return text;
    char** missing = nullptr;
    int missingCount = 0;
    char* defaultString = nullptr;
    XFontSet fonts = XCreateFontSet(display, kBoxFontSet, &missing, &missingCount, &defaultString);
    if (missing != nullptr)
        XFreeStringList(missing);
    std::string fitted = text;
    if (fonts != nullptr) {
        const int screen = DefaultScreen(display);
        const BoxTextWidth width = [fonts](std::string_view piece) {
            return Xutf8TextEscapement(fonts, piece.data(), static_cast<int>(piece.size()));
        };
        // SDL's box sets its lines two pixels further apart than the font's height.
        const int lineHeight = XExtentsOfFontSet(fonts)->max_logical_extent.height + 2;
        const int maxLines = ScreenShare(DisplayHeight(display, screen)) / lineHeight - kBoxRowsBesideText;
        const int maxWidth = ScreenShare(DisplayWidth(display, screen)) - 2 * lineHeight;
        fitted = KeepBoxLines(WrapBoxText(text, maxWidth, width), maxLines);
        XFreeFontSet(display, fonts);
    }
    XCloseDisplay(display);
    return fitted;
}

} // namespace Plat
