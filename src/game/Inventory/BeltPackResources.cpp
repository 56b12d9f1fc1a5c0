/*
 * Finds particles, images, the counter font and sounds for the belt packs through the running
 * application. The lookups share one helper, so a null manager ends each of them early.
 */
#include "game/Inventory/BeltPackResources.h"

#include "game/App/GameApp.h"
#include "velk/_tesk/resources/ResourceManager.h"

namespace {

Tesk::ResourceManager* PackResources()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    // The cast gives null for a manager of another type, so callers need one null check for both
    // cases.
    return app != nullptr ? dynamic_cast<Tesk::ResourceManager*>(app->GetResourceManager()) : nullptr;
}

} // namespace

const Tesk::particle_system_definition* FindBeltPackParticles(const std::string& id)
{
    Tesk::ResourceManager* resources = PackResources();
    return resources != nullptr ? resources->GetParticleSystem(id) : nullptr;
}

Fw::ImagePtr FindBeltPackImage(const std::string& id)
{
    Tesk::ResourceManager* resources = PackResources();
    // These cases return before the lookup and are not reported.
    if (id.empty() || resources == nullptr)
        return nullptr;
    Fw::ImagePtr image = resources->GetImage(id);
    if (!image)
        GameApp::ReportError("Belt pack: the image \"" + id + "\" is no loaded image resource", false);
    return image;
}

Fw::Font* FindBeltPackFont()
{
    Tesk::ResourceManager* resources = PackResources();
    if (resources == nullptr)
        return nullptr;
    Fw::Font* font = resources->GetFont("FONT_BELTPACK");
    // Draw asks for the font every time, so without this flag a missing font would be reported on
    // each draw.
    static bool reported = false;
    if (font == nullptr && !reported) {
        reported = true;
        GameApp::ReportError("Belt pack: the font \"FONT_BELTPACK\" is no loaded font resource", false);
    }
    return font;
}

void PlayBeltPackSound(const std::string& id)
{
    if (GameApp* app = GameApp::Instance())
        app->PlaySoundById(id, 0.0f, false, true, false);
}
