/*
 * Turns a scene file into a node tree, looking up the application's resource map first so that the
 * loader can resolve ids with it.
 */
#include "game/Hints/SceneFile.h"

#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/scene/SGxNodeIO.h"
#include "velk/framework/app/AppBase.h"

Tesk::SGxNodePtr LoadSceneFile(const std::string& path)
{
    VFS::LoaderXml loader(path);
    if (loader.HasError()) {
        return nullptr;
    }
    VFS::ResMap* resources = nullptr;
    if (Fw::AppBase* app = Fw::AppBase::Instance()) {
        // Without an application, or with another kind of resource manager, the map stays null and
        // loading still goes ahead.
        if (auto* manager = dynamic_cast<Tesk::ResourceManager*>(app->GetResourceManager())) {
            resources = manager->GetImpl();
        }
    }
    Tesk::SGxNodePtr root;
    VFS::Load(loader, root, resources);
    return root;
}
