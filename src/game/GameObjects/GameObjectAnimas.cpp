// Loading an object's animas: each description names an anima-container file, or "!ref:" and the
// id of an earlier anima of the same object whose clock it shares.
#include "game/GameObjects/GameObject.h"

#include "velk/_tesk/anima/AnimaContainer.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kRefPrefix = "!ref:";

// The container of an anima-container file, or null (reported) when the file does not open, is
// not XML, holds no container or a track of it does not load.
std::shared_ptr<Tesk::AnimaContainer> ReadAnimaContainerFile(const std::string& file)
{
    VFS::MP* files = VFS::MP::Instance();
    const VFS::IStreamPtr stream = files ? files->Open(file.c_str()) : nullptr;
    if (!stream) {
        Tesk::LogContentError("Animation file " + file + " does not open");
        return nullptr;
    }
    VFS::LoaderXml loader(stream, file);
    if (loader.HasError()) {
        Tesk::LogContentError(loader.GetErrorText());
        return nullptr;
    }
    std::shared_ptr<Tesk::AnimaContainer> container;
    if (!ReadAnimaContainerNode(loader, container, "Anima.Container") || !container || !container->control) {
        Tesk::LogContentError(
            "Animation file " + file + " is left out: it holds no complete anima container");
        return nullptr;
    }
    container->name = file;
    return container;
}

} // namespace

void GameObject::LoadAnimas()
{
    for (const GameAnimaInfo& description : mInfo.animaContainers) {
        const std::string_view path = description.path;
        if (path.substr(0, kRefPrefix.size()) == kRefPrefix) {
            const std::string_view id = path.substr(kRefPrefix.size());
            const auto shared = std::find_if(mAnimas.begin(), mAnimas.end(),
                [id](const GameAnimaPtr& anima) { return anima->GetId() == id; });
            if (shared == mAnimas.end()) {
                Tesk::LogContentError("Object " + mInfo.name + ": animation \"" + description.id
                    + "\" refers to \"" + std::string(id)
                    + "\", which is not an earlier animation of the object; left out");
                continue;
            }
            new GameAnima(description, (*shared)->GetControl(), mAnimas);
            continue;
        }
        std::shared_ptr<Tesk::AnimaContainer> container
            = ReadAnimaContainerFile(mInfo.directory + description.path + ".xml");
        if (container) {
            GameAnima* anima = new GameAnima(description, container->control, mAnimas);
            anima->container = std::move(container);
        }
    }
}
