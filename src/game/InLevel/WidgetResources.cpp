/*
 * Looks up sounds and fonts through the application's resource manager, which is fetched again on
 * each call rather than kept, and holds the developer view level that widgets ask for while
 * drawing.
 */
#include "game/InLevel/WidgetResources.h"

#include "game/App/GameApp.h"
#include "velk/framework/resources/ResourceManager.h"

#include <atomic>

namespace {

// Atomic, so that a read on one thread and a write on another do not race.
std::atomic<int> gDeveloperViewLevel { 0 };

Fw::ResourceManager* Resources()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    return app != nullptr ? app->GetResourceManager() : nullptr;
}

} // namespace

Fw::SoundSourcePtr FindWidgetSound(const std::string& id)
{
    Fw::ResourceManager* resources = Resources();
    return resources != nullptr ? resources->GetSound(id) : nullptr;
}

Fw::Font* FindWidgetFont(const std::string& id)
{
    Fw::ResourceManager* resources = Resources();
    return resources != nullptr ? resources->GetFont(id) : nullptr;
}

void PlayWidgetSound(Fw::SoundSource* sound)
{
    if (GameApp* app = GameApp::Instance())
        app->PlaySound(sound, 0.0f, false, true, false);
}

int GetDeveloperViewLevel()
{
    return gDeveloperViewLevel.load();
}

void SetDeveloperViewLevel(int level)
{
    gDeveloperViewLevel.store(level);
}
