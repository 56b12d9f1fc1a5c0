/*
 * Turns text into framed box images. The manager looks up both frames once, when it is made, and
 * holds their images; each RenderText then lends one frame to CreateTextBoxImage, which sets up an
 * InfoWindowCreator for that single box. A missing frame image or dialog font throws from the
 * constructor, whereas a font missing for a single box is traced and gives a null image.
 */
#include "game/Dialogues/TextInImageManager.h"

#include "game/Dialogues/ColoredText.h"
#include "velk/core/Debug.h"
#include "velk/framework/resources/ResourceManager.h"

#include <utility>

namespace {

std::array<Fw::ImagePtr, 9> LookUpFrame(Fw::ResourceManager& resources, const std::string& prefix)
{
    std::array<Fw::ImagePtr, 9> frame;
    const std::array<std::string, 9> ids = BorderImageIds(prefix);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        frame[i] = resources.GetImageOrThrow(ids[i]);
    }
    return frame;
}

} // namespace

std::array<std::string, 9> BorderImageIds(const std::string& prefix)
{
    // The order must match BorderPiece, because the frame arrays built from these names are
    // indexed by it.
    return { prefix + "LT", prefix + "CT", prefix + "RT", prefix + "LC", prefix + "CC", prefix + "RC",
        prefix + "LB", prefix + "CB", prefix + "RB" };
}

TextInImageManager::TextInImageManager(Fw::ResourceManager& resources)
    : mResources(resources)
    , mDialogFrame(LookUpFrame(resources, "IMAGE_DIALOG_BORDER_"))
    , mTextFrame(LookUpFrame(resources, "IMAGE_GUI_TEXT_BORDER_"))
{
    // The result is not kept; the call is made so that a missing font shows up at construction.
    resources.GetFontOrThrow(kDialogFont);
}

TextBoxBorders TextInImageManager::GetBorders(int setIndex) const
{
    // Any index other than kTextFrame selects the dialog frame. The pointers returned are borrowed
    // from the manager's arrays and must not outlive them.
    const std::array<Fw::ImagePtr, 9>& frame = setIndex == kTextFrame ? mTextFrame : mDialogFrame;
    TextBoxBorders borders {};
    for (std::size_t i = 0; i < frame.size(); ++i) {
        borders[i] = frame[i].get();
    }
    return borders;
}

Fw::ImagePtr TextInImageManager::RenderText(int setIndex, std::string text, bool unescape,
    const std::string& fontId, const Tesk::Color& color, const std::string& picturePath, float width,
    int alignment)
{
    return CreateTextBoxImage(mResources, GetBorders(setIndex), std::move(text), unescape, fontId, color,
        picturePath, width, alignment);
}

Fw::ImagePtr CreateTextBoxImage(Fw::ResourceManager& resources, const TextBoxBorders& borders,
    std::string text, bool unescape, const std::string& fontId, const Tesk::Color& color,
    const std::string& picturePath, float width, int alignment)
{
    InfoWindowCreator creator;
    creator.SetBorders(borders);
    if (unescape) {
        // This has to come before rendering, which breaks lines at real newline bytes.
        UnescapeNewlines(text);
    }
    try {
        creator.SetFont(resources, fontId);
    } catch (const Fw::ResourceManagerException& error) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "Text box not made: " << error.mText << '\n';
        return nullptr;
    }
    return creator.CreateImage(text, color, picturePath, width, alignment);
}
