/*
 * Builds the Tesk resource manager and registers its widget prototype before handing it out as the
 * framework type.
 */
#include "support/GameResourceManager.h"

#include "velk/_tesk/resources/ResourceManager.h"

namespace TestSupport {

std::unique_ptr<Fw::ResourceManager> MakeGameResourceManager(Fw::SoundManager* sounds)
{
    auto manager = std::make_unique<Tesk::ResourceManager>(sounds);
    manager->RegisterGuiProtoType("Gui.Widget");
    return manager;
}

} // namespace TestSupport
