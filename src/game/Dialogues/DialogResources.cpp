/*
 * Fills a table of callables through which the dialogs reach the application's text boxes, scenes,
 * particle definitions, images and strings. The callables capture nothing and look the application
 * up again at each call, so the table may be built before the resource manager exists. When a
 * service is absent, boxes and particle definitions come back null and texts come back unchanged.
 * A text on its way to a box passes through resolveText, which relies on ResolveString and then
 * turns escaped newlines into line breaks.
 */
#include "game/Dialogues/DialogResources.h"

#include "game/App/GameTexts.h"
#include "game/Dialogues/ColoredText.h"
#include "game/Dialogues/DialogDescription.h"
#include "game/Dialogues/TextInImageManager.h"
#include "game/ME/LoadSceneObject.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/core/Debug.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/MemoryImage.h"

namespace GameDialog {

namespace {

// Null both without an application and when its resource manager is of another class, so callers
// need one check for both cases.
Tesk::ResourceManager* AppResources()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    return app != nullptr ? dynamic_cast<Tesk::ResourceManager*>(app->GetResourceManager()) : nullptr;
}

// Both the text services and the resource manager must be there, whichever frame is asked for;
// otherwise there is no box.
Fw::ImagePtr MakeAppBox(const DialogText& text, int borderType)
{
    GameTexts* texts = GameTexts::Get();
    Tesk::ResourceManager* resources = AppResources();
    std::shared_ptr<TextInImageManager> boxes = texts != nullptr ? texts->GetTextInImageManager() : nullptr;
    if (boxes == nullptr || resources == nullptr)
        return nullptr;
    if (borderType != 1) {
        return boxes->RenderText(TextInImageManager::kTextFrame, text.text, false,
            TextInImageManager::kDialogFont, text.color, text.picture, text.windowWidth, text.alignment);
    }
    TextBoxBorders borders {};
    const std::array<std::string, 9> ids = BorderImageIds("IMAGE_DIALOG_BORDER2_");
    // Borders holds bare pointers, so these references keep the nine images alive until
    // CreateTextBoxImage has returned.
    std::array<Fw::ImagePtr, 9> held;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        held[i] = resources->GetImage(ids[i]);
        borders[i] = held[i].get();
    }
    return CreateTextBoxImage(*resources, borders, text.text, false, TextInImageManager::kDialogFont,
        text.color, text.picture, text.windowWidth, text.alignment);
}

Fw::ImagePtr LoadOwnImage(const std::string& path)
{
    ImageLib::ImageBits bits;
    // An image of zero width counts as a failed load. Only a file that does not exist is reported
    // here; one that exists but fails to load just gives null.
    if (!ImageLib::LoadImageWithAlpha(bits, path, false, "!") || bits.GetWidth() <= 0) {
        if (!ImageLib::ImageFileExists(path))
            ImageLib::ReportMissing(path);
        return nullptr;
    }
    Velk::RenderImageFactory* factory = Velk::RenderImageFactory::Instance();
    Fw::ImagePtr image = factory != nullptr ? factory->CreateImage() : Fw::ImagePtr(new Fw::MemoryImage);
    image->mFlags |= Fw::Image::FlagA8R8G8B8;
    image->SetBits(bits.LockBits(true), bits.GetWidth(), bits.GetHeight(), true);
    return image;
}

} // namespace

DialogResources AppDialogResources()
{
    DialogResources resources;
    resources.makeBox = MakeAppBox;
    resources.loadScene = [](const std::string& path) {
        Tesk::SGxNodePtr scene;
        Tesk::ResourceManager* manager = AppResources();
        LoadSceneObject(scene, path, manager != nullptr ? manager->GetResMap() : nullptr);
        return scene;
    };
    resources.findParticles = [](const std::string& id) -> const Tesk::particle_system_definition* {
        Tesk::ResourceManager* manager = AppResources();
        return manager != nullptr ? manager->GetParticleSystem(id) : nullptr;
    };
    resources.loadOwnImage = LoadOwnImage;
    resources.resolveText = [](const std::string& text) {
        // A text found in another table is written as the first one was: its "\n" break lines.
        std::string shown = ResolveString(AppResources(), text);
        // An unchanged text is passed on as it is, so its newlines are not unescaped a second
        // time.
        if (shown != text)
            UnescapeNewlines(shown);
        return shown;
    };
    return resources;
}

std::string ResolveString(Tesk::ResourceManager* resources, const std::string& text)
{
    const std::size_t slash = text.find('/');
    if (resources == nullptr || slash == std::string::npos)
        return text;
    // The table is asked for the whole text, prefix included: "MENU/START" looks in table "MENU"
    // for "MENU/START". A prefix that names no table, as in "and/or", leaves the text as it was.
    const std::shared_ptr<StringTable> table = resources->GetStringTable(text.substr(0, slash));
    return table != nullptr ? table->GetString(text) : text;
}

void NoteMissingDialogResource(const std::string& where, const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Dialog \"" << where << "\": " << text << '\n';
}

} // namespace GameDialog
