// Loading an object's animas: each description names an anima-container file, or "!ref:" and the
// id of an earlier anima of the same object whose clock it shares. Once the object has its visual,
// the animas whose frame tracks do not fit the visual's picture are left out.
#include "game/GameObjects/GameObject.h"

#include "velk/_tesk/anima/AnimaContainer.h"
#include "velk/_tesk/anima/AnimaKeyFramed.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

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

// A track bound to a sprite's frame parameter ("./Framer", "Door/Framer.Crossfade").
bool IsFramerPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view last = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    return last.substr(0, 6) == "Framer";
}

// The cel values of the container's frame tracks; false when it has none.
bool FramerKeys(const Tesk::AnimaContainer& container, std::vector<float>& keys)
{
    bool found = false;
    for (const Tesk::AnimaContainer::Entry& entry : container.animas) {
        if (!IsFramerPath(entry.path)) {
            continue;
        }
        found = true;
        if (const auto* track = dynamic_cast<const Tesk::AnimaFloatKeyFramed*>(entry.anima.get())) {
            keys.insert(keys.end(), track->values.begin(), track->values.end());
        } else if (const auto* frames = dynamic_cast<const Tesk::AnimaFrameKeyFramed*>(entry.anima.get())) {
            keys.insert(keys.end(), frames->values.begin(), frames->values.end());
        }
    }
    return found;
}

// Why the frame tracks of container cannot show the cels of a picture of that many cels; empty
// when they can. The last key may reach the cel count itself: a track running from 0 to the count
// shows every cel for the same time.
std::string FramerMisfit(const Tesk::AnimaContainer& container, int cels)
{
    std::vector<float> keys;
    if (!FramerKeys(container, keys)) {
        return {};
    }
    if (cels <= 0) {
        return "its picture holds no whole cel";
    }
    for (const float key : keys) {
        if (!std::isfinite(key) || key < 0.0f || key > static_cast<float>(cels)) {
            return "a frame key " + std::to_string(key) + " runs past the " + std::to_string(cels)
                + " cels of its picture";
        }
    }
    return {};
}

} // namespace

void GameObject::LeaveOutMisfitAnimas(int cels)
{
    for (auto it = mAnimas.begin(); it != mAnimas.end();) {
        const GameAnimaPtr anima = *it;
        const std::string misfit = anima->container ? FramerMisfit(*anima->container, cels) : std::string();
        if (misfit.empty()) {
            ++it;
            continue;
        }
        Tesk::LogContentError("Animation file " + anima->container->name + ": animation \"" + anima->GetId()
            + "\" of object " + mInfo.name + " is left out: " + misfit);
        // The animas that share its clock go with it.
        std::erase_if(mAnimas,
            [&anima](const GameAnimaPtr& other) { return other->GetControl() == anima->GetControl(); });
        it = mAnimas.begin();
    }
}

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
