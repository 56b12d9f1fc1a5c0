#pragma once

#include "game/Dialogues/InfoWindowCreator.h"
#include "velk/core/Color.h"
#include "velk/framework/image/Image.h"

#include <array>
#include <string>

namespace Fw {
class ResourceManager;
}

// The application's maker of text boxes: the dialogs and the front end turn a text into one framed
// image through it. It holds two frames of the resource manager's images: the dialog frame
// ("IMAGE_DIALOG_BORDER_LT" ... "_RB") and the text frame ("IMAGE_GUI_TEXT_BORDER_LT" ... "_RB").
//
// Made once on the start-up loading thread, used on the main thread afterwards; the resource
// manager must outlive it.
class TextInImageManager {
public:
    // The frame set that RenderText's set index 1 picks; any other index picks the dialog frame.
    static constexpr int kTextFrame = 1;
    // The font of every speech of the dialogs.
    static constexpr const char* kDialogFont = "FONT_DIALOG";

    // Looks up the 18 frame images and the dialog font; throws Fw::ResourceManagerException
    // ("Image resource not found: <id>", "Font resource not found: <id>") when one is missing, so
    // that the start-up fails naming it rather than the first dialog.
    explicit TextInImageManager(Fw::ResourceManager& resources);

    // A new box of text in color, in the frame that setIndex picks, with the font fontId and the
    // picture at picturePath (none when empty or not an image) under the text; see
    // CreateTextBoxImage.
    Fw::ImagePtr RenderText(int setIndex, std::string text, bool unescape, const std::string& fontId,
        const Tesk::Color& color, const std::string& picturePath, float width, int alignment);

    // The frame that setIndex picks.
    TextBoxBorders GetBorders(int setIndex) const;

private:
    Fw::ResourceManager& mResources;
    std::array<Fw::ImagePtr, 9> mDialogFrame;
    std::array<Fw::ImagePtr, 9> mTextFrame;
};

// The nine image ids of a frame: prefix + "LT", "CT", "RT", "LC", "CC", "RC", "LB", "CB", "RB".
std::array<std::string, 9> BorderImageIds(const std::string& prefix);

// A new box of text in the frame borders: the text's two-character "\n" sequences become line
// breaks when unescape is set; the text is wrapped to width unless it is 0 and placed by alignment
// (InfoWindowCreator). Null when resources does not have fontId: the log names the id, and the
// screen that asked goes on without the box.
Fw::ImagePtr CreateTextBoxImage(Fw::ResourceManager& resources, const TextBoxBorders& borders,
    std::string text, bool unescape, const std::string& fontId, const Tesk::Color& color,
    const std::string& picturePath, float width, int alignment);
