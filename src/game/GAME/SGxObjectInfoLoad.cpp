/*
 * Reads a scene object's XML file into a node tree, at most once per object, and keeps the tree in
 * node under a position node at x, y, z.
 */
#include "game/GAME/LevelSceneInfos.h"

#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/scene/SGxNodeIO.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"

bool SGxObjectInfo::Load(const std::string& folder, VFS::ResMap* resources)
{
    if (node) {
        return true;
    }
    // The parts are joined without a separator, so folder must bring its own closing slash.
    const std::string file = folder + path + ".xml";
    VFS::MP* files = VFS::MP::Instance();
    const VFS::IStreamPtr stream = files ? files->Open(file.c_str()) : nullptr;
    if (!stream) {
        Tesk::LogContentError("Scene object " + name + ": " + file + " does not open");
        return false;
    }
    VFS::LoaderXml loader(stream, file);
    Tesk::SGxNodePtr scene;
    if (loader.HasError() || !VFS::Load(loader, scene, resources) || !scene) {
        Tesk::LogContentError("Scene object " + name + ": " + file + " holds no readable scene");
        return false;
    }
    // Set only after all checks passed: after a failed load node stays null and the next call
    // tries again.
    node = new Tesk::SGxPosition(scene, x, y, z);
    return true;
}
