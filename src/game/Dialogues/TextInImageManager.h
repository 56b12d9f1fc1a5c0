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

    // Looks up the 18 frame images; throws Fw::ResourceManagerException ("Image resource not
    // found: <id>") when one is missing.
    explicit TextInImageManager(Fw::ResourceManager& resources);

    // A new box of text in color, in the frame that setIndex picks, with the font fontId and the
    // picture at picturePath (none when empty or not an image) under the text; see
    // CreateTextBoxImage. Throws Fw::ResourceManagerException when the font id is unknown.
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
// (InfoWindowCreator). Throws Fw::ResourceManagerException ("Font resource not found: <id>") when
// resources does not have fontId.
Fw::ImagePtr CreateTextBoxImage(Fw::ResourceManager& resources, const TextBoxBorders& borders,
    std::string text, bool unescape, const std::string& fontId, const Tesk::Color& color,
    const std::string& picturePath, float width, int alignment);
