/*
 * Finds the definition a level placement shows and, when no resource source holds it, builds it
 * from an XML file. LoadDefinition asks the installed source by id first, then opens the file,
 * parses it into a description, resolves the images and constructs the definition. The installed
 * source is one atomic pointer shared by the whole process.
 */
#include "velk/_tesk/particles/PSystemInfo.h"

#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"
#include "velk/_tesk/resources/ResMap.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <atomic>

namespace {

std::atomic<PSystemResourceSource*> gResourceSource { nullptr };

void Trace(const std::string& message)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << message << "\n";
}

// The file of path: as given (archives and loose files), else resolved against baseFolder.
// Sets file to the name that opened.
VFS::IStreamPtr OpenDefinitionFile(const std::string& path, const std::string& baseFolder, std::string& file)
{
    VFS::MP* vfs = VFS::MP::Instance();
    if (vfs == nullptr)
        return nullptr;
    file = path;
    if (VFS::IStreamPtr stream = vfs->Open(file.c_str()))
        return stream;
    const std::string resolved = VFS::Normalize(path, baseFolder);
    VFS::IStreamPtr stream = vfs->Open(resolved.c_str());
    // file changes once the resolved name has opened; after a failure it still holds path.
    if (stream)
        file = resolved;
    return stream;
}

} // namespace

PSystemResourceSource* SetPSystemResourceSource(PSystemResourceSource* source)
{
    return gResourceSource.exchange(source);
}

PSystemResourceSource* GetPSystemResourceSource()
{
    return gResourceSource.load();
}

bool PSystemInfo::LoadDefinition(const std::string& baseFolder)
{
    if (definition)
        return true;
    PSystemResourceSource* resources = gResourceSource.load();
    if (!id.empty() && resources) {
        // The empty owner makes this pointer non-owning, so dropping it never deletes held. The
        // resource manager must keep the definition alive for as long as this placement uses it.
        if (Tesk::particle_system_definition* held = resources->GetParticleSystem(id))
            definition = std::shared_ptr<Tesk::particle_system_definition>(std::shared_ptr<void>(), held);
    }
    if (definition || path.empty())
        return definition != nullptr;

    std::string file;
    const VFS::IStreamPtr stream = OpenDefinitionFile(path + ".xml", baseFolder, file);
    if (!stream) {
        Trace("Particle System file not found: " + path + ".xml");
        return false;
    }
    VFS::LoaderXml loader(stream, file);
    if (loader.HasError()) {
        Trace("Particle System file xml parsing error: " + file);
        return false;
    }
    // A file without "ParticleSystem" or "Params" still gives a system: what was read, the
    // defaults for the rest. The log names the file.
    ParticleSystemDesc desc;
    if (!ReadParticleSystemFile(loader, desc)) {
        Trace("Particle System load failed : " + file + " (the defaults are used)");
    }
    // Images are resolved before construction because a mask emitter without its mask image makes
    // the construction throw.
    desc.ResolveImages(VFS::ResLoadContext(resources ? resources->GetResMap() : nullptr, file));
    try {
        // A throw leaves definition null, so a later call tries the whole load again.
        definition = std::make_shared<Tesk::particle_system_definition>(desc);
    } catch (const Tesk::emitter_shape_creation_exception& failure) {
        {
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "Can't create particle system definition: " << failure.what() << "\n";
            Debug::MsgBox("DBG_MSGBOX", "", false);
        }
        return false;
    }
    return true;
}
