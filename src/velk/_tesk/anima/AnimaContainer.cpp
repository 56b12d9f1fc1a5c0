/*
 * Reads sets of animation tracks from an archive and ties them to the nodes of a scene.
 * ReadAnimaContainerNode finds the container element and ReadContainer sets up the control, then
 * ReadAnimaList goes through the tracks and ReadAnima builds each one. Tracks listed inside the
 * control's section are bound to the control alone, while those with a slot also become entries of
 * the container. Bind later uses these entries, so the container must have been read first.
 */
#include "velk/_tesk/anima/AnimaContainer.h"

#include "velk/_tesk/anima/AnimaKeyFramed.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/scene/NodePath.h"
#include "velk/_tesk/scene/SGxReport.h"

namespace Tesk {

AnimaControlPtr AnimaContainer::Bind(SGxNode& root)
{
    for (const Entry& entry : animas) {
        // Works on a copy, so the entry keeps its full path for the log and for binding to another
        // root. "./Door/Position" becomes "Door/Position"; only one such prefix is dropped.
        std::string path = entry.path;
        if (path.size() >= 2 && path[0] == '.' && (path[1] == '/' || path[1] == '\\')) {
            path.erase(0, 2);
        }
        int depthLimit = SGxNode::kDefaultDepthLimit;
        // The host below gets this string as FindByPath leaves it, so each track starts with a
        // fresh copy and a fresh depth limit.
        std::string param = path;
        SGxNode* node = root.FindByPath(param, depthLimit);
        if (!node) {
            LogContentError("Animation path \"" + entry.path + "\" of " + name + " names no node");
            continue;
        }
        // The host is handed a bare pointer; the entry keeps its own reference to the track.
        SGxNodeAnimaHost host(param, entry.anima.get());
        node->Accept(host);
    }
    return control;
}

} // namespace Tesk

namespace {

// One "Anima" element: an optional "Anima.Control" child is skipped, then the attribute "TypeId"
// names the track's type and the track reads its range and keys. Null when it cannot be read.
Tesk::AbstractAnimaPtr ReadAnima(VFS::IOArchive& archive, const std::string& slot)
{
    {
        // Looking at the first child moves the archive's place. Unless that child was the control,
        // the section is reset so that the track's own data is read from its start.
        VFS::SectionScope first(archive);
        const bool skip = first.EnterNextChild() && archive.IsSection("Anima.Control");
        first.Leave();
        if (!skip) {
            archive.ResetSection();
        }
    }
    std::string type;
    archive.SerializeAttribString("TypeId", type);
    Tesk::AbstractAnimaPtr anima = CreateAnima(type.c_str());
    if (!anima) {
        Tesk::LogContentError("Unknown animation type \"" + type + "\" of track \"" + slot + "\" in "
            + archive.GetName() + ": the track is left out");
        return nullptr;
    }
    if (!anima->SerializeRangeAndKeys(archive)) {
        Tesk::LogContentError("Animation track \"" + slot + "\" (" + type + ") in " + archive.GetName()
            + " has no readable range or keys: the track is left out");
        return nullptr;
    }
    return anima;
}

// The "Anima" children of the current "Animas" section, in document order; true when all loaded.
template <class Add> bool ReadAnimaList(VFS::IOArchive& archive, bool withSlots, Add add)
{
    bool all = true;
    VFS::SectionScope child(archive);
    for (bool more = child.EnterNextChild(); more; more = child.NextChild()) {
        if (!archive.IsSection("Anima")) {
            continue;
        }
        std::string slot;
        if (withSlots) {
            archive.SerializeAttribString("slot", slot);
        }
        Tesk::AbstractAnimaPtr anima = ReadAnima(archive, slot);
        if (!anima) {
            all = false;
            continue;
        }
        add(std::move(slot), std::move(anima));
    }
    return all;
}

bool ReadContainer(VFS::IOArchive& archive, Tesk::AnimaContainer& container)
{
    container.name = archive.GetName();
    bool all = true;
    {
        // The scope closes before the second "Animas" is looked up, which keeps that lookup on the
        // container's level rather than inside the control.
        VFS::SectionScope controlSection(archive, "Anima.Control");
        // A control that is already there is kept, so tracks bound to it stay bound. It is made
        // even when the section is absent, because the list below needs one.
        if (!container.control) {
            container.control = new Tesk::AnimaControl(0, 0, ClampMode::Const, ClampMode::Const);
        }
        Tesk::AnimaControl& control = *container.control;
        if (controlSection) {
            control.Serialize(archive);
            VFS::SectionScope unnamed(archive, "Animas");
            if (unnamed) {
                all = ReadAnimaList(archive, false,
                    [&control](std::string, Tesk::AbstractAnimaPtr anima) { anima->SetControl(&control); });
            }
        }
    }
    VFS::SectionScope list(archive, "Animas");
    if (list) {
        Tesk::AnimaControl& control = *container.control;
        // The list is read before the earlier result is tested, so a bad track inside the
        // control's section does not keep the slotted tracks from loading.
        all = ReadAnimaList(archive, true,
                  [&control, &container](std::string slot, Tesk::AbstractAnimaPtr anima) {
                      anima->SetControl(&control);
                      container.animas.push_back({ std::move(slot), std::move(anima) });
                  })
            && all;
    }
    return all;
}

} // namespace

bool ReadAnimaContainerNode(
    VFS::IOArchive& archive, std::shared_ptr<Tesk::AnimaContainer>& holder, const char* elementName)
{
    VFS::SectionScope outer(archive, elementName);
    if (!outer) {
        return false;
    }
    VFS::SectionScope inner(archive);
    if (inner.EnterNextChild() && archive.IsSection("Resources")) {
        inner.NextChild();
    }
    // The scope is tested again because "Resources" may have been the last child.
    if (!inner || !archive.IsSection(elementName)) {
        Tesk::LogContentError(
            std::string("No \"") + elementName + "\" element inside the container of " + archive.GetName());
        return false;
    }
    // The holder is touched only once the element is found. One that is already filled keeps its
    // control and entries, and the new tracks are added behind them.
    if (!holder) {
        holder = std::make_shared<Tesk::AnimaContainer>();
    }
    return ReadContainer(archive, *holder);
}
