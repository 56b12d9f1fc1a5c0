/*
 * Reads into a temporary node first, so a load that fails part way leaves the caller's node null,
 * not half-built.
 */
#include "game/ME/LoadSceneObject.h"

#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/scene/SGxNodeIO.h"

void LoadSceneObject(Tesk::SGxNodePtr& node, const std::string& path, VFS::ResMap* resources)
{
    if (node)
        return;
    VFS::LoaderXml loader(path);
    if (loader.HasError())
        return;
    Tesk::SGxNodePtr loaded;
    if (VFS::Load(loader, loaded, resources))
        node = loaded;
}
